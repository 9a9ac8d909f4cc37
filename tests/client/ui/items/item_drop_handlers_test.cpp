/*
 * Checks what the item drop targets do by calling OnDrop, OnBeginDrag and OnEndDrag directly with
 * pointer data made by hand, so no real pointer has to move. A drop has two separate results:
 * whether the drag is marked as dropped, and which requests or messages follow. The tests check
 * them apart, because a target may take a drop and still do nothing with it. Slot ties a view to
 * an entry of the player by type and index, DropOn delivers a drag to a target, and handlers->sent
 * and messages collect the outcome.
 */
#include "client/ui/items/item_drop_handlers.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "client/ui/items/ui_character_item_drag_handler.h"
#include "engine/ui/rect_transform.h"
#include "game/character/item_extensions.h"
#include "game/data/items/item_interfaces.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "item_view_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ItemDropHandlersTest {

namespace {

using Korvane::CharacterItem;
using Korvane::InventoryType;
using Korvane::UICharacterItemData;
using Location = Korvane::UICharacterItemDragHandler::SourceLocation;

/// Item views that carry a drag handler and a 100 x 100 drop rectangle around the origin, where every drop lands.
class ItemDropHandlers : public ItemViewTest::ItemViewFixture {
protected:
    void SetUp() override
    {
        ItemViewFixture::SetUp();
        helmet = Register<Korvane::BaseItem>("data/armor/riot_helmet.json");
        vest = Register<Korvane::BaseItem>("data/armor/riot_vest.json");
        // Refusals arrive as game messages and not as requests, so they are collected separately.
        // The handlers object serves as the owner under which the listener is later removed.
        Korvane::ClientGenericActions::onClientReceiveGameMessage().AddListener(
            *handlers, [this](Korvane::UITextKeys message) { messages.push_back(message); });
    }
    void TearDown() override
    {
        // The event is static and the listener captures this fixture, so it has to be removed
        // before the fixture goes, and while handlers, its owner, still exists.
        Korvane::ClientGenericActions::onClientReceiveGameMessage().RemoveListeners(*handlers);
        ItemViewFixture::TearDown();
    }

    /// A view of the playing character's entry `index` of `type`, showing `item`.
    Engine::Ref<Korvane::UICharacterItem> Slot(const std::string& name, const CharacterItem& item, InventoryType type,
                                               int32_t index)
    {
        const Engine::Ref<Korvane::UICharacterItem> view = MakeView(name);
        // Every slot has the same size and is left at its default place, so the point (0, 0) lies
        // in each of them. Which target gets a drop is decided by the handler a test calls, not by
        // position.
        view->Owner().AddComponent<Engine::RectTransform>().SetSizeDelta({100, 100});
        auto& drag = view->Owner().AddComponent<Korvane::UICharacterItemDragHandler>();
        // The index has to match the item's place in the player's list, since the view is given
        // both. Empty equipment slots pass -1, as there is no entry behind them.
        view->Setup(UICharacterItemData(item, type), player, index);
        drag.SetupFor(type, view);
        return view;
    }

    static Korvane::UICharacterItemDragHandler& Drag(const Engine::Ref<Korvane::UICharacterItem>& view)
    {
        // Works only for views made by Slot; a bare view from MakeView has no drag handler to
        // return.
        return *view->Owner().GetComponent<Korvane::UICharacterItemDragHandler>();
    }

    /// Drops `dragged` on `target` at the centre of its rectangle.
    static void DropOn(Engine::IDropHandler& target, Korvane::UICharacterItemDragHandler& dragged)
    {
        // Tests reuse one drag for several drops, so the flag is cleared first; otherwise a drop
        // that is not taken would still show the result of the one before.
        dragged.SetIsDropped(false);
        Engine::PointerEventData data;
        data.position = {0, 0};
        data.pointerDrag = Engine::RefTo(dragged.Owner());
        target.OnDrop(data);
    }

    template <class T>
    T& Handler(const Engine::Ref<Korvane::UICharacterItem>& view)
    {
        // Adds a drop handler of type T to the view's own object and points it at that view. T
        // must have a uiCharacterItem field.
        auto& handler = view->Owner().AddComponent<T>();
        handler.uiCharacterItem = view;
        return handler;
    }

