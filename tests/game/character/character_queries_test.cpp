/*
 * Tests the read-only queries over a character record: ammunition counts, reload choice, item
 * lookup, weight and slots, required amounts, experience, and conversions between lists and
 * tables. The fixture registers a small set of items with a GameInstance singleton, and each test
 * then fills a record with stacks of them and compares results with totals worked out by hand.
 * Many queries report through output arguments, so tests preset these to unlikely values or reuse
 * them between calls to show that they are overwritten. The conversion test at the end needs no
 * registered items and runs without the fixture.
 */
#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/data/world/player_character.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "registered_items.h"

#include "engine/assets/data_asset.h"

#include <gtest/gtest.h>

#include <vector>

namespace character_queries_test {

using namespace Korvane;
using namespace Korvane::CharacterDataExtensions;

// Holds the shared items. The rifle has a weapon type with an ammo type and also lists ammoA; the
// launcher's weapon type has no ammo type, so it can only go by its own list, which is beans.
class CharacterQueries : public Testing::RegisteredItemsTest {
protected:
    void SetUp() override
    {
        RegisteredItemsTest::SetUp();
        instance = Engine::MakeShared<GameInstance>();
        // Installed before the items are added and before any query runs, because the queries have
        // no instance argument.
        GameInstance::SetSingleton(instance);
        rifleAmmo = Engine::DataAsset::Create<AmmoType>("rifle_ammo");
        rifleType = Engine::DataAsset::Create<WeaponType>("rifle_type");
        rifleType->ammoType = rifleAmmo;
        ammoA = MakeAmmo("ammo_a");
        ammoB = MakeAmmo("ammo_b");
        rifle = Engine::DataAsset::Create<WeaponItem>("rifle");
        rifle->weaponType = rifleType;
        rifle->ammoItems = {ammoA};
        launcher = Engine::DataAsset::Create<WeaponItem>("launcher");
        launcher->weaponType = Engine::DataAsset::Create<WeaponType>("launcher_type");
        launcher->ammoItems = {beans};
        helmet = Engine::DataAsset::Create<ArmorItem>("helmet");
        helmet->armorType = Engine::DataAsset::Create<ArmorType>("helm");
        // The weights, 2 and 0.5, are exactly representable, so the totals worked out in the
        // weight test are free of rounding.
        helmet->weight = 2;
        feather = Engine::DataAsset::Create<Testing::PlainItem>("feather");
        feather->weight = 0.5f;
        // Makes the feather weigh something but take no slot, which separates the two totals in
        // the weight test.
        feather->noSlotUsage = true;
        feather->maxStack = 99;
        // Entries refer to items by data id, so an item has to be registered before a query can
        // get from an entry back to its weight or type.
        std::vector<Engine::Ref<BaseItem>> items{ammoA, ammoB, rifle, launcher, helmet, feather};
        GameInstance::AddItems(items);
    }

    static Engine::Ref<AmmoItem> MakeAmmo(const std::string& name)
    {
        // The ammo type is left unset here; a test that wants the item to count as rifle
        // ammunition assigns it itself.
        auto ammo = Engine::DataAsset::Create<AmmoItem>(name);
        ammo->maxStack = 100;
        return ammo;
    }

    // Each call builds a new entry at level 1, so two stacks of one item stay separate entries in
    // the bag.
    CharacterItem Stack(const BaseItem& item, int32_t amount) const { return CharacterItem::Create(item, 1, amount); }

