/*
 * Runs the CharacterInventoryExtensions operations on one character and a local storage list:
 * equipping, storage moves, selling, refining, socketing and dismantling. An operation answers
 * with a bool and writes its reason to a UITextKeys argument, so tests often set key to a
 * different value first to see that it was written. For refusals, copies of the lists taken before
 * the call are compared with the lists after it. RefineTest adds a refine recipe for the sword on
 * top of the same setup.
 */
#include "game/character/player_character_data_extensions.h"
#include "game/character/storage_ids.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_refine.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/character_equipment.h"
#include "game/rules/character_item_enhancement.h"
#include "game/rules/character_storage.h"
#include "inventory_fixture.h"
#include "prices_only_rule.h"

#include <gtest/gtest.h>

#include <climits>

namespace Korvane::Testing {
namespace {

/// Client-sent indexes, slots and amounts that name nothing or too much are refused without a change.
class InventoryOperationsTest : public InventoryTest {
protected:
    void SetUp() override
    {
        // The base SetUp prepares instance and the items, so the rule can be set only after it.
        InventoryTest::SetUp();
        instance->gameplayRule = Make<PricesOnlyRule>("prices_rule");
    }

    // The vector is a copy, so one taken before an operation still shows the old state afterwards.
    std::vector<CharacterItem> Inventory() const { return character->NonEquipItems().ToVector(); }
    std::int64_t Gold() const { return PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*character); }

