/*
 * Exercises one Skill through three fake characters that record what reaches them: a user, an ally
 * and a stranger. Each test sets public fields on a freshly made skill, calls it, then reads the
 * returned message, the receivers or the damage map. Use asks whether a cast would be allowed,
 * while Receivers performs the cast and lists who got a buff, so the same target ids can be
 * checked on both paths. Tests that call a helper several times keep the characters' state between
 * calls, so the order of their steps matters.
 */
#include "skill_fixtures.h"

#include "../rules/prices_only_rule.h"

#include "engine/base/log.h"
#include "game/data/attribute.h"
#include "game/data/skills/skill.h"
#include "game/instance/language_manager.h"
#include "game/rules/default_inventory_manager.h"

#include <gtest/gtest.h>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;
using Korvane::Testing::FixtureItem;
using Korvane::Testing::TestSkillUser;
using BuffType_ = Skill::SkillBuffType;

// The characters differ in their relation to the user, not in level or health, so a different
// outcome for two targets comes from the relation. The fixture is rebuilt for every test, so
// changes such as a party id or a death do not carry over.
class SkillTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        skill = Make<Skill>("adrenaline");
        for (TestSkillUser* character : {&user, &friendly, &stranger}) {
            character->skillLevels[skill.Get()] = 1;
            character->data.SetCurrentHp(50);
        }
        // The alliance is entered on both sides, and the stranger is in neither list. That makes
        // the stranger the valid target for enemy buffs and the ally the valid one for ally buffs.
        user.allies = {&friendly};
        friendly.allies = {&user};
        // Target ids in the tests are keys of this map: 1 is the ally and 2 the stranger. 0 and 9
        // have no entry, so they stand for no target and for an id that finds nobody.
        user.world = {{1, &friendly}, {2, &stranger}};
        user.around = {&friendly, &stranger};
    }

    // Asks for a level 1, right-hand use and returns the reason for refusal. The check inside ties
    // the two answers together: a use passes exactly when the message is still NONE, so callers
    // need to compare only the message.
    UITextKeys Use(std::uint32_t target)
    {
        UITextKeys message = UITextKeys::NONE;
        const bool passed = skill->CanUse(user, 1, false, target, message);
        EXPECT_EQ(passed, message == UITextKeys::NONE);
        return message;
    }

    // Casts the skill and returns one entry per buff given, so a character buffed twice would
    // appear twice and fail the comparison. The order is fixed as ally, stranger, user, whatever
    // order the skill used. Records are cleared first, but the characters' real buff lists are
    // not, which the toggle test relies on.
    std::vector<const TestSkillUser*> Receivers(std::uint32_t target)
    {
        for (TestSkillUser* character : {&user, &friendly, &stranger})
            character->buffsGiven.clear();
        skill->ApplySkill(user, 1, false, CharacterItem::Empty, 0, 0, {}, target, {});
        std::vector<const TestSkillUser*> result;
        for (TestSkillUser* character : {&friendly, &stranger, &user}) {
            for (const auto& given : character->buffsGiven) {
                EXPECT_EQ(given.dataId, skill->DataId());
                EXPECT_EQ(given.type, BuffType::SkillBuff);
                EXPECT_EQ(given.applier, &user);
                result.push_back(character);
            }
        }
        return result;
    }

    Engine::Ref<Skill> skill;
    TestSkillUser user;
    TestSkillUser friendly;
    TestSkillUser stranger;
};

