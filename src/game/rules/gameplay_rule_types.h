#pragma once

#include <cstdint>

namespace Korvane {

/// Why a player died, as the death handling tells the rule.
enum class DeadPunishmentType : std::uint8_t {
    Unspecified = 0,
    PK = 1,
    Duel = 2,
};

/// What a combat number shows. Travels as one byte; the values are fixed.
enum class CombatAmountType : std::uint8_t {
    Miss = 0,
    NormalDamage = 1,
    CriticalDamage = 2,
    BlockedDamage = 3,
    HpRecovery = 4,
    MpRecovery = 5,
    StaminaRecovery = 6,
    FoodRecovery = 7,
    WaterRecovery = 8,
    HpDecrease = 9,
    MpDecrease = 10,
    StaminaDecrease = 11,
    FoodDecrease = 12,
    WaterDecrease = 13,
    HpLeech = 14,
    MpLeech = 15,
    StaminaLeech = 16,
    FallDamage = 17,
    Immune = 18,
};

/// Where a reward came from. Travels as one byte; the values are fixed.
enum class RewardGivenType : std::uint8_t {
    None = 0,
    KillMonster = 1,
    PartyShare = 2,
    Quest = 3,
    Harvestable = 4,
    Crafting = 5,
    Dealing = 6,
    NpcShop = 7,
    PlayerDrop = 8,
    PlayerDead = 9,
    BuildingDrop = 10,
    BuildingDestroyed = 11,
    Vending = 12,
    GM = 13,
};

}  // namespace Korvane
