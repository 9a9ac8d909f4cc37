/*
 * Checks which equip request RequestEquipItem sends for an item, and with which set, hand or slot.
 * One overload gets a character and a bag index and works the place out from the item and what is
 * worn; the other gets the target place directly. Each test fills the character's bag and
 * equipment, makes the call against a recording sender, then reads what the sender kept. SetUp
 * builds the weapons, shield and armour that the tests share and registers them through
 * GameInstance.
 */
#include "network_fixture.h"

#include "engine/assets/data_asset.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/network/client_inventory_handlers_extensions.h"
#include "game/rules/inventory_type.h"

#include <gtest/gtest.h>

namespace Korvane::Testing {

namespace equip_request_choice_test {

/// Keeps the equip requests it is asked to send; every other request is only counted.
class RecordingInventorySender : public IClientInventoryHandlers {
public:
    // Requests stay in call order until a test clears them, so a loop that expects exactly one
    // request per pass has to clear the list first.
    std::vector<RequestEquipWeaponMessage> weapons;
    std::vector<RequestEquipArmorMessage> armors;
    int others = 0;

    // Overload resolution does the sorting: for these two record types the plain functions win
    // over the template below, and any other record falls through to the counter.
    void Keep(const RequestEquipWeaponMessage& data) { weapons.push_back(data); }
    void Keep(const RequestEquipArmorMessage& data) { armors.push_back(data); }
    template <class Other>
    void Keep(const Other&)
    {
        ++others;
    }

// Each row becomes one override that hands its record to Keep and returns true, as if the request
// had gone out. The response handler is dropped, so no callback ever runs in these tests.
#define EQUIP_REQUEST_CHOICE_TEST_ROW(id, Name, Operation, RequestRecord, ResponseRecord, Act)      \
    bool Request##Name(const RequestRecord& data, Engine::ResponseHandler<ResponseRecord>) override \
    {                                                                                               \
        Keep(data);                                                                                 \
        return true;                                                                                \
    }
    // Expanding the whole request list means a new row with another record type is counted in
    // `others` without a change here.
    DRAVEL_INVENTORY_REQUESTS(EQUIP_REQUEST_CHOICE_TEST_ROW)
#undef EQUIP_REQUEST_CHOICE_TEST_ROW
};

}  // namespace equip_request_choice_test

class EquipRequestChoiceTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        rifle = Weapon("rifle", WeaponItemEquipType::TwoHand, DualWieldRestriction::None);
        pistol = Weapon("pistol", WeaponItemEquipType::DualWieldable, DualWieldRestriction::None);
        rightOnly = Weapon("right_only", WeaponItemEquipType::DualWieldable, DualWieldRestriction::OffHandRestricted);
        leftOnly = Weapon("left_only", WeaponItemEquipType::DualWieldable, DualWieldRestriction::MainHandRestricted);
        offHand = Weapon("off_hand", WeaponItemEquipType::OffHandOnly, DualWieldRestriction::None);
        sidearm = Weapon("sidearm", WeaponItemEquipType::MainHandOnly, DualWieldRestriction::None);
        // With sets 0 and 1 allowed, asking for set 2 must fall back to 0, while asking for 1 must
        // be kept.
        sidearm->weaponType->equippableSetIndexes = {0, 1};
        shield = Engine::DataAsset::Create<ShieldItem>("buckler");
        // Both rings share this one type object and so compete for slots 0 and 1. The band's type
        // below has the same slot count, which leaves the type itself as the difference under
        // test.
        auto fingers = Engine::DataAsset::Create<ArmorType>("finger");
        fingers->equippableSlots = 2;
        ringA = Engine::DataAsset::Create<ArmorItem>("ring_a");
        ringA->armorType = fingers;
        ringB = Engine::DataAsset::Create<ArmorItem>("ring_b");
        ringB->armorType = fingers;
        auto otherFingers = Engine::DataAsset::Create<ArmorType>("other_finger");
        otherFingers->equippableSlots = 2;
        band = Engine::DataAsset::Create<ArmorItem>("band");
        band->armorType = otherFingers;
        std::vector<Engine::Ref<BaseItem>> items{rifle,   pistol, rightOnly, leftOnly, offHand,
                                                 sidearm, shield, ringA,     ringB,    band};
        GameInstance::AddItems(items);
    }

    // Creates a separate WeaponType per weapon, so SetUp can change the sidearm's allowed sets
    // without touching the others.
    static Engine::Ref<WeaponItem> Weapon(const std::string& name, WeaponItemEquipType equipType,
                                          DualWieldRestriction restriction)
    {
        auto type = Engine::DataAsset::Create<WeaponType>(name + "_type");
        type->equipType = equipType;
        type->dualWieldRestriction = restriction;
        auto weapon = Engine::DataAsset::Create<WeaponItem>(name);
        weapon->weaponType = type;
        return weapon;
    }

    /// Asks to equip the first bag entry into set `set` with `right` in the current right hand.
    void Equip(const Engine::Ref<BaseItem>& item, const Engine::Ref<BaseItem>& right, std::uint8_t set = 0)
    {
        // The item is the sole bag entry, hence index 0 in the call below and in the expected
        // nonEquipIndex.
        character.SetNonEquipItems({CharacterItem::Create(*item)});
        EquipWeapons weapons;
        // A null `right` leaves the hand at its default, which is the empty-hand case. The
        // equipment is set either way, so the previous row's weapon does not linger.
        if (right)
            weapons.rightHand = CharacterItem::Create(*right);
        character.SetEquipWeapons(weapons);
        ClientInventoryHandlersExtensions::RequestEquipItem(sender, character, 0, set, {}, {});
    }

    equip_request_choice_test::RecordingInventorySender sender;
    PlayerCharacterData character;
    Engine::Ref<WeaponItem> rifle, pistol, rightOnly, leftOnly, offHand, sidearm;
    Engine::Ref<ShieldItem> shield;
    Engine::Ref<ArmorItem> ringA, ringB, band;
};

