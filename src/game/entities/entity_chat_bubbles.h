#pragma once

#include "engine/base/ref.h"

#include <memory>

namespace Korvane {

class BaseCharacterEntity;
class UIChatMessage;
struct ChatMessage;

/// Makes and removes the chat bubbles over characters; the client installs it, so entities need no screens. With
/// none installed a character shows no bubble.
class IEntityChatBubbles {
public:
    virtual ~IEntityChatBubbles() = default;
    /// Replaces the character's bubble by a copy of `bubble` under its bubble anchor showing `message`, destroyed
    /// after `destroyDelay` seconds.
    virtual void MakeChatBubble(BaseCharacterEntity& character, const Engine::Ref<UIChatMessage>& bubble,
                                const ChatMessage& message, float destroyDelay) = 0;
    /// Destroys the object of the character's bubble, when it has one, and forgets the bubble.
    virtual void DestroyChatBubble(BaseCharacterEntity& character) = 0;

    static void Install(std::shared_ptr<IEntityChatBubbles> bubbles);
    static const std::shared_ptr<IEntityChatBubbles>& Installed();
};

}  // namespace Korvane
