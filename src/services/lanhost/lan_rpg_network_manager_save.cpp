/*
 * Moves the played character between its three forms: the live entity, the selected record with
 * its files, and the bytes a client sends when it reports ready. A client loads its summon buffs
 * and storage from disk and writes them after the character; the host reads them in the same
 * order, checks the id, then spawns the character or queues it until the map can take players.
 * Saving goes the other way, from entity to selection to files, with the host adding world,
 * storages and guilds. Guilds must have been loaded before they are saved, a rule kept by a flag
 * that both sides share.
 */
#include "services/lanhost/lan_rpg_network_manager.h"

#include "services/lanhost/base_game_save_system.h"

#include "engine/base/binary.h"

#include <algorithm>
#include "engine/base/log.h"
#include "engine/net/network_identity.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/save_files.h"
#include "game/character/storage_ids.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/server_handlers.h"
#include "game/rules/guild_data.h"
#include "services/lanhost/lan_rpg_server_guild_message_handlers.h"

namespace Korvane {
namespace lan_rpg_network_manager_save_cpp {

// Writes the count as a 32-bit integer, then the entries with nothing between them. ReadList
// expects this same layout, so a change here needs the matching change there.
template <class T>
void WriteList(Engine::BinaryWriter& writer, const std::vector<T>& list)
{
    writer.PutInt(static_cast<std::int32_t>(list.size()));
    for (const T& entry : list)
        entry.Serialize(writer);
}

/// A count beyond what the bytes left can hold throws before anything is allocated.
template <class T>
std::vector<T> ReadList(Engine::BinaryReader& reader)
{
    const std::int32_t count = reader.GetInt();
    // The test counts an entry as at least one byte: with 12 bytes left, a count of 50 throws,
    // while a count of 10 passes and the entries are then read one by one. The list is not
    // reserved up front, so its memory grows with the entries really read and not with the count
    // that was sent.
    if (count < 0 || static_cast<std::size_t>(count) > reader.Remaining())
        throw Engine::ReadError("list count beyond the data");
    std::vector<T> list;
    for (std::int32_t i = 0; i < count; ++i) {
        T entry;
        entry.Deserialize(reader);
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace lan_rpg_network_manager_save_cpp

void LanRpgNetworkManager::Save(const std::function<void(PlayerCharacterData&)>& onBeforeSaveCharacter, bool saveWorld,
                                bool saveStorage)
{
    Engine::Ref<BasePlayerCharacterEntity> entity = LocalPlayerCharacterEntity();
    if (!entity)
        return;
    // Between a new selection and the arrival of its entity, the entity still is the old character: copying it over
    // the selection would write the new character's storage into the old one's file.
    if (!selectedCharacter || selectedCharacter->Id() != entity->Id())
        return;
    // From here on the selection is what gets written. The callback runs after this copy, so its
    // changes reach the file; run before it, they would be overwritten by the entity's state.
    PlayerCharacterDataExtensions::CloneTo(*entity, *selectedCharacter);
    if (onBeforeSaveCharacter)
        onBeforeSaveCharacter(*selectedCharacter);
    BaseGameSaveSystem& saveSystem = SaveSystem();
    // The character and the storages hold the two sides of an item moved between them: they are one set.
    SaveSet set(saveSystem);
    saveSystem.SaveCharacter(*selectedCharacter);
    saveSystem.SaveSummonBuffs(*selectedCharacter, selectedCharacter->Summons().ToVector());
    // A guest may pass true for both flags, as SaveChangedHoldings does, and still writes no
    // world, shared storages or guilds: for it the call comes down to the character, its summon
    // buffs and its player storage.
    if (IsServer()) {
        if (saveWorld && ServerBuildingHandlers)
            saveSystem.SaveWorld(*selectedCharacter, ServerBuildingHandlers->GetBuildings());
        if (saveStorage && ServerStorageHandlers)
            saveSystem.SaveStorage(*selectedCharacter, ServerStorageHandlers->GetAllStorageItems());
        // Until the saved guilds have been read, the handler's list lacks them, and saving it
        // would replace them on the disk with that shorter list.
        if (saveWorld && ServerGuildHandlers && _guildsLoaded) {
            const auto* guildMessages =
                dynamic_cast<LanRpgServerGuildMessageHandlers*>(ServerGuildMessageHandlers.Get());
            saveSystem.SaveGuilds(
                *selectedCharacter, ServerGuildHandlers->GetGuilds(),
                guildMessages ? guildMessages->JoinRequests().All() : std::vector<GuildJoinRequest>());
        }
    }
    // Outside the server branch on purpose: host and guest alike keep their own player's storage,
    // taken from the manager's list and not from the storage handlers.
    if (saveStorage)
        saveSystem.SavePlayerStorage(*selectedCharacter, selectedCharacterStorageItems);
}

void LanRpgNetworkManager::LoadSavedGuilds()
{
    // Returning for a missing handler leaves the flag unset, so a later call can still load.
    if (_guildsLoaded || !ServerGuildHandlers)
        return;
    std::vector<GuildJoinRequest> requests;
    for (std::shared_ptr<GuildData>& guild : SaveSystem().LoadGuilds(selectedCharacter.get(), &requests)) {
        // Raises the shared id counter to the highest id loaded: starting from 1, guilds 4 and 2
        // leave it at 4, so an id counted on from there does not hit a loaded guild.
        LanRpgServerGuildMessageHandlers::Id = std::max(LanRpgServerGuildMessageHandlers::Id, guild->id);
        // Copied out first because the order in which call arguments are evaluated is not fixed:
        // the guild pointer could already be moved from when its id is read.
        const std::int32_t id = guild->id;
        ServerGuildHandlers->SetGuild(id, std::move(guild));
    }
    if (auto* guildMessages = dynamic_cast<LanRpgServerGuildMessageHandlers*>(ServerGuildMessageHandlers.Get()))
        guildMessages->JoinRequests().Assign(requests);
    // Set last, so that a load that throws leaves it false and Save keeps away from the guild
    // files.
    _guildsLoaded = true;
}

void LanRpgNetworkManager::SerializeClientReadyData(Engine::BinaryWriter& writer)
{
    // In the lobby nothing is written, and the host's side returns there without reading, so the
    // two agree on an empty report.
    if (IsLobby())
        return;
    if (const IPlayerCharacterData* playing = OwnPlayingCharacter()) {
        auto record = std::make_shared<PlayerCharacterData>();
        PlayerCharacterDataExtensions::CloneTo(*playing, *record);
        // The lobby's stand-in of the selection stood at the lobby's origin: where the character was saved is
        // still only in the selection.
        if (selectedCharacter && selectedCharacter->Id() == record->Id() &&
            dynamic_cast<const BasePlayerCharacterEntity*>(playing) != nullptr) {
            record->SetCurrentMapName(selectedCharacter->CurrentMapName());
            record->SetCurrentChannel(selectedCharacter->CurrentChannel());
            record->SetCurrentSafeArea(selectedCharacter->CurrentSafeArea());
            record->SetCurrentPosition(selectedCharacter->CurrentPosition());
            record->SetCurrentRotation(selectedCharacter->CurrentRotation());
        }
        // The selection now holds the state being played, under the id that the loads below use.
        // When nobody is playing yet, the earlier selection is used as it stands.
        selectedCharacter = std::move(record);
    }
    // A client that joins a running game, or that had not chosen when the host started, has nobody to report.
    if (!selectedCharacter) {
        Engine::Log::Error(LogTag, "No character is selected: this client cannot report ready");
        StopClient();
        return;
    }
    // The choice read these files already; one that stopped reading since cannot be reported, and is left on the
    // disk as it is rather than written over with lists it did not give.
    const auto stop = [this](const char* why) {
        Engine::Log::Error(LogTag, "The files of character '{}' cannot be read: this client cannot report ready ({})",
                           selectedCharacter->Id(), why);
        StopClient();
    };
    try {
        // Both lists are loaded into locals before either member changes. If the storage fails
        // after the buffs were read, the members still hold their previous pair, and nothing has
        // been put into the writer.
        std::vector<CharacterBuff> summonBuffs = SaveSystem().LoadSummonBuffs(*selectedCharacter);
        std::vector<CharacterItem> storageItems = SaveSystem().LoadPlayerStorage(selectedCharacter.get());
        selectedCharacterSummonBuffs = std::move(summonBuffs);
        selectedCharacterStorageItems = std::move(storageItems);
    } catch (const Engine::ReadError& error) {
        return stop(error.what());
    } catch (const SaveFileError& error) {
        return stop(error.what());
    }
    PlayerCharacterDataExtensions::SerializeCharacterData(*selectedCharacter, writer);
    lan_rpg_network_manager_save_cpp::WriteList(writer, selectedCharacterSummonBuffs);
    lan_rpg_network_manager_save_cpp::WriteList(writer, selectedCharacterStorageItems);
}

const IPlayerCharacterData* LanRpgNetworkManager::OwnPlayingCharacter() const
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    if (!playing)
        return nullptr;
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    // With no entity, the playing character is a plain record tied to no manager, and it is
    // returned as it is.
    if (!entity)
        return playing.get();
    const Engine::Ref<Engine::NetworkIdentity> identity = entity->Identity();
    if (identity && identity->Manager().Get() == static_cast<const Engine::NetworkManager*>(this))
        return playing.get();
    // The playing entity is another manager's (a host and its guests sharing one process): this client's own
    // character is the one it owns here, if it still has it.
    if (const Engine::Ref<BasePlayerCharacterEntity> own = LocalPlayerCharacterEntity())
        return own.Get();
    return nullptr;
}

bool LanRpgNetworkManager::HasCharacterOrPending(Engine::ConnectionId connectionId) const
{
    Engine::Ref<IPlayerCharacterData> registered;
    // Both places are needed: a report that came before the map was ready sits in the pending map
    // and is not registered yet.
    return _pendingSpawnPlayerCharacters.contains(connectionId) ||
           (ServerUserHandlers && ServerUserHandlers->TryGetPlayerCharacter(connectionId, registered));
}

bool LanRpgNetworkManager::IsCharacterOfAnotherConnection(const std::string& characterId,
                                                          Engine::ConnectionId connectionId) const
{
    Engine::ConnectionId owner = 0;
    if (ServerUserHandlers && ServerUserHandlers->TryGetConnectionId(characterId, owner) && owner != connectionId)
        return true;
    // Covers characters still waiting to spawn. If connection 3 has a pending character "a" and
    // connection 5 then reports "a", the registered lookup may find nothing, but this loop refuses
    // it.
    for (const auto& [pendingConnection, character] : _pendingSpawnPlayerCharacters)
        if (pendingConnection != connectionId && character->Id() == characterId)
            return true;
    return false;
}

// Returns true for a refused report too: a refusal shows in the log and in no character being
// spawned or queued. The data is decoded into locals, so shared state stays untouched until the
// checks have passed.
Engine::Task<bool> LanRpgNetworkManager::DeserializeClientReadyData(Engine::Ref<Engine::NetworkIdentity> playerIdentity,
                                                                    Engine::ConnectionId connectionId,
                                                                    std::vector<std::uint8_t> data)
{
    if (IsLobby())
        co_return true;
    auto character = std::make_shared<PlayerCharacterData>();
    std::vector<CharacterBuff> summonBuffs;
    std::vector<CharacterItem> storageItems;
    try {
        Engine::BinaryReader reader(data);
        PlayerCharacterDataExtensions::DeserializeCharacterData(*character, reader);
        summonBuffs = lan_rpg_network_manager_save_cpp::ReadList<CharacterBuff>(reader);
        storageItems = lan_rpg_network_manager_save_cpp::ReadList<CharacterItem>(reader);
    } catch (const Engine::ReadError& error) {
        Engine::Log::Warning(LogTag, "Connection {} reported ready with unreadable character data: {}", connectionId,
                             error.what());
        co_return true;
    }
    // A repeated report would spawn a second entity; the first one counts.
    if (HasCharacterOrPending(connectionId)) {
        Engine::Log::Warning(LogTag, "Connection {} reported ready again; the report is ignored", connectionId);
        co_return true;
    }
    // A client may only bring a character that nobody else plays: another's id would take that player's storage
    // and identity.
    if (character->Id().empty() || IsCharacterOfAnotherConnection(character->Id(), connectionId)) {
        Engine::Log::Warning(LogTag, "Connection {} reported a character id that it may not use: '{}'", connectionId,
                             character->Id());
        co_return true;
    }
    // Done before the choice between spawning and queuing, so the storage is in place whichever
    // way the character goes. The summon buffs travel with the spawn instead.
    if (ServerStorageHandlers)
        ServerStorageHandlers->SetStorageItems(StorageId(StorageType::Player, character->Id()),
                                               std::move(storageItems));
    if (IsServerReadyToInstantiatePlayers()) {
        Engine::Log::Info(LogTag, "Deserializing client ready extra");
        SpawnPlayerCharacter(connectionId, *character, std::move(summonBuffs), false);
    } else {
        Engine::Log::Info(LogTag, "Not ready to deserializing client ready extra");
        // The two maps are filled together under one connection id. emplace would keep an older
        // entry, but the check for a repeated report has already ruled one out.
        _pendingSpawnPlayerCharacters.emplace(connectionId, std::move(character));
        _pendingSpawnPlayerCharacterSummonBuffs.emplace(connectionId, std::move(summonBuffs));
    }
    co_return true;
}

void LanRpgNetworkManager::SpawnPendingPlayerCharacters()
{
    // While the map is not ready, the entries stay queued for a later call.
    if (_pendingSpawnPlayerCharacters.empty() || !IsServerReadyToInstantiatePlayers())
        return;
    const std::vector<Engine::ConnectionId> connections = ConnectionIds();
    // The queues are emptied before the loop, so a character being spawned no longer counts as
    // pending. The explicit clear is needed because a moved-from map is not guaranteed to be
    // empty.
    auto pending = std::move(_pendingSpawnPlayerCharacters);
    auto pendingBuffs = std::move(_pendingSpawnPlayerCharacterSummonBuffs);
    _pendingSpawnPlayerCharacters.clear();
    _pendingSpawnPlayerCharacterSummonBuffs.clear();
    for (const auto& [connectionId, character] : pending) {
        // Drops reports whose sender has left meanwhile: with 2, 5 and 7 pending and 2 and 7 still
        // connected, 5 is skipped and its entry goes away with the local map.
        if (std::find(connections.begin(), connections.end(), connectionId) == connections.end())
            continue;
        std::vector<CharacterBuff> buffs;
        if (auto it = pendingBuffs.find(connectionId); it != pendingBuffs.end())
            buffs = it->second;
        SpawnPlayerCharacter(connectionId, *character, std::move(buffs), false);
    }
}

}  // namespace Korvane
