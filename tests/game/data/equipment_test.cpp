/*
 * Exercises equipment data built in memory: validation that moves superseded fields, lazily built
 * lookups, clip choice, type titles, registration and the defaults of a new weapon. The tests
 * write public fields directly on assets and then call the accessor or rule under test. Order
 * matters within a test, because Validate() alters the object it checks and the memo accessors
 * keep the first result they compute. The registration tests hand items to GameInstance::AddItems
 * and then look in its static maps for the assets those items refer to.
 */
#include "data_fixtures.h"
#include "engine/base/random.h"
#include "game/data/character_appearance.h"
#include "game/data/faction.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_ability.h"
#include "game/data/items/weapon_item.h"
#include "game/data/items/zoom_weapon_ability.h"
#include "game/data/skills/skill.h"
#include "game/instance/language_manager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;

using EquipmentTest = DataTest;

TEST_F(EquipmentTest, ASupersededAbilityBecomesTheListBeforeTheEquipmentRulesRun)
{
    auto rifle = Make<WeaponItem>("rifle");
    auto scope = Make<ZoomWeaponAbility>("scope");
    rifle->weaponAbility = scope;
    rifle->maxStack = 10;
    // The return value reports a change, not success. The first call moves the ability, the second
    // lowers maxStack from 10 to 1, and the third finds nothing left to alter and returns false.
    EXPECT_TRUE(rifle->Validate());
    // This has to stop the test on failure, since the next line indexes element 0.
    ASSERT_EQ(rifle->weaponAbilities.size(), 1u);
    EXPECT_TRUE(rifle->weaponAbilities[0] == scope);
    EXPECT_EQ(rifle->maxStack, 10) << "the equipment validation waits for the next call";
    EXPECT_TRUE(rifle->Validate());
    EXPECT_EQ(rifle->maxStack, 1);
    EXPECT_FALSE(rifle->Validate());
}

TEST_F(EquipmentTest, SupersededSkillLevelsAndSocketCountsMoveWithoutTheItemRule)
{
    auto sprint = Make<Skill>("sprint");
    auto helmet = Make<ArmorItem>("helmet");
    helmet->increaseSkillLevels = {SkillLevel{sprint, 3}, SkillLevel{nullptr, 5}};
    // Two blank entries are placed here so that the final size of 1 tells replacing from
    // appending: appending the converted sprint entry would give 3.
    helmet->increaseSkills = {SkillIncremental{}, SkillIncremental{}};
    helmet->maxStack = 10;
    EXPECT_TRUE(helmet->Validate());
    ASSERT_EQ(helmet->increaseSkills.size(), 1u) << "entries without a skill are dropped and the old list replaced";
    EXPECT_TRUE(helmet->increaseSkills[0].skill == sprint);
    EXPECT_EQ(helmet->increaseSkills[0].level.baseAmount, 3);
    EXPECT_EQ(helmet->increaseSkills[0].level.amountIncreaseEachLevel, 0);
    // A superseded level is a fixed number, so it becomes a base of 3 with no growth, and asking
    // at level 9 still gives 3.
    EXPECT_EQ(helmet->increaseSkills[0].level.GetAmount(9), 3);
    EXPECT_TRUE(helmet->increaseSkillLevels.empty());
    // Moving a superseded field uses up this call to Validate(), so the stack limit for equipment
    // has not been applied yet and 10 survives.
    EXPECT_EQ(helmet->maxStack, 10);

    auto vest = Make<ArmorItem>("vest");
    // The old count says nothing about socket types, so a count of 2 becomes two Type1 entries.
    // The count then drops to 0, which leaves the list as the one source of sockets.
    vest->maxSocket = 2;
    EXPECT_TRUE(vest->Validate());
    EXPECT_EQ(vest->availableSocketEnhancerTypes,
              (std::vector<SocketEnhancerType>{SocketEnhancerType::Type1, SocketEnhancerType::Type1}));
    EXPECT_EQ(vest->maxSocket, 0);

    auto machete = Make<WeaponItem>("machete");
    machete->maxStack = 10;
    EXPECT_TRUE(machete->Validate()) << "with neither superseded field the item rule runs";
    EXPECT_EQ(machete->maxStack, 1);
}

