// Character records from a peer: the first byte picks the record, the rest is its wire form. Reading ends in a
// record or in a ReadError, and what was read writes a form that reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/base/binary.h"
#include "game/character/building_save_data.h"
#include "game/character/character_quest.h"
#include "game/character/mail.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/character/storage_ids.h"

namespace fuzz_character_records {

template <class Record>
std::vector<uint8_t> Rewritten(std::span<const uint8_t> bytes)
{
    Record record;
    Engine::BinaryReader reader(bytes);
    record.Deserialize(reader);
    Engine::BinaryWriter writer;
    record.Serialize(writer);
    return writer.TakeData();
}

template <class Record>
void Check(std::span<const uint8_t> bytes)
{
    std::vector<uint8_t> once;
    try {
        once = Rewritten<Record>(bytes);
    } catch (const Engine::ReadError&) {
        return;
    }
    if (Rewritten<Record>(once) != once)
        std::abort();
}

}  // namespace fuzz_character_records

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_character_records;
    if (size == 0)
        return 0;
    std::span<const uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 9) {
        case 0:
            Check<Korvane::PlayerCharacterData>(bytes);
            break;
        case 1:
            Check<Korvane::CharacterItem>(bytes);
            break;
        case 2:
            Check<Korvane::CharacterQuest>(bytes);
            break;
        case 3:
            Check<Korvane::CharacterSummon>(bytes);
            break;
        case 4:
            Check<Korvane::Mail>(bytes);
            break;
        case 5:
            Check<Korvane::ChatMessage>(bytes);
            break;
        case 6:
            Check<Korvane::GuildListEntry>(bytes);
            break;
        case 7:
            Check<Korvane::BuildingSaveData>(bytes);
            break;
        default:
            Check<Korvane::FormattedGameMessage>(bytes);
            break;
    }
    return 0;
}
