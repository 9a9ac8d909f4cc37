#pragma once

#include "engine/assets/data_asset.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Korvane {

/// Experience needed per level: entry i is what a character of level i + 1 needs for the next level. Outside the
/// table every answer is 0.
class ExpTable : public Engine::DataAsset {
public:
    std::string importedExpValue;  ///< Authoring text that the table was imported from; the game ignores it.
    std::vector<std::int32_t> expTree;

    std::int32_t GetNextLevelExp(std::int32_t level) const;
    /// The values of an experience bar: full at and past the end of the table, never overflowing.
    void GetProperCurrentByNextLevelExp(std::int32_t currentLevel, std::int32_t currentExp,
                                        std::int32_t& properCurrentExp, std::int32_t& properNextLevelExp) const;
};

/// Lookups over tables of cumulative totals in ascending order (entry i: the total at which level i + 1 is
/// complete). An empty table logs an error and answers 0.
namespace ExpTableExt {
std::int32_t GetMaxExpByCurrentExp(std::span<const std::int32_t> allExpTree, std::int32_t currentExp);
std::int32_t GetLevelByCurrentExp(std::span<const std::int32_t> allExpTree, std::int32_t currentExp);
}  // namespace ExpTableExt

}  // namespace Korvane
