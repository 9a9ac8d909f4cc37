/*
 * Tests of the item view from the outside: Setup is given a record, the inventory it lies in, a
 * character and an index, and the tests then read texts, events, child views and buttons. The
 * click tests go one step further and look at the requests that reach the recording handlers. Two
 * things matter throughout: whether the entry belongs to the playing character, and which
 * inventory it comes from. Views are filled repeatedly within a test, so the checks also cover
 * what an earlier fill may leave behind.
 */
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/ui_input_dialog.h"
#include "client/ui/items/item_button_activators.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/ui/button.h"
#include "game/data/items/item_type_filter.h"
#include "item_view_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace ItemViewTest {

namespace {

using Korvane::CharacterItem;
using Korvane::InventoryType;
using Korvane::UICharacterItemData;

class ItemViewTexts : public ItemViewFixture {};

TEST_F(ItemViewTexts, ARefinedRifleShowsItsRefineLevelDurabilityWeightAndPrice)
{
    const auto view = MakeView();
    // Levels start at 1 and the refine level is one less, so level 3 appears as "+2" both behind
    // the title and in the level text.
    CharacterItem record = Record(rifle, 3);
    // Only this record is worn down; the 200 in the expected text is the item's maximum.
    record.durability = 150;
    view->Setup(UICharacterItemData(record, InventoryType::NonEquipItems), player, 0);

    EXPECT_EQ(view->uiTextTitle->Text(), rifle->GetTitle(3) + " +2");
    EXPECT_EQ(view->uiTextLevel->Text(), "+2");
    EXPECT_TRUE(IsActive(view->uiTextLevel));
    EXPECT_EQ(view->uiTextDurability->Text(), "Durability: 150/200");
    EXPECT_EQ(view->uiTextWeight->Text(), "Weight: 3.40");
    EXPECT_EQ(view->uiTextSellPrice->Text(), "Sell Price: 650");
    EXPECT_EQ(view->uiTextSellPriceRate->Text(), "(100.00%)");
    EXPECT_FALSE(IsActive(view->uiTextStack)) << "a rifle does not stack";

    // With this switch the text gives the plain level, "Lv: 3", instead of the refine level. The
    // view is filled again so that the texts are rebuilt with it.
    view->showLevelAsDefault = true;
    view->Setup(UICharacterItemData(record, InventoryType::NonEquipItems), player, 0);
    EXPECT_EQ(view->uiTextLevel->Text(), "Lv: 3");

    view->Setup(UICharacterItemData(Record(rifle, 1), InventoryType::NonEquipItems), player, 0);
    EXPECT_EQ(view->uiTextTitle->Text(), rifle->GetTitle(1)) << "level 1 carries no refine level";
    EXPECT_TRUE(IsActive(view->uiTextLevel)) << "the level itself means something at level 1";

    // Back to refine levels: level 1 gives 1 - 1 = 0, and the label is hidden instead of showing
    // it.
    view->showLevelAsDefault = false;
    view->Setup(UICharacterItemData(Record(rifle, 1), InventoryType::NonEquipItems), player, 0);
    EXPECT_FALSE(IsActive(view->uiTextLevel)) << "an unrefined rifle shows no \"+0\"";
}

TEST_F(ItemViewTexts, StacksAndBagTotalsCountTheViewsCharacter)
{
    player->NonEquipItems().Add(Record(bandage, 1, 5));
    // This amount is far above the stack limit of 20, yet the bag total counts it in full: 5 +
    // 1234 = 1239, printed with a thousands separator.
    player->NonEquipItems().Add(Record(bandage, 1, 1234));
    const auto view = MakeView();
    view->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);
    EXPECT_EQ(view->uiTextStack->Text(), "5/20");
    EXPECT_TRUE(IsActive(view->uiTextStack));
    EXPECT_EQ(view->uiTextTotalItemAmount->Text(), "1,239");
    // The cooldown text is checked after a frame has run because it is refreshed by the frame
    // update and not just by Setup.
    StepFrame();
    EXPECT_EQ(view->uiTextCoolDownDuration->Text(), "Cooldown: 5") << "the cooldown texts follow every frame";

