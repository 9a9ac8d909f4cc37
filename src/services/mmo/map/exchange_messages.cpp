/*
 * Turns the exchange messages into their wire form and back. The wire carries no field names, so
 * each Deserialize has to read the same fields in the same order as its Serialize writes them, and
 * the two change together. Lists and maps go through shared templates that put a count before the
 * entries; on reading, Count checks that number before an entry is made. A bad count throws
 * ReadError out of Deserialize, and the message is then only partly filled.
 */
#include "services/mmo/map/exchange_messages.h"

#include "game/instance/ui_text_keys.h"

#include <fmt/format.h>

namespace Korvane::MMO {

namespace exchange_messages_cpp {

/// A count read from the wire, refused when the entries could not fit into what is left.
std::size_t Count(Engine::BinaryReader& reader, std::size_t minEntryBytes)
{
    const std::int32_t count = reader.GetInt();
    // With 10 bytes left and a minimum of 3 per entry, 10 / 3 allows 3 entries, so a count of 4
    // throws before the loop starts. The minimum is a divisor and must be above zero.
    if (count < 0 || static_cast<std::size_t>(count) > reader.Remaining() / minEntryBytes)
        throw Engine::ReadError("an exchange list is longer than its message");
    return static_cast<std::size_t>(count);
}

template <class Map>
void WriteMap(Engine::BinaryWriter& writer, const Map& map)
{
    writer.PutInt(static_cast<std::int32_t>(map.size()));
    for (const auto& [key, value] : map) {
        // The key type picks the encoding at compile time; ReadMap makes the same choice, so the
        // two branches must stay alike.
        if constexpr (std::is_same_v<typename Map::key_type, std::string>)
            writer.PutString(key);
        else
            writer.PutPackedInt(key);
        writer.PutPackedInt(value);
    }
}

template <class Map>
void ReadMap(Engine::BinaryReader& reader, Map& map)
{
    map.clear();
    const std::size_t count = Count(reader, 3);
    for (std::size_t i = 0; i < count; ++i) {
        typename Map::key_type key{};
        if constexpr (std::is_same_v<typename Map::key_type, std::string>)
            key = reader.GetString();
        else
            key = reader.GetPackedInt();
        // A key that comes twice keeps its first place and takes the last value, so the map can
        // end up smaller than the count.
        map[key] = reader.GetPackedInt();
    }
}

template <class T>
void WriteList(Engine::BinaryWriter& writer, const std::vector<T>& list)
{
    writer.PutInt(static_cast<std::int32_t>(list.size()));
    for (const T& entry : list)
        entry.Serialize(writer);
}

template <class T>
void ReadList(Engine::BinaryReader& reader, std::vector<T>& list, std::size_t minEntryBytes)
{
    list.clear();
    const std::size_t count = Count(reader, minEntryBytes);
    // Each entry is made empty in the list and then read in place, so a throw leaves a half-read
    // last entry behind.
    for (std::size_t i = 0; i < count; ++i)
        list.emplace_back().Deserialize(reader);
}

}  // namespace exchange_messages_cpp

using namespace exchange_messages_cpp;

void RequestExchangeCurrencyMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutByte(static_cast<std::uint8_t>(currencyType));
    writer.PutPackedInt(multiplier);
}

void RequestExchangeCurrencyMessage::Deserialize(Engine::BinaryReader& reader)
{
    // Neither field is range checked here. CurrencyExchangeTermsOf refuses a byte that names no
    // balance and a multiplier below 1.
    currencyType = static_cast<CurrencyType>(reader.GetByte());
    multiplier = reader.GetPackedInt();
}

void RequestExchangeItemMessage::Serialize(Engine::BinaryWriter& writer) const
{
    WriteMap(writer, selectedExchanges);
    WriteMap(writer, selectedItems);
}

void RequestExchangeItemMessage::Deserialize(Engine::BinaryReader& reader)
{
    ReadMap(reader, selectedExchanges);
    ReadMap(reader, selectedItems);
}

void RequestExchangeItemV2Message::Serialize(Engine::BinaryWriter& writer) const
{
    WriteMap(writer, selectedExchanges);
    WriteMap(writer, selectedItems);
}

void RequestExchangeItemV2Message::Deserialize(Engine::BinaryReader& reader)
{
    ReadMap(reader, selectedExchanges);
    ReadMap(reader, selectedItems);
}

void SelectedUnlockableContentMultiplier::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutByte(static_cast<std::uint8_t>(type));
    writer.PutPackedInt(dataId);
    writer.PutPackedInt(multiplier);
}

void SelectedUnlockableContentMultiplier::Deserialize(Engine::BinaryReader& reader)
{
    type = static_cast<UnlockableContentType>(reader.GetByte());
    dataId = reader.GetPackedInt();
    multiplier = reader.GetPackedInt();
}

void RequestExchangeUnlockableMessage::Serialize(Engine::BinaryWriter& writer) const
{
    WriteList(writer, selectedUnlockables);
}

void RequestExchangeUnlockableMessage::Deserialize(Engine::BinaryReader& reader)
{
    // An entry takes at least 3 bytes: one for the type and one or more for each of the two packed
    // numbers.
    ReadList(reader, selectedUnlockables, 3);
}

void ResponseExchangeMessage::Serialize(Engine::BinaryWriter& writer) const
{
    // UITextKeys is declared over a 16-bit type, so the cast loses nothing.
    writer.PutPackedUShort(static_cast<std::uint16_t>(message));
    userCurrencies.Serialize(writer);
    WriteList(writer, currencies);
    WriteList(writer, items);
    WriteList(writer, unlockableContents);
}

void ResponseExchangeMessage::Deserialize(Engine::BinaryReader& reader)
{
    message = static_cast<UITextKeys>(reader.GetPackedUShort());
    userCurrencies.Deserialize(reader);
    ReadList(reader, currencies, 2);
    ReadList(reader, items, 1);
    ReadList(reader, unlockableContents, 4);
}

std::string ExchangeItemV2Key(std::int32_t category, std::int32_t rarity)
{
    // Category 2 and rarity 5 give "2_5", without padding. The V2 request uses such strings as map
    // keys, so both sides must build them in exactly this form.
    return fmt::format("{}_{}", category, rarity);
}

}  // namespace Korvane::MMO
