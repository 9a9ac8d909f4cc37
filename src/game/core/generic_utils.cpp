#include "game/core/generic_utils.h"

#include "engine/base/random.h"
#include "engine/base/text.h"

#include <string>

namespace Korvane {

namespace GenericUtils {

std::int32_t GenerateHashId(std::string_view id)
{
    if (id.empty())
        return 0;
    const std::u16string units = Engine::Strings::ToUtf16(id);
    std::uint32_t even = 5381;
    std::uint32_t odd = 5381;
    for (std::size_t i = 0; i < units.size(); i += 2) {
        const std::uint32_t first = units[i];
        if (first == 0)
            break;
        even = (even * 33u) ^ first;
        if (i + 1 >= units.size())
            break;
        const std::uint32_t second = units[i + 1];
        if (second == 0)
            break;
        odd = (odd * 33u) ^ second;
    }
    return static_cast<std::int32_t>(even + odd * 1566083941u);
}

float RandomFloat(Engine::SeededRandom& random, float min, float max)
{
    const float r = static_cast<float>(random.NextDouble());
    return (max - min) * r + min;
}

float RandomFloat(std::int32_t seed, float min, float max)
{
    Engine::SeededRandom random(seed);
    return RandomFloat(random, min, max);
}

std::int32_t RandomInt(Engine::SeededRandom& random, std::int32_t min, std::int32_t max)
{
    return random.Next(min, max);
}

std::int32_t RandomInt(std::int32_t seed, std::int32_t min, std::int32_t max)
{
    Engine::SeededRandom random(seed);
    return RandomInt(random, min, max);
}

}  // namespace GenericUtils

}  // namespace Korvane
