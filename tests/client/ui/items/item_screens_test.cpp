/*
 * Plays a user at the bag, equipment, weapon set and storage screens: simulated clicks and drags
 * go in, and the tests check what the panels show and which requests land in the recording
 * senders. Apart from the filter test, which calls the list filter directly, a test opens its
 * screens from JSON templates and looks the panels up by type or object name. The starting player
 * records are filled in before Open, so the first list already shows them. Where a test needs the
 * outcome of a request, it plays the server's part by changing the player itself and then
 * refreshing the panel or stepping a frame.
 */
#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/item_drop_handlers.h"
#include "client/ui/items/ui_character_hotkeys.h"
#include "client/ui/items/ui_character_item_drag_handler.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_character_items.h"
#include "client/ui/items/ui_character_items_utils.h"
#include "client/ui/items/ui_equip_items.h"
#include "client/ui/items/ui_equipment_bonus_views.h"
#include "client/ui/items/ui_storage_items.h"
#include "client/ui/items/ui_weapon_sets.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/item_extensions.h"
#include "game/character/storage_ids.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/item_type.h"
#include "game/network/client_response_actions.h"
#include "item_screens_fixture.h"

#include <gtest/gtest.h>

namespace ItemScreensTest {

namespace {

using Korvane::CharacterItem;
using Korvane::InventoryType;
using Korvane::StorageType;
using Korvane::UICharacterItem;

// This constant and the next are bare JSON objects without an enclosing array, so a test can join
// them with ", " and open both screens in one call.
constexpr const char* InventoryScreen = R"({"template": "ui/items/inventory_screen.json"})";
// The override ties the middle of the panel's right edge to the middle of its parent's right edge,
// 16 units inward, which fixes where the storage stands when it is opened beside the inventory.
constexpr const char* StorageScreen = R"({"template": "ui/items/storage.json", "overrides": [
    {"object": "", "component": "Engine.RectTransform", "fields": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
     "pivot": [1, 0.5], "anchoredPosition": [-16, 0]}}]})";

class ItemLists : public ItemScreens {
protected:
    /// The listed entry views of a panel, in list order.
    template <class Panel>
    static std::vector<Engine::Ref<UICharacterItem>> Entries(Panel& panel)
    {
        // The result is a snapshot of what the selection manager holds now. After a refresh or a
        // new filter, call this again rather than counting on an older vector.
        return panel.CacheSelectionManager().GetAllUIs();
    }
    static Engine::Ref<UICharacterItem> Showing(const std::vector<Engine::Ref<UICharacterItem>>& entries,
                                                const std::string& itemId)
    {
        // Looks an entry up by record id, because the position changes when items are inserted or
        // filtered. Without a match the result is null, and At dereferences its view, so pass on
        // only ids that are listed.
        for (const Engine::Ref<UICharacterItem>& entry : entries)
            if (entry->CharacterItem().id == itemId)
                return entry;
        return nullptr;
    }
    glm::vec2 At(const Engine::Ref<UICharacterItem>& view) const
    {
        // The point is where the view stands at this moment. A refresh may move entries, so the
        // tests work it out right at the click or drag.
        return Engine::Testing::UIDriver::CenterOf(view->Owner());
    }
    CharacterItem Carry(const Engine::Ref<Korvane::BaseItem>& item, int32_t amount = 1)
    {
        // The record has level 1 and goes to the end of the bag, so the order of Carry calls fixes
        // the bag indexes that the tests expect in requests. The returned record serves mainly for
        // its id, which Showing searches for.
        const CharacterItem record = CharacterItem::Create(*item, 1, amount);
        player->NonEquipItems().Add(record);
        return record;
    }
};

