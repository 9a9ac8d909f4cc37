#pragma once

#include "engine/scene/component.h"
#include "game/network/server_message_handlers.h"

namespace Korvane {

/// The stock inventory request handlers: each finds the requesting character, applies the entity's gate and runs the
/// inventory rule, answering once with the rule's key. They decide nothing about items themselves and undo nothing
/// after a failed rule. Characters are found through GameInstance::ServerUserHandlers().
class DefaultServerInventoryMessageHandlers : public Engine::Component, public IServerInventoryMessageHandlers {
public:
#define DRAVEL_DECLARE_INVENTORY_HANDLER(id, Name, Operation, Request, Response, Act)  \
    void Operation(Engine::RequestHandlerData& requestHandler, const Request& request, \
                   Engine::RequestResponder<Response> result) override;
    DRAVEL_INVENTORY_REQUESTS(DRAVEL_DECLARE_INVENTORY_HANDLER)
#undef DRAVEL_DECLARE_INVENTORY_HANDLER
};

}  // namespace Korvane
