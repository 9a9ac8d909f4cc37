/*
 * Builds one small character whose strength, hp and fire damage can be worked out by hand, then
 * checks how the totals are composed. The shared fixture registers the definitions and fills a
 * record that points to them by id; each test changes the record or a definition, runs one
 * calculation and compares the outcome. GetAllStats hands its results to callbacks, so a test sets
 * those it needs and reads the captured locals once the call returns. The later tests cover the
 * requirement checks, which report through output arguments, and the rebuilding of a calculated
 * buff.
 */
#include "game/rules/character_all_stats.h"

#include "rules_fixtures.h"

#include "game/character/character_data.h"
#include "game/character/small_records.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/data/player_cosmetics.h"
#include "game/data/skills/base_skill.h"
#include "game/data/world/player_character.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/rules/character_requirements.h"

#include <gtest/gtest.h>

#include <vector>

namespace character_all_stats_test {

using namespace Korvane;

// A class with 5 strength and 100 hp; each strength point gives 10 hp. An armour piece adds 2 strength and 30 hp,
// the title a strength rate of 0.5 and an hp rate of 0.1, 5 to 5 fire and a fire damage rate of 0.1 to 0.2. The
// record holds 3 strength of its own.
class AllStatsTest : public Testing::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        strength = Make<Attribute>("strength");
        strength->statsIncreaseEachLevel.hp = 10;
        fire = Make<DamageElement>("fire");
        fire->maxResistanceAmount = 1;
        soldier = Make<PlayerCharacter>("soldier");
        soldier->stats.baseStats.hp = 100;
        soldier->attributes = {{strength, {5}}};
        std::vector<Engine::Ref<BaseCharacter>> characters{soldier};
        // The record below names its class by id, so the class has to be registered before
        // anything is calculated from the record.
        GameInstance::AddCharacters(characters);

        armor = Make<ArmorItem>("armor");
        armor->increaseAttributes = {{strength, {2}}};
        armor->increaseStats.baseStats.hp = 30;
        sword = Make<WeaponItem>("sword");
        sword->weaponType = Make<WeaponType>("blade");
        // Half a point of damage per point of strength: at the full 15 strength the sword gains
        // 7.5 on both ends of its range.
        sword->weaponType->effectivenessAttributes = {{strength, 0.5f}};
        sword->damageAmount.damageElement = fire;
        sword->damageAmount.amount.baseAmount = {10, 20};
        std::vector<Engine::Ref<BaseItem>> items{armor, sword};
        GameInstance::AddItems(items);

        title = Make<PlayerTitle>("champion");
        title->buff.increaseAttributesRate = {{strength, {0.5f}}};
        title->buff.increaseStatsRate.baseStats.hp = 0.1f;
        title->buff.increaseDamages = {{fire, {{5, 5}}}};
        // The two rates apply to separate ends of the range: 0.1 raises the minimum and 0.2 the
        // maximum.
        title->buff.increaseDamagesRate = {{fire, {{0.1f, 0.2f}}}};
        std::vector<Engine::Ref<PlayerTitle>> titles{title};
        GameInstance::AddPlayerTitles(titles);

        record.SetDataId(soldier->DataId());
        record.SetLevel(1);
        record.SetAttributes({CharacterAttribute{strength->DataId(), 3}});
        // The sword is registered but not equipped, so tests that say nothing about weapons start
        // with the armour alone.
        record.SetEquipItems({CharacterItem::Create(*armor)});
        record.SetTitleDataId(title->DataId());
    }

    Engine::Ref<Attribute> strength;
    Engine::Ref<DamageElement> fire;
    Engine::Ref<PlayerCharacter> soldier;
    Engine::Ref<ArmorItem> armor;
    Engine::Ref<WeaponItem> sword;
    Engine::Ref<PlayerTitle> title;
    CharacterData record;
};

