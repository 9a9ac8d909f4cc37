/*
 * Holds the settings of a thrown body and answers the questions about reach, angle and hits that
 * the base damage class asks, mostly with constants.
 */
#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/entities/combat/damage_info.h"

namespace Korvane {

/// The grenade kind: every peer that runs a throw throws its own pooled body; only the server's copy damages, so
/// throws are neither reported nor validated.
class ThrowableDamageInfo : public BaseCustomDamageInfo {
public:
    // Make copies these three fields one by one, so a new setting must be added there too or it
    // keeps its default.
    float throwForce = 0;
    float throwableLifeTime = 0;
    AssetReferenceThrowableDamageEntity remoteThrowableDamageEntity;

    static Engine::Ref<BaseCustomDamageInfo> Make(const DamageInfo& source);

    const AssetReferenceThrowableDamageEntity& RemoteThrowableDamageEntity() const
    {
        return remoteThrowableDamageEntity;
    }

    Engine::Task<> LaunchDamageEntity(Engine::Ref<BaseCharacterEntity> attacker, bool isLeftHand, CharacterItem weapon,
                                      int32_t simulateSeed, uint8_t triggerIndex, uint8_t spreadIndex,
                                      Engine::Vec3 fireSpreadRange, Engine::Ref<ActionDamageAmounts> damageAmounts,
                                      Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                      AimPosition aimPosition) override;
    Engine::Ref<Engine::Transform> GetDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand) override;
    // An estimate from the force alone: a force of 20 gives 10. Mass, gravity and life time play
    // no part.
    float GetDistance() override { return throwForce * 0.5f; }
    // Fixed, whatever the force or life time.
    float GetFov() override { return 10; }
    bool IsHeadshotInstantDeath() override { return false; }
    bool IsHitValid(const HitValidateData&, const HitRegisterData&, DamageableHitBox&) override { return true; }
};

}  // namespace Korvane