    // Stands for the contents of whichever storage a test names; the StorageId passed next to it
    // decides which rules apply.
    RecordList<CharacterItem> storage;
};

TEST_F(InventoryOperationsTest, WeaponSetsAndArmourSlotsBeyondTheLimitsCreateNothing)
{
    GiveItems({CharacterItem::Create(*helmet), CharacterItem::Create(*helmet)});
    // Both start with values that a correct call must overwrite, with NONE and -1.
    UITextKeys key = UITextKeys::UI_ERROR_CANNOT_EQUIP;
    std::int32_t unEquipped = 7;
    const int sets = character->SelectableWeaponSets().Count();
    // Taking a weapon off a set that does not exist counts as done, but it must not lengthen the
    // list of sets to reach the index: 255 would otherwise leave a long run of empty sets.
    for (const std::uint8_t set : {std::uint8_t{2}, std::uint8_t{200}, std::uint8_t{255}}) {
        EXPECT_TRUE(CharacterInventoryExtensions::UnEquipWeapon(*character, set, false, false, key, unEquipped));
        EXPECT_EQ(key, UITextKeys::NONE);
        EXPECT_EQ(unEquipped, -1);
        EXPECT_EQ(character->SelectableWeaponSets().Count(), sets) << int{set};
    }

    // One head slot: any other slot index is refused, so two helmets never add up.
    for (const std::uint8_t slot : {std::uint8_t{1}, std::uint8_t{255}}) {
        EXPECT_FALSE(CharacterInventoryExtensions::EquipArmor(*character, 0, slot, key));
        EXPECT_EQ(key, UITextKeys::UI_ERROR_CANNOT_EQUIP);
        EXPECT_EQ(character->EquipItems().Count(), 0);
        EXPECT_EQ(character->NonEquipItems().Count(), 2);
    }
    // The first call leaves one helmet in the inventory at index 0, so the second call equips that
    // one into the occupied slot.
    ASSERT_TRUE(CharacterInventoryExtensions::EquipArmor(*character, 0, 0, key));
    ASSERT_TRUE(CharacterInventoryExtensions::EquipArmor(*character, 0, 0, key));
    EXPECT_EQ(character->EquipItems().Count(), 1) << "the second helmet takes the first one's place";

    // A type that claims no slots still has one.
    helmet->armorType->equippableSlots = 0;
    // With equippableSlots at 0, slot 1 is still out of range while slot 0 goes on working.
    EXPECT_FALSE(CharacterInventoryExtensions::EquipArmor(*character, 0, 1, key));
    EXPECT_TRUE(CharacterInventoryExtensions::EquipArmor(*character, 0, 0, key));
}

TEST_F(InventoryOperationsTest, StorageMovesOfTheInventoryRefuseAmountsBelowOne)
{
    // Both sides hold 10 scrap, so source and target entries exist and the amount is the one thing
    // wrong with the moves below.
    GiveItems({CharacterItem::Create(*scrap, 1, 10)});
    storage.Add(CharacterItem::Create(*scrap, 1, 10));
    const StorageId own(StorageType::Player, "survivor");
    // A negative amount taken literally would add to the source and subtract from the target.
    // INT32_MIN is in the list because its negation does not fit in 32 bits.
    for (const std::int32_t amount : {0, -1, -40, INT32_MIN}) {
        const std::vector<CharacterItem> inventory = Inventory();
        const std::vector<CharacterItem> stored = storage.ToVector();
        UITextKeys key = UITextKeys::NONE;
        EXPECT_FALSE(CharacterInventoryExtensions::MoveItemFromStorage(*character, own, false, 0, storage, 0, amount,
                                                                       InventoryType::NonEquipItems, 0, 0, key));
        EXPECT_EQ(key, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
        EXPECT_FALSE(CharacterInventoryExtensions::MoveItemToStorage(*character, own, false, 0, false, 0, storage, 0,
                                                                     InventoryType::NonEquipItems, 0, amount, 0, key));
        EXPECT_EQ(key, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
        EXPECT_EQ(Inventory(), inventory) << amount;
        EXPECT_EQ(storage.ToVector(), stored) << amount;
    }

    // An equipment move takes the whole piece, whatever amount came with it.
    EquipWeapons set;
    set.rightHand = CharacterItem::Create(*sword);
    character->SetEquipWeapons(set);
    UITextKeys key = UITextKeys::NONE;
    // Storage index -1 names no entry, so the sword is added at the end. The amount of -5 is
    // ignored, since a piece of equipment moves whole.
    ASSERT_TRUE(CharacterInventoryExtensions::MoveItemToStorage(*character, own, false, 0, false, 0, storage, -1,
                                                                InventoryType::EquipWeaponRight, 0, -5, 0, key));
    EXPECT_EQ(character->EquipWeapons().rightHand.dataId, 0);
    EXPECT_EQ(storage.Get(storage.Count() - 1).dataId, sword->DataId());
}

TEST_F(InventoryOperationsTest, ARestrictedHandItemIsRefusedBeforeTheOtherHandIsEmptied)
{
    dagger->restrictDealing = true;
    // The set is written directly, not through an equip call, which allows a two-hand rifle and a
    // dagger to be held together.
    EquipWeapons set;
    set.rightHand = CharacterItem::Create(*rifle);
    set.leftHand = CharacterItem::Create(*dagger);
    character->SetEquipWeapons(set);
    storage.Add(CharacterItem::Create(*shield));
    // Taken as full sets so that a change to either hand shows up in the comparison.
    const std::vector<EquipWeapons> before = character->SelectableWeaponSets().ToVector();

    // The shield would send the two-hand rifle to the inventory and the dagger to a guild's storage.
    UITextKeys key = UITextKeys::NONE;
    // The dagger has to be checked before the rifle leaves the right hand. In the other order the
    // refusal would come with the rifle already in the inventory.
    EXPECT_FALSE(CharacterInventoryExtensions::MoveItemFromStorage(*character, StorageId(StorageType::Guild, "g"),
                                                                   false, 0, storage, 0, 1,
                                                                   InventoryType::EquipWeaponLeft, 0, 0, key));
    EXPECT_EQ(key, UITextKeys::UI_ERROR_ITEM_DEALING_RESTRICTED);
    EXPECT_EQ(character->SelectableWeaponSets().ToVector(), before);
    EXPECT_EQ(character->NonEquipItems().Count(), 0);
    EXPECT_EQ(storage.Get(0).dataId, shield->DataId());

    // The owner's own storage takes it: the rifle goes to the inventory, the dagger into the storage.
    ASSERT_TRUE(CharacterInventoryExtensions::MoveItemFromStorage(*character, StorageId(StorageType::Player, "s"),
                                                                  false, 0, storage, 0, 1,
                                                                  InventoryType::EquipWeaponLeft, 0, 0, key));
    EXPECT_EQ(character->EquipWeapons().leftHand.dataId, shield->DataId());
    EXPECT_EQ(character->EquipWeapons().rightHand.dataId, 0);
    EXPECT_EQ(character->NonEquipItems().Get(0).dataId, rifle->DataId());
    // Shield and dagger trade places: the dagger lands at the storage index that the shield came
    // from.
    EXPECT_EQ(storage.Get(0).dataId, dagger->DataId());
}

TEST_F(InventoryOperationsTest, SellingAListSkipsIndexesThatNameNothing)
{
    scrap->sellPrice = 3;
    GiveItems({CharacterItem::Create(*scrap, 1, 5), CharacterItem::Create(*bandage, 1, 2)});
    UITextKeys key = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
    // With two entries, index 2 is the first one past the end. It is skipped like the negative and
    // huge ones, and the call still succeeds for index 0.
    EXPECT_TRUE(CharacterInventoryExtensions::SellItems(*character, {-1, INT32_MIN, 0, 2, INT32_MAX}, key));
    EXPECT_EQ(key, UITextKeys::NONE);
    ASSERT_EQ(character->NonEquipItems().Count(), 1);
    EXPECT_EQ(character->NonEquipItems().Get(0).dataId, bandage->DataId());
    // 5 scrap at 3 gold each; the bandages were not listed, so they stay and earn nothing.
    EXPECT_EQ(Gold(), 15);
}

// Gives the sword a recipe with round numbers, so that a price or a discount that is off by one
// enhancer shows in the gold left.
class RefineTest : public InventoryOperationsTest {
protected:
    void SetUp() override
    {
        InventoryOperationsTest::SetUp();
        // Scrap is both the price and a listed enhancer that halves the gold; a refine always succeeds.
        ItemRefineLevel level;
        // A rate of 1 takes chance out of the tests.
        level.successRate = 1;
        level.requireItems = {ItemAmount{scrap, 1, 2}};
        level.requireSoftCurrency = 100;
        level.availableEnhancers = {ItemRefineEnhancer{scrap, 0, 0.5f, 0, 0}, ItemRefineEnhancer{sword, 0, 0.5f, 0, 0}};
        auto refine = Make<ItemRefine>("sword_refine");
        // Two equal levels let a test refine the sword twice, from level 1 to 2 and on to 3.
        refine->levels = {level, level};
        sword->itemRefine = refine;
    }

    // The chain runs from the sword to its recipe, through the enhancer lists of the levels and
    // back to the sword. Clearing itemRefine cuts it while the fixture still has the sword.
    void TearDown() override
    {
        sword->itemRefine = {};  // the refine lists the sword as an enhancer: let the two go
        InventoryOperationsTest::TearDown();
    }

    // Searches by data id, because entries used up by a refine can shift the sword's index.
    // Returns CharacterItem::Empty if the sword is gone.
    CharacterItem Sword() const
    {
        for (const CharacterItem& entry : character->NonEquipItems().ToVector())
            if (entry.dataId == sword->DataId())
                return entry;
        return CharacterItem::Empty;
    }

    // Adds up all stacks, so the result does not depend on how the scrap is split.
    std::int32_t Scrap() const
    {
        std::int32_t units = 0;
        for (const CharacterItem& entry : character->NonEquipItems().ToVector())
            if (entry.dataId == scrap->DataId())
                units += entry.amount;
        return units;
    }
};

TEST_F(RefineTest, EnhancersNeededForThePriceOrTheTargetItselfAreNotConsumed)
{
    GiveItems({CharacterItem::Create(*sword), CharacterItem::Create(*scrap, 1, 2)});
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*character, 100);
    UITextKeys key = UITextKeys::NONE;
    // Both scrap are owed to the price and the sword is the piece being refined, so neither listed
    // enhancer is free to use. The price stays at the full 100 gold.
    ASSERT_TRUE(CharacterInventoryExtensions::RefineItem(*character, InventoryType::NonEquipItems, 0,
                                                         {scrap->DataId(), sword->DataId()}, key));
    EXPECT_EQ(key, UITextKeys::UI_REFINE_SUCCESS);
    EXPECT_EQ(Sword().level, 2) << "the target is written back, not consumed";
    EXPECT_EQ(Scrap(), 0) << "both scrap went to the price";
    EXPECT_EQ(Gold(), 0) << "no discount from enhancers that were not used";

    // A third scrap is free: it is consumed and halves the price.
    character->NonEquipItems().Add(CharacterItem::Create(*scrap, 1, 3));
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*character, 50);
    // Of 3 scrap, 2 pay the price and 1 serves as enhancer, so the gold falls from 100 to 50, just
    // what the character has.
    ASSERT_TRUE(
        CharacterInventoryExtensions::RefineItem(*character, InventoryType::NonEquipItems, 0, {scrap->DataId()}, key));
    EXPECT_EQ(Sword().level, 3);
    EXPECT_EQ(Scrap(), 0);
    EXPECT_EQ(Gold(), 0);
}

TEST_F(RefineTest, ThePriceIsCheckedAtTheDiscountReallyGiven)
{
    // One free scrap, listed twice: the discount is 0.5, not 1, so 40 gold is short of 50.
    GiveItems({CharacterItem::Create(*sword), CharacterItem::Create(*scrap, 1, 3)});
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*character, 40);
    const std::vector<CharacterItem> before = Inventory();
    UITextKeys key = UITextKeys::NONE;
    // Two of the 3 scrap go to the price, which leaves one for two listed enhancers. Counting both
    // would give a discount of 1 and a price of 0, so the check would pass on 40 gold while the
    // real price is 50.
    EXPECT_FALSE(CharacterInventoryExtensions::RefineItem(*character, InventoryType::NonEquipItems, 0,
                                                          {scrap->DataId(), scrap->DataId()}, key));
    EXPECT_EQ(key, UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS);
    EXPECT_EQ(Inventory(), before);
    EXPECT_EQ(Gold(), 40);

