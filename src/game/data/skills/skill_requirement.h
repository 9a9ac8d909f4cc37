#pragma once

#include "game/core/incremental_values.h"
#include "game/data/amounts.h"

#include <cstdint>
#include <vector>

namespace Korvane {

/// What learning a skill's levels asks of a character, authored with level-scaled values.
struct SkillRequirement {
    bool disallow = false;
    IncrementalInt characterLevel;
    IncrementalFloat skillPoint;
    IncrementalInt softCurrency;
    std::vector<AttributeAmount> attributeAmounts;
    std::vector<SkillLevel> skillLevels;
    std::vector<CurrencyAmount> currencyAmounts;
    std::vector<ItemAmount> itemAmounts;
};

/// The requirement resolved for one level. The arrays are the requirement's own, not copies of changed values.
struct SkillRequirementEntry {
    bool disallow = false;
    std::int32_t characterLevel = 0;
    float skillPoint = 0;
    std::int64_t softCurrency = 0;
    std::vector<AttributeAmount> attributeAmounts;
    std::vector<SkillLevel> skillLevels;
    std::vector<CurrencyAmount> currencyAmounts;
    std::vector<ItemAmount> itemAmounts;

    /// The requirement at `level`.
    static SkillRequirementEntry Resolve(const SkillRequirement& requirement, std::int32_t level);
};

}  // namespace Korvane