    Engine::Ref<GameInstance> instance;
    Engine::Ref<AmmoType> rifleAmmo;
    Engine::Ref<WeaponType> rifleType;
    Engine::Ref<AmmoItem> ammoA;
    Engine::Ref<AmmoItem> ammoB;
    Engine::Ref<WeaponItem> rifle;
    Engine::Ref<WeaponItem> launcher;
    Engine::Ref<ArmorItem> helmet;
    Engine::Ref<Testing::PlainItem> feather;
};

// CountAmmos settles on the first matching item in the bag and sums only that kind: 20 + 10 = 30
// for ammoA, skipping ammoB. CountAllAmmos sums every kind of the type: 20 + 50 + 10 = 80.
TEST_F(CharacterQueries, AmmoCountsFollowTheFirstKindOrTheWholeTypeAndCountEachEntryOnce)
{
    ammoA->ammoType = rifleAmmo;
    ammoB->ammoType = rifleAmmo;
    PlayerCharacterData character;
    character.SetNonEquipItems({Stack(*ammoA, 20), Stack(*ammoB, 50), Stack(*beans, 4), Stack(*ammoA, 10)});
    int32_t dataId = -1;
    EXPECT_EQ(CountAmmos(&character, rifleAmmo.Get(), dataId), 30);
    EXPECT_EQ(dataId, ammoA->DataId());
    EXPECT_EQ(CountAllAmmos(&character, rifleAmmo.Get()), 80);
    // The rifle's own ammo item is also of its type: those entries count once, not twice.
    EXPECT_EQ(CountAllAmmos(&character, rifle.Get()), 80);
    // A weapon without an ammo type counts only what it lists.
    EXPECT_EQ(CountAllAmmos(&character, launcher.Get()), 4);
    EXPECT_EQ(IndexOfAmmoItem(character, *rifleAmmo), 0);
    // A null character or a null ammo type counts as zero. The data id is reset to 0 as well, so a
    // caller does not keep the ammoA id from the earlier call.
    EXPECT_EQ(CountAllAmmos(nullptr, rifle.Get()), 0);
    EXPECT_EQ(CountAmmos(&character, nullptr, dataId), 0);
    EXPECT_EQ(dataId, 0);
}

// A weapon with its own list is held to that list, while a weapon type with an ammo type accepts
// any item of that type. The returned amount is the total in the bag, not what fits in the weapon.
TEST_F(CharacterQueries, ReloadingTakesTheLoadedKindThenTheFirstAcceptedKindThenTheWholeAmmoType)
{
    ammoA->ammoType = rifleAmmo;
    int32_t reloading = -5;
    int32_t amount = -5;
    PlayerCharacterData character;
    // Beans are not a weapon, so the answer is false and both outputs change from -5 to 0.
    EXPECT_FALSE(Stack(*beans, 1).HasAmmoToReload(character, reloading, amount));
    EXPECT_EQ(reloading, 0);
    EXPECT_EQ(amount, 0);

    // The launcher takes beans only: the loaded kind first, then the first accepted kind found.
    CharacterItem launcherEntry = Stack(*launcher, 1);
    character.SetNonEquipItems({Stack(*ammoA, 20), Stack(*beans, 4), Stack(*beans, 3)});
    // Both bean stacks are summed, 4 + 3 = 7, and the 20 of ammoA ahead of them are ignored.
    EXPECT_TRUE(launcherEntry.HasAmmoToReload(character, reloading, amount));
    EXPECT_EQ(reloading, beans->DataId());
    EXPECT_EQ(amount, 7);
    // The loaded kind is now one the launcher does not accept, so it is passed over and the result
    // is still beans, 7.
    launcherEntry.ammoDataId = ammoA->DataId();
    EXPECT_TRUE(launcherEntry.HasAmmoToReload(character, reloading, amount));
    EXPECT_EQ(reloading, beans->DataId());
    EXPECT_EQ(amount, 7);
    character.SetNonEquipItems({Stack(*ammoA, 20)});
    EXPECT_FALSE(launcherEntry.HasAmmoToReload(character, reloading, amount));
    EXPECT_EQ(amount, 0);

    // The rifle's weapon type takes rifle ammunition: true even with none in the bag.
    CharacterItem rifleEntry = Stack(*rifle, 1);
    rifleEntry.ammoDataId = 0;
    character.SetNonEquipItems({Stack(*beans, 4)});
    // A true result here only says that the weapon uses ammunition of its type, so a caller has to
    // look at the amount before reloading.
    EXPECT_TRUE(rifleEntry.HasAmmoToReload(character, reloading, amount));
    EXPECT_EQ(amount, 0);
}

// Each hit reports where the item is through the inventory type plus an index or a weapon set. The
// values that do not apply to that place still have to be read with care, as the variables are
// reused between calls.
TEST_F(CharacterQueries, FindsWeaponSetsFirstThenTheInventoryThenEquippedItems)
{
    PlayerCharacterData character;
    CharacterItem left = Stack(*rifle, 1);
    EquipWeapons first;
    EquipWeapons second;
    second.leftHand = left;
    // The rifle is in the second set, so the expected set number is 1. A weapon hand has no list
    // position, hence the index of -1.
    character.SetSelectableWeaponSets({first, second});
    CharacterItem worn = Stack(*helmet, 1);
    character.SetEquipItems({worn});
    character.SetNonEquipItems({Stack(*beans, 1)});

    InventoryType type;
    int32_t index = 5;
    uint8_t set = 9;
    CharacterItem found;
    ASSERT_TRUE(IsEquipped(character, left.id, type, index, set, found));
    EXPECT_EQ(type, InventoryType::EquipWeaponLeft);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(found, left);

    ASSERT_TRUE(FindItemById(character, character.NonEquipItems().Get(0).id, type, index, set, found));
    EXPECT_EQ(type, InventoryType::NonEquipItems);
    EXPECT_EQ(index, 0);
    // The entry is found by FindItemById but is not equipped, as IsEquipped leaves out the bag.
    EXPECT_FALSE(IsEquipped(character, character.NonEquipItems().Get(0).id, type, index, set, found));

    ASSERT_TRUE(FindItemById(character, worn.id, type, index, set, found));
    EXPECT_EQ(type, InventoryType::EquipItems);
    // The position key is matched with case, so "HELM" finds the helmet and "helm" does not,
    // although the armour type was created with the lower-case name. The last argument also has to
    // match: the helmet is at 0, not 1.
    EXPECT_EQ(IndexOfEquipItemByEquipPosition(character, "HELM", 0), 0);
    EXPECT_EQ(IndexOfEquipItemByEquipPosition(character, "helm", 0), -1);
    EXPECT_EQ(IndexOfEquipItemByEquipPosition(character, "HELM", 1), -1);

    CharacterItem blank = Stack(*beans, 1);
    // Puts an entry without an id in the bag, so a search without an id would have something to
    // match. It must still find nothing.
    blank.id.clear();
    character.NonEquipItems().Add(blank);
    EXPECT_FALSE(FindItemById(character, ""));
    EXPECT_EQ(IndexOfNonEquipItem(character, std::string()), -1);
}

// Weight multiplies by the stack amount: 2 × 1 + 0.5 × 4 = 4. Only the helmet takes a slot, since
// the feather is marked as free and the empty slot is a placeholder.
TEST_F(CharacterQueries, WeightCountsEveryUsedEntryAndSlotsLeaveOutFreeItemsAndEmptySlots)
{
    PlayerCharacterData character;
    character.SetNonEquipItems({Stack(*helmet, 1), Stack(*feather, 4), CharacterItem::CreateEmptySlot()});
    EXPECT_FLOAT_EQ(GetTotalItemWeight(character.NonEquipItems()), 4.0f);
    EXPECT_EQ(GetTotalItemSlot(character.NonEquipItems()), 1);
}

// The last argument scales each need. Three beans at 0.5 is 1.5, rounded up to 2, which the two
// single beans cover; at 1 the need is 3 and the check fails.
TEST_F(CharacterQueries, EnoughItemsRoundsTheNeedUpAndAnItemNotHeldFailsEvenAtZero)
{
    PlayerCharacterData character;
    character.SetNonEquipItems({Stack(*beans, 1), Stack(*beans, 1), Stack(*feather, 3)});
    // Preset to an error so that success has to clear it to NONE.
    UITextKeys message = UITextKeys::UI_ERROR_INVALID_ITEM_INDEX;
    ItemAmountMap held;
    ItemAmountMap required;
    required.insert({beans, 3});
    EXPECT_TRUE(HasEnoughNonEquipItemAmounts(&character, required, message, held, 0.5f));
    EXPECT_EQ(message, UITextKeys::NONE);
    // The map of held amounts covers the whole bag, including the feather that was not required,
    // and merges the two bean stacks.
    EXPECT_EQ(held.at(beans), 2);
    EXPECT_EQ(held.at(feather), 3);
    EXPECT_FALSE(HasEnoughNonEquipItemAmounts(&character, required, message, held, 1));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);

