/*
 * Checks how buff definitions become calculated values, for a single buff, for the sum over
 * several skills and for an equipment item. The tests build a calculated object, read its getters
 * and compare them with values worked out by hand or, for the random part of an item, with a
 * separately built random bonus. The extension hooks are static function pointers, so what they
 * record lives in static members of the fixture, which SetUp clears before each test.
 */
#include "game/rules/caches/calculated_buff.h"

#include "rules_fixtures.h"

#include "game/character/character_item.h"
#include "game/data/buff.h"
#include "game/data/items/usable_items.h"
#include "game/data/skills/skill.h"
#include "game/data/status_effect.h"
#include "game/rules/caches/calculated_item_buff.h"
#include "game/rules/caches/calculated_item_random_bonus.h"
#include "game/rules/caches/record_caches.h"

#include <gtest/gtest.h>

#include <vector>

namespace calculated_buffs_test {

using namespace Korvane;

class CalculatedBuffsTest : public Testing::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        strength = Make<Attribute>("strength");
        poison = Make<StatusEffect>("poison");
        s_buildsSeen.clear();
        s_itemBuilds = 0;
    }

    /// A passive skill whose buff lasts `seconds` and stacks `stacks` times, adding `power` strength.
    Engine::Ref<Skill> PassiveSkill(const std::string& name, float seconds, std::int32_t stacks, float power)
    {
        auto skill = Make<Skill>(name);
        skill->skillType = SkillType::Passive;
        skill->buff.duration.baseAmount = seconds;
        skill->buff.maxStack.baseAmount = stacks;
        // The second number is the growth per level; at 0 the strength stays at `power` whatever
        // level the skill is given.
        skill->buff.increaseAttributes = {{strength, {power, 0, {}}}};
        return skill;
    }

    // The values are copied out while the hook runs, because the same CalculatedBuff may be built
    // again afterwards and would then show other numbers.
    struct Seen {
        bool hasDefinition;
        float duration;
        std::size_t attributes;
    };
    // Static, so that its address can be assigned to the hook as a plain function pointer with no
    // fixture object behind it.
    static void RecordBuild(CalculatedBuff& buff)
    {
        s_buildsSeen.push_back({buff.GetBuff() != nullptr, buff.GetDuration(), buff.GetIncreaseAttributes().size()});
    }
    static void CountItemBuild(CalculatedItemBuff&) { ++s_itemBuilds; }

    static inline std::vector<Seen> s_buildsSeen;
    static inline int s_itemBuilds = 0;
    Engine::Ref<Attribute> strength;
    Engine::Ref<StatusEffect> poison;
};

// Each build evaluates the definition afresh at its level: nothing is left over from an earlier level, and entries
// of one key add up.
TEST_F(CalculatedBuffsTest, ABuildEvaluatesItsLevelAndSumsEntriesOfOneKey)
{
    Buff buff;
    // A value at level n is its base plus its growth times n - 1, so at level 5 the duration is 10
    // + 2 * 4 = 18.
    buff.duration = {10, 2, {}};
    buff.recoveryHp = {5, 1, {}};
    // A fractional growth ends in a whole number of stacks: 1 + 0.5 * 4 = 3 at level 5.
    buff.maxStack = {1, 0.5f, {}};
    buff.increaseStats.baseStats.hp = 20;
    buff.increaseStats.statsIncreaseEachLevel.hp = 5;
    // The two strength entries give 1 + 2 = 3 at level 1 and 5 + 2 = 7 at level 5. The third has
    // an empty key, and its 50 must not turn up anywhere.
    buff.increaseAttributes = {{strength, {1, 1, {}}}, {strength, {2, 0, {}}}, {{}, {50, 0, {}}}};
    buff.increaseStatusEffectResistances = {{poison, {0.1f, 0.1f, {}}}};
    buff.removeBuffWhenAttackedChance = {0.25f, 0, {}};

    struct Case {
        std::int32_t level;
        float duration;
        std::int32_t recoveryHp;
        std::int32_t maxStack;
        float hp;
        float strength;
        float poisonResistance;
    };
    // One object is used for all cases, and the level 1 case returns after level 5, so a value
    // left over from the higher level would fail the last pass.
    CalculatedBuff calculated;
    for (const Case& c :
         {Case{1, 10, 5, 1, 20, 3, 0.1f}, Case{5, 18, 9, 3, 40, 7, 0.5f}, Case{1, 10, 5, 1, 20, 3, 0.1f}}) {
        calculated.Build(&buff, c.level);
        EXPECT_EQ(calculated.GetLevel(), c.level);
        EXPECT_FLOAT_EQ(calculated.GetDuration(), c.duration) << "level " << c.level;
        EXPECT_EQ(calculated.GetRecoveryHp(), c.recoveryHp) << "level " << c.level;
        EXPECT_EQ(calculated.MaxStack(), c.maxStack) << "level " << c.level;
        EXPECT_FLOAT_EQ(calculated.GetIncreaseStats().hp, c.hp) << "level " << c.level;
        ASSERT_EQ(calculated.GetIncreaseAttributes().size(), 1u) << "an entry without attribute is skipped";
        EXPECT_FLOAT_EQ(calculated.GetIncreaseAttributes().at(strength), c.strength) << "level " << c.level;
        EXPECT_FLOAT_EQ(calculated.GetIncreaseStatusEffectResistances().at(poison), c.poisonResistance);
        EXPECT_FLOAT_EQ(calculated.GetRemoveBuffWhenAttackedChance(), 0.25f);
    }
}