    auto other = std::make_shared<Korvane::PlayerCharacterData>();
    other->SetId("trader");
    other->NonEquipItems().Add(Record(bandage, 1, 2));
    // Both bags hold bandages, so a total of 2 shows that the character passed to Setup is counted
    // and not the playing one.
    view->Setup(UICharacterItemData(other->NonEquipItems().Get(0), InventoryType::NonEquipItems), other, 0);
    EXPECT_EQ(view->uiTextTotalItemAmount->Text(), "2") << "another character's entry counts that character's bag";
    EXPECT_FALSE(view->IsOwningCharacter());

    // An empty slot is a valid thing to show: the stack text becomes "0/0" but its label is
    // hidden, and price and weight fall to zero.
    view->Setup(UICharacterItemData(CharacterItem::CreateEmptySlot(), InventoryType::NonEquipItems), player, 1);
    EXPECT_EQ(view->uiTextStack->Text(), "0/0");
    EXPECT_FALSE(IsActive(view->uiTextStack));
    EXPECT_EQ(view->uiTextSellPrice->Text(), "Sell Price: 0");
    EXPECT_EQ(view->uiTextWeight->Text(), "Weight: 0.00");
}

TEST_F(ItemViewTexts, WithoutAPlayingCharacterTheRateIsTheRulesAndTheTotalIsZero)
{
    // These bandages must not show up in the total: the playing character is removed next and the
    // view is given none, so there is no bag to count.
    player->NonEquipItems().Add(Record(bandage, 1, 5));
    Korvane::GameInstance::SetPlayingCharacter(nullptr);
    const auto view = MakeView();
    view->Setup(UICharacterItemData(Record(bandage, 1, 5), InventoryType::NonEquipItems), nullptr, 0);
    EXPECT_FALSE(view->Character());
    EXPECT_FALSE(view->IsOwningCharacter());
    EXPECT_FLOAT_EQ(view->GetSellPriceRate(), 1.0f);
    EXPECT_EQ(view->uiTextTotalItemAmount->Text(), "0");
    EXPECT_EQ(view->uiTextSellPrice->Text(), "Sell Price: 15");
}

