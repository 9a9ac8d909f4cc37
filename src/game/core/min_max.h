#pragma once

#include <cstdint>

namespace Korvane {

/// A range of floats; the operators act on both ends separately.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;

    /// In [min, max), the same for the same seed on every peer.
    float Random(int32_t seed) const;
    /// The engine's global random value between min and max, both included.
    float Random() const;

    MinMaxFloat operator+(MinMaxFloat other) const { return {min + other.min, max + other.max}; }
    MinMaxFloat operator-(MinMaxFloat other) const { return {min - other.min, max - other.max}; }
    MinMaxFloat operator*(MinMaxFloat other) const { return {min * other.min, max * other.max}; }
    MinMaxFloat operator/(MinMaxFloat other) const { return {min / other.min, max / other.max}; }
    MinMaxFloat operator+(float value) const { return {min + value, max + value}; }
    MinMaxFloat operator-(float value) const { return {min - value, max - value}; }
    MinMaxFloat operator*(float value) const { return {min * value, max * value}; }
    MinMaxFloat operator/(float value) const { return {min / value, max / value}; }
    bool operator==(const MinMaxFloat&) const = default;
};

/// A range of integers. Pitfall: Random excludes max (it comes out only when it equals min).
struct MinMaxInt {
    int32_t min = 0;
    int32_t max = 0;

    /// In [min, max), the same for the same seed on every peer.
    int32_t Random(int32_t seed) const;
    /// The engine's global random integer in [min, max).
    int32_t Random() const;

    MinMaxInt operator+(MinMaxInt other) const;
    MinMaxInt operator-(MinMaxInt other) const;
    MinMaxInt operator+(int32_t value) const;
    MinMaxInt operator-(int32_t value) const;
    /// Each end multiplied in single precision and truncated towards zero.
    MinMaxInt operator*(float value) const;
    /// Integer division of each end; a divider of 0 gives {0, 0}.
    MinMaxInt operator/(int32_t divider) const;
    bool operator==(const MinMaxInt&) const = default;
};

}  // namespace Korvane
