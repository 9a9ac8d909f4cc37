/*
 * Runs the gameplay rule's respawn hook, chooses a destination and moves the character there. A
 * live entity is warped through the network manager, while plain character data just has its map
 * and position rewritten.
 */
#include "game/data/world/map_info.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server/default_server_player_handlers.h"
#include "game/rules/base_gameplay_rule.h"

namespace Korvane {

void DefaultServerPlayerHandlers::Respawn(std::int32_t option, IPlayerCharacterData& playerCharacter)
{
    if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton())
        if (const Engine::Ref<BaseGameplayRule>& rule = instance->GameplayRule())
            rule->OnCharacterRespawn(playerCharacter);
    // The character's current map and position are the fallback, used when there is no current map
    // info to name a respawn point.
    MapWarpPoint point;
    point.mapName = playerCharacter.CurrentMapName();
    point.position = playerCharacter.CurrentPosition();
    if (const Engine::Ref<BaseMapInfo>& mapInfo = BaseGameNetworkManager::CurrentMapInfo())
        point = mapInfo->GetRespawnPoint(playerCharacter);
    // Character data that is not an entity has nothing to warp, so the destination is stored in it
    // and the work ends there.
    auto* entity = dynamic_cast<BasePlayerCharacterEntity*>(&playerCharacter);
    if (!entity) {
        playerCharacter.SetCurrentMapName(point.mapName);
        playerCharacter.SetCurrentPosition(point.position);
        return;
    }
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (manager) {
        if (point.portalType == WarpPortalType::Default)
            manager->WarpCharacter(*entity, point.mapName, point.position, point.overrideRotation, point.rotation);
        else if (point.portalType == WarpPortalType::EnterInstance)
            manager->WarpCharacterToInstance(*entity, point.mapName, point.position, point.overrideRotation,
                                             point.rotation);
    }
    // Runs for an entity even when there is no manager or the portal type matches neither branch,
    // so it does not imply that a warp was requested.
    entity->OnRespawn();
}

}  // namespace Korvane
