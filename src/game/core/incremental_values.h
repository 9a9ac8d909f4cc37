#pragma once

#include <cstdint>
#include <vector>

namespace Korvane {

/// A float range; the operators act on min and max separately.
struct MinMaxFloat {
    float min = 0;
    float max = 0;

    /// In [min, max) from a fresh generator made from `seed`: the same on every peer.
    float Random(std::int32_t seed) const;
    /// The global uniform value between min and max, both ends included.
    float Random() const;

    friend MinMaxFloat operator+(MinMaxFloat a, MinMaxFloat b) { return {a.min + b.min, a.max + b.max}; }
    friend MinMaxFloat operator-(MinMaxFloat a, MinMaxFloat b) { return {a.min - b.min, a.max - b.max}; }
    friend MinMaxFloat operator*(MinMaxFloat a, MinMaxFloat b) { return {a.min * b.min, a.max * b.max}; }
    friend MinMaxFloat operator/(MinMaxFloat a, MinMaxFloat b) { return {a.min / b.min, a.max / b.max}; }
    friend MinMaxFloat operator+(MinMaxFloat a, float b) { return {a.min + b, a.max + b}; }
    friend MinMaxFloat operator-(MinMaxFloat a, float b) { return {a.min - b, a.max - b}; }
    friend MinMaxFloat operator*(MinMaxFloat a, float b) { return {a.min * b, a.max * b}; }
    friend MinMaxFloat operator/(MinMaxFloat a, float b) { return {a.min / b, a.max / b}; }
    friend bool operator==(const MinMaxFloat&, const MinMaxFloat&) = default;
};

/// An integer range. Multiplying truncates each end towards zero; dividing by 0 gives 0 for both ends.
struct MinMaxInt {
    std::int32_t min = 0;
    std::int32_t max = 0;

    /// In [min, max), max excluded, from a fresh generator made from `seed`.
    std::int32_t Random(std::int32_t seed) const;
    /// The global random integer in [min, max); min when they are equal.
    std::int32_t Random() const;

    friend MinMaxInt operator+(MinMaxInt a, MinMaxInt b) { return {a.min + b.min, a.max + b.max}; }
    friend MinMaxInt operator-(MinMaxInt a, MinMaxInt b) { return {a.min - b.min, a.max - b.max}; }
    friend MinMaxInt operator+(MinMaxInt a, std::int32_t b) { return {a.min + b, a.max + b}; }
    friend MinMaxInt operator-(MinMaxInt a, std::int32_t b) { return {a.min - b, a.max - b}; }
    friend MinMaxInt operator*(MinMaxInt a, float b);
    friend MinMaxInt operator/(MinMaxInt a, std::int32_t b);
    friend bool operator==(const MinMaxInt&, const MinMaxInt&) = default;
};

struct IncrementalFloatByLevel {
    std::int32_t minLevel = 0;
    float amountIncreaseEachLevel = 0;
};

struct IncrementalIntByLevel {
    std::int32_t minLevel = 0;
    float amountIncreaseEachLevel = 0;
};

struct IncrementalShortByLevel {
    std::int32_t minLevel = 0;
    float amountIncreaseEachLevel = 0;
};

struct IncrementalMinMaxFloatByLevel {
    std::int32_t minLevel = 0;
    MinMaxFloat amountIncreaseEachLevel;
};

struct IncrementalMinMaxIntByLevel {
    std::int32_t minLevel = 0;
    MinMaxFloat amountIncreaseEachLevel;
};

// Values read at a level. Without a table: base + increase x (level - 1). With a table an increase is added for
// every level from 1 up to the one asked, one more than without; authored tables are balanced on that, so keep it.
// Sums are single precision; the integer kinds truncate the final sum towards zero.

struct IncrementalFloat {
    float baseAmount = 0;
    float amountIncreaseEachLevel = 0;
    std::vector<IncrementalFloatByLevel> amountIncreaseEachLevelByLevels;

    float GetAmount(std::int32_t level) const;
};

struct IncrementalInt {
    std::int32_t baseAmount = 0;
    float amountIncreaseEachLevel = 0;
    std::vector<IncrementalIntByLevel> amountIncreaseEachLevelByLevels;

    std::int32_t GetAmount(std::int32_t level) const;
};

struct IncrementalShort {
    std::int16_t baseAmount = 0;
    float amountIncreaseEachLevel = 0;
    std::vector<IncrementalShortByLevel> amountIncreaseEachLevelByLevels;

    std::int16_t GetAmount(std::int32_t level) const;
};

struct IncrementalMinMaxFloat {
    MinMaxFloat baseAmount;
    MinMaxFloat amountIncreaseEachLevel;
    std::vector<IncrementalMinMaxFloatByLevel> amountIncreaseEachLevelByLevels;

    MinMaxFloat GetAmount(std::int32_t level) const;
};

struct IncrementalMinMaxInt {
    MinMaxInt baseAmount;
    MinMaxFloat amountIncreaseEachLevel;
    std::vector<IncrementalMinMaxIntByLevel> amountIncreaseEachLevelByLevels;

    MinMaxInt GetAmount(std::int32_t level) const;
};

}  // namespace Korvane
