/*
 * Defines the numbered kinds, rarities, categories and time units used by item data, plus a plain
 * record for a shop entry.
 */
#pragma once

#include <cstdint>

namespace Korvane {

/// The kind of an item, fixed by its class.
enum class ItemType : std::uint8_t {
    // Adding a kind also calls for a flag and a case in ItemTypeFilter, whose Filter otherwise
    // rejects it.
    Junk = 0,
    Armor = 1,
    Weapon = 2,
    Shield = 3,
    Potion = 4,
    Ammo = 5,
    Building = 6,
    Pet = 7,
    SocketEnhancer = 8,
    Mount = 9,
    Skill = 10,
};

// clang-format off
enum class RarityType : std::uint8_t {
    // Only the first value is written out and the rest count up from it: Legendary is 4, Type6 is
    // 5 and Type32 is 31.
    Common = 0, Uncommon, Rare, Epic, Legendary, Type6, Type7, Type8, Type9, Type10, Type11, Type12, Type13, Type14,
    Type15, Type16, Type17, Type18, Type19, Type20, Type21, Type22, Type23, Type24, Type25, Type26, Type27, Type28,
    Type29, Type30, Type31, Type32,
};

enum class ExchangeCategoryType : std::uint8_t {
    // Names run one ahead of values here: Type1 is 0 and Type32 is 31.
    Type1 = 0, Type2, Type3, Type4, Type5, Type6, Type7, Type8, Type9, Type10, Type11, Type12, Type13, Type14, Type15,
    Type16, Type17, Type18, Type19, Type20, Type21, Type22, Type23, Type24, Type25, Type26, Type27, Type28, Type29,
    Type30, Type31, Type32,
};

enum class SocketEnhancerType : std::uint8_t {
    Type1 = 0, Type2, Type3, Type4, Type5, Type6, Type7, Type8, Type9, Type10, Type11, Type12, Type13, Type14, Type15,
    Type16, Type17, Type18, Type19, Type20, Type21, Type22, Type23, Type24, Type25, Type26, Type27, Type28, Type29,
    Type30, Type31, Type32,
};
// clang-format on

enum class ETimeUnits : std::int32_t { Seconds = 0, Minutes = 1, Hours = 2, Days = 3 };

/// One cash-shop entry to generate from an item.
struct CashShopItemGeneratingData {
    std::int32_t amount = 0;
    std::int32_t sellPriceHardCurrency = 0;
    std::int32_t sellPriceSoftCurrency = 0;
};

}  // namespace Korvane
