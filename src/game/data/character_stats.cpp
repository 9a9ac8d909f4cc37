/*
 * Implements field-by-field arithmetic on character stats and the growth of stats with level. One
 * macro lists the float fields, and each operator expands it with its own operation, then sets the
 * two flags and finally calls an optional global hook. The level calculation is built on these
 * operators, so the hooks take part in it too. The hooks are shared by the whole process and can
 * be cleared together.
 */
#include "game/data/character_stats.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"

// The float fields, in declaration order; the two flags are handled apart.
// clang-format off
#define KORVANE_CHARACTER_STATS_FLOATS(X) \
    X(hp) \
    X(hpRecovery) \
    X(hpLeechRate) \
    X(mp) \
    X(mpRecovery) \
    X(mpLeechRate) \
    X(stamina) \
    X(staminaRecovery) \
    X(staminaLeechRate) \
    X(food) \
    X(water) \
    X(accuracy) \
    X(evasion) \
    X(criRate) \
    X(criDmgRate) \
    X(blockRate) \
    X(blockDmgRate) \
    X(moveSpeed) \
    X(atkSpeed) \
    X(weightLimit) \
    X(slotLimit) \
    X(softCurrencyRate) \
    X(expRate) \
    X(itemDropRate) \
    X(jumpHeight) \
    X(headDamageAbsorbs) \
    X(bodyDamageAbsorbs) \
    X(fallDamageAbsorbs) \
    X(gravityRate) \
    X(protectedSlotLimit) \
    X(ammoCapacity) \
    X(recoilRate) \
    X(rateOfFire) \
    X(reloadDuration) \
    X(fireSpreadRangeRate) \
    X(fireSpread) \
    X(decreaseFoodDecreation) \
    X(decreaseWaterDecreation) \
    X(decreaseStaminaDecreation) \
    X(increaseDamageType1) \
    X(increaseDamageType2) \
    X(increaseDamageType3) \
    X(increaseDamageType4) \
    X(atkSpeedType1) \
    X(atkSpeedType2) \
    X(atkSpeedType3) \
    X(atkSpeedType4) \
    X(buyItemPriceRate) \
    X(sellItemPriceRate)
// clang-format on

