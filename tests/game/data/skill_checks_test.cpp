/*
 * Runs the rules for using, paying for, levelling and applying a skill against a user whose state
 * sits in plain fields. SetUp teaches the user one skill and half fills the pools; a test then
 * changes a field and asks again, usually through Use. State carries on from one expectation to
 * the next within a test, so the order of the statements matters. Checks that stop at the first
 * failure are pinned down by leaving a later condition broken or by repairing the earlier one
 * first.
 */
#include "skill_fixtures.h"

#include "game/data/items/ammo_type.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/instance/language_manager.h"

#include <gtest/gtest.h>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;
using Korvane::Testing::FixtureCharacter;
using Korvane::Testing::FixtureItem;
using Korvane::Testing::FixtureSkill;
using Korvane::Testing::TestSkillUser;

class SkillChecksTest : public DataTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, before the skill is made.
        DataTest::SetUp();
        skill = Make<FixtureSkill>("first_aid");
        user.skillLevels[skill.Get()] = 1;
        // The fixture's maximums are 100, so each pool is half full: a cost of 50 can just be paid
        // and 51 cannot.
        user.data.SetCurrentHp(50);
        user.data.SetCurrentMp(50);
        user.data.SetCurrentStamina(50);
    }

    // Asks CanUse and returns its message, NONE meaning the use is allowed. Each call also checks
    // that the returned bool and the message agree, so a refusal without a reason fails the test.
    // The defaults describe a plain use at level 1 with target id 0.
    UITextKeys Use(std::int32_t level = 1, bool isItem = false, std::uint32_t target = 0)
    {
        UITextKeys message = UITextKeys::NONE;
        const bool passed = skill->CanUse(user, level, false, target, message, isItem);
        EXPECT_EQ(passed, message == UITextKeys::NONE);
        return message;
    }

    // The user's skillLevels are keyed by this object's address. A test that puts another skill
    // here has to enter the new one there again.
    Engine::Ref<FixtureSkill> skill;
    TestSkillUser user;
};

// The rate's share is cut to a whole number before it is added: 99 * 0.15 is 14.85, which gives
// 14, and with the base of 10 makes 24. For MP, 15 * 0.5 is 7.5 and gives 7. A cost left unset is
// 0.
TEST_F(SkillChecksTest, TotalCostsAddTheTruncatedRateOfTheMaximum)
{
    skill->consumeHp.baseAmount = 10;
    skill->consumeHpRate.baseAmount = 0.15f;
    skill->consumeMpRate.baseAmount = 0.5f;
    user.maxHp = 99;
    user.maxMp = 15;
    EXPECT_EQ(skill->GetTotalConsumeHp(1, user), 24);
    EXPECT_EQ(skill->GetTotalConsumeMp(1, user), 7);
    EXPECT_EQ(skill->GetTotalConsumeStamina(1, user), 0);

    // A negative duration is raised to 0 rather than returned.
    skill->coolDownDuration.baseAmount = -3;
    EXPECT_EQ(skill->GetCoolDownDuration(1), 0);
    // The second number is added for each level after the first: 2 + 0.5 * 2 is 3 at level 3.
    skill->coolDownDuration = {2, 0.5f, {}};
    EXPECT_FLOAT_EQ(skill->GetCoolDownDuration(3), 3);
}

