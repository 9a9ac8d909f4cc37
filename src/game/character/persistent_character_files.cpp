/*
 * Keeps player characters on the local disk, one save file each, and finds them again by scanning
 * the data folder. A save clones the record, stamps the clone, serialises it in memory and only
 * then hands the bytes to SaveFiles; a load runs the other way and clones into the caller's record
 * last. Loading all and deleting all start from the same folder scan, but only loading filters the
 * names. Wherever an id becomes a path, SaveFiles::IsUsableId has to pass first.
 */
#include "game/character/persistent_character_files.h"

#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/save_files.h"
#include "game/character/save_surrogates.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/device/data_folder.h"

#include <filesystem>
#include <system_error>

namespace Korvane {

namespace persistent_character_files {

constexpr std::string_view LogTag = "PlayerCharacterDataExtensions";

// Shared by save and load, so the surrogates that write a value are also the ones that read it
// back.
SurrogateSelector CharacterSelector()
{
    SurrogateSelector selector;
    SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    PlayerCharacterDataExtensions::AddAllCharacterRelatesDataSurrogate(selector);
    return selector;
}

// A folder named "x.sav" does not count, and a failed status query reads as no. The ending is
// compared exactly, so "x.SAV" is not taken.
bool IsSaveFile(const std::filesystem::directory_entry& entry)
{
    std::error_code error;
    return entry.is_regular_file(error) && entry.path().extension() == ".sav";
}

// The ".sav" files directly in the data folder, as the file system lists them, with those of which only the last
// good copy is left; none when there is no folder.
std::vector<std::filesystem::path> SaveFilesOfFolder()
{
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    // With an error_code the constructor reports a missing folder through `error` instead of
    // throwing.
    std::filesystem::directory_iterator folder(Engine::DataFolder::Path(), error);
    if (error)
        return paths;
    for (const auto& entry : folder) {
        if (IsSaveFile(entry)) {
            paths.push_back(entry.path());
            continue;
        }
        if (!entry.is_regular_file(error) || !SaveFiles::IsLastGoodCopy(entry.path().filename().string()))
            continue;
        // stem() drops only the last extension, so "hero.sav" plus one more ending leads back to
        // "hero.sav".
        const std::filesystem::path file = entry.path().parent_path() / entry.path().stem();
        // A file that is still there is listed by its own entry, and adding it here would list it
        // twice. A lookup that fails is not taken as proof that the file is gone.
        if (!std::filesystem::exists(file, error) && !error)
            paths.push_back(file);
    }
    return paths;
}

// World, storage, summon-buff and guild files; only the file name is looked at, never the folders above it.
bool IsOtherKindOfSave(const std::string& fileName)
{
    // One id character and ".sav" make five, the shortest name a character file can have.
    // "_world_" is searched anywhere because a map name follows it, as in "hero_world_Map01.sav".
    return fileName.size() < 5 || fileName.find("_world_") != std::string::npos ||
           fileName.find("_storage") != std::string::npos || fileName.find("_summon_buffs") != std::string::npos ||
           fileName.ends_with("_guilds.sav");
}

}  // namespace persistent_character_files

std::string PlayerCharacterDataExtensions::PersistentCharacterFileName(const std::string& id)
{
    return id + ".sav";
}

void PlayerCharacterDataExtensions::SavePersistentCharacterData(const IPlayerCharacterData& characterData)
{
    PlayerCharacterData savingData;
    CloneTo(characterData, savingData);
    // Tested before IsUsableId, so a record without an id leaves quietly whatever that check would
    // say of it.
    if (savingData.Id().empty())
        return;
    if (!SaveFiles::IsUsableId(savingData.Id(), "Cannot save character"))
        return;
    savingData.SetLastUpdate(Engine::Time::UnixSeconds());
    // The whole file is built in memory first: if serialising throws, the file on disk has not
    // been touched.
    std::vector<uint8_t> bytes = SerializeSaveFile(savingData, persistent_character_files::CharacterSelector());
    std::filesystem::path path = SaveFiles::PathOf(PersistentCharacterFileName(savingData.Id()));
    Engine::Log::Info(persistent_character_files::LogTag, "Character Saving to: {}", path.string());
    SaveFiles::WriteWithCopy(path, bytes);
    Engine::Log::Info(persistent_character_files::LogTag, "Character Saved to: {}", path.string());
}

IPlayerCharacterData& PlayerCharacterDataExtensions::LoadPersistentCharacterData(IPlayerCharacterData& characterData,
                                                                                 const std::string& path)
{
    if (!SaveFiles::ExistsOrCopy(path))
        return characterData;
    auto loadedData = std::make_unique<PlayerCharacterData>();
    try {
        // This can run for the file and again for its last good copy. A new record each time keeps
        // fields filled by a failed first try from mixing with those of the copy.
        const auto check = [&](std::span<const uint8_t> bytes) {
            loadedData = std::make_unique<PlayerCharacterData>();
            DeserializeSaveFile(bytes, *loadedData, persistent_character_files::CharacterSelector(),
                                PlayerCharacterDataTypeBinder());
        };
        if (!SaveFiles::ReadChecked(path, check))
            return characterData;
    } catch (const std::exception& error) {
        Engine::Log::Error(persistent_character_files::LogTag, "Cannot load character from {}: {}", path, error.what());
        // The bare throw passes on the same exception with its own type, so callers can still tell
        // the kinds of failure apart.
        throw;
    }
    // Reached only after a complete read, so a failed one cannot leave the caller's record half
    // filled.
    return CloneTo(*loadedData, characterData);
}

IPlayerCharacterData& PlayerCharacterDataExtensions::LoadPersistentCharacterDataById(
    IPlayerCharacterData& characterData, const std::string& id)
{
    if (!SaveFiles::IsUsableId(id, "Cannot load character"))
        return characterData;
    return LoadPersistentCharacterData(characterData, SaveFiles::PathOf(PersistentCharacterFileName(id)).string());
}

std::vector<std::unique_ptr<PlayerCharacterData>> PlayerCharacterDataExtensions::LoadAllPersistentCharacterData(
    std::vector<std::string>* unreadable)
{
    std::vector<std::unique_ptr<PlayerCharacterData>> result;
    std::string folder = Engine::DataFolder::Path().string();
    std::vector<std::filesystem::path> paths = persistent_character_files::SaveFilesOfFolder();
    Engine::Log::Info(persistent_character_files::LogTag, "Characters loading from: {}", folder);
    for (const std::filesystem::path& path : paths) {
        if (persistent_character_files::IsOtherKindOfSave(path.filename().string()))
            continue;
        auto characterData = std::make_unique<PlayerCharacterData>();
        try {
            LoadPersistentCharacterData(*characterData, path.string());
        } catch (const std::exception&) {
            // Logged by the load; the file stays for the player to recover, the other characters are listed.
            if (unreadable != nullptr)
                unreadable->push_back(path.filename().string());
            continue;
        }
        result.push_back(std::move(characterData));
    }
    Engine::Log::Info(persistent_character_files::LogTag, "Characters loaded from: {}", folder);
    return result;
}

void PlayerCharacterDataExtensions::DeleteAllPersistentCharacterData()
{
    // The scan has ended before the first removal, so no directory iterator is open while the
    // folder changes.
    for (const std::filesystem::path& path : persistent_character_files::SaveFilesOfFolder())
        SaveFiles::RemoveWithCopy(path);
}

void PlayerCharacterDataExtensions::DeletePersistentCharacterData(const std::string& id)
{
    if (id.empty()) {
        Engine::Log::Warning(persistent_character_files::LogTag, "Cannot delete character: character id is empty");
        return;
    }
    // An id with a path separator could lead out of the data folder, so it is refused before a
    // path to delete is built.
    if (!SaveFiles::IsUsableId(id, "Cannot delete character"))
        return;
    SaveFiles::RemoveWithCopy(SaveFiles::PathOf(PersistentCharacterFileName(id)));
}

bool PlayerCharacterDataExtensions::IsCompanionFileOf(const std::string& fileName, const std::string& id)
{
    // Asking for the id followed by "_" keeps out the character's own "hero.sav" and files of an
    // id that merely begins alike, such as "hero2_storage.sav".
    if (id.empty() || !fileName.starts_with(id + "_") || !fileName.ends_with(".sav"))
        return false;
    // The rest keeps its underscore. For the id "hero", "hero_world_Map01.sav" gives
    // "_world_Map01.sav" and matches, while "hero_2.sav" gives "_2.sav", which can be another
    // character's own file, and does not.
    const std::string rest = fileName.substr(id.size());
    return rest == "_storage.sav" || rest == "_summon_buffs.sav" || rest == "_world_storage.sav" ||
           rest == "_guilds.sav" || rest.starts_with("_world_");
}

void PlayerCharacterDataExtensions::DeletePersistentCharacterData(const IPlayerCharacterData* characterData)
{
    if (characterData == nullptr) {
        Engine::Log::Warning(persistent_character_files::LogTag, "Cannot delete character: character data is empty");
        return;
    }
    DeletePersistentCharacterData(characterData->Id());
}

}  // namespace Korvane
