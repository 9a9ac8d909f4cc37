#pragma once

#include "game/character/character_item.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvane {

enum class ItemType : std::uint8_t;
enum class SocketEnhancerType : std::uint8_t;

/// The filter of every item list.
namespace UICharacterItemsUtils {

/// Pairs of (index in `list`, entry), in the list's order.
using FilteredList = std::vector<std::pair<int, CharacterItem>>;
using GetFilteredListDelegate = std::function<FilteredList(
    const std::vector<CharacterItem>& list, std::vector<std::string>& filterCategories,
    const std::vector<ItemType>& filterItemTypes, const std::vector<SocketEnhancerType>& filterSocketEnhancerTypes,
    bool doNotShowEmptySlots)>;

/// A category as the filters compare it: blanks off both ends, lower case.
std::string TrimmedLower(std::string_view text);

/// Keeps the entries whose item matches every non-empty filter. Categories match trimmed and without case; an empty
/// slot is kept only in a slot-limited inventory with no filter at all and doNotShowEmptySlots false. Pitfall: the
/// caller's categories are trimmed and lower-cased in place.
FilteredList GetFilteredList(const std::vector<CharacterItem>& list, std::vector<std::string>& filterCategories,
                             const std::vector<ItemType>& filterItemTypes,
                             const std::vector<SocketEnhancerType>& filterSocketEnhancerTypes,
                             bool doNotShowEmptySlots);

}  // namespace UICharacterItemsUtils

}  // namespace Korvane
