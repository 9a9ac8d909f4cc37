/*
 * Tests the older Item class, whose single itemType selector decides which kind an item is and
 * which of its fields are answered. Validate moves values from old fields into the current ones,
 * one kind of change per call, and returns true as long as it changed something. The tests run it
 * on an authored rifle, then build items in code to check the selector, the generated default
 * weapon and the damage added by ammo. Fields stay filled whatever the selector says; the
 * accessors do the hiding.
 */
#include "game/data/items/legacy_item.h"
#include "data_fixtures.h"
#include "engine/assets/asset_catalog.h"
#include "game/character/item_extensions.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_ability.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/language_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace legacy_item_test {

using namespace Korvane;
using Korvane::Testing::DataTest;

std::filesystem::path SourceRoot()
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".");
}

class LegacyItemTest : public DataTest {
protected:
    // Two roots are searched: the game's own content, and a test folder for assets that are still
    // in the old format. An old asset can so refer to current ones, such as the red dot sight.
    Engine::AssetCatalog catalog{{SourceRoot() / "content", SourceRoot() / "tests/game/data/legacy_content"}};
};

TEST_F(LegacyItemTest, AnAuthoredOldRifleMigratesToTheCurrentFields)
{
    const auto rifle = catalog.Load<Item>("data/items/old_hunting_rifle.json");
    ASSERT_TRUE(rifle);
    EXPECT_EQ(rifle->ItemType(), ItemType::Weapon);
    EXPECT_EQ(rifle->TypeTitle(), "Rifle");
    EXPECT_EQ(rifle->DamageAmount().amount.GetAmount(1).max, 36);
    EXPECT_FALSE(rifle->BuffData().duration.baseAmount > 0) << "only a potion answers its buff";

    // Has to run before the list checks below, which read the fields it fills.
    ASSERT_TRUE(rifle->Validate());
    ASSERT_EQ(rifle->WeaponAbilities().size(), 1u);
    EXPECT_EQ(rifle->WeaponAbilities()[0], catalog.Load<BaseWeaponAbility>("data/weapon_abilities/red_dot_sight.json"));
    EXPECT_TRUE(rifle->weaponAbility) << "the single field keeps its value";
    ASSERT_EQ(rifle->IncreaseSkills().size(), 1u) << "the entry without a skill is dropped";
    EXPECT_EQ(rifle->IncreaseSkills()[0].skill, catalog.Load<BaseSkill>("data/skills/aimed_shot.json"));
    EXPECT_EQ(rifle->IncreaseSkills()[0].level.GetAmount(1), 2);
    EXPECT_EQ(rifle->IncreaseSkills()[0].level.GetAmount(9), 2) << "no increase per item level";
    // The old list is emptied once its entries are moved, so another Validate does not add them
    // again.
    EXPECT_TRUE(rifle->increaseSkillLevels.empty());
    // The old socket count becomes one Type1 entry per socket, and is set to zero so that it is
    // not converted twice.
    EXPECT_EQ(rifle->AvailableSocketEnhancerTypes(), std::vector<SocketEnhancerType>(2, SocketEnhancerType::Type1));
    EXPECT_EQ(rifle->maxSocket, 0);

    // Nothing left to migrate: the stack rule makes the next change, then nothing does.
    EXPECT_TRUE(rifle->Validate());
    EXPECT_EQ(rifle->MaxStack(), 1);
    EXPECT_FALSE(rifle->Validate());

    // With three launch clips the third is never drawn.
    std::set<const AudioClipWithVolumeSettings*> drawn;
    // The pointers lead into the item's own list, so the set counts distinct clips. With 200
    // random draws, missing one of the two reachable clips is practically impossible.
    for (int i = 0; i < 200; ++i)
        drawn.insert(rifle->LaunchClip());
    EXPECT_FALSE(drawn.contains(&rifle->launchClipSettings[2]));
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_EQ(rifle->EmptyClip(), nullptr);
}

