/*
 * Checks the currency exchange screen: how the multiplier is limited by what the player owns, how
 * cost and reward previews follow it, and what happens after a good, failed or unreadable answer.
 * Exchange rows come from the fixture's web service and the balance is set on the character. Two
 * tests open the screen in the shop scene; the one for very large balances builds a recording
 * version that keeps the messages it sends. The balance and row are set before the screen opens,
 * because opening it requests the row.
 */
#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/shop/ui_base_exchange.h"
#include "engine/net/net_messages.h"
#include "services/mmo/map/exchange_messages.h"
#include "shop_fixture.h"
#include "support/logged_errors.h"

#include <limits>

namespace ShopScreensTest {

using Korvane::CurrencyType;
using Korvane::MMO::UIExchangeCurrency;

using RecordingExchange = Recording<UIExchangeCurrency, Korvane::MMO::RequestExchangeCurrencyMessage,
                                    Korvane::MMO::ResponseExchangeCurrencyMessage>;

class CurrencyExchangeTest : public ShopFixture {
protected:
    // Replaces the whole set of currencies, so everything but the hard currency returns to its
    // default.
    void Own(std::int64_t hardCurrency)
    {
        Korvane::UserCurrencies currencies;
        currencies.hardCurrency = hardCurrency;
        character->SetUserCurrencies(currencies);
    }
    // A failed ASSERT leaves only this function, not the test that called it, so a caller that
    // needs the screen has to check for fatal failures itself.
    void OpenExchange()
    {
        Engine::SceneManager::LoadScene("lobby_shop");
        ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_shop"; }));
        Settle();
        exchange = Engine::FindObjectOfType<UIExchangeCurrency>(true);
        ASSERT_TRUE(exchange);
        exchange->Show();
        Settle();
    }
    std::string Required() const { return exchange->textRequiredAmount->Text(); }
    bool EnoughColour() const { return exchange->textRequiredAmount->Color() == exchange->colorEnoughAmount; }
    // Writes the field directly, then gives the screen two frames to limit the number and write
    // the accepted one back.
    void Type(const std::string& text)
    {
        exchange->inputMultiplier->SetText(text);
        StepFrames(2);
    }

    Engine::Ref<UIExchangeCurrency> exchange;
};

TEST_F(CurrencyExchangeTest, TheMultiplierFollowsWhatIsOwnedAndThePreviewsFollowTheMultiplier)
{
    MakeRenderer();
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    Own(25);
    service.AddRow("exchange-currency", R"({"currencyType": 1, "currencyAmount": 10, "softCurrency": 50,
        "items": "7:2"})");
    ASSERT_NO_FATAL_FAILURE(OpenExchange());
    EXPECT_EQ(Targets().back(), "GET /exchange/currency/1");
    // 25 owned at 10 each covers two whole exchanges, so the largest multiplier is 2 and the most
    // that can be spent is 20.
    EXPECT_EQ(exchange->GetMaxMultiplier(), 2);
    EXPECT_EQ(Required(), "25/10");
    EXPECT_TRUE(EnoughColour());
    EXPECT_EQ(exchange->textMaxRequiredAmount->Text(), "20");
    Shots("currency_exchange");

    ui.Click("+");
    EXPECT_EQ(Required(), "25/20");
    ui.Click("+");
    EXPECT_EQ(exchange->CurrentMultiplier(), 2) << "not past the largest";
    ui.Click("Min");
    EXPECT_EQ(exchange->CurrentMultiplier(), 1);
    ui.Click("-");
    EXPECT_EQ(exchange->CurrentMultiplier(), 1);
    ui.Click("Max");
    EXPECT_EQ(exchange->CurrentMultiplier(), 2);

    struct Typed {
        const char* text;
        std::int32_t multiplier;
    };
    // 50 owned at 10 each raises the limit to 5, so 999 becomes 5, while text, zero and negative
    // numbers become 1. The 3 comes last because the previews below are read at that multiplier: 3
    // times 50 soft currency is 150, and 3 times 2 items is 6.
    Own(50);
    for (const Typed& typed : {Typed{"abc", 1}, Typed{"0", 1}, Typed{"-3", 1}, Typed{"999", 5}, Typed{"3", 3}}) {
        Type(typed.text);
        EXPECT_EQ(exchange->CurrentMultiplier(), typed.multiplier) << typed.text;
        EXPECT_EQ(exchange->inputMultiplier->Text(), std::to_string(typed.multiplier)) << typed.text;
    }
    const Korvane::UIRewardingData preview = exchange->uiRewardings.front()->Data();
    EXPECT_EQ(preview.rewardSoftCurrency, 150);
    ASSERT_EQ(preview.rewardItems.size(), 1u);
    EXPECT_EQ(preview.rewardItems[0].amount, 6);
    Shots("currency_exchange_times_three");

    exchange->showRequiredWithOwnedAmount = false;
    // Enough for 10,000 exchanges, so 100 is not cut down and the cost is 100 times 10, shown with
    // a thousands separator and without the owned amount.
    Own(100000);
    Type("100");
    EXPECT_EQ(Required(), "1,000");

