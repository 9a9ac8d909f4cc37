/*
 * Exercises loading and unloading of weapon ammo on a character whose inventory and weapon set are
 * filled by hand, and checks both ends of a transfer: the rounds in the weapon and the stacks left
 * in the list. A test puts items in place with GiveItems or HoldRifle, calls the Ammo functions,
 * and reads the result back through GetAmmo and RoundStacks. A weapon is addressed by place and
 * index, but the stack to load from by the id of its entry, so tests keep the CharacterItem they
 * created. The rifle and rounds templates are edited in place before the call whose outcome
 * depends on them.
 */
#include "game/rules/character_weapon_ammo.h"

#include "inventory_fixture.h"

#include "game/character/character_relates_data_extensions.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/default_gameplay_rule.h"

#include <gtest/gtest.h>

#include <vector>

namespace weapon_ammo_test {

using namespace Korvane;
namespace Ammo = CharacterInventoryExtensions;

class WeaponAmmoTest : public Testing::InventoryTest {
protected:
    // Writes the ammo fields directly instead of loading, so a test can start from a filled weapon
    // without spending a stack. The defaults give an empty rifle with no ammo id.
    CharacterItem Rifle(std::int32_t ammo = 0, std::int32_t ammoDataId = 0) const
    {
        CharacterItem weapon = CharacterItem::Create(*rifle);
        weapon.ammo = ammo;
        weapon.ammoDataId = ammoDataId;
        return weapon;
    }

    CharacterItem Rounds(std::int32_t amount) const { return CharacterItem::Create(*rounds, 1, amount); }

    // Replaces the whole weapon set, so whatever was held before is gone and only the right hand
    // is filled.
    void HoldRifle(const CharacterItem& weapon)
    {
        EquipWeapons hands;
        hands.rightHand = weapon;
        character->SetEquipWeapons(hands);
    }

    /// The units of rounds in the inventory, stack by stack.
    std::vector<std::int32_t> RoundStacks() const
    {
        std::vector<std::int32_t> stacks;
        // Entries with no amount are skipped and list order is kept, so an expectation such as
        // {100, 5} also checks which stack was filled first.
        for (const CharacterItem& entry : character->NonEquipItems().ToVector())
            if (entry.dataId == rounds->DataId() && entry.amount > 0)
                stacks.push_back(entry.amount);
        return stacks;
    }