TEST_F(ItemViewTexts, TheSellPriceHoldsInsideTheIntRangeAndFollowsTheTypedAmount)
{
    const auto view = MakeView();
    view->Setup(UICharacterItemData(Record(rifle), InventoryType::NonEquipItems), player, 0);
    // One rifle sells for 650, so three give 1950.
    EXPECT_EQ(view->GetSellPrice(3), 1950);
    EXPECT_EQ(view->GetSellPrice(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max())
        << "650 x 2^31 saturates rather than wrapping";
    // A negative amount is held at the lower limit in the same way, since 650 times the smallest
    // int does not fit either.
    EXPECT_EQ(view->GetSellPrice(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());

    // Typed text is parsed on each change: "4" gives 4 x 650 = 2,600, and text that is not a
    // number counts as an amount of 0.
    view->OnSellAmountChanged("4");
    EXPECT_EQ(view->uiTextCalculatedSellPrice->Text(), "2,600");
    view->OnSellAmountChanged("four");
    EXPECT_EQ(view->uiTextCalculatedSellPrice->Text(), "0");
}

TEST_F(ItemViewTexts, AWeaponCountsTheReserveItsPlayerHoldsAndAPotionShowsNoAmmo)
{
    // The reserve is spread over two stacks to show that it is summed: 40 + 7 = 47, and with the
    // 12 rounds in the gun 59.
    player->NonEquipItems().Add(Record(rounds, 1, 40));
    player->NonEquipItems().Add(Record(rounds, 1, 7));
    CharacterItem gun = Record(pistol);
    gun.ammo = 12;
    const auto view = MakeView();
    view->Setup(UICharacterItemData(gun, InventoryType::EquipWeaponRight), player, 0);
    EXPECT_EQ(view->uiTextCurrentAmmo->Text(), "12");
    EXPECT_EQ(view->uiTextReserveAmmo->Text(), "47");
    EXPECT_EQ(view->uiTextSumAmmo->Text(), "59");
    EXPECT_TRUE(IsActive(view->uiTextSumAmmo));

    // The same view is reused, so the three labels that were just shown for the pistol have to be
    // hidden again.
    view->Setup(UICharacterItemData(Record(bandage), InventoryType::NonEquipItems), player, 0);
    EXPECT_FALSE(IsActive(view->uiTextCurrentAmmo));
    EXPECT_FALSE(IsActive(view->uiTextReserveAmmo));
    EXPECT_FALSE(IsActive(view->uiTextSumAmmo));
}

/// Which kind events one fill raises, by record and place.
TEST_F(ItemViewTexts, EachFillRaisesTheEventsOfWhatItShows)
{
    const auto view = MakeView();
    std::vector<std::string> fired;
    const auto listen = [&](Engine::AuthoredEvent<>& event, const char* name) {
        // The name is captured by value because the parameter is gone once listen returns; fired
        // is captured by reference and outlives the fills below. Every listener appends to the
        // same list, so the order in which events are raised is checked too.
        event.AddListener(*view, [&fired, name]() { fired.push_back(name); });
    };
    listen(view->onSetEquippedData, "equipped");
    listen(view->onSetUnEquippedData, "unequipped");
    listen(view->onSetEquipmentWithAmmo, "withAmmo");
    listen(view->onSetEquipmentWithoutAmmo, "withoutAmmo");
    listen(view->onSetUnEquippableData, "unequippable");
    listen(view->onSetUsableData, "usable");
    listen(view->onSetStorageItemData, "storage");
    listen(view->onSetItemsContainerItemData, "container");
    listen(view->onSetUnknowSourceData, "unknown");

    CharacterItem loaded = Record(pistol);
    loaded.ammo = 3;
    CharacterItem unloaded = Record(rifle);
    // No ammo in a weapon must raise the "without" event, and the pistol's 3 rounds the "with"
    // event.
    unloaded.ammo = 0;
    // For bag and worn entries the events describe the item, and a bandage is both not equippable
    // and usable. For storage, container and unknown sources only the place is announced, so the
    // same bandage raises one event. Vending raises none of the events listened to.
    const std::vector<std::pair<UICharacterItemData, std::vector<std::string>>> table = {
        {UICharacterItemData(unloaded, InventoryType::NonEquipItems), {"unequipped", "withoutAmmo"}},
        {UICharacterItemData(loaded, InventoryType::EquipWeaponRight), {"equipped", "withAmmo"}},
        {UICharacterItemData(Record(bandage), InventoryType::NonEquipItems), {"unequippable", "usable"}},
        {UICharacterItemData(Record(rounds), InventoryType::NonEquipItems), {"unequippable"}},
        {UICharacterItemData(Record(bandage), InventoryType::StorageItems), {"storage"}},
        {UICharacterItemData(Record(bandage), InventoryType::ItemsContainer), {"container"}},
        {UICharacterItemData(Record(bandage), InventoryType::Unknow), {"unknown"}},
        {UICharacterItemData(Record(bandage), InventoryType::Vending), {}},
    };
    for (const auto& [data, expected] : table) {
        // The listeners stay attached for the whole table, so events of the previous row have to
        // be dropped first.
        fired.clear();
        view->Setup(data, player, 0);
        EXPECT_EQ(fired, expected) << data.characterItem.dataId << " in " << static_cast<int>(data.inventoryType);
    }
}

class ItemViewDetails : public ItemViewFixture {
protected:
    // Makes a nested view without any labels, unlike MakeView, because these tests read the
    // record, index and visibility of a child and not its texts.
    Engine::Ref<Korvane::UICharacterItem> Child(const Engine::Ref<Korvane::UICharacterItem>& parent,
                                                const std::string& name)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetParent(&parent->Owner().GetTransform(), false);
        return Engine::Ref<Korvane::UICharacterItem>(object.AddComponent<Korvane::UICharacterItem>());
    }
};

TEST_F(ItemViewDetails, WornItemsOfTheSameKindAreComparedAndTheNextLevelPreviewed)
{
    const auto vest = Register<Korvane::BaseItem>("data/armor/riot_vest.json");
    const auto plate = Register<Korvane::BaseItem>("data/armor/scrap_plate_vest.json");
    const auto helmet = Register<Korvane::BaseItem>("data/armor/riot_helmet.json");
    // The helmet goes in first so that the vest lands at index 1. The comparison view must report
    // that index, which could not be told from its own position, 0, if the vest were first.
    player->EquipItems().Add(Record(helmet));
    player->EquipItems().Add(Record(vest));
    Korvane::EquipWeapons hands;
    hands.rightHand = Record(pistol);
    player->SetEquipWeapons(hands);

    const auto view = MakeView();
    // Two places are offered although one worn item matches, so the test can see that the spare
    // one stays hidden.
    view->uiComparingEquipments = {Child(view, "CompareA"), Child(view, "CompareB")};
    view->uiNextLevelItem = Child(view, "Next");
    // The plate vest is of the same armour type as the worn riot vest, and the helmet is not, so
    // only the vest may be compared.
    player->NonEquipItems().Add(Record(plate));
    view->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);
    ASSERT_TRUE(view->uiComparingEquipments[0]->IsVisible());
    EXPECT_EQ(view->uiComparingEquipments[0]->CharacterItem().dataId, vest->DataId()) << "only the same armour type";
    EXPECT_EQ(view->uiComparingEquipments[0]->IndexOfData(), 1);
    EXPECT_EQ(view->uiComparingEquipments[0]->InventoryType(), InventoryType::EquipItems);
    EXPECT_FALSE(view->uiComparingEquipments[1]->IsVisible());

    // A weapon is compared with the worn pistol, not with armour. The preview shows level 1 + 1 =
    // 2 and keeps the index 1 of the entry it belongs to.
    view->Setup(UICharacterItemData(Record(rifle, 1), InventoryType::NonEquipItems), player, 1);
    ASSERT_TRUE(view->uiComparingEquipments[0]->IsVisible());
    EXPECT_EQ(view->uiComparingEquipments[0]->CharacterItem().dataId, pistol->DataId());
    EXPECT_EQ(view->uiComparingEquipments[0]->InventoryType(), InventoryType::EquipWeaponRight);
    EXPECT_TRUE(view->uiNextLevelItem->IsVisible());
    EXPECT_EQ(view->uiNextLevelItem->Level(), 2);
    EXPECT_EQ(view->uiNextLevelItem->IndexOfData(), 1);

    view->Setup(UICharacterItemData(player->EquipWeapons().rightHand, InventoryType::EquipWeaponRight), player, 0);
    EXPECT_FALSE(view->uiComparingEquipments[0]->IsVisible()) << "a worn entry is not compared with itself";
    // At the highest level there is nothing to preview, and the child shown by the earlier fill
    // has to disappear.
    view->Setup(UICharacterItemData(Record(rifle, rifle->MaxLevel()), InventoryType::NonEquipItems), player, 1);
    EXPECT_FALSE(view->uiNextLevelItem->IsVisible()) << "no level past the top";

    auto other = std::make_shared<Korvane::PlayerCharacterData>();
    other->SetId("trader");
    // The playing character still wears a matching vest, so it is the foreign owner alone that
    // prevents the comparison.
    view->Setup(UICharacterItemData(Record(plate), InventoryType::NonEquipItems), other, 0);
    EXPECT_FALSE(view->uiComparingEquipments[0]->IsVisible()) << "another character's entry is not compared";
}

