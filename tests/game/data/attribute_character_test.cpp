/*
 * Checks how attributes and character classes turn an amount or a level into stats, resistances
 * and attribute points. AttributeExtensions takes either one attribute with an amount or a whole
 * map that it sums, while a class reads its own level tables. Stats scale with the fractional
 * amount, but element contributions first round it up to a level. Entries with a null attribute
 * are skipped.
 */
#include "data_fixtures.h"

#include "game/data/base_character.h"
#include "game/instance/exp_table.h"
#include "game/instance/language.h"

#include <gtest/gtest.h>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;

/// A character class with no skills of its own; the real kinds live with players and monsters.
class FixtureClass : public BaseCharacter {
public:
    // Returns a reference, so the map has to be a member that lives as long as the class object.
    const SkillLevelMap& CacheSkillLevels() override { return _skills; }

private:
    SkillLevelMap _skills;
};

class AttributeTest : public DataTest {
protected:
    // GoogleTest builds a new fixture object for each test, so fields set on this attribute do not
    // leak into the next one.
    Engine::Ref<Attribute> endurance = Make<Attribute>("endurance");
};

TEST_F(AttributeTest, StatsScaleWithTheFractionalAmount)
{
    endurance->statsIncreaseEachLevel.hp = 10;
    endurance->statsIncreaseEachLevel.stamina = 2;
    // 10 hp times 2.5 is 25: the amount is not rounded here, unlike for the element contributions.
    EXPECT_EQ(AttributeExtensions::GetStats(endurance.Get(), 2.5f).hp, 25);
    EXPECT_EQ(AttributeExtensions::GetStats(nullptr, 2.5f), CharacterStats::Empty);
    const AttributeMap amounts = {{endurance, 3}, {Engine::Ref<Attribute>(), 9}};
    // Only endurance counts, 3 * 2 = 6. The entry with the null attribute and amount 9 adds
    // nothing.
    EXPECT_EQ(AttributeExtensions::GetStats(&amounts).stamina, 6);
}

TEST_F(AttributeTest, ElementContributionsReadTheAmountRoundedUpAsALevel)
{
    // An entry without an element counts for the default one, which is why the results are read at
    // physical.
    endurance->increaseResistances = {{{}, {0.1f, 0.05f, {}}}};
    // Level 3 of 0.1 + 0.05 per level beyond the first.
    EXPECT_FLOAT_EQ(AttributeExtensions::GetIncreaseResistances(endurance.Get(), 2.1f).at(physical), 0.2f);
    // Level 0 extends the line one step below the first level: 0.1 - 0.05 = 0.05.
    EXPECT_FLOAT_EQ(AttributeExtensions::GetIncreaseResistances(endurance.Get(), 0).at(physical), 0.05f);
    const AttributeMap amounts = {{endurance, 1}, {Make<Attribute>("luck"), 1}};
    EXPECT_EQ(AttributeExtensions::GetIncreaseResistances(&amounts).size(), 1u);
    EXPECT_TRUE(AttributeExtensions::GetIncreaseArmors(endurance.Get(), 1).empty());
}

TEST_F(AttributeTest, ACharacterClassReadsItsLevelTables)
{
    const auto survivor = Make<FixtureClass>("survivor");
    EXPECT_TRUE(survivor->GetCharacterAttributes(5).empty());
    survivor->attributes = {{endurance, {5, 1, {}}}, {{}, {100, 0, {}}}};
    survivor->stats.baseStats.hp = 100;
    survivor->stats.statsIncreaseEachLevel.hp = 10;
    const AttributeMap attributes = survivor->GetCharacterAttributes(3);
    // The row with no attribute and a base of 100 is dropped, not stored under a null key.
    ASSERT_EQ(attributes.size(), 1u);
    // Level 3 is two steps past the first: 5 + 2 * 1 = 7, and for hp below 100 + 2 * 10 = 120.
    EXPECT_EQ(attributes.at(endurance), 7);
    EXPECT_EQ(survivor->GetCharacterStats(3).hp, 120);

    survivor->defaultStory = "A nurse who stayed behind.";
    survivor->languageSpecificStories = {LanguageData{"DE", ""}};
    EXPECT_EQ(survivor->Story(), "A nurse who stayed behind.");

    // Without a table of its own the class reads the game's default one.
    EXPECT_FALSE(survivor->ExpTable());
    instance->expTable = Engine::DataAsset::Create<ExpTable>("default_exp");
    EXPECT_EQ(survivor->ExpTable(), instance->expTable);
    survivor->expTable = Engine::DataAsset::Create<ExpTable>("survivor_exp");
    // The class's own table wins even though the instance's default is still set. The lookup
    // happens at each call, since both assignments show at once.
    EXPECT_EQ(survivor->ExpTable(), survivor->expTable);
}

}  // namespace
