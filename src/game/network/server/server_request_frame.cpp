/*
 * Resolves a connection to its online character and asks an entity's gate, the two checks that the
 * request template runs before its operation.
 */
#include "game/network/server/server_request_frame.h"

#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/server_handlers.h"

namespace Korvane::ServerRequestFrame {

Engine::Ref<IPlayerCharacterData> FindCharacter(Engine::ConnectionId connectionId)
{
    Engine::Ref<IPlayerCharacterData> character;
    const Engine::Ref<IServerUserHandlers>& handlers = GameInstance::ServerUserHandlers();
    if (!handlers || !handlers->TryGetPlayerCharacter(connectionId, character) || !character)
        return {};
    return character;
}

bool PassesGate(const Engine::Ref<IPlayerCharacterData>& character, Gate gate)
{
    // The gate is a member pointer of the entity class, so it is called only when this cast gave
    // an object.
    Engine::Ref<BasePlayerCharacterEntity> entity = character.As<BasePlayerCharacterEntity>();
    return !entity || ((*entity).*gate)();
}

}  // namespace Korvane::ServerRequestFrame