TEST_F(ItemLists, FiltersByCategoryTypeAndSocketKindAndKeepEmptySlotsOnlyUnfiltered)
{
    using Korvane::ItemType;
    // The padding and the capital letter put the untidy spelling on the item's side, while the
    // rows below ask for " MEDICINE" and "medicine"; both sides must be normalised for a match.
    bandage->category = "  Medicine ";
    // The expected numbers in the rows are positions in this list: 0 the rifle, 1 the empty slot,
    // 2 the bandages, 3 the rounds.
    const std::vector<CharacterItem> list = {CharacterItem::Create(*rifle), CharacterItem::CreateEmptySlot(),
                                             CharacterItem::Create(*bandage, 1, 3), CharacterItem::Create(*rounds)};
    struct Row {
        const char* what;
        bool limitSlots;
        std::vector<std::string> categories;
        std::vector<ItemType> types;
        bool doNotShowEmptySlots;
        std::vector<int> expected;
    };
    // An empty slot passes only if the bag is slot-limited, no filter is set and the flag is off.
    // The two filters must both agree: in the last row "medicine" alone would keep 2 and Weapon
    // alone would keep 0, so together they keep nothing.
    const std::vector<Row> rows = {
        {"no filter, free bag: no empty slots", false, {}, {}, false, {0, 2, 3}},
        {"no filter, slot-limited bag: empty slots in place", true, {}, {}, false, {0, 1, 2, 3}},
        {"slot-limited, empty slots turned off", true, {}, {}, true, {0, 2, 3}},
        {"category matches trimmed and without case", true, {" MEDICINE"}, {}, false, {2}},
        {"category without a match", true, {"tools"}, {}, false, {}},
        {"item types", true, {}, {ItemType::Weapon, ItemType::Ammo}, false, {0, 3}},
        {"both filters", false, {"medicine"}, {ItemType::Weapon}, false, {}},
    };
    for (const Row& row : rows) {
        // The filter call takes no argument for the kind of bag, so each row sets it on the game
        // instance, and does so for both values to keep the previous row's mode from leaking in.
        instance->inventorySystem =
            row.limitSlots ? Korvane::InventorySystem::LimitSlots : Korvane::InventorySystem::Simple;
        std::vector<std::string> categories = row.categories;
        const auto filtered =
            Korvane::UICharacterItemsUtils::GetFilteredList(list, categories, row.types, {}, row.doNotShowEmptySlots);
        std::vector<int> indexes;
        // The filter hands back pairs of original index and record. Comparing the id with the
        // source list shows that the index still points to the same record after others were left
        // out.
        for (const auto& [index, entry] : filtered) {
            indexes.push_back(index);
            EXPECT_EQ(entry.id, list[static_cast<std::size_t>(index)].id) << row.what;
        }
        // Comparing whole vectors also checks the order and that no extra entry slipped in.
        EXPECT_EQ(indexes, row.expected) << row.what;
    }
}

