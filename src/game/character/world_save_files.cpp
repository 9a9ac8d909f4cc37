/*
 * Saves and loads two kinds of per-character data, the buffs of summons and the buildings of one
 * map, through the shared save-file helpers. Saving checks the ids, then serialises the whole
 * record and writes it. Loading empties the list, checks the ids, reads into a separate record and
 * takes over its list once the read has succeeded. Both directions of a kind use the same selector
 * and must go on doing so.
 */
#include "game/character/save_files.h"
#include "game/character/save_surrogates.h"
#include "game/character/summon_buffs_save_data.h"
#include "game/character/world_save_data.h"

#include "engine/base/log.h"

#include <filesystem>

namespace Korvane {

namespace world_save_files {

SurrogateSelector SummonBuffsSelector()
{
    SurrogateSelector selector;
    SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    selector.Add(SaveType::CharacterBuff);
    selector.Add(SaveType::SummonBuffsSaveData);
    return selector;
}

SurrogateSelector WorldSelector()
{
    SurrogateSelector selector;
    SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    selector.Add(SaveType::BuildingSaveData);
    selector.Add(SaveType::WorldSaveData);
    return selector;
}

// Reads the file (or its last good copy) into a fresh record, empty when neither is there; the caller's list is
// already empty. A file that cannot be read, without a good copy, is reported and left on the disk as it is.
template <class Record>
Record ReadFile(const std::filesystem::path& path, const SurrogateSelector& selector)
{
    Record read;
    try {
        SaveFiles::ReadChecked(path, [&](std::span<const uint8_t> bytes) {
            // The callback can run again for the good copy after a failed attempt, so whatever
            // that attempt filled in is thrown away first.
            read = Record();
            DeserializeSaveFile(bytes, read, selector, PlayerCharacterDataTypeBinder());
        });
    } catch (const std::exception& error) {
        Engine::Log::Error("SaveFiles", "Cannot load {}: {}", path.string(), error.what());
        // Rethrown so that the caller's assignment never happens and its list stays empty.
        throw;
    }
    return read;
}

}  // namespace world_save_files

void SummonBuffsSaveData::SavePersistentData(const std::string& id) const
{
    if (!SaveFiles::IsUsableId(id, "Cannot save summon buffs"))
        return;
    SaveFiles::WriteWithCopy(SaveFiles::PathOf(FileName(id)),
                             SerializeSaveFile(*this, world_save_files::SummonBuffsSelector()));
}

void SummonBuffsSaveData::LoadPersistentData(const std::string& id)
{
    summonBuffs.clear();
    if (!SaveFiles::IsUsableId(id, "Cannot load summon buffs"))
        return;
    std::filesystem::path path = SaveFiles::PathOf(FileName(id));
    summonBuffs =
        world_save_files::ReadFile<SummonBuffsSaveData>(path, world_save_files::SummonBuffsSelector()).summonBuffs;
}

void WorldSaveData::SavePersistentData(const std::string& id, const std::string& map) const
{
    // The map goes into the file name as well, so it gets the same check; a refused id ends the
    // test before the map is looked at.
    if (!SaveFiles::IsUsableId(id, "Cannot save world") || !SaveFiles::IsUsableId(map, "Cannot save world"))
        return;
    SaveFiles::WriteWithCopy(SaveFiles::PathOf(FileName(id, map)),
                             SerializeSaveFile(*this, world_save_files::WorldSelector()));
}

void WorldSaveData::LoadPersistentData(const std::string& id, const std::string& map)
{
    buildings.clear();
    if (!SaveFiles::IsUsableId(id, "Cannot load world") || !SaveFiles::IsUsableId(map, "Cannot load world"))
        return;
    // Id "7" and map "Cave" give the name "7_world_Cave.sav".
    std::filesystem::path path = SaveFiles::PathOf(FileName(id, map));
    buildings = world_save_files::ReadFile<WorldSaveData>(path, world_save_files::WorldSelector()).buildings;
}

}  // namespace Korvane
