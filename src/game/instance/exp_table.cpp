/*
 * Answers experience questions from two kinds of table. The methods of the asset index a table of
 * per-level needs by level, while the free functions scan a table of cumulative totals by
 * experience and rely on its ascending order. None of them keeps state or changes a table.
 */
#include "game/instance/exp_table.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"

namespace Korvane {

std::int32_t ExpTable::GetNextLevelExp(std::int32_t level) const
{
    if (level < 1 || static_cast<std::size_t>(level) > expTree.size())
        return 0;
    return expTree[static_cast<std::size_t>(level) - 1];
}

void ExpTable::GetProperCurrentByNextLevelExp(std::int32_t currentLevel, std::int32_t currentExp,
                                              std::int32_t& properCurrentExp, std::int32_t& properNextLevelExp) const
{
    properCurrentExp = currentExp;
    properNextLevelExp = GetNextLevelExp(currentLevel);
    const std::int64_t count = static_cast<std::int64_t>(expTree.size());
    // Worked in 64 bits so that a very low level cannot overflow. With five entries, level 5 reads
    // entry 3 and level 6 entry 4, both shown as a full bar; level 7 finds no entry, so its next
    // value is 0 and the cap below brings a positive current value down to 0.
    const std::int64_t last = static_cast<std::int64_t>(currentLevel) - 2;
    if (currentLevel >= count && last >= 1 && last < count) {
        properCurrentExp = expTree[static_cast<std::size_t>(last)];
        properNextLevelExp = properCurrentExp;
    }
    if (properCurrentExp > properNextLevelExp)
        properCurrentExp = properNextLevelExp;
}

namespace ExpTableExt {

// Gives the first total above the current experience, or the last total once that is reached: with
// 100, 300, 600, an experience of 50 gives 100, 100 gives 300 and 700 gives 600.
std::int32_t GetMaxExpByCurrentExp(std::span<const std::int32_t> allExpTree, std::int32_t currentExp)
{
    const std::size_t count = allExpTree.size();
    if (count == 0) {
        Engine::Log::Error("ExpTableExt", "ERROR!! INVALID CONDITION");
        return 0;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The bound on i + 1 has to be tested before the entry after i is read.
        if (currentExp >= allExpTree[i] && i + 1 < count && currentExp < allExpTree[i + 1])
            return allExpTree[i + 1];
        if (currentExp < allExpTree[0])
            return allExpTree[0];
        if (i == count - 1 || currentExp >= allExpTree[count - 1])
            return allExpTree[count - 1];
    }
    return allExpTree[count - 1];
}

// Counts the totals already reached: with 100, 300, 600, an experience of 50 gives 0, 100 gives 1,
// 450 gives 2 and 700 gives 3.
std::int32_t GetLevelByCurrentExp(std::span<const std::int32_t> allExpTree, std::int32_t currentExp)
{
    const std::size_t count = allExpTree.size();
    if (count == 0) {
        Engine::Log::Error("ExpTableExt", "ERROR!! INVALID CONDITION");
        return 0;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i == count - 1 || currentExp >= allExpTree[count - 1])
            return static_cast<std::int32_t>(count);
        if (currentExp < allExpTree[0])
            return 0;
        // The last index has already returned above, so i + 1 stays inside the table.
        if (allExpTree[i] <= currentExp && currentExp < allExpTree[i + 1])
            return static_cast<std::int32_t>(i + 1);
    }
    return static_cast<std::int32_t>(count);
}

}  // namespace ExpTableExt

DESCRIBE(ExpTable, Engine::DataAsset, FIELDS(importedExpValue, expTree));

}  // namespace Korvane
