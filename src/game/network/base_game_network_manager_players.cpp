#include "game/network/base_game_network_manager.h"

#include "engine/base/rotation.h"
#include "engine/scene/transform.h"
#include "game/data/world/map_info.h"
#include "game/entities/entity_state_messages.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/instance/game_instance.h"
#include "game/network/server_handlers.h"

namespace Korvane {

void BaseGameNetworkManager::RegisterPlayerCharacter(Engine::ConnectionId connectionId,
                                                     const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter)
{
    if (!ServerUserHandlers || !playerCharacter ||
        !ServerUserHandlers->AddPlayerCharacter(connectionId, playerCharacter.As<IPlayerCharacterData>()))
        return;
    if (ServerLogHandlers)
        ServerLogHandlers->LogEnterGame(playerCharacter.As<IPlayerCharacterData>());
    onRegisterCharacter.Invoke(connectionId, playerCharacter);
}

void BaseGameNetworkManager::UpdateOnlineCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity)
{
    if (ServerPlayerHandlers && playerCharacterEntity)
        ServerPlayerHandlers->MarkOnlinePlayer(playerCharacterEntity->UserId(), playerCharacterEntity->Id());
}

void BaseGameNetworkManager::UpdateOnlineCharacters()
{
    if (!ServerUserHandlers)
        return;
    for (const Engine::Ref<IPlayerCharacterData>& character : ServerUserHandlers->GetPlayerCharacters()) {
        Engine::Ref<BasePlayerCharacterEntity> entity = character.As<BasePlayerCharacterEntity>();
        if (!entity)
            continue;
        UpdateOnlineCharacter(entity);
        // TODO(game/rules): update the character's party and guild member entries from it and send each member
        // connection its group's member list once, when PartyData and GuildData exist.
    }
}

bool BaseGameNetworkManager::CanWarpCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity)
{
    return IsServer() && IsGame() && playerCharacterEntity && !playerCharacterEntity->IsWarping();
}

namespace base_game_network_manager_players {

bool IsSnapshotMode(BaseGameNetworkManager& manager)
{
    return (manager.IsServer() && manager.IsLobby()) || manager.IsInstanceMap();
}

template <class Value>
Value Snapshot(const tsl::ordered_map<std::string, Value>& table, const std::string& characterId)
{
    auto it = table.find(characterId);
    return it != table.end() ? it->second : Value{};
}

}  // namespace base_game_network_manager_players

std::string BaseGameNetworkManager::GetCurrentChannel(const BasePlayerCharacterEntity& playerCharacterEntity)
{
    if (base_game_network_manager_players::IsSnapshotMode(*this))
        return base_game_network_manager_players::Snapshot(_characterEnterChannels, playerCharacterEntity.Id());
    return ChannelId;
}

std::string BaseGameNetworkManager::GetCurrentMapId(const BasePlayerCharacterEntity& playerCharacterEntity)
{
    if (base_game_network_manager_players::IsSnapshotMode(*this))
        return base_game_network_manager_players::Snapshot(_characterEnterMapNames, playerCharacterEntity.Id());
    const Engine::Ref<BaseMapInfo>& mapInfo = CurrentMapInfo();
    return mapInfo ? mapInfo->Id() : std::string();
}

glm::vec3 BaseGameNetworkManager::GetCurrentPosition(const BasePlayerCharacterEntity& playerCharacterEntity)
{
    if (base_game_network_manager_players::IsSnapshotMode(*this))
        return base_game_network_manager_players::Snapshot(_characterEnterPositions, playerCharacterEntity.Id());
    glm::vec3 position = playerCharacterEntity.EntityTransform().Position();
    if (Engine::Ref<IVehicleEntity> vehicle = playerCharacterEntity.PassengingVehicleEntity())
        if (Engine::Ref<BaseGameEntity> vehicleEntity = vehicle->Entity())
            position.y = vehicleEntity->EntityTransform().Position().y;
    return position;
}

void BaseGameNetworkManager::SetCurrentPosition(BasePlayerCharacterEntity& playerCharacterEntity, glm::vec3 position)
{
    if (IsLobby()) {
        _characterEnterPositions.insert_or_assign(playerCharacterEntity.Id(), position);
        return;
    }
    const glm::vec3 facing = -playerCharacterEntity.MovementTransform().Forward();
    playerCharacterEntity.Teleport(position, Engine::Rotation::LookRotation(facing), true);
}

std::string BaseGameNetworkManager::GetCurrentSafeArea(const BasePlayerCharacterEntity& playerCharacterEntity)
{
    if (base_game_network_manager_players::IsSnapshotMode(*this))
        return base_game_network_manager_players::Snapshot(_characterEnterSafeAreas, playerCharacterEntity.Id());
    // TODO(game/world): the name of the safe area the entity is in (SafeArea()), once the safe area object exists;
    // until then no entity can be inside one.
    return std::string();
}

void BaseGameNetworkManager::HandleServerEntityStateAtClient(Engine::MessageContext& context)
{
    EntityStateMessages::ReadAtClient(*this, context);
}

void BaseGameNetworkManager::HandleClientEntityStateAtServer(Engine::MessageContext& context)
{
    EntityStateMessages::ReadAtServer(*this, context);
}

}  // namespace Korvane