TEST_F(EquipmentTest, ArmourPositionsAreUpperCaseAndFallBackToTheId)
{
    struct Case {
        const char* id;
        const char* equipPosition;
        const char* expected;
    };
    // The id is consulted when equipPosition is empty: "helm" gives "HELM", while "band" with
    // "Ring" gives "RING". Upper-casing applies to either source, so positions compare equal
    // however they were authored.
    for (const Case& c : {Case{"helm", "", "HELM"}, Case{"band", "Ring", "RING"}}) {
        auto type = Make<ArmorType>(c.id, c.id);
        type->equipPosition = c.equipPosition;
        EXPECT_EQ(type->EquipPosition(), c.expected);
    }
}

TEST_F(EquipmentTest, RequirementsWithoutEntriesAcceptEveryoneAndUnsetEntriesMatchNoone)
{
    // Both lists are empty here, which means no restriction rather than nobody allowed.
    ItemRequirement open;
    EXPECT_TRUE(open.ClassIsAvailable(BaseGameData::MakeDataId("survivor")));
    EXPECT_TRUE(open.FactionIsAvailable(BaseGameData::MakeDataId("wardens")));

    ItemRequirement unsetClass;
    // A list holding just a null entry still counts as a restriction, unlike an empty list, so no
    // class passes it. Id 0 is tried as well, because a null entry must not be taken for a class
    // whose id is 0.
    unsetClass.availableClasses = {nullptr};
    EXPECT_TRUE(unsetClass.HasAvailableClasses());
    EXPECT_FALSE(unsetClass.ClassIsAvailable(BaseGameData::MakeDataId("survivor")));
    EXPECT_FALSE(unsetClass.ClassIsAvailable(0));

    auto wardens = Make<Faction>("wardens");
    auto scavengers = Make<Faction>("scavengers");
    ItemRequirement wardensOnly;
    // The null comes first to show that the search passes over it and still reaches wardens.
    wardensOnly.availableFactions = {nullptr, wardens};
    EXPECT_TRUE(wardensOnly.FactionIsAvailable(wardens->DataId()));
    EXPECT_FALSE(wardensOnly.FactionIsAvailable(scavengers->DataId()));
    EXPECT_FALSE(wardensOnly.FactionIsAvailable(0));
}

TEST_F(EquipmentTest, AClipIsDrawnFromAllButTheLastOfSeveral)
{
    // Seeding the shared generator makes the 200 draws below the same on each run.
    Engine::Random::InitState(7);
    auto pistol = Make<WeaponItem>("pistol");
    EXPECT_EQ(pistol->LaunchClip(), nullptr);
    // Both vectors get their final size before a clip is drawn. The accessors return pointers into
    // them, and a later resize could move the elements and leave the pointers in the set dangling.
    pistol->reloadClipSettings.resize(1);
    pistol->launchClipSettings.resize(3);
    std::set<const AudioClipWithVolumeSettings*> drawn;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(pistol->ReloadClip(), &pistol->reloadClipSettings[0]);
        drawn.insert(pistol->LaunchClip());
    }
    // With three launch clips, indexes 0 and 1 are drawn and index 2 is not. A list of one is the
    // special case checked in the loop, where index 0 is returned.
    EXPECT_EQ(drawn, (std::set<const AudioClipWithVolumeSettings*>{&pistol->launchClipSettings[0],
                                                                   &pistol->launchClipSettings[1]}));
}

TEST_F(EquipmentTest, TypeTitlesComeFromTheTypes)
{
    auto rifle = Make<WeaponItem>("rifle");
    // Asked for before a type is assigned, the title is an empty string, so callers need no check
    // for a missing type.
    EXPECT_EQ(rifle->TypeTitle(), "");
    auto rifles = Make<WeaponType>("rifles");
    rifles->defaultTitle = "Rifle";
    rifle->SetWeaponType(rifles);
    EXPECT_EQ(rifle->TypeTitle(), "Rifle");

    auto vest = Make<ArmorItem>("vest");
    auto body = Make<ArmorType>("body");
    body->defaultTitle = "Body Armour";
    vest->armorType = body;
    EXPECT_EQ(vest->TypeTitle(), "Body Armour");
    // A shield's title is the language text for a fixed key; the weapon and armour titles above
    // come from the defaultTitle of the type asset.
    EXPECT_EQ(Make<ShieldItem>("riot_shield")->TypeTitle(), LanguageManager::GetText("UI_ITEM_TYPE_SHIELD"));
    EXPECT_EQ(vest->ItemType(), ItemType::Armor);
    EXPECT_EQ(rifle->ItemType(), ItemType::Weapon);

    WeaponType unknown;
    // The addresses are compared because the call fills in the object it is made on and returns a
    // reference to that same object, not to a new one.
    EXPECT_EQ(&unknown.GenerateDefaultWeaponType(), &unknown);
    EXPECT_EQ(unknown.Name(), "<UNKNOW_WEAPON>");
    EXPECT_EQ(unknown.Title(), "Unknow Weapon");
    ArmorType unknownArmor;
    unknownArmor.GenerateDefaultArmorType();
    EXPECT_EQ(unknownArmor.Id(), "<UNKNOW_ARMOR>");
    EXPECT_EQ(unknownArmor.Title(), "Unknow Armor");

    // A weapon without a type takes the game's default type once, and keeps it.
    Engine::Ref<WeaponType> fallback = Make<WeaponType>("fallback");
    instance->SetDefaultWeaponType(fallback);
    auto stick = Make<WeaponItem>("stick");
    // This read must come before the default is replaced below, since the getter call itself is
    // what fixes the type on the weapon.
    EXPECT_TRUE(stick->WeaponType() == fallback);
    instance->SetDefaultWeaponType(Make<WeaponType>("later"));
    EXPECT_TRUE(stick->WeaponType() == fallback);
}

