#include "services/mmo/map/map_network_manager.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/net/network_identity.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_buff.h"
#include "game/character/character_summon.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_handlers.h"
#include "game/rules/character_item_stacking.h"
#include "services/mmo/database/database_user_currencies.h"
#include "services/mmo/database/local_database_cache.h"
#include "services/mmo/instances/mmo_server_instance.h"
#include "services/mmo/map/map_character_store.h"
#include "services/rest/gate_rest_client.h"
#include "services/rest/rest_client.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace Korvane::MMO {

const MapCharacterStore& MapNetworkManager::CharacterStore()
{
    if (!characterStore.IsSet()) {
        const Engine::Ref<MMOServerInstance> instance = MMOServerInstance::Singleton();
        characterStore.database = instance ? instance->DatabaseClient() : Engine::Ref<IDatabaseClient>();
        characterStore.cache = instance ? instance->DatabaseCache() : std::make_shared<LocalDatabaseCache>();
    }
    return characterStore;
}

Engine::Task<bool> MapNetworkManager::LoadPlayerCharacter(Engine::ConnectionId connectionId)
{
    const auto confirmed = _confirmed.find(connectionId);
    if (confirmed == _confirmed.end() || IsLobby() || confirmed->second.selectCharacterId.empty())
        co_return true;
    const PendingSpawnPlayerCharacter pending = confirmed->second;
    if (HasCharacterOrPending(connectionId)) {
        Engine::Log::Warning(LogTag, "Connection {} reported ready again; the report is ignored", connectionId);
        co_return true;
    }
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    MapCharacterStore::LoadResult loaded;
    // A player back before the write of their leaving went through plays on from what they left with.
    if (const auto unsaved = _unsavedCharacters.find(pending.selectCharacterId);
        unsaved != _unsavedCharacters.end() && unsaved->second.character->UserId() == pending.userId) {
        loaded.status = MapCharacterStore::LoadStatus::Loaded;
        loaded.stored = unsaved->second;
    } else {
        loaded = co_await MapCharacterStore::Load(CharacterStore(), pending.userId, pending.selectCharacterId);
    }
    // The player may have gone while the character was read.
    if (!self || !_confirmed.contains(connectionId))
        co_return false;
    if (loaded.status == MapCharacterStore::LoadStatus::NotOwned) {
        LogRefusal("character", fmt::format("Refused connection {}: user '{}' has no character '{}'", connectionId,
                                            pending.userId, pending.selectCharacterId));
        co_return false;
    }
    if (loaded.status != MapCharacterStore::LoadStatus::Loaded) {
        Engine::Log::Error(LogTag, "Character '{}' of connection {} cannot be read: {}", pending.selectCharacterId,
                           connectionId, loaded.error);
        co_return false;
    }
    // The user's balances are kept with the user, not with the character: each arrival reads them afresh.
    co_await TakeUserCurrencies(CharacterStore().database, loaded.stored.character);
    if (!self || !_confirmed.contains(connectionId))
        co_return false;
    // The account's level decides what the player may do as a game master, on every map it enters.
    const std::uint8_t userLevel = co_await ReadUserLevel(CharacterStore().database, pending.userId);
    if (!self || !_confirmed.contains(connectionId))
        co_return false;
    if (IsCharacterOfAnotherConnection(pending.selectCharacterId, connectionId)) {
        LogRefusal("playing", fmt::format("Refused connection {}: character '{}' is already playing here", connectionId,
                                          pending.selectCharacterId));
        co_return false;
    }
    // A character saved while it stands here again lives on in the new record; the old one goes at once.
    if (const auto left = _leftEntities.find(pending.selectCharacterId); left != _leftEntities.end()) {
        if (left->second)
            NetworkDestroy(*left->second);
        _leftEntities.erase(left);
    }
    // From here the entity carries it, and the periodic save writes it.
    _unsavedCharacters.erase(pending.selectCharacterId);
    PendingSpawn spawn;
    spawn.character = std::make_shared<PlayerCharacterData>();
    PlayerCharacterDataExtensions::CloneTo(*loaded.stored.character, *spawn.character);
    if (loaded.stored.summonBuffs)
        spawn.summonBuffs = *loaded.stored.summonBuffs;
    spawn.userLevel = userLevel;
    if (IsServerReadyToInstantiatePlayers()) {
        SpawnPlayerCharacter(connectionId, *spawn.character, spawn.summonBuffs, spawn.userLevel);
    } else {
        _pendingSpawns.insert_or_assign(connectionId, std::move(spawn));
    }
    co_return true;
}

