#include "client/ui/framework/ui_follow_world_position.h"
#include "client/ui/social/ui_chat_message.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/entity_chat_bubbles.h"

#include <memory>

namespace Korvane {
namespace chat_bubble_maker_cpp {

/// A bubble is a chat line copied under the speaker's bubble anchor; the entity keeps only its handle.
class ChatBubbleMaker final : public IEntityChatBubbles {
public:
    void MakeChatBubble(BaseCharacterEntity& character, const Engine::Ref<UIChatMessage>& bubble,
                        const ChatMessage& message, float destroyDelay) override
    {
        if (!bubble)
            return;
        DestroyChatBubble(character);
        // An entity without an anchor of its own for bubbles has its root there: above its head looks better.
        Engine::Transform* anchor = character.chatBubbleTransform ? &*character.chatBubbleTransform : nullptr;
        if ((!anchor || anchor == &character.GetTransform()) && character.characterUiTransform)
            anchor = &*character.characterUiTransform;
        if (!anchor)
            anchor = &character.GetTransform();
        Engine::SceneObject& copy = Engine::Instantiate(bubble->Owner(), *anchor);
        copy.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        copy.SetActive(true);
        // A screen-space bubble follows the anchor from wherever it is drawn.
        for (const Engine::Ref<UIFollowWorldObject>& follower : copy.GetComponentsInChildren<UIFollowWorldObject>(true))
            follower->SetTargetObject(Engine::Ref<Engine::Transform>(*anchor));
        character.UIChatBubble = copy.GetComponent<UIChatMessage>();
        if (character.UIChatBubble) {
            character.UIChatBubble->SetData(message);
            character.UIChatBubble->Show();
        }
        Engine::Destroy(copy, destroyDelay);
    }

    void DestroyChatBubble(BaseCharacterEntity& character) override
    {
        if (character.UIChatBubble)
            Engine::Destroy(character.UIChatBubble->Owner());
        character.UIChatBubble.Reset();
    }
};

const bool installed = [] {
    IEntityChatBubbles::Install(std::make_shared<ChatBubbleMaker>());
    return true;
}();

}  // namespace chat_bubble_maker_cpp
}  // namespace Korvane
