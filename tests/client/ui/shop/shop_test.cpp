#include "client/ui/framework/text_wrapper.h"
#include "client/ui/shop/ui_shop.h"
#include "client/ui/shop/ui_shops.h"
#include "engine/ui/button.h"
#include "engine/ui/text_graphic.h"
#include "game/data/character_appearance.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "shop_fixture.h"
#include "support/logged_errors.h"

#include <algorithm>

namespace ShopScreensTest {

using Korvane::MMO::UIShop;
using Korvane::MMO::UIShops;

// Keeps the panel of the currently loaded shop scene; OpenShop has to run before Rows or Detail is
// used, and again after the scene was left.
class ShopTest : public ShopFixture {
protected:
    // One offer for each way of paying, and tests rely on this order: index 0 costs game currency
    // and is limited to 2, index 1 goes through the store, index 2 is free. Call it before
    // OpenShop so that the first list holds them.
    void AddOffers()
    {
        service.AddRow("shop", R"({"id": 1, "title": "Bandage pack", "description": "Five bandages.",
            "currencyType": 0, "currencyAmount": 200, "softCurrency": 0, "items": "", "perUserLimit": 2,
            "extra": "{\"discountAmount\": 1.5, \"isPromotion\": true}"})");
        service.AddRow("shop", R"({"id": 2, "title": "Gold crate", "description": "Paid with money.",
            "currencyType": 9, "iosDisplayPrice": "$0.99", "androidDisplayPrice": "0.99 USD", "hardCurrency": 50,
            "extra": "{\"subscriptions\": [{\"subId\": \"vip\", \"days\": 30}]}"})");
        service.AddRow("shop", R"({"id": 3, "title": "Free ration", "currencyType": 0, "currencyAmount": 0})");
    }
    void OpenShop()
    {
        Engine::SceneManager::LoadScene("lobby_shop");
        ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_shop"; }));
        panel = Engine::FindObjectOfType<UIShops>();
        ASSERT_TRUE(panel);
        // The list, the entries' statuses and the store's prices arrive one after another, so the
        // page is settled twice before a test reads it.
        Settle();
        StepFrames(3);
        Settle();
    }
    // Joins title, price and remaining text with bars, so one comparison covers a whole row.
    // Inactive entries are left out, and an empty remaining text leaves a trailing bar and space.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (const Engine::Ref<UIShop>& entry : panel->CacheSelectionManager().GetAllUIs())
            if (entry && entry->Owner().ActiveInHierarchy())
                rows.push_back(entry->uiTextTitle->Text() + " | " + entry->uiCurrencyAmount->Text() + " | " +
                               entry->uiRemaining->Text());
        return rows;
    }
    Engine::Ref<UIShop> Detail() const { return panel->uiDialog; }
    // Counts receipt checks that arrived at the service; a call that never reached it is not
    // included.
    std::size_t Validations() const
    {
        std::size_t count = 0;
        for (const std::string& target : Targets())
            count += target == "POST /iap-shop/validate" ? 1 : 0;
        return count;
    }

    Engine::Ref<UIShops> panel;
};