TEST_F(EquipmentTest, MemosAreBuiltOnceFromWhatIsSet)
{
    auto strength = Make<Attribute>("strength");
    auto machete = Make<WeaponItem>("machete");
    // Entries for one attribute are added together and the null entry is dropped, so strength
    // needs 3 + 2 = 5 and the 9 counts for nothing.
    machete->requirement.attributeAmounts = {AttributeAmount{strength, 3}, AttributeAmount{nullptr, 9},
                                             AttributeAmount{strength, 2}};
    EXPECT_EQ(machete->RequireAttributeAmounts().at(strength), 5);
    // Emptying the source after the first read shows that the memo is not rebuilt. Authored lists
    // therefore have to be complete before the first access.
    machete->requirement.attributeAmounts.clear();
    EXPECT_EQ(machete->RequireAttributeAmounts().size(), 1u);

    auto nineMil = MakeItem("9mm", ItemType::Ammo);
    auto hollowPoint = MakeItem("9mm_hp", ItemType::Ammo);
    auto pistol = Make<WeaponItem>("pistol");
    // Four entries give two ids: the null is skipped and the repeated nineMil is kept once.
    pistol->ammoItems = {nineMil, nullptr, hollowPoint, nineMil};
    EXPECT_EQ(pistol->AmmoItemIds(), (ItemIdSet{nineMil->DataId(), hollowPoint->DataId()}));
    auto revolver = Make<WeaponItem>("revolver");
    revolver->ammoItems = {hollowPoint, nineMil};
    EXPECT_EQ(revolver->AmmoItemIds(), (ItemIdSet{hollowPoint->DataId(), nineMil->DataId()})) << "authored order";
    pistol->ammoItems.clear();
    EXPECT_EQ(pistol->AmmoItemIds().size(), 2u);

    auto blades = Make<WeaponType>("blades");
    blades->effectivenessAttributes = {DamageEffectivenessAttribute{strength, 0.5f}};
    EXPECT_EQ(blades->CacheEffectivenessAttributes().at(strength), 0.5f);
    blades->effectivenessAttributes.clear();
    EXPECT_EQ(blades->CacheEffectivenessAttributes().size(), 1u);
}

TEST_F(EquipmentTest, RegisteringAWeaponRegistersWhatItNames)
{
    auto strength = Make<Attribute>("strength");
    auto agility = Make<Attribute>("agility");
    auto ballistic = Make<DamageElement>("ballistic");
    auto fire = Make<DamageElement>("fire");
    auto bleeding = Make<StatusEffect>("bleeding");
    auto pistol = Make<WeaponItem>("pistol");
    pistol->damageAmount.damageElement = ballistic;
    // The amounts stay blank on purpose of the check: registration is expected to follow the
    // reference to the asset whatever value stands beside it.
    pistol->increaseAttributes = {AttributeIncremental{strength, {}}};
    pistol->randomBonus.randomAttributeAmounts = {AttributeRandomAmount{agility}};
    pistol->increaseResistances = {ResistanceIncremental{fire, {}}};
    pistol->enemyStatusEffectsWhenAttacking = {StatusEffectApplying{bleeding, {}}};
    // AddItems takes references to the base item type, so the weapon is converted on entry to this
    // array.
    const Engine::Ref<BaseItem> items[] = {pistol};
    GameInstance::AddItems(items);

    EXPECT_TRUE(GameInstance::Items().contains(pistol->DataId()));
    EXPECT_TRUE(GameInstance::Attributes().contains(strength->DataId()));
    EXPECT_TRUE(GameInstance::Attributes().contains(agility->DataId()));
    EXPECT_TRUE(GameInstance::DamageElements().contains(ballistic->DataId()));
    EXPECT_TRUE(GameInstance::DamageElements().contains(fire->DataId()));
    EXPECT_TRUE(GameInstance::StatusEffects().contains(bleeding->DataId()));
}