    ItemAmountMap missing;
    missing.insert({rounds, 1});
    // At rate 0 the need is zero, yet the result is false because the bag has no entry for this
    // item at all.
    EXPECT_FALSE(HasEnoughNonEquipItemAmounts(&character, missing, message, held, 0));
    EXPECT_EQ(CountNonEquipItems(&character, beans->DataId()), 2);
    EXPECT_TRUE(HasOneInNonEquipItems(&character, feather->DataId()));
    EXPECT_FALSE(HasOneInNonEquipItems(&character, rounds->DataId()));
}

// A class with its own table uses it, otherwise the instance's table applies. Levels start at 1,
// so level 2 reads the second entry: 20 from the default table and 6 from the class's own.
TEST_F(CharacterQueries, ExperienceComesFromTheClassTableOrTheGameDefault)
{
    auto survivor = Engine::DataAsset::Create<PlayerCharacter>("survivor");
    std::vector<Engine::Ref<BaseCharacter>> characters{survivor};
    GameInstance::AddCharacters(characters);
    instance->expTable = Engine::DataAsset::Create<ExpTable>("default_exp");
    instance->expTable->expTree = {10, 20, 30};

    PlayerCharacterData character;
    EXPECT_FALSE(GetDatabase(&character));
    character.SetDataId(survivor->DataId());
    character.SetLevel(2);
    EXPECT_EQ(GetNextLevelExp(&character), 20);
    survivor->expTable = Engine::DataAsset::Create<ExpTable>("own_exp");
    survivor->expTable->expTree = {5, 6};
    EXPECT_EQ(GetNextLevelExp(&character), 6);

    // No class has this id, so there is no table to choose: even the default table is not used and
    // the answers are 0.
    character.SetDataId(12345);
    EXPECT_EQ(GetNextLevelExp(&character), 0);
    int32_t current = -1;
    int32_t next = -1;
    GetProperCurrentByNextLevelExp(&character, current, next);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(next, 0);
}

// A repeated key replaces the amount but keeps its first position: 1→5, 2→6, 1→7 comes back as
// 1→7, 2→6.
TEST(CharacterListConversions, LaterEntriesOverwriteAndTheTableKeepsFirstOrder)
{
    auto attributes = ToAttributeAmountDictionary(
        {CharacterAttribute::Create(1, 5), CharacterAttribute::Create(2, 6), CharacterAttribute::Create(1, 7)});
    EXPECT_EQ(ToCharacterAttributes(attributes),
              (std::vector<CharacterAttribute>{CharacterAttribute::Create(1, 7), CharacterAttribute::Create(2, 6)}));
    auto skills = ToSkillLevelDictionary({CharacterSkill::Create(3, 1), CharacterSkill::Create(3, 2)});
    EXPECT_EQ(ToCharacterSkills(skills), (std::vector<CharacterSkill>{CharacterSkill::Create(3, 2)}));
}

}  // namespace character_queries_test