// Tests of what clicks send. A dialog answers later than the click that opened it, and the view
// may show something else by then, so several of them change the entry in between.
class ItemViewActions : public ItemViewFixture {
protected:
    /// A sell dialog of the view's own, with a field that keeps its text.
    Engine::Ref<Korvane::UIInputDialog> OwnSellDialog(const Engine::Ref<Korvane::UICharacterItem>& view)
    {
        Engine::SceneObject& object = Engine::CreateObject("SellDialog");
        auto dialog = Engine::Ref<Korvane::UIInputDialog>(object.AddComponent<Korvane::UIInputDialog>());
        // The dialog needs an input field, since the amount typed there is what confirming hands
        // on.
        dialog->uiInputField =
            Engine::Ref<Korvane::InputFieldWrapper>(object.AddComponent<Korvane::InputFieldWrapper>());
        view->uiSellAmountInputDialog = dialog;
        return dialog;
    }
};

TEST_F(ItemViewActions, ASellDialogActsOnlyOnTheRecordItOpenedFor)
{
    player->NonEquipItems().Add(Record(bandage, 1, 5));
    player->NonEquipItems().Add(Record(rounds, 1, 60));
    const auto view = MakeView();
    const auto dialog = OwnSellDialog(view);
    view->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);

    // The whole path of one sale: the click opens the dialog, the typed 3 is confirmed, and the
    // request carries index 0 and amount 3.
    view->OnClickSell();
    ASSERT_TRUE(dialog->IsVisible());
    dialog->SetInputFieldText("3");
    dialog->OnClickConfirm();
    ASSERT_EQ(handlers->sold.size(), 1u);
    EXPECT_EQ(handlers->sold[0].index, 0);
    EXPECT_EQ(handlers->sold[0].amount, 3);

    // The recorder answers nothing and leaves the bag as it was, so the same bandages can be
    // offered a second time.
    view->OnClickSell();
    // The bag changes while the dialog is open: the pooled view now shows the rounds.
    view->Setup(UICharacterItemData(player->NonEquipItems().Get(1), InventoryType::NonEquipItems), player, 0);
    // The rounds were set up with the same index 0, so the index cannot reveal the change; the
    // record has to be compared. The count stays at 1, the sale from before.
    dialog->SetInputFieldText("2");
    dialog->OnClickConfirm();
    EXPECT_EQ(handlers->sold.size(), 1u) << "nothing is sold from the entry the dialog was not opened for";
}

