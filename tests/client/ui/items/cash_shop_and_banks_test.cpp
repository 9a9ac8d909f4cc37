/*
 * Tests three money panels: the cash shop, the player's bank and the cash packages. The shop and
 * bank tests send a guest's requests to a LAN host in the same program and compare the balances on
 * the host's entity before and after. The package tests enter no players and look at the purchase
 * callback that GameInstance keeps for the panel waiting on the store. Offers, packages and that
 * callback live in the shared GameInstance, so the fixtures clear them after a test.
 */
#include "services/lanhost/lan_game_fixture.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_banks.h"
#include "client/ui/items/ui_cash_packages.h"
#include "client/ui/items/ui_cash_shop.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/data/items/cash_shop.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"

#include <gtest/gtest.h>

#include <vector>

// The LAN fixture's player class is described by each test program that uses it.
DESCRIBE(lan_host_fixture::TestPlayer, Korvane::PlayerCharacterEntity);

namespace cash_shop_and_banks_test {

using namespace lan_host_fixture;
namespace Soft = Korvane::PlayerCharacterDataExtensions;

/// The guest's cash shop and user bank, answered by the host's own handlers.
class CashShopAndBanksTest : public LanGameTest {
protected:
    // The guest's handlers are installed in GameInstance, so what the panels ask is sent as the
    // guest. The entity comes from the host, so the balances checked are the ones the host
    // charges.
    void SetUp() override
    {
        LanGameTest::SetUp();
        EnterBoth();
        guestEntity = Registered(*host, "guest1");
        ASSERT_TRUE(guestEntity);
        Korvane::GameInstance::SetClientCashShopHandlers(guest->ClientCashShopHandlers);
        Korvane::GameInstance::SetClientBankHandlers(guest->ClientBankHandlers);
    }
    void TearDown() override
    {
        // The panels are made by hand, outside any scene: later tests of this program must not find them.
        for (const auto& shop : Engine::FindObjectsOfType<Korvane::UICashShop>(true))
            Engine::DestroyImmediate(shop->Owner());
        for (const auto& bank : Engine::FindObjectsOfType<Korvane::UIPlayerBank>(true))
            Engine::DestroyImmediate(bank->Owner());
        // Offers registered by one test would otherwise still be on sale in the next.
        Korvane::GameInstance::CashShopItems().clear();
        LanGameTest::TearDown();
    }

    static Engine::Ref<Korvane::TextWrapper> Label(Engine::SceneObject& parent, const std::string& name)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        return Engine::RefTo(object.AddComponent<Korvane::TextWrapper>());
    }

    /// A shop panel with an entry template and a detail dialog, each showing the two prices.
    Engine::Ref<Korvane::UICashShop> MakeShop()
    {
        Engine::SceneObject& root = Engine::CreateObject("Shop");
        // Kept inactive until every reference is set; the tests call Show when the panel is
        // complete.
        root.SetActive(false);
        auto& shop = root.AddComponent<Korvane::UICashShop>();
        // The template and the dialog are the same widget type and get the same two price labels,
        // so the dialog can mirror a selected entry.
        const auto entry = [&](const std::string& name) {
            Engine::SceneObject& object = Engine::CreateObject(name);
            object.GetTransform().SetParent(&root.GetTransform(), false);
            auto& ui = object.AddComponent<Korvane::UICashShopItem>();
            ui.uiTextSellPriceHardCurrency = Label(object, "Hard");
            ui.uiTextSellPriceSoftCurrency = Label(object, "Soft");
            return Engine::RefTo(ui);
        };
        shop.uiPrefab = entry("Template");
        // Switched off on its own object, so that the template does not appear once the root is
        // active.
        shop.uiPrefab->Owner().SetActive(false);
        shop.uiDialog = entry("Dialog");
        Engine::SceneObject& list = Engine::CreateObject("List");
        list.GetTransform().SetParent(&root.GetTransform(), false);
        shop.uiContainer = Engine::RefTo(list.GetTransform());
        shop.uiTextHardCurrency = Label(root, "Cash");
        return Engine::RefTo(shop);
    }

