#include "game/character/character_text_forms.h"

#include "game/character/character_relates_data_extensions.h"
#include "game/character/record_ids.h"
#include "game/character/record_text.h"

#include <fmt/format.h>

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
    for (const CharacterCurrency& entry : list)
        text += fmt::format("{}:{};", entry.dataId, entry.amount);
    return text;
}

std::vector<CharacterItem> ReadItems(std::string_view text)
{
    std::vector<CharacterItem> list;
    for (std::string_view piece : RecordText::Split(text, ';')) {
        if (piece.empty())
            continue;
        auto parts = RecordText::Split(piece, ':');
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
        item.sockets = ReadCharacterItemSockets(part(8), '|');
        item.version = CharacterItem::CURRENT_VERSION;
        list.push_back(std::move(item));
    }
    return list;
}

std::string WriteItems(const std::vector<CharacterItem>& list)
{
    std::string text;
    for (const CharacterItem& entry : list) {
        if (CharacterRelatesDataExtensions::IsEmptySlot(entry))
            continue;
        text += fmt::format("{}:{}:{}:{:.2f}:{}:{:.2f}:{}:{}:{};", entry.dataId, entry.amount, entry.level,
                            entry.durability, entry.exp, entry.lockRemainsDuration, entry.expireTime, entry.randomSeed,
                            WriteCharacterItemSockets(entry.sockets, '|'));
    }
    return text;
}

std::vector<int32_t> ReadCharacterItemSockets(std::string_view text, char separator)
{
    std::vector<int32_t> sockets;
    for (std::string_view piece : RecordText::Split(text, separator)) {
        if (piece.empty())
            continue;
        if (auto value = RecordText::ParseInt32(piece))
            sockets.push_back(*value);
    }
    return sockets;
}

std::string WriteCharacterItemSockets(const std::vector<int32_t>& sockets, char separator)
{
    std::string text;
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        if (i > 0)
            text += separator;
        text += fmt::format("{}", sockets[i]);
    }
    return text;
}

}  // namespace Korvane::CharacterDataExtensions