TEST_F(ItemLists, TheInventoryKeepsItsSelectionByRecordIdAcrossRefreshes)
{
    // The bag starts as rifle 0, bandages 1, rounds 2; the indexes further down follow from this
    // order.
    Carry(rifle);
    const CharacterItem bandages = Carry(bandage, 12);
    Carry(rounds, 47);
    Open(InventoryScreen);
    const auto inventory = Find<Korvane::UINonEquipItems>();
    const auto detail = Find<UICharacterItem>("Detail");
    ASSERT_TRUE(inventory && detail);
    ASSERT_EQ(Entries(*inventory).size(), 3u);
    EXPECT_FALSE(detail->IsVisible());

    ui.Click(At(Showing(Entries(*inventory), bandages.id)));
    ASSERT_TRUE(detail->IsVisible()) << "a click selects the entry and opens its detail";
    EXPECT_EQ(detail->CharacterItem().id, bandages.id);
    EXPECT_EQ(detail->IndexOfData(), 1);

    // A new item lands in front of the bandages: the selection follows the record, not the position.
    player->NonEquipItems().Insert(0, CharacterItem::Create(*pistol));
    // The insert moved the bandages from 1 to 2, with the pistol at 0, the rifle at 1 and the
    // rounds at 3. The changed copy keeps its id, so it still counts as the selected record
    // although its place and amount are both new.
    CharacterItem fewer = player->NonEquipItems().Get(2);
    fewer.amount = 9;
    player->NonEquipItems().Set(2, fewer);
    inventory->UpdateOwningCharacterData();
    const auto selected = inventory->CacheSelectionManager().SelectedUI();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->CharacterItem().id, bandages.id);
    EXPECT_TRUE(detail->IsVisible());
    EXPECT_EQ(detail->IndexOfData(), 2) << "the detail acts on the entry's new place";
    EXPECT_EQ(detail->CharacterItem().amount, 9) << "and shows its new data";

    // Filtered out, then gone: nothing stays selected and the detail closes.
    inventory->filterCategories = {"ammo"};
    // Changing the filter field alone is followed by no refresh here; GenerateList builds the list
    // anew with it, and one entry of four is left.
    inventory->GenerateList();
    EXPECT_EQ(Entries(*inventory).size(), 1u);
    EXPECT_FALSE(inventory->CacheSelectionManager().SelectedUI());
    EXPECT_FALSE(detail->IsVisible());
    inventory->filterCategories.clear();
    inventory->GenerateList();
    // The selection was dropped with the filter, so the bandages are clicked again to have
    // something selected when their record is removed.
    ui.Click(At(Showing(Entries(*inventory), bandages.id)));
    ASSERT_TRUE(detail->IsVisible());
    // The bandages are still at 2, as nothing has changed the bag since the insert.
    player->NonEquipItems().RemoveAt(2);
    inventory->UpdateOwningCharacterData();
    EXPECT_FALSE(inventory->CacheSelectionManager().SelectedUI());
    EXPECT_FALSE(detail->IsVisible());

    player->NonEquipItems().Clear();
    inventory->UpdateOwningCharacterData();
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("Nothing in the bag")) << "an empty bag says so";
}

