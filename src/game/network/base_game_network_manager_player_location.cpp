/*
 * Answers where a player character is: channel, map, position and safe area. On a lobby server or
 * an instance map the answers come from tables keyed by character id that hold the values from
 * entering the game; elsewhere they come from the live entity and the manager's current state.
 * SetCurrentPosition is the one writer here, and it changes either the lobby table or the entity
 * itself.
 */
#include "game/network/base_game_network_manager.h"

#include "engine/base/rotation.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/data/world/map_info.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/network/records/server_info_records.h"
#include "game/world/safe_area.h"

namespace Korvane {

namespace base_game_network_manager_player_location_cpp {

template <class T>
T FindSnapshot(const tsl::ordered_map<std::string, T>& table, const std::string& characterId)
{
    // A missing id gives a value-initialized T and adds nothing to the table: an empty string for
    // channel, map and safe area, or (0, 0, 0) for a position. Callers cannot tell that from a
    // stored value of the same kind.
    auto it = table.find(characterId);
    return it != table.end() ? it->second : T{};
}

/// Lobbies and instance maps answer from the enter-game snapshots, not from the live entity.
bool UsesSnapshots(BaseGameNetworkManager& manager)
{
    // The lobby case counts only on the server, while an instance map counts on either side.
    return (manager.IsServer() && manager.ServerType() == GameServerType::Lobby) || manager.IsInstanceMap();
}

}  // namespace base_game_network_manager_player_location_cpp

std::string BaseGameNetworkManager::GetCurrentChannel(const BasePlayerCharacterEntity& playerCharacterEntity)
{
    if (base_game_network_manager_player_location_cpp::UsesSnapshots(*this))
        return base_game_network_manager_player_location_cpp::FindSnapshot(_characterChannelsWhenEnterGame,
                                                                           playerCharacterEntity.Id());
    return ChannelId;
}

std::string BaseGameNetworkManager::GetCurrentMapId(const BasePlayerCharacterEntity& playerCharacterEntity)
{
    if (base_game_network_manager_player_location_cpp::UsesSnapshots(*this))
        return base_game_network_manager_player_location_cpp::FindSnapshot(_characterMapNamesWhenEnterGame,
                                                                           playerCharacterEntity.Id());
    // With no current map the result is an empty id, the same as for a missing snapshot.
    const Engine::Ref<BaseMapInfo>& map = CurrentMapInfo();
    return map ? map->Id() : std::string();
}

glm::vec3 BaseGameNetworkManager::GetCurrentPosition(const BasePlayerCharacterEntity& playerCharacterEntity)
{
    if (base_game_network_manager_player_location_cpp::UsesSnapshots(*this))
        return base_game_network_manager_player_location_cpp::FindSnapshot(_characterPositionsWhenEnterGame,
                                                                           playerCharacterEntity.Id());
    glm::vec3 position = playerCharacterEntity.EntityTransform().Position();
    // A passenger's own height may sit inside the vehicle's body; the vehicle stands on the ground.
    if (Engine::Ref<IVehicleEntity> vehicle = playerCharacterEntity.PassengingVehicleEntity())
        if (Engine::Ref<BaseGameEntity> vehicleEntity = vehicle->Entity())
            position.y = vehicleEntity->EntityTransform().Position().y;
    return position;
}

void BaseGameNetworkManager::SetCurrentPosition(BasePlayerCharacterEntity& playerCharacterEntity, glm::vec3 position)
{
    // A lobby stores the position for GetCurrentPosition to return later and does not move the
    // entity. An instance map takes the teleport path below, which does not write the snapshot in
    // this method.
    if (ServerType() == GameServerType::Lobby) {
        _characterPositionsWhenEnterGame[playerCharacterEntity.Id()] = position;
        return;
    }
    const glm::vec3 forward = playerCharacterEntity.MovementTransform().Forward();
    playerCharacterEntity.Teleport(position, Engine::Rotation::LookRotation(-forward), true);
}

std::string BaseGameNetworkManager::GetCurrentSafeArea(const BasePlayerCharacterEntity& playerCharacterEntity)
{
    if (base_game_network_manager_player_location_cpp::UsesSnapshots(*this))
        return base_game_network_manager_player_location_cpp::FindSnapshot(_characterSafeAreasWhenEnterGame,
                                                                           playerCharacterEntity.Id());
    // The area is identified by the name of its owning scene object, so that name must be unique
    // and stable for the result to be useful as a key. Outside any area the result is empty.
    Engine::Ref<SafeArea> area = playerCharacterEntity.SafeArea();
    return area ? area->Owner().Name() : std::string();
}

}  // namespace Korvane
