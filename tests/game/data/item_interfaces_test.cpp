/*
 * Checks which item interfaces a concrete item can be reached through, and that a weapon answers
 * through its interface with the data it was authored with. Items are either JSON assets loaded by
 * the fixture's catalogue or objects built in the test with Make and MakeItem. Both kinds are
 * viewed as a BaseItem reference first, and As looks for the wanted interface from there. Its
 * result is false when the item lacks the interface, so a test asserts it before reading through
 * it.
 */
#include "game/data/items/item_interfaces.h"
#include "data_fixtures.h"
#include "engine/assets/asset_catalog.h"
#include "game/data/audio_clip_with_volume_settings.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_ability.h"
#include "game/data/items/weapon_item.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;

std::filesystem::path ItemInterfacesContentRoot()
{
    // getenv returns null for an unset variable, and a path cannot be built from a null pointer.
    // Without the variable, the run has to start in the directory that holds content.
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content";
}

/// The interfaces under which an item is found, as one letter each, so a table row reads at a glance.
std::string FoundAs(const Engine::Ref<BaseItem>& item)
{
    std::string found;
    // Each call adds one character, so the result has eleven places and the call order below fixes
    // the place of each letter. A riot shield gives IRSED-H----, with a dash where A would stand.
    // Adding or moving a call means rewriting the expected strings.
    const auto mark = [&found](bool present, char letter) { found += present ? letter : '-'; };
    mark(static_cast<bool>(item.As<IItem>()), 'I');
    mark(static_cast<bool>(item.As<IItemWithRequirement>()), 'R');
    mark(static_cast<bool>(item.As<IItemWithStatusEffectApplyings>()), 'S');
    mark(static_cast<bool>(item.As<IEquipmentItem>()), 'E');
    mark(static_cast<bool>(item.As<IDefendEquipmentItem>()), 'D');
    mark(static_cast<bool>(item.As<IArmorItem>()), 'A');
    mark(static_cast<bool>(item.As<IShieldItem>()), 'H');
    mark(static_cast<bool>(item.As<IWeaponItem>()), 'W');
    mark(static_cast<bool>(item.As<IAmmoItem>()), 'M');
    mark(static_cast<bool>(item.As<ISocketEnhancerItem>()), 'X');
    mark(static_cast<bool>(item.As<IUsableItem>()), 'U');
    return found;
}

class ItemInterfacesTest : public DataTest {
protected:
    Engine::AssetCatalog catalog{{ItemInterfacesContentRoot()}};
};

TEST_F(ItemInterfacesTest, EachLoadedKindIsFoundThroughExactlyItsInterfaces)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    for (const Case& entry :
         {Case{"data/weapons/service_pistol.json", "IRSE---W---"}, Case{"data/weapons/machete.json", "IRSE---W---"},
          Case{"data/armor/riot_vest.json", "IRSEDA-----"}, Case{"data/armor/riot_shield.json", "IRSED-H----"}}) {
        SCOPED_TRACE(entry.path);
        EXPECT_EQ(FoundAs(catalog.Load<BaseItem>(entry.path)), entry.expected);
    }
    EXPECT_EQ(FoundAs(MakeItem("scrap", ItemType::Junk)), "I----------") << "a plain item is only an item";
}

TEST_F(ItemInterfacesTest, AWeaponReadThroughItsInterfaceGivesItsAuthoredData)
{
    const Engine::Ref<IWeaponItem> rifle = catalog.Load<BaseItem>("data/weapons/patrol_rifle.json").As<IWeaponItem>();
    ASSERT_TRUE(rifle);
    EXPECT_EQ(rifle->ItemType(), ItemType::Weapon);
    // A second load of the same path has to give an item with the same id, or references held by
    // id would break between loads.
    EXPECT_EQ(rifle->DataId(), catalog.Load<BaseItem>("data/weapons/patrol_rifle.json")->DataId());
    EXPECT_TRUE(rifle->WeaponType() == catalog.Load<WeaponType>("data/weapon_types/rifle.json"));
    EXPECT_EQ(rifle->FireSpreadRange(), glm::vec2(1.2f, 1.0f));
    EXPECT_EQ(rifle->AmmoCapacity(), 30);
    EXPECT_EQ(rifle->MaxDurability(), 200);
    EXPECT_EQ(rifle->Requirement().level, 2);
    EXPECT_EQ(rifle->SheathModels().at(0).equipSocket, "back");
    ASSERT_EQ(rifle->WeaponAbilities().size(), 1u);
    EXPECT_TRUE(rifle->WeaponAbilities()[0] ==
                catalog.Load<BaseWeaponAbility>("data/weapon_abilities/red_dot_sight.json"));
    EXPECT_EQ(rifle->LaunchClip(), nullptr) << "no fire sounds authored";

    const Engine::Ref<IDefendEquipmentItem> vest =
        catalog.Load<BaseItem>("data/armor/riot_vest.json").As<IDefendEquipmentItem>();
    ASSERT_TRUE(vest);
    EXPECT_EQ(vest->ArmorAmount().amount.GetAmount(1), 10);
    EXPECT_EQ(vest.As<IArmorItem>()->ArmorType()->EquipPosition(), "BODY");
}

TEST_F(ItemInterfacesTest, TheWeaponInterfaceCarriesPelletsClipsAndAmmoInAuthoredOrder)
{
    auto shotgun = Make<WeaponItem>("shotgun");
    shotgun->fireSpreadAmount = 8;
    shotgun->fireSpreadRange = {3, 1.5f};
    shotgun->launchClipSettings = {AudioClipWithVolumeSettings{}};
    auto buckshot = MakeItem("buckshot", ItemType::Ammo);
    auto slug = MakeItem("slug", ItemType::Ammo);
    // The list mixes a null entry and a repeated slug on purpose: of four entries, two ids may
    // remain, slug first and then buckshot.
    shotgun->ammoItems = {slug, nullptr, buckshot, slug};

    const Engine::Ref<IWeaponItem> weapon = Engine::Ref<BaseItem>(shotgun).As<IWeaponItem>();
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->FireSpreadAmount(), 8);
    EXPECT_EQ(weapon->FireSpreadRange(), glm::vec2(3, 1.5f));
    // The clip is compared by address, because the interface hands out a pointer into the item's
    // own list. With a single clip there is only one possible answer.
    EXPECT_EQ(weapon->LaunchClip(), &shotgun->launchClipSettings[0]);
    EXPECT_EQ(weapon->ReloadClip(), nullptr);
    const ItemIdSet& ammo = weapon->AmmoItemIds();
    ASSERT_EQ(ammo.size(), 2u);
    EXPECT_EQ(ammo.front(), slug->DataId()) << "the first authored ammo comes first, whatever its id";
    EXPECT_TRUE(ammo.Contains(buckshot->DataId()));
    // Zero is what a null entry would leave behind if it were not skipped.
    EXPECT_FALSE(ammo.Contains(0));
}

}  // namespace
