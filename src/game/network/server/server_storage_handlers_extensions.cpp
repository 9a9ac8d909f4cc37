#include "game/network/server/server_storage_handlers_extensions.h"

#include "game/character/building_save_data.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server/default_server_building_handlers.h"
#include "game/network/server_handlers.h"
#include "game/world/storage_entity.h"
#include "game/world/world_network.h"

#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"

#include <string>

namespace Korvane {

namespace server_storage_handlers_extensions_cpp {

/// The registry entry under that id; a storage building brings its own limits and use rule through As<StorageEntity>.
Engine::Ref<IBuildingSaveData> FindStorageBuilding(const std::string& buildingId)
{
    Engine::Ref<IBuildingSaveData> building;
    const Engine::Ref<IServerBuildingHandlers>& buildings = GameInstance::ServerBuildingHandlers();
    if (!buildings || !ServerBuildingHandlersExtensions::TryGetBuilding(*buildings, buildingId, building))
        return {};
    return building;
}

}  // namespace server_storage_handlers_extensions_cpp

namespace ServerStorageHandlersExtensions {

bool GetStorageId(const IPlayerCharacterData& playerCharacter, StorageType storageType, Engine::ObjectId objectId,
                  StorageId& storageId)
{
    storageId = StorageId::Empty;
    switch (storageType) {
        case StorageType::Player:
        case StorageType::Protected:
            storageId = StorageId(storageType, playerCharacter.UserId());
            return true;
        case StorageType::Guild:
            if (playerCharacter.GuildId() <= 0)
                return false;
            storageId = StorageId(StorageType::Guild, std::to_string(playerCharacter.GuildId()));
            return true;
        case StorageType::Building: {
            Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager();
            Engine::Ref<Engine::NetworkIdentity> identity = manager ? manager->FindSpawned(objectId) : nullptr;
            Engine::Ref<StorageEntity> building = identity ? identity->GetComponent<StorageEntity>() : nullptr;
            if (!building)
                return false;
            storageId = StorageId(StorageType::Building, building->Id());
            return true;
        }
        default:
            return false;
    }
}

Storage GetStorage(const StorageId& storageId, Engine::ObjectId& objectId)
{
    objectId = 0;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    switch (storageId.storageType) {
        case StorageType::Building:
            if (Engine::Ref<StorageEntity> building =
                    server_storage_handlers_extensions_cpp::FindStorageBuilding(storageId.storageOwnerId)
                        .As<StorageEntity>()) {
                objectId = building->GetObjectId();
                return building->Storage();
            }
            return {};
        case StorageType::Player:
            return instance ? instance->playerStorage : Storage{};
        case StorageType::Guild:
            return instance ? instance->guildStorage : Storage{};
        default:
            return {};
    }
}

bool CanAccessStorage(const IPlayerCharacterData& playerCharacter, const StorageId& storageId)
{
    switch (storageId.storageType) {
        case StorageType::Player:
        case StorageType::Protected:
            return storageId.storageOwnerId == playerCharacter.UserId();
        case StorageType::Guild: {
            const Engine::Ref<IServerGuildHandlers>& guilds = GameInstance::ServerGuildHandlers();
            if (!guilds || !guilds->ContainsGuild(playerCharacter.GuildId()))
                return false;
            return storageId.storageOwnerId == std::to_string(playerCharacter.GuildId());
        }
        case StorageType::Building: {
            Engine::Ref<IBuildingSaveData> building =
                server_storage_handlers_extensions_cpp::FindStorageBuilding(storageId.storageOwnerId);
            if (!building)
                return false;
            if (Engine::Ref<StorageEntity> storage = building.As<StorageEntity>();
                storage && storage->CanUseByEveryone())
                return true;
            return building->IsSceneObject() || building->CreatorId() == playerCharacter.Id();
        }
        default:
            return false;
    }
}

}  // namespace ServerStorageHandlersExtensions

}  // namespace Korvane