TEST_F(ItemLists, EquipmentSlotsFillFromTheCharactersWornRifleAndHelmet)
{
    // Level 2 is what the slot later shows as "+1": the slot counts refinements above level 1.
    CharacterItem worn = CharacterItem::Create(*rifle, 2, 1);
    worn.ammo = 18;
    // Only one weapon set is given to the player, yet the panel lays out slots for two; the second
    // set's right hand must then read as empty instead of missing.
    Korvane::EquipWeapons set;
    set.rightHand = worn;
    player->SetSelectableWeaponSets({set});
    player->EquipItems().Add(CharacterItem::Create(*helmet));
    Carry(bandage, 12);
    Open(InventoryScreen);
    const auto equipment = Find<Korvane::UIEquipItems>();
    const auto detail = Find<UICharacterItem>("Detail");
    ASSERT_TRUE(equipment && detail);
    // The map's keys join an equip position and an index. For the hands the index is the weapon
    // set, so "<LEFT_HAND>:1" is the left hand of the second set. The count is 3 + 2 * 2 = 7.
    const auto& slots = equipment->CacheEquipItemSlots();
    ASSERT_EQ(slots.size(), 7u) << "three worn places and two hands of two weapon sets";
    const auto slot = [&](const std::string& key) { return slots.at(key); };

    EXPECT_EQ(slot("<RIGHT_HAND>:0")->CharacterItem().id, worn.id);
    EXPECT_EQ(slot("<RIGHT_HAND>:0")->InventoryType(), InventoryType::EquipWeaponRight);
    EXPECT_EQ(slot("<RIGHT_HAND>:0")->IndexOfData(), 0);
    EXPECT_EQ(slot("<RIGHT_HAND>:0")->uiTextLevel->Text(), "+1") << "the refine level of a level 2 rifle";
    // An unfilled hand holds an empty-slot record and data index -1, while the filled right hand
    // reports index 0, so the index alone tells them apart.
    EXPECT_TRUE(Korvane::CharacterRelatesDataExtensions::IsEmptySlot(slot("<LEFT_HAND>:0")->CharacterItem()));
    EXPECT_EQ(slot("<LEFT_HAND>:0")->IndexOfData(), -1);
    EXPECT_TRUE(Korvane::CharacterRelatesDataExtensions::IsEmptySlot(slot("<RIGHT_HAND>:1")->CharacterItem()));
    // The head slot's key is built from the helmet's own equip position, so the test does not
    // depend on how that position is spelled.
    const std::string headKey = Korvane::UIEquipItems::GetEquipPosition(
        Korvane::ItemExtensions::GetEquipPosition(helmet.As<Korvane::IArmorItem>().Get()), 0);
    EXPECT_EQ(slot(headKey)->CharacterItem().dataId, helmet->DataId());
    EXPECT_EQ(Korvane::UIEquipItems::GetEquipSlotIndexFromEquipPosition("<LEFT_HAND>:1"), 1);

    ui.Click(At(slot("<LEFT_HAND>:0")));
    EXPECT_FALSE(detail->IsVisible()) << "an empty slot opens nothing";
    ui.Click(At(slot("<RIGHT_HAND>:0")));
    ASSERT_TRUE(detail->IsVisible());
    EXPECT_EQ(detail->CharacterItem().id, worn.id);

    // The set toggles follow the current set; choosing the other one asks the server, the current one nothing.
    EXPECT_TRUE(Find<Engine::Toggle>("Set1Toggle")->IsOn());
    EXPECT_FALSE(Find<Engine::Toggle>("Set2Toggle")->IsOn());
    const auto box = [this](const char* name) {
        return Engine::Testing::UIDriver::CenterOf(Find<Engine::Toggle>(name)->GetGraphic()->Owner());
    };
    ui.Click(box("Set1Toggle"));
    EXPECT_TRUE(senders->sent.empty());
    ui.Click(box("Set2Toggle"));
    EXPECT_EQ(senders->sent, std::vector<std::string>{"SwitchEquipWeaponSet"});
    // The click only left a request, so the test sets the current set as the server's answer
    // would. The toggles pick it up within the next frame, without an explicit refresh of the
    // panel.
    player->SetEquipWeaponSet(1);
    StepFrame();
    EXPECT_TRUE(Find<Engine::Toggle>("Set2Toggle")->IsOn());
    EXPECT_FALSE(Find<Engine::Toggle>("Set1Toggle")->IsOn());

    // The rifle moves to the second set: the selection follows it there.
    player->SetSelectableWeaponSets({Korvane::EquipWeapons(), set});
    // The first set is now blank and the second holds the same rifle record with the same id,
    // which is what the selection goes by.
    equipment->UpdateOwningCharacterData();
    // This compares the views themselves: the selected one must be the second set's slot, not the
    // first slot filled with other data. The detail's equipSlotIndex has to move along, since it
    // names the weapon set, here 1.
    EXPECT_EQ(equipment->CacheSelectionManager().SelectedUI(), slot("<RIGHT_HAND>:1"));
    EXPECT_EQ(detail->CharacterItem().equipSlotIndex, 1);
    Shot("inventory_and_equipment");
}

TEST_F(ItemLists, TheDetailShowsTheSocketsOfAWeaponAndTheSetOfAnArmorPiece)
{
    const CharacterItem carried = Carry(rifle);
    const CharacterItem piece = Carry(helmet);
    Open(InventoryScreen);
    const auto inventory = Find<Korvane::UINonEquipItems>();
    const auto detail = Find<UICharacterItem>("Detail");
    ASSERT_TRUE(inventory && detail);
    // Both views belong to the one detail panel and are reused for whatever is selected, so after
    // each click the test checks that the fitting one shows and the other is hidden.
    const auto set = detail->uiEquipmentSet;
    const auto sockets = detail->uiEquipmentSockets;
    ASSERT_TRUE(set && sockets) << "the detail panel lays out both views";

    ui.Click(At(Showing(Entries(*inventory), carried.id)));
    ASSERT_TRUE(detail->IsVisible());
    EXPECT_TRUE(sockets->IsVisible());
    // Only a part of the text is searched for, and the whole text is printed on failure, so other
    // wording around the socket line does not matter.
    EXPECT_NE(sockets->uiTextAllBonus->Text().find("(1) - Empty"), std::string::npos)
        << sockets->uiTextAllBonus->Text();
    EXPECT_FALSE(set->IsVisible()) << "the rifle belongs to no set";
    Shot("detail_sockets");

    ui.Click(At(Showing(Entries(*inventory), piece.id)));
    ASSERT_TRUE(detail->IsVisible());
    EXPECT_EQ(detail->CharacterItem().id, piece.id);
    EXPECT_FALSE(sockets->IsVisible()) << "the helmet has no socket";
    ASSERT_TRUE(set->IsVisible());
    // Both searches run on one copy of the text: "(3) " has to be present and "(2) " absent.
    const std::string lines = set->uiTextAllBonus->Text();
    EXPECT_NE(lines.find("Riot Gear"), std::string::npos) << lines;
    EXPECT_NE(lines.find("(3) "), std::string::npos) << "the empty first effect is left out: " << lines;
    EXPECT_EQ(lines.find("(2) "), std::string::npos) << lines;
    Shot("detail_equipment_set");
}