TEST_F(EquipmentTest, RegisteringEquipmentRegistersItsTypesAndSet)
{
    auto nineMil = Make<AmmoType>("pistol_9mm");
    auto handgun = Make<WeaponType>("handgun");
    // The ammo type hangs off the weapon type, not the pistol, so registering it takes two steps:
    // pistol to handgun, then handgun to nineMil.
    handgun->ammoType = nineMil;
    auto pistol = Make<WeaponItem>("pistol");
    pistol->weaponType = handgun;
    auto riot = Make<EquipmentSet>("riot_gear");
    auto stunned = Make<StatusEffect>("stunned");
    riot->effects.resize(2);
    // The first effect stays blank and the second names stunned, so registration has to walk past
    // an empty effect. The path is vest, riot, effects[1], stunned.
    riot->effects[1].statusEffectResistances = {StatusEffectResistanceAmount{stunned, 0.2f}};
    auto body = Make<ArmorType>("body");
    auto vest = Make<ArmorItem>("vest");
    vest->armorType = body;
    vest->equipmentSet = riot;
    const Engine::Ref<BaseItem> items[] = {pistol, vest};
    GameInstance::AddItems(items);
    EXPECT_TRUE(GameInstance::WeaponTypes().contains(handgun->DataId()));
    EXPECT_TRUE(GameInstance::AmmoTypes().contains(nineMil->DataId()));
    EXPECT_TRUE(GameInstance::ArmorTypes().contains(body->DataId()));
    EXPECT_TRUE(GameInstance::EquipmentSets().contains(riot->DataId()));
    EXPECT_TRUE(GameInstance::StatusEffects().contains(stunned->DataId()));
}

TEST_F(EquipmentTest, AModelCloneKeepsEverythingButTheExcludedParts)
{
    EquipmentModel model;
    model.equipSocket = "hand_r";
    model.excludedModels = {Make<CharacterAppearance>("gloves")};
    model.priority = 3;
    model.localScale = {2, 2, 2};
    model.indexOfModel = 4;
    model.equipPosition = "RIGHT_HAND";
    model.item = CharacterItem::Create(11, 2, 1);
    // The clone starts with an empty exclusion list while the source keeps its one entry, so
    // cloning must not clear or move out of the original.
    const EquipmentModel clone = model.Clone();
    EXPECT_TRUE(clone.excludedModels.empty());
    EXPECT_EQ(model.excludedModels.size(), 1u);
    EXPECT_EQ(clone.equipSocket, "hand_r");
    EXPECT_EQ(clone.priority, 3);
    EXPECT_EQ(clone.localScale, glm::vec3(2, 2, 2));
    EXPECT_EQ(clone.indexOfModel, 4);
    EXPECT_EQ(clone.equipPosition, "RIGHT_HAND");
    // The clone must go on naming the same item record, which is identified by its id.
    EXPECT_EQ(clone.item.id, model.item.id);
}

TEST_F(EquipmentTest, WeaponDefaultsMatchAFreshWeapon)
{
    // No field is written, so the values below are the class's own defaults, and changing a
    // default in WeaponItem has to be matched here.
    WeaponItem weapon;
    EXPECT_TRUE(weapon.AttackRestriction().restrictedWhileCrawlMoving);
    EXPECT_FALSE(weapon.AttackRestriction().restrictedWhileAirborne);
    EXPECT_TRUE(weapon.ReloadRestriction().restrictedWhileCrawlMoving);
    EXPECT_EQ(weapon.MovementRestrictionWhileAttacking(), MovementRestriction::None);
    EXPECT_EQ(weapon.MoveSpeedRateWhileEquipped(), 1);
    EXPECT_EQ(weapon.MoveSpeedRateWhileAttacking(), 0);
    EXPECT_EQ(weapon.Recoil(), 1);
    EXPECT_EQ(weapon.CrosshairSetting().maxSpread, 50);
    EXPECT_EQ(weapon.FireType(), FireType::SingleFire);
}

}  // namespace
