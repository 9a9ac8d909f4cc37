#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_messages.h"

#include <cstdint>
#include <string>

namespace Korvane {

class IMessageDialog;
struct ChatMessage;
enum class UITextKeys : std::uint16_t;

/// What a web-service call answered, as the response forms below need it (the REST client lives on a higher floor).
struct WebResultView {
    std::string body;
    std::string error;  ///< The transport's or service's error text; blank when none.
    bool isNetworkError = false;
    bool isError = false;  ///< The service answered with an error status.
};

/// The one error dialog of failed requests and web calls, and the channel id of injected party and guild chat. With
/// no dialog installed, nothing is shown but the answers stay the same.
namespace GameNetworkingReponseUtils {

const Engine::Ref<IMessageDialog>& MessageDialog();
void SetMessageDialog(Engine::Ref<IMessageDialog> dialog);

/// True when it showed the dialog: for a time-out, error, unimplemented or exception code; false for success. A
/// time-out that IsEndedByOwnStop() gives is still a failure (true), but shows nothing.
bool ShowUnhandledResponseMessageDialog(Engine::ResponseCode responseCode, UITextKeys message);
/// Whether a request ended unanswered because this client closed its connection on purpose, as a switch to another
/// map server or a sign-out does (BaseGameNetworkManager::LeaveOnPurpose): that end says nothing of the request, and
/// the player, on the way to the next server, is not to be stopped by an error dialog over the game. A request that
/// finds no connection, or whose server went away, is not such an end.
bool IsEndedByOwnStop(Engine::ResponseCode responseCode);
/// True when it showed the dialog for a failed web call.
bool ShowUnhandledResponseMessageDialog(const WebResultView& result);
/// Reads member "textKey" of a JSON object body naming a text key; anything else gives false and NONE.
bool TryParseTextKey(const WebResultView& result, UITextKeys& uiTextKey);
/// Party and guild messages of a named online sender get that sender's party or guild id. The look-up is by name:
/// use it only for messages the server makes itself, never for a client's (names need not be unique).
ChatMessage FillChannelId(ChatMessage message);

}  // namespace GameNetworkingReponseUtils

}  // namespace Korvane