// (5 class + 3 own + 2 item) raised by half is 15, capped by a positive maximum; hp is
// (100 class + strength x 10 + 30 item) x 1.1.
TEST_F(AllStatsTest, AttributesAndStatsComposeInOrder)
{
    struct Case {
        std::int32_t maxAmount;
        float strength;
        float hp;
    };
    // With a cap of 12, hp is (100 + 120 + 30) x 1.1 = 275, so the cap applies before strength is
    // turned into hp. A maximum of 0 means no cap, and 20 lies above the 15 reached; both give
    // (100 + 150 + 30) x 1.1 = 308.
    for (const Case& c : {Case{12, 12, 275}, Case{0, 15, 308}, Case{20, 15, 308}}) {
        SCOPED_TRACE(c.maxAmount);
        strength->maxAmount = c.maxAmount;
        AttributeMap attributes;
        CharacterStats stats;
        CharacterStats increasing;
        AllStatsCallbacks callbacks;
        // The lambdas write to locals by reference, so the results must be delivered before
        // GetAllStats returns; the checks read them right after the call.
        callbacks.onGetAttributes = [&](AttributeMap v) { attributes = std::move(v); };
        callbacks.onGetStats = [&](CharacterStats v) { stats = v; };
        callbacks.onGetIncreasingStats = [&](CharacterStats v) { increasing = v; };
        CharacterDataExtensions::GetAllStats(record, true, true, true, callbacks);
        EXPECT_FLOAT_EQ(attributes[strength], c.strength);
        EXPECT_FLOAT_EQ(stats.hp, c.hp);
        // This result holds just the armour's flat 30 hp. Class hp, hp from strength and the
        // title's 10% stay out of it, so it is the same for all three caps.
        EXPECT_FLOAT_EQ(increasing.hp, 30);
    }
}

// The sword's 10-20 fire gains 0.5 x 15 strength; the title then adds 5-5 and the rate 0.1-0.2 of the whole.
TEST_F(AllStatsTest, HandDamageTakesEffectivenessThenBuffsThenRate)
{
    EquipWeapons weapons;
    weapons.rightHand = CharacterItem::Create(*sword);
    record.SetEquipWeapons(weapons);
    WeaponDamage raised;
    DamageMap damages;
    // A counter, because an empty damage map could not tell a callback that never ran from one
    // that ran with nothing.
    int leftCalls = 0;
    AllStatsCallbacks callbacks;
    callbacks.onGetRightHandWeaponDamage = [&](WeaponDamage v) { raised = v; };
    callbacks.onGetRightHandDamages = [&](DamageMap v) { damages = std::move(v); };
    callbacks.onGetLeftHandDamages = [&](DamageMap) { ++leftCalls; };
    CharacterDataExtensions::GetAllStats(record, true, true, true, callbacks);
    // The raised weapon damage is reported before the title's share: 10 + 7.5 and 20 + 7.5, still
    // without the extra 5 or the rate.
    EXPECT_EQ(raised.first, fire);
    EXPECT_FLOAT_EQ(raised.second.min, 17.5f);
    EXPECT_FLOAT_EQ(raised.second.max, 27.5f);
    // The sword's fire and the title's fire must merge into one entry instead of standing side by
    // side.
    ASSERT_EQ(damages.size(), 1u);
    // The minimum is (17.5 + 5) x 1.1 = 24.75 and the maximum (27.5 + 5) x 1.2 = 39. Applying the
    // rate before the flat 5 would give 24.25 and 38.
    EXPECT_FLOAT_EQ(damages[fire].min, 24.75f);
    EXPECT_FLOAT_EQ(damages[fire].max, 39.0f);
    EXPECT_EQ(leftCalls, 0);

    // A weapon in the left hand only: the right hand reports nothing and no default weapon steps in.
    std::swap(weapons.rightHand, weapons.leftHand);
    record.SetEquipWeapons(weapons);
    int rightCalls = 0;
    // Both right-hand callbacks now count into one number, so a single call of either would show
    // up.
    callbacks.onGetRightHandWeaponDamage = [&](WeaponDamage) { ++rightCalls; };
    callbacks.onGetRightHandDamages = [&](DamageMap) { ++rightCalls; };
    callbacks.onGetLeftHandDamages = [&](DamageMap v) { damages = std::move(v); };
    CharacterDataExtensions::GetAllStats(record, true, true, true, callbacks);
    EXPECT_EQ(rightCalls, 0);
    EXPECT_FLOAT_EQ(damages[fire].max, 39.0f);
}