bool MapNetworkManager::HasCharacterOrPending(Engine::ConnectionId connectionId) const
{
    Engine::Ref<IPlayerCharacterData> registered;
    return _pendingSpawns.contains(connectionId) ||
           (ServerUserHandlers && ServerUserHandlers->TryGetPlayerCharacter(connectionId, registered));
}

bool MapNetworkManager::IsCharacterOfAnotherConnection(const std::string& characterId,
                                                       Engine::ConnectionId connectionId) const
{
    Engine::ConnectionId owner = 0;
    if (ServerUserHandlers && ServerUserHandlers->TryGetConnectionId(characterId, owner) && owner != connectionId)
        return true;
    for (const auto& [pendingConnection, spawn] : _pendingSpawns)
        if (pendingConnection != connectionId && spawn.character->Id() == characterId)
            return true;
    return false;
}

void MapNetworkManager::SpawnPlayerCharacter(Engine::ConnectionId connectionId,
                                             const PlayerCharacterData& playerCharacterData,
                                             const std::vector<CharacterBuff>& summonBuffs, std::uint8_t userLevel)
{
    const Engine::Ref<BaseMapInfo>& map = CurrentMapInfo();
    if (!map) {
        Engine::Log::Error(LogTag, "No map is current: character '{}' cannot be spawned", playerCharacterData.Id());
        return;
    }
    PlayerCharacterData data;
    PlayerCharacterDataExtensions::CloneTo(playerCharacterData, data);
    PlaceOnMap(data, *map, map->StartPosition());
    data.SetCurrentMapName(map->Id());
    data.SetCurrentChannel(ChannelId);

    const Engine::Ref<BasePlayerCharacterEntity> entity = InstantiatePlayerCharacter(connectionId, data, false);
    if (!entity)
        return;
    entity->SetUserId(data.UserId());
    entity->UserLevel = userLevel;
    StartPlayerCharacter(*entity, summonBuffs);
    RegisterPlayerCharacter(connectionId, entity);
    const glm::vec3 at = data.CurrentPosition();
    Engine::Log::Info(LogTag, "Character '{}' of user '{}' entered map '{}' at ({:.2f}, {:.2f}, {:.2f})",
                      data.CharacterName(), data.UserId(), map->Id(), at.x, at.y, at.z);
}

void MapNetworkManager::SpawnPendingPlayerCharacters()
{
    if (_pendingSpawns.empty() || !IsServerReadyToInstantiatePlayers())
        return;
    const std::vector<Engine::ConnectionId> connections = ConnectionIds();
    auto pending = std::move(_pendingSpawns);
    _pendingSpawns.clear();
    for (const auto& [connectionId, spawn] : pending)
        if (std::find(connections.begin(), connections.end(), connectionId) != connections.end())
            SpawnPlayerCharacter(connectionId, *spawn.character, spawn.summonBuffs, spawn.userLevel);
}

Engine::Ref<BasePlayerCharacterEntity> MapNetworkManager::PlayerCharacterOf(Engine::ConnectionId connectionId) const
{
    Engine::Ref<IPlayerCharacterData> character;
    if (!ServerUserHandlers || !ServerUserHandlers->TryGetPlayerCharacter(connectionId, character))
        return {};
    return character.As<BasePlayerCharacterEntity>();
}

StoredCharacter MapNetworkManager::SnapshotOf(const BasePlayerCharacterEntity& entity) const
{
    StoredCharacter snapshot;
    snapshot.character = std::make_shared<PlayerCharacterData>();
    PlayerCharacterDataExtensions::CloneTo(entity, *snapshot.character);
    if (const Engine::Ref<BaseMapInfo>& map = CurrentMapInfo())
        snapshot.character->SetCurrentMapName(map->Id());
    snapshot.character->SetCurrentChannel(ChannelId);
    snapshot.summonBuffs = std::make_shared<std::vector<CharacterBuff>>(SummonBuffsOf(entity.Summons().ToVector()));
    return snapshot;
}

Engine::Task<bool> MapNetworkManager::WriteCharacter(StoredCharacter snapshot)
{
    const std::string id = snapshot.character->Id();
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    // One write of a character at a time, in the order they were asked for: an older one never lands last.
    while (_writingCharacters.contains(id)) {
        co_await Engine::Wait::NextFrame();
        if (!self)
            co_return false;
    }
    _writingCharacters.insert(id);
    const bool saved = co_await MapCharacterStore::Save(CharacterStore(), snapshot);
    if (!self)
        co_return saved;
    _writingCharacters.erase(id);
    if (saved) {
        // A newer snapshot of a left player may be waiting; only the one that was written is done.
        if (const auto unsaved = _unsavedCharacters.find(id);
            unsaved != _unsavedCharacters.end() && unsaved->second.character == snapshot.character)
            _unsavedCharacters.erase(unsaved);
    } else if (!PlayingConnectionOf(id)) {
        // Nobody plays it here any more: the next periodic save tries this snapshot again.
        _unsavedCharacters.try_emplace(id, std::move(snapshot));
    }
    co_return saved;
}

