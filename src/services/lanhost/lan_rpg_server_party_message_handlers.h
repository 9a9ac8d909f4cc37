#pragma once

#include "engine/scene/component.h"
#include "game/network/server_message_handlers.h"

#include <cstdint>

namespace Korvane {

/// The party requests of a LAN or offline host, built like the guild handlers: the network core's party validators
/// decide, these handlers change the party in the game instance's party handlers, keep the online members' party id
/// in step and tell the members. Parties are not saved: ids count from 1 again in every process, apart from guilds.
class LanRpgServerPartyMessageHandlers : public Engine::Component, public IServerPartyMessageHandlers {
public:
    /// The id of the party created last in this process.
    static inline std::int32_t Id = 0;

#define DRAVEL_DECLARE_LAN_PARTY_HANDLER(id, Name, Operation, Request, Response, Act)  \
    void Operation(Engine::RequestHandlerData& requestHandler, const Request& request, \
                   Engine::RequestResponder<Response> result) override;
    DRAVEL_PARTY_REQUESTS(DRAVEL_DECLARE_LAN_PARTY_HANDLER)
#undef DRAVEL_DECLARE_LAN_PARTY_HANDLER
};

}  // namespace Korvane
