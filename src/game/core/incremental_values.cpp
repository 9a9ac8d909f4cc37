/*
 * Works out level-dependent amounts by adding up per-level increases in float. Each GetAmount
 * passes its base, its own increase and its table to Walk, with a lambda that reads the increase
 * from an entry; the results are then narrowed to the type wanted. Ranges run the walk once for
 * each end, so nothing keeps min below max.
 */
#include "game/core/incremental_values.h"

#include "engine/base/numbers.h"

#include <cstdint>
#include <limits>
#include <span>

namespace Korvane {

namespace incremental_values {

/// One lane of the level walk (the min and max ends of a range are two lanes of one walk).
template <class Entry, class Increase>
float Walk(float amount, float ownIncrease, std::span<const Entry> table, int32_t level, const Increase& increaseOf)
{
    // Level 0 gives the base less one increase here, whereas with a table the loop below does not
    // run and the base comes back unchanged.
    if (table.empty())
        return amount + ownIncrease * static_cast<float>(level - 1);
    std::size_t current = 0;
    for (int32_t step = 1; step <= level; ++step) {
        // Base 10 and own increase 1, with entries of 2 from level 3 and 5 from level 5, give at
        // level 5: 10 + 1 + 1 + 2 + 2 + 5 = 21.
        const float increase = step < table[0].minLevel ? ownIncrease : increaseOf(table[current]);
        amount = amount + increase;
        // Looks one step ahead so that the next pass already uses the new entry. It moves by at
        // most one entry per step, so the table must be sorted by minLevel, and of two entries
        // with the same minLevel the second starts a level late.
        if (current + 1 < table.size() && step + 1 >= table[current + 1].minLevel)
            ++current;
    }
    return amount;
}

int16_t ToShort(float value)
{
    // Limits are checked on the 32-bit value, before the narrowing cast could wrap it: 40000
    // becomes 32767.
    const int32_t whole = Engine::Numbers::ToInt(value);
    if (whole > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (whole < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(whole);
}

}  // namespace incremental_values

float IncrementalFloat::GetAmount(int32_t level) const
{
    return incremental_values::Walk<IncrementalFloatByLevel>(
        baseAmount, amountIncreaseEachLevel, amountIncreaseEachLevelByLevels, level,
        [](const IncrementalFloatByLevel& entry) { return entry.amountIncreaseEachLevel; });
}

int32_t IncrementalInt::GetAmount(int32_t level) const
{
    // Truncation comes once, after the whole sum, so fractions build up across levels: base 10
    // with 0.4 per level gives 11 at level 4. A base beyond 2^24 may lose its lowest digits in the
    // cast to float.
    return Engine::Numbers::ToInt(incremental_values::Walk<IncrementalIntByLevel>(
        static_cast<float>(baseAmount), amountIncreaseEachLevel, amountIncreaseEachLevelByLevels, level,
        [](const IncrementalIntByLevel& entry) { return entry.amountIncreaseEachLevel; }));
}

int16_t IncrementalShort::GetAmount(int32_t level) const
{
    return incremental_values::ToShort(incremental_values::Walk<IncrementalShortByLevel>(
        static_cast<float>(baseAmount), amountIncreaseEachLevel, amountIncreaseEachLevelByLevels, level,
        [](const IncrementalShortByLevel& entry) { return entry.amountIncreaseEachLevel; }));
}

MinMaxFloat IncrementalMinMaxFloat::GetAmount(int32_t level) const
{
    using Entry = IncrementalMinMaxFloatByLevel;
    return {
        incremental_values::Walk<Entry>(baseAmount.min, amountIncreaseEachLevel.min, amountIncreaseEachLevelByLevels,
                                        level, [](const Entry& entry) { return entry.amountIncreaseEachLevel.min; }),
        incremental_values::Walk<Entry>(baseAmount.max, amountIncreaseEachLevel.max, amountIncreaseEachLevelByLevels,
                                        level, [](const Entry& entry) { return entry.amountIncreaseEachLevel.max; })};
}

MinMaxInt IncrementalMinMaxInt::GetAmount(int32_t level) const
{
    using Entry = IncrementalMinMaxIntByLevel;
    return {Engine::Numbers::ToInt(incremental_values::Walk<Entry>(
                static_cast<float>(baseAmount.min), amountIncreaseEachLevel.min, amountIncreaseEachLevelByLevels, level,
                [](const Entry& entry) { return entry.amountIncreaseEachLevel.min; })),
            Engine::Numbers::ToInt(incremental_values::Walk<Entry>(
                static_cast<float>(baseAmount.max), amountIncreaseEachLevel.max, amountIncreaseEachLevelByLevels, level,
                [](const Entry& entry) { return entry.amountIncreaseEachLevel.max; }))};
}

}  // namespace Korvane