// The sum form adds the buffs of several skills at their own levels, pairing skills and levels by position.
TEST_F(CalculatedBuffsTest, TheSumFormAddsTheBuffsOfSkillsWithABuff)
{
    auto quick = PassiveSkill("quick", 10, 2, 1);
    auto tough = PassiveSkill("tough", 5, 3, 4);
    // Tough lasts 5 + 1 * 2 = 7 seconds at level 3.
    tough->buff.duration.amountIncreaseEachLevel = 1;
    auto strike = Make<Skill>("strike");  // active and no buff kind: no buff
    // A large duration, so the total would be far off if this skill were counted.
    strike->buff.duration.baseAmount = 100;

    CalculatedBuff sum;
    // The empty reference and `strike` add nothing but still use up their levels. If they were
    // dropped before pairing, `tough` would get level 1 and last 5 seconds instead of 7. What
    // counts is quick at level 1 and tough at level 3: stacks 2 + 3 = 5, strength 1 + 4 = 5.
    sum.Build({quick, Engine::Ref<BaseSkill>{}, strike, tough, quick}, {1, 1, 1, 3});
    ASSERT_NE(sum.GetBuff(), nullptr);
    EXPECT_FLOAT_EQ(sum.GetDuration(), 10 + 7) << "the fifth skill has no level and is not read";
    EXPECT_EQ(sum.MaxStack(), 5);
    EXPECT_FLOAT_EQ(sum.GetIncreaseAttributes().at(strength), 5);

    CalculatedBuff none;
    none.Build({strike, Engine::Ref<BaseSkill>{}}, {4, 4});
    // This differs from building with a null definition, after which GetBuff() returns null, as
    // the hook test below shows.
    ASSERT_NE(none.GetBuff(), nullptr) << "the sum form holds an empty definition";
    EXPECT_FLOAT_EQ(none.GetBuff()->duration.baseAmount, 0);
    EXPECT_TRUE(none.GetBuff()->increaseAttributes.empty());
    EXPECT_FLOAT_EQ(none.GetDuration(), 0);
    EXPECT_EQ(none.MaxStack(), 0);
    EXPECT_TRUE(none.GetIncreaseAttributes().empty());
}

// The extension hook sees the finished values of every build, with or without a definition, and of the sum form.
TEST_F(CalculatedBuffsTest, TheBuildHookSeesEveryFinishedBuild)
{
    // The hook is set before the first object is made, since the constructor that takes a
    // definition builds at once and is counted.
    GameExtensionInstance::onBuildCalculatedBuff = &RecordBuild;
    Buff buff;
    buff.duration = {6, 0, {}};
    buff.increaseAttributes = {{strength, {1, 0, {}}}};
    CalculatedBuff calculated(&buff, 1);
    calculated.Build(nullptr, 2);
    CalculatedBuff sum;
    sum.Build({PassiveSkill("steady", 4, 1, 1)}, {1});
    // One call each for the constructor, the rebuild with null and the sum form.
    ASSERT_EQ(s_buildsSeen.size(), 3u);
    EXPECT_TRUE(s_buildsSeen[0].hasDefinition);
    EXPECT_FLOAT_EQ(s_buildsSeen[0].duration, 6);
    EXPECT_EQ(s_buildsSeen[0].attributes, 1u);
    EXPECT_FALSE(s_buildsSeen[1].hasDefinition);
    EXPECT_FLOAT_EQ(s_buildsSeen[1].duration, 0);
    EXPECT_EQ(s_buildsSeen[1].attributes, 0u);
    EXPECT_TRUE(s_buildsSeen[2].hasDefinition);
    EXPECT_FLOAT_EQ(s_buildsSeen[2].duration, 4);
}