    // 40 + 10 is exactly the discounted price, and having just enough is sufficient.
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*character, 10);
    ASSERT_TRUE(CharacterInventoryExtensions::RefineItem(*character, InventoryType::NonEquipItems, 0,
                                                         {scrap->DataId(), scrap->DataId()}, key));
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Scrap(), 0);
    EXPECT_EQ(Sword().level, 2);
}

TEST_F(InventoryOperationsTest, SocketsTakeOnlyMatchingEnhancersAndNoneBeyondTheItemsSockets)
{
    // Socket 0 takes Type1 and socket 1 takes Type2. The ruby keeps its default type, which fits
    // socket 0 and not socket 1.
    helmet->availableSocketEnhancerTypes = {SocketEnhancerType::Type1, SocketEnhancerType::Type2};
    auto ruby = Make<SocketEnhancerItem>("ruby");
    auto opal = Make<SocketEnhancerItem>("opal");
    opal->socketEnhancerType = SocketEnhancerType::Type2;
    ruby->maxStack = 10;
    std::vector<Engine::Ref<BaseItem>> gems{ruby, opal};
    GameInstance::AddItems(gems);
    // A stored list longer than the two sockets the helmet offers.
    CharacterItem worn = CharacterItem::Create(*helmet);
    // A 0 marks an empty socket. Sockets 2 and 3 exist in this entry, but the helmet has no type
    // for them.
    worn.sockets = {0, 0, 0, 0};
    GiveItems({worn, CharacterItem::Create(*ruby, 1, 3), CharacterItem::Create(*opal, 1, 1)});

    struct Row {
        std::int32_t enhancerId;
        std::int32_t socket;
        bool ok;
        UITextKeys key;
    };
    // The rows share one helmet and build on each other, so their order matters. Socket 0 is free
    // until the fourth row fills it, which is why the fifth is refused, and the opal must fill
    // socket 1 before the last row can find socket 2 as the next empty one.
    const Row rows[] = {
        {ruby->DataId(), 2, false, UITextKeys::UI_ERROR_CANNOT_ENHANCE_SOCKET},  // past the offered sockets
        {ruby->DataId(), 1, false, UITextKeys::UI_ERROR_CANNOT_ENHANCE_SOCKET},  // a Type2 socket
        {ruby->DataId(), 9, false, UITextKeys::UI_ERROR_SOCKET_NOT_EMPTY},       // outside the list
        {ruby->DataId(), -1, true, UITextKeys::NONE},                            // first empty: socket 0
        {ruby->DataId(), 0, false, UITextKeys::UI_ERROR_SOCKET_NOT_EMPTY},
        {opal->DataId(), -1, true, UITextKeys::NONE},                             // socket 1
        {ruby->DataId(), -1, false, UITextKeys::UI_ERROR_CANNOT_ENHANCE_SOCKET},  // next empty is socket 2
    };
    for (const Row& row : rows) {
        const std::vector<CharacterItem> before = Inventory();
        UITextKeys key = UITextKeys::NONE;
        EXPECT_EQ(CharacterInventoryExtensions::EnhanceSocketItem(*character, InventoryType::NonEquipItems, 0,
                                                                  row.enhancerId, row.socket, key),
                  row.ok)
            << row.socket;
        EXPECT_EQ(key, row.key) << row.socket;
        // A successful row does change the inventory, so the comparison is for refusals.
        if (!row.ok)
            EXPECT_EQ(Inventory(), before) << row.socket;
    }
    const CharacterItem result = character->NonEquipItems().Get(0);
    // The surplus empty sockets are kept as they were; the list is not cut down to two.
    EXPECT_EQ(result.sockets, (std::vector<std::int32_t>{ruby->DataId(), opal->DataId(), 0, 0}));
    // One of the 3 rubies went into a socket; the refused rows used none.
    EXPECT_EQ(character->NonEquipItems().Get(1).amount, 2);
    EXPECT_EQ(character->NonEquipItems().Count(), 2) << "the only opal was used";
}

