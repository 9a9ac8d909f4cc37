/*
 * Plays both sides of player vending on one host: the player sets up a shop, and a second
 * character opens one that the player browses and buys from. Set-up lines live in UIStartVending,
 * the UIVendingItem entries edit them by index, and starting turns them into the shop that
 * UIVending shows. Commands and their results travel through the network layer, so frames must be
 * stepped between an action and its check. The vendor belongs to the server and has to be lent to
 * this client before it can send commands of its own.
 */
#include "craft_vend_fixture.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_start_vending.h"
#include "client/ui/items/ui_vending.h"
#include "client/ui/items/ui_vending_item.h"
#include "engine/base/describe.h"
#include "engine/input/key_code.h"
#include "engine/net/network_identity.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "game/entities/player/player_character_vending_component.h"
#include "game/instance/ui_text_keys.h"

#include <string>
#include <vector>

namespace vending_panels_test {

using Korvane::UITextKeys;

// Ties the template to its instances: it is stored in hashAssetId before RegisterSpawnable and
// used again by InstantiateSpawnable to find the template.
constexpr int32_t VendorAsset = 9303;

/// The survivor and a second character beside it on the same host, each with its own bag and money.
class VendingPanels : public craft_vend_fixture::CraftVendHud {
protected:
    void SetUp() override
    {
        CraftVendHud::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function. Without this check the code
        // below would go on with a host or player that may not have been set up.
        if (HasFatalFailure())
            return;
        Engine::SceneObject& vendorTemplate = Engine::CreateTemplate("vendor");
        vendorTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = VendorAsset;
        vendorTemplate.AddComponent<hotkey_hud_fixture::Survivor>();
        vendorTemplate.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        host->RegisterSpawnable(vendorTemplate);
        Engine::Ref<Engine::NetworkIdentity> identity =
            host->InstantiateSpawnable(VendorAsset, {1, 0, 0}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(identity);
        // Spawned under the server's connection, so the vendor is another character to this
        // client, as the assertion on IsOwnerClient confirms. That is what makes the player a
        // buyer at its shop.
        ASSERT_TRUE(host->Spawn(*identity, 0, Engine::ServerConnectionId));
        vendor = identity->GetComponent<hotkey_hud_fixture::Survivor>();
        ASSERT_TRUE(vendor && !vendor->IsOwnerClient());
        vendor->SetId("vendor-1");
        vendor->SetCurrentHp(200);
        // The order in both bags matters, since the tests pick stacks by index. The vendor has
        // scrap at 0 and bandages at 1; the player has 10 scrap at 0, 2 bandages at 1 and a single
        // tape at 2.
        vendor->SetNonEquipItems(
            {Korvane::CharacterItem::Create(*scrap, 1, 10), Korvane::CharacterItem::Create(*bandage, 1, 5)});
        player->SetNonEquipItems({Korvane::CharacterItem::Create(*scrap, 1, 10),
                                  Korvane::CharacterItem::Create(*bandage, 1, 2),
                                  Korvane::CharacterItem::Create(*tape, 1, 1)});
        Korvane::CharacterCurrencies money;
        money.softCurrency = 500;
        player->SetCharacterCurrencies(money);
        StepFrame();
    }
    Engine::Ref<Korvane::UIStartVending> StartPanel() const { return hud->uiStartVending; }
    Engine::Ref<Korvane::UIVending> Shop() const { return hud->uiVending; }
    // Set-up lines refer to a bag stack by its record id and not by its index, so the tests
    // translate the index here.
    std::string BagId(int index) const { return player->NonEquipItems()[index].id; }
    // Reads the entries from the scene, in child order, so a position in the result matches the
    // line or shop item it shows. A path that finds nothing gives an empty list.
    template <class Panel>
    static std::vector<Engine::Ref<Korvane::UIVendingItem>> Entries(const Engine::Ref<Panel>& panel,
                                                                    const std::string& container)
    {
        std::vector<Engine::Ref<Korvane::UIVendingItem>> entries;
        const Engine::Ref<Engine::SceneObject> list = Engine::Testing::UIDriver::FindByPath(container);
        for (std::size_t i = 0; list && i < list->GetTransform().ChildCount(); ++i) {
            Engine::SceneObject& child = list->GetTransform().GetChild(i).Owner();
            // Skips the template that entries are made from and children that are switched off,
            // neither of which is an entry on show.
            if (child.ActiveSelf() && child.Name() != "EntryTemplate")
                if (auto entry = child.GetComponent<Korvane::UIVendingItem>())
                    entries.push_back(entry);
        }
        return entries;
    }
    std::vector<Engine::Ref<Korvane::UIVendingItem>> Lines() const
    {
        return Entries(StartPanel(), "Screen/GameplayHUD/StartVending/Lines");
    }
    // Pass true to confirm a question with Yes and false to close a plain notice with Okay. It
    // fails if no dialog is open, so each call also checks that the dialog appeared.
    void PressDialogButton(bool yes)
    {
        const Engine::Ref<Korvane::UIMessageDialog>& dialog = Korvane::UISceneGlobal::Singleton()->uiMessageDialog;
        ASSERT_TRUE(dialog->IsVisible());
        Click(yes ? dialog->buttonYes->Owner() : dialog->buttonOkay->Owner());
    }
    /// The vendor's own commands, sent while the test lends it this client's ownership for a moment.
    template <class F>
    void AsVendor(F&& command)
    {
        Engine::NetworkIdentity& identity = *vendor->GetComponent<Engine::NetworkIdentity>();
        // Ownership must have changed, and frames must have passed, before the command is sent.
        // More frames follow it so that its effects are in place before the vendor goes back to
        // the server; callers can check the result right away.
        ASSERT_TRUE(host->ChangeOwner(identity, host->LocalClientConnectionId()));
        StepFrames(2, 1.0 / 30);
        command(*vendor->Vending);
        StepFrames(3, 1.0 / 30);
        ASSERT_TRUE(host->ChangeOwner(identity, Engine::ServerConnectionId));
        StepFrames(2, 1.0 / 30);
        ASSERT_FALSE(vendor->IsOwnerClient());
    }
    Engine::Ref<hotkey_hud_fixture::Survivor> vendor;
};

TEST_F(VendingPanels, TheShopKeyOpensAFreshSetUpAndLinesAreCheckedAgainstTheBag)
{
    // Three lines fit: two of scrap and one of tape, which the cases below add in that order.
    instance->vendingItemsLimit = 3;
    // Refers to the same item as bandage, so the restriction applies to the stack at bag index 1.
    Engine::Ref<Korvane::BaseItem> restricted = bandage;
    restricted->SetRestrictDealing(true);
    input.Tap(Engine::KeyCode::B);
    StepFrames(2, 1.0 / 30);
    ASSERT_TRUE(hud->IsStartVendingDialogVisible());

    struct Case {
        std::string id;
        int32_t amount;
        UITextKeys refusal;
    };
    // The cases build on each other, so their order counts. 4 + 6 use up all 10 scrap, which is
    // why 1 more is refused. The tape then fills the third line, so adding it again reports the
    // limit, even though the only tape is already listed: the limit is reported ahead of the
    // missing amount.
    const std::vector<Case> cases{
        {BagId(0), 4, UITextKeys::NONE},
        {BagId(0), 6, UITextKeys::NONE},
        {BagId(0), 1, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS},
        {"no-such-id", 1, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX},
        {BagId(1), 1, UITextKeys::UI_ERROR_ITEM_DEALING_RESTRICTED},
        {BagId(2), 1, UITextKeys::NONE},
        {BagId(2), 1, UITextKeys::UI_ERROR_REACHED_VENDING_ITEMS_LIMIT},
    };
    for (const Case& line : cases) {
        messages.clear();
        // Taken anew for each case, as accepted lines stay and the refused ones must leave the
        // count as it was.
        const std::size_t before = StartPanel()->Items().size();
        StartPanel()->AddItem(line.id, line.amount, 0);
        if (line.refusal == UITextKeys::NONE) {
            EXPECT_EQ(StartPanel()->Items().size(), before + 1) << line.id << " x" << line.amount;
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_EQ(StartPanel()->Items().size(), before) << line.id << " x" << line.amount;
            EXPECT_EQ(messages, std::vector<UITextKeys>{line.refusal}) << line.id << " x" << line.amount;
        }
    }
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(Lines()[1]->Data().item.amount, 6) << "a line shows its own amount of the stack";
    restricted->SetRestrictDealing(false);

    // A title is typed in so that there is something to be cleared besides the lines.
    StartPanel()->inputTitle->SetText("Scrap for sale");
    // The key toggles the panel: the first tap closes it and the second opens it again.
    input.Tap(Engine::KeyCode::B);
    StepFrames(2, 1.0 / 30);
    input.Tap(Engine::KeyCode::B);
    StepFrames(2, 1.0 / 30);
    EXPECT_TRUE(StartPanel()->Items().empty()) << "each opening starts afresh";
    EXPECT_EQ(StartPanel()->inputTitle->Text(), "");
}

TEST_F(VendingPanels, PricesAreTypedPerLineAndTheSelectedLinesDetailActsOnThatLine)
{
    StartPanel()->Show();
    StepFrames(2, 1.0 / 30);
    StartPanel()->AddItem(BagId(0), 4, 0);
    StartPanel()->AddItem(BagId(2), 1, 0);
    ASSERT_EQ(Lines().size(), 2u);
    // The second line is used throughout, so that code which always acts on the first one would
    // fail.
    const Engine::Ref<Korvane::UIVendingItem> second = Lines()[1];
    // The rows run in order on one line. "12a" and "-20" are refused and leave the 1500 from the
    // first row, in the data and in the text; "75" shows that a valid price is taken again
    // afterwards.
    for (const auto& [typed, price, shown] :
         std::vector<std::tuple<std::string, int32_t, std::string>>{{"1500", 1500, "Sell Price: 1,500"},
                                                                    {"12a", 1500, "Sell Price: 1,500"},
                                                                    {"-20", 1500, "Sell Price: 1,500"},
                                                                    {"75", 75, "Sell Price: 75"}}) {
        second->inputPrice->SetText(typed);
        EXPECT_EQ(StartPanel()->Items()[1].price, price) << typed;
        EXPECT_EQ(second->textPrice->Text(), shown) << typed;
    }
    EXPECT_EQ(StartPanel()->Items()[0].price, 0);

    StartPanel()->inputTitle->SetText("Scrap and tape");
    Click(second->Owner());
    Shot("start_vending_1280x720");
    // The detail is a UIVendingItem of its own that shows the same line as the clicked entry. Two
    // widgets edit one price, so a change in either has to reach the other.
    const Engine::Ref<Korvane::UIVendingItem>& detail = StartPanel()->uiSelectedItem;
    ASSERT_TRUE(detail->IsVisible());
    EXPECT_EQ(detail->IndexOfData(), 1);
    EXPECT_EQ(detail->uiStartVending, StartPanel());
    detail->inputPrice->SetText("90");
    EXPECT_EQ(StartPanel()->Items()[1].price, 90) << "the detail's price is the selected line's";
    EXPECT_EQ(StartPanel()->Items()[0].price, 0);
    EXPECT_EQ(second->textPrice->Text(), "Sell Price: 90") << "the line's entry follows the detail";
    EXPECT_EQ(second->inputPrice->Text(), "90");
    // The same check in the other direction, with a new number so that the earlier 90 cannot pass
    // for it.
    second->inputPrice->SetText("120");
    EXPECT_EQ(detail->textPrice->Text(), "Sell Price: 120") << "and the detail follows the line's entry";
    EXPECT_EQ(detail->inputPrice->Text(), "120");
    EXPECT_EQ(Lines()[0]->textPrice->Text(), "Sell Price: 0") << "another line keeps its price";
    // The remove button belongs to the detail, so it takes the line the detail points at, index 1,
    // and leaves the scrap.
    Click("Screen/GameplayHUD/StartVending/Selected/Remove");
    ASSERT_EQ(StartPanel()->Items().size(), 1u);
    EXPECT_EQ(StartPanel()->Items()[0].id, BagId(0)) << "the selected line went, not the first";

    // One line is left, so 0 is the only valid index. The values tried are one below, one just
    // past the end and one far beyond.
    for (const int32_t index : {-1, 1, 7}) {
        StartPanel()->RemoveItem(index);
        StartPanel()->SetPrice(index, 5);
    }
    EXPECT_EQ(StartPanel()->Items().size(), 1u) << "indexes outside the lines are ignored";
    EXPECT_EQ(StartPanel()->Items()[0].price, 0);
    // Its uiStartVending has not been set, so cancelling has no panel to act on and must do
    // nothing.
    Korvane::UIVendingItem& loose = Engine::CreateObject("loose").AddComponent<Korvane::UIVendingItem>();
    loose.OnClickCancel();
    EXPECT_EQ(StartPanel()->Items().size(), 1u) << "an entry of no set-up panel removes nothing";
}

TEST_F(VendingPanels, StartingNeedsALineAndConfirmationThenTheShopKeyShowsTheOwnShop)
{
    StartPanel()->Show();
    StepFrames(2, 1.0 / 30);
    // With no lines, Start brings up a notice, closed with Okay. Further down, the same button
    // asks a question that needs Yes.
    Click("Screen/GameplayHUD/StartVending/Actions/Start");
    PressDialogButton(false);
    StepFrames(3, 1.0 / 30);
    EXPECT_FALSE(player->IsVendingStarted()) << "no lines: the error dialog, nothing sent";

    StartPanel()->inputTitle->SetText("Scrap for sale");
    StartPanel()->AddItem(BagId(0), 4, 0);
    // Typing in the entry is enough to set the line's price; there is no separate step to apply it
    // before Start.
    Lines()[0]->inputPrice->SetText("25");
    Click("Screen/GameplayHUD/StartVending/Actions/Start");
    PressDialogButton(true);
    StepFrames(5, 1.0 / 30);
    ASSERT_TRUE(player->IsVendingStarted());
    EXPECT_EQ(player->Vending->Data().title, "Scrap for sale");
    EXPECT_FALSE(StartPanel()->IsVisible());

    // Show is called on the set-up panel, which hands over to the shop view because the player is
    // already vending.
    StartPanel()->Show();
    StepFrames(5, 1.0 / 30);
    EXPECT_FALSE(StartPanel()->IsVisible()) << "an open shop is shown instead of a new set-up";
    ASSERT_TRUE(Shop()->IsVisible());
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Vending/Actions/Stop"))
        << "the owner may close it";
    // One panel serves both roles: the owner gets Stop and no Buy here, and a buyer gets the
    // reverse in the next test.
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Vending/Detail/Buy"));
    const auto entries = Entries(Shop(), "Screen/GameplayHUD/Vending/Entries");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->textPrice->Text(), "Sell Price: 25");
    Shot("vending_own_shop_1280x720");