TEST_F(ItemLists, TheWeaponSetsShowTheCurrentHandsAndSwitchToTheOtherSet)
{
    // The left hands stay at their defaults, which the current view must show as an empty slot.
    Korvane::EquipWeapons first, second;
    first.rightHand = CharacterItem::Create(*rifle);
    second.rightHand = CharacterItem::Create(*pistol);
    player->SetSelectableWeaponSets({first, second});
    Open(R"({"template": "ui/items/weapon_sets.json"})");
    const auto sets = Find<Korvane::UIWeaponSets>();
    const auto current = Find<Korvane::UIWeaponSet>("Current");
    const auto other = Find<Korvane::UIWeaponSet>("OtherSet");
    ASSERT_TRUE(sets && current && other && current->uiRightHandItem && current->uiLeftHandItem);
    // A view carries one sign per weapon set, indexed by set number, and shows the sign of the set
    // it stands for.
    const auto active = [](const Engine::Ref<Korvane::UIWeaponSet>& set, std::size_t sign) {
        return set->setSigns.at(sign)->ActiveSelf();
    };

    // The two views keep their roles and swap their contents: "Current" follows the player's set
    // and "OtherSet" shows the one that is not in use. Here that is 0 and 1; after the switch it
    // is 1 and 0.
    EXPECT_EQ(current->Set(), 0);
    EXPECT_EQ(current->uiRightHandItem->CharacterItem().id, first.rightHand.id);
    EXPECT_EQ(current->uiRightHandItem->InventoryType(), InventoryType::EquipWeaponRight);
    EXPECT_TRUE(Korvane::CharacterRelatesDataExtensions::IsEmptySlot(current->uiLeftHandItem->CharacterItem()));
    EXPECT_EQ(current->uiLeftHandItem->InventoryType(), InventoryType::EquipWeaponLeft);
    EXPECT_TRUE(active(current, 0));
    EXPECT_FALSE(active(current, 1));
    EXPECT_EQ(other->Set(), 1);
    EXPECT_TRUE(active(other, 1));
    EXPECT_FALSE(active(other, 0));
    Shot("weapon_sets");

    ui.Click(Engine::Testing::UIDriver::CenterOf(other->Owner()));
    EXPECT_EQ(senders->sent, std::vector<std::string>{"SwitchEquipWeaponSet"});
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey()) << "a weapon change drops the aim";

    // The request alone is not enough for the views to change sides. The test gives the player the
    // new set and refreshes the parent panel, which updates both child views.
    player->SetEquipWeaponSet(1);
    sets->UpdateOwningCharacterData();
    EXPECT_EQ(current->Set(), 1);
    EXPECT_EQ(current->uiRightHandItem->CharacterItem().id, second.rightHand.id);
    EXPECT_TRUE(active(current, 1));
    EXPECT_EQ(other->Set(), 0);
    // The view of the other set is laid out without a right-hand item, so code that fills a set
    // has to cope with a null item view.
    EXPECT_EQ(other->uiRightHandItem, nullptr);
}