TEST_F(ShopTest, ASoftCurrencyOfferIsCheckedConfirmedBoughtAndTheListReloads)
{
    MakeRenderer();
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(500));
    AddOffers();
    // The store's own price must win over both display prices in the row, and a different currency
    // makes that visible. It has to be set before the shop opens.
    store->SetPrice("2", "฿35");
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    // Three price forms side by side: a currency sprite with the amount, the store's text after a
    // space, and FREE for an amount of 0. The offers without a limit show no remaining text.
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Bandage pack | <sprite name=dollar> 200 | (2/2)",
                                                "Gold crate |  ฿35 | ", "Free ration | FREE | "}));
    EXPECT_EQ(store->InitializedIds(), std::vector<std::string>{"2"}) << "only the store offer is registered";
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath("Screen/LobbyShop/Shop/Header/Busy"));

    ui.Click("Bandage pack");
    ASSERT_TRUE(Detail()->IsVisible());
    Settle();
    EXPECT_EQ(Detail()->uiTextTitle->Text(), "Bandage pack");
    // The offer costs 200 and its extra data holds a factor of 1.5, so the original price shown is
    // 200 * 1.5 = 300.
    EXPECT_EQ(Detail()->uiCurrencyOriginalAmount->Text(), "300") << "the pre-discount price";
    EXPECT_TRUE(Detail()->uiPromotion.front()->ActiveSelf());
    EXPECT_TRUE(Detail()->btnItem->Interactable());
    Shots("shop_offer");

    // Counting from here, the status request is at index before, the purchase at before + 1 and
    // the reloaded list at before + 2.
    const std::size_t before = service.Requests().size();
    ui.Click("Buy now");
    ASSERT_TRUE(Answered(before + 1));
    EXPECT_EQ(Targets().back(), "GET /shop/status/1");
    // The status is asked first and the player is asked second; until Yes is clicked no purchase
    // has been sent.
    EXPECT_EQ(DialogText(), "do you want to spend <sprite name=dollar> 200 for purchase?");
    Shots("shop_spend_dialog");
    ui.Click("GlobalDialogs/SpendDialog/Window/Buttons/Yes");
    ASSERT_TRUE(Answered(before + 3));
    EXPECT_EQ(Targets()[before + 1], "POST /shop/buy");
    EXPECT_EQ(Targets()[before + 2], "GET /shop?skip=0&take=50") << "the list reloads";
    EXPECT_EQ(DialogText(), "Please check your mail.");
    ASSERT_EQ(service.Mails().size(), 1u);
    EXPECT_EQ(service.Mails()[0].receiverId, userId);
    EXPECT_EQ(service.Mails()[0].title, "Bandage pack");
    Settle();
    // The reloaded entry shows one of the two allowed purchases used up.
    EXPECT_EQ(Rows().front(), "Bandage pack | <sprite name=dollar> 200 | (1/2)");
    Shots("shop_mail_notice");
    ui.Click("OK");

    // Too poor: the message, and nothing is sent.
    character->SetUserCurrencies({});
    const std::size_t poor = service.Requests().size();
    // Calls the confirm step directly, which skips the detail dialog. The character now holds 0
    // against a price of 200, but the status is still fetched before the balance is judged.
    panel->OnConfirmBuyItem(panel->CacheSelectionManager().Get(0)->Data());
    ASSERT_TRUE(Answered(poor + 1));
    EXPECT_EQ(DialogText(), "Not enough currency amounts");
    EXPECT_EQ(service.Requests().size(), poor + 1) << "only the status";
    ui.Click("OK");

    // A free offer is bought at once, without the spend dialog.
    panel->OnConfirmBuyItem(panel->CacheSelectionManager().Get(2)->Data());
    // The total of four counts the poor attempt's status too: then come the free offer's status,
    // its purchase at poor + 2 and the reloaded list.
    ASSERT_TRUE(Answered(poor + 4));
    EXPECT_EQ(Targets()[poor + 2], "POST /shop/buy");
    EXPECT_EQ(DialogText(), "Please check your mail.");
}

