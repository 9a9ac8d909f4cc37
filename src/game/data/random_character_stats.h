#pragma once

#include <cstdint>

namespace Engine {
class SeededRandom;
}

// The 29 stats that can be rolled, as (Name, field stem), in the order of CharacterStats.
// clang-format off
#define KORVANE_RANDOM_CHARACTER_STATS(X) \
    X(Hp, hp) \
    X(HpRecovery, hpRecovery) \
    X(HpLeechRate, hpLeechRate) \
    X(Mp, mp) \
    X(MpRecovery, mpRecovery) \
    X(MpLeechRate, mpLeechRate) \
    X(Stamina, stamina) \
    X(StaminaRecovery, staminaRecovery) \
    X(StaminaLeechRate, staminaLeechRate) \
    X(Food, food) \
    X(Water, water) \
    X(Accuracy, accuracy) \
    X(Evasion, evasion) \
    X(CriRate, criRate) \
    X(CriDmgRate, criDmgRate) \
    X(BlockRate, blockRate) \
    X(BlockDmgRate, blockDmgRate) \
    X(MoveSpeed, moveSpeed) \
    X(AtkSpeed, atkSpeed) \
    X(WeightLimit, weightLimit) \
    X(SlotLimit, slotLimit) \
    X(SoftCurrencyRate, softCurrencyRate) \
    X(ExpRate, expRate) \
    X(ItemDropRate, itemDropRate) \
    X(JumpHeight, jumpHeight) \
    X(HeadDamageAbsorbs, headDamageAbsorbs) \
    X(BodyDamageAbsorbs, bodyDamageAbsorbs) \
    X(FallDamageAbsorbs, fallDamageAbsorbs) \
    X(GravityRate, gravityRate)
// clang-format on

namespace Korvane {

/// Randomly rolled stat bonuses: for each stat a range and a chance. A stat is rolled as its Apply operation and,
/// only when that is true, its GetRandomed operation, both from the caller's seeded generator; so the number of
/// draws depends on the outcomes, and every peer that walks the stats in the same order gets the same bonus.
struct RandomCharacterStats {
#define KORVANE_RANDOM_STAT_FIELDS(Name, stem) \
    float min##Name = 0;                       \
    float max##Name = 0;                       \
    float stem##ApplyRate = 0;
    KORVANE_RANDOM_CHARACTER_STATS(KORVANE_RANDOM_STAT_FIELDS)
#undef KORVANE_RANDOM_STAT_FIELDS

    // Apply<Stat>: the next double is at most the apply rate (a rate of 1 always applies).
    // GetRandomed<Stat>: min + (max - min) * next double; max is exclusive.
#define KORVANE_RANDOM_STAT_OPERATIONS(Name, stem)        \
    bool Apply##Name(Engine::SeededRandom& random) const; \
    float GetRandomed##Name(Engine::SeededRandom& random) const;
    KORVANE_RANDOM_CHARACTER_STATS(KORVANE_RANDOM_STAT_OPERATIONS)
#undef KORVANE_RANDOM_STAT_OPERATIONS
};

}  // namespace Korvane