TEST_F(SkillChecksTest, UseChecksRunInOrderAndNameTheFirstFailure)
{
    EXPECT_EQ(Use(0), UITextKeys::UI_ERROR_SKILL_LEVEL_IS_ZERO);
    user.skillLevels.clear();
    EXPECT_EQ(Use(), UITextKeys::UI_ERROR_SKILL_IS_NOT_LEARNED);
    user.skillLevels[skill.Get()] = 1;

    skill->consumeHp.baseAmount = 51;
    EXPECT_EQ(Use(), UITextKeys::UI_ERROR_NOT_ENOUGH_HP);
    // Exactly the 50 HP the user has. The HP check now passes and the use gets as far as MP, which
    // is one short.
    skill->consumeHp.baseAmount = 50;
    skill->consumeMp.baseAmount = 51;
    EXPECT_EQ(Use(), UITextKeys::UI_ERROR_NOT_ENOUGH_MP);
    skill->consumeMp.baseAmount = 0;
    // The rate is of the maximum, not of what is left: 0.51 of 100 asks for 51 while the user has
    // 50.
    skill->consumeStaminaRate.baseAmount = 0.51f;
    EXPECT_EQ(Use(), UITextKeys::UI_ERROR_NOT_ENOUGH_STAMINA);
    skill->consumeStaminaRate.baseAmount = 0;
    // HP still costs the full 50 here, so spending a pool down to zero is allowed.
    EXPECT_EQ(Use(), UITextKeys::NONE);

    // A usage entry with the skill's kind and data id is enough to mark it as cooling down.
    user.data.SkillUsages().Add(CharacterSkillUsage::Create(SkillUsageType::Skill, skill->DataId()));
    EXPECT_EQ(Use(), UITextKeys::UI_ERROR_SKILL_IS_COOLING_DOWN);
    // A usage of another kind under the same data id does not cool this skill down.
    user.data.SkillUsages().Clear();
    user.data.SkillUsages().Add(CharacterSkillUsage::Create(SkillUsageType::UsableItem, skill->DataId()));
    EXPECT_EQ(Use(), UITextKeys::NONE);
}