// An item buff is the item's authored bonus at the entry's level plus the entry's random bonus; it is built again
// only when data id, level, seed or version change, and each part follows only its own inputs.
TEST_F(CalculatedBuffsTest, AnItemBuffAddsTheAuthoredBonusAtItsLevelToTheRandomBonus)
{
    GameExtensionInstance::onBuildCalculatedItemBuff = &CountItemBuild;
    Engine::Ref<ArmorItem> armor = Testing::MakeRandomArmor("vest");
    armor->increaseStats.baseStats.hp = 100;
    armor->increaseStats.statsIncreaseEachLevel.hp = 10;
    armor->increaseAttributes = {{strength, {2, 1, {}}}};
    // The range runs from 1 to 1, so this entry gives exactly 1 when it is applied. It can put
    // strength into both the authored and the random part, which then have to be added under one
    // key.
    armor->randomBonus.randomAttributeAmounts.push_back({strength, 1, 1, 1});
    armor->increaseStatusEffectResistances = {{poison, {0.2f, 0, {}}}};
    const Engine::Ref<IEquipmentItem> item(*armor);

    // The constructor already performs the first build, so the count starts at 1.
    CalculatedItemBuff buff(item, 1, 77, 2);
    EXPECT_EQ(s_itemBuilds, 1);
    buff.Build(item, 1, 77, 2);
    EXPECT_EQ(s_itemBuilds, 1) << "unchanged inputs build nothing";

    struct Case {
        std::int32_t level;
        std::int32_t seed;
        std::uint8_t version;
    };
    // The first case repeats the current inputs and builds nothing. Each of the other four changes
    // one input: level, version, version again, then seed. With the constructor's build that makes
    // the 5 expected after the loop.
    for (const Case& c : {Case{1, 77, 2}, Case{4, 77, 2}, Case{4, 77, 0}, Case{4, 77, 1}, Case{4, 31, 1}}) {
        buff.Build(item, c.level, c.seed, c.version);
        // The expected random part is drawn independently from the same seed and version, so the
        // test needs no fixed random numbers.
        const CalculatedItemRandomBonus random(item, c.level, c.seed, c.version);
        // At level 4 the authored hp is 100 + 10 * 3 = 130.
        const float levelHp = 100 + 10 * static_cast<float>(c.level - 1);
        EXPECT_FLOAT_EQ(buff.GetIncreaseStats().hp, levelHp + random.GetIncreaseStats().hp);
        EXPECT_FLOAT_EQ(buff.GetIncreaseStats().accuracy, random.GetIncreaseStats().accuracy);
        EXPECT_FLOAT_EQ(buff.GetIncreaseStatsRate().atkSpeed, random.GetIncreaseStatsRate().atkSpeed);
        // Not every draw has to include strength, and at() needs the key to be present, so a
        // missing entry counts as 0.
        const float randomStrength =
            random.GetIncreaseAttributes().contains(strength) ? random.GetIncreaseAttributes().at(strength) : 0.0f;
        EXPECT_FLOAT_EQ(buff.GetIncreaseAttributes().at(strength),
                        2 + static_cast<float>(c.level - 1) + randomStrength);
        // The lines above give the armour no authored skills or armour rates, so these maps have
        // to equal the random part exactly.
        EXPECT_EQ(buff.GetIncreaseSkills(), random.GetIncreaseSkills());
        EXPECT_EQ(buff.GetIncreaseArmorsRate(), random.GetIncreaseArmorsRate());
        ASSERT_EQ(buff.GetIncreaseStatusEffectResistances().size(), 1u) << "no random part";
        EXPECT_FLOAT_EQ(buff.GetIncreaseStatusEffectResistances().at(poison), 0.2f);
    }
    EXPECT_EQ(s_itemBuilds, 5);

    // Something that is not equipment, reached through its record, adds nothing.
    auto potion = Make<PotionItem>("tonic");
    std::vector<Engine::Ref<BaseItem>> items{potion, armor};
    GameInstance::AddItems(items);
    const CalculatedItemBuff* potionBuff = MemoryManager::CharacterItems().GetBuff(CharacterItem::Create(*potion));
    // An item that is not equipment still gets a buff object, one with nothing in it, and not a
    // null pointer.
    ASSERT_NE(potionBuff, nullptr);
    EXPECT_FLOAT_EQ(potionBuff->GetIncreaseStats().hp, 0);
    EXPECT_TRUE(potionBuff->GetIncreaseAttributes().empty());
    EXPECT_TRUE(potionBuff->GetIncreaseStatusEffectResistances().empty());
}

}  // namespace calculated_buffs_test