TEST_F(ItemLists, DraggingFromTheBagOntoAHandSlotEquipsIntoThatHandOnly)
{
    Carry(rifle);
    Carry(bandage, 12);
    Open(InventoryScreen);
    const auto inventory = Find<Korvane::UINonEquipItems>();
    const auto equipment = Find<Korvane::UIEquipItems>();
    ASSERT_TRUE(inventory && equipment);
    const auto& slots = equipment->CacheEquipItemSlots();
    // These views are kept through several drags. That works because no request is carried out
    // here, so the bag stays rifle 0, bandages 1.
    const auto bag = Entries(*inventory);
    ASSERT_EQ(bag.size(), 2u);

    // The request is put together from both ends of the drag: index 0 comes from the rifle's bag
    // entry, set 1 and the left hand from the slot's key.
    ui.Drag(At(bag[0]), At(slots.at("<LEFT_HAND>:1")));
    ASSERT_EQ(senders->equipWeapon.size(), 1u);
    EXPECT_EQ(senders->equipWeapon[0].nonEquipIndex, 0);
    EXPECT_EQ(senders->equipWeapon[0].equipWeaponSet, 1);
    EXPECT_TRUE(senders->equipWeapon[0].isLeftHand);
    EXPECT_EQ(inventory->CacheSelectionManager().Count(), 2) << "the dragged entry went back into the grid";
    // The dragged view must be back where a freshly read first entry stands, otherwise the
    // following drags would start from a wrong point.
    EXPECT_EQ(Engine::Testing::UIDriver::CenterOf(bag[0]->Owner()), At(Entries(*inventory)[0]));

    // The list of sent requests grows with each drag, so it is emptied before checking that the
    // next two send none.
    senders->sent.clear();
    ui.Drag(At(bag[1]), At(slots.at("<RIGHT_HAND>:0")));
    const std::string headKey = Korvane::UIEquipItems::GetEquipPosition(
        Korvane::ItemExtensions::GetEquipPosition(helmet.As<Korvane::IArmorItem>().Get()), 0);
    ui.Drag(At(bag[0]), At(slots.at(headKey)));
    EXPECT_TRUE(senders->sent.empty()) << "bandages and rifles fit no such slot";
    // Each refused drop reports once: bandages on a hand, then a rifle on the head. Comparing the
    // whole list also shows that the first, accepted drag raised no message.
    EXPECT_EQ(messages, (std::vector<Korvane::UITextKeys>{Korvane::UITextKeys::UI_ERROR_CANNOT_EQUIP,
                                                          Korvane::UITextKeys::UI_ERROR_CANNOT_EQUIP}));

    ui.Drag(At(bag[1]), At(bag[0]));
    EXPECT_EQ(senders->sent, std::vector<std::string>{"SwapOrMergeItem"}) << "bag onto bag swaps or merges";
}

