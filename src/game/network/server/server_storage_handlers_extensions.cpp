#include "game/network/server/server_storage_handlers_extensions.h"

#include "game/character/building_save_data.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/network/server/default_server_building_handlers.h"
#include "game/network/server_handlers.h"

#include <string>

namespace Korvane {

namespace server_storage_handlers_extensions_cpp {

Engine::Ref<IBuildingSaveData> FindStorageBuilding(const std::string& buildingId)
{
    // TODO(game/world): view the building as the storage building kind (TryGetBuilding<StorageEntity>), which brings
    // its own limits, its networked object id and whether everyone may use it; until that kind exists the registry
    // entry is the building.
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
        case StorageType::Building:
            // TODO(game/world): find the spawned storage building under `objectId` on the network manager
            // (TryGetEntityByObjectId<StorageEntity>) and name its storage by the building's id; no storage building
            // kind exists yet, so no building storage can be named from a request.
            (void)objectId;
            return false;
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
            // TODO(game/world): the storage building's networked object id and its own limits; an unknown building has
            // none, as below.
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
            // TODO(game/world): a storage building that everyone may use (canUseByEveryone) is open to any character.
            return building->IsSceneObject() || building->CreatorId() == playerCharacter.Id();
        }
        default:
            return false;
    }
}

}  // namespace ServerStorageHandlersExtensions

}  // namespace Korvane
