/*
 * Reads and changes a character's soft currency, which lives either in the user's currencies or in
 * the character's own. Both entry points ask the same game setting on every call, so they agree on
 * the balance only while that setting stays put; switching it moves no money from one to the
 * other.
 */
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/instance/game_instance.h"

#include <limits>

namespace Korvane {

namespace player_soft_currency_cpp {

// Without a game instance the answer is false, which selects the character's own balance.
bool StoredPerUser()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->softCurrencyStoreMode == SoftCurrencyStoreMode::UserSoftCurrencyOnly;
}

// Overflow needs both operands on the same side of zero, so the sign of `amount` tells which limit
// was passed: max + 5 stays max, min + -5 stays min.
std::int64_t SaturatingAdd(std::int64_t value, std::int64_t amount)
{
    std::int64_t result = 0;
    if (!__builtin_add_overflow(value, amount, &result))
        return result;
    return amount > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace player_soft_currency_cpp

namespace PlayerCharacterDataExtensions {

void ChangeCharacterSoftCurrency(IPlayerCharacterData& character, std::int64_t amount)
{
    if (player_soft_currency_cpp::StoredPerUser()) {
        // The whole record is read, changed and written back, so the other currencies keep their
        // amounts.
        UserCurrencies currencies = character.UserCurrencies();
        currencies.softCurrency = player_soft_currency_cpp::SaturatingAdd(currencies.softCurrency, amount);
        character.SetUserCurrencies(currencies);
        return;
    }
    CharacterCurrencies currencies = character.CharacterCurrencies();
    currencies.softCurrency = player_soft_currency_cpp::SaturatingAdd(currencies.softCurrency, amount);
    character.SetCharacterCurrencies(currencies);
}

std::int64_t GetCharacterSoftCurrency(const IPlayerCharacterData& character)
{
    return player_soft_currency_cpp::StoredPerUser() ? character.UserCurrencies().softCurrency
                                                     : character.CharacterCurrencies().softCurrency;
}

}  // namespace PlayerCharacterDataExtensions

}  // namespace Korvane
