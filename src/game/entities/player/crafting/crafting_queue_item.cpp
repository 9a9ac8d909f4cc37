/*
 * Writes one crafting order to the wire and reads it back; both sides must keep the same field
 * order and the same encodings, because the stream carries no field names.
 */
#include "game/entities/player/crafting/crafting_queue_item.h"

#include "engine/base/binary.h"

namespace Korvane {

void CraftingQueueItem::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedUInt(crafterId);
    writer.PutPackedInt(dataId);
    writer.PutPackedInt(amount);
    writer.PutFloat(craftRemainsDuration);
}

void CraftingQueueItem::Deserialize(Engine::BinaryReader& reader)
{
    crafterId = reader.GetPackedUInt();
    dataId = reader.GetPackedInt();
    amount = reader.GetPackedInt();
    craftRemainsDuration = reader.GetFloat();
    sourceObjectId = 0;
}

}  // namespace Korvane