    Click("Screen/GameplayHUD/Vending/Actions/Stop");
    PressDialogButton(true);
    StepFrames(5, 1.0 / 30);
    EXPECT_FALSE(player->IsVendingStarted());
    EXPECT_FALSE(Shop()->IsVisible());
}

TEST_F(VendingPanels, AnotherCharactersShopIsBrowsedAndItsSecondEntryBought)
{
    AsVendor([&](Korvane::PlayerCharacterVendingComponent& shop) {
        // Each line gives the stack id, the amount and the price: 3 scrap for 30 and 2 bandages
        // for 40.
        shop.CallCmdStartVending("Medic",
                                 {{vendor->NonEquipItems()[0].id, 3, 30}, {vendor->NonEquipItems()[1].id, 2, 40}});
    });
    ASSERT_TRUE(vendor->IsVendingStarted());

    // Making the vendor the active character is what brings up its shop. The frames after it leave
    // time for the item list to arrive.
    hud->SetActivePlayerCharacter(Engine::Ref<Korvane::BasePlayerCharacterEntity>(vendor));
    StepFrames(5, 1.0 / 30);
    ASSERT_TRUE(Shop()->IsVisible());
    EXPECT_EQ(Shop()->textTitle->Text(), "Medic");
    const auto entries = Entries(Shop(), "Screen/GameplayHUD/Vending/Entries");
    ASSERT_EQ(entries.size(), 2u) << "the server sent the list to the subscriber";
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Vending/Detail/Buy"));
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Vending/Actions/Stop"));

    Click(entries[1]->Owner());
    Shot("vending_buyer_1280x720");
    ASSERT_EQ(Shop()->uiSelectedItem->IndexOfData(), 1);
    // Counted beforehand so that the check is on what was gained, whatever the bag held.
    const int32_t bandagesBefore = Count(bandage);
    Click("Screen/GameplayHUD/Vending/Detail/Buy");
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(Count(bandage), bandagesBefore + 2) << "the second entry, the bandages, was bought";
    // Still the starting amount, which shows that the first entry, the scrap, was not bought as
    // well.
    EXPECT_EQ(Count(scrap), 10);
    // The price is for the whole line and not per piece: two bandages cost 40, so 500 - 40 = 460
    // remain, and the vendor gets the same 40.
    EXPECT_EQ(player->CharacterCurrencies().softCurrency, 460);
    EXPECT_EQ(vendor->CharacterCurrencies().softCurrency, 40);

    AsVendor([](Korvane::PlayerCharacterVendingComponent& shop) { shop.CallCmdStopVending(); });
    EXPECT_FALSE(Shop()->IsVisible()) << "a shop that closes closes its buyers' view";
}

TEST_F(VendingPanels, TheSetUpSitsBesideTheInventorySoItemsCanBeAddedFromIt)
{
    // The set-up is opened first and the inventory second, so this also shows that opening the
    // inventory leaves the set-up on screen.
    input.Tap(Engine::KeyCode::B);
    StepFrames(2, 1.0 / 30);
    input.Tap(Engine::KeyCode::I);
    StepFrames(3, 1.0 / 30);
    ASSERT_TRUE(hud->uiInventory->IsVisible());
    ASSERT_TRUE(StartPanel()->IsVisible());
    // The line is added by a direct call; the test proves that both panels are open together, not
    // a drag or click between them.
    StartPanel()->AddItem(BagId(0), 4, 0);
    Shot("start_vending_with_inventory_1280x720");
}

TEST_F(VendingPanels, TheSignOnAVendorsNameplateShowsWhileItsShopIsOpenAndOpensTheShop)
{
    // Another player's nameplate, as the game puts it over that player's character.
    Engine::SceneObject& plate = Engine::Instantiate(
        Engine::SceneManager::LoadTemplateFile("ui/nameplates/player_nameplate.json"), vendor->Owner().GetTransform());
    plate.SetActive(true);
    const Engine::Ref<Korvane::UIVendingSign> found = plate.GetComponentInChildren<Korvane::UIVendingSign>(true);
    ASSERT_TRUE(found) << "the nameplate carries the shop's sign";
    Korvane::UIVendingSign& sign = *found;
    ASSERT_TRUE(sign.uiRoot && sign.textTitle);
    // Visibility is read from this root object, which is switched on and off while the sign
    // component itself stays reachable.
    Engine::SceneObject& root = *sign.uiRoot;
    StepFrame();
    EXPECT_FALSE(root.ActiveSelf()) << "no shop, no sign";

    // AsVendor steps frames before it returns, so the sign can be checked at once.
    AsVendor([&](Korvane::PlayerCharacterVendingComponent& shop) {
        shop.CallCmdStartVending("Medic", {{vendor->NonEquipItems()[1].id, 2, 40}});
    });
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_EQ(sign.textTitle->Text(), "Medic");
    // Calls the sign's click handler directly. The shop that opens must be that of the character
    // the nameplate hangs on, which the check on Data confirms.
    sign.OnClickVending();
    StepFrames(3, 1.0 / 30);
    EXPECT_TRUE(Shop()->IsVisible());
    EXPECT_EQ(Shop()->Data(), Engine::Ref<Korvane::BasePlayerCharacterEntity>(vendor));

    // Closing the shop must hide the sign again without the nameplate being rebuilt.
    AsVendor([](Korvane::PlayerCharacterVendingComponent& shop) { shop.CallCmdStopVending(); });
    EXPECT_FALSE(root.ActiveSelf());
}

}  // namespace vending_panels_test