    // Registers the offer under its DataId, the key that Buy sends. Host and guest share this map
    // within the test program, so one registration serves both. Each unit bought also gives 5 soft
    // currency.
    Engine::Ref<Korvane::CashShopItem> Offer(const std::string& name, std::int32_t hard, std::int32_t soft)
    {
        auto offer = Engine::DataAsset::Create<Korvane::CashShopItem>(name);
        offer->sellPriceHardCurrency = hard;
        offer->sellPriceSoftCurrency = soft;
        offer->receiveSoftCurrency = 5;
        Korvane::GameInstance::CashShopItems().insert_or_assign(offer->DataId(), offer);
        return offer;
    }

    Engine::Ref<Korvane::BasePlayerCharacterEntity> guestEntity;
};

TEST_F(CashShopAndBanksTest, WantOfHardCurrencyRefusesAndSoftCurrencyPays)
{
    const auto offer = Offer("offer", 100, 40);
    // Both balances are set before Show, so the first list answer already carries the 150 that the
    // label must show.
    Soft::SetUserHardCurrency(*guestEntity, 150);
    Soft::SetCharacterSoftCurrency(*guestEntity, 100);
    const Engine::Ref<Korvane::UICashShop> shop = MakeShop();
    shop->selectFirstEntryByDefault = true;
    shop->Show();
    ASSERT_TRUE(StepUntil([&] { return !shop->LoadedList().empty(); }));
    EXPECT_EQ(shop->uiTextHardCurrency->Text(), "ZC: 150");
    ASSERT_TRUE(shop->uiDialog->IsVisible()) << "the first entry is selected and mirrored";
    EXPECT_EQ(shop->uiDialog->uiTextSellPriceSoftCurrency->Text(), "Sell Price: 40");

    std::vector<Korvane::UITextKeys> shown;
    Korvane::ClientGenericActions::onClientReceiveGameMessage().AddListener(
        shop->Owner(), [&](Korvane::UITextKeys key) { shown.push_back(key); });
    // Two units at 100 cash ask for 200, so the request fails as a whole: no single unit is sold
    // for the 150 available, and soft currency is not used in its place.
    shop->Buy(offer->DataId(), Korvane::CashShopItemCurrencyType::HardCurrency, 2);
    ASSERT_TRUE(StepUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<Korvane::UITextKeys>{Korvane::UITextKeys::UI_ERROR_NOT_ENOUGH_HARD_CURRENCY});
    EXPECT_EQ(guestEntity->UserCurrencies().hardCurrency, 150) << "200 cash was asked of 150";
    EXPECT_EQ(Soft::GetCharacterSoftCurrency(*guestEntity), 100);

    shop->Buy(offer->DataId(), Korvane::CashShopItemCurrencyType::SoftCurrency, 2);
    // This wait ends at the first change of the balance, so price and reward have to arrive
    // together: 100 - 80 + 10 gives 30, and a passing 20 would fail the next check.
    ASSERT_TRUE(StepUntil([&] { return Soft::GetCharacterSoftCurrency(*guestEntity) != 100; }));
    EXPECT_EQ(Soft::GetCharacterSoftCurrency(*guestEntity), 100 - 2 * 40 + 2 * 5) << "paid once, given per unit";
    EXPECT_EQ(guestEntity->UserCurrencies().hardCurrency, 150);
}