TEST_F(ShopTest, AStoreOfferIsFinishedOnlyAfterTheServiceAnsweredAndComesBackWhenItWasNotReached)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    AddOffers();
    store->SetPrice("2", "$0.99");
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    // Reads the entry anew at each call, since the list reloads between purchases and an earlier
    // copy of the data could be outdated.
    const auto buyCrate = [this] { panel->OnConfirmBuyItem(panel->CacheSelectionManager().Get(1)->Data()); };

    buyCrate();
    Settle();
    ASSERT_EQ(Validations(), 1u);
    ASSERT_EQ(store->Records().size(), 1u);
    // Finished together with the verdict "success" means that the service's answer was passed on
    // to the store. A transaction finished any earlier could not be handed over again if the check
    // failed to get through.
    EXPECT_TRUE(store->Records()[0].finished);
    EXPECT_EQ(store->Records()[0].verification, "success");
    EXPECT_EQ(DialogText(), "Thank you for subscribing") << "the offer lists a subscription";
    ASSERT_EQ(service.Mails().size(), 1u) << "the goods came by mail";
    ui.Click("OK");

    // The service cannot be reached: the purchase stays open for the store.
    client->IAPShopRestClient()->apiUrl = "http://127.0.0.1:1";
    buyCrate();
    Settle();
    ASSERT_EQ(store->Records().size(), 2u);
    // Open and without a verdict: failing to reach the service says nothing about the receipt, so
    // it must not be recorded as failed.
    EXPECT_FALSE(store->Records()[1].finished);
    EXPECT_EQ(store->Records()[1].verification, "");
    EXPECT_NE(DialogText().find("connect"), std::string::npos) << DialogText();
    // The busy sign has to go away on failure too, or the page would stay blocked.
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath("Screen/LobbyShop/Shop/Header/Busy"));
    ui.Click("OK");

    // The next start hands it over again, and now it is checked and finished.
    client->IAPShopRestClient()->apiUrl = service.Url();
    // Leaving the scene drops the old panel, and the new store object reads the same file, so just
    // what was saved there carries over, as after a restart.
    Engine::SceneManager::LoadScene("home");
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "home"; }));
    store = std::make_shared<Engine::ScriptedStoreBilling>(folder / "store.json");
    store->SetPrice("2", "$0.99");
    Engine::StoreBilling::Install(store);
    // Nothing is bought after this point, so one more validation can come only from the purchase
    // left open.
    const std::size_t validated = Validations();
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    Settle();
    EXPECT_EQ(Validations(), validated + 1);
    // Still two records: the open purchase was completed in place, not bought a second time.
    ASSERT_EQ(store->Records().size(), 2u);
    EXPECT_TRUE(store->Records()[1].finished);
    EXPECT_EQ(service.Mails().size(), 2u);

    // A receipt the service refuses is finished as failed, and the service's reason shows.
    ui.Click("OK");
    // No offer in the shop has the id 99. The purchase is made on the store itself, past the
    // panel's own steps, and the panel still has to validate what the store reports.
    store->SetPrice("99", "$5");
    store->Initialize({{"99"}});
    StepFrames(2);
    ASSERT_TRUE(store->Buy("99", 1));
    Settle();
    ASSERT_EQ(store->Records().size(), 3u);
    EXPECT_TRUE(store->Records()[2].finished);
    EXPECT_EQ(store->Records()[2].verification, "failed");
    EXPECT_EQ(DialogText(), "The receipt is invalid");

    // A cancelled purchase only hides the busy sign; nothing is sent.
    ui.Click("OK");
    const std::size_t sent = Validations();
    store->cancelNextPurchase = true;
    // The cancel flag is set for the next purchase, so this attempt ends in the store before there
    // is a receipt to validate.
    buyCrate();
    Settle();
    EXPECT_EQ(Validations(), sent);
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath("Screen/LobbyShop/Shop/Header/Busy"));
}

