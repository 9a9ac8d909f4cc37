#pragma once

#include "game/data/game_data_helpers.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Korvane {

class Attribute;
class Currency;
class IPlayerCharacterData;
struct CharacterCurrency;
struct CurrencyAmount;
struct UserCurrencies;
enum class CurrencyType : uint8_t;
enum class UITextKeys : std::uint16_t;

/// What the request handlers, item-use rules and the UI do to a player record. Only the record given changes. The
/// raising operations spend neither stat points, skill points nor currency: the caller pays after a success. A
/// refused raise changes nothing, the inventory included (the test comes before the item is taken).
namespace PlayerCharacterDataExtensions {

/// Raises attribute `dataId` by `amount` up to its maxAmount. With `itemIndex` >= 0 one item at that inventory index
/// is used up and stat points are not looked at.
bool AddAttribute(IPlayerCharacterData& characterData, UITextKeys& gameMessage, int32_t dataId, int32_t amount = 1,
                  int32_t itemIndex = -1);
/// The raise test; `amount` is the amount the entry will hold minus one. No character gives false.
bool CanIncreaseAmount(const Attribute& attribute, const IPlayerCharacterData* character, int32_t amount,
                       UITextKeys& gameMessage, bool checkStatPoint = true);
/// Removes every attribute that may be reset and refunds its points as stat points. An entry whose attribute is not
/// registered is kept and refunds nothing.
bool ResetAttributes(IPlayerCharacterData& characterData, int32_t itemIndex = -1);
/// Raises skill `dataId` by `level` levels when its level-up test passes (with an item the skill-point and
/// soft-currency tests are left out). The level-up test asks the character entity that `characterData` is.
bool AddSkill(IPlayerCharacterData& characterData, UITextKeys& gameMessageType, int32_t dataId, int32_t level = 1,
              int32_t itemIndex = -1);
/// Removes every skill that may be reset and refunds the skill points its levels cost, each level's cost rounded
/// up. An entry whose skill is not registered is kept and refunds nothing.
bool ResetSkills(IPlayerCharacterData& characterData, int32_t itemIndex = -1);

// Custom currencies: the record keeps none, so every character holds none of them; a custom-currency cost always
// fails and a reward is dropped.
CurrencyMap GetCurrencies(const IPlayerCharacterData& data);
void IncreaseCurrencies(IPlayerCharacterData& character, const CurrencyMap& amounts, float multiplier = 1);
void IncreaseCurrencies(IPlayerCharacterData& character, std::span<const CurrencyAmount> amounts, float multiplier = 1);
void IncreaseCurrencies(IPlayerCharacterData& character, std::span<const CharacterCurrency> amounts,
                        float multiplier = 1);
void DecreaseCurrencies(IPlayerCharacterData& character, const CurrencyMap& amounts, float multiplier = 1);
void DecreaseCurrencies(IPlayerCharacterData& character, std::span<const CurrencyAmount> amounts, float multiplier = 1);
void DecreaseCurrencies(IPlayerCharacterData& character, std::span<const CharacterCurrency> amounts,
                        float multiplier = 1);
void IncreaseCurrency(IPlayerCharacterData& character, const Currency& currency, int32_t amount);
void DecreaseCurrency(IPlayerCharacterData& character, const Currency& currency, int32_t amount);
int32_t IndexOfCurrency(const IPlayerCharacterData& data, int32_t dataId);
/// True exactly when nothing is required; otherwise UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS.
bool HasEnoughCurrencyAmounts(const IPlayerCharacterData& data, const CurrencyMap& requiredCurrencyAmounts,
                              UITextKeys& gameMessage, CurrencyMap& currentCurrencyAmounts, float multiplier = 1);

/// Replaces the character's soft currency: the user's when the game keeps soft currency per user only (reading and
/// changing it are in player_character_data_extensions.h). Changes saturate at the signed 64-bit limits and may go
/// negative: callers test first.
void SetCharacterSoftCurrency(IPlayerCharacterData& data, int64_t amount);
int64_t GetUserSoftCurrency(const IPlayerCharacterData& data);
void SetUserSoftCurrency(IPlayerCharacterData& data, int64_t amount);
void ChangeUserSoftCurrency(IPlayerCharacterData& data, int64_t amount);
void SetUserHardCurrency(IPlayerCharacterData& data, int64_t amount);
void ChangeUserHardCurrency(IPlayerCharacterData& data, int64_t amount);
/// Whether the user holds `requiredCurrency` of one of the eight user currencies; `changeCurrencies` gets the
/// change to apply (the negated amount in that field). The record is not changed.
bool HasEnoughUserCurrenyAmount(const IPlayerCharacterData& playerCharacter, CurrencyType currencyType,
                                int64_t requiredCurrency, UserCurrencies& changeCurrencies);
/// The saturating sum: out of range gives the smallest value when `amount` < 1, else the largest.
int64_t SaturatingAdd(int64_t current, int64_t amount);

void ClearParty(IPlayerCharacterData& character);
void ClearGuild(IPlayerCharacterData& character);
/// Muted while UnmuteTime is past the network manager's server time in whole seconds.
bool IsMuting(const IPlayerCharacterData& character);

/// The first hotkey with this id; an empty id never matches.
int32_t IndexOfHotkey(const IPlayerCharacterData& data, const std::string& hotkeyId);
int32_t IndexOfQuest(const IPlayerCharacterData& data, int32_t dataId);

// Keyed data values. The record keeps the public ints and floats (one entry to a key, a write replaces the value);
// lookups of the other kinds give -1, their reads false or 0 whatever default is passed, their writes do nothing.
// A public read of a key never written gives the default.
int32_t IndexOfServerBoolean(const IPlayerCharacterData& data, int32_t hashedKey);
int32_t IndexOfServerInt32(const IPlayerCharacterData& data, int32_t hashedKey);
int32_t IndexOfServerFloat32(const IPlayerCharacterData& data, int32_t hashedKey);
int32_t IndexOfPrivateBoolean(const IPlayerCharacterData& data, int32_t hashedKey);
int32_t IndexOfPrivateInt32(const IPlayerCharacterData& data, int32_t hashedKey);
int32_t IndexOfPrivateFloat32(const IPlayerCharacterData& data, int32_t hashedKey);
int32_t IndexOfPublicBoolean(const IPlayerCharacterData& data, int32_t hashedKey);
int32_t IndexOfPublicInt32(const IPlayerCharacterData& data, int32_t hashedKey);
int32_t IndexOfPublicFloat32(const IPlayerCharacterData& data, int32_t hashedKey);
bool GetServerBoolean(const IPlayerCharacterData& data, int32_t hashedKey, bool defaultValue = false);
int32_t GetServerInt32(const IPlayerCharacterData& data, int32_t hashedKey, int32_t defaultValue = 0);
float GetServerFloat32(const IPlayerCharacterData& data, int32_t hashedKey, float defaultValue = 0);
bool GetPrivateBoolean(const IPlayerCharacterData& data, int32_t hashedKey, bool defaultValue = false);
int32_t GetPrivateInt32(const IPlayerCharacterData& data, int32_t hashedKey, int32_t defaultValue = 0);
float GetPrivateFloat32(const IPlayerCharacterData& data, int32_t hashedKey, float defaultValue = 0);
bool GetPublicBoolean(const IPlayerCharacterData& data, int32_t hashedKey, bool defaultValue = false);
int32_t GetPublicInt32(const IPlayerCharacterData& data, int32_t hashedKey, int32_t defaultValue = 0);
float GetPublicFloat32(const IPlayerCharacterData& data, int32_t hashedKey, float defaultValue = 0);
void SetServerBoolean(IPlayerCharacterData& data, int32_t hashedKey, bool value);
void SetServerInt32(IPlayerCharacterData& data, int32_t hashedKey, int32_t value);
void SetServerFloat32(IPlayerCharacterData& data, int32_t hashedKey, float value);
void SetPrivateBoolean(IPlayerCharacterData& data, int32_t hashedKey, bool value);
void SetPrivateInt32(IPlayerCharacterData& data, int32_t hashedKey, int32_t value);
void SetPrivateFloat32(IPlayerCharacterData& data, int32_t hashedKey, float value);
void SetPublicBoolean(IPlayerCharacterData& data, int32_t hashedKey, bool value);
void SetPublicInt32(IPlayerCharacterData& data, int32_t hashedKey, int32_t value);
void SetPublicFloat32(IPlayerCharacterData& data, int32_t hashedKey, float value);

}  // namespace PlayerCharacterDataExtensions

}  // namespace Korvane