TEST_F(SkillTest, TargetedBuffsTestTheirTargetBeforeTheBaseCheck)
{
    // One row is a buff type, whether the user may stand in for a missing target, the target id
    // and the expected answer.
    struct Case {
        BuffType_ type;
        bool fallBack;
        std::uint32_t target;
        UITextKeys expected;
    };
    const UITextKeys none = UITextKeys::NONE;
    const UITextKeys noTarget = UITextKeys::UI_ERROR_NO_SKILL_TARGET;
    for (const Case& entry : {
             Case{BuffType_::BuffToTarget, true, 0, none},  // the missing target is cleared: the user is buffed
             Case{BuffType_::BuffToTarget, false, 0, noTarget},
             Case{BuffType_::BuffToAlly, false, 1, none},
             Case{BuffType_::BuffToAlly, false, 2, noTarget},
             Case{BuffType_::BuffToAlly, true, 0, none},
             Case{BuffType_::BuffToEnemy, true, 2, none},
             Case{BuffType_::BuffToEnemy, true, 1, noTarget},  // an ally fails whatever the fallback says
             Case{BuffType_::BuffToEnemy, true, 0, noTarget},
             Case{BuffType_::BuffToPartyMember, false, 1, noTarget},
             Case{BuffType_::BuffToPartyMember, true, 0, none},
         }) {
        // Packs the row into one number for the failure output. The last digit is the fallback and
        // the one before it the target: target 2 with fallback ends in 21.
        SCOPED_TRACE(static_cast<int>(entry.type) * 100 + static_cast<int>(entry.target) * 10 + entry.fallBack);
        skill->skillBuffType = entry.type;
        skill->buffToUserIfNoTarget = entry.fallBack;
        EXPECT_EQ(Use(entry.target), entry.expected);
    }

    // The same target failed in the table while nobody had a party. Sharing party 4 makes it
    // valid, and death makes it invalid again even though the party still matches.
    skill->skillBuffType = BuffType_::BuffToPartyMember;
    skill->buffToUserIfNoTarget = false;
    user.partyId = friendly.partyId = 4;
    EXPECT_EQ(Use(1), UITextKeys::NONE);
    friendly.isDead = true;
    EXPECT_EQ(Use(1), UITextKeys::UI_ERROR_NO_SKILL_TARGET);
}

// Follows the cast itself and not the check before it. A target that does not fit sends ally,
// party member and plain target buffs back to the user, while an enemy buff is then given to
// nobody. The test leaves buffToUserIfNoTarget as the skill was made.
TEST_F(SkillTest, EachBuffTypeReachesItsReceivers)
{
    using List = std::vector<const TestSkillUser*>;
    skill->skillBuffType = BuffType_::BuffToUser;
    EXPECT_EQ(Receivers(1), List{&user});
    skill->skillBuffType = BuffType_::BuffToNearbyAllies;
    // The extra parentheses are needed: the preprocessor splits macro arguments at commas inside
    // braces, so a list of two would otherwise count as two arguments.
    EXPECT_EQ(Receivers(0), (List{&friendly, &user}));
    skill->skillBuffType = BuffType_::BuffToNearbyCharacters;
    user.neutralsAround = true;
    EXPECT_EQ(Receivers(0), (List{&friendly, &stranger, &user}));
    skill->skillBuffType = BuffType_::BuffToTarget;
    EXPECT_EQ(Receivers(2), List{&stranger});
    EXPECT_EQ(Receivers(9), List{&user});
    skill->skillBuffType = BuffType_::BuffToAlly;
    EXPECT_EQ(Receivers(1), List{&friendly});
    EXPECT_EQ(Receivers(2), List{&user});
    skill->skillBuffType = BuffType_::BuffToEnemy;
    EXPECT_EQ(Receivers(2), List{&stranger});
    EXPECT_EQ(Receivers(1), List{});

    // Without a party only the user; with one, the members around and then the user.
    skill->skillBuffType = BuffType_::BuffToNearbyPartyMembers;
    EXPECT_EQ(Receivers(0), List{&user});
    // The stranger is also around the user but has no party 4, so only the ally joins the list.
    user.partyId = friendly.partyId = 4;
    EXPECT_EQ(Receivers(0), (List{&friendly, &user}));
    skill->skillBuffType = BuffType_::BuffToPartyMember;
    EXPECT_EQ(Receivers(1), List{&friendly});
    EXPECT_EQ(Receivers(2), List{&user});

    // A dead chosen receiver gets nothing, and the server alone applies buffs.
    skill->skillBuffType = BuffType_::BuffToTarget;
    stranger.isDead = true;
    EXPECT_EQ(Receivers(2), List{});
    // The buff type goes back to the one that reached the user at the start of the test, so the
    // empty list can only come from the server flag.
    user.isServer = false;
    skill->skillBuffType = BuffType_::BuffToUser;
    EXPECT_EQ(Receivers(0), List{});
}

