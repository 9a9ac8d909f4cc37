/*
 * Sends a character through a portal by picking the plain warp or the instance warp from the
 * portal's type.
 */
#include "game/network/base_game_network_manager.h"

#include "game/data/settings/warp_portal_database.h"

namespace Korvane {

void BaseGameNetworkManager::WarpCharacter(WarpPortalType warpPortalType,
                                           BasePlayerCharacterEntity& playerCharacterEntity, const std::string& mapName,
                                           glm::vec3 position, bool overrideRotation, glm::vec3 rotation)
{
    // A lobby has no maps to warp between, so the request is dropped silently.
    if (IsLobby())
        return;
    switch (warpPortalType) {
        case WarpPortalType::Default:
            // Without the portal type this picks another overload, so the call does not recurse.
            WarpCharacter(playerCharacterEntity, mapName, position, overrideRotation, rotation);
            break;
        case WarpPortalType::EnterInstance:
            WarpCharacterToInstance(playerCharacterEntity, mapName, position, overrideRotation, rotation);
            break;
        default:
            break;  // no other kind of portal warps
    }
}

}  // namespace Korvane