    /// Slots limited to `slots`, counted by the stock gameplay rule.
    void LimitSlots(std::int32_t slots)
    {
        // The limit counts only while inventorySystem is LimitSlots. A test can lift it later by
        // switching the system, without touching baseSlotLimit.
        instance->gameplayRule = Make<DefaultGameplayRule>("slot_rule");
        instance->inventorySystem = InventorySystem::LimitSlots;
        instance->baseSlotLimit = slots;
    }
};

// Loading takes at most a magazine from the one chosen stack, in every place a weapon can sit.
TEST_F(WeaponAmmoTest, LoadingTakesAMagazineFromTheChosenStack)
{
    struct Case {
        std::int32_t stack;
        std::int32_t loaded;
        std::vector<std::int32_t> left;
    };
    // One stack below the magazine size and one above it: 12 rounds all go in and their stack
    // disappears, while 50 fill the 30 of the magazine and leave 20.
    for (const Case& c : {Case{12, 12, {}}, Case{50, 30, {20}}}) {
        const CharacterItem ammo = Rounds(c.stack);
        GiveItems({Rifle(), ammo});
        // Starts as an error so that NONE afterwards shows that a successful load resets the key.
        UITextKeys message = UITextKeys::UI_ERROR_NOT_ALLOWED;
        ASSERT_TRUE(Ammo::PutAmmoToItem(*character, InventoryType::NonEquipItems, 0, ammo.id, message));
        EXPECT_EQ(message, UITextKeys::NONE);
        EXPECT_EQ(Ammo::GetAmmo(*character, InventoryType::NonEquipItems, 0), c.loaded);
        EXPECT_EQ(character->NonEquipItems().Get(0).ammoDataId, rounds->DataId());
        EXPECT_EQ(RoundStacks(), c.left);
    }

    // In the hand: the weapon set is written back with the loaded weapon; another stack of the same ammo is untouched.
    const CharacterItem first = Rounds(5);
    // The chosen stack holds 5 although the magazine has room for 30. The expected 5 shows that
    // loading does not top up from the 40 behind it.
    GiveItems({first, Rounds(40)});
    HoldRifle(Rifle());
    UITextKeys message = UITextKeys::NONE;
    ASSERT_TRUE(Ammo::PutAmmoToItem(*character, InventoryType::EquipWeaponRight, 0, first.id, message));
    EXPECT_EQ(Ammo::GetAmmoRightHandItem(*character), 5);
    EXPECT_EQ(RoundStacks(), std::vector<std::int32_t>{40});
}

TEST_F(WeaponAmmoTest, AnAmmoItemMayOverrideTheMagazineUnlessTheWeaponForbidsIt)
{
    // With 50 rounds at hand the stack never limits the load, so the result is purely the
    // magazine: 10 from the ammo item, or the rifle's own 30 when overriding is forbidden.
    rounds->overrideAmmoCapacity = 10;
    for (const bool forbid : {false, true}) {
        rifle->noAmmoCapacityOverriding = forbid;
        const CharacterItem ammo = Rounds(50);
        GiveItems({Rifle(), ammo});
        UITextKeys message = UITextKeys::NONE;
        ASSERT_TRUE(Ammo::PutAmmoToNonEquipItem(*character, 0, ammo.id, message));
        EXPECT_EQ(Ammo::GetAmmoNonEquipItem(*character, 0), forbid ? 30 : 10);
    }
}

// Every refusal answers its key and leaves the weapon and the inventory as they were.
TEST_F(WeaponAmmoTest, RefusedLoadsAndUnloadsChangeNothing)
{
    // The same two entries are handed out again for each case, so the ids stored in the table stay
    // valid for the whole loop.
    const CharacterItem ammo = Rounds(20);
    const CharacterItem scraps = CharacterItem::Create(*scrap, 1, 5);
    struct Case {
        const char* what;
        CharacterItem weapon;
        InventoryType type;
        std::int32_t index;
        std::string ammoId;
        bool unload;
        UITextKeys expected;
    };
    // The list always holds weapon, ammo and scraps at indices 0, 1 and 2, so 7 and 9 lie past its
    // end. Rows that test the place or the index carry an otherwise suitable weapon, which leaves
    // a single reason for the refusal.
    const std::vector<Case> cases{
        {"load into a weapon that still holds a round", Rifle(1, rounds->DataId()), InventoryType::NonEquipItems, 0,
         ammo.id, false, UITextKeys::UI_ERROR_NOT_ALLOWED},
        {"load into an empty slot", CharacterItem::CreateEmptySlot(), InventoryType::NonEquipItems, 0, ammo.id, false,
         UITextKeys::UI_ERROR_ITEM_NOT_FOUND},
        {"load into something that is not a weapon", scraps, InventoryType::NonEquipItems, 0, ammo.id, false,
         UITextKeys::UI_ERROR_INVALID_ITEM_DATA},
        {"load from an entry that is not there", Rifle(), InventoryType::NonEquipItems, 0, "no-such-entry", false,
         UITextKeys::UI_ERROR_INVALID_ITEM_INDEX},
        {"load from an entry that is not ammo", Rifle(), InventoryType::NonEquipItems, 0, scraps.id, false,
         UITextKeys::UI_ERROR_INVALID_ITEM_DATA},
        {"load at an index past the list", Rifle(), InventoryType::NonEquipItems, 7, ammo.id, false,
         UITextKeys::UI_ERROR_INVALID_ITEM_INDEX},
        {"load at a negative index", Rifle(), InventoryType::EquipItems, -1, ammo.id, false,
         UITextKeys::UI_ERROR_INVALID_ITEM_INDEX},
        {"load in a place that holds no weapon", Rifle(), InventoryType::StorageItems, 0, ammo.id, false,
         UITextKeys::UI_ERROR_INVALID_ITEM_DATA},
        {"unload an empty weapon", Rifle(), InventoryType::NonEquipItems, 0, "", true,
         UITextKeys::UI_ERROR_NOT_ALLOWED},
        {"unload an empty slot", CharacterItem::CreateEmptySlot(), InventoryType::NonEquipItems, 0, "", true,
         UITextKeys::UI_ERROR_ITEM_NOT_FOUND},
        {"unload at an index past the list", Rifle(5, rounds->DataId()), InventoryType::NonEquipItems, 9, "", true,
         UITextKeys::UI_ERROR_INVALID_ITEM_INDEX},
        {"unload in a place that holds no weapon", Rifle(5, rounds->DataId()), InventoryType::StorageItems, 0, "", true,
         UITextKeys::UI_ERROR_INVALID_ITEM_DATA},
    };
    for (const Case& c : cases) {
        GiveItems({c.weapon, ammo, scraps});
        // Taken after GiveItems, so the comparison is with what the character really holds, not
        // with what was passed in.
        const std::vector<CharacterItem> before = character->NonEquipItems().ToVector();
        UITextKeys message = UITextKeys::NONE;
        const bool done = c.unload ? Ammo::RemoveAmmoFromItem(*character, c.type, c.index, message)
                                   : Ammo::PutAmmoToItem(*character, c.type, c.index, c.ammoId, message);
        EXPECT_FALSE(done) << c.what;
        EXPECT_EQ(message, c.expected) << c.what;
        const std::vector<CharacterItem> after = character->NonEquipItems().ToVector();
        // Must stop the test on a mismatch, because the loop below indexes both lists by the size
        // of one.
        ASSERT_EQ(after.size(), before.size()) << c.what;
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].id, before[i].id) << c.what;
            EXPECT_EQ(after[i].amount, before[i].amount) << c.what;
            EXPECT_EQ(after[i].ammo, before[i].ammo) << c.what;
        }
    }
    // Reading is more lenient than loading: a place without weapons or an index out of range
    // counts as 0 rounds.
    EXPECT_EQ(Ammo::GetAmmo(*character, InventoryType::StorageItems, 0), 0);
    EXPECT_EQ(Ammo::GetAmmo(*character, InventoryType::NonEquipItems, -1), 0);
}

