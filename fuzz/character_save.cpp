// Save files from the disk: the first byte picks the record, and whether the rest is taken as a whole file or as a
// body that is given a sound header and checksum (so that the entry reader itself is reached). Reading ends in a
// record or in a ReadError. A character, summon-buff or storage record read is written and read again until its form
// settles: the first reading may give blank item ids new ones and fill weapon sets up to the selected one, so the
// second and third written forms must be equal. A building's rotation goes through Euler angles, so world files are
// only read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/save_file_format.h"
#include "game/character/save_surrogates.h"
#include "game/character/summon_buffs_save_data.h"
#include "game/character/world_save_data.h"
#include "game/rules/caches/record_caches.h"
#include "services/lanhost/storage_save_data.h"

namespace fuzz_character_save {

Korvane::SurrogateSelector Selector(int kind)
{
    Korvane::SurrogateSelector selector;
    Korvane::SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    if (kind == 0) {
        Korvane::PlayerCharacterDataExtensions::AddAllCharacterRelatesDataSurrogate(selector);
    } else if (kind == 1) {
        selector.Add(Korvane::SaveType::CharacterBuff);
        selector.Add(Korvane::SaveType::SummonBuffsSaveData);
    } else if (kind == 2) {
        selector.Add(Korvane::SaveType::BuildingSaveData);
        selector.Add(Korvane::SaveType::WorldSaveData);
    } else {
        return Korvane::StorageSaveData::Selector();
    }
    return selector;
}

template <class Record>
void Check(std::span<const uint8_t> file, const Korvane::SurrogateSelector& selector, bool stable = true)
{
    std::vector<uint8_t> once;
    try {
        Record record;
        Korvane::DeserializeSaveFile(file, record, selector);
        once = Korvane::SerializeSaveFile(record, selector);
    } catch (const Engine::ReadError&) {
        return;
    }
    if (!stable)
        return;
    Record again;
    Korvane::DeserializeSaveFile(once, again, selector);
    std::vector<uint8_t> twice = Korvane::SerializeSaveFile(again, selector);
    Record settled;
    Korvane::DeserializeSaveFile(twice, settled, selector);
    if (Korvane::SerializeSaveFile(settled, selector) != twice)
        std::abort();
}

}  // namespace fuzz_character_save

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_character_save;
    if (size == 0)
        return 0;
    int kind = data[0] % 4;
    std::span<const uint8_t> rest(data + 1, size - 1);
    std::vector<uint8_t> file =
        (data[0] & 0x80) != 0 ? Korvane::SaveFileFormat::Seal(rest) : std::vector<uint8_t>(rest.begin(), rest.end());
    Korvane::SurrogateSelector selector = Selector(kind);
    if (kind == 0)
        Check<Korvane::PlayerCharacterData>(file, selector);
    else if (kind == 1)
        Check<Korvane::SummonBuffsSaveData>(file, selector);
    else if (kind == 2)
        Check<Korvane::WorldSaveData>(file, selector, false);
    else
        Check<Korvane::StorageSaveData>(file, selector);
    // Writing a summon asks the process-wide record caches for its entity, which makes an entry under its id; the
    // running game sweeps entries that go untouched, but no frame runs here, and a summon read without an id is given
    // a new one each time. Emptied, they hold nothing from one input to the next.
    Korvane::MemoryManager::ClearCaches();
    return 0;
}