bool MapNetworkManager::IsWarpedAway(const std::string& characterId) const
{
    const auto warping = _warpingCharacters.find(characterId);
    return warping != _warpingCharacters.end() && warping->second;
}

std::optional<Engine::ConnectionId> MapNetworkManager::PlayingConnectionOf(const std::string& characterId) const
{
    Engine::ConnectionId connectionId = 0;
    if (ServerUserHandlers && ServerUserHandlers->TryGetConnectionId(characterId, connectionId))
        return connectionId;
    return std::nullopt;
}

void MapNetworkManager::SaveAllPlayerCharacters()
{
    if (!IsServer() || IsLobby())
        return;
    if (ServerUserHandlers)
        for (const Engine::Ref<IPlayerCharacterData>& character : ServerUserHandlers->GetPlayerCharacters()) {
            const Engine::Ref<BasePlayerCharacterEntity> entity = character.As<BasePlayerCharacterEntity>();
            // A write still on its way is not overtaken: this player is saved at the next round. A warp's record
            // is not overtaken either.
            if (entity && !_writingCharacters.contains(entity->Id()) && !_warpingCharacters.contains(entity->Id()))
                WriteCharacter(SnapshotOf(*entity)).Forget();
        }
    std::vector<StoredCharacter> retries;
    for (const auto& [id, snapshot] : _unsavedCharacters)
        if (!_writingCharacters.contains(id))
            retries.push_back(snapshot);
    for (StoredCharacter& snapshot : retries)
        SaveLeftCharacter(std::move(snapshot)).Forget();
}

Engine::Task<> MapNetworkManager::SaveLeftCharacter(StoredCharacter snapshot)
{
    const std::string id = snapshot.character->Id();
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    const bool saved = co_await WriteCharacter(std::move(snapshot));
    // Its next server reads the record anew; this one keeps no copy that could go stale.
    if (self && saved && !PlayingConnectionOf(id) && !_unsavedCharacters.contains(id))
        CharacterStore().Forget(id);
}

Engine::Task<> MapNetworkManager::SaveEveryCharacterBeforeQuit()
{
    if (!IsServer() || IsLobby())
        co_return;
    std::vector<StoredCharacter> snapshots;
    if (ServerUserHandlers)
        for (const Engine::Ref<IPlayerCharacterData>& character : ServerUserHandlers->GetPlayerCharacters())
            if (const Engine::Ref<BasePlayerCharacterEntity> entity = character.As<BasePlayerCharacterEntity>();
                entity && !IsWarpedAway(entity->Id()))
                snapshots.push_back(SnapshotOf(*entity));
    for (const auto& [id, snapshot] : _unsavedCharacters)
        snapshots.push_back(snapshot);
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    for (StoredCharacter& snapshot : snapshots) {
        co_await WriteCharacter(std::move(snapshot));
        if (!self)
            co_return;
    }
}

void MapNetworkManager::OnPlayerLeaving(Engine::ConnectionId connectionId)
{
    _pendingSpawns.erase(connectionId);
    const Engine::Ref<BasePlayerCharacterEntity> entity = PlayerCharacterOf(connectionId);
    if (!entity)
        return;
    StoredCharacter snapshot = SnapshotOf(*entity);
    const std::string id = entity->Id();
    const bool warpedAway = IsWarpedAway(id);
    _warpingCharacters.erase(id);
    UnregisterPlayerCharacter(connectionId);
    // The entity stays in the world a little while, the server's own, and then goes.
    if (const Engine::Ref<Engine::NetworkIdentity> identity = entity->Identity()) {
        ChangeOwner(*identity, Engine::ServerConnectionId);
        NetworkDestroy(*identity, static_cast<float>(std::max(0, playerCharacterDespawnMillisecondsDelay)) / 1000.0f);
        _leftEntities.insert_or_assign(id, identity);
    }
    // A lobby's character only stands for the record, which the lobby's requests write themselves: writing it back
    // could land after the game server has saved what the player did since.
    if (IsLobby())
        return;
    // The record of a warp names the next map; this map's snapshot written now could land over what the next server
    // saved since. Nor is a copy kept, which could go stale before the character comes back.
    if (warpedAway) {
        CharacterStore().Forget(id);
        return;
    }
    _unsavedCharacters.insert_or_assign(id, snapshot);
    SaveLeftCharacter(std::move(snapshot)).Forget();
}

