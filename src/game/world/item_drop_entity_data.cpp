/*
 * Writes, reads and compares the data clients get for a drop; both directions must keep the flag
 * first and the item second, and equality needs both to match.
 */
#include "game/world/item_drop_entity.h"

#include "engine/base/binary.h"

namespace Korvane {

void ItemDropEntity::ItemDropData::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutBool(putOnPlaceholder);
    characterItem.Serialize(writer);
}

void ItemDropEntity::ItemDropData::Deserialize(Engine::BinaryReader& reader)
{
    putOnPlaceholder = reader.GetBool();
    characterItem.Deserialize(reader);
}

bool ItemDropEntity::ItemDropData::operator==(const ItemDropData& other) const
{
    return putOnPlaceholder == other.putOnPlaceholder && characterItem == other.characterItem;
}

}  // namespace Korvane