TEST_F(ShopTest, TheEntryShowsLimitsCountdownsAndStorePrices)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("Nothing is on offer.")) << "an empty shop";

    // One row of inputs and the two texts expected for them.
    struct Case {
        std::uint8_t currencyType;
        std::int64_t amount;
        std::int32_t perUserLimit, perWeekLimit;
        const char* price;
        const char* remaining;
    };
    Engine::Ref<UIShop> entry = Detail();
    entry->Show();
    // These offers have no rows in the service, so nothing is reported as remaining and the
    // counter starts at 0. With limits of 3 per user and 5 per week the per-user limit is the one
    // shown; the weekly one appears when the other is 0.
    for (const Case& c : {Case{1, 250, 0, 0, "<sprite name=zc> 250", ""}, Case{9, 0, 0, 0, " $1.99", ""},
                          Case{0, 0, 3, 5, "FREE", "(0/3)"}, Case{0, 0, 0, 5, "FREE", "(0/5)"}}) {
        Korvane::ShopRestClient::ShopDto dto;
        dto.id = 7 + c.currencyType;
        dto.currencyType = c.currencyType;
        dto.currencyAmount = c.amount;
        dto.iosDisplayPrice = "$1.99";
        dto.perUserLimit = c.perUserLimit;
        dto.perWeekLimit = c.perWeekLimit;
        // The same entry takes each case in turn, so text left over from the case before would
        // fail the comparison.
        entry->SetData(dto);
        Settle();
        EXPECT_EQ(entry->uiCurrencyAmount->Text(), c.price) << c.price;
        EXPECT_EQ(entry->uiRemaining->Text(), c.remaining) << c.price;
    }
    // 90061 seconds are 86400 + 3600 + 60 + 1, which is one day, one hour, one minute and one
    // second; 90060 ends in 00.
    EXPECT_EQ(UIShop::AvailableInText(90061), "Avaliable in 1D 01:01:01");
    EXPECT_EQ(UIShop::AvailableInText(90060), "Avaliable in 1D 01:01:00");
    // An empty subscription list and text that cannot be parsed both fall back to the mail notice,
    // where a filled list gives the subscription message.
    EXPECT_EQ(UIShops::GetShopExtraMessage("{\"subscriptions\": []}"), "UI_MAIL_CHECK");
    EXPECT_EQ(UIShops::GetShopExtraMessage("not json"), "UI_MAIL_CHECK");
}

}  // namespace ShopScreensTest

namespace ShopScreensTest {

TEST_F(ShopTest, HostileShopAnswersLeaveThePageUsable)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(500));
    AddOffers();
    // A row of this kind makes the service answer the given path with exactly this body, so the
    // page receives something that is not JSON.
    service.AddRow("broken", R"({"path": "/shop", "body": "<html>"})");
    // Has to be announced before the shop opens, because the error is logged while the list loads.
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("Nothing is on offer.")) << "an unreadable list is no list";
    EXPECT_TRUE(Rows().empty());

    // A status that cannot be read: the entry still shows; buying says the data is invalid and sends nothing more.
    service.AddRow("broken", std::string(R"({"path": "/shop", "body": "[{\"id\": 1, \"title\": \"Bandage pack\", )") +
                                 R"(\"currencyType\": 0, \"currencyAmount\": 200, \"perUserLimit\": 2}]"})");
    // The readable list added just above takes the place of the earlier broken answer, while the
    // status body is cut off in the middle of a word.
    service.AddRow("broken", R"({"path": "/shop/status/1", "body": "{\"canPurchase\": tru"})");
    std::vector<Korvane::UITextKeys> messages;
    Engine::Object listener;
    // Collects the messages sent through the game message event, so the test can require exactly
    // one and know its key.
    Korvane::ClientGenericActions::onClientReceiveGameMessage().AddListener(
        listener, [&messages](Korvane::UITextKeys key) { messages.push_back(key); });
    panel->Refresh();
    Settle();
    // With an unreadable status the remaining count falls to 0 of 2, but title and price still
    // show.
    ASSERT_EQ(Rows(), std::vector<std::string>{"Bandage pack | <sprite name=dollar> 200 | (0/2)"});
    const std::size_t before = service.Requests().size();
    panel->OnConfirmBuyItem(panel->CacheSelectionManager().Get(0)->Data());
    Settle();
    EXPECT_EQ(messages, std::vector<Korvane::UITextKeys>{Korvane::UITextKeys::UI_ERROR_INVALID_DATA});
    // The one extra request is the status; without a readable answer the purchase must not go out.
    EXPECT_EQ(service.Requests().size(), before + 1);
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath("Screen/LobbyShop/Shop/Header/Busy"));
}

}  // namespace ShopScreensTest

