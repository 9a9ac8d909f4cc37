/*
 * Registers the game data that a buff refers to and describes the buff's fields to the engine.
 * Buff is a plain struct embedded in other data, so its registration runs only when it is called
 * explicitly.
 */
#include "game/data/buff.h"

#include "engine/base/describe.h"
#include "game/data/attribute.h"
#include "game/data/damage_element.h"
#include "game/data/status_effect.h"
#include "game/instance/game_instance.h"

namespace Korvane {

void Buff::PrepareRelatesData() const
{
    GameInstance::AddAttributes(increaseAttributes);
    // The rate list is registered separately because it may name attributes that the flat list
    // does not.
    GameInstance::AddAttributes(increaseAttributesRate);
    // Resistances, armours and damages are different entry types, yet all of them lead to damage
    // elements, hence the same call for each.
    GameInstance::AddDamageElements(increaseResistances);
    GameInstance::AddDamageElements(increaseArmors);
    GameInstance::AddDamageElements(increaseDamages);
    // The four lists differ in who receives the effect and in whether the carrier attacks or is
    // attacked; registration treats them alike.
    GameInstance::AddStatusEffects(selfStatusEffectsWhenAttacking);
    GameInstance::AddStatusEffects(enemyStatusEffectsWhenAttacking);
    GameInstance::AddStatusEffects(selfStatusEffectsWhenAttacked);
    GameInstance::AddStatusEffects(enemyStatusEffectsWhenAttacked);
}

// The names must match the struct's members, so renaming a field means changing it here too.
DESCRIBE_RECORD(Buff,
                FIELDS(tag, restrictTags, enableApplyChance, applyChance, increaseStats, increaseStatsRate,
                       increaseAttributes, increaseAttributesRate, increaseResistances, increaseArmors,
                       increaseArmorsRate, increaseDamages, increaseDamagesRate, increaseStatusEffectResistances,
                       duration, recoveryHp, recoveryMp, recoveryStamina, recoveryFood, recoveryWater, buffRemovals,
                       damageOverTimes, willDamageEverySeconds, ailment, disableHpRegen, disallowMove, disallowSprint,
                       disallowWalk, disallowJump, disallowDash, disallowCrouch, disallowCrawl, disallowAttack,
                       disallowUseSkill, disallowUseItem, freezeAnimation, removeBuffWhenAttackChance,
                       removeBuffWhenAttackedChance, removeBuffWhenUseSkillChance, removeBuffWhenUseItemChance,
                       removeBuffWhenPickupItemChance, isHide, isRevealsHide, isBlind, muteFootstepSound,
                       selfStatusEffectsWhenAttacking, enemyStatusEffectsWhenAttacking, selfStatusEffectsWhenAttacked,
                       enemyStatusEffectsWhenAttacked, doNotRemoveOnDead, isExtendDuration, maxStack, remoteEffects));

}  // namespace Korvane
