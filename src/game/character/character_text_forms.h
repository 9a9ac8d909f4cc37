#pragma once

#include "game/character/character_item.h"
#include "game/character/small_records.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

/// A socket value in an item text that is not an integer. The read that meets one gives nothing back.
class ItemTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The text forms in which mails and web services carry whole item and currency lists: entries end with ";", fields
/// are joined by ":". Numbers are written and read the same on every device ("." is the decimal point). The texts
/// carry data ids only; readers never look them up.
namespace CharacterDataExtensions {

/// "dataId:amount;" per entry. A data id that is not an integer is the data id hash of its text; an unreadable
/// amount is 0; a piece without exactly two fields is skipped.
std::vector<CharacterCurrency> ReadCurrencies(std::string_view text);
/// Every entry, also those of amount 0.
std::string WriteCurrencies(const std::vector<CharacterCurrency>& list);

/// Up to nine fields: data id, amount (1), level (1), durability, exp, lock remains duration, expire time, random
/// seed and sockets ("|" after each); missing or unreadable fields take their defaults, "," reads as a decimal point
/// in the two decimals. Every entry gets a new unique id and 0 for what the text does not carry. Throws
/// ItemTextError for a socket value that is not an integer.
std::vector<CharacterItem> ReadItems(std::string_view text);
/// Leaves out empty slots; durability and lock time with exactly two decimals.
std::string WriteItems(const std::vector<CharacterItem>& list);

/// Splits at `separator`, skips empty pieces, parses each as an integer. Throws ItemTextError for a piece that is
/// not one.
std::vector<int32_t> ReadCharacterItemSockets(std::string_view text, char separator = ';');
/// Each value followed by `separator` ("5|0|12|"); empty for no sockets.
std::string WriteCharacterItemSockets(const std::vector<int32_t>& sockets, char separator = ';');

}  // namespace CharacterDataExtensions

}  // namespace Korvane
