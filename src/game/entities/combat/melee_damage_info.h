#pragma once

#include "game/entities/combat/damage_info.h"

#include <string>

namespace Korvane {

/// A swing: everything damageable in a sphere in front of the attacker and inside the swing's field of view is
/// struck at once (or one victim, preferring the selected target). The server applies the damage of its own
/// attackers; the owning client of a remote-owned attacker reports its hits.
class MeleeDamageInfo : public BaseCustomDamageInfo {
public:
    bool hitOnlySelectedTarget = false;
    float hitDistance = 0;
    /// How far behind the damage position the sphere's centre lies; also added to the radius.
    float originOffsets = 1;
    /// Degrees.
    float hitFov = 0;
    Engine::Ref<Korvane::ImpactEffects> impactEffects;

    static Engine::Ref<BaseCustomDamageInfo> Make(const DamageInfo& source);

    Engine::Task<> LaunchDamageEntity(Engine::Ref<BaseCharacterEntity> attacker, bool isLeftHand, CharacterItem weapon,
                                      int32_t simulateSeed, uint8_t triggerIndex, uint8_t spreadIndex,
                                      Engine::Vec3 fireSpreadRange, Engine::Ref<ActionDamageAmounts> damageAmounts,
                                      Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                      AimPosition aimPosition) override;
    Engine::Ref<Engine::Transform> GetDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand) override;
    float GetDistance() override { return hitDistance; }
    float GetFov() override { return hitFov; }
    bool IsHitValid(const HitValidateData& hitValidateData, const HitRegisterData& hitData,
                    DamageableHitBox& hitBox) override;

    /// Plays the impact effect of one struck hit box at the centre of its bounds, turned so that its up axis points
    /// horizontally away from `damagePosition` (the swing's sphere centre). Nothing without impact effects.
    void PlayMeleeImpactEffect(BaseCharacterEntity& attacker, const std::string& tag, DamageableHitBox& hitBox,
                               Engine::Vec3 damagePosition);
    /// Looks along the world up axis with the horizontal direction from the damage position to the effect as its up
    /// (any up when the two lie on one vertical line).
    static Engine::Quat ImpactRotation(Engine::Vec3 damagePosition, Engine::Vec3 effectPosition);

    /// The swing itself; returns how many hit boxes it struck.
    int32_t Swing(BaseCharacterEntity& attacker, bool isLeftHand, const CharacterItem& weapon, int32_t simulateSeed,
                  uint8_t triggerIndex, uint8_t spreadIndex, Engine::Vec3 fireSpreadRange,
                  const ActionDamageAmounts& damageAmounts, const Engine::Ref<BaseSkill>& skill, int32_t skillLevel,
                  const AimPosition& aimPosition);
};

}  // namespace Korvane
