/*
 * Loads weapons, armor, equipment sets, recipes and factions from the content folder and checks
 * their values and the links between them. The expected numbers repeat what the JSON files hold,
 * so a change to that content needs a matching change here. Building on DataTest provides the
 * running GameInstance that item registration needs.
 */
#include "data_fixtures.h"
#include "engine/assets/asset_catalog.h"
#include "game/data/faction.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_craft.h"
#include "game/data/items/weapon_item.h"
#include "game/data/items/zoom_weapon_ability.h"
#include "game/entities/combat/melee_damage_info.h"
#include "game/entities/combat/raycast_damage_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;

std::filesystem::path EquipmentContentRoot()
{
    // getenv returns null when the variable is not set. The path then becomes "./content", which
    // works only when the tests run from the folder that holds it.
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content";
}

class EquipmentContentTest : public DataTest {
protected:
    // Built with the fixture, before SetUp runs, and new for each test, so no test depends on what
    // another has loaded through it.
    Engine::AssetCatalog catalog{{EquipmentContentRoot()}};
};

TEST_F(EquipmentContentTest, TheFirearmsTakeTheirTypesAmmunitionAndSight)
{
    const auto rifle = catalog.Load<WeaponItem>("data/weapons/patrol_rifle.json");
    const auto pistol = catalog.Load<WeaponItem>("data/weapons/service_pistol.json");
    EXPECT_EQ(rifle->TypeTitle(), "Rifle");
    EXPECT_EQ(rifle->WeaponType()->EquipType(), WeaponItemEquipType::TwoHand);
    // Compares references: the weapon type must point to the very ammunition asset that the
    // catalog returns for this path.
    EXPECT_TRUE(rifle->WeaponType()->AmmoType() == catalog.Load<AmmoType>("data/ammo_types/rifle_556.json"));
    EXPECT_EQ(rifle->FireType(), FireType::Automatic);
    EXPECT_EQ(rifle->AmmoCapacity(), 30);
    EXPECT_TRUE(rifle->MovementRestrictionWhileReloading().dashRestricted);
    ASSERT_EQ(rifle->WeaponAbilities().size(), 1u);
    // As gives an empty reference for another kind of ability, so the result is asserted before
    // its field of view is read.
    const auto sight = rifle->WeaponAbilities()[0].As<ZoomWeaponAbility>();
    ASSERT_TRUE(sight);
    EXPECT_EQ(sight->zoomingFov, 40);
    EXPECT_EQ(rifle->Requirement().level, 2);

    EXPECT_EQ(pistol->WeaponType()->WeaponDeclaringType(), WeaponDeclaringType::Type1);
    EXPECT_EQ(pistol->FireSpreadRange(), glm::vec2(0.6f, 0.6f));
    EXPECT_EQ(pistol->DamageAmount().amount.GetAmount(1).min, 18);
    EXPECT_TRUE(pistol->ReloadRestriction().restrictedWhileCrawlMoving) << "kept from the defaults";
}

TEST_F(EquipmentContentTest, FirearmsShootRaysAndTheMacheteCutsWithinItsReach)
{
    for (const char* key : {"data/weapons/service_pistol.json", "data/weapons/patrol_rifle.json"}) {
        const Engine::Ref<DamageInfo> info = catalog.Load<WeaponItem>(key)->WeaponType()->DamageInfo();
        ASSERT_TRUE(info) << key;
        Engine::Ref<BaseCustomDamageInfo> kind;
        // TryGetDamageInfo fills `kind` through the base type and reports success. The cast that
        // follows tells a ray from a melee hit.
        ASSERT_TRUE(info->TryGetDamageInfo(kind)) << key;
        const auto ray = kind.As<RaycastDamageInfo>();
        ASSERT_TRUE(ray) << key;
        EXPECT_GT(ray->GetDistance(), 30.0f) << key;
        // The outer description must report the same distance as the custom one it wraps.
        EXPECT_EQ(info->GetDistance(), ray->GetDistance()) << key;
    }
    const Engine::Ref<DamageInfo> cut =
        catalog.Load<WeaponItem>("data/weapons/machete.json")->WeaponType()->DamageInfo();
    Engine::Ref<BaseCustomDamageInfo> kind;
    // The && keeps TryGetDamageInfo from being called on an empty reference.
    ASSERT_TRUE(cut && cut->TryGetDamageInfo(kind));
    ASSERT_TRUE(kind.As<MeleeDamageInfo>());
    // Both bounds are exclusive, so a reach of exactly 1 or 3 fails.
    EXPECT_GT(cut->GetDistance(), 1.0f);
    EXPECT_LT(cut->GetDistance(), 3.0f);

    WeaponType unauthored;
    ASSERT_TRUE(unauthored.DamageInfo()) << "a type without an authored description still attacks in melee";
    EXPECT_EQ(unauthored.DamageInfo()->damageType, DamageType::Melee);
}

