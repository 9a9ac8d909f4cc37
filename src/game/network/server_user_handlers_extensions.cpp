/*
 * Resolves a character name to a connection in two steps, name to character and character id to
 * connection.
 */
#include "game/network/server_user_handlers_extensions.h"

#include "game/character/player_character_data.h"

namespace Korvane::ServerUserHandlersExtensions {

bool TryGetConnectionIdByName(const IServerUserHandlers& handlers, const std::string& name,
                              Engine::ConnectionId& connectionId)
{
    connectionId = -1;
    Engine::Ref<IPlayerCharacterData> character;
    if (name.empty() || !handlers.TryGetPlayerCharacterByName(name, character) || !character)
        return false;
    if (handlers.TryGetConnectionId(character->Id(), connectionId))
        return true;
    // Reset again because the failed lookup received connectionId by reference and may have
    // changed it.
    connectionId = -1;
    return false;
}

}  // namespace Korvane::ServerUserHandlersExtensions
