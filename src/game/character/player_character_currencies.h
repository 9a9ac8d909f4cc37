#pragma once

#include "game/data/game_data_helpers.h"

#include <vector>

namespace Korvane {

class IPlayerCharacterData;
struct CurrencyAmount;

namespace PlayerCharacterDataExtensions {

/// The held amount of one listed currency. The player record keeps no list of listed currencies yet, so every
/// listed currency is held at 0.
std::int64_t GetCurrencyAmount(const IPlayerCharacterData& character, const Currency& currency);
/// True when every currency of `required` is held at least ceiling(required x multiplier) times.
bool HasEnoughCurrencyAmounts(const IPlayerCharacterData& character, const CurrencyMap& required, float multiplier);
/// Takes or gives amount x multiplier of each listed currency, through the per-currency change.
void DecreaseCurrencies(IPlayerCharacterData& character, const std::vector<CurrencyAmount>& currencies,
                        float multiplier);
void IncreaseCurrencies(IPlayerCharacterData& character, const std::vector<CurrencyAmount>& currencies,
                        float multiplier);

}  // namespace PlayerCharacterDataExtensions

}  // namespace Korvane