    Engine::Ref<Korvane::BaseItem> helmet;
    Engine::Ref<Korvane::BaseItem> vest;
    std::vector<Korvane::UITextKeys> messages;
};

TEST_F(ItemDropHandlers, ABagEntryDroppedOnAnotherSwapsButOnItselfStaysUntaken)
{
    player->NonEquipItems().Add(Record(rifle));
    player->NonEquipItems().Add(Record(bandage, 1, 3));
    const auto first = Slot("First", player->NonEquipItems().Get(0), InventoryType::NonEquipItems, 0);
    const auto second = Slot("Second", player->NonEquipItems().Get(1), InventoryType::NonEquipItems, 1);
    auto& onFirst = Handler<Korvane::UICharacterItemDropHandler>(first);
    auto& onSecond = Handler<Korvane::UICharacterItemDropHandler>(second);

    // Source and target are the same entry here. The flag stays false and nothing is sent, so the
    // end of the drag still decides what happens.
    DropOn(onFirst, Drag(first));
    EXPECT_FALSE(Drag(first).IsDropped()) << "a drop on itself is left to the drag's own end";
    EXPECT_TRUE(handlers->sent.empty());

    DropOn(onSecond, Drag(first));
    EXPECT_TRUE(Drag(first).IsDropped());
    EXPECT_EQ(handlers->sent, std::vector<std::string>{"SwapOrMergeItem"});

    handlers->sent.clear();
    // With this set the target still marks the drag as dropped, which keeps the end of the drag
    // from acting on it, but no request goes out.
    onSecond.doNotSwapOrMergeItem = true;
    DropOn(onSecond, Drag(first));
    EXPECT_TRUE(Drag(first).IsDropped()) << "taken, though nothing follows";
    EXPECT_TRUE(handlers->sent.empty());
}

TEST_F(ItemDropHandlers, AnEquipmentSlotTakesOnlyWhatFitsItAndSaysSoOtherwise)
{
    // The cases below name these entries by index: 0 is the helmet, 1 the vest, 2 the rifle and 3
    // the bandage.
    player->NonEquipItems().Add(Record(helmet));
    player->NonEquipItems().Add(Record(vest));
    player->NonEquipItems().Add(Record(rifle));
    player->NonEquipItems().Add(Record(bandage, 1, 2));
    std::vector<Engine::Ref<Korvane::UICharacterItem>> bag;
    for (int32_t i = 0; i < 4; ++i)
        bag.push_back(Slot("Bag" + std::to_string(i), player->NonEquipItems().Get(i), InventoryType::NonEquipItems, i));
    // The slot's position is read from the helmet's own data, so the helmet fits by definition and
    // the test does not depend on how content names the place.
    const std::string head = Korvane::ItemExtensions::GetEquipPosition(helmet.As<Korvane::IArmorItem>().Get());
    const auto headSlot = Slot("Head", CharacterItem::CreateEmptySlot(), InventoryType::EquipItems, -1);
    headSlot->SetupAsEquipSlot(head, 0);
    const auto handSlot = Slot("Hand", CharacterItem::CreateEmptySlot(), InventoryType::EquipWeaponRight, -1);
    handSlot->SetupAsEquipSlot("", 1);
    auto& onHead = Handler<Korvane::UIEquipItemSlotDropHandler>(headSlot);
    // The hand slot uses the general item handler and the head slot the equipment one, so both
    // ways to equip by dropping are covered.
    auto& onHand = Handler<Korvane::UICharacterItemDropHandler>(handSlot);

    // One drop: the bag entry used, the requests expected, and whether a refusal message is
    // expected in their place.
    struct Case {
        Engine::IDropHandler* target;
        int bagIndex;
        std::vector<std::string> sent;
        bool refused;
    };
    // For each target the refused item comes before the fitting one, which also shows that a
    // refusal leaves the slot usable. Dropping entry 1 on the head, for example, sends nothing and
    // yields one UI_ERROR_CANNOT_EQUIP.
    const Case cases[] = {
        {&onHead, 1, {}, true},               // a vest is not a helmet
        {&onHead, 0, {"EquipArmor"}, false},  // the helmet fits the head
        {&onHand, 3, {}, true},               // a bandage is no weapon
        {&onHand, 2, {"EquipWeapon"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bagIndex);
        handlers->sent.clear();
        messages.clear();
        DropOn(*c.target, Drag(bag[static_cast<std::size_t>(c.bagIndex)]));
        // Holds for refused items as well: the slot takes the drop and answers with a message, so
        // the release is not handled a second time as a drop on nothing.
        EXPECT_TRUE(Drag(bag[static_cast<std::size_t>(c.bagIndex)]).IsDropped());
        EXPECT_EQ(handlers->sent, c.sent);
        EXPECT_EQ(messages, c.refused ? std::vector<Korvane::UITextKeys>{Korvane::UITextKeys::UI_ERROR_CANNOT_EQUIP}
                                      : std::vector<Korvane::UITextKeys>{});
    }

    handlers->sent.clear();
    // Added without the Handler helper, so its uiCharacterItem is not set by the test. A drop of
    // an item that would fit a head slot must then send nothing.
    Korvane::UIEquipItemSlotDropHandler& loose =
        MakeView("Loose")->Owner().AddComponent<Korvane::UIEquipItemSlotDropHandler>();
    Engine::PointerEventData data;
    data.pointerDrag = Engine::RefTo(bag[0]->Owner());
    loose.OnDrop(data);
    EXPECT_TRUE(handlers->sent.empty());
}

TEST_F(ItemDropHandlers, AreaTargetsConsumeAnyDropAndActOnlyOnTheSourcesTheyTake)
{
    player->NonEquipItems().Add(Record(rifle));
    const auto entry = Slot("Entry", player->NonEquipItems().Get(0), InventoryType::NonEquipItems, 0);
    const auto worn = Slot("Worn", Record(pistol), InventoryType::EquipWeaponRight, 0);

    Engine::SceneObject& area = Engine::CreateObject("SellArea");
    area.AddComponent<Engine::RectTransform>().SetSizeDelta({100, 100});
    // Both handlers sit on one object but are called one at a time, so each result belongs to the
    // handler named in the call.
    auto& sell = area.AddComponent<Korvane::UISellItemDropHandler>();
    auto& vending = area.AddComponent<Korvane::UIStartVendingDropHandler>();

    // A hotkey slot's drag: consumed, and nothing is sold.
    Engine::SceneObject& hotkeyObject = Engine::CreateObject("Hotkey");
    auto& hotkeyDrag = hotkeyObject.AddComponent<Korvane::UICharacterItemDragHandler>();
    hotkeyDrag.SetupForHotkey(Engine::RefTo(hotkeyObject.AddComponent<Korvane::UICharacterHotkey>()));
    DropOn(sell, hotkeyDrag);
    EXPECT_TRUE(hotkeyDrag.IsDropped());
    EXPECT_TRUE(handlers->sent.empty());

    // An equipped weapon cannot go into a shop of one's own; the drop is still taken.
    DropOn(vending, Drag(worn));
    EXPECT_TRUE(Drag(worn).IsDropped());

    // Outside the rectangle nothing is taken.
    Engine::PointerEventData outside;
    // The area reaches 50 to each side of the origin, so 400 is well outside. The event is built
    // by hand because DropOn drops at the centre.
    outside.position = {400, 400};
    outside.pointerDrag = Engine::RefTo(entry->Owner());
    Drag(entry).SetIsDropped(false);
    sell.OnDrop(outside);
    EXPECT_FALSE(Drag(entry).IsDropped());

    // An empty slot cannot be dragged, so nothing takes it.
    const auto empty = Slot("Empty", CharacterItem::CreateEmptySlot(), InventoryType::NonEquipItems, 1);
    EXPECT_FALSE(Drag(empty).CanDrag());
    // DropOn clears the flag and calls the target all the same, so this checks that the target
    // itself turns an empty slot away, not just that CanDrag does.
    DropOn(sell, Drag(empty));
    EXPECT_FALSE(Drag(empty).IsDropped());
}

TEST_F(ItemDropHandlers, AReleaseWithoutATargetActsByWhereTheItemCameFrom)
{
    const auto worn = Slot("Worn", Record(pistol), InventoryType::EquipWeaponRight, 0);
    StepFrame();
    // Plays a whole drag with no drop target between begin and end, so OnEndDrag has to decide. An
    // object under the pointer in the raycast is what counts as being over the interface.
    auto release = [&](bool overInterface) {
        Engine::PointerEventData data;
        data.pointerDrag = Engine::RefTo(worn->Owner());
        Drag(worn).OnBeginDrag(data);
        if (overInterface)
            data.pointerCurrentRaycast.object = Engine::RefTo(worn->Owner());
        Drag(worn).OnEndDrag(data);
    };
    // The two releases that must do nothing come first, so the single UnEquipWeapon at the end is
    // the whole record of all three.
    release(false);
    EXPECT_TRUE(handlers->sent.empty()) << "an equipped item is unequipped only over the interface";
    Drag(worn).requireDropArea = true;
    release(true);
    EXPECT_TRUE(handlers->sent.empty()) << "a drop area is required";
    Drag(worn).requireDropArea = false;
    release(true);
    EXPECT_EQ(handlers->sent, std::vector<std::string>{"UnEquipWeapon"});
}

}  // namespace

}  // namespace ItemDropHandlersTest