// The hand follows the weapon's kind and what the right hand holds; a set the weapon may not use becomes its first.
TEST_F(EquipRequestChoiceTest, AWeaponGoesToTheHandAndSetItsKindAllows)
{
    struct Row {
        const char* name;
        Engine::Ref<BaseItem> item;
        Engine::Ref<BaseItem> right;
        std::uint8_t set;
        std::uint8_t expectedSet;
        bool expectedLeft;
    };
    // The same pistol covers three cases: beside the rifle it goes right, beside another pistol
    // left, and with nothing held right. The restricted weapons show that the restriction
    // overrides this: rightOnly stays right beside a pistol, and leftOnly goes left even when the
    // right hand is empty.
    const Row rows[] = {
        {"dual-wieldable beside a two-hand weapon", pistol, rifle, 0, 0, false},
        {"dual-wieldable beside a dual-wieldable", pistol, pistol, 0, 0, true},
        {"restricted to the right beside a dual-wieldable", rightOnly, pistol, 0, 0, false},
        {"restricted to the left with an empty right hand", leftOnly, {}, 0, 0, true},
        {"dual-wieldable with an empty right hand", pistol, {}, 0, 0, false},
        {"off hand only", offHand, {}, 1, 1, true},
        {"two hand", rifle, pistol, 1, 1, false},
        {"a set its type does not allow", sidearm, {}, 2, 0, false},
        {"a set its type allows", sidearm, {}, 1, 1, false},
        {"a shield keeps the asked set", shield, rifle, 2, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sender.weapons.clear();
        Equip(row.item, row.right, row.set);
        // Fatal on purpose, since the checks below index the first element.
        ASSERT_EQ(sender.weapons.size(), 1u);
        EXPECT_EQ(sender.weapons[0].nonEquipIndex, 0);
        EXPECT_EQ(sender.weapons[0].equipWeaponSet, row.expectedSet);
        EXPECT_EQ(sender.weapons[0].isLeftHand, row.expectedLeft);
    }
    // The shield row is covered too: a shield travels as a weapon request for the left hand, not
    // as an armour request.
    EXPECT_TRUE(sender.armors.empty());
}

// The lowest slot that no worn piece of the very same type takes, else the last; another type's pieces do not count.
TEST_F(EquipRequestChoiceTest, ArmourTakesTheLowestFreeSlotOfItsTypeElseTheLast)
{
    // Sets the slot by hand, because a worn entry's equipSlotIndex is what marks that slot as
    // taken.
    const auto worn = [](const Engine::Ref<ArmorItem>& item, std::uint8_t slot) {
        CharacterItem entry = CharacterItem::Create(*item);
        entry.equipSlotIndex = slot;
        return entry;
    };
    character.SetNonEquipItems({CharacterItem::Create(*ringB)});
    // The bag holds ring_b while ring_a is worn, so slots are shared by type and not by item. With
    // ring_a in both slots the answer is the last one, 2 - 1 = 1; with the band in both, slot 0
    // still counts as free.
    const std::pair<std::vector<CharacterItem>, std::uint8_t> rows[] = {
        {{}, 0},
        {{worn(ringA, 0)}, 1},
        {{worn(ringA, 1)}, 0},
        {{worn(ringA, 0), worn(ringA, 1)}, 1},
        {{worn(band, 0), worn(band, 1)}, 0},
    };
    for (const auto& [equipped, slot] : rows) {
        sender.armors.clear();
        character.SetEquipItems(equipped);
        ClientInventoryHandlersExtensions::RequestEquipItem(sender, character, 0, 0, {}, {});
        ASSERT_EQ(sender.armors.size(), 1u);
        EXPECT_EQ(sender.armors[0].equipSlotIndex, slot) << equipped.size() << " worn";
    }
}

TEST_F(EquipRequestChoiceTest, NothingGoesForABadIndexOrAnEntryThatIsNoEquipment)
{
    // One empty entry makes index 0 valid but without equipment, 1 just past the end and -1
    // negative.
    character.SetNonEquipItems({CharacterItem::CreateEmptySlot()});
    EXPECT_FALSE(ClientInventoryHandlersExtensions::RequestEquipItem(sender, character, 0, 0, {}, {}));
    EXPECT_FALSE(ClientInventoryHandlersExtensions::RequestEquipItem(sender, character, 1, 0, {}, {}));
    EXPECT_FALSE(ClientInventoryHandlersExtensions::RequestEquipItem(sender, character, -1, 0, {}, {}));
    EXPECT_TRUE(sender.weapons.empty());
    EXPECT_TRUE(sender.armors.empty());
    EXPECT_EQ(sender.others, 0);
}

// By the target place: armour slot, the right or the left hand of a set, and nothing for any other place.
TEST_F(EquipRequestChoiceTest, ByPlaceTheInventoryTypeChoosesTheRequest)
{
    using ClientInventoryHandlersExtensions::RequestEquipItem;
    // This overload takes no character: the bag is never filled here, yet indexes 4 to 6 go out
    // unchanged. The number after the place becomes the slot for armour and the weapon set for
    // either hand.
    EXPECT_TRUE(RequestEquipItem(sender, 4, InventoryType::EquipItems, 1, {}, {}));
    EXPECT_TRUE(RequestEquipItem(sender, 5, InventoryType::EquipWeaponRight, 2, {}, {}));
    EXPECT_TRUE(RequestEquipItem(sender, 6, InventoryType::EquipWeaponLeft, 1, {}, {}));
    EXPECT_FALSE(RequestEquipItem(sender, 7, InventoryType::NonEquipItems, 0, {}, {}));
    ASSERT_EQ(sender.armors.size(), 1u);
    EXPECT_EQ(std::make_pair(sender.armors[0].nonEquipIndex, sender.armors[0].equipSlotIndex),
              std::make_pair(4, std::uint8_t{1}));
    // Two entries, right hand first, also show that the NonEquipItems call added no weapon
    // request.
    ASSERT_EQ(sender.weapons.size(), 2u);
    EXPECT_EQ(sender.weapons[0].equipWeaponSet, 2);
    EXPECT_FALSE(sender.weapons[0].isLeftHand);
    EXPECT_EQ(sender.weapons[1].nonEquipIndex, 6);
    EXPECT_TRUE(sender.weapons[1].isLeftHand);
}

}  // namespace Korvane::Testing
