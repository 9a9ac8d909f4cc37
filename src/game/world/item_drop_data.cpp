/*
 * Writes, reads and compares the record of an item drop; Deserialize must take the flag and then
 * the item in the order Serialize puts them, or the stream is misread.
 */
#include "game/world/item_drop_data.h"

#include "engine/base/binary.h"

namespace Korvane {

void ItemDropData::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutBool(putOnPlaceholder);
    characterItem.Serialize(writer);
}

void ItemDropData::Deserialize(Engine::BinaryReader& reader)
{
    putOnPlaceholder = reader.GetBool();
    characterItem.Deserialize(reader);
}

bool ItemDropData::operator==(const ItemDropData& other) const
{
    return putOnPlaceholder == other.putOnPlaceholder && characterItem == other.characterItem;
}

}  // namespace Korvane
