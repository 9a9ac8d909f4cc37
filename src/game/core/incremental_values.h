#pragma once

#include "game/core/min_max.h"

#include <cstdint>
#include <vector>

// Authored numbers read at a level. Without a table: base + increase * (level - 1). With a table the value takes one
// increase per level from 1 up to and including `level` (so one more step than without a table: authored data
// relies on it), each step using the increase of the last entry reached, or the own increase before the first.
namespace Korvane {

struct IncrementalFloatByLevel {
    int32_t minLevel = 0;
    float amountIncreaseEachLevel = 0.0f;
};

struct IncrementalFloat {
    float baseAmount = 0.0f;
    float amountIncreaseEachLevel = 0.0f;
    std::vector<IncrementalFloatByLevel> amountIncreaseEachLevelByLevels;

    float GetAmount(int32_t level) const;
};

struct IncrementalIntByLevel {
    int32_t minLevel = 0;
    float amountIncreaseEachLevel = 0.0f;
};

/// The float sum truncated towards zero.
struct IncrementalInt {
    int32_t baseAmount = 0;
    float amountIncreaseEachLevel = 0.0f;
    std::vector<IncrementalIntByLevel> amountIncreaseEachLevelByLevels;

    int32_t GetAmount(int32_t level) const;
};

struct IncrementalShortByLevel {
    int32_t minLevel = 0;
    float amountIncreaseEachLevel = 0.0f;
};

/// The float sum truncated towards zero and held to the 16-bit range.
struct IncrementalShort {
    int16_t baseAmount = 0;
    float amountIncreaseEachLevel = 0.0f;
    std::vector<IncrementalShortByLevel> amountIncreaseEachLevelByLevels;

    int16_t GetAmount(int32_t level) const;
};

struct IncrementalMinMaxFloatByLevel {
    int32_t minLevel = 0;
    MinMaxFloat amountIncreaseEachLevel;
};

struct IncrementalMinMaxFloat {
    MinMaxFloat baseAmount;
    MinMaxFloat amountIncreaseEachLevel;
    std::vector<IncrementalMinMaxFloatByLevel> amountIncreaseEachLevelByLevels;

    MinMaxFloat GetAmount(int32_t level) const;
};

struct IncrementalMinMaxIntByLevel {
    int32_t minLevel = 0;
    MinMaxFloat amountIncreaseEachLevel;
};

/// Each end truncated towards zero.
struct IncrementalMinMaxInt {
    MinMaxInt baseAmount;
    MinMaxFloat amountIncreaseEachLevel;
    std::vector<IncrementalMinMaxIntByLevel> amountIncreaseEachLevelByLevels;

    MinMaxInt GetAmount(int32_t level) const;
};

}  // namespace Korvane
