#pragma once

#include "game/character/character_item.h"
#include "game/character/small_records.h"

#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

/// The text forms in which web services and mails carry currencies and items: entries end with ";", fields are
/// joined by ":". Readers skip what they cannot use and never fail.
namespace CharacterDataExtensions {

/// "dataId:amount;" per entry. A data id that is not a number is the data id hash of its text.
std::vector<CharacterCurrency> ReadCurrencies(std::string_view text);
std::string WriteCurrencies(const std::vector<CharacterCurrency>& list);

/// Up to nine fields: data id, amount (1), level (1), durability, exp, lock remains duration, expire time, random
/// seed and sockets ("|" between them); missing or unreadable fields take their defaults, "," reads as a decimal
/// point in the two floats. Every entry gets a new unique id, so ids never survive the text.
std::vector<CharacterItem> ReadItems(std::string_view text);
/// Leaves out empty slots; floats with exactly two decimals.
std::string WriteItems(const std::vector<CharacterItem>& list);

/// Splits at `separator`, skips empty pieces, parses each as a decimal integer (an unreadable piece is skipped).
std::vector<int32_t> ReadCharacterItemSockets(std::string_view text, char separator = '|');
/// Empty for no sockets.
std::string WriteCharacterItemSockets(const std::vector<int32_t>& sockets, char separator = '|');

}  // namespace CharacterDataExtensions

}  // namespace Korvane
