#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/core/incremental_values.h"
#include "game/data/amounts.h"
#include "game/data/buff_removal.h"
#include "game/data/buff_type.h"
#include "game/data/character_stats.h"

#include <string>
#include <vector>

namespace Korvane {

/// The authored settings of a timed change to a character, embedded in the skill, item, guild skill or status
/// effect that grants it. Values are read at the buff's level (see BuffExtensions). A duration of 0 or less makes
/// the buff instant: its recoveries apply once.
struct Buff {
    std::string tag;  ///< Not applied while a carried buff lists this tag in its restrictTags.
    std::vector<std::string> restrictTags;
    bool enableApplyChance = false;
    IncrementalFloat applyChance;  ///< At the receiver's level; applied when a draw in [0, 1] is at most it.
    CharacterStatsIncremental increaseStats;
    CharacterStatsIncremental increaseStatsRate;
    std::vector<AttributeIncremental> increaseAttributes;
    std::vector<AttributeIncremental> increaseAttributesRate;
    std::vector<ResistanceIncremental> increaseResistances;
    std::vector<ArmorIncremental> increaseArmors;
    std::vector<ArmorIncremental> increaseArmorsRate;
    std::vector<DamageIncremental> increaseDamages;
    std::vector<DamageIncremental> increaseDamagesRate;
    std::vector<StatusEffectResistanceIncremental> increaseStatusEffectResistances;
    IncrementalFloat duration;
    IncrementalInt recoveryHp;  ///< Restored over the whole duration.
    IncrementalInt recoveryMp;
    IncrementalInt recoveryStamina;
    IncrementalInt recoveryFood;
    IncrementalInt recoveryWater;
    std::vector<BuffRemoval> buffRemovals;
    std::vector<DamageIncremental> damageOverTimes;
    bool willDamageEverySeconds = false;  ///< Status effects: full recoveries at every update.
    AilmentPresets ailment = AilmentPresets::None;
    bool disableHpRegen = false;
    bool disallowMove = false;
    bool disallowSprint = false;
    bool disallowWalk = false;
    bool disallowJump = false;
    bool disallowDash = false;
    bool disallowCrouch = false;
    bool disallowCrawl = false;
    bool disallowAttack = false;
    bool disallowUseSkill = false;
    bool disallowUseItem = false;
    bool freezeAnimation = false;
    IncrementalFloat removeBuffWhenAttackChance;
    IncrementalFloat removeBuffWhenAttackedChance;
    IncrementalFloat removeBuffWhenUseSkillChance;
    IncrementalFloat removeBuffWhenUseItemChance;
    IncrementalFloat removeBuffWhenPickupItemChance;
    bool isHide = false;
    bool isRevealsHide = false;
    bool isBlind = false;
    bool muteFootstepSound = false;
    std::vector<StatusEffectApplying> selfStatusEffectsWhenAttacking;
    std::vector<StatusEffectApplying> enemyStatusEffectsWhenAttacking;
    std::vector<StatusEffectApplying> selfStatusEffectsWhenAttacked;
    std::vector<StatusEffectApplying> enemyStatusEffectsWhenAttacked;
    bool doNotRemoveOnDead = false;
    bool isExtendDuration = false;
    IncrementalInt maxStack;
    std::vector<AssetReferenceGameEffect> remoteEffects;  ///< The visual effects shown on the carrier.

    const std::vector<AssetReferenceGameEffect>& RemoteEffects() const { return remoteEffects; }

    /// Registers the attributes, damage elements and status effects that the buff names, in that order.
    void PrepareRelatesData() const;
};

}  // namespace Korvane
