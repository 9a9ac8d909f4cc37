#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/character/social_messages.h"

namespace Korvane {

class TextWrapper;

/// One chat line: the message in its channel's format (the guild-name form for a sender in a guild), and the
/// sender and the message alone for screens that place them apart. Every label is optional.
class UIChatMessage : public UISelectionEntry<ChatMessage> {
public:
    Engine::Ref<TextWrapper> uiTextMessage;
    Engine::Ref<TextWrapper> uiTextSenderOnly;
    Engine::Ref<TextWrapper> uiTextMessageOnly;

    /// The line as `uiTextMessage` shows it.
    static std::string FormatLine(const ChatMessage& message);

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

}  // namespace Korvane
