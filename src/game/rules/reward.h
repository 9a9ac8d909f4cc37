#pragma once

#include "game/data/amounts.h"

#include <cstdint>
#include <vector>

namespace Korvane {

/// What a kill or a finished quest pays: experience, soft currency and listed currencies, by value.
struct Reward {
    std::int32_t exp = 0;
    std::int32_t softCurrency = 0;
    std::vector<CurrencyAmount> currencies;

    bool NoExp() const { return exp < 1; }
    bool NoSoftCurrency() const { return softCurrency < 1; }
    bool NoCurrencies() const { return currencies.empty(); }
    /// Note the edge: a reward of exp 0 and soft currency 0 with one listed currency of amount 0 still has rewards.
    bool NoRewards() const { return exp <= 0 && softCurrency <= 0 && NoCurrencies(); }
};

}  // namespace Korvane
