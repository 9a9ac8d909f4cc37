/*
 * Draws random values from a range and does the arithmetic on integer ranges. Seeded draws go
 * through GenericUtils and unseeded ones through the engine's global generator. Nothing here puts
 * the ends back in order, so a negative factor can leave min above max.
 */
#include "game/core/min_max.h"

#include "engine/base/numbers.h"
#include "engine/base/random.h"
#include "game/core/generic_utils.h"

namespace Korvane {

float MinMaxFloat::Random(int32_t seed) const
{
    return GenericUtils::RandomFloat(seed, min, max);
}

float MinMaxFloat::Random() const
{
    return Engine::Random::Range(min, max);
}

int32_t MinMaxInt::Random(int32_t seed) const
{
    return GenericUtils::RandomInt(seed, min, max);
}

int32_t MinMaxInt::Random() const
{
    return Engine::Random::Range(min, max);
}

MinMaxInt MinMaxInt::operator+(MinMaxInt other) const
{
    return {min + other.min, max + other.max};
}

// Subtracts end from end, so {5, 10} - {1, 8} gives {4, 2}.
MinMaxInt MinMaxInt::operator-(MinMaxInt other) const
{
    return {min - other.min, max - other.max};
}

MinMaxInt MinMaxInt::operator+(int32_t value) const
{
    return {min + value, max + value};
}

MinMaxInt MinMaxInt::operator-(int32_t value) const
{
    return {min - value, max - value};
}

MinMaxInt MinMaxInt::operator*(float value) const
{
    // {1, 3} * 0.5 gives {0, 1}.
    return {Engine::Numbers::ToInt(static_cast<float>(min) * value),
            Engine::Numbers::ToInt(static_cast<float>(max) * value)};
}

MinMaxInt MinMaxInt::operator/(int32_t divider) const
{
    if (divider == 0)
        return {0, 0};
    // INT_MIN / -1 is the one quotient that does not fit; it saturates.
    const auto divide = [divider](int32_t value) {
        // Truncates towards zero: {-7, 7} / 2 gives {-3, 3}.
        return divider == -1 && value == INT32_MIN ? INT32_MAX : value / divider;
    };
    return {divide(min), divide(max)};
}

}  // namespace Korvane
