/*
 * Pins the numbers of the default rule: hit chance, fall damage, rewards, wear, tax, weight and PK
 * tiers. The pure formulas are free functions, called with plain values and without any game set
 * up. The fixture tests go through a rule asset instead, and those that work on item entries first
 * register the items with GameInstance, because an entry refers to its item by data id. Some tests
 * flip a switch on the rule midway, so their later expectations depend on the lines before.
 */
#include "game/rules/default_gameplay_rule.h"
#include "game/character/character_data.h"
#include "game/character/character_item.h"
#include "game/data/character_stats.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/usable_items.h"
#include "game/entities/player/dealing_character_items.h"
#include "rules_fixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace Korvane::Testing {
namespace {

using namespace DefaultGameplayRuleMath;

class DefaultGameplayRuleTest : public RulesTest {
protected:
    Engine::Ref<DefaultGameplayRule> rule = Engine::DataAsset::Create<DefaultGameplayRule>("rule");
};

TEST(DefaultGameplayRuleMathTest, HitChanceFollowsAccuracyEvasionAndLevels)
{
    // The rows fit 2 × accuracy / (accuracy + evasion) × attacker level / (attacker level +
    // receiver level), held between 0.05 and 0.95. Without accuracy the first share counts as 1,
    // so level 1 against 10 gives 2 × 1/11. Accuracy 1 against evasion 1000 gives about 0.001,
    // which is raised to 0.05.
    struct Case {
        float accuracy, evasion;
        std::int32_t attackerLevel, receiverLevel;
        float expected;
    };
    const Case cases[] = {
        {0, 50, 5, 5, 0.95f},                                  // no accuracy at equal levels: 2 × 0.5 = 1, clamped
        {0, 50, 1, 10, 2.0f / 11.0f},                          // no accuracy, level 1 against 10
        {100, 100, 7, 7, 0.5f},       {1, 1000, 1, 1, 0.05f},  // clamped below
        {100, 100, 0, 9, 0.95f},                               // a zero level leaves levels out: 1, clamped
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HitChance(c.accuracy, c.evasion, c.attackerLevel, c.receiverLevel), c.expected, 1e-5f)
            << c.accuracy << " " << c.evasion << " " << c.attackerLevel << " " << c.receiverLevel;
}

TEST(DefaultGameplayRuleMathTest, FallDamageScalesAndSurvivesAnEmptyRange)
{
    // The arguments are the distance fallen, the minimum and maximum distance, max HP and the
    // absorbed share. Here (12.5 - 5) / (20 - 5) = 0.5 of 200 HP is 100, and absorbing a quarter
    // of that leaves 75.
    EXPECT_EQ(FallDamage(12.5f, 5, 20, 200, 0), 100);
    EXPECT_EQ(FallDamage(12.5f, 5, 20, 200, 0.25f), 75);
    EXPECT_EQ(FallDamage(5, 5, 20, 200, 0), 0);
    EXPECT_EQ(FallDamage(4.9f, 5, 20, 200, 0), 0);
    EXPECT_EQ(FallDamage(35, 5, 20, 200, 0), 400);   // beyond the maximum: more than max HP
    EXPECT_EQ(FallDamage(12.5f, 5, 20, 200, 2), 0);  // over-absorption never heals
    // Equal or reversed distances would divide by zero: a fall that reaches the minimum deals max HP.
    EXPECT_EQ(FallDamage(5, 5, 5, 200, 0), 200);
    // The minimum still decides when the range is reversed: 9 falls short of 10 and costs nothing,
    // while 10 reaches it and deals the full 200, which absorption halves to 100.
    EXPECT_EQ(FallDamage(9, 10, 5, 200, 0), 0);
    EXPECT_EQ(FallDamage(10, 10, 5, 200, 0.5f), 100);
    // Worked in single precision like the authored absorption: 0.7 of 100 absorbed leaves 30, not 31.
    EXPECT_EQ(FallDamage(20, 5, 20, 100, 0.7f), 30);
}

TEST(DefaultGameplayRuleMathTest, RewardsSaturateAndDeathNeverPays)
{
    EXPECT_EQ(ScaleReward(10, 1, 1.5f), 15);
    EXPECT_EQ(ScaleReward(10, 1, 1.1f), 11);  // single precision: a double product of 1.1f rounds up to 12
    // 7 × 0.5 is 3.5 and becomes 4: a fraction of a reward is rounded up. The guild bonus below
    // does the same, as 10 percent on 15 makes 16.5 and pays 17.
    EXPECT_EQ(ScaleReward(7, 0.5f, 1), 4);
    EXPECT_EQ(AddGuildBonus(15, 10), 17);
    // The product is far outside 32 bits, so the result stops at the type's limit instead of
    // wrapping to the other sign. Negative rewards stop at the lower limit in the same way.
    EXPECT_EQ(ScaleReward(std::numeric_limits<std::int32_t>::max(), 3, 2), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ScaleReward(std::numeric_limits<std::int32_t>::min(), 3, 2), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(AddGuildBonus(std::numeric_limits<std::int32_t>::max() - 1, 50),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_FLOAT_EQ(ExpLostPercentage(2, 0), 2);
    // The reduction takes a share of the loss: 2 × (1 - 0.25) = 1.5.
    EXPECT_FLOAT_EQ(ExpLostPercentage(2, 0.25f), 1.5f);
    EXPECT_FLOAT_EQ(ExpLostPercentage(2, 1.5f), 0);  // a guild reduction above 1 no longer gives exp
}

TEST(DefaultGameplayRuleMathTest, EquipmentStatsRateSteps)
{
    // Each step needs more than its threshold: 51 of 100 still gives the full rate, while exactly
    // 50 already drops to 0.75. The other edges, at 30, 15 and 5, are tested from both sides too.
    const std::pair<float, float> cases[] = {{100, 1},   {51, 1},     {50, 0.75f}, {31, 0.75f}, {30, 0.5f},
                                             {16, 0.5f}, {15, 0.25f}, {6, 0.25f},  {5, 0},      {0, 0}};
    for (const auto& [durability, expected] : cases)
        EXPECT_FLOAT_EQ(EquipmentStatsRate(durability, 100), expected) << durability;
    // A maximum of 0 leaves no ratio to form, and such an item keeps its full stats.
    EXPECT_FLOAT_EQ(EquipmentStatsRate(0, 0), 1);
}

TEST_F(DefaultGameplayRuleTest, ResistanceIsCappedAndArmourDividesTheRest)
{
    // With the cap at 0.5, a resistance of 0.8 counts as 0.5 and halves the 100 damage. The 100
    // armour of the second call then halves the remaining 50 to 25. That call passes no element,
    // and the physical entries still apply.
    physical->maxResistanceAmount = 0.5f;
    DamageElementMap resistances{{physical, 0.8f}};
    DamageElementMap armors{{physical, 100}};
    EXPECT_FLOAT_EQ(rule->GetDamageReducedByResistance(resistances, {}, 100, physical.Get()), 50);
    EXPECT_FLOAT_EQ(rule->GetDamageReducedByResistance(resistances, armors, 100, nullptr), 25);
    // Negative armour does not raise the damage, unlike the negative resistance in the next check,
    // where -0.5 adds half and gives 150.
    EXPECT_FLOAT_EQ(rule->GetDamageReducedByResistance({}, DamageElementMap{{physical, -50}}, 100, physical.Get()),
                    100);
    EXPECT_FLOAT_EQ(rule->GetDamageReducedByResistance(DamageElementMap{{physical, -0.5f}}, {}, 100, nullptr), 150);
    EXPECT_FLOAT_EQ(rule->GetDamageReducedByResistance({}, {}, 100, nullptr), 100);
}

TEST_F(DefaultGameplayRuleTest, WearByHitTypeAndStatsRateFollowDurabilitySwitch)
{
    struct Case {
        CombatAmountType type;
        float weapon, shield, armor;
    };
    const Case cases[] = {{CombatAmountType::Miss, 0, 0, 0},
                          {CombatAmountType::NormalDamage, 0.5f, 0.5f, 0.1f},
                          {CombatAmountType::CriticalDamage, 0.75f, 0.5f, 0.15f},
                          {CombatAmountType::BlockedDamage, 0.5f, 0.75f, 0.15f},
                          {CombatAmountType::FallDamage, 0.5f, 0.5f, 0.1f}};
    for (const Case& c : cases) {
        // Starting at -1, a value no row expects, shows that all three outputs are written, even
        // the zeros of a miss.
        float weapon = -1, shield = -1, armor = -1;
        rule->GetDecreaseDurabilityAmount(c.type, weapon, shield, armor);
        EXPECT_FLOAT_EQ(weapon, c.weapon);
        EXPECT_FLOAT_EQ(shield, c.shield);
        EXPECT_FLOAT_EQ(armor, c.armor);
    }

    auto armorItem = Make<ArmorItem>("plate");
    armorItem->maxDurability = 100;
    std::vector<Engine::Ref<BaseItem>> items{armorItem};
    GameInstance::AddItems(items);
    // The entry holds only the current durability; the maximum of 100 comes from the registered
    // item. 30 of 100 sits on the edge of a step and therefore gives 0.5, not 0.75.
    CharacterItem entry = CharacterItem::Create(*armorItem);
    entry.durability = 30;
    EXPECT_FLOAT_EQ(rule->GetEquipmentStatsRate(entry), 0.5f);

    // With durability switched off, the same worn entry counts as intact and a critical hit wears
    // nothing. The outputs again start at -1, so a sum of 0 means they were overwritten.
    rule->disableDurability = true;
    EXPECT_FLOAT_EQ(rule->GetEquipmentStatsRate(entry), 1);
    float weapon = -1, shield = -1, armor = -1;
    rule->GetDecreaseDurabilityAmount(CombatAmountType::CriticalDamage, weapon, shield, armor);
    EXPECT_EQ(weapon + shield + armor, 0);
}

TEST_F(DefaultGameplayRuleTest, DealingTaxCountsStacksAndSkipsWhatCannotBeRead)
{
    auto gem = Make<JunkItem>("gem");
    gem->sellPrice = 100;
    gem->maxStack = 20;
    auto odd = Make<JunkItem>("odd");
    odd->sellPrice = 100;
    odd->maxStack = 0;
    std::vector<Engine::Ref<BaseItem>> items{gem, odd};
    GameInstance::AddItems(items);

    // Ten gems are half a stack of 20. At a tax of 5 for a full stack that is 2.5, rounded up to
    // 3. Counting by stacks, the half stack is charged as a whole one, hence 5 below.
    DealingCharacterItems offered{CharacterItem::Create(*gem, 1, 10)};
    EXPECT_EQ(rule->GetDealingTax(offered), 3);
    rule->calculateTaxByStackedItems = true;
    EXPECT_EQ(rule->GetDealingTax(offered), 5);
    rule->calculateTaxByStackedItems = false;

    DealingCharacterItems withUnknowns{CharacterItem::Create(*gem, 1, 10), CharacterItem::Create(12345, 1, 3),
                                       CharacterItem::Create(*odd, 1, 2)};
    // The unregistered entry adds nothing; a max stack of 0 counts as 1: 0.5 × 5 + 2 × 5 = 12.5.
    EXPECT_EQ(rule->GetDealingTax(withUnknowns), 13);
}

TEST_F(DefaultGameplayRuleTest, WeightSlotsBattlePointsAndPkTiers)
{
    auto stone = Make<JunkItem>("stone");
    stone->weight = 2;
    auto helm = Make<ArmorItem>("helm");
    helm->weight = 3;
    std::vector<Engine::Ref<BaseItem>> items{stone, helm};
    GameInstance::AddItems(items);
    instance->baseSlotLimit = 4;

    CharacterData character;
    character.NonEquipItems().Add(CharacterItem::Create(*stone, 1, 5));
    character.EquipItems().Add(CharacterItem::Create(*helm));
    CharacterStats stats;
    stats.weightLimit = 40;
    stats.slotLimit = 6.9f;
    // Carried and worn items both count, and amounts multiply: 5 × 2 + 1 × 3 = 13.
    EXPECT_FLOAT_EQ(rule->GetTotalWeight(character, stats), 13);
    EXPECT_FLOAT_EQ(rule->GetLimitWeight(character, stats), 40);
    // The slot limit adds the game's base to the character's stat and drops the fraction: 4 + 6.9
    // gives 10.
    EXPECT_EQ(rule->GetLimitSlot(character, stats), 10);

    stats = {};
    stats.hp = 100;
    stats.accuracy = 2;
    stats.atkSpeed = 1;
    EXPECT_FLOAT_EQ(rule->GetBattlePointFromCharacterStats(stats), 100 * 5 + 2 * 10 + 10);

    // Two tiers share the minimum 0, and itemDecreaseMax serves as a tag to tell them apart.
    // Sorting must be ascending and keep equal tiers in their authored order, so low stays ahead
    // of alsoLow.
    PkData low, high, alsoLow;
    high.minPkPoint = 50;
    low.minPkPoint = 0;
    low.itemDecreaseMax = 1;
    alsoLow.minPkPoint = 0;
    alsoLow.itemDecreaseMax = 2;
    rule->pkDatas = {high, low, alsoLow};
    const std::vector<PkData>& sorted = rule->SortedPkDatas();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].itemDecreaseMax, 1);
    EXPECT_EQ(sorted[1].itemDecreaseMax, 2);
    EXPECT_EQ(sorted[2].minPkPoint, 50);
}

TEST_F(DefaultGameplayRuleTest, PkWarningNamesTheHours)
{
    // No field of the rule is set here, so 48 is what its defaults produce. Just this fragment is
    // compared, which leaves the rest of the wording free to change.
    EXPECT_NE(std::string(rule->GetTurnPkOnWarningMessage()).find("after 48 hours"), std::string::npos);
}

}  // namespace
}  // namespace Korvane::Testing
