#pragma once

#include "engine/base/vector.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Engine {

/// The seeded subtractive generator whose sequence is part of saved and transmitted data: one seed gives
/// one sequence on every machine, bit for bit. Seeds s and -s give the same sequence. Cheap to create
/// (one small array); not safe to share between threads.
class SeededRandom {
public:
    explicit SeededRandom(int32_t seed);

    /// A raw value in [0, 2147483647).
    int32_t Next();
    /// In [0, maxValue); throws std::out_of_range when maxValue is negative.
    int32_t Next(int32_t maxValue);
    /// In [minValue, maxValue), minValue when both are equal; throws std::out_of_range when minValue > maxValue.
    int32_t Next(int32_t minValue, int32_t maxValue);
    /// In [0, 1).
    double NextDouble();

private:
    double Sample();
    double LargeRangeSample();

    std::array<int32_t, 56> _state{};
    int _next = 0;
    int _nextP = 21;
};

/// Where the global random values come from. Tests install their own to script the draws.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    /// 32 uniformly random bits.
    virtual uint32_t NextBits() = 0;
};

/// The process-wide random values for gameplay effects that need no reproducible sequence. Floats include
/// both ends of their range; integers exclude the upper one. Main thread only.
namespace Random {

float Value();                      ///< In [0, 1].
float Range(float min, float max);  ///< In [min, max] (either order).
/// In [min, max); min when they are equal. With max below min the range runs (max, min].
int32_t Range(int32_t min, int32_t max);
Vec2 InsideUnitCircle();
Vec3 InsideUnitSphere();
Vec3 OnUnitSphere();
Quat Rotation();  ///< Uniformly distributed.

/// Restarts the default source from a seed, for a repeatable run.
void InitState(uint32_t seed);
/// Installs a source; nullptr puts back a fresh default source seeded from the clock.
void SetSource(std::shared_ptr<RandomSource> source);
RandomSource& Source();

}  // namespace Random

}  // namespace Engine