TEST_F(ItemViewActions, AnAmountDialogActsOnlyOnTheRecordItOpenedFor)
{
    // Dismantling has to be allowed for potions and for ammo alike. If rounds were filtered out,
    // the refusal further down would not show that the changed record caused it.
    instance->canDismantleItemByPlayer = true;
    instance->dismantleFilter.includePotion = true;
    instance->dismantleFilter.includeAmmo = true;
    Engine::SceneObject& host = Engine::CreateObject("Global");
    auto global = Engine::Ref<Korvane::UISceneGlobal>(host.AddComponent<Korvane::UISceneGlobal>());
    // This dialog belongs to the scene-wide object and is not handed to the view, unlike the sell
    // dialog in the test before.
    global->uiInputDialog = Engine::Ref<Korvane::UIInputDialog>(host.AddComponent<Korvane::UIInputDialog>());
    global->uiInputDialog->uiInputField =
        Engine::Ref<Korvane::InputFieldWrapper>(host.AddComponent<Korvane::InputFieldWrapper>());
    player->NonEquipItems().Add(Record(bandage, 1, 5));
    player->NonEquipItems().Add(Record(rounds, 1, 60));
    // A stack of one, used at the end for the path that asks for no amount.
    player->NonEquipItems().Add(Record(bandage, 1, 1));
    const auto view = MakeView();

    view->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);
    view->OnClickDismantleItem();
    global->uiInputDialog->SetInputFieldText("4");
    global->uiInputDialog->OnClickConfirm();
    EXPECT_EQ(handlers->sent, std::vector<std::string>{"DismantleItem"});

    // The dialog is opened for the bandages at index 0, then the view moves to the rounds at index
    // 1. Confirming 4 would be a valid amount for them, as there are 60, so only the changed entry
    // can hold the request back.
    view->OnClickDismantleItem();
    view->Setup(UICharacterItemData(player->NonEquipItems().Get(1), InventoryType::NonEquipItems), player, 1);
    global->uiInputDialog->SetInputFieldText("4");
    global->uiInputDialog->OnClickConfirm();
    EXPECT_EQ(handlers->sent.size(), 1u) << "the rounds were not what the dialog asked about";

    view->Setup(UICharacterItemData(player->NonEquipItems().Get(2), InventoryType::NonEquipItems), player, 2);
    // No dialog is confirmed here: the click itself sends the second request.
    view->OnClickDismantleItem();
    EXPECT_EQ(handlers->sent.size(), 2u) << "a single item needs no amount";
}

