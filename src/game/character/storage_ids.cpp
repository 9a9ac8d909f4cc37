/*
 * Builds the text ids of storages and their slots, and serializes a stored item together with its
 * storage.
 */
#include "game/character/storage_ids.h"

#include <fmt/format.h>

namespace Korvane {

const StorageId StorageId::Empty{};
const StorageItemId StorageItemId::Empty{};
const StorageCharacterItem StorageCharacterItem::Empty{};

StorageId::StorageId(StorageType storageType, std::string storageOwnerId)
    : storageType(storageType), storageOwnerId(std::move(storageOwnerId))
{}

// The header's equality and hashing both use this text, so changing the format changes them
// together. The cast makes fmt print the enum's number.
std::string StorageId::GetId() const
{
    return fmt::format("{}_{}", static_cast<int>(storageType), storageOwnerId);
}

StorageItemId::StorageItemId(StorageType storageType, std::string storageOwnerId, int32_t indexOfData)
    : storageType(storageType), storageOwnerId(std::move(storageOwnerId)), indexOfData(indexOfData)
{}

std::string StorageItemId::GetId() const
{
    // A default id gives "0__-1": type 0, no owner, slot -1.
    return fmt::format("{}_{}_{}", static_cast<int>(storageType), storageOwnerId, indexOfData);
}

void StorageCharacterItem::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutByte(static_cast<uint8_t>(storageType));
    writer.PutString(storageOwnerId);
    // The item writes its own fields last, and Deserialize mirrors that order.
    characterItem.Serialize(writer);
}

void StorageCharacterItem::Deserialize(Engine::BinaryReader& reader)
{
    storageType = static_cast<StorageType>(reader.GetByte());
    storageOwnerId = reader.GetString();
    characterItem.Deserialize(reader);
}

}  // namespace Korvane
