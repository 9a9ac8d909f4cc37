#pragma once

#include "engine/scene/component.h"
#include "game/network/server_message_handlers.h"

#include <cstdint>

namespace Korvane {

/// The guild requests of a LAN or offline host. The rules are the network core's guild validators; these handlers
/// change the guild in the game instance's guild handlers, keep the online members' guild id and role in step with
/// it, and tell the members. The guild search lists this process's guilds by a part of their name, case aside, at
/// most 50 at a time; join requests are not offered on a LAN host (answered unimplemented). Guilds are not saved:
/// ids count from 1 again in every process.
class LanRpgServerGuildMessageHandlers : public Engine::Component, public IServerGuildMessageHandlers {
public:
    /// The id of the guild created last in this process.
    static inline std::int32_t Id = 0;

#define DRAVEL_DECLARE_LAN_GUILD_HANDLER(id, Name, Operation, Request, Response, Act)  \
    void Operation(Engine::RequestHandlerData& requestHandler, const Request& request, \
                   Engine::RequestResponder<Response> result) override;
    DRAVEL_GUILD_REQUESTS(DRAVEL_DECLARE_LAN_GUILD_HANDLER)
#undef DRAVEL_DECLARE_LAN_GUILD_HANDLER
};

}  // namespace Korvane