TEST_F(SkillChecksTest, ASkillItemSkipsLearningAndCoolDownButNotCostsOrTarget)
{
    // Either of these two conditions would refuse an ordinary use: the skill is not learned, and
    // it has a running usage.
    user.skillLevels.clear();
    user.data.SkillUsages().Add(CharacterSkillUsage::Create(SkillUsageType::Skill, skill->DataId()));
    EXPECT_EQ(Use(1, true), UITextKeys::NONE);

    skill->consumeMp.baseAmount = 60;
    EXPECT_EQ(Use(1, true), UITextKeys::UI_ERROR_NOT_ENOUGH_MP);
    skill->consumeMp.baseAmount = 0;

    skill->requiresTarget = true;
    // Id 7 is not in the user's world yet, so the lookup finds nobody.
    EXPECT_EQ(Use(1, true, 7), UITextKeys::UI_ERROR_NO_SKILL_TARGET);
    TestSkillUser target;
    // The fixture skill casts to 5 and the fixture's distance test allows 1 more, so the limit is
    // 6: 6.5 is out of reach and 5.9 is within it.
    target.position = {6.5f, 0, 0};
    user.world[7] = &target;
    EXPECT_EQ(Use(1, true, 7), UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
    target.position = {5.9f, 0, 0};
    EXPECT_EQ(Use(1, true, 7), UITextKeys::NONE);
}

TEST_F(SkillChecksTest, EquipmentAndInventoryTestsAreForPlayersOnly)
{
    Engine::Ref<FixtureItem> bandage = MakeItem("bandage");
    skill->requireItems = {{bandage, 1, 1}};
    skill->requireAmmoType = RequireAmmoType::BasedOnWeapon;
    skill->requireAmmoAmount = 1;
    // Both the bandage and the ammunition are missing, and the item is the one reported. Once the
    // bandage is there the ammunition is named instead.
    EXPECT_EQ(Use(), UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
    user.items[bandage->DataId()] = 1;
    EXPECT_EQ(Use(), UITextKeys::UI_ERROR_NO_AMMO);
    user.loadedAmmo = 1;
    EXPECT_EQ(Use(), UITextKeys::NONE);

    // The zombie has no bandage, no loaded ammunition and no learned level, and still passes.
    TestSkillUser zombie;
    zombie.isPlayer = false;
    zombie.isMonster = true;
    zombie.data.SetCurrentHp(10);
    UITextKeys message = UITextKeys::NONE;
    EXPECT_TRUE(skill->CanUse(zombie, 1, false, 0, message));
}

TEST_F(SkillChecksTest, WeaponShieldAndArmourTestsReadTheEquippedItems)
{
    // Equipped entries carry a data id rather than the item itself, so the item is registered
    // before an entry for it is made.
    const auto registered = [](const Engine::Ref<BaseItem>& item) {
        GameInstance::AddGameData(GameInstance::Items(), item);
        return CharacterItem::Create(item->DataId());
    };
    Engine::Ref<WeaponType> pistols = Make<WeaponType>("pistols");
    pistols->defaultTitle = "Pistols";
    Engine::Ref<WeaponType> blades = Make<WeaponType>("blades");
    blades->defaultTitle = "Blades";
    Engine::Ref<WeaponItem> pistol = Make<WeaponItem>("pistol");
    pistol->SetWeaponType(pistols);
    Engine::Ref<WeaponItem> machete = Make<WeaponItem>("machete");
    machete->SetWeaponType(blades);
    const CharacterItem pistolEntry = registered(pistol);
    const CharacterItem macheteEntry = registered(machete);

    // An empty reference and a repeated type are left out of the text, which names "Pistols" once.
    skill->availableWeapons = {pistols, {}, pistols};
    EXPECT_EQ(skill->AvailableWeaponsText(), "Pistols");
    // One pair of hands and the answer expected for it. An entry left as {} is an empty hand.
    struct Case {
        CharacterItem right;
        CharacterItem left;
        UITextKeys expected;
    };
    const UITextKeys wrongWeapon = UITextKeys::UI_ERROR_CANNOT_USE_SKILL_BY_CURRENT_WEAPON;
    // One allowed weapon is enough, in either hand, even when the other hand holds a disallowed
    // one. A machete alone is refused in both positions.
    for (const Case& entry : {Case{pistolEntry, {}, UITextKeys::NONE}, Case{{}, pistolEntry, UITextKeys::NONE},
                              Case{macheteEntry, {}, wrongWeapon}, Case{macheteEntry, pistolEntry, UITextKeys::NONE},
                              Case{pistolEntry, macheteEntry, UITextKeys::NONE}, Case{{}, macheteEntry, wrongWeapon}}) {
        SCOPED_TRACE(entry.right.dataId * 3 + entry.left.dataId);
        user.data.SetEquipWeapons({entry.right, entry.left});
        EXPECT_EQ(Use(), entry.expected);
    }

    // Bare hands count as the game's default weapon item; a disallowed right hand still fails.
    user.data.SetEquipWeapons({});
    EXPECT_EQ(Use(), wrongWeapon) << "no default weapon is set";
    Engine::Ref<WeaponItem> fists = Make<WeaponItem>("fists");
    // The default weapon gets no exemption: with the disallowed type it is refused, and it passes
    // once its type is changed to pistols.
    fists->SetWeaponType(blades);
    instance->defaultWeaponItem = fists;
    EXPECT_EQ(Use(), wrongWeapon);
    fists->SetWeaponType(pistols);
    EXPECT_EQ(Use(), UITextKeys::NONE);
    // The default weapon is now an allowed one, but it does not stand in for the empty left hand
    // when the right hand holds something.
    user.data.SetEquipWeapons({macheteEntry, {}});
    EXPECT_EQ(Use(), wrongWeapon);

    // A monster is never asked about its weapons.
    TestSkillUser zombie;
    zombie.isPlayer = false;
    zombie.data.SetEquipWeapons({macheteEntry, {}});
    EXPECT_TRUE(skill->CanUse(zombie, 1, false, 0));

    // An allowed weapon goes back into the right hand, otherwise the weapon check would answer
    // before the shield is looked at.
    user.data.SetEquipWeapons({pistolEntry, {}});
    Engine::Ref<ShieldItem> riotShield = Make<ShieldItem>("riot_shield");
    const CharacterItem shieldEntry = registered(riotShield);
    skill->requireShield = true;
    EXPECT_EQ(Use(), UITextKeys::UI_ERROR_CANNOT_USE_SKILL_WITHOUT_SHIELD);
    user.data.SetEquipWeapons({pistolEntry, shieldEntry});
    EXPECT_EQ(Use(), UITextKeys::NONE);

    // The allowed sets are read once: a set changed after the first use stays as it was.
    Engine::Ref<ArmorType> body = Make<ArmorType>("body");
    body->defaultTitle = "Body armour";
    Engine::Ref<ArmorItem> vest = Make<ArmorItem>("vest");
    vest->SetArmorType(body);
    // The user wears no armour, so this set would refuse the use if it were read again.
    skill->availableArmors = {body};
    EXPECT_EQ(Use(), UITextKeys::NONE);
    // A fresh skill has not read its sets yet, so it takes up the armour given before its first
    // use. It has no weapon or shield condition, which leaves armour as the only equipment test.
    skill = Make<FixtureSkill>("armoured_charge");
    user.skillLevels[skill.Get()] = 1;
    skill->availableArmors = {body};
    EXPECT_EQ(skill->AvailableArmorsText(), "Body armour");
    EXPECT_EQ(Use(), UITextKeys::UI_ERROR_CANNOT_USE_SKILL_BY_CURRENT_ARMOR);
    user.data.EquipItems().Add(registered(vest));
    EXPECT_EQ(Use(), UITextKeys::NONE);
}

TEST_F(SkillChecksTest, TheFirstRequiredItemHeldInFullIsTaken)
{
    Engine::Ref<FixtureItem> cloth = MakeItem("cloth");
    Engine::Ref<FixtureItem> bandage = MakeItem("bandage");
    // The entries are alternatives, not a list to be paid together. The user has one cloth of the
    // two asked for, so that entry is passed over and the bandage pays.
    skill->requireItems = {{cloth, 1, 2}, {bandage, 1, 1}};
    user.items[cloth->DataId()] = 1;
    user.items[bandage->DataId()] = 1;
    std::optional<DamageMap> increases;
    EXPECT_TRUE(skill->DecreaseResources(user, CharacterItem::Empty, false, increases));
    // The entry that was passed over loses nothing, not even the single cloth that was there.
    EXPECT_EQ(user.items[cloth->DataId()], 1);
    EXPECT_EQ(user.items[bandage->DataId()], 0);
    EXPECT_EQ(user.fillEmptySlotsCalls, 1);
    // The bandage is gone and the cloth is still one short, so no alternative is left.
    EXPECT_FALSE(skill->DecreaseResources(user, CharacterItem::Empty, false, increases));
}

TEST_F(SkillChecksTest, AUseThatCannotBePaidInFullTakesNothing)
{
    Engine::Ref<FixtureItem> bandage = MakeItem("bandage");
    Engine::Ref<AmmoType> shells = Make<AmmoType>("shotgun_12g");
    // The bandage can be paid in each case below, so a refusal comes from the ammunition alone and
    // must still leave the bandages as they were.
    skill->requireItems = {{bandage, 1, 1}};
    user.items[bandage->DataId()] = 3;

    // One source of ammunition, whether it holds enough, and whether the payment is expected to
    // succeed.
    struct Case {
        RequireAmmoType type;
        bool ammoThere;
        bool paid;
    };
    for (const Case& entry :
         {Case{RequireAmmoType::BasedOnSkill, false, false}, Case{RequireAmmoType::BasedOnWeapon, false, false},
          Case{RequireAmmoType::BasedOnSkill, true, true}, Case{RequireAmmoType::BasedOnWeapon, true, true}}) {
        SCOPED_TRACE(static_cast<int>(entry.type) * 10 + entry.ammoThere);
        skill->requireAmmoType = entry.type;
        skill->requireAmmoAmount = 2;
        skill->requireAmmos = {{shells, 2}};
        // Two are needed, so a shortage means exactly one too few. Both sources are set again on
        // each pass, because a paid pass spends from the one its type names.
        user.ammoByType[shells->DataId()] = entry.ammoThere ? 2 : 1;
        user.loadedAmmo = entry.ammoThere ? 2 : 1;
        const std::int32_t bandagesBefore = user.items[bandage->DataId()];
        // Declared inside the loop so that each case starts without a value; a refused payment
        // must leave it that way.
        std::optional<DamageMap> increases;
        EXPECT_EQ(skill->DecreaseResources(user, CharacterItem::Empty, false, increases), entry.paid);
        EXPECT_EQ(user.items[bandage->DataId()], bandagesBefore - (entry.paid ? 1 : 0));
        EXPECT_EQ(increases.has_value(), entry.paid);
    }

    // The zombie has no items or ammunition, yet the payment succeeds: a user that is not a player
    // is not charged.
    TestSkillUser zombie;
    zombie.isPlayer = false;
    std::optional<DamageMap> increases;
    EXPECT_TRUE(skill->DecreaseResources(zombie, CharacterItem::Empty, false, increases));
}

// The argument is the current level, and the answer is for the one after it. With {2, 3} the table
// holds 2, 5 and 8 for levels 1 to 3, so current level 0 reads 2 and current level 2 reads 8.
TEST_F(SkillChecksTest, RequirementEntriesAreForTheNextLevel)
{
    skill->maxLevel = 3;
    skill->requirement.characterLevel = {2, 3, {}};
    skill->requirement.skillPoint = {1, 1, {}};
    skill->requirement.softCurrency = {100, 50, {}};
    // The table is built from the requirement as it stands at this call, so the fields are filled
    // in first.
    skill->MakeRequirementEachLevels();
    ASSERT_EQ(skill->requirementEachLevels.size(), 3u);
    EXPECT_EQ(skill->GetRequireCharacterLevel(0), 2);
    EXPECT_EQ(skill->GetRequireCharacterLevel(2), 8);
    EXPECT_EQ(skill->GetRequireCharacterLevel(9), 8);  // past the table: its last entry
    EXPECT_FLOAT_EQ(skill->GetRequireCharacterSkillPoint(1), 2);
    // Level 1 asks for the entry of level 2: 100 + 50 is 150, and the skill points are 1 + 1.
    EXPECT_EQ(skill->GetRequireCharacterSoftCurrency(1), 150);

    // No maximum leaves the table empty: the entry is computed for the next level.
    Engine::Ref<FixtureSkill> endless = Make<FixtureSkill>("endless");
    endless->maxLevel = 0;
    endless->requirement.characterLevel = {2, 3, {}};
    endless->MakeRequirementEachLevels();
    EXPECT_TRUE(endless->requirementEachLevels.empty());
    EXPECT_EQ(endless->GetRequireCharacterLevel(0), 2);
    // The next level is 11, ten steps after the first: 2 + 3 * 10 is 32.
    EXPECT_EQ(endless->GetRequireCharacterLevel(10), 32);
    EXPECT_FLOAT_EQ(endless->GetRequireCharacterSkillPoint(4), 1);
    EXPECT_FALSE(endless->IsDisallowToLevelUp(4));
    EXPECT_TRUE(endless->GetRequireItemAmounts(4).empty());
}

TEST_F(SkillChecksTest, LevelUpChecksRunInOrder)
{
    Engine::Ref<FixtureCharacter> survivor = Make<FixtureCharacter>("survivor");
    // The class must list the skill, and the user finds the class through its data id. Until that
    // id is set, each level-up is refused as invalid character data.
    survivor->skills.insert({skill, 0});
    GameInstance::AddGameData<BaseCharacter>(GameInstance::Characters(), survivor);
    skill->maxLevel = 5;
    // Going to level 5 is four steps after the first, so it needs character level 1 + 2 * 4 = 9
    // and currency 10 * 4 = 40. The values set below meet both exactly.
    skill->requirement.characterLevel = {1, 2, {}};
    skill->requirement.softCurrency = {0, 10, {}};
    skill->MakeRequirementEachLevels();

    // One flag switches both point checks, skill points and currency, on or off together. As in
    // Use, the bool and the message must agree.
    const auto levelUp = [&](std::int32_t level, bool checkPoints = true) {
        UITextKeys message = UITextKeys::NONE;
        const bool passed = skill->CanLevelUp(user, level, message, checkPoints, checkPoints);
        EXPECT_EQ(passed, message == UITextKeys::NONE);
        return message;
    };
    EXPECT_EQ(levelUp(0), UITextKeys::UI_ERROR_INVALID_CHARACTER_DATA);
    user.data.SetDataId(survivor->DataId());
    user.data.SetLevel(9);
    user.skillPoint = 1;
    user.softCurrency = 40;
    EXPECT_EQ(levelUp(4), UITextKeys::NONE);  // to level 5 of 5
    EXPECT_EQ(levelUp(5), UITextKeys::UI_ERROR_SKILL_REACHED_MAX_LEVEL);
    user.data.SetLevel(8);
    // Level 4 needs character level 1 + 2 * 3 = 7, so 8 is enough here but one short for level 5.
    EXPECT_EQ(levelUp(3), UITextKeys::NONE);
    EXPECT_EQ(levelUp(4), UITextKeys::UI_ERROR_NOT_ENOUGH_LEVEL);
    user.data.SetLevel(9);
    user.skillPoint = 0.5f;
    EXPECT_EQ(levelUp(4), UITextKeys::UI_ERROR_NOT_ENOUGH_SKILL_POINT);
    EXPECT_EQ(levelUp(4, false), UITextKeys::NONE);
    user.skillPoint = 1;
    user.softCurrency = 39;
    EXPECT_EQ(levelUp(4), UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY);

    Engine::Ref<FixtureItem> manual = MakeItem("field_manual");
    // Index 1 is the entry for level 2, the one read when the current level is 1.
    skill->requirementEachLevels[1].itemAmounts = {{manual, 1, 1}};
    EXPECT_EQ(levelUp(1), UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
    // The manual is still missing, so this answer shows that the ban is checked before the items.
    skill->requirementEachLevels[1].disallow = true;
    EXPECT_EQ(levelUp(1), UITextKeys::UI_ERROR_DISALLOW_SKILL_LEVEL_UP);
}

// The monster's levels 0 and 7 both become 1. The living player applies nothing at level 0 and
// level 3 as given, and once dead nothing at all, which leaves 1, 1, 3.
TEST_F(SkillChecksTest, AMonsterAppliesLevelOneAndTheDeadApplyNothing)
{
    TestSkillUser zombie;
    zombie.isPlayer = false;
    zombie.isMonster = true;
    skill->ApplySkill(zombie, 0, false, CharacterItem::Empty, 0, 0, {}, 0, {});
    skill->ApplySkill(zombie, 7, false, CharacterItem::Empty, 0, 0, {}, 0, {});
    skill->ApplySkill(user, 0, false, CharacterItem::Empty, 0, 0, {}, 0, {});
    skill->ApplySkill(user, 3, false, CharacterItem::Empty, 0, 0, {}, 0, {});
    user.isDead = true;
    skill->ApplySkill(user, 3, false, CharacterItem::Empty, 0, 0, {}, 0, {});
    EXPECT_EQ(skill->appliedLevels, (std::vector<std::int32_t>{1, 1, 3}));
}

TEST_F(SkillChecksTest, SummonsBeyondTheStackGoOldestFirst)
{
    // Two come with each use and three may stay. The second use makes four, so the first one
    // summoned has to go.
    SkillSummon summon;
    summon.amountEachTime.baseAmount = 2;
    summon.maxStack.baseAmount = 3;
    skill->summonData = summon;
    skill->ApplySkillSummon(user, 1);
    // The id is copied because its record is removed by the next use.
    const std::string first = user.data.Summons().Get(0).id;
    skill->ApplySkillSummon(user, 1);
    ASSERT_EQ(user.data.Summons().Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(user.data.Summons().Get(i).id, first);

    // A pet record under the same data id counts toward the stack but is never the one removed.
    TestSkillUser other;
    CharacterSummon pet = CharacterSummon::Create(SummonType::PetItem, skill->DataId());
    for (int i = 0; i < 4; ++i)
        other.data.Summons().Add(pet);
    // Four pets already exceed the stack of 3. The count stays at 4 and the first record is still
    // a pet, so no room was made at its expense.
    skill->ApplySkillSummon(other, 1);
    EXPECT_EQ(other.data.Summons().Count(), 4);
    EXPECT_EQ(other.data.Summons().Get(0).type, SummonType::PetItem);

    // With replacement off, a use on a full stack leaves the count at 3.
    skill->summonData->notReplaceExistingSummon = true;
    skill->ApplySkillSummon(user, 1);
    EXPECT_EQ(user.data.Summons().Count(), 3);

    // Summoning is the server's work: elsewhere the list stays empty even though there is room.
    user.isServer = false;
    user.data.Summons().Clear();
    skill->ApplySkillSummon(user, 1);
    EXPECT_EQ(user.data.Summons().Count(), 0);
}

}  // namespace
