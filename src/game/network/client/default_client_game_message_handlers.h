#pragma once

#include "engine/scene/component.h"
#include "game/network/client_handlers.h"

namespace Korvane {

/// The stock handlers of what the server pushes to this client: each reads its message and hands it to the client
/// response actions, keeping GameInstance::JoinedParty() and JoinedGuild() up to date on the way. A party or guild
/// update for another group than the joined one changes nothing but is still announced with the joined group.
/// Guild skill changes and leaving a guild rebuild the local character's caches when there is a local character.
class DefaultClientGameMessageHandlers : public Engine::Component, public IClientGameMessageHandlers {
public:
#define DRAVEL_DECLARE_CLIENT_GAME_MESSAGE(Message, Operation) void Operation(Engine::MessageContext& context) override;
    DRAVEL_CLIENT_GAME_MESSAGES(DRAVEL_DECLARE_CLIENT_GAME_MESSAGE)
#undef DRAVEL_DECLARE_CLIENT_GAME_MESSAGE
};

}  // namespace Korvane