// The second cast finds the buff left in the user's data by the first and removes it. No new buff
// is given then, so the receiver list is empty while the count drops from 1 to 0.
TEST_F(SkillTest, AToggleAddsItsBuffThenRemovesIt)
{
    skill->skillBuffType = BuffType_::Toggle;
    Receivers(0);
    ASSERT_EQ(user.data.Buffs().Count(), 1);
    EXPECT_TRUE(Receivers(0).empty());
    EXPECT_EQ(user.data.Buffs().Count(), 0);
}

// TryGetBuff hands out a pointer to the skill's own buff, not a copy. A passive skill has one
// without any buff type set; an active skill returns null until a buff type is chosen.
TEST_F(SkillTest, APassiveSkillAnswersItsBuffButNeverAppliesIt)
{
    skill->skillType = SkillType::Passive;
    EXPECT_EQ(skill->TryGetBuff(), &skill->buff);
    EXPECT_TRUE(Receivers(0).empty());
    skill->skillType = SkillType::Active;
    EXPECT_EQ(skill->TryGetBuff(), nullptr);
    skill->skillBuffType = BuffType_::BuffToUser;
    EXPECT_EQ(skill->TryGetBuff(), &skill->buff);
}

// Validate returns true when it had to change something, so the second call returns false. Before
// that the skill is neither active nor passive, although its title reads as passive.
TEST_F(SkillTest, ACraftItemSkillValidatesToActiveAndTitlesAsPassive)
{
    skill->skillType = SkillType::CraftItem;
    EXPECT_EQ(skill->TypeTitle(), LanguageManager::GetText("UI_SKILL_TYPE_PASSIVE"));
    EXPECT_FALSE(skill->IsActive());
    EXPECT_FALSE(skill->IsPassive());
    std::vector<std::string> warnings;
    const Engine::Log::ListenerId listener =
        Engine::Log::AddListener([&warnings](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Warning)
                warnings.emplace_back(text);
        });
    EXPECT_TRUE(skill->Validate());
    // Removed before the first ASSERT, which leaves the function on failure. A listener left
    // behind would still refer to the local vector of warnings.
    Engine::Log::RemoveListener(listener);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("skillType"), std::string::npos);
    EXPECT_EQ(skill->skillType, SkillType::Active);
    EXPECT_EQ(skill->TypeTitle(), LanguageManager::GetText("UI_SKILL_TYPE_ACTIVE"));
    EXPECT_FALSE(skill->Validate());
}

