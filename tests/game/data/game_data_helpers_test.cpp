/*
 * Checks the arithmetic that folds lists of game data records into maps keyed by asset, along with
 * the normalising and rolling of random amounts. The combining calls write into a map owned by the
 * caller and add to what it already holds, so a test starts from an empty map or reuses one
 * deliberately. Multiplying works the other way and can remove keys. The random tests seed their
 * generators first, which makes the sets they observe repeatable.
 */
#include "data_fixtures.h"

#include "engine/base/random.h"
#include "game/data/game_data_helpers.h"
#include "game/data/pet_skill.h"
#include "game/data/skills/skill.h"
#include "game/data/world/monster_character.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;

// GoogleTest builds a new fixture object for each test, so these assets are created afresh and a
// change to one does not reach the next test.
class GameDataHelpersTest : public DataTest {
protected:
    Engine::Ref<Attribute> strength = Make<Attribute>("strength");
    Engine::Ref<Attribute> dexterity = Make<Attribute>("dexterity");
    Engine::Ref<DamageElement> fire = Make<DamageElement>("fire");
    Engine::Ref<DamageElement> water = Make<DamageElement>("water");
};

TEST_F(GameDataHelpersTest, EmptyKeysAreSkippedButDamageFallsBackToTheDefaultElement)
{
    AttributeMap attributes;
    // For attributes a null key means there is nothing to add. For damage, below, a null element
    // stands for the default one, so the amount is kept under physical.
    GameDataHelpers::CombineAttributes(attributes, {Engine::Ref<Attribute>(), 5.0f});
    EXPECT_TRUE(attributes.empty());

    DamageElementMap inflictions;
    GameDataHelpers::CombineDamageInflictions(inflictions, {Engine::Ref<DamageElement>(), 0.5f});
    ASSERT_EQ(inflictions.size(), 1u);
    EXPECT_TRUE(inflictions.begin()->first == physical);

    DamageMap damages;
    const DamageAmount noElement{{}, {1, 2}};
    // The rate scales both ends of the range: {1, 2} times 2 gives {2, 4}.
    GameDataHelpers::CombineDamages(std::span(&noElement, 1), damages, 2);
    EXPECT_EQ(damages.at(physical), (MinMaxFloat{2, 4}));
}

TEST_F(GameDataHelpersTest, RecordsOfOneKeySumUpInOrder)
{
    const std::vector<AttributeAmount> amounts = {{strength, 2}, {dexterity, 1}, {strength, 3}};
    AttributeMap result;
    // Strength gives (2 + 3) * 2 = 10 and dexterity 1 * 2 = 2. The repeated strength record does
    // not move its key, which stays first in the map.
    GameDataHelpers::CombineAttributes(amounts, result, 2);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result.at(strength), 10);
    EXPECT_TRUE(result.begin()->first == strength);

    AttributeMap merged;
    GameDataHelpers::CombineAttributes(merged, &result);
    // Merging the same map a second time adds again instead of overwriting, so dexterity goes from
    // 2 to 4.
    GameDataHelpers::CombineAttributes(merged, &result);
    EXPECT_EQ(merged.at(dexterity), 4);
}

TEST_F(GameDataHelpersTest, MultiplyingByAMapKeepsOnlySharedKeys)
{
    AttributeMap result = {{strength, 2}, {dexterity, 3}};
    AttributeMap multipliers = {{strength, 1.5f}};
    // Strength becomes 2 * 1.5 = 3. Dexterity has no multiplier and is removed; a missing key is
    // not read as a factor of 1.
    GameDataHelpers::MultiplyAttributes(result, &multipliers);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.at(strength), 3);

    AttributeMap disjoint = {{dexterity, 2}};
    GameDataHelpers::MultiplyAttributes(result, &disjoint);
    EXPECT_TRUE(result.empty());

    AttributeMap some = {{strength, 2}};
    const AttributeMap empty;
    GameDataHelpers::MultiplyAttributes(some, &empty);
    EXPECT_TRUE(some.empty());
    AttributeMap other = {{strength, 2}};
    // A null multiplier map acts like an empty one and clears the result. A caller that wants the
    // values left alone has to skip the call.
    GameDataHelpers::MultiplyAttributes(other, nullptr);
    EXPECT_TRUE(other.empty());

    AttributeMap single = {{strength, 2}};
    // The overload for a single pair differs from the map one: a key that is not in the map
    // neither gets inserted nor removes the others.
    GameDataHelpers::MultiplyAttributes(single, {dexterity, 4.0f});
    EXPECT_EQ(single.size(), 1u);
}

TEST_F(GameDataHelpersTest, IntegerValuesScaledByARateRoundUp)
{
    const auto gold = Make<Currency>("scrap");
    const std::vector<CurrencyAmount> prices = {{gold, 5}};
    CurrencyMap currencies;
    // 5 * 0.5 = 2.5 is rounded up to 3. The skill level below does the same, with 3 * 0.5 = 1.5
    // giving 2.
    GameDataHelpers::CombineCurrencies(prices, currencies, 0.5f);
    EXPECT_EQ(currencies.at(gold), 3);
    EXPECT_EQ(GameDataHelpers::ToKeyValuePair(SkillLevel{{}, 3}, 0.5f).second, 0);  // no skill: the empty pair
    const auto kick = Make<Skill>("kick");
    const std::vector<SkillLevel> skills = {{kick, 3}};
    SkillLevelMap skillLevels;
    GameDataHelpers::CombineSkills(skills, skillLevels, 0.5f);
    EXPECT_EQ(skillLevels.at(kick), 2);
    const auto bandage = MakeItem("bandage");
    // The last number of the record is the amount, so the map receives 2 and the 5 plays no part.
    const std::vector<ItemAmount> items = {{bandage, 5, 2}};
    ItemAmountMap itemMap;
    GameDataHelpers::CombineItems(items, itemMap);
    EXPECT_EQ(itemMap.at(bandage), 2);
}

