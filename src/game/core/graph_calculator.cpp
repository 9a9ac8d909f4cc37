/*
 * Computes a value for a level by interpolating between two ends along a power curve. Both
 * Calculate methods first ask EndOf whether the level gives an end value, and only otherwise call
 * Factor, which depends on that order. Multiplying a calculator scales a copy's ends and leaves
 * the original as it was.
 */
#include "game/core/graph_calculator.h"

#include "engine/base/numbers.h"

#include <cmath>

namespace Korvane {

namespace graph_calculator {

enum class End { None, Min, Max };

/// Which end value a level gives, if any. A maxLevel of 1 or less leaves no span to divide by: every level above 1
/// counts as the top.
End EndOf(int32_t currentLevel, int32_t maxLevel)
{
    const int32_t effectiveMax = maxLevel > 1 ? maxLevel : 1;
    // Tested before the top, so level 1 of a maxLevel of 1 gives the minimum.
    if (currentLevel <= 1)
        return End::Min;
    if (currentLevel == effectiveMax || effectiveMax <= 1)
        return End::Max;
    return End::None;
}

float Factor(int32_t currentLevel, int32_t maxLevel, float growth)
{
    // EndOf has already taken levels up to 1 and a maxLevel up to 1, so the divisor is at least 1
    // and t is above 0. A growth of 0 makes the factor 1, which puts every level from 2 on at
    // maxValue.
    const float t = static_cast<float>(currentLevel - 1) / static_cast<float>(maxLevel - 1);
    return std::pow(t, growth);
}

}  // namespace graph_calculator

int32_t Int32GraphCalculator::Calculate(int32_t currentLevel, int32_t maxLevel) const
{
    if (const auto end = graph_calculator::EndOf(currentLevel, maxLevel); end != graph_calculator::End::None)
        return end == graph_calculator::End::Max ? maxValue : minValue;
    const float factor = graph_calculator::Factor(currentLevel, maxLevel, growth);
    // With ends 10 and 110, maxLevel 11 and growth 2, level 6 has t 0.5 and factor 0.25, so the
    // step is 25 and the result 35.
    const float difference = factor * static_cast<float>(maxValue - minValue);
    return minValue + Engine::Numbers::RoundToInt(static_cast<double>(difference));
}

Int32GraphCalculator Int32GraphCalculator::Clone() const
{
    return *this;
}

Int32GraphCalculator Int32GraphCalculator::operator*(float multiplier) const
{
    Int32GraphCalculator result = Clone();
    result.minValue = Engine::Numbers::RoundToInt(static_cast<float>(minValue) * multiplier);
    result.maxValue = Engine::Numbers::RoundToInt(static_cast<float>(maxValue) * multiplier);
    return result;
}

float SingleGraphCalculator::Calculate(int32_t currentLevel, int32_t maxLevel) const
{
    if (const auto end = graph_calculator::EndOf(currentLevel, maxLevel); end != graph_calculator::End::None)
        return end == graph_calculator::End::Max ? maxValue : minValue;
    return minValue + (maxValue - minValue) * graph_calculator::Factor(currentLevel, maxLevel, growth);
}

SingleGraphCalculator SingleGraphCalculator::Clone() const
{
    return *this;
}

SingleGraphCalculator SingleGraphCalculator::operator*(float multiplier) const
{
    SingleGraphCalculator result = Clone();
    result.minValue = minValue * multiplier;
    result.maxValue = maxValue * multiplier;
    return result;
}

}  // namespace Korvane