TEST_F(EquipmentContentTest, RegisteringTheMacheteRegistersTheBleedingItCauses)
{
    const auto machete = catalog.Load<WeaponItem>("data/weapons/machete.json");
    const Engine::Ref<BaseItem> items[] = {machete};
    // Only the machete is handed over. The bleeding effect has to be reached through the weapon's
    // own data, since this test never loads or adds it directly.
    GameInstance::AddItems(items);
    EXPECT_TRUE(GameInstance::Items().contains(machete->DataId()));
    EXPECT_TRUE(GameInstance::StatusEffects().contains(BaseGameData::MakeDataId("bleeding")));
    EXPECT_FALSE(machete->WeaponType()->AmmoType()) << "a blade needs no ammunition";
    EXPECT_EQ(machete->AmmoCapacity(), 0);
}

TEST_F(EquipmentContentTest, TheRiotPiecesShareASetAndTheirPositions)
{
    const auto set = catalog.Load<EquipmentSet>("data/equipment_sets/riot_gear.json");
    ASSERT_EQ(set->Effects().size(), 3u);
    EXPECT_EQ(set->Effects()[1].stats.hp, 40);
    for (const char* piece :
         {"data/armor/riot_helmet.json", "data/armor/riot_vest.json", "data/armor/riot_shin_guards.json"}) {
        const auto armor = catalog.Load<ArmorItem>(piece);
        // All three pieces must lead to the one set loaded above, not to copies with equal values.
        EXPECT_TRUE(armor->EquipmentSet() == set) << piece;
        EXPECT_GT(armor->MaxDurability(), 0) << piece;
    }
    // The position is read from the armor type, not from the item itself.
    EXPECT_EQ(catalog.Load<ArmorItem>("data/armor/riot_vest.json")->ArmorType()->EquipPosition(), "BODY");
    EXPECT_EQ(catalog.Load<ArmorItem>("data/armor/riot_helmet.json")->TypeTitle(), "Headgear");
    const auto shield = catalog.Load<ShieldItem>("data/armor/riot_shield.json");
    EXPECT_EQ(shield->ItemType(), ItemType::Shield);
    // at() throws on an empty list, so a shield without sheath models fails the test instead of
    // reading past the end.
    EXPECT_EQ(shield->SheathModels().at(0).equipSocket, "back");
    const auto scrapVest = catalog.Load<ArmorItem>("data/armor/scrap_plate_vest.json");
    EXPECT_EQ(scrapVest->RandomBonus().maxRandomStatsAmount, 1);
    EXPECT_EQ(scrapVest->RandomBonus().randomCharacterStats.maxHp, 20);
}

TEST_F(EquipmentContentTest, RecipesAndFactions)
{
    const auto recipe = catalog.Load<ItemCraftFormula>("data/item_craft_formulas/machete.json");
    // The machete is loaded through its base type here, and must still be the same object the
    // recipe refers to.
    EXPECT_TRUE(recipe->ItemCraft().CraftingItem() == catalog.Load<BaseItem>("data/weapons/machete.json"));
    // Amount() raises anything below two to 1, so this also holds for a recipe that stores 0.
    EXPECT_EQ(recipe->ItemCraft().Amount(), 1);
    EXPECT_TRUE(recipe->ItemCraft().RequireCurrencies().empty()) << "listed currencies are not kept by characters here";
    // The order counts as well as the number: scrap metal must be the first of the two. The
    // assertion also guards the indexing below.
    ASSERT_EQ(recipe->ItemCraft().RequireItems().size(), 2u) << "the blade is ground from scrap and taped";
    EXPECT_TRUE(recipe->ItemCraft().RequireItems()[0].item == catalog.Load<BaseItem>("data/items/scrap_metal.json"));
    EXPECT_EQ(recipe->ItemCraft().RequireItems()[0].item->ItemType(), ItemType::Junk);
    // One locked and one open faction cover both values of the flag.
    EXPECT_TRUE(catalog.Load<Faction>("data/factions/quarantine_authority.json")->IsLocked());
    EXPECT_FALSE(catalog.Load<Faction>("data/factions/town_watch.json")->IsLocked());
}

}  // namespace