// Without equipment neither the armour, nor the title, nor any set counts.
TEST_F(AllStatsTest, WithoutEquipmentOnlyClassAndOwnPointsCount)
{
    AttributeMap attributes;
    // Starts with an entry that must vanish: the map ends up empty only if the callback runs and
    // delivers an empty result.
    EquipmentSetMap sets{{Make<EquipmentSet>("stale"), 3}};
    AllStatsCallbacks callbacks;
    callbacks.onGetAttributes = [&](AttributeMap v) { attributes = std::move(v); };
    callbacks.onGetEquipmentSets = [&](EquipmentSetMap v) { sets = std::move(v); };
    // The first flag turns equipment off, and the title goes with it. Strength is then 5 + 3 = 8;
    // the title's rate would have made it 12, the armour's points 10.
    CharacterDataExtensions::GetAllStats(record, false, true, true, callbacks);
    EXPECT_FLOAT_EQ(attributes[strength], 8);
    EXPECT_TRUE(sets.empty());
}

// One piece of a set counts 0 and gives nothing; each further piece adds the next effect, never more than exist.
TEST_F(AllStatsTest, SetPiecesGiveOneEffectPerPieceBeyondTheFirst)
{
    auto set = Make<EquipmentSet>("guard");
    // Effect 0 belongs to the second piece and effect 1 to the third, so a fourth piece has no
    // effect left to add.
    set->effects.resize(2);
    set->effects[0].stats.hp = 1;
    set->effects[1].stats.hp = 2;
    armor->equipmentSet = set;
    struct Case {
        int pieces;
        std::int32_t count;
        float hp;
    };
    // The count keeps rising with the pieces although the effects run out: three pieces give 1 + 2
    // = 3 hp, and four give the same 3 with a count of 3.
    for (const Case& c : {Case{1, 0, 0}, Case{2, 1, 1}, Case{3, 2, 3}, Case{4, 3, 3}}) {
        SCOPED_TRACE(c.pieces);
        std::vector<CharacterItem> pieces;
        for (int i = 0; i < c.pieces; ++i)
            pieces.push_back(CharacterItem::Create(*armor));
        // Replaces the piece equipped in SetUp, so the record wears exactly as many as the case
        // asks for.
        record.SetEquipItems(pieces);
        EquipmentSetMap sets;
        CharacterStats increasing;
        AllStatsCallbacks callbacks;
        callbacks.onGetEquipmentSets = [&](EquipmentSetMap v) { sets = std::move(v); };
        callbacks.onGetIncreasingStats = [&](CharacterStats v) { increasing = v; };
        CharacterDataExtensions::GetAllStats(record, true, false, false, callbacks);
        EXPECT_EQ(sets[set], c.count);
        // Each piece also brings its own 30 hp; three pieces therefore total 90 + 3 = 93.
        EXPECT_FLOAT_EQ(increasing.hp, 30.0f * static_cast<float>(c.pieces) + c.hp);
    }
}

