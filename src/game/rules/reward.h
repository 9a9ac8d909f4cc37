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
};

}  // namespace Korvane