TEST_F(ItemLists, EquipmentSlotsTakeFromTheBagAndTheStorageWhileTheBagTakesBackWhatIsWorn)
{
    Korvane::EquipWeapons set;
    set.rightHand = CharacterItem::Create(*pistol);
    player->SetSelectableWeaponSets({set});
    Carry(bandage, 12);
    const Korvane::StorageId storageId(StorageType::Player, "user-1");
    // The items are registered under the storage's id before the panel is shown, so Show finds
    // them and lists them without waiting for a notification.
    Korvane::GameInstance::OpenedStorages().insert({storageId.GetId(), {storageId, {CharacterItem::Create(*rifle)}}});
    Open(std::string(InventoryScreen) + ", " + StorageScreen);
    const auto inventory = Find<Korvane::UINonEquipItems>();
    const auto equipment = Find<Korvane::UIEquipItems>();
    const auto storage = Find<Korvane::UIStorageItems>();
    ASSERT_TRUE(inventory && equipment && storage);
    // The last two arguments are the weight limit and the slot limit. A frame passes before
    // entries and positions are read.
    storage->Show(StorageType::Player, "user-1", {}, 100, 20);
    StepFrame();
    const auto& slots = equipment->CacheEquipItemSlots();
    // A slot with both handlers would have two takers for one drop, so the general item handler
    // must be absent from all of them.
    for (const auto& [key, slot] : slots) {
        EXPECT_TRUE(slot->GetComponent<Korvane::UIEquipItemSlotDropHandler>()) << key;
        EXPECT_FALSE(slot->GetComponent<Korvane::UICharacterItemDropHandler>()) << key << " has the slot's own handler";
    }
    const auto stored = Entries(*storage);
    ASSERT_EQ(stored.size(), 1u);

    // Out of the storage straight into the second set's left hand.
    ui.Drag(At(stored[0]), At(slots.at("<LEFT_HAND>:1")));
    ASSERT_EQ(senders->sent, std::vector<std::string>{"MoveItemFromStorage"});
    // The ASSERT above stops the test if nothing was sent, so index 0 is valid here.
    const Korvane::RequestMoveItemFromStorageMessage& taken = senders->fromStorage[0];
    EXPECT_EQ(taken.storageOwnerId, "user-1");
    EXPECT_EQ(taken.storageItemIndex, 0);
    EXPECT_EQ(taken.inventoryType, InventoryType::EquipWeaponLeft);
    // For a weapon slot this field carries the weapon set, not a position among the worn items.
    EXPECT_EQ(taken.equipSlotIndexOrWeaponSet, 1);
    EXPECT_EQ(taken.inventoryItemIndex, -1) << "the empty slot has no entry of its own";

    // The worn pistol dragged onto the other set's hand is taken by that slot and nothing is asked of the server;
    // dragged onto the bag, the bag entry's handler takes it off.
    senders->sent.clear();
    ui.Drag(At(slots.at("<RIGHT_HAND>:0")), At(slots.at("<RIGHT_HAND>:1")));
    EXPECT_TRUE(senders->sent.empty());
    ui.Drag(At(slots.at("<RIGHT_HAND>:0")), At(Entries(*inventory)[0]));
    EXPECT_EQ(senders->sent, std::vector<std::string>{"UnEquipWeapon"});
    // Neither drag counts as an error: the drop on the other hand is silent, with no request and
    // no message.
    EXPECT_TRUE(messages.empty());
}

TEST_F(ItemLists, PartOfAStackDraggedIntoTheStorageGoesThroughTheAmountDialog)
{
    Carry(rifle);
    const CharacterItem bandages = Carry(bandage, 12);
    const Korvane::StorageId storageId(StorageType::Player, "user-1");
    std::vector<CharacterItem> stored = {CharacterItem::Create(*rounds, 1, 5), CharacterItem::Create(*pistol)};
    Korvane::GameInstance::OpenedStorages().insert({storageId.GetId(), {storageId, stored}});
    Open(std::string(InventoryScreen) + ", " + StorageScreen);
    const auto inventory = Find<Korvane::UINonEquipItems>();
    const auto storage = Find<Korvane::UIStorageItems>();
    ASSERT_TRUE(inventory && storage);
    storage->Show(StorageType::Player, "user-1", {}, 100, 20);
    StepFrame();
    ASSERT_EQ(Entries(*storage).size(), 2u) << "the items the client holds are listed at once";
    for (const auto& entry : Entries(*storage)) {
        EXPECT_EQ(entry->StorageType(), StorageType::Player) << "each entry knows its storage";
        EXPECT_EQ(entry->StorageOwnerId(), "user-1");
    }
    // The expected weight is worked out from the loaded items, five rounds plus one pistol, so
    // other weights in the data do not break the test. The limits 100 and 20 come from the Show
    // call.
    const float weight = rounds->weight * 5 + pistol->weight;
    EXPECT_EQ(storage->uiTextWeightLimit->Text(), "Weight: " + Korvane::FormattedLabel::N2(weight) + "/100.00");
    EXPECT_EQ(storage->uiTextSlotLimit->Text(), "Slot: 2/20");

    ui.Drag(At(Showing(Entries(*inventory), bandages.id)), At(Entries(*storage)[1]));
    ASSERT_TRUE(input->IsVisible()) << "a stack asks how many";
    EXPECT_TRUE(senders->toStorage.empty());
    // 5 of the 12 bandages are chosen, to tell the typed amount from the full stack.
    input->uiInputField->SetText("5");
    ui.Click("Confirm");
    ASSERT_EQ(senders->toStorage.size(), 1u);
    // This reference points into the recorded list. Read it before the next drag, which adds an
    // element and may make the reference invalid.
    const Korvane::RequestMoveItemToStorageMessage& moved = senders->toStorage[0];
    EXPECT_EQ(moved.storageType, StorageType::Player);
    EXPECT_EQ(moved.storageOwnerId, "user-1");
    // The rifle was carried first, so the bandages are at bag index 1.
    EXPECT_EQ(moved.inventoryItemIndex, 1);
    EXPECT_EQ(moved.inventoryItemAmount, 5);
    EXPECT_EQ(moved.storageItemIndex, 1) << "dropped on the second storage slot";

    // A single item needs no dialog; dropped on the storage's own background the server picks the slot.
    ui.Drag(At(Showing(Entries(*inventory), player->NonEquipItems().Get(0).id)),
            Engine::Testing::UIDriver::CenterOf(storage->Owner()) + glm::vec2(0, 250));
    // The bag still holds the rifle at 0, because the first request was only recorded. The drop
    // point lies 250 units off the panel's centre, away from the entries, and an index of -1
    // stands for no particular slot.
    ASSERT_EQ(senders->toStorage.size(), 2u);
    EXPECT_EQ(senders->toStorage[1].inventoryItemAmount, 1);
    EXPECT_EQ(senders->toStorage[1].storageItemIndex, -1);
    Shot("storage_and_inventory");
}

