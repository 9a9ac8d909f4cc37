#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/character/social_messages.h"
#include "game/instance/ui_locale_key_setting.h"

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class TextWrapper;
class UIChatHandler;

/// One chat message as a line: its text formatted by channel, the sender's online sign and a relative timestamp
/// refreshed every few seconds. Players' words (message, sender and guild names) show literally on every channel
/// but System, whose lines come from the server alone. Also the base of the latest-line view and of the bubbles.
class UIChatMessage : public UISelectionEntry<ChatMessage> {
public:
    static constexpr float TimestampRefreshSeconds = 5.0f;

    UILocaleKeySetting formatLocal{UIFormatKeys::UI_FORMAT_CHAT_LOCAL};
    UILocaleKeySetting formatGlobal{UIFormatKeys::UI_FORMAT_CHAT_GLOBAL};
    UILocaleKeySetting formatWhisper{UIFormatKeys::UI_FORMAT_CHAT_WHISPER};
    UILocaleKeySetting formatParty{UIFormatKeys::UI_FORMAT_CHAT_PARTY};
    UILocaleKeySetting formatGuild{UIFormatKeys::UI_FORMAT_CHAT_GUILD};
    UILocaleKeySetting formatSystem{UIFormatKeys::UI_FORMAT_CHAT_SYSTEM};
    UILocaleKeySetting formatLocalWithGuildName{UIFormatKeys::UI_FORMAT_CHAT_LOCAL_WITH_GUILD_NAME};
    UILocaleKeySetting formatGlobalWithGuildName{UIFormatKeys::UI_FORMAT_CHAT_GLOBAL_WITH_GUILD_NAME};
    UILocaleKeySetting formatWhisperWithGuildName{UIFormatKeys::UI_FORMAT_CHAT_WHISPER_WITH_GUILD_NAME};
    UILocaleKeySetting formatPartyWithGuildName{UIFormatKeys::UI_FORMAT_CHAT_PARTY_WITH_GUILD_NAME};
    Engine::Ref<TextWrapper> uiTextMessage;
    Engine::Ref<TextWrapper> uiTextSenderOnly;
    Engine::Ref<TextWrapper> uiTextMessageOnly;
    Engine::Ref<TextWrapper> uiTextTimestamp;
    /// The window that owns the line; set by the window.
    Engine::Ref<UIChatHandler> uiChatHandler;
    std::vector<Engine::Ref<Engine::SceneObject>> signOnlines;
    std::vector<Engine::Ref<Engine::SceneObject>> signOfflines;
    /// Raised by the text step for the player's own lines (not on System).
    Engine::AuthoredEvent<> onIsTypeWriter;
    Engine::AuthoredEvent<> onNotTypeWriter;

    void UpdateTimestamp();
    /// Forwards a click to the owning window.
    void OnClickEntry();

    /// The line's text for a message, as UpdateData writes it into uiTextMessage.
    std::string FormatMessage(const ChatMessage& message) const;

protected:
    void UpdateData() override;
    void UpdateUI() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _timestampCountDown = 0.0f;
    bool _refreshingTimestamp = false;
};

}  // namespace Korvane