namespace Korvane {

const CharacterStats CharacterStats::Empty{};

namespace GameExtensionInstance {
// Null means no extension is installed; the operators test for that before each call.
StatsHook onAddCharacterStats = nullptr;
StatsHook onRemoveCharacterStats = nullptr;
StatsHook onMultiplyCharacterStats = nullptr;
NumberHook onMultiplyCharacterStatsWithNumber = nullptr;
}  // namespace GameExtensionInstance

namespace CharacterStatsArithmetic {

// A hook added above must be cleared here as well, or it would survive a reset.
void ResetHooks()
{
    GameExtensionInstance::onAddCharacterStats = nullptr;
    GameExtensionInstance::onRemoveCharacterStats = nullptr;
    GameExtensionInstance::onMultiplyCharacterStats = nullptr;
    GameExtensionInstance::onMultiplyCharacterStatsWithNumber = nullptr;
}

// Constructed during static initialization, which hands ResetHooks to the engine's reset mechanism
// without any explicit call.
const Engine::ProcessReset::Registration reset{"Korvane.CharacterStats hooks", &ResetHooks};

}  // namespace CharacterStatsArithmetic

CharacterStats operator+(const CharacterStats& a, const CharacterStats& b)
{
    CharacterStats result;
// A float field missing from the macro list would keep its default value in the result, with no
// compile error.
#define KORVANE_ADD(field) result.field = a.field + b.field;
    KORVANE_CHARACTER_STATS_FLOATS(KORVANE_ADD)
#undef KORVANE_ADD
    result.nightVision = a.nightVision || b.nightVision;
    result.flashLight = a.flashLight || b.flashLight;
    // The hook runs last, so it sees the finished sum along with the right operand.
    if (GameExtensionInstance::onAddCharacterStats != nullptr)
        GameExtensionInstance::onAddCharacterStats(result, b);
    return result;
}

// Differences have no lower limit: 5 - 8 gives -3, so a field can go negative.
CharacterStats operator-(const CharacterStats& a, const CharacterStats& b)
{
    CharacterStats result;
#define KORVANE_SUBTRACT(field) result.field = a.field - b.field;
    KORVANE_CHARACTER_STATS_FLOATS(KORVANE_SUBTRACT)
#undef KORVANE_SUBTRACT
    result.nightVision = a.nightVision || b.nightVision;
    result.flashLight = a.flashLight || b.flashLight;
    if (GameExtensionInstance::onRemoveCharacterStats != nullptr)
        GameExtensionInstance::onRemoveCharacterStats(result, b);
    return result;
}

CharacterStats operator*(const CharacterStats& a, float multiplier)
{
    CharacterStats result;
#define KORVANE_SCALE(field) result.field = a.field * multiplier;
    KORVANE_CHARACTER_STATS_FLOATS(KORVANE_SCALE)
#undef KORVANE_SCALE
    result.nightVision = a.nightVision;
    result.flashLight = a.flashLight;
    if (GameExtensionInstance::onMultiplyCharacterStatsWithNumber != nullptr)
        GameExtensionInstance::onMultiplyCharacterStatsWithNumber(result, multiplier);
    return result;
}

// Treats b as a rate for each field and gives only the product: hp 200 times 0.1 is 20, not 220,
// so a bonus still has to be added to the original. The flags come from a alone, so the order of
// the operands matters.
CharacterStats operator*(const CharacterStats& a, const CharacterStats& b)
{
    CharacterStats result;
#define KORVANE_MULTIPLY(field) result.field = a.field * b.field;
    KORVANE_CHARACTER_STATS_FLOATS(KORVANE_MULTIPLY)
#undef KORVANE_MULTIPLY
    result.nightVision = a.nightVision;
    result.flashLight = a.flashLight;
    if (GameExtensionInstance::onMultiplyCharacterStats != nullptr)
        GameExtensionInstance::onMultiplyCharacterStats(result, b);
    return result;
}

CharacterStats CharacterStatsIncremental::GetCharacterStats(std::int32_t level) const
{
    const auto& table = statsIncreaseEachLevelByLevels;
    // Without a table the growth is linear and level 1 gives the base: hp 10 with an increase of 5
    // is 10 at level 1 and 20 at level 3. The level is not clamped, so level 0 takes one increase
    // away.
    if (table.empty())
        return baseStats + statsIncreaseEachLevel * static_cast<float>(level - 1);
    CharacterStats result = baseStats;
    std::size_t entry = 0;
    for (std::int32_t step = 1; step <= level; ++step) {
        // Steps below the first row's minLevel use the flat increase, so a table may begin at a
        // later level.
        const CharacterStats& increase =
            step < table[0].minLevel ? statsIncreaseEachLevel : table[entry].statsIncreaseEachLevel;
        // Adding step by step runs the add hook once per step, whereas the linear path runs the
        // add and the multiply-by-number hooks once each.
        result = result + increase;
        // Looks one step ahead: with rows at minLevel 5 and 10, the end of step 9 moves to the
        // second row, in time for step 10. The index moves at most one row per step and never
        // back, so rows must be in ascending minLevel order. The last row serves all later steps.
        if (entry + 1 < table.size() && step + 1 >= table[entry + 1].minLevel)
            ++entry;
    }
    return result;
}

// This list is written by hand and includes the two flags. A new stat must be added here as well
// as to the macro.
DESCRIBE_RECORD(CharacterStats,
                FIELDS(hp, hpRecovery, hpLeechRate, mp, mpRecovery, mpLeechRate, stamina, staminaRecovery,
                       staminaLeechRate, food, water, accuracy, evasion, criRate, criDmgRate, blockRate, blockDmgRate,
                       moveSpeed, atkSpeed, weightLimit, slotLimit, softCurrencyRate, expRate, itemDropRate, jumpHeight,
                       headDamageAbsorbs, bodyDamageAbsorbs, fallDamageAbsorbs, gravityRate, protectedSlotLimit,
                       ammoCapacity, recoilRate, rateOfFire, reloadDuration, fireSpreadRangeRate, fireSpread,
                       nightVision, flashLight, decreaseFoodDecreation, decreaseWaterDecreation,
                       decreaseStaminaDecreation, increaseDamageType1, increaseDamageType2, increaseDamageType3,
                       increaseDamageType4, atkSpeedType1, atkSpeedType2, atkSpeedType3, atkSpeedType4,
                       buyItemPriceRate, sellItemPriceRate));
DESCRIBE_RECORD(CharacterStatsIncrementalByLevel, FIELDS(minLevel, statsIncreaseEachLevel));
DESCRIBE_RECORD(CharacterStatsIncremental, FIELDS(baseStats, statsIncreaseEachLevel, statsIncreaseEachLevelByLevels));

}  // namespace Korvane

#undef KORVANE_CHARACTER_STATS_FLOATS