TEST_F(GameDataHelpersTest, AMonstersSkillsSumByTheirLevelsUnscaledAndSkipTheEmpty)
{
    const auto bite = Make<Skill>("bite");
    const auto roar = Make<Skill>("roar");
    // Bite sums to 2 + 3 = 5 although its first record also carries 0.5, and the record without a
    // skill adds nothing.
    const std::vector<MonsterSkill> skills = {{bite, 2, 0.5f, 0}, {{}, 4, 1, 0}, {roar, 1, 1, 0.3f}, {bite, 3, 1, 0}};
    SkillLevelMap skillLevels;
    GameDataHelpers::CombineSkills(skills, skillLevels);
    EXPECT_EQ(skillLevels.size(), 2u);
    EXPECT_EQ(skillLevels.at(bite), 5);
    EXPECT_EQ(skillLevels.at(roar), 1);

    // A pet's skills combine the same way; the experience table plays no part.
    const std::vector<PetSkill> petSkills = {{{}, bite, 1}, {{}, {}, 7}, {{}, bite, 2}};
    SkillLevelMap petLevels;
    GameDataHelpers::CombineSkills(petSkills, petLevels);
    EXPECT_EQ(petLevels.size(), 1u);
    EXPECT_EQ(petLevels.at(bite), 3);
}

TEST_F(GameDataHelpersTest, CurrencyRandomAmountIsNormalisedSoItNeverFails)
{
    struct Row {
        int min, max, normalMin, normalMax;
        std::set<int> draws;
    };
    // A minimum of 0 takes the maximum, so 0..10 gives 10..10; a maximum below the minimum is
    // raised to it, so 5..2 gives 5..5; and 0..0 becomes 1..1. The upper bound is left out of the
    // draw, so 2..5 yields 2, 3 and 4, while equal bounds return that value.
    const Row rows[] = {
        {0, 10, 10, 10, {10}}, {2, 5, 2, 5, {2, 3, 4}}, {5, 2, 5, 5, {5}}, {0, 0, 1, 1, {1}}, {3, 3, 3, 3, {3}}};
    Engine::Random::InitState(7);
    for (const Row& row : rows) {
        const CurrencyRandomAmount amount{{}, row.min, row.max};
        int min = 0;
        int max = 0;
        amount.GetMinMaxAmount(min, max);
        EXPECT_EQ(min, row.normalMin) << row.min << ".." << row.max;
        EXPECT_EQ(max, row.normalMax) << row.min << ".." << row.max;
        std::set<int> seen;
        for (int i = 0; i < 300; ++i)
            seen.insert(amount.GetRandomedAmount());
        EXPECT_EQ(seen, row.draws) << row.min << ".." << row.max;
    }
}

TEST_F(GameDataHelpersTest, SeededRollsRepeatAndExcludeTheUpperLevel)
{
    const SkillRandomLevel level{{}, 1, 3, 1};
    std::set<int> seen;
    // A new generator per seed checks the first rolls of many sequences rather than a long run of
    // one.
    for (int seed = 0; seed < 100; ++seed) {
        Engine::SeededRandom random(seed);
        ASSERT_TRUE(level.Apply(random));
        seen.insert(level.GetRandomedAmount(random).level);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));

    const AttributeRandomAmount bonus{strength, 1, 5, 0.5f};
    Engine::SeededRandom first(42);
    Engine::SeededRandom second(42);
    // Both generators must make the same calls in the same order. An extra roll on one of them
    // would shift its sequence, and the amounts compared next could differ.
    EXPECT_EQ(bonus.Apply(first), bonus.Apply(second));
    EXPECT_EQ(bonus.GetRandomedAmount(first).amount, bonus.GetRandomedAmount(second).amount);
    Engine::SeededRandom never(1);
    EXPECT_FALSE((AttributeRandomAmount{strength, 1, 5, 0}.Apply(never)));
}

TEST_F(GameDataHelpersTest, SumsAndEffectiveness)
{
    EXPECT_EQ(GameDataHelpers::GetSumDamages(nullptr), (MinMaxFloat{0, 0}));
    const DamageMap damages = {{fire, {1, 2}}, {water, {3, 5}}};
    // The ends are summed separately: 1 + 3 = 4 and 2 + 5 = 7.
    EXPECT_EQ(GameDataHelpers::GetSumDamages(&damages), (MinMaxFloat{4, 7}));

    const AttributeMap effectiveness = {{strength, 2}};
    const AttributeMap character = {{strength, 10}, {dexterity, 4}};
    // Strength contributes 10 * 2 = 20. Dexterity has no effectiveness entry and contributes
    // nothing.
    EXPECT_EQ(GameDataHelpers::GetEffectivenessDamage(&effectiveness, &character), 20);
    EXPECT_EQ(GameDataHelpers::GetEffectivenessDamage(nullptr, &character), 0);
    // The bonus of 20 is added to both ends of {1, 3}, giving {21, 23}, and the missing element
    // again resolves to physical.
    const auto withEffectiveness =
        GameDataHelpers::GetDamageWithEffectiveness(&effectiveness, &character, DamageAmount{{}, {1, 3}});
    EXPECT_TRUE(withEffectiveness.first == physical);
    EXPECT_EQ(withEffectiveness.second, (MinMaxFloat{21, 23}));
}

}  // namespace
