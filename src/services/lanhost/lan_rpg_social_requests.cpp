/*
 * Looks up players and services for group requests through the game instance on every call,
 * keeping nothing in between.
 */
#include "services/lanhost/lan_rpg_social_requests.h"

#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/server/server_request_frame.h"
#include "game/network/server_handlers.h"

namespace Korvane::LanRpgSocialRequests {

// With liveEntity, a character that exists only as data is treated like a missing one: both give
// an empty reference.
Engine::Ref<IPlayerCharacterData> FindRequester(Engine::ConnectionId connectionId, bool liveEntity)
{
    Engine::Ref<IPlayerCharacterData> character = ServerRequestFrame::FindCharacter(connectionId);
    if (liveEntity && !character.As<BasePlayerCharacterEntity>())
        return {};
    return character;
}

// The character may already be filled when the connection lookup fails, so callers may use the
// outputs only after true.
bool FindOnline(const std::string& characterId, Engine::Ref<IPlayerCharacterData>& character,
                Engine::ConnectionId& connectionId)
{
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    return users && users->TryGetPlayerCharacterById(characterId, character) && character &&
           users->TryGetConnectionId(characterId, connectionId);
}

const Engine::Ref<IServerGameMessageHandlers>& MessageHandlers()
{
    return GameInstance::ServerGameMessageHandlers();
}

}  // namespace Korvane::LanRpgSocialRequests
