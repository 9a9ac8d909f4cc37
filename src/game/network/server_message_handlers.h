#pragma once

#include "engine/net/net_messages.h"
#include "game/network/game_records.h"
#include "game/network/game_request_list.h"

namespace Korvane {

// The server's request handler sets, one interface per group of the request lists: each operation serves one
// request and must answer through its responder exactly once (later answers are ignored by the layer). A
// deployment installs a whole set on the network manager before registration runs; a set that is absent then
// leaves all its requests unbound.

#define DRAVEL_SERVER_REQUEST_OPERATION(id, Name, Operation, Request, Response, Act)           \
    virtual void Operation(Engine::RequestHandlerData& requestHandler, const Request& request, \
                           Engine::RequestResponder<Response> result) = 0;
#define DRAVEL_SERVER_REQUEST_INTERFACE(Property, Interface, Sender, Rows) \
    class Interface {                                                      \
    public:                                                                \
        virtual ~Interface() = default;                                    \
        Rows(DRAVEL_SERVER_REQUEST_OPERATION)                              \
    };
DRAVEL_SERVER_REQUEST_GROUPS(DRAVEL_SERVER_REQUEST_INTERFACE)
#undef DRAVEL_SERVER_REQUEST_INTERFACE
#undef DRAVEL_SERVER_REQUEST_OPERATION

}  // namespace Korvane