// Unloaded rounds go back on top of a stack and then into free slots; rounds that cannot fit keep the weapon loaded.
TEST_F(WeaponAmmoTest, UnloadedRoundsReturnOnlyWhenTheyFit)
{
    rounds->maxStack = 100;
    rifle->ammoCapacity = 30;
    LimitSlots(2);
    HoldRifle(Rifle(25, rounds->DataId()));
    // Two entries of scrap occupy both slots and cannot take rounds, so the 25 have nowhere to go.
    GiveItems({CharacterItem::Create(*scrap, 1, 50), CharacterItem::Create(*scrap, 1, 50)});
    UITextKeys message = UITextKeys::NONE;
    EXPECT_FALSE(Ammo::RemoveAmmoFromItem(*character, InventoryType::EquipWeaponRight, 0, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_WILL_OVERWHELMING);
    EXPECT_EQ(Ammo::GetAmmoRightHandItem(*character), 25);
    EXPECT_TRUE(RoundStacks().empty());

    // Now 80 + 25 = 105 rounds meet a stack size of 100: 20 top up the existing stack and the
    // other 5 take the second slot.
    GiveItems({Rounds(80)});
    ASSERT_TRUE(Ammo::RemoveAmmoFromItem(*character, InventoryType::EquipWeaponRight, 0, message));
    EXPECT_EQ(message, UITextKeys::NONE);
    EXPECT_EQ(Ammo::GetAmmoRightHandItem(*character), 0);
    EXPECT_EQ(character->EquipWeapons().rightHand.ammoDataId, 0);
    EXPECT_EQ(RoundStacks(), (std::vector<std::int32_t>{100, 5}));

    // Without a slot limit the rounds are split into full stacks.
    instance->inventorySystem = InventorySystem::Simple;
    // The 25 rounds return to an empty list as 10, 10 and 5.
    rounds->maxStack = 10;
    GiveItems({});
    HoldRifle(Rifle(25, rounds->DataId()));
    ASSERT_TRUE(Ammo::RemoveAmmoFromRightHandItem(*character, true, message));
    EXPECT_EQ(RoundStacks(), (std::vector<std::int32_t>{10, 10, 5}));
}

// Unloading without giving the rounds back drops them; a weapon that keeps no ammo id gives nothing back either.
TEST_F(WeaponAmmoTest, DroppedAndNamelessRoundsAddNothing)
{
    GiveItems({Rifle(12, rounds->DataId())});
    UITextKeys message = UITextKeys::NONE;
    // The false argument asks for the rounds not to be returned, so the 12 vanish.
    ASSERT_TRUE(Ammo::RemoveAmmoFromNonEquipItem(*character, 0, false, message));
    EXPECT_EQ(Ammo::GetAmmoNonEquipItem(*character, 0), 0);
    EXPECT_TRUE(RoundStacks().empty());

    // With this flag loading still fills the rifle, but its ammoDataId stays 0. Unloading then has
    // no item to give back, even through RemoveAmmoFromItem, which returned rounds in the previous
    // test.
    rifle->noAmmoDataIdChange = true;
    const CharacterItem ammo = Rounds(20);
    GiveItems({ammo});
    HoldRifle(Rifle());
    ASSERT_TRUE(Ammo::PutAmmoToRightHandItem(*character, ammo.id, message));
    EXPECT_EQ(character->EquipWeapons().rightHand.ammoDataId, 0);
    EXPECT_EQ(Ammo::GetAmmoRightHandItem(*character), 20);
    EXPECT_TRUE(RoundStacks().empty());
    ASSERT_TRUE(Ammo::RemoveAmmoFromItem(*character, InventoryType::EquipWeaponRight, 0, message));
    EXPECT_EQ(Ammo::GetAmmoRightHandItem(*character), 0);
    EXPECT_EQ(character->NonEquipItems().Count(), 0);
}

}  // namespace weapon_ammo_test
