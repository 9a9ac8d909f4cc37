/*
 * Drives the socket, bulk dismantle, bulk sell and repair-all panels through real clicks and
 * checks what they show and what they ask the server for. A test fills the player's bag first,
 * then opens a screen template, selects entries and steps frames so that the panels refresh.
 * Requests end up in the recording senders, so a test reads the indexes and ids sent there instead
 * of a changed bag. The order in which items are carried fixes those indexes. Values set on item
 * assets are shared by all records of that item.
 */
#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/items/ui_bulk_dismantle_items.h"
#include "client/ui/items/ui_bulk_sell_items.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_character_items.h"
#include "client/ui/items/ui_enhance_socket_item.h"
#include "client/ui/items/ui_repair_equip_items.h"
#include "client/ui/items/ui_repair_item.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/item_refine.h"
#include "game/data/items/usable_items.h"
#include "item_screens_fixture.h"
#include "item_view_fixture.h"

#include <gtest/gtest.h>

namespace SocketAndBulkPanelsTest {

namespace {

using Korvane::CharacterItem;
using Korvane::InventoryType;
using Korvane::SocketEnhancerType;
using Korvane::UICharacterItem;

// Adds to the item screens fixture a vest that can hold sockets and two enhancers for it, with
// short helpers to fill the bag and to click by entry or by button name.
class SocketAndBulkPanels : public ItemScreensTest::ItemScreens {
protected:
    void SetUp() override
    {
        ItemScreens::SetUp();
        vest = Register("data/armor/riot_vest.json");
        kevlar = Register("data/items/kevlar_insert.json");
        // The chip is built in code and entered in the item table by its data id, because records
        // and sockets refer to items by that id. Its Type2 is what later lets it fit the middle
        // socket and not the outer ones.
        chip = Engine::DataAsset::Create<Korvane::SocketEnhancerItem>("targeting_chip");
        chip->defaultTitle = "Targeting Chip";
        chip->socketEnhancerType = SocketEnhancerType::Type2;
        Korvane::GameInstance::Items().insert_or_assign(chip->DataId(), Engine::Ref<Korvane::BaseItem>(chip));
    }

    // Adds a level 1 record to the bag as its own entry, without merging it into an existing
    // stack. The first call on an empty bag therefore gives index 0, the next one index 1, and the
    // tests rely on this when they check sent indexes.
    CharacterItem Carry(const Engine::Ref<Korvane::BaseItem>& item, int32_t amount = 1)
    {
        const CharacterItem record = CharacterItem::Create(*item, 1, amount);
        player->NonEquipItems().Add(record);
        return record;
    }
    void SetSoftCurrency(int64_t amount)
    {
        // The currencies are read, changed and set back as a whole, so the other currencies keep
        // their values.
        Korvane::CharacterCurrencies currencies = player->CharacterCurrencies();
        currencies.softCurrency = amount;
        player->SetCharacterCurrencies(currencies);
    }
    template <class Panel>
    static std::vector<Engine::Ref<UICharacterItem>> Entries(Panel& panel)
    {
        // Goes through the selection manager, so the result is the list's entry widgets, which can
        // be clicked, and not the records behind them.
        return panel.CacheSelectionManager().GetAllUIs();
    }
    void ClickEntry(const Engine::Ref<UICharacterItem>& entry)
    {
        ui.Click(Engine::Testing::UIDriver::CenterOf(entry->Owner()));
    }
    void ClickButton(const std::string& name)
    {
        ui.Click(Engine::Testing::UIDriver::CenterOf(Find<Engine::Button>(name)->Owner()));
    }