namespace ShopScreensTest {

TEST_F(ShopTest, AnEntryGivenAnotherOfferDropsTheLastOffersStatus)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    AddOffers();
    Engine::SceneObject& object = Engine::CreateObject("Entry");
    // Kept inactive until the title widget is attached, so the entry does not start without it.
    // The other widgets are left unset, which takes the entry down its path for missing ones.
    object.SetActive(false);
    auto& entry = object.AddComponent<UIShop>();
    Engine::SceneObject& title = Engine::CreateObject("Title", object.GetTransform());
    title.AddComponent<Engine::Text>();
    entry.uiTextTitle = Engine::RefTo(title.AddComponent<Korvane::TextWrapper>());
    object.SetActive(true);
    Korvane::ShopRestClient::ShopDto limited;
    limited.id = 1;
    limited.title = "Bandage pack";
    limited.perUserLimit = 2;
    entry.SetData(limited);
    Settle();
    // The limit of 2 is still untouched, so the counter reads 2 of 2 and is appended to the title.
    EXPECT_EQ(entry.uiTextTitle->Text(), "Bandage pack (2/2)") << "without a remaining widget the title says it";
    ASSERT_TRUE(entry.shopLogItem.has_value());

    Korvane::ShopRestClient::ShopDto unlimited;
    unlimited.id = 3;
    unlimited.title = "Free ration";
    // This offer has no limit and ends up with no status of its own, so anything of the first
    // offer that is not cleared would stay on screen.
    entry.SetData(unlimited);
    Settle();
    EXPECT_EQ(entry.uiTextTitle->Text(), "Free ration") << "no other offer's status";
    EXPECT_FALSE(entry.shopLogItem.has_value());

    // Newer data overtakes a status still on its way: the older run writes nothing.
    entry.SetData(limited);
    // No frame runs between the two calls, so the first offer's work is still pending when the
    // second takes over. When it resumes it must notice this and write neither title nor status.
    entry.SetData(unlimited);
    Settle();
    EXPECT_EQ(entry.uiTextTitle->Text(), "Free ration");
    EXPECT_FALSE(entry.shopLogItem.has_value());
}

}  // namespace ShopScreensTest

namespace ShopScreensTest {

TEST_F(ShopTest, ALimitedOfferCountsDownUntilNewDataStopsIt)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    service.AddRow("shop", R"({"id": 5, "title": "Daily crate", "currencyType": 1, "currencyAmount": 30,
        "perDayLimit": 1})");
    // The status is given word for word, so the countdown starts from a known 90061 seconds.
    service.AddRow("broken", R"({"path": "/shop/status/5",
        "body": "{\"canPurchase\": false, \"remainingAmount\": 0, \"remainingTime\": 90061}"})");
    OpenShop();
    const Engine::Ref<UIShop> entry = panel->CacheSelectionManager().Get(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->uiCurrencyAmount->Text(), "Avaliable in 1D 01:01:01");
    EXPECT_TRUE(entry->uiSoldoutObject.front()->ActiveSelf());
    // 35 frames of 1/30 second are about 1.17 seconds of game time, so the shown time drops by one
    // second.
    for (int frame = 0; frame < 35; ++frame)
        StepFrame(1.0 / 30);
    EXPECT_EQ(entry->uiCurrencyAmount->Text(), "Avaliable in 1D 01:01:00");

    Korvane::ShopRestClient::ShopDto other;
    other.id = 6;
    other.currencyType = 1;
    other.currencyAmount = 40;
    entry->SetData(other);
    // 70 frames are about 2.3 seconds, long enough for a countdown still running to have
    // overwritten the new price.
    for (int frame = 0; frame < 70; ++frame)
        StepFrame(1.0 / 30);
    EXPECT_EQ(entry->uiCurrencyAmount->Text(), "<sprite name=zc> 40") << "the old countdown no longer writes";
    // The sold-out sign belonged to the first offer's status and has to go with it.
    EXPECT_FALSE(entry->uiSoldoutObject.front()->ActiveSelf());
}

}  // namespace ShopScreensTest

