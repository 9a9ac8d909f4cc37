/*
 * Checks the refine, repair and dismantle panels and the total text of the bulk sale. The panel
 * tests put records into the player's bag or hands, point a panel at one by inventory type and
 * index, and read back its texts, its state and the names of the requests it sent. A panel holds a
 * reference to a place and not to an item, so several tests change what lies in that place and
 * call OnUpdateCharacterItems to see whether the panel redraws or lets go. Currency is set before
 * a panel is opened, because the texts are compared straight afterwards.
 */
#include "client/ui/items/ui_bulk_sell_items.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_character_items.h"
#include "client/ui/items/ui_dismantle_item.h"
#include "client/ui/items/ui_refine_item.h"
#include "client/ui/items/ui_repair_item.h"
#include "game/data/items/item_refine.h"
#include "game/rules/default_inventory_manager.h"
#include "item_view_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace WorkshopPanelsTest {

namespace {

using Korvane::CharacterItem;
using Korvane::InventoryType;
using Korvane::UICharacterItemData;
using Korvane::UIOwningCharacterItemData;

/// A refine panel with its item view and its four texts, hidden until a test opens it.
class WorkshopPanels : public ItemViewTest::ItemViewFixture {
protected:
    void SetUp() override
    {
        ItemViewFixture::SetUp();
        Engine::SceneObject& object = Engine::CreateObject("Refine");
        refine = Engine::Ref<Korvane::UIRefineItem>(object.AddComponent<Korvane::UIRefineItem>());
        refine->uiRefiningItem = MakeView("Refining");
        refine->uiTextRequireSoftCurrency = Label(object, "Price");
        refine->uiTextSimpleRequireSoftCurrency = Label(object, "SimplePrice");
        refine->uiTextSuccessRate = Label(object, "Rate");
        refine->uiTextRefiningLevel = Label(object, "Level");
        refine->Hide();
        StepFrame();
    }

    // Copies the whole set of currencies, changes one and writes the set back, so the others keep
    // their values.
    void SetSoftCurrency(int64_t amount)
    {
        Korvane::CharacterCurrencies currencies = player->CharacterCurrencies();
        currencies.softCurrency = amount;
        player->SetCharacterCurrencies(currencies);
    }

    // Callers read the texts right after this without stepping a frame, so the panel has to fill
    // them within these two calls.
    void Open(InventoryType type, int32_t index)
    {
        refine->SetData(UIOwningCharacterItemData(type, index));
        refine->Show();
    }

    // Both Read and the expected values in the cases fill this by position, so the order of the
    // members matters.
    struct Texts {
        std::string price, simple, rate, level;
    };
    Texts Read() const
    {
        return {refine->uiTextRequireSoftCurrency->Text(), refine->uiTextSimpleRequireSoftCurrency->Text(),
                refine->uiTextSuccessRate->Text(), refine->uiTextRefiningLevel->Text()};
    }

