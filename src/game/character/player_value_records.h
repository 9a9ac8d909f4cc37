#pragma once

#include "game/character/character_item.h"
#include "game/data/character_stats.h"

#include "engine/base/binary.h"
#include "engine/base/ref.h"

#include <cstdint>
#include <string>

namespace Korvane {

/// Currencies that belong to one character.
struct CharacterCurrencies {
    int64_t softCurrency = 0;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const CharacterCurrencies&) const = default;
};

enum class CurrencyType : uint8_t {
    SoftCurrency = 0,
    HardCurrency = 1,
    FriendCurrency = 2,
    GuildCurrency = 3,
    EquipmentShard = 4,
    CharacterShard = 5,
    PetShard = 6,
    SkinShard = 7,
    GuildFund = 8,  ///< No field of UserCurrencies.
    IAP = 9,        ///< No field of UserCurrencies.
};

/// The owning user's currencies as carried with a character.
struct UserCurrencies {
    int64_t softCurrency = 0;
    int64_t hardCurrency = 0;
    int64_t friendCurrency = 0;
    int64_t guildCurrency = 0;
    int64_t equipmentShard = 0;
    int64_t characterShard = 0;
    int64_t petShard = 0;
    int64_t skinShard = 0;

    /// All eight amounts exactly 0; a negative amount counts as holding currency.
    bool NoCurrencies() const;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const UserCurrencies&) const = default;
};

/// The chosen appearance parts, each a data id.
struct CharacterAppearances {
    int32_t head = 0;
    int32_t headAccessory = 0;
    int32_t faceAccessory = 0;
    int32_t upper = 0;
    int32_t lower = 0;
    int32_t shoes = 0;

    /// "head_headAccessory_faceAccessory_upper_lower_shoes" in decimal.
    std::string ToString() const;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const CharacterAppearances&) const = default;
};

/// Benefits of the owning user, filled from the subscription service; a shared record (Engine::MakeShared) held by
/// reference from the player record, so copies of a character share it unless it is cloned.
class UserBenefits : public Engine::Object {
public:
    CharacterStats increaseCharacterStats;  ///< Added to the user's characters.
    bool enablePremiumBattlePass = false;
    bool enablePremiumDailyRewards = false;
    bool enablePremiumMonthlyRewards = false;
    bool enableSafeAreaGameEntering = false;

    /// A new record carrying every field; then the "Clone" extension hooks of this record run with the copy.
    Engine::Ref<UserBenefits> Clone();
};

/// One weapon set: an entry in each hand, empty entries when the hand holds nothing.
struct EquipWeapons {
    CharacterItem rightHand;
    CharacterItem leftHand;

    static const EquipWeapons Empty;

    EquipWeapons Clone(bool generateNewId = false) const;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const EquipWeapons&) const = default;
};

/// A keyed custom flag; the key is chosen by the caller, normally a hashed name.
struct CharacterDataBoolean {
    int32_t hashedKey = 0;
    bool value = false;

    static CharacterDataBoolean Create(int32_t hashedKey, bool value) { return {hashedKey, value}; }
    CharacterDataBoolean Clone() const { return *this; }
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const CharacterDataBoolean&) const = default;
};

struct CharacterDataInt32 {
    int32_t hashedKey = 0;
    int32_t value = 0;

    static CharacterDataInt32 Create(int32_t hashedKey, int32_t value) { return {hashedKey, value}; }
    CharacterDataInt32 Clone() const { return *this; }
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const CharacterDataInt32&) const = default;
};

struct CharacterDataFloat32 {
    int32_t hashedKey = 0;
    float value = 0;

    static CharacterDataFloat32 Create(int32_t hashedKey, float value) { return {hashedKey, value}; }
    CharacterDataFloat32 Clone() const { return *this; }
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const CharacterDataFloat32&) const = default;
};

}  // namespace Korvane
