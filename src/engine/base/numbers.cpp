/*
 * Rounds floating-point values and narrows them to integers without an out-of-range cast, which
 * C++ leaves undefined. The int32_t rounding helpers first make a whole double and hand it to
 * ToInt, so their range test lives in one place. Floats are widened to double first, which is
 * exact.
 */
#include "engine/base/numbers.h"

#include <cmath>
#include <limits>

namespace Engine::Numbers {

float RoundToEven(float value)
{
    return static_cast<float>(RoundToEven(static_cast<double>(value)));
}

double RoundToEven(double value)
{
    if (!std::isfinite(value))
        return value;
    double whole = std::floor(value);
    double diff = value - whole;
    if (diff > 0.5)
        return whole + 1.0;
    if (diff < 0.5)
        return whole;
    // An exact tie: 2.5 has whole 2 and gives 2, 3.5 has whole 3 and gives 4, and -2.5 floors to
    // -3 and gives -2.
    return std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1.0;
}

int32_t ToInt(double value)
{
    // The range check is done on the truncated value, so -2147483648.9 still fits.
    double truncated = std::trunc(value);
    // Negated so that NaN, which fails both comparisons, takes this branch too.
    if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(truncated);
}

int32_t ToInt(float value)
{
    return ToInt(static_cast<double>(value));
}

int64_t ToLong(double value)
{
    double truncated = std::trunc(value);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0))
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(truncated);
}

int32_t RoundToInt(float value)
{
    return ToInt(RoundToEven(static_cast<double>(value)));
}

int32_t RoundToInt(double value)
{
    return ToInt(RoundToEven(value));
}

int32_t FloorToInt(float value)
{
    return ToInt(std::floor(static_cast<double>(value)));
}

int32_t CeilToInt(float value)
{
    return ToInt(std::ceil(static_cast<double>(value)));
}

}  // namespace Engine::Numbers