TEST_F(LegacyItemTest, TheSelectorDecidesKindTitleAndKindMembers)
{
    // A potion kind does not imply a buff: 4, 10, 13 and 14 are all potions, yet 4 alone answers
    // the buff and 13 alone the skill. 20 stands for a selector the class does not know, and it
    // ends up as junk.
    const struct {
        int selector;
        ItemType type;
        bool answersSkill;
        bool answersBuff;
    } cases[] = {
        {0, ItemType::Junk, false, false},    {3, ItemType::Shield, false, false}, {4, ItemType::Potion, false, true},
        {10, ItemType::Potion, false, false}, {12, ItemType::Skill, true, false},  {13, ItemType::Potion, true, false},
        {14, ItemType::Potion, false, false}, {20, ItemType::Junk, false, false},
    };
    const auto skill = catalog.Load<BaseSkill>("data/skills/aimed_shot.json");
    for (const auto& entry : cases) {
        auto item = Engine::DataAsset::Create<Item>("legacy");
        item->itemType = static_cast<LegacyItemType>(entry.selector);
        // Skill and buff are filled for every selector, so an empty answer can come only from the
        // selector and not from missing data.
        item->skillLevel = {skill, 3};
        item->buff.duration.baseAmount = 4;
        EXPECT_EQ(item->ItemType(), entry.type) << entry.selector;
        EXPECT_EQ(static_cast<bool>(item->SkillData()), entry.answersSkill) << entry.selector;
        EXPECT_EQ(item->SkillLevel(), entry.answersSkill ? 3 : 0) << entry.selector;
        EXPECT_EQ(item->BuffData().duration.baseAmount == 4, entry.answersBuff) << entry.selector;
    }
    auto unknown = Engine::DataAsset::Create<Item>("unknown");
    unknown->itemType = static_cast<LegacyItemType>(20);
    EXPECT_EQ(unknown->TypeTitle(), LanguageManager::GetUnknowTitle());
}

TEST_F(LegacyItemTest, TheDefaultWeaponHitsForOneAtEveryLevel)
{
    const auto blade = catalog.Load<WeaponType>("data/weapon_types/blade.json");
    auto item = Engine::DataAsset::Create<Item>("any");
    // Set beforehand to prove that GenerateDefaultItem clears it. A leftover increase would not
    // show at level 1, which is why level 10 is checked as well.
    item->damageAmount.amount.amountIncreaseEachLevel = {3, 4};
    item->GenerateDefaultItem(blade);
    EXPECT_EQ(item->Name(), "<DEFAULT_WEAPON>");
    EXPECT_EQ(item->defaultTitle, "Default Weapon");
    EXPECT_EQ(item->ItemType(), ItemType::Weapon);
    EXPECT_EQ(item->WeaponType(), blade);
    EXPECT_FALSE(item->DamageAmount().damageElement);
    for (int level : {1, 10}) {
        EXPECT_EQ(item->DamageAmount().amount.GetAmount(level).min, 1) << level;
        EXPECT_EQ(item->DamageAmount().amount.GetAmount(level).max, 1) << level;
        EXPECT_EQ(item->HarvestDamageAmount().GetAmount(level).max, 1) << level;
    }
}

}  // namespace legacy_item_test

namespace legacy_item_test {

TEST_F(LegacyItemTest, LoadedAmmoAddsItsDamageOnlyAsAmmo)
{
    const auto fire = catalog.Load<DamageElement>("data/damage_elements/fire.json");
    auto item = Engine::DataAsset::Create<Item>("incendiary");
    DamageIncremental bonus;
    bonus.damageElement = fire;
    bonus.amount.baseAmount = {2, 3};
    bonus.amount.amountIncreaseEachLevel = {5, 5};
    item->increaseDamages = {bonus};

    // The cast picks the overload for ammo, yet the item is not of the ammo kind at this point.
    // Having the interface is therefore not enough: the selector has to say Ammo before the damage
    // counts.
    EXPECT_TRUE(ItemExtensions::GetIncreaseDamages(static_cast<const IAmmoItem*>(item.Get())).empty());
    item->itemType = LegacyItemType::Ammo;
    const DamageMap damages = ItemExtensions::GetIncreaseDamages(static_cast<const IAmmoItem*>(item.Get()));
    ASSERT_EQ(damages.size(), 1u);
    // The base range is 2 to 3 and the increase of 5 per level is left out, as it starts after
    // level 1.
    EXPECT_EQ(damages.begin()->second.min, 2) << "read at level 1";
    EXPECT_EQ(damages.begin()->second.max, 3);
    // The typed null picks the same overload and yields an empty map, so a caller without loaded
    // ammo needs no check.
    EXPECT_TRUE(ItemExtensions::GetIncreaseDamages(static_cast<const IAmmoItem*>(nullptr)).empty());
}

}  // namespace legacy_item_test
