/*
 * Turns failed requests and web calls into one error dialog, and fills in the channel id of party
 * and guild chat. Both ShowUnhandledResponseMessageDialog forms choose a text and hand it to
 * ShowError, which uses the dialog in the shared slot. The response-code form asks
 * IsEndedByOwnStop before it reports a time-out; the web form tries TryParseTextKey on the body
 * before it turns to the error text and the flags.
 */
#include "game/network/game_networking_reponse_utils.h"

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/server_handlers.h"

#include <algorithm>
#include <cctype>

namespace Korvane::GameNetworkingReponseUtils {

namespace game_networking_reponse_utils {

constexpr std::string_view LogTag = "Korvane.GameNetworkingReponseUtils";

// Returns a reference to a static built on the first call, so the getter, the setter and ShowError
// all work on the same slot.
Engine::Ref<IMessageDialog>& DialogSlot()
{
    static Engine::Ref<IMessageDialog> dialog;
    return dialog;
}

void ShowError(std::string_view descriptionKey)
{
    const Engine::Ref<IMessageDialog>& dialog = DialogSlot();
    if (!dialog)
        return;
    dialog->ShowMessageDialog(LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_ERROR)),
                              LanguageManager::GetText(descriptionKey));
}

bool IsBlank(const std::string& text)
{
    // Empty text counts as blank, since all_of is true for an empty range. The unsigned char
    // parameter keeps bytes above 127 within what isspace accepts.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace game_networking_reponse_utils

const Engine::Ref<IMessageDialog>& MessageDialog()
{
    return game_networking_reponse_utils::DialogSlot();
}

void SetMessageDialog(Engine::Ref<IMessageDialog> dialog)
{
    game_networking_reponse_utils::DialogSlot() = std::move(dialog);
}

bool ShowUnhandledResponseMessageDialog(Engine::ResponseCode responseCode, UITextKeys message)
{
    UITextKeys description;
    switch (responseCode) {
        case Engine::ResponseCode::Timeout:
            if (IsEndedByOwnStop(responseCode)) {
                Engine::Log::Info(game_networking_reponse_utils::LogTag,
                                  "A request ended unanswered as this client left its server");
                return true;
            }
            description = UITextKeys::UI_ERROR_REQUEST_TIMEOUT;
            break;
        case Engine::ResponseCode::Error:
            // The caller's message is used for this code alone; the other failures have fixed
            // texts.
            description = message;
            break;
        case Engine::ResponseCode::Unimplemented:
            description = UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE;
            break;
        case Engine::ResponseCode::Exception:
            description = UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR;
            break;
        default:
            return false;
    }
    game_networking_reponse_utils::ShowError(KeyName(description));
    return true;
}

bool IsEndedByOwnStop(Engine::ResponseCode responseCode)
{
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    return responseCode == Engine::ResponseCode::Timeout && manager && manager->IsLeavingOnPurpose();
}

bool ShowUnhandledResponseMessageDialog(const WebResultView& result)
{
    UITextKeys key = UITextKeys::NONE;
    // A known key in the body wins over the error text, and is shown even when neither error flag
    // is set.
    if (TryParseTextKey(result, key)) {
        game_networking_reponse_utils::ShowError(KeyName(key));
        return true;
    }
    if (game_networking_reponse_utils::IsBlank(result.error)) {
        // Tested first, so a result with both flags set is reported as a failed connection.
        if (result.isNetworkError)
            key = UITextKeys::UI_ERROR_CONNECTION_FAILED;
        else if (result.isError)
            key = UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR;
        else
            return false;
        game_networking_reponse_utils::ShowError(KeyName(key));
        return true;
    }
    // The error text takes the place of a key here, so it too passes through
    // LanguageManager::GetText.
    game_networking_reponse_utils::ShowError(result.error);
    return true;
}

bool TryParseTextKey(const WebResultView& result, UITextKeys& uiTextKey)
{
    // Reset before the first check, so that each return of false leaves NONE behind.
    uiTextKey = UITextKeys::NONE;
    if (game_networking_reponse_utils::IsBlank(result.body))
        return false;
    try {
        const Engine::Value body = Engine::Json::Parse(result.body);
        if (!body.IsObject())
            return false;
        const Engine::Value* member = body.Find("textKey");
        if (!member || !member->IsString())
            return false;
        const std::optional<UITextKeys> key = KeyFromName<UITextKeys>(member->AsString());
        if (!key)
            return false;
        uiTextKey = *key;
        return true;
    } catch (const Engine::JsonError&) {
        // A body that is not JSON is an ordinary outcome: the caller goes on to the error text and
        // the flags.
        return false;
    }
}

ChatMessage FillChannelId(ChatMessage message)
{
    if ((message.channel != ChatChannel::Party && message.channel != ChatChannel::Guild) || message.senderName.empty())
        return message;
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    Engine::Ref<IPlayerCharacterData> sender;
    // If the look-up fails or gives no character, the message goes back with the channel id it
    // came with.
    if (!users || !users->TryGetPlayerCharacterByName(message.senderName, sender) || !sender)
        return message;
    message.channelId = message.channel == ChatChannel::Party ? sender->PartyId() : sender->GuildId();
    return message;
}

}  // namespace Korvane::GameNetworkingReponseUtils
