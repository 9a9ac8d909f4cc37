/*
 * Creates and removes the character that stands for a connection on a lobby server. Spawning
 * builds an instance from the entity template, copies the saved record onto it, sends it out over
 * the network and only then registers it for the connection. Despawning destroys it and
 * unregisters the connection. Both are coroutines with overridable steps around them, so frames
 * may pass at each wait and handles are tested again afterwards. A set of connection ids keeps two
 * spawns for one connection from overlapping.
 */
#include "game/network/base_game_network_manager.h"

#include "engine/base/log.h"
#include "engine/net/network_identity.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"
#include "game/models/character_model_manager.h"
#include "game/network/records/server_info_records.h"
#include "game/network/server_handlers.h"
#include "game/rules/character_item_stacking.h"

#include <stdexcept>

namespace Korvane {

namespace base_game_network_manager_lobby {

/// An unspawned instance of the record's entity template, with its metadata applied.
Engine::Ref<BasePlayerCharacterEntity> InstantiateLobbyCharacter(BaseGameNetworkManager& manager,
                                                                 const IPlayerCharacterData& record)
{
    std::int32_t metaDataId = 0;
    // The lookup also fills in metaDataId. A hash of 0 means there is no template, and the code
    // then falls through to the throw below.
    const std::int32_t hashAssetId = GameInstance::GetPlayerCharacterEntityHashAssetId(record.EntityId(), metaDataId);
    Engine::Ref<Engine::NetworkIdentity> identity =
        hashAssetId != 0 ? manager.InstantiateSpawnable(hashAssetId, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
                         : Engine::Ref<Engine::NetworkIdentity>();
    Engine::Ref<BasePlayerCharacterEntity> entity = identity
                                                        ? identity->Owner().GetComponent<BasePlayerCharacterEntity>()
                                                        : Engine::Ref<BasePlayerCharacterEntity>();
    // Covers both a missing template and an instance without a player character component. The
    // latter is discarded here because the caller never receives a handle to clean up.
    if (!entity) {
        if (identity)
            manager.Discard(*identity);
        throw std::runtime_error(fmt::format("no player character template for entity id {}", record.EntityId()));
    }
    GameInstance::SetupByMetaData(entity.Get(), metaDataId);
    return entity;
}

}  // namespace base_game_network_manager_lobby

Engine::Task<> BaseGameNetworkManager::SpawnLobbyPlayerCharacter(
    Engine::ConnectionId connectionId, std::shared_ptr<IPlayerCharacterData> playerCharacterData)
{
    if (!IsServer() || ServerType() != GameServerType::Lobby) {
        Engine::Log::Error(LogTag, "Only lobby server can spawn lobby character");
        co_return;
    }
    // The null test comes first so that a bad request never enters the set. If connection 7 asks
    // twice while its first spawn is waiting, the second insert reports a duplicate and that
    // request ends here.
    if (!playerCharacterData || !_lobbySpawningConnectionIds.insert(connectionId).second)
        co_return;
    // A request that comes after the first spawn finished would put down a second body that nothing registers or
    // ever removes: the connection keeps the character it has until it is despawned.
    Engine::Ref<IPlayerCharacterData> spawned;
    if (ServerUserHandlers && ServerUserHandlers->TryGetPlayerCharacter(connectionId, spawned) && spawned) {
        // An id left in the set would make later spawn requests of this connection return without
        // effect, so the early exits below the insert remove it as well.
        _lobbySpawningConnectionIds.erase(connectionId);
        co_return;
    }
    if (!co_await PreInstantiateLobbyPlayerCharacter(connectionId, playerCharacterData)) {
        _lobbySpawningConnectionIds.erase(connectionId);
        co_return;
    }
    // The reference stays valid across the waits because the coroutine holds its own shared
    // pointer to the record.
    const IPlayerCharacterData& record = *playerCharacterData;
    // These four tables are keyed by character id, not by connection, so entering again with the
    // same character replaces the older values.
    _characterChannelsWhenEnterGame.insert_or_assign(record.Id(), record.CurrentChannel());
    _characterMapNamesWhenEnterGame.insert_or_assign(record.Id(), record.CurrentMapName());
    _characterPositionsWhenEnterGame.insert_or_assign(record.Id(), record.CurrentPosition());
    _characterSafeAreasWhenEnterGame.insert_or_assign(record.Id(), record.CurrentSafeArea());
    // Declared outside the try block so that the handler can discard an instance that was created
    // but never spawned.
    Engine::Ref<BasePlayerCharacterEntity> entity;
    try {
        entity = base_game_network_manager_lobby::InstantiateLobbyCharacter(*this, record);
        PlayerCharacterDataExtensions::CloneTo(record, *entity);
        co_await PostInstantiateLobbyPlayerCharacter(connectionId, entity);
        // The post step may have waited for several frames, during which the object can have been
        // destroyed; the handle then tests false.
        if (!entity)
            throw std::runtime_error("the lobby character was destroyed before it spawned");
        entity->ForceMakeCaches();
        CharacterDataExtensions::FillEmptySlots(*entity, false);
        Engine::Ref<Engine::NetworkIdentity> identity = entity->Identity();
        if (!identity || !Spawn(*identity, 0, connectionId))
            throw std::runtime_error("the lobby character could not be spawned");
        // Registered only after a successful spawn, so the check for an existing character never
        // finds one that failed to go out.
        RegisterPlayerCharacter(connectionId, entity);
        // The owner's disconnect alone then does not remove the object, which leaves it for
        // DespawnLobbyPlayerCharacter and its pre step.
        identity->doNotDestroyWhenOwnerDisconnect = true;
        // The lobby character only carries the selection until the map starts; the lobby's pages show previews of
        // their own, so its body would stand as a second one among them.
        if (entity->ModelManager && entity->ModelManager->mainTpsModel)
            entity->ModelManager->mainTpsModel->Owner().SetActive(false);
        if (entity->CurrentHp() < 1)
            entity->CallRpcOnDead();
        else
            entity->CallRpcOnRespawn();
    } catch (const std::exception& error) {
        // The failure ends here: the caller gets no exception, only the log tells of it.
        Engine::Log::Error(LogTag, "Error occuring when spawning lobby character, {}", error.what());
        // An instance that never went out would stay in the lobby scene as an orphan.
        if (entity)
            if (Engine::Ref<Engine::NetworkIdentity> identity = entity->Identity(); identity && !identity->IsSpawned())
                Discard(*identity);
    }
    _lobbySpawningConnectionIds.erase(connectionId);
}

Engine::Task<> BaseGameNetworkManager::DespawnLobbyPlayerCharacter(Engine::ConnectionId connectionId)
{
    if (!IsServer() || ServerType() != GameServerType::Lobby) {
        Engine::Log::Error(LogTag, "Only lobby server can despawn lobby character");
        co_return;
    }
    Engine::Ref<IPlayerCharacterData> character;
    if (ServerUserHandlers && ServerUserHandlers->TryGetPlayerCharacter(connectionId, character) && character) {
        // A registered character that is not an entity has no body to destroy, so the connection
        // is merely unregistered.
        if (Engine::Ref<BasePlayerCharacterEntity> entity = character.As<BasePlayerCharacterEntity>()) {
            if (co_await PreDestroyLobbyPlayerCharacter(connectionId, entity)) {
                // Tested again because the entity may have gone while the pre step waited; the
                // post step runs in either case.
                if (entity)
                    if (Engine::Ref<Engine::NetworkIdentity> identity = entity->Identity())
                        NetworkDestroy(*identity);
                co_await PostDestroyLobbyPlayerCharacter(connectionId);
            }
        }
    }
    // A pre step that keeps the entity keeps only the entity: the connection leaves the online tables either way.
    UnregisterPlayerCharacter(connectionId);
}

// Returning false from an override cancels the spawn before anything is recorded or created.
Engine::Task<bool> BaseGameNetworkManager::PreInstantiateLobbyPlayerCharacter(
    Engine::ConnectionId connectionId, std::shared_ptr<IPlayerCharacterData> playerCharacterData)
{
    co_return true;
}

// An override receives an entity that holds the record's data but is not spawned yet. A standard
// exception thrown here aborts the spawn and has the instance discarded.
Engine::Task<> BaseGameNetworkManager::PostInstantiateLobbyPlayerCharacter(
    Engine::ConnectionId connectionId, Engine::Ref<BasePlayerCharacterEntity> entity)
{
    co_return;
}

// Returning false keeps the entity and also skips the post step.
Engine::Task<bool> BaseGameNetworkManager::PreDestroyLobbyPlayerCharacter(Engine::ConnectionId connectionId,
                                                                          Engine::Ref<BasePlayerCharacterEntity> entity)
{
    co_return true;
}

Engine::Task<> BaseGameNetworkManager::PostDestroyLobbyPlayerCharacter(Engine::ConnectionId connectionId)
{
    co_return;
}

}  // namespace Korvane
