#include "game/core/incremental_values.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "game/core/generic_utils.h"

#include <cmath>

namespace Korvane {

namespace IncrementalValuesDetail {

/// One lane of the level walk: the table path adds one increase per level from 1 to `level`.
template <class Entry, class Lane>
float Walk(float baseAmount, float ownIncrease, const std::vector<Entry>& table, std::int32_t level, Lane lane)
{
    if (table.empty())
        return baseAmount + ownIncrease * static_cast<float>(level - 1);
    float amount = baseAmount;
    std::size_t entry = 0;
    for (std::int32_t step = 1; step <= level; ++step) {
        amount = amount + (step < table[0].minLevel ? ownIncrease : lane(table[entry]));
        if (entry + 1 < table.size() && step + 1 >= table[entry + 1].minLevel)
            ++entry;
    }
    return amount;
}

std::int32_t TruncateToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

std::int16_t TruncateToShort(float value)
{
    const std::int32_t whole = TruncateToInt(value);
    if (whole > 32767)
        return 32767;
    if (whole < -32768)
        return -32768;
    return static_cast<std::int16_t>(whole);
}

}  // namespace IncrementalValuesDetail

float MinMaxFloat::Random(std::int32_t seed) const
{
    return GenericUtils::RandomFloat(seed, min, max);
}

float MinMaxFloat::Random() const
{
    return Engine::Random::Range(min, max);
}

std::int32_t MinMaxInt::Random(std::int32_t seed) const
{
    return GenericUtils::RandomInt(seed, min, max);
}

std::int32_t MinMaxInt::Random() const
{
    return Engine::Random::Range(min, max);
}

MinMaxInt operator*(MinMaxInt a, float b)
{
    return {IncrementalValuesDetail::TruncateToInt(static_cast<float>(a.min) * b),
            IncrementalValuesDetail::TruncateToInt(static_cast<float>(a.max) * b)};
}

MinMaxInt operator/(MinMaxInt a, std::int32_t b)
{
    if (b == 0)
        return {0, 0};
    if (b == -1)
        return {-a.min, -a.max};  // wraps for the smallest int, as the build's -fwrapv arithmetic does
    return {a.min / b, a.max / b};
}

float IncrementalFloat::GetAmount(std::int32_t level) const
{
    return IncrementalValuesDetail::Walk(
        baseAmount, amountIncreaseEachLevel, amountIncreaseEachLevelByLevels, level,
        [](const IncrementalFloatByLevel& entry) { return entry.amountIncreaseEachLevel; });
}

std::int32_t IncrementalInt::GetAmount(std::int32_t level) const
{
    return IncrementalValuesDetail::TruncateToInt(IncrementalValuesDetail::Walk(
        static_cast<float>(baseAmount), amountIncreaseEachLevel, amountIncreaseEachLevelByLevels, level,
        [](const IncrementalIntByLevel& entry) { return entry.amountIncreaseEachLevel; }));
}

std::int16_t IncrementalShort::GetAmount(std::int32_t level) const
{
    return IncrementalValuesDetail::TruncateToShort(IncrementalValuesDetail::Walk(
        static_cast<float>(baseAmount), amountIncreaseEachLevel, amountIncreaseEachLevelByLevels, level,
        [](const IncrementalShortByLevel& entry) { return entry.amountIncreaseEachLevel; }));
}

MinMaxFloat IncrementalMinMaxFloat::GetAmount(std::int32_t level) const
{
    const auto& table = amountIncreaseEachLevelByLevels;
    return {IncrementalValuesDetail::Walk(
                baseAmount.min, amountIncreaseEachLevel.min, table, level,
                [](const IncrementalMinMaxFloatByLevel& entry) { return entry.amountIncreaseEachLevel.min; }),
            IncrementalValuesDetail::Walk(
                baseAmount.max, amountIncreaseEachLevel.max, table, level,
                [](const IncrementalMinMaxFloatByLevel& entry) { return entry.amountIncreaseEachLevel.max; })};
}

MinMaxInt IncrementalMinMaxInt::GetAmount(std::int32_t level) const
{
    const auto& table = amountIncreaseEachLevelByLevels;
    return {IncrementalValuesDetail::TruncateToInt(IncrementalValuesDetail::Walk(
                static_cast<float>(baseAmount.min), amountIncreaseEachLevel.min, table, level,
                [](const IncrementalMinMaxIntByLevel& entry) { return entry.amountIncreaseEachLevel.min; })),
            IncrementalValuesDetail::TruncateToInt(IncrementalValuesDetail::Walk(
                static_cast<float>(baseAmount.max), amountIncreaseEachLevel.max, table, level,
                [](const IncrementalMinMaxIntByLevel& entry) { return entry.amountIncreaseEachLevel.max; }))};
}

DESCRIBE_RECORD(MinMaxFloat, FIELDS(min, max));
DESCRIBE_RECORD(MinMaxInt, FIELDS(min, max));
DESCRIBE_RECORD(IncrementalFloatByLevel, FIELDS(minLevel, amountIncreaseEachLevel));
DESCRIBE_RECORD(IncrementalIntByLevel, FIELDS(minLevel, amountIncreaseEachLevel));
DESCRIBE_RECORD(IncrementalShortByLevel, FIELDS(minLevel, amountIncreaseEachLevel));
DESCRIBE_RECORD(IncrementalMinMaxFloatByLevel, FIELDS(minLevel, amountIncreaseEachLevel));
DESCRIBE_RECORD(IncrementalMinMaxIntByLevel, FIELDS(minLevel, amountIncreaseEachLevel));
DESCRIBE_RECORD(IncrementalFloat, FIELDS(baseAmount, amountIncreaseEachLevel, amountIncreaseEachLevelByLevels));
DESCRIBE_RECORD(IncrementalInt, FIELDS(baseAmount, amountIncreaseEachLevel, amountIncreaseEachLevelByLevels));
DESCRIBE_RECORD(IncrementalShort, FIELDS(baseAmount, amountIncreaseEachLevel, amountIncreaseEachLevelByLevels));
DESCRIBE_RECORD(IncrementalMinMaxFloat, FIELDS(baseAmount, amountIncreaseEachLevel, amountIncreaseEachLevelByLevels));
DESCRIBE_RECORD(IncrementalMinMaxInt, FIELDS(baseAmount, amountIncreaseEachLevel, amountIncreaseEachLevelByLevels));

}  // namespace Korvane
