/*
 * Converts rates into integer changes and passes them to the character's handlers. SetupByBuff
 * loads the rates of a buff, while a character's own recovery writes the public rate fields
 * directly. Apply then walks the five stats, lets the character validate the outcome and deals
 * damage over time last. What is left below one whole point stays in the private accumulators
 * until a later Apply or until Clear drops it.
 */
#include "game/entities/character/character_recovery_data.h"

#include "game/character/character_item.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/entity_info.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/rules/caches/record_caches.h"
#include "game/rules/gameplay_rule_types.h"

#include "engine/base/numbers.h"
#include "engine/base/random.h"
#include "engine/scene/transform.h"

namespace Korvane {

CharacterRecoveryData::CharacterRecoveryData(Engine::Ref<BaseCharacterEntity> characterEntity)
    : CharacterEntity(std::move(characterEntity))
{}

// Meant for fresh or cleared data: the recovery and decrease rates are added to what is there, so
// a second call would stack them, whereas the damage total starts again from zero.
void CharacterRecoveryData::SetupByBuff(const CharacterBuff& buff, const CalculatedBuff& calculatedBuff)
{
    _buff = buff;
    TotalDamageOverTime = 0;
    DamageOverTimes = calculatedBuff.GetDamageOverTimes();
    // Each element draws with its own random argument. The sum then stays fixed, so later Apply
    // calls share out one known total.
    for (const auto& [element, range] : DamageOverTimes)
        TotalDamageOverTime += range.Random(Engine::Random::Range(0, 255));

    // Splits a signed amount into two rates that are not negative: a recovery of -30 adds 30 to
    // the decrease, and zero touches neither.
    const auto addSigned = [](float value, float& recovering, float& decreasing) {
        if (value > 0)
            recovering += value;
        else if (value < 0)
            decreasing += -value;
    };
    addSigned(static_cast<float>(calculatedBuff.GetRecoveryHp()), RecoveryingHp, DecreasingHp);
    addSigned(static_cast<float>(calculatedBuff.GetRecoveryMp()), RecoveryingMp, DecreasingMp);
    addSigned(static_cast<float>(calculatedBuff.GetRecoveryStamina()), RecoveryingStamina, DecreasingStamina);
    addSigned(static_cast<float>(calculatedBuff.GetRecoveryFood()), RecoveryingFood, DecreasingFood);
    addSigned(static_cast<float>(calculatedBuff.GetRecoveryWater()), RecoveryingWater, DecreasingWater);
}

void CharacterRecoveryData::Apply(float rate)
{
    if (!CharacterEntity)
        return;
    BaseCharacterEntity& character = *CharacterEntity;
    // An empty buff stands for every source without an applier. Vehicle and summon effects are set
    // up this way too, so their changes carry no causer, weapon or skill.
    const bool isOwnRecovery = _buff == CharacterBuff::Empty;
    const EntityInfo causer = isOwnRecovery ? EntityInfo::Empty : _buff.BuffApplier();

    using Recover = void (BaseCharacterEntity::*)(const EntityInfo&, int32_t);
    // Describes one stat through member pointers, so a single loop serves all five. The
    // accumulators are references because the table is rebuilt on each call and the fractions must
    // outlive it; the rates are plain copies.
    struct Channel {
        int32_t (BaseCharacterEntity::*current)() const;
        int32_t (BaseCharacterEntity::*maximum)() const;
        float recovering;
        float decreasing;
        float& recoveringAccumulator;
        float& decreasingAccumulator;
        Recover onRecovery;
        Recover onDecrease;
    };
    Channel channels[] = {
        {&BaseCharacterEntity::CurrentHp, &BaseCharacterEntity::MaxHp, RecoveryingHp, DecreasingHp,
         _calculatingRecoveryingHp, _calculatingDecreasingHp, &BaseCharacterEntity::OnBuffHpRecovery,
         &BaseCharacterEntity::OnBuffHpDecrease},
        {&BaseCharacterEntity::CurrentMp, &BaseCharacterEntity::MaxMp, RecoveryingMp, DecreasingMp,
         _calculatingRecoveryingMp, _calculatingDecreasingMp, &BaseCharacterEntity::OnBuffMpRecovery,
         &BaseCharacterEntity::OnBuffMpDecrease},
        {&BaseCharacterEntity::CurrentStamina, &BaseCharacterEntity::MaxStamina, RecoveryingStamina, DecreasingStamina,
         _calculatingRecoveryingStamina, _calculatingDecreasingStamina, &BaseCharacterEntity::OnBuffStaminaRecovery,
         &BaseCharacterEntity::OnBuffStaminaDecrease},
        {&BaseCharacterEntity::CurrentFood, &BaseCharacterEntity::MaxFood, RecoveryingFood, DecreasingFood,
         _calculatingRecoveryingFood, _calculatingDecreasingFood, &BaseCharacterEntity::OnBuffFoodRecovery,
         &BaseCharacterEntity::OnBuffFoodDecrease},
        {&BaseCharacterEntity::CurrentWater, &BaseCharacterEntity::MaxWater, RecoveryingWater, DecreasingWater,
         _calculatingRecoveryingWater, _calculatingDecreasingWater, &BaseCharacterEntity::OnBuffWaterRecovery,
         &BaseCharacterEntity::OnBuffWaterDecrease},
    };
    for (Channel& channel : channels) {
        // A full stat gathers no recovery, so no stock builds up to be released at the first loss.
        // The amount is not cut to the missing part: with 3 points missing, a recovery of 10 is
        // still passed as 10.
        if ((character.*channel.current)() < (character.*channel.maximum)()) {
            const int32_t amount = Accumulate(channel.recoveringAccumulator, channel.recovering, rate);
            if (amount > 0)
                (character.*channel.onRecovery)(causer, amount);
        }
        // Reads the current value again, since the recovery above may just have raised it from
        // zero. An empty stat gathers no decrease.
        if ((character.*channel.current)() > 0) {
            const int32_t amount = Accumulate(channel.decreasingAccumulator, channel.decreasing, rate);
            if (amount > 0)
                (character.*channel.onDecrease)(causer, amount);
        }
    }
    character.ValidateRecovery(causer);
    // The handlers above may have killed the character or cleared the reference, so both are
    // tested again before damage is gathered.
    if (!CharacterEntity || character.CurrentHp() < 1)
        return;

    // With a total of 50 and a rate of 0.05, each call adds 2.5: the first deals 2, the second 3.
    const int32_t total = Accumulate(_calculatingTotalDamageOverTime, TotalDamageOverTime, rate);
    if (total <= 0)
        return;
    const CharacterItem weapon = isOwnRecovery ? CharacterItem::Empty : _buff.BuffApplierWeapon();
    const Engine::Ref<BaseSkill> skill =
        isOwnRecovery ? Engine::Ref<BaseSkill>{} : MemoryManager::CharacterBuffs().GetSkill(_buff);
    const int32_t skillLevel = isOwnRecovery ? 0 : _buff.level;
    // Hit handlers may read the HP before this tick as CurrentHp() + totalDamage: HP falls by exactly the total here.
    character.SetCurrentHp(character.CurrentHp() - total);
    // Comes after the HP change, which the handlers count on. The total is not cut to the HP left
    // either: 3 HP and a total of 5 pass -2 to the setter.
    character.ReceivedDamage(HitBoxPosition::None, character.GetTransform().Position(), causer, DamageOverTimes,
                             CombatAmountType::NormalDamage, total, weapon, skill, skillLevel, _buff, true);
}

// Keeps CharacterEntity, so the same object can serve on after a death. Unpaid fractions are
// dropped, and the empty buff turns it back into a source without an applier.
void CharacterRecoveryData::Clear()
{
    RecoveryingHp = RecoveryingMp = RecoveryingStamina = RecoveryingFood = RecoveryingWater = 0;
    DecreasingHp = DecreasingMp = DecreasingStamina = DecreasingFood = DecreasingWater = 0;
    TotalDamageOverTime = 0;
    DamageOverTimes.clear();
    _calculatingRecoveryingHp = _calculatingRecoveryingMp = _calculatingRecoveryingStamina = 0;
    _calculatingRecoveryingFood = _calculatingRecoveryingWater = 0;
    _calculatingDecreasingHp = _calculatingDecreasingMp = _calculatingDecreasingStamina = 0;
    _calculatingDecreasingFood = _calculatingDecreasingWater = 0;
    _calculatingTotalDamageOverTime = 0;
    _buff = CharacterBuff::Empty;
}

}  // namespace Korvane
