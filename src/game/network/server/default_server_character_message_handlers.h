#pragma once

#include "engine/scene/component.h"
#include "game/network/records/character_request_records.h"
#include "game/network/server_message_handlers.h"

namespace Korvane {

/// The stock character request handlers: attributes, skill levels, respawn and the icon, frame and title shown.
/// Each finds the requesting character through GameInstance::ServerUserHandlers() and answers once, at once; a
/// failed check changes nothing. The three lists of unlocked cosmetics need no character and have no request id of
/// their own: a deployment that offers them binds them itself.
class DefaultServerCharacterMessageHandlers : public Engine::Component, public IServerCharacterMessageHandlers {
public:
#define DRAVEL_DECLARE_CHARACTER_HANDLER(id, Name, Operation, Request, Response, Act)  \
    void Operation(Engine::RequestHandlerData& requestHandler, const Request& request, \
                   Engine::RequestResponder<Response> result) override;
    DRAVEL_CHARACTER_REQUESTS(DRAVEL_DECLARE_CHARACTER_HANDLER)
#undef DRAVEL_DECLARE_CHARACTER_HANDLER

    void HandleRequestAvailableIcons(Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage& request,
                                     Engine::RequestResponder<ResponseAvailableIconsMessage> result);
    void HandleRequestAvailableFrames(Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage& request,
                                      Engine::RequestResponder<ResponseAvailableFramesMessage> result);
    void HandleRequestAvailableTitles(Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage& request,
                                      Engine::RequestResponder<ResponseAvailableTitlesMessage> result);
};

}  // namespace Korvane