    Engine::Ref<Korvane::BaseItem> vest, kevlar;
    Engine::Ref<Korvane::SocketEnhancerItem> chip;
};

TEST_F(SocketAndBulkPanels, SocketsListEachSocketAndTheEnhancersThatFitTheSelectedOne)
{
    auto* equipment = dynamic_cast<Korvane::BaseEquipmentItem*>(vest.Get());
    ASSERT_NE(equipment, nullptr);
    // The socket kinds are set on the vest's asset before the screen opens. With Type1, Type2,
    // Type1, only index 1 accepts the chip, which makes the effect of selecting a socket visible.
    equipment->availableSocketEnhancerTypes = {SocketEnhancerType::Type1, SocketEnhancerType::Type2,
                                               SocketEnhancerType::Type1};
    CharacterItem worn = CharacterItem::Create(*vest);
    worn.sockets = {0, kevlar->DataId()};  // shorter than the socket count: the third shows empty
    // The vest must be added first: the panel is pointed at bag index 0 below.
    player->NonEquipItems().Add(worn);
    Carry(kevlar, 2);
    Carry(chip);
    // Bandages are no socket enhancers, so they must not turn up among the choices. Of the three
    // stacks carried beside the vest, only the kevlar and the chip count, which gives the two
    // entries expected below.
    Carry(bandage, 3);
    instance->enhancerRemoval.requireSoftCurrency = 50;
    // Less than the removal cost of 50, so that the cost text has to turn red.
    SetSoftCurrency(20);
    Open(R"({"template": "ui/items/enhance_socket.json"})");
    const auto panel = Find<Korvane::UIEnhanceSocketItem>();
    ASSERT_TRUE(panel);
    panel->SetData(Korvane::UIOwningCharacterItemData(InventoryType::NonEquipItems, 0));
    panel->Show();
    StepFrame();

    const auto sockets = Entries(*panel->uiAppliedSocketEnhancerItems);
    ASSERT_EQ(sockets.size(), 3u);
    // Index 0 holds the id 0 and index 2 lies past the end of the stored list; both must read as
    // empty slots.
    const std::vector<bool> filled = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sockets[i]->IndexOfData(), i) << "each entry carries its socket index";
        EXPECT_EQ(!Korvane::CharacterRelatesDataExtensions::IsEmptySlot(sockets[i]->CharacterItem()), filled[i]) << i;
    }
    EXPECT_EQ(sockets[1]->CharacterItem().dataId, kevlar->DataId());
    EXPECT_EQ(Entries(*panel->uiSocketEnhancerItems).size(), 2u) << "without a socket, every enhancer in the bag";
    EXPECT_EQ(panel->uiTextRequireSoftCurrency->Text(), "Dollars: 0/0") << "no enhancer chosen, no removal cost";

    // Selecting a socket narrows the enhancer list to its kind. The entries have to be fetched
    // again afterwards, since the earlier list no longer describes what is shown.
    ClickEntry(sockets[1]);
    EXPECT_EQ(panel->SelectedSocketIndex(), 1);
    auto enhancers = Entries(*panel->uiSocketEnhancerItems);
    ASSERT_EQ(enhancers.size(), 1u) << "the middle socket takes the second kind only";
    EXPECT_EQ(enhancers[0]->CharacterItem().dataId, chip->DataId());
    ClickEntry(enhancers[0]);
    StepFrame();
    EXPECT_EQ(panel->SelectedEnhancerId(), chip->DataId());
    EXPECT_EQ(panel->uiTextRequireSoftCurrency->Text(), "Dollars: <color=red>20/50</color>");
    Shot("socket_panel_vest");

    ClickButton("Enhance");
    ASSERT_EQ(senders->enhanceSocket.size(), 1u);
    // index is the vest's place in the bag, while socketIndex is the socket inside the vest. The
    // two differ here, 0 and 1, so a mix-up would be noticed.
    EXPECT_EQ(senders->enhanceSocket[0].index, 0);
    EXPECT_EQ(senders->enhanceSocket[0].inventoryType, InventoryType::NonEquipItems);
    EXPECT_EQ(senders->enhanceSocket[0].enhancerId, chip->DataId());
    EXPECT_EQ(senders->enhanceSocket[0].socketIndex, 1);
    ClickButton("Remove");
    ASSERT_EQ(senders->removeEnhancer.size(), 1u);
    EXPECT_EQ(senders->removeEnhancer[0].socketIndex, 1);

    panel->uiAppliedSocketEnhancerItems->CacheSelectionManager().DeselectSelectedUI();
    EXPECT_EQ(Entries(*panel->uiSocketEnhancerItems).size(), 2u) << "deselecting the socket clears the kind filter";
    // Clearing the earlier Enhance and Remove requests is what makes the empty check below
    // meaningful.
    senders->sent.clear();
    panel->OnClickRemoveEnhancer();
    EXPECT_TRUE(senders->sent.empty()) << "nothing to take out without a socket";

    // The server answered by replacing the vest: the panel lets go on the next refresh.
    player->NonEquipItems().Set(0, CharacterItem::Create(*vest));
    // Slot 0 still holds a vest, but it is a new record. The panel must not go on acting on it as
    // if it were the item it was opened for, so its index falls back to -1.
    panel->OnUpdateCharacterItems();
    EXPECT_EQ(panel->IndexOfData(), -1);
}

