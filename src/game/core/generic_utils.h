#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {
class SeededRandom;
}

namespace Korvane {

namespace GenericUtils {

/// The data id of a string id: a hash of its UTF-16 code units that every peer and build computes alike (it is
/// stored and sent). "" gives 0; a NUL ends the hashed part.
std::int32_t GenerateHashId(std::string_view id);

/// (max - min) x r + min in single precision, r from one NextDouble of the generator.
float RandomFloat(Engine::SeededRandom& random, float min, float max);
float RandomFloat(std::int32_t seed, float min, float max);
/// In [min, max), min when they are equal; throws std::out_of_range when min > max.
std::int32_t RandomInt(Engine::SeededRandom& random, std::int32_t min, std::int32_t max);
std::int32_t RandomInt(std::int32_t seed, std::int32_t min, std::int32_t max);

}  // namespace GenericUtils

}  // namespace Korvane
