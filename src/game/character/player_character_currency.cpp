/*
 * Reads and changes the money, party, guild and keyed values of a player record. Money is changed
 * by copying the whole currency struct out of the record, editing one field and handing the struct
 * back through the setter, with relative changes going through SaturatingAdd. A character's soft
 * currency is sent to the user's purse instead when the game instance is set up that way. Public
 * integers and floats live in lists searched by hashed key, and their getters and setters share
 * the same lookup helpers.
 */
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/data/currency.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"

#include <cmath>
#include <limits>

namespace Korvane {

namespace player_character_currency {

// Without a game instance the answer is false, so soft currency then stays with the character.
bool UserSoftCurrencyOnly()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->softCurrencyStoreMode == SoftCurrencyStoreMode::UserSoftCurrencyOnly;
}

// The pointer leads into the struct passed in, so one mapping serves both reading and writing, and
// it is valid only as long as that struct lives. A currency type without a case here yields null,
// which HasEnoughUserCurrenyAmount treats as not affordable; a new user currency therefore needs
// its own case.
int64_t* UserCurrencyField(UserCurrencies& currencies, CurrencyType type)
{
    switch (type) {
        case CurrencyType::SoftCurrency:
            return &currencies.softCurrency;
        case CurrencyType::HardCurrency:
            return &currencies.hardCurrency;
        case CurrencyType::FriendCurrency:
            return &currencies.friendCurrency;
        case CurrencyType::GuildCurrency:
            return &currencies.guildCurrency;
        case CurrencyType::EquipmentShard:
            return &currencies.equipmentShard;
        case CurrencyType::CharacterShard:
            return &currencies.characterShard;
        case CurrencyType::PetShard:
            return &currencies.petShard;
        case CurrencyType::SkinShard:
            return &currencies.skinShard;
        default:
            return nullptr;
    }
}

/// The first entry under `hashedKey`, or -1.
template <class Entry>
int32_t IndexOfKey(const IRecordList<Entry>& list, int32_t hashedKey)
{
    // A linear search in list order. Should a key occur twice, the earlier entry is the one read
    // and replaced, and the later one is never reached.
    for (int i = 0; i < list.Count(); ++i)
        if (list.Get(i).hashedKey == hashedKey)
            return i;
    return -1;
}

/// Replaces the entry under the same key, or appends; an unchanged value leaves the list untouched.
template <class Entry>
void SetKeyed(IRecordList<Entry>& list, const Entry& entry)
{
    // With the keys 7 and 9 in the list, an entry for 9 replaces position 1 and an entry for 3 is
    // appended at position 2. The equality test matters for lists that report their changes:
    // NotifiableList raises Set even when the value written equals the old one, so skipping the
    // write spares its handlers.
    const int32_t index = IndexOfKey(list, entry.hashedKey);
    if (index < 0)
        list.Add(entry);
    else if (!(list.Get(index) == entry))
        list.Set(index, entry);
}

}  // namespace player_character_currency