    Engine::Ref<Korvane::UIRefineItem> refine;
};

TEST_F(WorkshopPanels, RefineCostsAndChanceOfTheRifleAtEachLevel)
{
    // The rifle's refine table: +1 costs 150 at 90%, +2 costs 400 at 70%, and it tops out after four steps.
    struct Case {
        int32_t level;
        int64_t softCurrency;
        Texts expected;
        bool reachedMax;
        // False for either of two reasons: too little money (100 of 150), or no step left to
        // refine.
        bool canRefine;
    };
    // A record's level is one more than the steps it has gained. Level 1 is unrefined and shows
    // the step it would reach, +1; level 5 has its four steps and, with none left, shows +4. At
    // the top the price reads 0/0, even with 1,200 dollars in hand.
    const Case cases[] = {
        {1,
         100,
         {"Dollars: <color=red>100/150</color>", "150", "Success Rate: 90.00%", "Refining Level: +1"},
         false,
         false},
        {1, 1200, {"Dollars: 1,200/150", "150", "Success Rate: 90.00%", "Refining Level: +1"}, false, true},
        {2, 1200, {"Dollars: 1,200/400", "400", "Success Rate: 70.00%", "Refining Level: +2"}, false, true},
        {5, 1200, {"Dollars: 0/0", "0", "Success Rate: 0.00%", "Refining Level: +4"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Emptying the bag first puts the new record at index 0 in each round.
        player->NonEquipItems().Clear();
        player->NonEquipItems().Add(Record(rifle, c.level));
        SetSoftCurrency(c.softCurrency);
        // Each case passes the same type and index, so the panel cannot take an unchanged
        // reference to mean unchanged content; it has to read the record again.
        Open(InventoryType::NonEquipItems, 0);
        const Texts texts = Read();
        EXPECT_EQ(texts.price, c.expected.price);
        EXPECT_EQ(texts.simple, c.expected.simple);
        EXPECT_EQ(texts.rate, c.expected.rate);
        EXPECT_EQ(texts.level, c.expected.level);
        EXPECT_EQ(refine->ReachedMaxLevel(), c.reachedMax);
        EXPECT_EQ(refine->CanRefine(), c.canRefine)
            << "dollars are the only cost, and a rifle at the top refines no more";
        EXPECT_TRUE(refine->uiRefiningItem->IsVisible());
        EXPECT_EQ(refine->uiRefiningItem->CharacterItem().id, player->NonEquipItems().Get(0).id);
    }

    player->NonEquipItems().Set(0, Record(bandage, 1, 3));
    Open(InventoryType::NonEquipItems, 0);
    EXPECT_EQ(Read().price, "Dollars: 0/0") << "a bandage has no refine table";
    // The bag holds one record, so index 7 must be handled as no item rather than read.
    Open(InventoryType::NonEquipItems, 7);
    EXPECT_FALSE(refine->uiRefiningItem->IsVisible()) << "an index beyond the bag names no item";
}

TEST_F(WorkshopPanels, AnEmbeddedRefinePanelDescribesTheEntryItWasLastGiven)
{
    player->NonEquipItems().Add(Record(rifle, 1));
    player->NonEquipItems().Add(Record(rifle, 2));
    player->NonEquipItems().Add(Record(bandage, 1, 2));
    SetSoftCurrency(1000);
    const Engine::Ref<Korvane::UICharacterItem> detail = MakeView("Detail");
    // With this set, Setup of the detail view passes its entry on to the refine panel and shows or
    // hides it, so the test never calls Open.
    detail->uiRefineItem = refine;

    detail->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);
    EXPECT_TRUE(refine->IsVisible());
    EXPECT_EQ(Read().price, "Dollars: 1,000/150");
    detail->Setup(UICharacterItemData(player->NonEquipItems().Get(1), InventoryType::NonEquipItems), player, 1);
    // The panel was already visible for entry 0, so this shows that a second Setup moves the
    // reference as well as the texts.
    EXPECT_EQ(refine->IndexOfData(), 1);
    EXPECT_EQ(Read().price, "Dollars: 1,000/400") << "the costs are those of the entry the button acts on";
    EXPECT_EQ(Read().rate, "Success Rate: 70.00%");

    refine->OnClickRefine();
    ASSERT_EQ(handlers->sent, std::vector<std::string>{"RefineItem"});

    detail->Setup(UICharacterItemData(player->NonEquipItems().Get(2), InventoryType::NonEquipItems), player, 2);
    EXPECT_FALSE(refine->IsVisible()) << "a bandage cannot be refined";
}

TEST_F(WorkshopPanels, EnhancersAddedAndRemovedByTheUnitWithinTheLimitRaiseTheRateAndLowerThePrice)
{
    // Bandages serve as the rifle's first-step enhancer here: +5% success and 10% off the price each.
    rifle->itemRefine->levels.at(0).availableEnhancers = {Korvane::ItemRefineEnhancer{bandage, 0.05f, 0.1f, 0, 0}};
    player->NonEquipItems().Add(Record(rifle, 1));
    player->NonEquipItems().Add(Record(bandage, 1, 3));
    SetSoftCurrency(1000);
    // Builds an item list with a container for its entries and a template view to make them from.
    auto makeList = [this](const std::string& name) {
        Engine::SceneObject& object = Engine::CreateObject(name);
        auto list = Engine::Ref<Korvane::UICharacterItems>(object.AddComponent<Korvane::UICharacterItems>());
        Engine::SceneObject& container = Engine::CreateObject(name + "Entries", object.GetTransform());
        list->uiContainer = Engine::Ref<Engine::Transform>(container.GetTransform());
        list->uiPrefab = MakeView(name + "Template");
        // The template is itself a view in the scene, so it is switched off to keep it from
        // showing as an entry.
        list->uiPrefab->Owner().SetActive(false);
        return list;
    };
    refine->uiRefineEnhancerItems = makeList("Candidates");
    refine->uiAppliedRefineEnhancerItems = makeList("Applied");
    instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
    // The limit counts applied units, not stacks.
    instance->refineEnhancerItemsLimit = 2;
    Open(InventoryType::NonEquipItems, 0);

    // Gives one number per entry, so a test sees both the total and how it is split: {1, 1} is not
    // {2}.
    auto amounts = [](Korvane::UICharacterItems& list) {
        std::vector<int32_t> result;
        for (const CharacterItem& entry : list.LoadedList())
            result.push_back(entry.amount);
        return result;
    };
    // The rifle is in the bag too, but only the bandages count as candidates.
    ASSERT_EQ(amounts(*refine->uiRefineEnhancerItems), std::vector<int32_t>{3});
    EXPECT_TRUE(refine->uiAppliedRefineEnhancerItems->LoadedList().empty());

    for (int i = 0; i < 3; ++i) {
        // Place 0 is the bandage stack, the only candidate. Its amount goes from 3 to 2 to 1, and
        // the third round changes nothing.
        refine->uiRefineEnhancerItems->CacheSelectionManager().Select(0);
        refine->OnClickAddRefineEnhancer();
    }
    EXPECT_EQ(amounts(*refine->uiRefineEnhancerItems), std::vector<int32_t>{1})
        << "each added unit leaves the candidates, and the third goes beyond the limit of two";
    // Applied units stay separate entries instead of merging into a stack of 2, so one can be
    // selected and removed alone.
    EXPECT_EQ(amounts(*refine->uiAppliedRefineEnhancerItems), (std::vector<int32_t>{1, 1}));
    // 90% and two times 5% make 100%.
    EXPECT_EQ(Read().rate, "Success Rate: 100.00%");
    // Two enhancers at 10% each take 20% off: 150 becomes 120.
    EXPECT_EQ(Read().price, "Dollars: 1,000/120") << "the discounted price; the plain one stays 150";
    EXPECT_EQ(Read().simple, "150");

    refine->uiAppliedRefineEnhancerItems->CacheSelectionManager().Select(1);
    refine->OnClickRemoveRefineEnhancer();
    EXPECT_EQ(amounts(*refine->uiAppliedRefineEnhancerItems), std::vector<int32_t>{1}) << "one occurrence removed";
    // The removed unit goes back onto the candidate stack, 1 to 2, and the rate below falls by one
    // 5% share.
    EXPECT_EQ(amounts(*refine->uiRefineEnhancerItems), std::vector<int32_t>{2});
    EXPECT_EQ(Read().rate, "Success Rate: 95.00%");

    refine->uiRefineEnhancerItems->CacheSelectionManager().DeselectSelectedUI();
    refine->OnClickAddRefineEnhancer();
    EXPECT_EQ(amounts(*refine->uiAppliedRefineEnhancerItems), std::vector<int32_t>{1})
        << "nothing selected adds nothing";

    // One unit is applied and two are left; with the limit lifted both go over, which makes three
    // and empties the candidates.
    instance->refineEnhancerItemsLimit = 0;
    for (int i = 0; i < 2; ++i) {
        refine->uiRefineEnhancerItems->CacheSelectionManager().Select(0);
        refine->OnClickAddRefineEnhancer();
    }
    EXPECT_EQ(refine->uiAppliedRefineEnhancerItems->LoadedList().size(), 3u) << "no limit at 0";
    EXPECT_TRUE(refine->uiRefineEnhancerItems->LoadedList().empty());

    // No refine request was sent, so the bag still has its three bandages; only the panel's own
    // choice is dropped. The reference is the same as before, so the reset cannot come from a
    // change of data.
    refine->Hide();
    Open(InventoryType::NonEquipItems, 0);
    EXPECT_TRUE(refine->uiAppliedRefineEnhancerItems->LoadedList().empty()) << "showing again starts without enhancers";
}

TEST_F(WorkshopPanels, AfterARequestThePanelLetsGoWhenTheSlotHoldsAnotherItem)
{
    player->NonEquipItems().Add(Record(rifle, 1));
    Open(InventoryType::NonEquipItems, 0);
    // The click is what makes the panel watch for another item in its slot. No answer comes, so
    // the updates below are called by hand.
    refine->OnClickRefine();
    refine->OnUpdateCharacterItems();
    EXPECT_EQ(refine->IndexOfData(), 0) << "the same rifle stays";

    player->NonEquipItems().Set(0, Record(pistol, 1));
    refine->OnUpdateCharacterItems();
    // Letting go keeps the inventory type and sets only the index to -1.
    EXPECT_EQ(refine->Data(), UIOwningCharacterItemData(InventoryType::NonEquipItems, -1));
    EXPECT_FALSE(refine->uiRefiningItem->IsVisible());

    // The panel has just let go, so it needs a valid index again before closing can be seen to
    // clear it.
    Open(InventoryType::NonEquipItems, 0);
    refine->Hide();
    EXPECT_EQ(refine->IndexOfData(), -1) << "closing drops the reference";
}

TEST_F(WorkshopPanels, TheWeaponHandsResolveWithoutAnIndex)
{
    Korvane::EquipWeapons hands = player->EquipWeapons();
    hands.rightHand = Record(rifle, 2);
    player->SetEquipWeapons(hands);
    // A hand holds one weapon, so the index is ignored; 42 would be out of range if it were used.
    Open(InventoryType::EquipWeaponRight, 42);
    EXPECT_EQ(refine->CharacterItem().id, hands.rightHand.id);
    EXPECT_EQ(Read().level, "Refining Level: +2");
    Open(InventoryType::EquipWeaponLeft, 0);
    EXPECT_FALSE(refine->uiRefiningItem->IsVisible()) << "the left hand is empty";
}

TEST_F(WorkshopPanels, RepairPriceAndDurabilityOfAWornRifle)
{
    Engine::SceneObject& object = Engine::CreateObject("Repair");
    const auto repair = Engine::Ref<Korvane::UIRepairItem>(object.AddComponent<Korvane::UIRepairItem>());
    repair->uiCharacterItem = MakeView("Repairing");
    repair->uiTextRequireSoftCurrency = Label(object, "Price");
    repair->uiTextDurability = Label(object, "Durability");
    // A worn rifle falls in its cheapest band (30); the text turns red when the character cannot pay.
    struct Case {
        float durability;
        int64_t softCurrency;
        std::string price, durabilityText;
    };
    // Both durabilities cost 30, so only the money decides the colour: 100 covers it, 10 does not.
    const Case cases[] = {
        {20, 100, "Dollars: 100/30", "Durability: 20/200"},
        {150, 10, "Dollars: <color=red>10/30</color>", "Durability: 150/200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.durability);
        player->NonEquipItems().Clear();
        CharacterItem worn = Record(rifle);
        worn.durability = c.durability;
        player->NonEquipItems().Add(worn);
        SetSoftCurrency(c.softCurrency);
        repair->SetData(UIOwningCharacterItemData(InventoryType::NonEquipItems, 0));
        repair->Show();
        EXPECT_EQ(repair->uiTextRequireSoftCurrency->Text(), c.price);
        EXPECT_EQ(repair->uiTextDurability->Text(), c.durabilityText);
        EXPECT_TRUE(repair->uiCharacterItem->IsVisible());
    }
    // No repair has been asked for yet, so another item in the slot is simply redrawn; compare the
    // pistol below, after the request.
    player->NonEquipItems().Set(0, Record(bandage, 1, 2));
    repair->OnUpdateCharacterItems();
    EXPECT_EQ(repair->uiTextRequireSoftCurrency->Text(), "Dollars: 0/0") << "a bandage does not wear";
    EXPECT_FALSE(repair->CanRepair());

    player->NonEquipItems().Set(0, Record(rifle));
    // There was no new SetData since the bandage, so the click also shows that the panel kept its
    // place.
    repair->OnClickRepair();
    EXPECT_EQ(handlers->sent, std::vector<std::string>{"RepairItem"});
    player->NonEquipItems().Set(0, Record(pistol));
    repair->OnUpdateCharacterItems();
    EXPECT_EQ(repair->IndexOfData(), -1) << "the repaired slot now holds another item";
}

TEST_F(WorkshopPanels, DismantleReturnsFollowTheAmountWhichStartsAtTheWholeStack)
{
    Engine::SceneObject& object = Engine::CreateObject("Dismantle");
    const auto dismantle = Engine::Ref<Korvane::UIDismantleItem>(object.AddComponent<Korvane::UIDismantleItem>());
    dismantle->uiCharacterItem = MakeView("Dismantling");
    dismantle->uiTextReturnSoftCurrency = Label(object, "Return");
    dismantle->uiTextDismantleAmount = Label(object, "Amount");
    // The return is set per unit on the item asset, not on the record, so it is put back to 0 at
    // the end.
    rounds->dismantleReturnSoftCurrency = 250;
    player->NonEquipItems().Add(Record(rounds, 1, 5));
    player->NonEquipItems().Add(Record(bandage, 1, 1));

    dismantle->SetData(UIOwningCharacterItemData(InventoryType::NonEquipItems, 0));
    dismantle->Show();
    EXPECT_EQ(dismantle->DismantleAmount(), 5);
    // 5 rounds at 250 each.
    EXPECT_EQ(dismantle->uiTextReturnSoftCurrency->Text(), "Dollars: 1,250");
    // Calls the dialog's answer directly, so no dialog has to be opened.
    dismantle->OnDismantleItemAmountConfirmed(3);
    EXPECT_EQ(dismantle->uiTextDismantleAmount->Text(), "3");
    // An update keeps the confirmed amount of 3, giving 3 times 250, and does not go back to the
    // whole stack.
    dismantle->OnUpdateCharacterItems();
    EXPECT_EQ(dismantle->uiTextReturnSoftCurrency->Text(), "Dollars: 750");

    dismantle->SetData(UIOwningCharacterItemData(InventoryType::NonEquipItems, 1));
    dismantle->OnClickSetDismantleAmount();
    EXPECT_EQ(dismantle->DismantleAmount(), 1) << "a single unit needs no dialog";

    // For the worn items the click must send nothing; the bag item after it shows that the same
    // click does send.
    dismantle->SetData(UIOwningCharacterItemData(InventoryType::EquipItems, 0));
    dismantle->OnClickDismantle();
    EXPECT_TRUE(handlers->sent.empty()) << "only bag items are dismantled";
    dismantle->SetData(UIOwningCharacterItemData(InventoryType::NonEquipItems, 0));
    dismantle->OnClickDismantle();
    EXPECT_EQ(handlers->sent, std::vector<std::string>{"DismantleItem"});
    rounds->dismantleReturnSoftCurrency = 0;
}

// TotalText is static, so this needs neither a panel nor the fixture.
TEST(BulkSellTotal, ShownThroughSinglePrecisionWhileItFitsAndWholeBeyond)
{
    const std::pair<int64_t, std::string> cases[] = {
        {0, "0"},
        {10, "10"},
        {2'147'483'520, "2,147,483,520"},
        // Single precision rounds these up to 2^31, which no 32-bit integer holds.
        {2'147'483'647, "2,147,483,647"},
        {5'000'000'000, "5,000,000,000"},
    };
    for (const auto& [total, text] : cases)
        EXPECT_EQ(Korvane::UIBulkSellItems::TotalText(total), text) << total;
}

}  // namespace

}  // namespace WorkshopPanelsTest
