#pragma once

#include "game/character/player_value_records.h"
#include "services/rest/exchange_rest_client.h"

#include <cstdint>

namespace Korvane {
enum class UITextKeys : std::uint16_t;
}

namespace Korvane::MMO {

struct RequestExchangeCurrencyMessage;

/// What a currency exchange does to the user's balances: the row's rewards `multiplier` times, less the amount it
/// takes of the given currency. `message` is NONE when the exchange may be made, else the key that refuses it: a
/// multiplier below 1, a currency that no balance holds (the guild fund, real money), a row for another currency or
/// one that takes nothing (INVALID_DATA), or a balance that does not pay the whole amount (NOT_ENOUGH).
struct CurrencyExchangeTerms {
    UITextKeys message{};
    std::int64_t required = 0;
    UserCurrencies change;
};

CurrencyExchangeTerms CurrencyExchangeTermsOf(const ExchangeRestClient::CurrencyExchangeDto& row,
                                              const RequestExchangeCurrencyMessage& request,
                                              const UserCurrencies& owned);

}  // namespace Korvane::MMO
