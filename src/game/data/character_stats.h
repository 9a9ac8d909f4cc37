#pragma once

#include <cstdint>
#include <vector>

namespace Korvane {

/// Every numeric character stat, used both as amounts and as rates; the arithmetic is the same in both roles.
/// Floats are combined field by field; the two flags are ORed by + and -, and kept from the left operand by *.
/// Each operator ends by calling the matching extension hook, when one is installed, on the result.
struct CharacterStats {
    float hp = 0;
    float hpRecovery = 0;
    float hpLeechRate = 0;
    float mp = 0;
    float mpRecovery = 0;
    float mpLeechRate = 0;
    float stamina = 0;
    float staminaRecovery = 0;
    float staminaLeechRate = 0;
    float food = 0;
    float water = 0;
    float accuracy = 0;
    float evasion = 0;
    float criRate = 0;
    float criDmgRate = 0;
    float blockRate = 0;
    float blockDmgRate = 0;
    float moveSpeed = 0;
    float atkSpeed = 0;
    float weightLimit = 0;
    float slotLimit = 0;
    float softCurrencyRate = 0;
    float expRate = 0;
    float itemDropRate = 0;
    float jumpHeight = 0;
    float headDamageAbsorbs = 0;
    float bodyDamageAbsorbs = 0;
    float fallDamageAbsorbs = 0;
    float gravityRate = 0;
    float protectedSlotLimit = 0;
    float ammoCapacity = 0;
    float recoilRate = 0;
    float rateOfFire = 0;
    float reloadDuration = 0;
    float fireSpreadRangeRate = 0;
    float fireSpread = 0;
    bool nightVision = false;
    bool flashLight = false;
    float decreaseFoodDecreation = 0;
    float decreaseWaterDecreation = 0;
    float decreaseStaminaDecreation = 0;
    float increaseDamageType1 = 0;
    float increaseDamageType2 = 0;
    float increaseDamageType3 = 0;
    float increaseDamageType4 = 0;
    float atkSpeedType1 = 0;
    float atkSpeedType2 = 0;
    float atkSpeedType3 = 0;
    float atkSpeedType4 = 0;
    float buyItemPriceRate = 0;
    float sellItemPriceRate = 0;

    static const CharacterStats Empty;

    friend CharacterStats operator+(const CharacterStats& a, const CharacterStats& b);
    /// Subtraction never clears a flag: the flags are ORed as for addition.
    friend CharacterStats operator-(const CharacterStats& a, const CharacterStats& b);
    friend CharacterStats operator*(const CharacterStats& a, float multiplier);
    friend CharacterStats operator*(const CharacterStats& a, const CharacterStats& b);
    friend bool operator==(const CharacterStats& a, const CharacterStats& b) = default;
};

/// Optional hooks that an extension installs to adjust the result of the stats arithmetic; each receives the
/// result and the right operand. Empty unless set; cleared by the process reset.
namespace GameExtensionInstance {
using StatsHook = void (*)(CharacterStats& result, const CharacterStats& operand);
using NumberHook = void (*)(CharacterStats& result, float operand);
extern StatsHook onAddCharacterStats;
extern StatsHook onRemoveCharacterStats;
extern StatsHook onMultiplyCharacterStats;
extern NumberHook onMultiplyCharacterStatsWithNumber;
}  // namespace GameExtensionInstance

struct CharacterStatsIncrementalByLevel {
    std::int32_t minLevel = 0;  ///< The first level from which this entry's increase applies.
    CharacterStats statsIncreaseEachLevel;
};

/// Stats by level. With a level table an increase is added for every level from 1 up to the requested one, one
/// more than without a table; that is how authored tables are balanced, so keep it.
struct CharacterStatsIncremental {
    CharacterStats baseStats;
    CharacterStats statsIncreaseEachLevel;
    std::vector<CharacterStatsIncrementalByLevel> statsIncreaseEachLevelByLevels;  ///< Ascending `minLevel`.

    CharacterStats GetCharacterStats(std::int32_t level) const;
};

}  // namespace Korvane
