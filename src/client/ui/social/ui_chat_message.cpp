/*
 * Turns a chat message into the text of up to three labels; UpdateData fills those that are set,
 * and FormatLine picks the channel's format from the language texts.
 */
#include "client/ui/social/ui_chat_message.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIChatMessage, FIELDS(uiTextMessage, uiTextSenderOnly, uiTextMessageOnly));

namespace Korvane {

// A Party message with a guild name uses the WITH_GUILD_NAME key, and one without it the plain
// Party key.
std::string UIChatMessage::FormatLine(const ChatMessage& message)
{
    const bool guild = !message.guildName.empty();
    // This start value also serves a channel value that no case below matches, which is then shown
    // as a plain Local line.
    UIFormatKeys key = UIFormatKeys::UI_FORMAT_CHAT_LOCAL;
    switch (message.channel) {
        case ChatChannel::Local:
            key = guild ? UIFormatKeys::UI_FORMAT_CHAT_LOCAL_WITH_GUILD_NAME : UIFormatKeys::UI_FORMAT_CHAT_LOCAL;
            break;
        case ChatChannel::Global:
            key = guild ? UIFormatKeys::UI_FORMAT_CHAT_GLOBAL_WITH_GUILD_NAME : UIFormatKeys::UI_FORMAT_CHAT_GLOBAL;
            break;
        case ChatChannel::Whisper:
            key = guild ? UIFormatKeys::UI_FORMAT_CHAT_WHISPER_WITH_GUILD_NAME : UIFormatKeys::UI_FORMAT_CHAT_WHISPER;
            break;
        case ChatChannel::Party:
            key = guild ? UIFormatKeys::UI_FORMAT_CHAT_PARTY_WITH_GUILD_NAME : UIFormatKeys::UI_FORMAT_CHAT_PARTY;
            break;
        case ChatChannel::Guild:
            key = UIFormatKeys::UI_FORMAT_CHAT_GUILD;  // the guild channel names its guild already
            break;
        case ChatChannel::System:
            // Returns early because the System format is given the message alone, as its first
            // argument.
            return Engine::Strings::Format(LanguageManager::GetText(KeyName(UIFormatKeys::UI_FORMAT_CHAT_SYSTEM)),
                                           message.message);
    }
    // The arguments are sender, message and guild name, in that order, for each remaining format.
    // Translated texts must keep to it; the plain formats also receive the guild name.
    return Engine::Strings::Format(LanguageManager::GetText(KeyName(key)), message.senderName, message.message,
                                   message.guildName);
}

void UIChatMessage::UpdateData()
{
    if (uiTextMessage)
        uiTextMessage->SetText(FormatLine(Data()));
    if (uiTextSenderOnly)
        uiTextSenderOnly->SetText(Data().senderName);
    if (uiTextMessageOnly)
        uiTextMessageOnly->SetText(Data().message);
}

void UIChatMessage::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiTextMessage = nullptr;
    uiTextSenderOnly = nullptr;
    uiTextMessageOnly = nullptr;
}

}  // namespace Korvane