TEST_F(ItemLists, TheStorageIgnoresOtherStoragesAndClosesOnTheServerOnlyWhenHidden)
{
    Open(StorageScreen);
    const auto storage = Find<Korvane::UIStorageItems>();
    ASSERT_TRUE(storage);
    // A limit of 0 means unlimited, for weight and slots alike, and is shown as words instead of
    // "/0".
    storage->Show(StorageType::Player, "user-1", {}, 0, 0);
    StepFrame();
    EXPECT_EQ(storage->uiTextWeightLimit->Text(), "Unlimit Weight");
    EXPECT_EQ(storage->uiTextSlotLimit->Text(), "Unlimit Slot");
    Korvane::ClientStorageActions::onNotifyStorageItemsUpdated().Invoke(StorageType::Guild, "7",
                                                                        {CharacterItem::Create(*rifle)});
    EXPECT_TRUE(Entries(*storage).empty()) << "another storage's items are not shown";
    // Updates reach the panel through a shared event that names the storage's type and owner.
    // Guild "7" was ignored; this one matches what Show was given, so its rifle is listed.
    Korvane::ClientStorageActions::onNotifyStorageItemsUpdated().Invoke(StorageType::Player, "user-1",
                                                                        {CharacterItem::Create(*rifle)});
    EXPECT_EQ(Entries(*storage).size(), 1u);

    storage->Hide(true);
    EXPECT_TRUE(senders->sent.empty()) << "hidden with the storage left open";
    // The panel was hidden above, so it has to be shown again before the plain Hide can close the
    // storage. That Hide sends the request and also resets the panel's storage type to None.
    storage->Show(StorageType::Player, "user-1", {}, 0, 0);
    storage->Hide();
    EXPECT_EQ(senders->sent, std::vector<std::string>{"CloseStorage"});
    EXPECT_EQ(storage->StorageType(), StorageType::None);

    // 3723 seconds are 1 * 3600 + 2 * 60 + 3. The hours wrap after a full day, so 25 hours read as
    // 01 and the day is not shown.
    EXPECT_EQ(Korvane::UICampfireItems::FormatTurnOnElapsed(3723.0f), "01:02:03");
    EXPECT_EQ(Korvane::UICampfireItems::FormatTurnOnElapsed(25.0f * 3600.0f), "01:00:00");
}

}  // namespace

}  // namespace ItemScreensTest
