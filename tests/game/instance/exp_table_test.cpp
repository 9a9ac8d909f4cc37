/*
 * Checks two readings of an experience list: an ExpTable asset read by level, where level n uses
 * entry n - 1, and the ExpTableExt functions, which take a list of rising totals and look up an
 * amount in it. Both are tested mainly at their edges: below the first entry, exactly on one, past
 * the last and with no entries.
 */
#include "game/instance/exp_table.h"
#include "engine/assets/data_asset.h"
#include "support/engine_test.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Korvane::ExpTable;
namespace ExpTableExt = Korvane::ExpTableExt;

class ExpTableTest : public Engine::Testing::EngineTest {};

TEST_F(ExpTableTest, NextLevelExpAndTheBarValues)
{
    const auto table = Engine::DataAsset::Create<ExpTable>();
    table->expTree = {100, 200, 300};
    EXPECT_EQ(table->GetNextLevelExp(0), 0);
    EXPECT_EQ(table->GetNextLevelExp(1), 100);
    EXPECT_EQ(table->GetNextLevelExp(3), 300);
    EXPECT_EQ(table->GetNextLevelExp(4), 0);

    struct Case {
        std::vector<std::int32_t> tree;
        std::int32_t level, exp, current, next;
    };
    // At level 2 the bar is out of 200, so 150 stays 150 and 500 is cut to 200. Level 3, the last
    // entry, shows the entry before it as a full bar, level 4 shows the last entry, 300 of 300,
    // and level 5 shows zeros.
    const Case cases[] = {
        {{100, 200, 300}, 2, 150, 150, 200}, {{100, 200, 300}, 3, 250, 200, 200}, {{100, 200, 300}, 4, 999, 300, 300},
        {{100, 200, 300}, 5, 10, 0, 0},      {{100, 200, 300}, 2, 500, 200, 200}, {{100}, 2, 50, 0, 0},
    };
    for (const Case& c : cases) {
        table->expTree = c.tree;
        // Starting at -1 exposes an output that was left unwritten; 0 is a valid expected value.
        std::int32_t current = -1;
        std::int32_t next = -1;
        table->GetProperCurrentByNextLevelExp(c.level, c.exp, current, next);
        EXPECT_EQ(current, c.current) << "level " << c.level << " exp " << c.exp;
        EXPECT_EQ(next, c.next) << "level " << c.level << " exp " << c.exp;
    }
}

TEST_F(ExpTableTest, CumulativeLookups)
{
    const std::vector<std::int32_t> tree{100, 300, 600};
    // An amount equal to an entry has already passed it: 100 aims for 300 and is level 1, while
    // 299 still aims for 300. Past the end, the last entry stays the answer.
    const std::pair<std::int32_t, std::int32_t> maxByExp[] = {
        {50, 100}, {100, 300}, {299, 300}, {300, 600}, {700, 600}};
    for (const auto& [exp, expected] : maxByExp)
        EXPECT_EQ(ExpTableExt::GetMaxExpByCurrentExp(tree, exp), expected) << exp;
    const std::pair<std::int32_t, std::int32_t> levelByExp[] = {{50, 0}, {100, 1}, {300, 2}, {600, 3}, {700, 3}};
    for (const auto& [exp, expected] : levelByExp)
        EXPECT_EQ(ExpTableExt::GetLevelByCurrentExp(tree, exp), expected) << exp;

    // One entry: the last-entry tests come first, so every amount is at that entry.
    const std::vector<std::int32_t> single{100};
    for (const std::int32_t exp : {0, 99, 100, 5000}) {
        EXPECT_EQ(ExpTableExt::GetMaxExpByCurrentExp(single, exp), 100);
        EXPECT_EQ(ExpTableExt::GetLevelByCurrentExp(single, exp), 1);
    }
}

TEST_F(ExpTableTest, AnEmptyCumulativeTableIsAnError)
{
    Engine::Testing::ExpectLoggedError("ERROR!! INVALID CONDITION");
    EXPECT_EQ(ExpTableExt::GetMaxExpByCurrentExp({}, 10), 0);
    EXPECT_EQ(ExpTableExt::GetLevelByCurrentExp({}, 10), 0);
}

}  // namespace
