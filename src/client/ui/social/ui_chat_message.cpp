#include "client/ui/social/ui_chat_message.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/social/ui_chat_handler.h"
#include "engine/base/clock.h"
#include "engine/base/format.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_markup.h"
#include "game/character/player_character_data.h"
#include "game/core/generic_utils.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"

#include <algorithm>
#include <cctype>

DESCRIBE_ENUM(Korvane::ChatChannel, Local, Global, Whisper, Party, Guild, System);
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIChatMessage,
                            FIELDS(formatLocal, formatGlobal, formatWhisper, formatParty, formatGuild, formatSystem,
                                   formatLocalWithGuildName, formatGlobalWithGuildName, formatWhisperWithGuildName,
                                   formatPartyWithGuildName, uiTextMessage, uiTextSenderOnly, uiTextMessageOnly,
                                   uiTextTimestamp, uiChatHandler, signOnlines, signOfflines, onIsTypeWriter,
                                   onNotTypeWriter),
                            METHODS(UpdateTimestamp, OnClickEntry));

namespace Korvane {

namespace ui_chat_message_cpp {

bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

}  // namespace ui_chat_message_cpp

std::string UIChatMessage::FormatMessage(const ChatMessage& message) const
{
    using ui_chat_message_cpp::IsBlank;
    if (message.channel == ChatChannel::System)
        return Engine::Strings::Format(formatSystem.ToFormat(), message.message);
    const bool withGuild = !IsBlank(message.guildName);
    const UILocaleKeySetting* format = nullptr;
    switch (message.channel) {
        case ChatChannel::Local:
            format = withGuild ? &formatLocalWithGuildName : &formatLocal;
            break;
        case ChatChannel::Global:
            format = withGuild ? &formatGlobalWithGuildName : &formatGlobal;
            break;
        case ChatChannel::Whisper:
            format = withGuild ? &formatWhisperWithGuildName : &formatWhisper;
            break;
        case ChatChannel::Party:
            format = withGuild ? &formatPartyWithGuildName : &formatParty;
            break;
        case ChatChannel::Guild:
            format = &formatGuild;
            break;
        default:
            return {};
    }
    // Players type these: escaped, a closing colour tag or a sprite tag shows as typed and forges nothing.
    return Engine::Strings::Format(format->ToFormat(), Engine::EscapeMarkup(message.senderName),
                                   Engine::EscapeMarkup(message.message), Engine::EscapeMarkup(message.guildName));
}

void UIChatMessage::UpdateData()
{
    const ChatMessage& message = Data();
    const bool isSystem = message.channel == ChatChannel::System;
    if (uiTextMessage) {
        uiTextMessage->SetText(FormatMessage(message));
        const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
        if (!isSystem && playing && playing->CharacterName() == message.senderName)
            onIsTypeWriter.Invoke();
        else
            onNotTypeWriter.Invoke();
    }
    if (uiTextSenderOnly)
        uiTextSenderOnly->SetText(Engine::EscapeMarkup(message.senderName));
    if (uiTextMessageOnly)
        uiTextMessageOnly->SetText(isSystem ? message.message : Engine::EscapeMarkup(message.message));
    UpdateTimestamp();
    _timestampCountDown = TimestampRefreshSeconds;
    _refreshingTimestamp = true;
}

void UIChatMessage::UpdateTimestamp()
{
    if (!uiTextTimestamp)
        return;
    const std::int64_t now = Engine::CurrentClock().UnixMilliseconds();
    const double seconds = static_cast<double>(now - Data().timestamp) / 1000.0;
    uiTextTimestamp->SetText(GenericUtils::GetPrettyDate(GenericUtils::TimeSpan::FromSeconds(seconds)));
}

void UIChatMessage::UpdateUI()
{
    const std::string& senderId = Data().senderId;
    bool isOnline = false;
    if (const Engine::Ref<IClientOnlinePlayerHandlers>& online = GameInstance::ClientOnlinePlayerHandlers()) {
        isOnline = online->IsCharacterOnline(senderId);
        online->RequestOnlineCharacter(senderId);
    }
    ui_chat_message_cpp::SetAll(signOnlines, isOnline);
    ui_chat_message_cpp::SetAll(signOfflines, !isOnline);
}

void UIChatMessage::Update()
{
    SelectionEntryBase::Update();
    if (!_refreshingTimestamp)
        return;
    _timestampCountDown -= Engine::Time::DeltaTime();
    if (_timestampCountDown > 0.0f)
        return;
    _timestampCountDown = TimestampRefreshSeconds;
    UpdateTimestamp();
}

void UIChatMessage::OnClickEntry()
{
    if (uiChatHandler)
        uiChatHandler->OnClickEntry(Engine::RefTo(*this));
}

void UIChatMessage::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiChatHandler = nullptr;
    uiTextMessage = nullptr;
    uiTextSenderOnly = nullptr;
    uiTextMessageOnly = nullptr;
    uiTextTimestamp = nullptr;
    onIsTypeWriter.RemoveAllListeners();
    onNotTypeWriter.RemoveAllListeners();
}

}  // namespace Korvane
