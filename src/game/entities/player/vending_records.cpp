/*
 * Writes and reads the records of a player's shop as a flat run of values without names or tags,
 * so each Deserialize must take the fields in the exact order its Serialize put them. The two list
 * types share one pair of templates, which handle the count and leave each entry to its own
 * methods.
 */
#include "game/entities/player/vending_records.h"

#include "engine/base/binary.h"

#include <fmt/core.h>

namespace Korvane {

namespace vending_records {

/// A packed count that cannot exceed the bytes left (every entry takes at least one).
std::size_t ReadPackedCount(Engine::BinaryReader& reader)
{
    const std::int32_t count = reader.GetPackedInt();
    // A count of -1 fails the first test, and 5 with 3 bytes left fails the second, so a bad count
    // throws before ReadList starts its loop.
    if (count < 0 || static_cast<std::size_t>(count) > reader.Remaining())
        throw Engine::ReadError(
            fmt::format("vending list count {} does not fit in {} bytes", count, reader.Remaining()));
    return static_cast<std::size_t>(count);
}

template <class List>
void WriteList(const List& list, Engine::BinaryWriter& writer)
{
    writer.PutPackedInt(static_cast<std::int32_t>(list.size()));
    for (const auto& entry : list)
        entry.Serialize(writer);
}

template <class List>
void ReadList(List& list, Engine::BinaryReader& reader)
{
    list.clear();
    const std::size_t count = ReadPackedCount(reader);
    for (std::size_t i = 0; i < count; ++i) {
        // If reading an entry throws, the list keeps the entries read before it; its former
        // content is already gone.
        typename List::value_type entry;
        entry.Deserialize(reader);
        list.push_back(std::move(entry));
    }
}

}  // namespace vending_records

void VendingData::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutBool(isStarted);
    if (isStarted)
        writer.PutString(title);
}

void VendingData::Deserialize(Engine::BinaryReader& reader)
{
    isStarted = reader.GetBool();
    // A closed shop has no title bytes to read. Emptying the title here keeps an earlier one from
    // surviving in a reused record.
    title = isStarted ? reader.GetString() : std::string();
}

void StartVendingItem::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(id);
    writer.PutPackedInt(amount);
    writer.PutPackedInt(price);
}

void StartVendingItem::Deserialize(Engine::BinaryReader& reader)
{
    id = reader.GetString();
    amount = reader.GetPackedInt();
    price = reader.GetPackedInt();
}

void StartVendingItems::Serialize(Engine::BinaryWriter& writer) const
{
    vending_records::WriteList(*this, writer);
}

void StartVendingItems::Deserialize(Engine::BinaryReader& reader)
{
    vending_records::ReadList(*this, reader);
}

void VendingItem::Serialize(Engine::BinaryWriter& writer) const
{
    item.Serialize(writer);
    writer.PutPackedInt(price);
}

void VendingItem::Deserialize(Engine::BinaryReader& reader)
{
    item.Deserialize(reader);
    price = reader.GetPackedInt();
}

void VendingItems::Serialize(Engine::BinaryWriter& writer) const
{
    vending_records::WriteList(*this, writer);
}

void VendingItems::Deserialize(Engine::BinaryReader& reader)
{
    vending_records::ReadList(*this, reader);
}

}  // namespace Korvane
