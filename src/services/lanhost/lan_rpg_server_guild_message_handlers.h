#pragma once

#include "engine/scene/component.h"
#include "game/network/server_message_handlers.h"
#include "services/lanhost/guild_join_requests.h"

#include <cstdint>

namespace Korvane {

/// The guild requests of a LAN or offline host. The rules are the network core's guild validators; these handlers
/// change the guild in the game instance's guild handlers, keep the online members' guild id and role in step with
/// it, and tell the members. The guild search lists this process's guilds by a part of their name, case aside, at
/// most 50 at a time. A join request waits here until a member whose role may invite answers it, or is taken at
/// once by a guild that accepts requests automatically and has room; the host saves the waiting ones with the guilds.
/// Membership is the host's guild records alone, so a requester who is offline joins when accepted and finds the
/// guild at its next spawn.
class LanRpgServerGuildMessageHandlers : public Engine::Component, public IServerGuildMessageHandlers {
public:
    /// The id of the guild created last in this process.
    static inline std::int32_t Id = 0;

    GuildJoinRequests& JoinRequests() { return _joinRequests; }
    const GuildJoinRequests& JoinRequests() const { return _joinRequests; }

#define DRAVEL_DECLARE_LAN_GUILD_HANDLER(id, Name, Operation, Request, Response, Act)  \
    void Operation(Engine::RequestHandlerData& requestHandler, const Request& request, \
                   Engine::RequestResponder<Response> result) override;
    DRAVEL_GUILD_REQUESTS(DRAVEL_DECLARE_LAN_GUILD_HANDLER)
#undef DRAVEL_DECLARE_LAN_GUILD_HANDLER

private:
    GuildJoinRequests _joinRequests;
};

}  // namespace Korvane
