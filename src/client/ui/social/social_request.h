#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_messages.h"
#include "game/network/game_networking_reponse_utils.h"

#include <functional>
#include <utility>

namespace Korvane {

/// One request of a social screen through its sender. The answer first runs the client's response action (the key
/// to the game-message display, the static event); with `showErrors` a failure then opens the error dialog. The
/// screen's own step, `onAnswer(succeeded)`, runs last; callers capture a Ref of themselves and test it there, since
/// the answer may come after the screen is gone. Nothing is sent without a sender.
namespace SocialRequest {

template <class Sender, class Request, class Response>
bool Send(const Engine::Ref<Sender>& sender, bool (Sender::*request)(const Request&, Engine::ResponseHandler<Response>),
          const Request& message,
          void (*responseAction)(Engine::ResponseHandlerData&, Engine::ResponseCode, const Response&),
          std::function<void(bool succeeded)> onAnswer = {}, bool showErrors = true)
{
    if (!sender)
        return false;
    return (sender.Get()->*request)(
        message, [responseAction, showErrors, onAnswer = std::move(onAnswer)](
                     Engine::ResponseHandlerData& data, Engine::ResponseCode code, const Response& response) {
            responseAction(data, code, response);
            bool succeeded = code == Engine::ResponseCode::Success;
            if (showErrors)
                succeeded = !GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message);
            if (onAnswer)
                onAnswer(succeeded);
        });
}

}  // namespace SocialRequest

}  // namespace Korvane