TEST_F(CashShopAndBanksTest, TotalsAreSixtyFourBitAndARebuildWithoutTheSelectedEntryHidesTheDialog)
{
    // Two billion still fits in 32 bits, whose signed limit is 2,147,483,647, but a total for two
    // units, 4,000,000,000, does not.
    const auto dear = Offer("dear", 2'000'000'000, 0);
    const Engine::Ref<Korvane::UICashShop> shop = MakeShop();
    shop->selectFirstEntryByDefault = true;
    shop->Show();
    ASSERT_TRUE(StepUntil([&] { return !shop->LoadedList().empty(); }));
    const Engine::Ref<Korvane::UICashShopItem> dialog = shop->uiDialog;
    ASSERT_TRUE(dialog->IsVisible());
    dialog->inputAmount = nullptr;
    EXPECT_EQ(dialog->uiTextSellPriceHardCurrency->Text(), "Sell Price: 2,000,000,000");
    EXPECT_FALSE(dialog->uiTextSellPriceSoftCurrency->Owner().ActiveSelf()) << "no soft price, no soft label";

    // With the flag off, the rebuilds below cannot choose an entry by themselves, so a visible
    // dialog would mean that the old selection had survived.
    shop->selectFirstEntryByDefault = false;
    // The offer was given no category, so this filter leaves the list empty. The blanks and
    // capitals are there to show that GenerateList rewrites the stored filter.
    shop->filterCategories = {"  Nothing Here "};
    shop->GenerateList();
    EXPECT_EQ(shop->filterCategories[0], "nothing here") << "the filter is stored trimmed and lower-cased";
    EXPECT_FALSE(dialog->IsVisible());

    shop->filterCategories.clear();
    shop->GenerateList();
    // Selected by hand, since the default selection is off; this brings the dialog back for the
    // second case.
    shop->CacheSelectionManager().Select(0);
    ASSERT_TRUE(dialog->IsVisible());
    auto other = Offer("other", 1, 0);
    // The loaded list is swapped directly, without asking the host. The rebuilt list is not empty
    // this time, yet the dialog must not move on to the new entry.
    shop->LoadedList() = {other};
    shop->GenerateList();
    EXPECT_FALSE(dialog->IsVisible()) << "the selected entry is gone, and so are its buy buttons";
}

// Money only changes place. Of 1,234,567 in the bag, 1,000,000 goes to the bank and 400,000 comes
// back, leaving 634,567 in the bag and 600,000 in the bank. The sum is the starting amount again,
// so no fee is taken here.
TEST_F(CashShopAndBanksTest, ADepositAndAWithdrawalLeaveTheBagAndTheBankAgreeing)
{
    Soft::SetCharacterSoftCurrency(*guestEntity, 1'234'567);
    Engine::SceneObject& root = Engine::CreateObject("Bank");
    auto& bank = root.AddComponent<Korvane::UIPlayerBank>();
    bank.uiTextAmount = Label(root, "Amount");
    bank.Show();
    StepFrames(2);
    // The label is compared with the panel's own amount rather than a fixed number, so the check
    // covers the formatting and the refresh, not the time the record takes to reach the guest.
    EXPECT_EQ(bank.uiTextAmount->Text(), "Dollars: " + Korvane::FormattedLabel::N0(bank.GetAmount()));

    bank.OnDepositConfirm(1'000'000);
    // Once the bank's balance has changed, the bag is read without another wait, so the host has
    // to change both in the same step.
    ASSERT_TRUE(StepUntil([&] { return Soft::GetUserSoftCurrency(*guestEntity) == 1'000'000; }));
    EXPECT_EQ(Soft::GetCharacterSoftCurrency(*guestEntity), 234'567);
    bank.OnWithdrawConfirm(400'000);
    ASSERT_TRUE(StepUntil([&] { return Soft::GetUserSoftCurrency(*guestEntity) == 600'000; }));
    EXPECT_EQ(Soft::GetCharacterSoftCurrency(*guestEntity), 634'567);
    EXPECT_EQ(Soft::GetCharacterSoftCurrency(*guestEntity) + Soft::GetUserSoftCurrency(*guestEntity), 1'234'567);
    StepFrames(2);
    EXPECT_EQ(bank.uiTextAmount->Text(), "Dollars: " + Korvane::FormattedLabel::N0(bank.GetAmount()))
        << "the label follows the records every frame";

    bank.OnWithdrawConfirm(700'000);
    // A refusal changes no balance that could be waited for, so a fixed number of frames gives the
    // request time to be handled.
    StepFrames(20);
    EXPECT_EQ(Soft::GetUserSoftCurrency(*guestEntity), 600'000) << "more than the bank holds is refused";
}

}  // namespace cash_shop_and_banks_test

namespace cash_packages_test {

/// A package panel whose entries and detail dialog show the cash amount.
class CashPackagesTest : public lan_host_fixture::LanGameTest {
protected:
    // The callback is dropped first, so that nothing from this test can be called while the
    // packages and the session are taken down.
    void TearDown() override
    {
        Korvane::GameInstance::PurchaseCallback() = nullptr;
        Korvane::GameInstance::CashPackages().clear();
        LanGameTest::TearDown();
    }

    static Engine::Ref<Korvane::UICashPackages> MakePanel(const std::string& name)
    {
        Engine::SceneObject& root = Engine::CreateObject(name);
        return Engine::RefTo(root.AddComponent<Korvane::UICashPackages>());
    }
};

// There is one callback slot for all panels, and a later Buy replaces the earlier one. After both
// calls the slot belongs to the second panel, so destroying the first must leave it set and
// destroying the second must empty it.
TEST_F(CashPackagesTest, OnlyTheLastPendingPanelHearsTheResultAndADestroyedOneNever)
{
    const Engine::Ref<Korvane::UICashPackages> first = MakePanel("First");
    const Engine::Ref<Korvane::UICashPackages> second = MakePanel("Second");
    first->Buy("cash.small");
    second->Buy("cash.large");
    Engine::DestroyImmediate(first->Owner());
    EXPECT_TRUE(Korvane::GameInstance::PurchaseCallback()) << "a destroyed panel drops only its own callback";

    Engine::DestroyImmediate(second->Owner());
    EXPECT_FALSE(Korvane::GameInstance::PurchaseCallback()) << "no result may reach a destroyed panel";
    // A result that comes with no callback set must pass without effect; reaching the end of the
    // test is the check.
    Korvane::GameInstance::PurchaseResult(false, "late");
}

// The asset is named "pack" but its product id is "store.cash.12000", so the test can tell which
// of the two Id returns.
TEST_F(CashPackagesTest, AnEntryBuysByProductIdAndShowsItsCashWithSeparators)
{
    Engine::SceneObject& object = Engine::CreateObject("Entry");
    auto& entry = object.AddComponent<Korvane::UICashPackage>();
    Engine::SceneObject& label = Engine::CreateObject("Cash");
    label.GetTransform().SetParent(&object.GetTransform(), false);
    entry.uiTextCashAmount = Engine::RefTo(label.AddComponent<Korvane::TextWrapper>());
    auto package = Engine::DataAsset::Create<Korvane::CashPackage>("pack");
    package->cashAmount = 12000;
    package->productId = "store.cash.12000";
    entry.SetData(package);
    EXPECT_EQ(entry.uiTextCashAmount->Text(), "Reward ZC: 12,000");

    const Engine::Ref<Korvane::UICashPackages> panel = MakePanel("Panel");
    // The entry buys through the panel it refers to, so this link must be set before the click.
    // The callback found afterwards shows that the click reached the panel's Buy.
    entry.uiCashPackages = panel;
    entry.OnClickBuy();
    ASSERT_TRUE(Korvane::GameInstance::PurchaseCallback());
    EXPECT_EQ(package->Id(), "store.cash.12000") << "the store is asked for the product id";
}

TEST_F(CashPackagesTest, OnADesktopTheGatewayShowsThePanelOnlyWhenAlwaysAskedTo)
{
    for (const bool always : {false, true}) {
        const Engine::Ref<Korvane::UICashPackages> panel = MakePanel("Packages");
        // Hidden before the click, so its visibility afterwards is the gateway's doing alone.
        panel->Hide();
        auto& gateway = Engine::CreateObject("Gateway").AddComponent<Korvane::UICashPackagesGateway>();
        gateway.alwaysShowPackagesUI = always;
        gateway.uiCashPackages = panel;
        gateway.OnClickShowCashPackages();  // no web page is set, so no browser starts
        EXPECT_EQ(panel->IsVisible(), always);
        // Both objects are destroyed within the pass, so the second round starts with a fresh
        // panel and no gateway left from the first.
        Engine::DestroyImmediate(gateway.Owner());
        Engine::DestroyImmediate(panel->Owner());
    }
}

}  // namespace cash_packages_test