namespace PlayerCharacterDataExtensions {

CurrencyMap GetCurrencies(const IPlayerCharacterData&)
{
    return {};
}

void IncreaseCurrencies(IPlayerCharacterData&, const CurrencyMap&, float) {}
void IncreaseCurrencies(IPlayerCharacterData&, std::span<const CurrencyAmount>, float) {}
void IncreaseCurrencies(IPlayerCharacterData&, std::span<const CharacterCurrency>, float) {}
void DecreaseCurrencies(IPlayerCharacterData&, const CurrencyMap&, float) {}
void DecreaseCurrencies(IPlayerCharacterData&, std::span<const CurrencyAmount>, float) {}
void DecreaseCurrencies(IPlayerCharacterData&, std::span<const CharacterCurrency>, float) {}
void IncreaseCurrency(IPlayerCharacterData&, const Currency&, int32_t) {}
void DecreaseCurrency(IPlayerCharacterData&, const Currency&, int32_t) {}

int32_t IndexOfCurrency(const IPlayerCharacterData&, int32_t)
{
    return -1;
}

// Both output arguments are overwritten on every call, so nothing from an earlier call survives:
// the message is NONE on success, and the held amounts are handed back whatever the result. The
// check ends at the first currency that falls short and changes nothing on the record.
bool HasEnoughCurrencyAmounts(const IPlayerCharacterData& data, const CurrencyMap& requiredCurrencyAmounts,
                              UITextKeys& gameMessage, CurrencyMap& currentCurrencyAmounts, float multiplier)
{
    gameMessage = UITextKeys::NONE;
    currentCurrencyAmounts = GetCurrencies(data);
    for (const auto& [currency, amount] : requiredCurrencyAmounts) {
        auto held = currentCurrencyAmounts.find(currency);
        // The scaled requirement is rounded up, so a fraction counts against the player: 3 at a
        // multiplier of 0.5 is 1.5 and asks for 2. A currency absent from the held amounts counts
        // as not enough.
        if (held == currentCurrencyAmounts.end() ||
            held->second < static_cast<int32_t>(std::ceil(static_cast<float>(amount) * multiplier))) {
            gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
            return false;
        }
    }
    return true;
}

// Adds without wrapping round, so a very rich player who gains more stays at the largest value
// instead of turning negative.
int64_t SaturatingAdd(int64_t current, int64_t amount)
{
    int64_t result = 0;
    // The builtin returns true when the sum does not fit, where a plain signed addition would be
    // undefined behaviour. A sum can only overflow when both operands have the same sign, so the
    // sign of `amount` alone tells which end was passed: the largest value plus 5 stays the
    // largest, the smallest plus -5 stays the smallest.
    if (__builtin_add_overflow(current, amount, &result))
        return amount < 1 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return result;
}

void SetCharacterSoftCurrency(IPlayerCharacterData& data, int64_t amount)
{
    // The early return makes sure that only one of the two purses is written.
    if (player_character_currency::UserSoftCurrencyOnly()) {
        SetUserSoftCurrency(data, amount);
        return;
    }
    // The setter takes the whole struct, so the current one is copied first; starting from an
    // empty struct would wipe the character's other currencies.
    CharacterCurrencies currencies = data.CharacterCurrencies();
    currencies.softCurrency = amount;
    data.SetCharacterCurrencies(currencies);
}

int64_t GetUserSoftCurrency(const IPlayerCharacterData& data)
{
    return data.UserCurrencies().softCurrency;
}

void SetUserSoftCurrency(IPlayerCharacterData& data, int64_t amount)
{
    // An absolute write: the amount replaces the old one and no limit is applied, unlike
    // ChangeUserSoftCurrency, which adds to what is held.
    UserCurrencies currencies = data.UserCurrencies();
    currencies.softCurrency = amount;
    data.SetUserCurrencies(currencies);
}

void ChangeUserSoftCurrency(IPlayerCharacterData& data, int64_t amount)
{
    // A negative amount takes currency away. Nothing stops the result from going below zero, so
    // callers that spend must check first that enough is held.
    UserCurrencies currencies = data.UserCurrencies();
    currencies.softCurrency = SaturatingAdd(currencies.softCurrency, amount);
    data.SetUserCurrencies(currencies);
}

void SetUserHardCurrency(IPlayerCharacterData& data, int64_t amount)
{
    UserCurrencies currencies = data.UserCurrencies();
    currencies.hardCurrency = amount;
    data.SetUserCurrencies(currencies);
}

void ChangeUserHardCurrency(IPlayerCharacterData& data, int64_t amount)
{
    // Follows the same rule as the soft currency: the sum is bounded only by the range of the
    // type, not at zero.
    UserCurrencies currencies = data.UserCurrencies();
    currencies.hardCurrency = SaturatingAdd(currencies.hardCurrency, amount);
    data.SetUserCurrencies(currencies);
}

// Checks a price and prepares the change that would pay it, without touching the record; the
// caller applies the change. With 500 soft currency held and 120 required, `changeCurrencies` gets
// -120 in that field and 0 elsewhere. With 600 required the result is false and every field stays
// 0.
bool HasEnoughUserCurrenyAmount(const IPlayerCharacterData& playerCharacter, CurrencyType currencyType,
                                int64_t requiredCurrency, UserCurrencies& changeCurrencies)
{
    // Cleared before the test, so a refused request cannot leave an older change behind for the
    // caller to apply.
    changeCurrencies = {};
    UserCurrencies held = playerCharacter.UserCurrencies();
    int64_t* heldField = player_character_currency::UserCurrencyField(held, currencyType);
    // Passing the null test here also covers the second UserCurrencyField call below, since it is
    // made with the same type.
    if (heldField == nullptr || *heldField < requiredCurrency)
        return false;
    // A required amount of the smallest value has no negation; it saturates like every other currency change.
    *player_character_currency::UserCurrencyField(changeCurrencies, currencyType) = SaturatingAdd(0, -requiredCurrency);
    return true;
}

void ClearParty(IPlayerCharacterData& character)
{
    character.SetPartyId(0);
}

void ClearGuild(IPlayerCharacterData& character)
{
    // Id and role are reset together, so no role from the former guild stays on the record.
    character.SetGuildId(0);
    character.SetGuildRole(0);
}

int32_t IndexOfHotkey(const IPlayerCharacterData& data, const std::string& hotkeyId)
{
    return CharacterRelatesDataExtensions::IndexOf(data.Hotkeys(), hotkeyId);
}

int32_t IndexOfQuest(const IPlayerCharacterData& data, int32_t dataId)
{
    return CharacterRelatesDataExtensions::IndexOf(data.Quests(), dataId);
}

int32_t IndexOfServerBoolean(const IPlayerCharacterData&, int32_t)
{
    return -1;
}
int32_t IndexOfServerInt32(const IPlayerCharacterData&, int32_t)
{
    return -1;
}
int32_t IndexOfServerFloat32(const IPlayerCharacterData&, int32_t)
{
    return -1;
}
int32_t IndexOfPrivateBoolean(const IPlayerCharacterData&, int32_t)
{
    return -1;
}
int32_t IndexOfPrivateInt32(const IPlayerCharacterData&, int32_t)
{
    return -1;
}
int32_t IndexOfPrivateFloat32(const IPlayerCharacterData&, int32_t)
{
    return -1;
}
int32_t IndexOfPublicBoolean(const IPlayerCharacterData&, int32_t)
{
    return -1;
}
int32_t IndexOfPublicInt32(const IPlayerCharacterData& data, int32_t hashedKey)
{
    // The index holds only until the list changes; an insertion or removal before it makes it
    // point at another entry.
    return player_character_currency::IndexOfKey(data.PublicInts(), hashedKey);
}
int32_t IndexOfPublicFloat32(const IPlayerCharacterData& data, int32_t hashedKey)
{
    return player_character_currency::IndexOfKey(data.PublicFloats(), hashedKey);
}
bool GetServerBoolean(const IPlayerCharacterData&, int32_t, bool)
{
    return false;
}
int32_t GetServerInt32(const IPlayerCharacterData&, int32_t, int32_t)
{
    return 0;
}
float GetServerFloat32(const IPlayerCharacterData&, int32_t, float)
{
    return 0;
}
bool GetPrivateBoolean(const IPlayerCharacterData&, int32_t, bool)
{
    return false;
}
int32_t GetPrivateInt32(const IPlayerCharacterData&, int32_t, int32_t)
{
    return 0;
}
float GetPrivateFloat32(const IPlayerCharacterData&, int32_t, float)
{
    return 0;
}
bool GetPublicBoolean(const IPlayerCharacterData&, int32_t, bool)
{
    return false;
}
int32_t GetPublicInt32(const IPlayerCharacterData& data, int32_t hashedKey, int32_t defaultValue)
{
    // The default stands in only for a missing key. An entry that stores 0 returns 0, even when
    // the default is 5.
    const int32_t index = IndexOfPublicInt32(data, hashedKey);
    return index < 0 ? defaultValue : data.PublicInts().Get(index).value;
}
float GetPublicFloat32(const IPlayerCharacterData& data, int32_t hashedKey, float defaultValue)
{
    const int32_t index = IndexOfPublicFloat32(data, hashedKey);
    return index < 0 ? defaultValue : data.PublicFloats().Get(index).value;
}
void SetServerBoolean(IPlayerCharacterData&, int32_t, bool) {}
void SetServerInt32(IPlayerCharacterData&, int32_t, int32_t) {}
void SetServerFloat32(IPlayerCharacterData&, int32_t, float) {}
void SetPrivateBoolean(IPlayerCharacterData&, int32_t, bool) {}
void SetPrivateInt32(IPlayerCharacterData&, int32_t, int32_t) {}
void SetPrivateFloat32(IPlayerCharacterData&, int32_t, float) {}
void SetPublicBoolean(IPlayerCharacterData&, int32_t, bool) {}
void SetPublicInt32(IPlayerCharacterData& data, int32_t hashedKey, int32_t value)
{
    // Setting a value equal to a getter's default still stores an entry, so from then on the key
    // counts as present.
    player_character_currency::SetKeyed(data.PublicInts(), CharacterDataInt32::Create(hashedKey, value));
}
void SetPublicFloat32(IPlayerCharacterData& data, int32_t hashedKey, float value)
{
    player_character_currency::SetKeyed(data.PublicFloats(), CharacterDataFloat32::Create(hashedKey, value));
}

}  // namespace PlayerCharacterDataExtensions

}  // namespace Korvane
