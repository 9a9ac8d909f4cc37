#pragma once

#include "game/character/character_buff.h"
#include "game/data/game_data_helpers.h"

#include "engine/base/ref.h"

#include <cstdint>

namespace Korvane {

class BaseCharacterEntity;
class CalculatedBuff;

/// Turns fractional recovery, decrease and damage-over-time rates into whole changes of one character. Amounts count
/// per unit of rate: the character's own recovery passes seconds, a buff passes the share of its duration that
/// elapsed. Fractions carry over between calls. Server only: the changes go through the character's buff handlers.
class CharacterRecoveryData {
public:
    explicit CharacterRecoveryData(Engine::Ref<BaseCharacterEntity> characterEntity);

    Engine::Ref<BaseCharacterEntity> CharacterEntity;
    float RecoveryingHp = 0;
    float RecoveryingMp = 0;
    float RecoveryingStamina = 0;
    float RecoveryingFood = 0;
    float RecoveryingWater = 0;
    float DecreasingHp = 0;
    float DecreasingMp = 0;
    float DecreasingStamina = 0;
    float DecreasingFood = 0;
    float DecreasingWater = 0;
    float TotalDamageOverTime = 0;
    DamageMap DamageOverTimes;

    /// Takes the buff's totals; the damage-over-time total is drawn once here.
    void SetupByBuff(const CharacterBuff& buff, const CalculatedBuff& calculatedBuff);
    void Apply(float rate);
    void Clear();
    const CharacterBuff& Buff() const { return _buff; }

    /// Adds amount x rate to the accumulator and takes out its whole part (never negative).
    static int32_t Accumulate(float& accumulator, float amount, float rate);

private:
    float _calculatingRecoveryingHp = 0;
    float _calculatingRecoveryingMp = 0;
    float _calculatingRecoveryingStamina = 0;
    float _calculatingRecoveryingFood = 0;
    float _calculatingRecoveryingWater = 0;
    float _calculatingDecreasingHp = 0;
    float _calculatingDecreasingMp = 0;
    float _calculatingDecreasingStamina = 0;
    float _calculatingDecreasingFood = 0;
    float _calculatingDecreasingWater = 0;
    float _calculatingTotalDamageOverTime = 0;
    CharacterBuff _buff;
};

}  // namespace Korvane