TEST_F(ItemViewActions, GuardedActionsOnAnotherCharactersEntrySendNothing)
{
    auto other = std::make_shared<Korvane::PlayerCharacterData>();
    other->SetId("trader");
    other->NonEquipItems().Add(Record(rifle));
    const auto view = MakeView();
    view->Setup(UICharacterItemData(other->NonEquipItems().Get(0), InventoryType::NonEquipItems), other, 0);
    view->OnClickEquip();
    view->OnClickRemoveAmmo();
    view->OnClickSell();
    // Calls the dialog's answer directly, since the click above opens nothing to confirm, to show
    // that the answer is guarded on its own and not just by the click.
    view->OnSellAmountConfirmed(0);
    EXPECT_TRUE(handlers->sent.empty());

    // The same kind of rifle in the player's own bag does send a request, which shows that the
    // silence above came from the owner and not from the item.
    player->NonEquipItems().Add(Record(rifle));
    view->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);
    view->OnClickEquip();
    EXPECT_EQ(handlers->sent, std::vector<std::string>{"EquipWeapon"});
}

// Puts a button activator next to the view and lets the tests change the entry and the open
// screens, then look at which buttons are active.
class ItemButtons : public ItemViewFixture {
protected:
    void SetUp() override
    {
        ItemViewFixture::SetUp();
        screens = Engine::MakeShared<ScreenFlags>();
        // Installed before the view is made and filled, so dialog checks find the flags. The base
        // TearDown removes it again.
        Korvane::GameInstance::SetItemUIVisibilityManager(screens);
        view = MakeView();
        // The loop runs over pointers so that the members themselves are assigned. It must follow
        // the creation of the view, because MakeButton parents each button to it.
        for (auto* button : {&equip, &unEquip, &use, &sell, &offer, &drop})
            *button = MakeButton();
        // The activator is added to the view's own object, and its buttons are wired before the
        // first Setup.
        activator = Engine::Ref<Korvane::ButtonsActivatorForUICharacterItem>(
            view->Owner().AddComponent<Korvane::ButtonsActivatorForUICharacterItem>());
        activator->buttonEquip = equip;
        activator->buttonUnEquip = unEquip;
        activator->buttonUse = use;
        activator->buttonSell = sell;
        activator->buttonOffer = offer;
        activator->buttonDrop = drop;
    }

    Engine::Ref<Engine::Button> MakeButton()
    {
        Engine::SceneObject& object = Engine::CreateObject("Button");
        object.GetTransform().SetParent(&view->Owner().GetTransform(), false);
        return Engine::Ref<Engine::Button>(object.AddComponent<Engine::Button>());
    }
    static bool Shown(const Engine::Ref<Engine::Button>& button) { return button->Owner().ActiveSelf(); }