// Requirements round up after the multiplier, leave buffs (the title's rate counts as equipment here) out, and an
// attribute the character lacks fails even at 0.
TEST_F(AllStatsTest, RequirementChecksCompareRoundedUpAmounts)
{
    // Neither the class nor the record has this attribute, which separates a missing attribute
    // from one that is present with amount 0.
    auto agility = Make<Attribute>("agility");
    struct Case {
        Engine::Ref<Attribute> attribute;
        float required;
        // Scales the requirement, not the character's amount: 16 x 0.5 asks for 8 and passes
        // against 8, while 16.5 x 0.5 is 8.25 and fails.
        float multiplier;
        bool sumWithEquipments;
        bool enough;
    };
    // With equipment: (5 + 3 + 2) x 1.5 = 15; without: 8.
    for (const Case& c :
         {Case{strength, 15, 1, true, true}, Case{strength, 15.5f, 1, true, false}, Case{strength, 8, 1, false, true},
          Case{strength, 8.5f, 1, false, false}, Case{strength, 16, 0.5f, false, true},
          Case{strength, 16.5f, 0.5f, false, false}, Case{agility, 0, 1, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.required << " x " << c.multiplier);
        // Starts as an unrelated error, so success has to write NONE and failure has to write its
        // own key.
        UITextKeys message = UITextKeys::UI_ERROR_INVALID_ITEM_INDEX;
        AttributeMap current;
        EXPECT_EQ(CharacterDataExtensions::HasEnoughAttributeAmounts(
                      record, {{c.attribute, c.required}}, c.sumWithEquipments, message, current, c.multiplier),
                  c.enough);
        EXPECT_EQ(message, c.enough ? UITextKeys::NONE : UITextKeys::UI_ERROR_NOT_ENOUGH_ATTRIBUTE_AMOUNTS);
        // The current amounts are filled in on failure as well as on success, even when the
        // attribute asked for is another one.
        EXPECT_FLOAT_EQ(current[strength], c.sumWithEquipments ? 15 : 8);
    }

    UITextKeys message = UITextKeys::NONE;
    // The null skill is a leftover that the check must clear. With nothing required it succeeds
    // and hands back an empty map, as the record has no skills.
    SkillLevelMap levels{{Engine::Ref<BaseSkill>{}, 1}};
    EXPECT_TRUE(CharacterDataExtensions::HasEnoughSkillLevels(record, {}, true, message, levels, 1));
    EXPECT_TRUE(levels.empty());
}

// A buff object built again without a definition keeps nothing of the buff it held before.
TEST_F(AllStatsTest, BuildingWithoutDefinitionZeroesEverything)
{
    // Works on a copy, so the extra values do not reach the title. The rates and damages checked
    // at the end come from the title's own buff.
    Buff buff = title->buff;
    buff.duration.baseAmount = 5;
    buff.recoveryHp.baseAmount = 7;
    buff.increaseStats.baseStats.hp = 9;
    buff.removeBuffWhenAttackChance.baseAmount = 0.5f;
    CalculatedBuff calculated(&buff, 1);
    // Confirms that the first build took values over; without this, the zeros below would prove
    // nothing about the rebuild.
    ASSERT_FLOAT_EQ(calculated.GetDuration(), 5);
    // The level is 3 here, but with no definition there is nothing to scale, so it must not
    // matter.
    calculated.Build(nullptr, 3);
    EXPECT_EQ(calculated.GetBuff(), nullptr);
    EXPECT_FLOAT_EQ(calculated.GetDuration(), 0);
    EXPECT_EQ(calculated.GetRecoveryHp(), 0);
    EXPECT_FLOAT_EQ(calculated.GetIncreaseStats().hp, 0);
    EXPECT_FLOAT_EQ(calculated.GetIncreaseStatsRate().hp, 0);
    EXPECT_FLOAT_EQ(calculated.GetRemoveBuffWhenAttackChance(), 0);
    EXPECT_TRUE(calculated.GetIncreaseAttributesRate().empty());
    EXPECT_TRUE(calculated.GetIncreaseDamages().empty());
    EXPECT_TRUE(calculated.GetIncreaseDamagesRate().empty());
}

}  // namespace character_all_stats_test
