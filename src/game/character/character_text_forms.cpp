/*
 * Turns lists of currencies, items and socket values into text and back. The formats nest: entries
 * split at ';', fields at ':', and the ninth item field at '|', so the three separators must stay
 * different. Unreadable numbers in currencies and items fall back to defaults, but a bad socket
 * value throws, and as ReadItems does not catch it, one bad socket loses the whole list. Item ids
 * are not written, so a list read back has new ones.
 */
#include "game/character/character_text_forms.h"

#include "game/character/character_relates_data_extensions.h"
#include "game/character/record_ids.h"
#include "game/character/record_text.h"

#include <fmt/format.h>

#include <iterator>

namespace Korvane::CharacterDataExtensions {

std::vector<CharacterCurrency> ReadCurrencies(std::string_view text)
{
    std::vector<CharacterCurrency> list;
    for (std::string_view piece : RecordText::Split(text, ';')) {
        if (piece.empty())
            continue;
        auto parts = RecordText::Split(piece, ':');
        if (parts.size() != 2)
            continue;
        list.push_back(
            CharacterCurrency::Create(RecordText::ReadDataId(parts[0]), RecordText::ParseInt32(parts[1]).value_or(0)));
    }
    return list;
}

std::string WriteCurrencies(const std::vector<CharacterCurrency>& list)
{
    std::string text;
    auto out = std::back_inserter(text);
    for (const CharacterCurrency& entry : list)
        fmt::format_to(out, "{}:{};", entry.dataId, entry.amount);
    return text;
}

std::vector<CharacterItem> ReadItems(std::string_view text)
{
    std::vector<CharacterItem> list;
    for (std::string_view piece : RecordText::Split(text, ';')) {
        // Without this skip an empty piece would still become an item, with amount 1 and level 1,
        // because missing fields take defaults.
        if (piece.empty())
            continue;
        auto parts = RecordText::Split(piece, ':');
        // An index past the last field gives an empty view, so short entries end in the same
        // defaults as unreadable ones: "77:3" is data id 77, amount 3, level 1.
        auto part = [&](std::size_t index) { return index < parts.size() ? parts[index] : std::string_view{}; };
        CharacterItem item;
        item.id = RecordIds::NewUniqueId();
        item.dataId = RecordText::ReadDataId(part(0));
        item.amount = RecordText::ParseInt32(part(1)).value_or(1);
        item.level = RecordText::ParseInt32(part(2)).value_or(1);
        item.durability = RecordText::ParseFloat(part(3)).value_or(0.0f);
        item.exp = RecordText::ParseInt32(part(4)).value_or(0);
        item.lockRemainsDuration = RecordText::ParseFloat(part(5)).value_or(0.0f);
        item.expireTime = RecordText::ParseInt64(part(6)).value_or(0);
        item.randomSeed = RecordText::ParseInt32(part(7)).value_or(0);
        if (parts.size() > 8)
            item.sockets = ReadCharacterItemSockets(parts[8], '|');
        list.push_back(std::move(item));
    }
    return list;
}

std::string WriteItems(const std::vector<CharacterItem>& list)
{
    std::string text;
    auto out = std::back_inserter(text);
    for (const CharacterItem& entry : list) {
        if (CharacterRelatesDataExtensions::IsEmptySlot(entry))
            continue;
        // Data id 77, amount 3, level 2, durability 12.5, seed 9 and sockets 5 and 0, the rest
        // zero, give "77:3:2:12.50:0:0.00:0:9:5|0|;". The last ':' is written even when no sockets
        // follow.
        fmt::format_to(out, "{}:{}:{}:{:.2f}:{}:{:.2f}:{}:{}:", entry.dataId, entry.amount, entry.level,
                       entry.durability, entry.exp, entry.lockRemainsDuration, entry.expireTime, entry.randomSeed);
        for (int32_t socket : entry.sockets)
            fmt::format_to(out, "{}|", socket);
        text += ';';
    }
    return text;
}

std::vector<int32_t> ReadCharacterItemSockets(std::string_view text, char separator)
{
    std::vector<int32_t> sockets;
    for (std::string_view piece : RecordText::Split(text, separator)) {
        if (piece.empty())
            continue;
        auto value = RecordText::ParseInt32(piece);
        if (!value)
            throw ItemTextError(fmt::format("socket value '{}' is not an integer", piece));
        // A 0 is stored like any other value, so "5|0|12|" gives 5, 0, 12 and the 12 keeps its
        // index.
        sockets.push_back(*value);
    }
    return sockets;
}

std::string WriteCharacterItemSockets(const std::vector<int32_t>& sockets, char separator)
{
    std::string text;
    auto out = std::back_inserter(text);
    for (int32_t socket : sockets)
        fmt::format_to(out, "{}{}", socket, separator);
    return text;
}

}  // namespace Korvane::CharacterDataExtensions
