/*
 * Checks the lookups a harvestable builds from its authored entries: effectiveness per weapon
 * type, and a weighted picker of items per weapon type. Entries must be in place before the first
 * Cache call, which fixes the result. Picks take a seed, so the same seed gives the same item.
 */
#include "data_fixtures.h"

#include "game/data/items/equipment_types.h"
#include "game/data/items/harvestable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;
using Korvane::Testing::FixtureItem;

class HarvestableTest : public DataTest {
protected:
    Engine::Ref<Harvestable> tree = Make<Harvestable>("dead_tree");
    Engine::Ref<WeaponType> axe = Make<WeaponType>("axe");
    Engine::Ref<WeaponType> fists = Make<WeaponType>("fists");
    Engine::Ref<FixtureItem> log = MakeItem("log");
    Engine::Ref<FixtureItem> twig = MakeItem("twig");
};

TEST_F(HarvestableTest, LookupsLeaveOutEntriesThatCannotHarvest)
{
    // One of these survives. Under axe, each twig entry has a zero in one of its numbers and the
    // last entry has no item, which leaves log. The fists entry has an effectiveness of 0, and the
    // third names no weapon type.
    tree->harvestEffectivenesses = {
        {axe, 1, {{log, 0.1f, 3}, {twig, 0.5f, 0}, {twig, 0, 5}, {{}, 1, 1}}},
        {fists, 0, {{twig, 1, 1}}},
        {{}, 2, {{twig, 1, 1}}},
    };
    const auto& effectivenesses = tree->CacheHarvestEffectivenesses();
    ASSERT_EQ(effectivenesses.size(), 1u);
    EXPECT_TRUE(effectivenesses.contains(axe));
    const auto& items = tree->CacheHarvestItems();
    ASSERT_EQ(items.size(), 1u);
    const HarvestItemRandomizer& fromAxe = items.at(axe);
    ASSERT_EQ(fromAxe.GetWeights().size(), 1u);
    EXPECT_TRUE(fromAxe.GetWeights().begin()->first.item == log);
    // The weight of 0.1 matters relative to other items, not as a chance of getting nothing, so a
    // lone entry is picked.
    EXPECT_TRUE(fromAxe.TakeOne(7).item == log);
    EXPECT_TRUE(tree->CacheSkillHarvestItems().empty());
}

TEST_F(HarvestableTest, ALaterEntryOfAWeaponTypeReplacesTheEarlierAndPicksRepeatBySeed)
{
    tree->harvestEffectivenesses = {{axe, 1, {{log, 1, 1}}}, {axe, 2, {{log, 1, 1}, {twig, 1, 3}}}};
    // The second axe entry replaces the first outright: the result is 2, not the sum of 3, and its
    // item list is the one used for picking.
    EXPECT_EQ(tree->CacheHarvestEffectivenesses().at(axe).damageEffectiveness, 2);
    const HarvestItemRandomizer& picks = tree->CacheHarvestItems().at(axe);
    std::set<std::string> seen;
    // Enough seeds are tried for both items to turn up; a single seed would show just one.
    for (int seed = 1; seed < 200; ++seed) {
        const ItemDropForHarvestable drop = picks.TakeOne(seed);
        ASSERT_TRUE(drop.item);
        EXPECT_TRUE(drop.item == picks.TakeOne(seed).item);
        seen.insert(drop.item->Id());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"log", "twig"}));
    // Built once: later changes to the authored entries do not reach the lookups.
    tree->harvestEffectivenesses.clear();
    EXPECT_EQ(tree->CacheHarvestEffectivenesses().size(), 1u);
}

TEST_F(HarvestableTest, RegisteringANodeRegistersItsWeaponTypesAndItems)
{
    tree->harvestEffectivenesses = {{axe, 1, {{log, 1, 1}}}};
    const Engine::Ref<Harvestable> nodes[] = {tree};
    // Registration follows the authored entries: the axe and the log are found through the tree
    // alone.
    GameInstance::AddHarvestables(nodes);
    EXPECT_TRUE(GameInstance::WeaponTypes().contains(axe->DataId()));
    EXPECT_TRUE(GameInstance::Items().contains(log->DataId()));
}

}  // namespace