    Engine::Ref<ScreenFlags> screens;
    Engine::Ref<Korvane::UICharacterItem> view;
    Engine::Ref<Korvane::ButtonsActivatorForUICharacterItem> activator;
    Engine::Ref<Engine::Button> equip, unEquip, use, sell, offer, drop;
};

TEST_F(ItemButtons, TheButtonsFollowTheEntryAndTheOpenDialogs)
{
    // A weapon in the bag with no dialog open can be equipped or dropped; selling needs an open
    // shop.
    player->NonEquipItems().Add(Record(rifle));
    view->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);
    EXPECT_TRUE(Shown(equip));
    EXPECT_TRUE(Shown(drop));
    EXPECT_FALSE(Shown(unEquip));
    EXPECT_FALSE(Shown(sell));

    // Raising the flags changes no button by itself; ForceUpdate makes the view look at them at
    // once, without a frame having to pass.
    screens->shop = true;
    screens->dealing = true;
    view->ForceUpdate();
    EXPECT_TRUE(Shown(sell));
    EXPECT_TRUE(Shown(offer));

    // Shop and dealing are still open here, so selling is hidden because the rifle is worn and not
    // because the shop is closed.
    view->Setup(UICharacterItemData(Record(rifle), InventoryType::EquipWeaponRight), player, 0);
    EXPECT_TRUE(Shown(unEquip));
    EXPECT_FALSE(Shown(equip));
    EXPECT_FALSE(Shown(drop));
    EXPECT_FALSE(Shown(sell)) << "the shop takes bag entries only";

    view->Setup(UICharacterItemData(Record(bandage), InventoryType::NonEquipItems), player, 0);
    EXPECT_TRUE(Shown(use));
}

TEST_F(ItemButtons, AnEmptySlotKeepsDropSellAndOfferHidden)
{
    // Both dialogs are opened before the fill, since they would otherwise be reason enough to hide
    // sell and offer. What remains is the empty record.
    screens->shop = true;
    screens->dealing = true;
    view->Setup(UICharacterItemData(CharacterItem::CreateEmptySlot(), InventoryType::NonEquipItems), player, 0);
    EXPECT_FALSE(Shown(drop));
    EXPECT_FALSE(Shown(sell));
    EXPECT_FALSE(Shown(offer));
    EXPECT_FALSE(Shown(use));
}

TEST_F(ItemButtons, DialogHooksFireOnceOnAChangeAndNeverForAnotherCharacter)
{
    int appeared = 0;
    int disappeared = 0;
    view->onRefineItemDialogAppear.AddListener(*view, [&appeared]() { ++appeared; });
    view->onRefineItemDialogDisappear.AddListener(*view, [&disappeared]() { ++disappeared; });
    // The refine dialog is closed at this point, so the first fill raises the disappear event and
    // the count starts at 1, not 0.
    view->Setup(UICharacterItemData(Record(rifle), InventoryType::NonEquipItems), player, 0);
    EXPECT_EQ(disappeared, 1) << "every fill raises one event of the pair";

    screens->refine = true;
    // The view checks the dialogs periodically, not at the moment a flag changes, so enough frames
    // are run for a check to happen. An unchanged state must not raise the event again, which
    // keeps the count at 1.
    StepFrames(30);
    EXPECT_EQ(appeared, 1);
    screens->refine = false;
    StepFrames(30);
    EXPECT_EQ(disappeared, 2);

    auto other = std::make_shared<Korvane::PlayerCharacterData>();
    other->SetId("trader");
    // The fill itself still raises its one event for a foreign entry, with the dialog closed: 2 +
    // 1 = 3. Only the later periodic checks are left out.
    view->Setup(UICharacterItemData(Record(rifle), InventoryType::NonEquipItems), other, 0);
    EXPECT_EQ(disappeared, 3);
    screens->refine = true;
    StepFrames(30);
    EXPECT_EQ(appeared, 1) << "another character's view never runs the hooks periodically";
}

}  // namespace

}  // namespace ItemViewTest