TEST_F(SocketAndBulkPanels, BulkDismantleFromTheBagTotalsTheSelectionAndSendsItsIndexes)
{
    // Rounds give money and bandages give rounds, so the two kinds of return can be told apart: 10
    // rounds at 3 make 30, and 4 + 1 bandages at 2 rounds make 10 rounds.
    rounds->dismantleReturnSoftCurrency = 3;
    bandage->dismantleReturnItems = {Korvane::ItemAmount{rounds, 0, 2}};
    // Bag order: rifle 0, rounds 1, bandages 2 and 3. The two bandage stacks stay separate, which
    // tests that their returns are added up.
    Carry(rifle);
    Carry(rounds, 10);
    Carry(bandage, 4);
    Carry(bandage, 1);
    Open(R"({"template": "ui/items/inventory_screen.json"})");
    const auto bag = Find<Korvane::UINonEquipItems>();
    const auto bulk = Find<Korvane::UIBulkDismantleItems>();
    ASSERT_TRUE(bag && bulk);
    EXPECT_FALSE(bulk->IsVisible());
    ClickButton("DismantleMany");
    ASSERT_TRUE(bulk->IsVisible()) << "the bag's button opens the panel";
    ASSERT_TRUE(bulk->uiNonEquipItems == bag);
    StepFrame();
    EXPECT_EQ(bag->CacheSelectionManager().selectionMode, Korvane::UISelectionMode::SelectMultiple);

    const auto entries = Entries(*bag);
    ASSERT_EQ(entries.size(), 4u);
    // The rifle at index 0 is left out, so the sent indexes cannot be mistaken for the positions
    // within the selection, 0, 1 and 2.
    for (int i : {1, 2, 3})
        ClickEntry(entries[static_cast<size_t>(i)]);
    StepFrame();
    EXPECT_EQ(bulk->uiTextReturnSoftCurrency->Text(), "Dollars: 30") << "3 for each of the ten rounds";
    EXPECT_TRUE(bulk->uiReturnItems->IsVisible());
    ASSERT_EQ(bulk->uiReturnItems->Data().size(), 1u) << "both bandage stacks give rounds, listed once";
    // 4 x 2 from the first bandage stack plus 1 x 2 from the second.
    EXPECT_EQ(bulk->uiReturnItems->Data().begin()->second, 10);
    Shot("bulk_dismantle_bag");

    ClickButton("DismantleSelected");
    ASSERT_EQ(senders->dismantleItems.size(), 1u);
    EXPECT_EQ(senders->dismantleItems[0].selectedIndexes, (std::vector<int32_t>{1, 2, 3}));

    bulk->Hide();
    StepFrame();
    EXPECT_EQ(bag->CacheSelectionManager().selectionMode, Korvane::UISelectionMode::SelectSingle)
        << "closing the panel gives the bag back its single selection";
    bulk->Show();
    // Deselecting after Show gives an open panel with nothing chosen, the state in which the
    // request must still go out with an empty index list.
    bag->CacheSelectionManager().DeselectAll();
    bulk->OnClickDismantleItems();
    ASSERT_EQ(senders->dismantleItems.size(), 2u) << "an empty selection is still asked for";
    EXPECT_TRUE(senders->dismantleItems[1].selectedIndexes.empty());
    // These values sit on the item assets and not on the carried records, so they are put back by
    // hand.
    rounds->dismantleReturnSoftCurrency = 0;
    bandage->dismantleReturnItems.clear();
}

