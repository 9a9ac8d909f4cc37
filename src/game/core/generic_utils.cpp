/*
 * Turns string ids into numeric ids, adds within limits, draws random numbers and writes signed
 * bonus texts. Overloads lead to one core: UTF-8 ids are converted for the UTF-16 hash, and
 * Increase runs through Change. RandomFloat and RandomInt without a generator or seed take a seed
 * from one shared generator, then build a fresh one for that single draw.
 */
#include "game/core/generic_utils.h"

#include "engine/base/guid.h"
#include "engine/base/md5.h"
#include "engine/base/number_format.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "engine/base/time.h"

#include <limits>

namespace Korvane::GenericUtils {

namespace generic_utils {

Engine::SeededRandom& SeedRandomizer()
{
    // Seeded with the millisecond part of the local time: only ever draws seeds for fresh generators.
    static Engine::SeededRandom random(Engine::Time::LocalNow().millisecond);
    return random;
}

template <class T>
T ChangeClamped(T a, T b, T min, T max)
{
    T sum;
    // Plain signed overflow is undefined, so the builtin reports it instead. Only operands of the
    // same sign can overflow, so the sign of b picks the limit: 2147483647 + 1 with limits 0 and
    // 100 gives 100.
    if (__builtin_add_overflow(a, b, &sum))
        return b <= 0 ? min : max;
    if (sum > max)
        sum = max;
    if (sum < min)
        sum = min;
    return sum;
}

}  // namespace generic_utils

int32_t GenerateHashId(std::u16string_view id)
{
    // Without this return an empty id would leave both lanes at 5381 and give 371857150.
    if (id.empty())
        return 0;
    uint32_t even = 5381;
    uint32_t odd = 5381;
    const std::size_t count = id.size();
    for (std::size_t i = 0; i < count; i += 2) {
        const uint32_t first = id[i];
        if (first == 0)
            break;
        // Unsigned arithmetic wraps at 32 bits, which the hash relies on. For "abc" this lane
        // takes a and c, the other takes b.
        even = (even * 33u) ^ first;
        if (i + 1 >= count)
            break;
        const uint32_t second = id[i + 1];
        if (second == 0)
            break;
        odd = (odd * 33u) ^ second;
    }
    return static_cast<int32_t>(even + odd * 1566083941u);
}

int32_t GenerateHashId(std::string_view id)
{
    if (id.empty())
        return 0;
    // Hashing the UTF-8 bytes directly would give another id for non-ASCII text.
    return GenerateHashId(Engine::Strings::ToUtf16(id));
}

std::string GetUniqueId()
{
    return Engine::Guid::New().ToString('N');
}

std::string GetMD5(std::string_view text)
{
    return Engine::Digest::Md5Hex(text);
}

int32_t Change(int32_t a, int32_t b, int32_t min, int32_t max)
{
    return generic_utils::ChangeClamped(a, b, min, max);
}

int64_t Change(int64_t a, int64_t b, int64_t min, int64_t max)
{
    return generic_utils::ChangeClamped(a, b, min, max);
}

int32_t Increase(int32_t a, int32_t b)
{
    return Change(a, b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

int64_t Increase(int64_t a, int64_t b)
{
    return Change(a, b, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

float RandomFloat(Engine::SeededRandom& generator, float min, float max)
{
    const float r = static_cast<float>(generator.NextDouble());
    // Bounds in reverse order are accepted: r = 0.25 gives 4 for 2 to 10, and 8 for 10 to 2.
    return (max - min) * r + min;
}

float RandomFloat(int32_t seed, float min, float max)
{
    Engine::SeededRandom generator(seed);
    return RandomFloat(generator, min, max);
}

float RandomFloat(float min, float max)
{
    return RandomFloat(generic_utils::SeedRandomizer().Next(), min, max);
}

int32_t RandomInt(Engine::SeededRandom& generator, int32_t min, int32_t max)
{
    return generator.Next(min, max);
}

int32_t RandomInt(int32_t seed, int32_t min, int32_t max)
{
    Engine::SeededRandom generator(seed);
    return generator.Next(min, max);
}

int32_t RandomInt(int32_t min, int32_t max)
{
    return RandomInt(generic_utils::SeedRandomizer().Next(), min, max);
}

int32_t GetNegativePositive()
{
    return Engine::Random::Value() > 0.5f ? 1 : -1;
}

Engine::SeededRandom& Randomizer()
{
    // The mask keeps the low 31 bits, so the cast cannot give a negative seed.
    static Engine::SeededRandom random(static_cast<int32_t>(Engine::Time::Ticks() & 0x7FFFFFFF));
    return random;
}

std::string ToBonusString(int16_t value, std::string_view format)
{
    return ToBonusString(static_cast<int32_t>(value), format);
}

std::string ToBonusString(int32_t value, std::string_view format)
{
    std::string text = Engine::Strings::FormatNumber(static_cast<int64_t>(value), format.empty() ? "G" : format);
    return value >= 0 ? "+" + text : text;
}

std::string ToBonusString(float value, std::string_view format)
{
    std::string text = Engine::Strings::FormatNumber(value, format.empty() ? "G" : format);
    // The unrounded value decides the sign; NaN fails the comparison and gets no plus.
    return value >= 0.0f ? "+" + text : text;
}

}  // namespace Korvane::GenericUtils