    // Not enough: nothing owned counts as multiplier 1 in the not-enough colour, and exchanging sends nothing.
    exchange->showRequiredWithOwnedAmount = true;
    Own(9);
    StepFrames(2);
    EXPECT_EQ(exchange->GetMaxMultiplier(), 0);
    Type("4");
    EXPECT_EQ(exchange->CurrentMultiplier(), 1);
    EXPECT_FALSE(EnoughColour());
    EXPECT_FALSE(exchange->IsEnough());

    // Without a map server the exchange times out: the error shows and the screen keeps its row.
    Own(20);
    StepFrames(2);
    const std::size_t before = service.Requests().size();
    ui.Click("Screen/LobbyShop/CurrencyExchange/Buttons/Exchange");
    StepFrames(3);
    EXPECT_EQ(DialogText(), "Request timeout");
    EXPECT_EQ(service.Requests().size(), before) << "no refresh after a failed exchange";
    EXPECT_TRUE(exchange->ExchangeData().has_value());
}

TEST_F(CurrencyExchangeTest, AVeryLargeBalanceExchangesAtTheLargestMultiplier)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    // The 64-bit one matters, as shifting a plain int by 40 bits is undefined. At a cost of 1 the
    // balance would allow 2^40 exchanges, far above the 2,147,483,647 that the multiplier can
    // hold.
    Own(std::int64_t{1} << 40);
    service.AddRow("exchange-currency", R"({"currencyType": 1, "currencyAmount": 1, "hardCurrency": 0,
        "softCurrency": 2})");
    Engine::SceneObject& object = Engine::CreateObject("Exchange");
    // Inactive until the currency type is set, so the row requested on activation is the one for
    // hard currency.
    object.SetActive(false);
    auto& recording = object.AddComponent<RecordingExchange>();
    recording.currencyType = CurrencyType::HardCurrency;
    object.SetActive(true);
    Settle();
    ASSERT_TRUE(recording.ExchangeData().has_value());
    EXPECT_EQ(recording.GetMaxMultiplier(), std::numeric_limits<std::int32_t>::max()) << "held, not wrapped";
    recording.OnClickMax();
    // One step past the largest value, where a plain addition would overflow.
    recording.OnClickIncrease();
    EXPECT_EQ(recording.CurrentMultiplier(), std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(recording.IsEnough());
    EXPECT_EQ(recording.GetRequiredAmount(), std::numeric_limits<std::int32_t>::max());
    // Taken just before the exchange, so the one extra request can only be the reload that follows
    // it.
    const std::size_t before = service.Requests().size();
    recording.OnClickExchange();
    Settle();
    ASSERT_EQ(recording.sent.size(), 1u);
    EXPECT_EQ(recording.sent[0].multiplier, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(recording.sent[0].currencyType, CurrencyType::HardCurrency);
    EXPECT_EQ(service.Requests().size(), before + 1) << "a successful exchange reloads the row";
    EXPECT_EQ(recording.CurrentMultiplier(), 1) << "and starts again at 1";

    // Guild fund and real money count as owning nothing.
    for (const CurrencyType type : {CurrencyType::GuildFund, CurrencyType::IAP}) {
        // The character's balance was never lowered here, so 0 shows that the amount depends on
        // the currency type and is not read from hard currency regardless.
        recording.currencyType = type;
        EXPECT_EQ(recording.OwnedAmount(), 0);
    }
}

TEST_F(CurrencyExchangeTest, HostileRowAnswersLeaveTheScreenUsable)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    Own(50);
    struct Answer {
        // Pasted unquoted into the service row, so each body brings its own quotes and escapes.
        // The outer row stays valid JSON while the text inside it is not a usable exchange row.
        const char* body;  ///< As a JSON text.
    };
    for (const Answer& answer :
         {Answer{R"("not json")"}, Answer{R"("{\"currencyAmount\": ")"}, Answer{R"("[]")"}, Answer{R"("")"}}) {
        // Announced before the screen opens, since the failed parse logs its error during loading.
        Engine::Testing::ExpectLoggedError("Can't deserialize content");
        service.AddRow("broken", std::string(R"({"path": "/exchange/currency/1", "body": )") + answer.body + "}");
        OpenExchange();
        EXPECT_FALSE(DialogText().empty()) << answer.body;
        EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath("Screen/LobbyShop/CurrencyExchange/Buttons/Busy"));
        EXPECT_EQ(exchange->RequiredAmountWithoutMultiplier, 0) << answer.body;
        // No row was read, so the cost is 0, and the limit has to come out as 0 without dividing
        // by it.
        EXPECT_EQ(exchange->GetMaxMultiplier(), 0);
        ui.Click("OK");
        ui.Click("Max");
        EXPECT_EQ(exchange->CurrentMultiplier(), 1);
        // Leaves the shop between rounds. Otherwise the next OpenExchange would find the scene
        // name already matching and could go on with the old screen.
        Engine::SceneManager::LoadScene("home");
        StepFrames(3);
    }
}

}  // namespace ShopScreensTest
