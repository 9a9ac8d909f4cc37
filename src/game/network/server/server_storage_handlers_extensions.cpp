/*
 * Turns a player's storage request into a storage id, looks up that storage's limits and decides
 * whether the player may use it. The id carries the type and an owner id as text, and the later
 * steps work from that id alone: building ids go back through the building registry, user and
 * guild ids are compared with the character's own. The full access check runs the ownership check
 * first and then adds the rules on lobby, health, safe area and distance. Nothing is kept here
 * between calls; registries and limits are reached through the game instance.
 */
#include "game/network/server/server_storage_handlers_extensions.h"

#include "game/character/building_save_data.h"
#include "game/character/player_character_data.h"
#include "game/entities/activatable_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server/default_server_building_handlers.h"
#include "game/network/server_handlers.h"
#include "game/world/storage_entity.h"
#include "game/world/world_network.h"

#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cctype>

#include <string>

namespace Korvane {

namespace server_storage_handlers_extensions_cpp {

/// The registry entry under that id; a storage building brings its own limits and use rule through As<StorageEntity>.
Engine::Ref<IBuildingSaveData> FindStorageBuilding(const std::string& buildingId)
{
    Engine::Ref<IBuildingSaveData> building;
    const Engine::Ref<IServerBuildingHandlers>& buildings = GameInstance::ServerBuildingHandlers();
    // A missing registry and an unknown id both come back as an empty reference, so callers test
    // just one thing.
    if (!buildings || !ServerBuildingHandlersExtensions::TryGetBuilding(*buildings, buildingId, building))
        return {};
    return building;
}

}  // namespace server_storage_handlers_extensions_cpp

namespace ServerStorageHandlersExtensions {

bool GetStorageId(const IPlayerCharacterData& playerCharacter, StorageType storageType, Engine::ObjectId objectId,
                  StorageId& storageId)
{
    // Reset first, so that every false return below leaves the empty id and not the caller's old
    // value.
    storageId = StorageId::Empty;
    switch (storageType) {
        case StorageType::Player:
        case StorageType::Protected:
            storageId = StorageId(storageType, playerCharacter.UserId());
            return true;
        case StorageType::Guild:
            // An id of 0 or less means no guild. Guild 12 gives the owner id "12", the same text
            // that CanAccessStorage builds for its comparison.
            if (playerCharacter.GuildId() <= 0)
                return false;
            storageId = StorageId(StorageType::Guild, std::to_string(playerCharacter.GuildId()));
            return true;
        case StorageType::Building: {
            Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager();
            // The client names a spawned object, but the storage is named by the building's own
            // id, which is what the registry look-up takes later. An object that is not spawned or
            // has no StorageEntity gives false.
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
            // A registered building that is no StorageEntity ends as an unknown id does: default
            // limits and object id 0.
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
            // The guild must also be in the server's store: a matching guild id on the character
            // is not enough.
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
            // Past the use-by-everyone rule, a scene object is open to any character, and a built
            // one only to its creator. The creator is compared by character id, so another
            // character of the same user is refused.
            return building->IsSceneObject() || building->CreatorId() == playerCharacter.Id();
        }
        default:
            return false;
    }
}

bool CanAccessStorageHere(const IPlayerCharacterData& playerCharacter,
                          const Engine::Ref<IActivatableEntity>& storageEntity, const StorageId& storageId,
                          UITextKeys& uiTextKeys)
{
    // Set before any check, so that the early refusals carry this key; each path that allows must
    // put NONE back.
    uiTextKeys = UITextKeys::UI_ERROR_CANNOT_ACCESS_STORAGE;
    if (!CanAccessStorage(playerCharacter, storageId))
        return false;
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    const std::string& safeArea = playerCharacter.CurrentSafeArea();
    // all_of is true for an empty range, so an empty or all-blank name counts as outside a safe
    // area. The unsigned char matters because isspace is undefined for negative values.
    const bool inSafeArea =
        !std::all_of(safeArea.begin(), safeArea.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    // The lobby answers completely here, so health and distance play no part in it.
    if (manager && manager->IsLobby()) {
        if (storageId.storageType == StorageType::Building || !inSafeArea)
            return false;
        uiTextKeys = UITextKeys::NONE;
        return true;
    }
    const bool entityGiven = static_cast<bool>(storageEntity);
    if (manager && manager->IsGame() && storageId.storageType != StorageType::Player &&
        playerCharacter.CurrentHp() <= 0 && !entityGiven)
        return false;
    uiTextKeys = UITextKeys::NONE;
    // The safe-area and distance rules below bind living characters only; a dead one that got this
    // far is allowed by ownership.
    if (playerCharacter.CurrentHp() < 1)
        return true;
    switch (storageId.storageType) {
        case StorageType::Player:
        case StorageType::Guild:
            if (!inSafeArea) {
                uiTextKeys = UITextKeys::UI_ERROR_CANNOT_ACCESS_STORAGE;
                return false;
            }
            return true;
        case StorageType::Building:
            // The entity test comes first because the distance needs its transform. A distance
            // equal to the limit passes: with a reach of 5, 5.0 is allowed and 5.1 is too far.
            if (!entityGiven ||
                glm::distance(playerCharacter.CurrentPosition(), storageEntity->EntityTransform().Position()) >
                    storageEntity->GetActivatableDistance()) {
                uiTextKeys = UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR;
                return false;
            }
            return true;
        // Protected storage ends here: ownership is enough, with no safe area needed.
        default:
            return true;
    }
}

}  // namespace ServerStorageHandlersExtensions

}  // namespace Korvane
