/*
 * Pins down the arithmetic of a currency exchange: what a row takes at a multiplier, what it gives
 * and the net change of the balances. Each check hands a row, the chosen currency with its
 * multiplier and the owned balances to CurrencyExchangeTermsOf, then reads the message and the
 * change. The tests go from a table of paid and refused cases, through each currency a user can
 * pay with, to the limits of 32-bit item amounts and 64-bit balances.
 */
#include "services/mmo/map/currency_exchange_terms.h"

#include "game/instance/ui_text_keys.h"
#include "services/mmo/map/exchange_messages.h"

#include <gtest/gtest.h>

#include <limits>

namespace Korvane::MMO {
namespace {

struct TermsCase {
    const char* name;
    // The currency the request names; it must match rowCurrency, the one the row takes, or the
    // exchange is refused.
    CurrencyType given;
    std::int32_t multiplier;
    std::uint8_t rowCurrency;
    std::int64_t rowAmount;
    UITextKeys message;
    // The net change, price and reward together: at multiplier 2 the user pays 20 and gets 5
    // twice, which gives -10.
    std::int64_t hardChange;
};

TEST(CurrencyExchangeTermsTest, TakesTheWholeAmountAndGivesTheRowsRewardsTimesTheMultiplier)
{
    // Twice this still fits 64 bits, but three times does not and would wrap to a negative price,
    // which any balance seems to cover.
    constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max() / 2;
    // The user owns 25 hard currency; the row gives 100 soft currency, 3 pet shards and 5 hard currency.
    const TermsCase cases[] = {
        {"the largest multiplier pays", CurrencyType::HardCurrency, 2, 1, 10, UITextKeys::NONE, 10 - 20},
        {"one more does not", CurrencyType::HardCurrency, 3, 1, 10, UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS,
         0},
        {"a product past 64 bits is not enough, not negative", CurrencyType::HardCurrency, 3, 1, huge,
         UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS, 0},
        {"no exchange at multiplier 0", CurrencyType::HardCurrency, 0, 1, 10, UITextKeys::UI_ERROR_INVALID_DATA, 0},
        {"nor below it", CurrencyType::HardCurrency, -4, 1, 10, UITextKeys::UI_ERROR_INVALID_DATA, 0},
        {"a row that takes nothing gives nothing", CurrencyType::HardCurrency, 1, 1, 0,
         UITextKeys::UI_ERROR_INVALID_DATA, 0},
        {"a row of another currency", CurrencyType::HardCurrency, 1, 0, 10, UITextKeys::UI_ERROR_INVALID_DATA, 0},
        {"the guild fund is no user's balance", CurrencyType::GuildFund, 1, 8, 10, UITextKeys::UI_ERROR_INVALID_DATA,
         0},
        {"nor is real money", CurrencyType::IAP, 1, 9, 10, UITextKeys::UI_ERROR_INVALID_DATA, 0},
    };
    UserCurrencies owned;
    owned.hardCurrency = 25;
    for (const TermsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeRestClient::CurrencyExchangeDto row;
        row.currencyType = c.rowCurrency;
        row.currencyAmount = c.rowAmount;
        row.softCurrency = 100;
        row.hardCurrency = 5;
        row.petShard = 3;
        // The price must be covered before the reward counts. At multiplier 3 the row takes 30 and
        // gives back 15, but the user owns only 25, so it is refused although the net cost is 15.
        const CurrencyExchangeTerms terms = CurrencyExchangeTermsOf(row, {c.given, c.multiplier}, owned);
        EXPECT_EQ(terms.message, c.message);
        EXPECT_EQ(terms.change.hardCurrency, c.hardChange);
        if (c.message == UITextKeys::NONE) {
            EXPECT_EQ(terms.required, 20);
            EXPECT_EQ(terms.change.softCurrency, 200);
            EXPECT_EQ(terms.change.petShard, 6);
        } else {
            // Compares every balance, so a refusal may not leave the soft currency or pet shard
            // rewards behind either.
            EXPECT_EQ(terms.change, UserCurrencies{});
        }
    }
}

TEST(CurrencyExchangeTermsTest, EachTypeIsPaidFromItsOwnBalance)
{
    // Indexed by the number of the currency type, so the order here has to follow those numbers.
    std::int64_t UserCurrencies::* const balances[] = {&UserCurrencies::softCurrency,   &UserCurrencies::hardCurrency,
                                                       &UserCurrencies::friendCurrency, &UserCurrencies::guildCurrency,
                                                       &UserCurrencies::equipmentShard, &UserCurrencies::characterShard,
                                                       &UserCurrencies::petShard,       &UserCurrencies::skinShard};
    // Each balance pays exactly one exchange of its own row, which takes as much as that balance holds.
    const UserCurrencies owned{1, 2, 3, 4, 5, 6, 7, 8};
    // Stops before 8 and 9, the guild fund and real money, which the table above shows to be
    // refused.
    for (std::uint8_t type = 0; type < 8; ++type) {
        SCOPED_TRACE(static_cast<int>(type));
        ExchangeRestClient::CurrencyExchangeDto row;
        row.currencyType = type;
        row.currencyAmount = type + 1;
        const CurrencyExchangeTerms paid = CurrencyExchangeTermsOf(row, {CurrencyType(type), 1}, owned);
        ASSERT_EQ(paid.message, UITextKeys::NONE);
        UserCurrencies expected;
        // Only the paying balance may move, as the row gives nothing: type 2 takes 3 friend
        // currency and leaves the other seven at zero.
        expected.*balances[type] = -(type + 1);
        EXPECT_EQ(paid.change, expected);
        // Twice the price is more than the balance holds. Type 0 would need 2 and has 1, and the 2
        // hard currency beside it must not help.
        EXPECT_EQ(CurrencyExchangeTermsOf(row, {CurrencyType(type), 2}, owned).message,
                  UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS);
    }
}

TEST(CurrencyExchangeTermsTest, RewardsThatWouldWrapAtTheChosenMultiplierRefuseTheExchange)
{
    // One soft currency buys the row once; the user can pay the largest multiplier.
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    UserCurrencies owned;
    // The user can pay any price used below, so a refusal can only come from the rewards.
    owned.softCurrency = std::numeric_limits<std::int64_t>::max();
    ExchangeRestClient::CurrencyExchangeDto row;
    row.currencyType = 0;
    row.currencyAmount = 1;
    row.hardCurrency = 2;
    row.items = "7:3:1:0.00:0:0.00:0:0:;";  // three of item 7

    // Three items a time fit 32 bits at 700 million exchanges and wrap at the largest multiplier; the balances
    // fit 64 bits either way.
    const CurrencyExchangeTerms paid = CurrencyExchangeTermsOf(row, {CurrencyType::SoftCurrency, 700'000'000}, owned);
    ASSERT_EQ(paid.message, UITextKeys::NONE);
    ASSERT_EQ(paid.rewards.Items().size(), 1u);
    // Three times 700,000,000 is 2,100,000,000, just under the 32-bit limit of 2,147,483,647.
    EXPECT_EQ(paid.rewards.Items()[0].amount, 2'100'000'000);
    EXPECT_EQ(paid.change.hardCurrency, 1'400'000'000);
    EXPECT_EQ(paid.change.softCurrency, -700'000'000);
    // Three times 2,147,483,647 is 6,442,450,941, far past 32 bits, while the hard currency of
    // 4,294,967,294 would still fit its 64.
    const CurrencyExchangeTerms wrapped = CurrencyExchangeTermsOf(row, {CurrencyType::SoftCurrency, largest}, owned);
    EXPECT_EQ(wrapped.message, UITextKeys::UI_ERROR_INVALID_DATA);
    // One reward that does not fit refuses the whole exchange: neither the price nor the hard
    // currency is applied.
    EXPECT_EQ(wrapped.change, UserCurrencies{});

    // A balance reward past 64 bits is refused the same way, also when the items fit.
    row.items.clear();
    // Half the maximum, rounded down: doubled it ends one below the 64-bit limit, tripled it goes
    // past it. That is why 2 is accepted and 3 refused.
    row.hardCurrency = std::numeric_limits<std::int64_t>::max() / 2;
    EXPECT_EQ(CurrencyExchangeTermsOf(row, {CurrencyType::SoftCurrency, 2}, owned).message, UITextKeys::NONE);
    EXPECT_EQ(CurrencyExchangeTermsOf(row, {CurrencyType::SoftCurrency, 3}, owned).message,
              UITextKeys::UI_ERROR_INVALID_DATA);
    // The reward calculation itself reports the overflow by a result that tests false, with no
    // price or balance involved.
    EXPECT_FALSE(ExchangeRewardsTimes(row.ToClaimableMailDto(), 3));
}

}  // namespace
}  // namespace Korvane::MMO
