#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/missile_damage_entity.h"

namespace Korvane {

/// The missile kind: every peer that runs a launch flies its own pooled missile; the server applies its hits or
/// checks the owner's report of one for reach and speed. Until PrepareRelatesData has read the template, reports
/// are checked with a cast size and explode distance of 0.
class MissileDamageInfo : public BaseCustomDamageInfo {
public:
    /// A reported missile may appear this much faster than its speed.
    static constexpr double AcceptableSpeedRate = 1.05;

    bool hitOnlySelectedTarget = false;
    float missileDistance = 0;
    float missileSpeed = 0;
    AssetReferenceMissileDamageEntity remoteMissileDamageEntity;

    static Engine::Ref<BaseCustomDamageInfo> Make(const DamageInfo& source);

    const AssetReferenceMissileDamageEntity& RemoteMissileDamageEntity() const { return remoteMissileDamageEntity; }

    Engine::Task<> LaunchDamageEntity(Engine::Ref<BaseCharacterEntity> attacker, bool isLeftHand, CharacterItem weapon,
                                      int32_t simulateSeed, uint8_t triggerIndex, uint8_t spreadIndex,
                                      Engine::Vec3 fireSpreadRange, Engine::Ref<ActionDamageAmounts> damageAmounts,
                                      Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                      AimPosition aimPosition) override;
    Engine::Ref<Engine::Transform> GetDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand) override;
    float GetDistance() override { return missileDistance; }
    float GetFov() override { return 10; }
    bool IsHeadshotInstantDeath() override { return true; }
    /// Refuses a report beyond reach, one whose explosion lies too far from the struck box, one whose hit time is
    /// not after its launch time, and one whose missile would have flown faster than the acceptable rate.
    bool IsHitValid(const HitValidateData& hitValidateData, const HitRegisterData& hitData,
                    DamageableHitBox& hitBox) override;
    /// True unless the missile would have covered `dist` faster than `acceptableRate` times its speed.
    bool IsAcceptHitBetweenTime(double dist, int64_t launchTimestamp, int64_t hitTimestamp,
                                double acceptableRate) const;
    void PrepareRelatesData() override;
    void PrepareHitValidationData(const MissileDamageEntity* damageEntity);

private:
    MissileDamageEntity::HitDetectionMode _hitDetectionMode = MissileDamageEntity::HitDetectionMode::Raycast;
    float _sphereCastRadius = 0;
    Engine::Vec3 _boxCastSize{0.0f};
    float _explodeDistance = 0;
};

}  // namespace Korvane