TEST_F(SocketAndBulkPanels, BulkSellTotalsTheSelectionAndLetsNoRestrictedItemStaySelected)
{
    rounds->sellPrice = 7;
    // The restricted bandages get a price on purpose: if they were counted, the total would be 21
    // + 2 x 50 = 121 instead of 21.
    bandage->sellPrice = 50;
    bandage->SetRestrictSelling(true);
    Carry(rifle);
    Carry(rounds, 3);
    Carry(bandage, 2);
    Open(R"({"template": "ui/items/inventory_screen.json"})");
    const auto bag = Find<Korvane::UINonEquipItems>();
    const auto sell = Find<Korvane::UIBulkSellItems>();
    ASSERT_TRUE(bag && sell);
    ASSERT_TRUE(sell->uiNonEquipItems == bag);
    // Held as a scene object because the test reads its active flag both while the button is shown
    // and while it is hidden.
    const Engine::Ref<Engine::SceneObject> sellMany = Engine::RefTo(Find<Engine::Button>("SellMany")->Owner());
    StepFrame();
    EXPECT_FALSE(sellMany->ActiveSelf()) << "selling many is offered at a shop only";
    // The shop flag on this object stands for an open shop dialog. Changing it has an effect once
    // a frame has been stepped, as the panels ask the visibility manager again.
    const auto screens = Engine::MakeShared<ItemViewTest::ScreenFlags>();
    Korvane::GameInstance::SetItemUIVisibilityManager(Engine::Ref<Korvane::IItemUIVisibilityManager>(*screens));
    screens->shop = true;
    StepFrame();
    ASSERT_TRUE(sellMany->ActiveSelf()) << "a shop's dialog is open";
    ClickButton("SellMany");
    ASSERT_TRUE(sell->IsVisible());
    StepFrame();
    EXPECT_EQ(bag->CacheSelectionManager().selectionMode, Korvane::UISelectionMode::SelectMultiple);

    const auto entries = Entries(*bag);
    ASSERT_EQ(entries.size(), 3u);
    ClickEntry(entries[1]);
    StepFrame();
    EXPECT_EQ(sell->uiTextReturnSoftCurrency->Text(), "Dollars: 21") << "7 for each of the three rounds";
    // Emptied so that the list compared below holds the refusal of the bandages alone.
    messages.clear();
    ClickEntry(entries[2]);
    StepFrame();
    StepFrame();
    EXPECT_FALSE(entries[2]->IsSelected()) << "a restricted item is deselected at once";
    EXPECT_EQ(messages, std::vector<Korvane::UITextKeys>{Korvane::UITextKeys::UI_ERROR_ITEM_SELLING_RESTRICTED});
    EXPECT_EQ(sell->uiTextReturnSoftCurrency->Text(), "Dollars: 21");
    Shot("bulk_sell_bag");

    // The search is limited to the sell panel's own children, so a button of the same name
    // elsewhere on the screen is not clicked.
    for (const Engine::Ref<Engine::Button>& button : sell->GetComponentsInChildren<Engine::Button>())
        if (button->Owner().Name() == "Sell")
            ui.Click(Engine::Testing::UIDriver::CenterOf(button->Owner()));
    ASSERT_EQ(senders->sellItems.size(), 1u);
    // Only the rounds at index 1 are sent. The refused bandages at index 2 left the selection and
    // so the request too.
    EXPECT_EQ(senders->sellItems[0].selectedIndexes, (std::vector<int32_t>{1}));

    screens->shop = false;
    StepFrame();
    StepFrame();
    EXPECT_FALSE(sell->IsVisible()) << "the panel closes with the shop";
    EXPECT_FALSE(sellMany->ActiveSelf());
    EXPECT_EQ(bag->CacheSelectionManager().selectionMode, Korvane::UISelectionMode::SelectSingle);
    screens->shop = true;
    StepFrame();
    EXPECT_TRUE(sellMany->ActiveSelf());
    EXPECT_FALSE(sell->IsVisible()) << "the next shop offers selling many again, closed";
    // The manager is held by GameInstance and not by this test, so it is taken out again before
    // the test ends.
    Korvane::GameInstance::SetItemUIVisibilityManager(nullptr);
    bandage->SetRestrictSelling(false);
    rounds->sellPrice = 0;
    bandage->sellPrice = 0;
}

TEST_F(SocketAndBulkPanels, RepairAllTotalsBothHandsAndTheWornItems)
{
    Open(R"({"template": "ui/items/repair_item.json"})");
    const auto all = Find<Korvane::UIRepairEquipItems>();
    ASSERT_TRUE(all);
    Find<Korvane::UIRepairItem>()->Show();  // as a workbench opens it, with no item chosen
    SetSoftCurrency(40);
    // The totals are asked for directly, so the text can be read without stepping a frame first.
    all->UpdateTotals(*player);
    EXPECT_EQ(all->uiTextRequireSoftCurrency->Text(), "Dollars: 40/0") << "nothing worn, nothing to pay";

    // A worn rifle in the right hand, a new pistol in the left and a worn vest.
    Korvane::EquipWeapons hands = player->EquipWeapons();
    hands.rightHand = CharacterItem::Create(*rifle);
    hands.rightHand.durability = 40;
    hands.leftHand = CharacterItem::Create(*pistol);
    player->SetEquipWeapons(hands);
    CharacterItem worn = CharacterItem::Create(*vest);
    worn.durability = 200;
    player->EquipItems().Add(worn);
    all->UpdateTotals(*player);
    // Asks the item itself what a repair costs at the given durability, and gives 0 if it has no
    // price for it. The expected total thus follows the item data and needs no fixed number here.
    const auto priceOf = [](const Engine::Ref<Korvane::BaseItem>& item, float durability) {
        float max = 0;
        const Korvane::ItemRepairPrice* price = nullptr;
        return item->TryGetRepairPrice(durability, max, price) && price ? price->requireSoftCurrency : 0;
    };
    EXPECT_EQ(priceOf(pistol, hands.leftHand.durability), 0) << "a new pistol needs no repair";
    // The pistol is left out because the line above proved that it costs nothing.
    const int32_t total = priceOf(rifle, 40) + priceOf(vest, 200);
    // Makes sure that the player's 40 cannot cover the repair. Otherwise the red text expected
    // next would not apply.
    ASSERT_GT(total, 40);
    EXPECT_EQ(all->uiTextRequireSoftCurrency->Text(),
              "Dollars: <color=red>40/" + Korvane::FormattedLabel::N0(total) + "</color>");
    Shot("repair_all_panel");
    ClickButton("RepairAllButton");
    // The request goes out although the player has too little money: the panel colours the cost
    // but does not hold back the click.
    EXPECT_EQ(senders->sent, std::vector<std::string>{"RepairEquipItems"}) << "no check before asking";
}

}  // namespace

}  // namespace SocketAndBulkPanelsTest
