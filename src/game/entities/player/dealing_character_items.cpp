/*
 * Puts the items of a trade offer on the wire behind their count, and rebuilds the list in the
 * same order.
 */
#include "game/entities/player/dealing_character_items.h"

#include "engine/base/binary.h"

#include <fmt/core.h>

namespace Korvane {

void DealingCharacterItems::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(static_cast<std::int32_t>(size()));
    for (const CharacterItem& item : *this)
        item.Serialize(writer);
}

void DealingCharacterItems::Deserialize(Engine::BinaryReader& reader)
{
    clear();
    const std::int32_t count = reader.GetPackedInt();
    // Each entry is taken to need at least one byte, so a count of 500 with 20 bytes left is
    // refused before the loop starts.
    if (count < 0 || static_cast<std::size_t>(count) > reader.Remaining())
        throw Engine::ReadError(
            fmt::format("dealing item count {} does not fit in {} bytes", count, reader.Remaining()));
    for (std::int32_t i = 0; i < count; ++i) {
        CharacterItem item;
        item.Deserialize(reader);
        push_back(std::move(item));
    }
}

}  // namespace Korvane