namespace ShopScreensTest {

TEST_F(ShopTest, ASkinOfferNamesItsCharacterAndIsSoldOutOnceOwned)
{
    using Korvane::GameInstance;
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    ASSERT_FALSE(GameInstance::PlayerCharacters().empty());
    // Any registered character will do, but its title must not be empty, or the expected name
    // could not be told from the cleared text.
    const Engine::Ref<Korvane::PlayerCharacter> survivor = GameInstance::PlayerCharacters().begin()->second;
    ASSERT_FALSE(survivor->Title().empty());
    auto body = Engine::DataAsset::Create<Korvane::PlayerCharacterEntityMetaData>("shop test body");
    // The name is reached in steps: from the skin to its body data, from there to the characters
    // listed, and then to the title. The second skin below breaks that chain at the empty
    // character list.
    body->characterDatabases = {survivor};
    auto hat = Engine::DataAsset::Create<Korvane::CharacterAppearance>("shop test hat");
    hat->SetPlayerCharacterEntityMetaData(body);
    auto bare = Engine::DataAsset::Create<Korvane::CharacterAppearance>("shop test bare");
    bare->SetPlayerCharacterEntityMetaData(
        Engine::DataAsset::Create<Korvane::PlayerCharacterEntityMetaData>("shop test body without characters"));
    // The offers name skins by data id, so both have to be in the game's table to be found. It is
    // shared by the whole game instance, which is why the entries are erased at the end.
    GameInstance::CharacterAppearances().insert_or_assign(hat->DataId(), hat);
    GameInstance::CharacterAppearances().insert_or_assign(bare->DataId(), bare);
    // The row needs the id of the user who signed in, and its type 7 has to match the one in the
    // offers, or the hat would not count as owned.
    service.AddRow("unlockable-content", R"({"userId": ")" + userId + R"(", "type": 7, "dataId": )" +
                                             std::to_string(hat->DataId()) +
                                             R"(, "progression": 0, "unlocked": true})");

    // The skin's data id, the character name expected beside it, and whether the offer can still
    // be bought; the sold-out sign is expected to be the opposite of the last.
    struct Case {
        std::int32_t skin;
        std::string owner;
        bool purchasable;
    };
    const Engine::Ref<UIShop> entry = Detail();
    entry->Show();
    // The hat is owned; the bare skin's body lists no character; 424242 is no registered skin at all.
    for (const Case& c :
         {Case{hat->DataId(), survivor->Title(), false}, Case{bare->DataId(), "", true}, Case{424242, "", true}}) {
        SCOPED_TRACE(c.skin);
        // Starts from a visible leftover, so an empty result proves that the entry cleared the
        // text and did not merely leave it alone.
        entry->uiCharacterEntity->SetText("from before");
        Korvane::ShopRestClient::ShopDto dto;
        dto.id = 40;
        dto.title = "Look";
        dto.currencyType = 1;
        dto.currencyAmount = 30;
        // The first two fields are the content type and the data id, which reappear in the
        // ownership request: a hat with id 12 would give "7:12:0:0" and a request ending in 7/12.
        dto.unlockableContents = "7:" + std::to_string(c.skin) + ":0:0";
        entry->SetData(dto);
        Settle();
        EXPECT_EQ(Targets().back(), "GET /unlockable-content/owner/7/" + std::to_string(c.skin));
        EXPECT_EQ(entry->uiCharacterEntity->Text(), c.owner);
        EXPECT_EQ(entry->uiTextTitle->Text(), "Look") << "the steps after the owner still ran";
        // Owning the skin is what blocks the button and shows the sold-out sign; a missing
        // character name or an unknown skin does not.
        EXPECT_EQ(entry->btnItem->Interactable(), c.purchasable);
        EXPECT_EQ(entry->uiSoldoutObject.front()->ActiveSelf(), !c.purchasable);
    }
    // Removes the test's skins again, so that later users of the table do not find them.
    GameInstance::CharacterAppearances().erase(hat->DataId());
    GameInstance::CharacterAppearances().erase(bare->DataId());
}

}  // namespace ShopScreensTest