// Traces each part of the damage sum for a weapon of 20-40 physical, with the right hand read
// because the last argument is false. Parts of the same element are merged, so four sources end in
// two entries.
TEST_F(SkillTest, AttackDamagesAddBaseWeaponAndBuffParts)
{
    Engine::Ref<Attribute> strength = Make<Attribute>("strength");
    Engine::Ref<DamageElement> blunt = Make<DamageElement>("blunt");
    skill->skillAttackType = Skill::SkillAttackType::Normal;
    // The second pair is growth per level above the first: at level 2 the base is 10 + 2 = 12 to
    // 20 + 4 = 24.
    skill->damageAmount = {blunt, {{10, 20}, {2, 4}, {}}};
    skill->effectivenessAttributes = {{strength, 0.5f}};
    skill->weaponDamageMultiplicator.baseAmount = 0.5f;
    skill->weaponDamageInflictions = {{blunt, {0.25f, 0, {}}}};
    skill->additionalDamageAmounts = {{physical, {{1, 1}, {}, {}}}};
    user.attributes.insert({strength, 10});
    user.rightHandDamage = GameDataPair<DamageElement, MinMaxFloat>(physical, {20, 40});

    const DamageMap damages = skill->GetAttackDamages(user, 2, false);
    ASSERT_EQ(damages.size(), 2u);
    // Base 12-24 at level 2 plus 5 from strength, plus a quarter of the weapon as blunt.
    EXPECT_EQ(damages.at(blunt), (MinMaxFloat{12 + 5 + 5, 24 + 5 + 10}));
    // Half the weapon, plus the additional 1.
    EXPECT_EQ(damages.at(physical), (MinMaxFloat{11, 21}));

    skill->increaseDamageAmountsWithBuffs = true;
    user.increaseDamages.insert({blunt, {2, 2}});
    user.increaseDamagesRate.insert({blunt, {0.5f, 0.5f}});
    const DamageMap buffed = skill->GetAttackDamages(user, 2, false);
    // The flat increase comes before the rate: 22-39 becomes 24-41, then times 1.5 gives 36-61.5.
    // Physical has no increase entry and stays as it was.
    EXPECT_EQ(buffed.at(blunt), (MinMaxFloat{24 * 1.5f, 41 * 1.5f}));
    EXPECT_EQ(buffed.at(physical), (MinMaxFloat{11, 21}));

    skill->skillAttackType = Skill::SkillAttackType::None;
    EXPECT_TRUE(skill->GetAttackDamages(user, 2, false).empty());
}

// An empty hand still yields entries, with zero amounts; at() would throw if they were absent.
TEST_F(SkillTest, AHandWithoutWeaponDamageCountsAsNothing)
{
    Engine::Ref<DamageElement> ballistic = Make<DamageElement>("ballistic");
    skill->skillAttackType = Skill::SkillAttackType::BasedOnWeapon;
    skill->weaponDamageMultiplicator.baseAmount = 1;
    skill->weaponDamageInflictions = {{ballistic, {1, 0, {}}}};
    // A pistol in the left hand only; the right hand is read for a right-hand use.
    user.leftHandDamage = GameDataPair<DamageElement, MinMaxFloat>(ballistic, {8, 12});
    const DamageMap rightHandUse = skill->GetAttackDamages(user, 1, false);
    EXPECT_EQ(rightHandUse.at(physical), (MinMaxFloat{0, 0}));
    EXPECT_EQ(rightHandUse.at(ballistic), (MinMaxFloat{0, 0}));

    const DamageMap leftHandUse = skill->GetAttackDamages(user, 1, true);
    ASSERT_EQ(leftHandUse.size(), 1u);
    // Three times the weapon's 8-12. The single entry also shows that no physical part is added
    // when the hand has its own element.
    EXPECT_EQ(leftHandUse.at(ballistic), (MinMaxFloat{24, 36}));
}

// The same hit is sent twice, and only the attack type changes between the calls. The debuff
// carries the level passed to the hit and names the attacker as its applier.
TEST_F(SkillTest, ADebuffReachesWhatTheAttackHit)
{
    skill->isDebuff = true;
    skill->OnSkillAttackHit(2, user, CharacterItem::Empty, stranger);
    EXPECT_TRUE(stranger.buffsGiven.empty());  // not an attack: no debuff

    skill->skillAttackType = Skill::SkillAttackType::Normal;
    ASSERT_EQ(skill->TryGetDebuff(), &skill->debuff);
    skill->OnSkillAttackHit(2, user, CharacterItem::Empty, stranger);
    ASSERT_EQ(stranger.buffsGiven.size(), 1u);
    EXPECT_EQ(stranger.buffsGiven[0].type, BuffType::SkillDebuff);
    EXPECT_EQ(stranger.buffsGiven[0].level, 2);
    EXPECT_EQ(stranger.buffsGiven[0].applier, &user);
    EXPECT_TRUE(user.buffsGiven.empty());
}