Engine::Task<> MapNetworkManager::SafeDisconnectRoutine(Engine::ConnectionId connectionId,
                                                        Engine::RequestResponder<Engine::EmptyMessage> result)
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = PlayerCharacterOf(connectionId);
    // A warped character's record is the next server's to write.
    if (!entity || IsLobby() || IsWarpedAway(entity->Id())) {
        result(Engine::ResponseCode::Success, Engine::EmptyMessage{});
        co_return;
    }
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    const bool saved = co_await WriteCharacter(SnapshotOf(*entity));
    if (!self)
        co_return;
    // The client moves on only once its next server can read what it did here.
    result(saved ? Engine::ResponseCode::Success : Engine::ResponseCode::Error, Engine::EmptyMessage{});
}

void MapNetworkManager::WarpCharacter(BasePlayerCharacterEntity& playerCharacterEntity, const std::string& mapName,
                                      glm::vec3 position, bool overrideRotation, glm::vec3 rotation)
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = Engine::RefTo(playerCharacterEntity);
    if (!IsServer() || !CanWarpCharacter(entity))
        return;
    const Engine::Ref<BaseMapInfo>& current = CurrentMapInfo();
    if (mapName.empty() || (current && mapName == current->Id() && !IsInstanceMap())) {
        if (overrideRotation)
            entity->SetCurrentRotation(rotation);
        entity->Teleport(position, PlayerRotationOf(entity->CurrentRotation()), false);
        return;
    }
    const std::optional<Engine::ConnectionId> connectionId = PlayingConnectionOf(entity->Id());
    if (!connectionId)
        return;
    StoredCharacter snapshot = SnapshotOf(*entity);
    snapshot.character->SetCurrentMapName(mapName);
    snapshot.character->SetCurrentPosition(position);
    if (overrideRotation)
        snapshot.character->SetCurrentRotation(rotation);
    WarpRoutine(*connectionId, std::move(snapshot)).Forget();
}

void MapNetworkManager::WarpCharacterToInstance(BasePlayerCharacterEntity& playerCharacterEntity,
                                                const std::string& mapName, glm::vec3 position, bool overrideRotation,
                                                glm::vec3 rotation)
{
    WarpCharacter(playerCharacterEntity, mapName, position, overrideRotation, rotation);
}

Engine::Task<> MapNetworkManager::WarpRoutine(Engine::ConnectionId connectionId, StoredCharacter snapshot)
{
    const std::string mapName = snapshot.character->CurrentMapName();
    const Engine::Ref<MMOServerInstance> instance = MMOServerInstance::Singleton();
    const Engine::Ref<GateRestClient> gate = instance ? instance->GateRestClient() : Engine::Ref<GateRestClient>();
    if (!gate) {
        Engine::Log::Warning(LogTag, "No gate to find a map server of map '{}' with", mapName);
        co_return;
    }
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    const GateRestClient::Result<GateRestClient::ChannelList> games =
        co_await gate->GetGames(std::nullopt, std::nullopt, 0, 100);
    if (!self)
        co_return;
    std::optional<GateRestClient::ChannelDto> target;
    if (!RestClientResultExtensions::IsError(games) && games.HasContent())
        for (const GateRestClient::ChannelDto& channel : games.Content())
            if (channel.mapId == mapName && channel.IsOpen() && (!target || channel.channelId == ChannelId))
                target = channel;
    if (!target) {
        Engine::Log::Warning(LogTag, "No map server runs map '{}': character '{}' stays here", mapName,
                             snapshot.character->Id());
        co_return;
    }
    // The next server reads the record that names where the warp leads: its map, its channel and the place there (a
    // record of another channel would enter at one of the map's spawn points instead).
    snapshot.character->SetCurrentChannel(target->channelId);
    const std::string id = snapshot.character->Id();
    if (_warpingCharacters.contains(id))
        co_return;
    _warpingCharacters.insert_or_assign(id, false);
    const bool written = co_await WriteCharacter(snapshot);
    if (!self)
        co_return;
    const Engine::Ref<BasePlayerCharacterEntity> entity = PlayerCharacterOf(connectionId);
    // A character whose record was not written, or whose player left meanwhile (and was saved here), stays here.
    if (!written || !entity || entity->Id() != id) {
        _warpingCharacters.erase(id);
        co_return;
    }
    _warpingCharacters.insert_or_assign(id, true);
    MMOWarpMessage message;
    message.networkAddress = target->publicAddress;
    message.networkPort = target->publicPort;
    SendWarp(connectionId, message);
}

}  // namespace Korvane::MMO