TEST_F(InventoryOperationsTest, DismantlingRefusesNegativeAmountsAndIndexes)
{
    GiveItems({CharacterItem::Create(*helmet), CharacterItem::Create(*sword)});
    const std::vector<CharacterItem> before = Inventory();
    UITextKeys key = UITextKeys::NONE;
    for (const std::int32_t amount : {-1, INT32_MIN}) {
        EXPECT_FALSE(CharacterInventoryExtensions::DismantleItem(*character, 0, amount, key));
        EXPECT_EQ(key, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
    }
    // One negative index refuses the whole batch, so the sword at the valid index 1 must survive
    // too. Selling a list, by contrast, skips such an index.
    EXPECT_FALSE(CharacterInventoryExtensions::DismantleItems(*character, {1, -1}, key));
    EXPECT_EQ(key, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    EXPECT_FALSE(CharacterInventoryExtensions::DismantleItems(*character, {INT32_MIN}, key));
    EXPECT_EQ(key, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    EXPECT_EQ(Inventory(), before);
    EXPECT_EQ(Gold(), 0);

    // Starts from an error so that the NONE below proves that the call cleared it.
    key = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
    EXPECT_TRUE(CharacterInventoryExtensions::DismantleItem(*character, 0, 0, key)) << "nothing to do succeeds";
    EXPECT_EQ(key, UITextKeys::NONE);
    EXPECT_EQ(Inventory(), before);
    EXPECT_EQ(Gold(), 0);

    // Index 1 is listed twice but counts once. Sword and helmet give 2 + 2 scrap and 5 + 5 gold;
    // counting the repeat would give 6 and 15.
    ASSERT_TRUE(CharacterInventoryExtensions::DismantleItems(*character, {1, 0, 1}, key));
    ASSERT_EQ(character->NonEquipItems().Count(), 1);
    EXPECT_EQ(character->NonEquipItems().Get(0).dataId, scrap->DataId());
    // The returns of both pieces end up in one stack, not in one entry per piece.
    EXPECT_EQ(character->NonEquipItems().Get(0).amount, 4);
    EXPECT_EQ(Gold(), 10);
}

}  // namespace
}  // namespace Korvane::Testing