// Both effects arrive in a single call on the target, together with the level of the hit.
TEST_F(SkillTest, AttackStatusEffectsGoToTheHitTargetOnlyForAnAttack)
{
    skill->attackStatusEffects.resize(2);
    skill->OnSkillAttackHit(3, user, CharacterItem::Empty, stranger);
    EXPECT_TRUE(stranger.statusEffectCalls.empty());  // not an attack

    skill->skillAttackType = Skill::SkillAttackType::Normal;
    skill->OnSkillAttackHit(3, user, CharacterItem::Empty, stranger);
    ASSERT_EQ(stranger.statusEffectCalls.size(), 1u);
    EXPECT_EQ(stranger.statusEffectCalls[0].count, 2u);
    EXPECT_EQ(stranger.statusEffectCalls[0].level, 3);
    EXPECT_EQ(stranger.statusEffectCalls[0].applier, &user);
    EXPECT_TRUE(user.statusEffectCalls.empty());
}

// One cloth is held where the recipe takes two, so it first fails and then succeeds once a second
// is added.
TEST_F(SkillTest, ACraftingSkillAnswersWithItsRecipesReason)
{
    Engine::Ref<FixtureItem> cloth = MakeItem("cloth");
    Engine::Ref<FixtureItem> bandage = MakeItem("bandage");
    GameInstance::AddGameData<BaseItem>(GameInstance::Items(), cloth);
    skill->itemCraft.craftingItem = bandage;
    skill->itemCraft.requireItems = {{cloth, 1, 2}};
    ASSERT_EQ(skill->TryGetItemCraft(), &skill->itemCraft);
    user.data.NonEquipItems().Add(CharacterItem::Create(cloth->DataId(), 1, 1));
    // The use check answers with the recipe's own reason.
    UITextKeys craftMessage = UITextKeys::NONE;
    EXPECT_FALSE(skill->itemCraft.CanCraft(user.data, craftMessage));
    EXPECT_EQ(Use(0), craftMessage);
    // A character that is not a player passes the check without holding any cloth, so the recipe
    // binds players only.
    TestSkillUser zombie;
    zombie.isPlayer = false;
    EXPECT_TRUE(skill->CanUse(zombie, 1, false, 0));

    // The recipe is checked again when the skill takes effect: materials gone since the cast yield nothing.
    instance->gameplayRule = Engine::DataAsset::Create<Korvane::Testing::PricesOnlyRule>();
    instance->inventoryManager = Engine::DataAsset::Create<DefaultInventoryManager>();
    GameInstance::AddGameData<BaseItem>(GameInstance::Items(), bandage);
    // Adds up all slots, so the result is the same whether the second cloth joined the first stack
    // or took a slot of its own.
    const auto held = [&](const Engine::Ref<FixtureItem>& item) {
        std::int32_t amount = 0;
        for (int i = 0; i < user.data.NonEquipItems().Count(); ++i) {
            if (user.data.NonEquipItems().Get(i).dataId == item->DataId())
                amount += user.data.NonEquipItems().Get(i).amount;
        }
        return amount;
    };
    // The failed craft must take nothing: the one cloth is still there afterwards.
    skill->ApplySkillItemCraft(user);
    EXPECT_EQ(held(bandage), 0);
    EXPECT_EQ(held(cloth), 1);
    user.data.NonEquipItems().Add(CharacterItem::Create(cloth->DataId(), 1, 1));
    skill->ApplySkillItemCraft(user);
    EXPECT_EQ(held(bandage), 1);
    EXPECT_EQ(held(cloth), 0);

    // Registering the skill registers what it crafts and from what.
    GameInstance::AddGameData<BaseSkill>(GameInstance::Skills(), skill);
    EXPECT_TRUE(GameInstance::Items().contains(bandage->DataId()));
    skill->itemCraft.craftingItem = {};
    EXPECT_EQ(skill->TryGetItemCraft(), nullptr);
}

}  // namespace
