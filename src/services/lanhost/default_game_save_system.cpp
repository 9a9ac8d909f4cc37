/*
 * Turns the live game into save files and back. A save gathers its data, serializes it on the
 * calling thread and gives the bytes to Submit, which queues the last good copy and then the file
 * on the writer. A load waits for that writer first, and the loads of a single owner's file then
 * call RequireSaved, so that a lost file is not taken for a first start. World, storage,
 * summon-buff and guild saves pass only while _isReadyToSave is set, which LoadWorld does as its
 * last step. The names in _savedFiles tie both sides together: SaveCharacter writes them into the
 * character file, where RequireSaved later looks them up.
 */
#include "services/lanhost/default_game_save_system.h"

#include "services/lanhost/guild_save_data.h"

#include "game/character/character_summon.h"
#include "game/character/persistent_character_files.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/save_file_format.h"
#include "game/character/save_files.h"
#include "game/character/storage_ids.h"
#include "game/data/world/map_info.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server_handlers.h"
#include "game/world/building_entity.h"
#include "services/lanhost/save_file_commit.h"
#include "services/lanhost/saved_building_record.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/device/data_folder.h"
#include "engine/net/network_identity.h"
#include "engine/scene/find_objects.h"

namespace Korvane {

namespace default_game_save_system {

/// Saved scene buildings get their HP back (one saved at 0 HP goes down again, its record kept so that it stays
/// down); the other saved buildings are created; scene buildings without a record start new. All are registered.
void PlaceSavedBuildings(const std::vector<BuildingSaveData>& saved)
{
    const Engine::Ref<IServerBuildingHandlers>& registry = GameInstance::ServerBuildingHandlers();
    // Holds the scene buildings that no record has claimed yet. Each match is erased below, so
    // whatever is left after the loop has no record and starts new.
    tsl::ordered_map<std::string, Engine::Ref<BuildingEntity>> sceneBuildings;
    for (const Engine::Ref<BuildingEntity>& building : Engine::FindObjectsOfType<BuildingEntity>())
        if (building && building->IsSceneObject())
            sceneBuildings.insert_or_assign(building->Id(), building);
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    for (const BuildingSaveData& record : saved) {
        // Only a record marked as a scene object is looked up, so a created building is never
        // mistaken for a scene building with the same id. A scene record whose building is no
        // longer in the scene takes the creation path too.
        auto found = record.IsSceneObject() ? sceneBuildings.find(record.Id()) : sceneBuildings.end();
        if (found == sceneBuildings.end()) {
            if (manager)
                manager->CreateBuildingEntity(record, true);
            continue;
        }
        // Taken out before the erase, which makes `found` invalid.
        Engine::Ref<BuildingEntity> building = found->second;
        sceneBuildings.erase(found);
        building->SetCurrentHp(record.CurrentHp());
        if (record.CurrentHp() <= 0) {
            // It went down in an earlier game: it is only taken away, without dropping its loot or playing its
            // destruction again.
            const Engine::Ref<Engine::NetworkIdentity> identity = building->Identity();
            if (manager && identity)
                manager->NetworkDestroy(*identity);
            // The registry gets a copy of the record here, while a building that is still up, even
            // at 1 HP, is registered as the live object.
            if (registry)
                registry->AddBuilding(record.Id(), Engine::MakeShared<SavedBuildingRecord>(record));
            continue;
        }
        if (registry)
            registry->AddBuilding(building->Id(), Engine::Ref<IBuildingSaveData>(*building));
    }
    for (const auto& [id, building] : sceneBuildings) {
        building->InitSceneObject();
        if (registry)
            registry->AddBuilding(id, Engine::Ref<IBuildingSaveData>(*building));
    }
}

constexpr std::string_view LogTag = "DefaultGameSaveSystem";

SurrogateSelector CharacterSelector()
{
    SurrogateSelector selector;
    SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    PlayerCharacterDataExtensions::AddAllCharacterRelatesDataSurrogate(selector);
    return selector;
}

// Appends without emptying the target, so callers drop old entries first or the items would
// double. Entries with the same type and owner join one list in their saved order: three entries
// for one owner and one for another give two keys with 3 and 1 items.
void GroupInto(const StorageSaveData& record, StorageItemsMap& storageItems)
{
    for (const StorageCharacterItem& entry : record.storageItems)
        storageItems[StorageId(entry.storageType, entry.storageOwnerId)].push_back(entry.characterItem);
}

// Empty while no map is set; SaveWorld turns that case away before it builds a file name.
std::string CurrentMapId()
{
    const Engine::Ref<BaseMapInfo>& map = BaseGameNetworkManager::CurrentMapInfo();
    return map ? map->Id() : std::string();
}

/// Released however the hand-over ends: a writer left held would write only when flushed.
struct Held {
    SaveFileWriter& writer;
    explicit Held(SaveFileWriter& held) : writer(held) { writer.Hold(); }
    ~Held() { writer.Release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

/// The entry of a character file that names the other files saved for the character (its storage, summon buffs and,
/// for a host, its worlds, world storages and guilds), one name a line: a file named there and missing, with its last
/// good copy, was lost, not yet written. Files of earlier versions have no such entry.
constexpr std::string_view SavedFilesEntry = "savedFiles";

/// The files that the character file of `id` says were saved; none when it names none or cannot be read.
std::vector<std::string> SavedFilesOf(const std::string& id)
{
    const std::filesystem::path path =
        SaveFiles::PathOf(PlayerCharacterDataExtensions::PersistentCharacterFileName(id));
    // Stays without a value when nothing was read or the entry is missing, and the loop below is
    // then skipped.
    std::optional<std::string> names;
    try {
        SaveFiles::ReadChecked(path, [&](std::span<const uint8_t> bytes) {
            names = SaveFileFormat::Decode(bytes, PlayerCharacterDataTypeBinder())
                        .Entries()
                        .GetNullableString(SavedFilesEntry);
        });
    } catch (const std::exception&) {
        // A character file that cannot be read names nothing, so RequireSaved has no ground to
        // refuse a missing file on its account.
        return {};
    }
    std::vector<std::string> files;
    std::size_t at = 0;
    while (names && at < names->size()) {
        // `find` gives npos when the last line has no line break, and the minimum turns that into
        // the end of the text. For "a\nbb\n" (size 5) the rounds take 0 to 1 and 2 to 4, then `at`
        // is 5 and the loop ends; an empty line is passed over.
        const std::size_t end = std::min(names->find('\n', at), names->size());
        if (end > at)
            files.push_back(names->substr(at, end - at));
        at = end + 1;
    }
    return files;
}

// The world loads at once; the awaitable form lets a save system that reads slowly finish later.
Engine::Task<> Completed()
{
    co_return;
}

}  // namespace default_game_save_system

DefaultGameSaveSystem::DefaultGameSaveSystem() : _writer(std::make_unique<SaveFileWriter>()) {}

DefaultGameSaveSystem::~DefaultGameSaveSystem() = default;

// Until LoadWorld has run, the saves that depend on the flag are dropped, so records left from an
// earlier game cannot overwrite the files. Character and player storage saves do not look at the
// flag and still go through.
void DefaultGameSaveSystem::OnServerStart()
{
    _isReadyToSave = false;
}

// Between two scenes the list of buildings may be half empty, and saving it would replace a full
// world file. The next LoadWorld opens the saves again.
void DefaultGameSaveSystem::OnSceneChanging()
{
    _isReadyToSave = false;
}

bool DefaultGameSaveSystem::WaitForWrites()
{
    // The flush comes first, so that the writer has no work under way when the folder is searched
    // for an interrupted commit. The result tells only of the flush.
    const bool written = _writer->Flush();
    SaveFileCommit::FinishInterrupted(Engine::DataFolder::Path());
    return written;
}

Engine::Task<> DefaultGameSaveSystem::PreSpawnEntities(const IPlayerCharacterData* hostPlayerCharacterData,
                                                       StorageItemsMap& storageItems)
{
    // Runs to its end before a task exists, and this method is no coroutine itself, so an
    // exception from the load reaches the caller directly and not through the awaited task.
    LoadWorld(hostPlayerCharacterData, storageItems);
    return default_game_save_system::Completed();
}

void DefaultGameSaveSystem::LoadWorld(const IPlayerCharacterData* hostPlayerCharacterData,
                                      StorageItemsMap& storageItems)
{
    // Lowered first and raised as the last step: when anything between throws, it stays false and
    // no later world save can replace the files that failed to load.
    _isReadyToSave = false;
    // The player storages of clients that reported ready before the world loads belong to them: only the world's
    // own storages are replaced.
    for (auto it = storageItems.begin(); it != storageItems.end();) {
        // The iterator is advanced only when the entry stays; `erase` already returns the one
        // after it.
        if (it->first.storageType == StorageType::Player)
            ++it;
        else
            it = storageItems.erase(it);
    }
    // Without a host or with an empty id nothing is read or placed, yet the flag is still raised
    // below.
    if (hostPlayerCharacterData != nullptr && !hostPlayerCharacterData->Id().empty()) {
        WaitForWrites();
        const std::string& hostId = hostPlayerCharacterData->Id();
        const std::string map = default_game_save_system::CurrentMapId();
        // Both are checked before anything is placed: a world refused halfway would leave the scene half loaded.
        RequireSaved(hostId, WorldSaveData::FileName(hostId, map));
        // The suffix keeps the host's world storages apart from the host's own player storage, as
        // both names come from the same function: host "h1" reads "h1_world" here and "h1" in
        // LoadPlayerStorage. The owner passed is still the plain id, since that names the
        // character file.
        RequireSaved(hostId, StorageSaveData::FileName(hostId + "_world"));
        // A damaged file can still throw while being read, so both reads come before the first
        // building is placed.
        worldSaveData.LoadPersistentData(hostId, map);
        worldStorageSaveData.LoadPersistentData(hostId + "_world");
        default_game_save_system::PlaceSavedBuildings(worldSaveData.buildings);
        default_game_save_system::GroupInto(worldStorageSaveData, storageItems);
    }
    _isReadyToSave = true;
}

void DefaultGameSaveSystem::SaveWorld(const IPlayerCharacterData& hostPlayerCharacterData,
                                      const std::vector<Engine::Ref<IBuildingSaveData>>& buildings)
{
    const std::string map = default_game_save_system::CurrentMapId();
    if (!_isReadyToSave || !BaseGameNetworkManager::CurrentMapInfo())
        return;
    const std::string& hostId = hostPlayerCharacterData.Id();
    if (!SaveFiles::IsUsableId(hostId, "Cannot save world") || !SaveFiles::IsUsableId(map, "Cannot save world"))
        return;
    // The list is rebuilt in full on each save, so a building that is not in `buildings` drops out
    // of the world file.
    worldSaveData.buildings.clear();
    for (const Engine::Ref<IBuildingSaveData>& building : buildings) {
        if (!building)
            continue;
        // The handles may point to live buildings or to plain saved records; cloning brings both
        // to the one type that the world record holds and the selector below covers.
        BuildingSaveData copy;
        BuildingSaveDataExtensions::CloneTo(*building, copy);
        worldSaveData.buildings.push_back(std::move(copy));
    }
    SurrogateSelector selector;
    SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    selector.Add(SaveType::BuildingSaveData);
    selector.Add(SaveType::WorldSaveData);
    Submit(WorldSaveData::FileName(hostId, map), SerializeSaveFile(worldSaveData, selector));
}

void DefaultGameSaveSystem::SaveStorage(const IPlayerCharacterData& hostPlayerCharacterData,
                                        const StorageItemsMap& storageItems)
{
    if (!_isReadyToSave)
        return;
    const std::string id = hostPlayerCharacterData.Id() + "_world";
    if (!SaveFiles::IsUsableId(id, "Cannot save storage"))
        return;
    worldStorageSaveData.storageItems.clear();
    for (const auto& [storageId, items] : storageItems) {
        // Player storages share this map but belong in each player's own file, which
        // SavePlayerStorage writes. LoadWorld likewise leaves them alone.
        if (storageId.storageType == StorageType::Player)
            continue;
        // Flattens each storage into one entry per item, repeating its type and owner; GroupInto
        // undoes this. A storage with two items gives two entries, and an empty one gives none, so
        // it has no key after the next load.
        for (const CharacterItem& item : items)
            worldStorageSaveData.storageItems.push_back({storageId.storageType, storageId.storageOwnerId, item});
    }
    Submit(StorageSaveData::FileName(id), worldStorageSaveData.Serialize());
}

void DefaultGameSaveSystem::SavePlayerStorage(const IPlayerCharacterData& playerCharacterData,
                                              const std::vector<CharacterItem>& storageItems)
{
    const std::string& id = playerCharacterData.Id();
    if (!SaveFiles::IsUsableId(id, "Cannot save storage"))
        return;
    std::vector<StorageCharacterItem>& entries = playerStorageSaveData.storageItems;
    // The player's earlier entries go before the new ones are added. Without this, saving the same
    // two items twice would leave four entries.
    std::erase_if(entries, [&](const StorageCharacterItem& entry) {
        return entry.storageType == StorageType::Player && entry.storageOwnerId == id;
    });
    for (const CharacterItem& item : storageItems)
        entries.push_back({StorageType::Player, id, item});
    Submit(StorageSaveData::FileName(id), playerStorageSaveData.Serialize());
}

void DefaultGameSaveSystem::SaveCharacter(const IPlayerCharacterData& playerCharacterData)
{
    // Works on a clone, because the time stamp set below must not reach the caller's data, which
    // is const here.
    PlayerCharacterData saving;
    PlayerCharacterDataExtensions::CloneTo(playerCharacterData, saving);
    if (saving.Id().empty() || !SaveFiles::IsUsableId(saving.Id(), "Cannot save character"))
        return;
    const SurrogateSelector selector = default_game_save_system::CharacterSelector();
    std::string savedFiles;
    // _savedFiles covers several characters, so only this one's companion files are named, each
    // ended by the line break that SavedFilesOf splits at. The set is sorted, so the same files
    // always give the same text and do not make the content look changed. A file first saved after
    // this point is named only by the character's next save, so companions should be saved first.
    for (const std::string& name : _savedFiles)
        if (PlayerCharacterDataExtensions::IsCompanionFileOf(name, saving.Id()))
            savedFiles += name + "\n";
    // Called twice: each call writes `saving` as it is at that moment, first with the old time
    // stamp and then with the new one.
    const auto serialize = [&] {
        SaveObject root = *WriteSaveObject(saving, selector);
        root.Entries().AddString(std::string(default_game_save_system::SavedFilesEntry), savedFiles);
        return SaveFileFormat::Encode(root);
    };
    // The content without the new time stamp decides whether the file changed.
    std::vector<uint8_t> content = serialize();
    // Must stay between the two serialize() calls. Moved above the first, it would put the new
    // time into the compared content, and a character with no other change would be written again
    // each time.
    saving.SetLastUpdate(Engine::Time::UnixSeconds());
    std::filesystem::path path =
        SaveFiles::PathOf(PlayerCharacterDataExtensions::PersistentCharacterFileName(saving.Id()));
    // The file lands on the writer's thread, which is held until the line before it is logged.
    const auto landed = [shown = path.string()] {
        Engine::Log::Info(default_game_save_system::LogTag, "Character Saved to: {}", shown);
    };
    std::vector<uint8_t> bytes = serialize();
    // Declared before the log line below, so it is released after it. The hold inside Submit nests
    // in this one and does not let the writer go early.
    const default_game_save_system::Held held(*_writer);
    if (Submit(path.filename().string(), std::move(bytes), std::move(content), landed))
        Engine::Log::Info(default_game_save_system::LogTag, "Character Saving to: {}", path.string());
}

void DefaultGameSaveSystem::SaveSummonBuffs(const IPlayerCharacterData& playerCharacterData,
                                            const std::vector<CharacterSummon>& summons)
{
    if (!_isReadyToSave)
        return;
    const std::string& id = playerCharacterData.Id();
    if (!SaveFiles::IsUsableId(id, "Cannot save summon buffs"))
        return;
    // Replaces the whole list, so buffs of summons that are no longer in `summons` leave the file.
    summonBuffsSaveData.summonBuffs = BaseGameNetworkManager::SummonBuffsOf(summons);
    SurrogateSelector selector;
    SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    selector.Add(SaveType::CharacterBuff);
    selector.Add(SaveType::SummonBuffsSaveData);
    Submit(SummonBuffsSaveData::FileName(id), SerializeSaveFile(summonBuffsSaveData, selector));
}

void DefaultGameSaveSystem::SaveGuilds(const IPlayerCharacterData& hostPlayerCharacterData,
                                       const std::vector<std::shared_ptr<GuildData>>& guilds,
                                       const std::vector<GuildJoinRequest>& requests)
{
    if (!_isReadyToSave)
        return;
    const std::string& hostId = hostPlayerCharacterData.Id();
    if (!SaveFiles::IsUsableId(hostId, "Cannot save guilds"))
        return;
    // No record is kept for guilds: they and their join requests go straight into one file, so the
    // two cannot come from different saves. The name depends on the host alone, so every map of
    // that host shares the same guilds.
    Submit(GuildSaveData::FileName(hostId), GuildSaveData::Serialize(guilds, requests));
}

std::vector<std::shared_ptr<GuildData>> DefaultGameSaveSystem::LoadGuilds(
    const IPlayerCharacterData* hostPlayerCharacterData, std::vector<GuildJoinRequest>* requests)
{
    if (hostPlayerCharacterData == nullptr || hostPlayerCharacterData->Id().empty())
        return {};
    const std::string& hostId = hostPlayerCharacterData->Id();
    if (!SaveFiles::IsUsableId(hostId, "Cannot load guilds"))
        return {};
    // Saves still waiting must land first, or the check and the read below would see an older file
    // or none.
    WaitForWrites();
    RequireSaved(hostId, GuildSaveData::FileName(hostId));
    const std::filesystem::path path = SaveFiles::PathOf(GuildSaveData::FileName(hostId));
    GuildSaveData::Saved saved;
    try {
        // Parsing doubles as the check of the bytes. `saved` is assigned only after Deserialize
        // returns, so a parse that throws leaves no partial result in it.
        const auto check = [&](std::span<const uint8_t> bytes) { saved = GuildSaveData::Deserialize(bytes); };
        // Nothing to read means a first start: no guilds, and `requests` keeps what the caller had
        // in it.
        if (!SaveFiles::ReadChecked(path, check))
            return {};
    } catch (const std::exception& error) {
        Engine::Log::Error(default_game_save_system::LogTag, "Cannot load {}: {}", path.string(), error.what());
        // Passed on rather than answered with an empty list, which the next SaveGuilds would write
        // over the guilds that could not be read.
        throw;
    }
    if (requests)
        *requests = std::move(saved.requests);
    // The move is spelled out because a member of a local object is not moved on return by itself.
    return std::move(saved.guilds);
}

std::vector<std::unique_ptr<PlayerCharacterData>> DefaultGameSaveSystem::LoadCharacters()
{
    WaitForWrites();
    // The list describes the latest load only, so names from an earlier one are dropped before it
    // is filled.
    _unreadableCharacterFiles.clear();
    return PlayerCharacterDataExtensions::LoadAllPersistentCharacterData(&_unreadableCharacterFiles);
}

std::vector<CharacterBuff> DefaultGameSaveSystem::LoadSummonBuffs(const IPlayerCharacterData& playerCharacterData)
{
    WaitForWrites();
    // The record is shared by all characters. Emptying it before RequireSaved, which may throw,
    // keeps the buffs of the character loaded before from staying in it.
    summonBuffsSaveData.summonBuffs.clear();
    RequireSaved(playerCharacterData.Id(), SummonBuffsSaveData::FileName(playerCharacterData.Id()));
    summonBuffsSaveData.LoadPersistentData(playerCharacterData.Id());
    return summonBuffsSaveData.summonBuffs;
}

std::vector<CharacterItem> DefaultGameSaveSystem::LoadPlayerStorage(const IPlayerCharacterData* playerCharacterData)
{
    // A load refused below leaves nothing of an earlier one: the next save of the storage writes what is held here.
    playerStorageItems.clear();
    playerStorageSaveData.storageItems.clear();
    if (playerCharacterData == nullptr || playerCharacterData->Id().empty())
        return {};
    WaitForWrites();
    RequireSaved(playerCharacterData->Id(), StorageSaveData::FileName(playerCharacterData->Id()));
    playerStorageSaveData.LoadPersistentData(playerCharacterData->Id());
    default_game_save_system::GroupInto(playerStorageSaveData, playerStorageItems);
    // Only the list under the player's own key is returned, whatever else the file holds. A
    // missing key gives an empty list, which is also how a storage saved without items comes back.
    auto found = playerStorageItems.find(StorageId(StorageType::Player, playerCharacterData->Id()));
    return found != playerStorageItems.end() ? found->second : std::vector<CharacterItem>();
}

bool DefaultGameSaveSystem::Submit(const std::string& fileName, std::vector<uint8_t> bytes,
                                   std::vector<uint8_t> content, std::function<void()> landed)
{
    const std::filesystem::path path = SaveFiles::PathOf(fileName);
    // The copy goes first, in the same set: a load takes it when the file itself is damaged or gone.
    const default_game_save_system::Held held(*_writer);
    // `bytes` and `content` are copied here and moved only in the second call, so the order of the
    // two calls matters for that as well. `landed` goes with the file itself alone and is not
    // called for the copy.
    _writer->Submit(SaveFiles::LastGoodCopyOf(path), bytes, content);
    // Noted when handed over, not when it lands: a character saved later in the same save set can
    // already name the file, and both reach the disk together.
    _savedFiles.insert(fileName);
    return _writer->Submit(path, std::move(bytes), std::move(content), std::move(landed));
}

void DefaultGameSaveSystem::RequireSaved(const std::string& ownerId, const std::string& fileName)
{
    if (!SaveFiles::IsUsableId(fileName, "Cannot load"))
        return;
    // What the character file names stays named by its next save, the worlds of the maps not played now among it.
    if (_ownersRead.insert(ownerId).second)
        for (const std::string& name : default_game_save_system::SavedFilesOf(ownerId))
            _savedFiles.insert(name);
    const std::filesystem::path path = SaveFiles::PathOf(fileName);
    // Either the file or its last good copy is enough. The name is noted so that the next
    // character save lists a file which this process only read.
    if (SaveFiles::ExistsOrCopy(path)) {
        _savedFiles.insert(fileName);
        return;
    }
    // Read again from the character file, since _savedFiles also holds names from saves and loads
    // of this process and cannot tell what that file says. A host on a map not played before has
    // neither file nor entry and starts new; with the entry present, the same absence is a loss.
    const std::vector<std::string> saved = default_game_save_system::SavedFilesOf(ownerId);
    if (std::find(saved.begin(), saved.end(), fileName) == saved.end())
        return;  // never written: a first start
    const std::string message =
        fmt::format("{} and its last good copy are missing, though {} says it was saved", path.string(),
                    PlayerCharacterDataExtensions::PersistentCharacterFileName(ownerId));
    Engine::Log::Error(default_game_save_system::LogTag, "Cannot load: {}", message);
    // When LoadWorld called, the flag is still down at this point, so no save can put an empty
    // world in the place of the lost one.
    throw SaveFileError(message);
}

DESCRIBE(BaseGameSaveSystem, Engine::DataAsset);
DESCRIBE(DefaultGameSaveSystem, BaseGameSaveSystem);

}  // namespace Korvane
