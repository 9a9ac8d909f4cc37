#include "game/character/player_character_currencies.h"

#include "game/character/player_character_data.h"
#include "game/data/amounts.h"

#include <cmath>

namespace Korvane::PlayerCharacterDataExtensions {

std::int64_t GetCurrencyAmount(const IPlayerCharacterData& /*character*/, const Currency& /*currency*/)
{
    // TODO(game/character): the player record's list of listed currencies (CharacterCurrency entries).
    return 0;
}

bool HasEnoughCurrencyAmounts(const IPlayerCharacterData& character, const CurrencyMap& required, float multiplier)
{
    for (const auto& [currency, amount] : required) {
        if (!currency)
            continue;
        const double needed = std::ceil(static_cast<double>(amount) * multiplier);
        if (static_cast<double>(GetCurrencyAmount(character, *currency)) < needed)
            return false;
    }
    return true;
}

void DecreaseCurrencies(IPlayerCharacterData& /*character*/, const std::vector<CurrencyAmount>& /*currencies*/,
                        float /*multiplier*/)
{
    // TODO(game/character): the per-currency change of the player record's listed currencies.
}

void IncreaseCurrencies(IPlayerCharacterData& /*character*/, const std::vector<CurrencyAmount>& /*currencies*/,
                        float /*multiplier*/)
{
    // TODO(game/character): the per-currency change of the player record's listed currencies.
}

}  // namespace Korvane::PlayerCharacterDataExtensions
