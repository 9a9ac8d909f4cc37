#pragma once

#include "game/character/mail.h"
#include "game/character/player_value_records.h"
#include "services/rest/exchange_rest_client.h"

#include <cstdint>
#include <optional>

namespace Korvane {
enum class UITextKeys : std::uint16_t;
}

namespace Korvane::MMO {

struct RequestExchangeCurrencyMessage;

/// What a currency exchange does to the user's balances: the row's rewards `multiplier` times, less the amount it
/// takes of the given currency. `message` is NONE when the exchange may be made, else the key that refuses it: a
/// multiplier below 1, a currency that no balance holds (the guild fund, real money), a row for another currency or
/// one that takes nothing or whose rewards that many times do not fit their numbers (INVALID_DATA), or a balance
/// that does not pay the whole amount (NOT_ENOUGH). `rewards` is what the exchange gives.
struct CurrencyExchangeTerms {
    UITextKeys message{};
    std::int64_t required = 0;
    UserCurrencies change;
    Mail rewards;
};

/// A row's rewards `multiplier` times, or nothing when an amount would not fit its number (an item count, character
/// currency or progression past 32 bits, a balance past 64): such an exchange is refused, never paid a wrapped
/// amount. `multiplier` is at least 1.
std::optional<Mail> ExchangeRewardsTimes(const MailRestClient::ClaimableMailDto& rewards, std::int32_t multiplier);

CurrencyExchangeTerms CurrencyExchangeTermsOf(const ExchangeRestClient::CurrencyExchangeDto& row,
                                              const RequestExchangeCurrencyMessage& request,
                                              const UserCurrencies& owned);

}  // namespace Korvane::MMO