namespace ShopScreensTest {

TEST_F(ShopTest, StoreRefusalsEachShowTheirMessageAndAReasonlessRefusalStillFinishes)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    AddOffers();
    // Without a store the offers are listed at their display prices and nothing is registered.
    store->available = false;
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    EXPECT_TRUE(store->InitializedIds().empty());
    ASSERT_EQ(Rows().size(), 3u);
    // The display price from the row stands in while the store gives none.
    EXPECT_EQ(Rows()[1], "Gold crate |  $0.99 | ");

    // A store that cannot start: its own error shows, and the offers stay.
    store->available = true;
    store->initializeError = "no network";
    // Announced before the refresh that triggers it; the same text is then expected in the dialog.
    Engine::Testing::ExpectLoggedError("Store initialization failed with error. Error: no network");
    panel->Refresh();
    Settle();
    EXPECT_EQ(DialogText(), "Store initialization failed with error. Error: no network");
    EXPECT_EQ(Rows()[1], "Gold crate |  $0.99 | ");
    ui.Click("OK");

    store->initializeError.clear();
    // Once the store starts properly, its price of $4.99 replaces the display price of $0.99 on
    // the next refresh.
    store->SetPrice("2", "$4.99");
    panel->Refresh();
    Settle();
    ASSERT_EQ(Rows()[1], "Gold crate |  $4.99 | ");
    const auto buyCrate = [this] { panel->OnConfirmBuyItem(panel->CacheSelectionManager().Get(1)->Data()); };
    // How the store is set up to say no, and the message the player should see for it.
    struct Case {
        bool canPay;
        bool refuse;
        const char* message;
    };
    // The first case is stopped because payments are not possible at all, the second because the
    // store turns down this one purchase.
    for (const Case& c :
         {Case{false, false, "Service is not available"}, Case{true, true, "Content is not available"}}) {
        SCOPED_TRACE(c.message);
        store->canMakePayments = c.canPay;
        store->refuseNextBuy = c.refuse;
        buyCrate();
        Settle();
        EXPECT_EQ(DialogText(), c.message);
        // A refused attempt leaves no transaction behind, so there is nothing to validate or
        // finish later.
        EXPECT_TRUE(store->Records().empty());
        EXPECT_EQ(Validations(), 0u);
        EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath("Screen/LobbyShop/Shop/Header/Busy"));
        ui.Click("OK");
    }

    // The same receipt a second time: the service refuses it without a reason, so no dialog shows, yet the
    // transaction is finished as failed and the list reloads.
    store->canMakePayments = true;
    // An ordinary purchase comes first, to obtain a transaction that the service has already
    // accepted.
    buyCrate();
    Settle();
    ASSERT_EQ(store->Records().size(), 1u);
    ASSERT_EQ(store->Records()[0].verification, "success");
    ui.Click("OK");
    // Counts the list requests so far; the reload is checked as a difference, because the page has
    // already loaded its list several times.
    const auto lists = [this] {
        const std::vector<std::string> targets = Targets();
        return std::count(targets.begin(), targets.end(), "GET /shop?skip=0&take=50");
    };
    const auto listed = lists();
    // Passes the accepted transaction in again directly. The same record then changes its verdict
    // from "success" to "failed", so the size of the record list stays the same.
    panel->ValidateReceipt(store->Records()[0].transaction);
    Settle();
    EXPECT_EQ(Validations(), 2u);
    EXPECT_EQ(DialogText(), "");
    EXPECT_TRUE(store->Records()[0].finished);
    EXPECT_EQ(store->Records()[0].verification, "failed");
    EXPECT_EQ(lists(), listed + 1);
    // Still the mail from the accepted purchase; the repeated receipt delivered nothing more.
    EXPECT_EQ(service.Mails().size(), 1u);
}

}  // namespace ShopScreensTest
