#pragma once

#include "game/entities/combat/damage_info.h"

#include <string>
#include <vector>

namespace Korvane {

/// Where a shot's effect plays: the surface tag, the point and its normal.
struct ImpactEffectPlayingData {
    std::string tag;
    Engine::Vec3 point{0.0f};
    Engine::Vec3 normal{0.0f};
};

/// The firearm kind: a straight ray from the weapon's muzzle that damages (server) or reports (owning client) the
/// hit boxes it crosses, passing through `pierceThroughEntities` hits. The server checks a reported hit against the
/// shot's hit count and the obstacles between muzzle and hit point.
class RaycastDamageInfo : public BaseCustomDamageInfo {
public:
    float missileDistance = 0;
    float missileSpeed = 0;
    uint8_t pierceThroughEntities = 0;
    Engine::Ref<Korvane::ImpactEffects> impactEffects;
    AssetReferenceProjectileEffect remoteProjectEffect;

    /// What one shot leaves for its tracer: where it starts, how far it flies and the impacts it plays on the way.
    struct Shot {
        Engine::Vec3 origin{0.0f};
        Engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float tracerDistance = 0;
        std::vector<ImpactEffectPlayingData> impacts;
        int32_t damagedOrReported = 0;
    };

    static Engine::Ref<BaseCustomDamageInfo> Make(const DamageInfo& source);

    Engine::Task<> LaunchDamageEntity(Engine::Ref<BaseCharacterEntity> attacker, bool isLeftHand, CharacterItem weapon,
                                      int32_t simulateSeed, uint8_t triggerIndex, uint8_t spreadIndex,
                                      Engine::Vec3 fireSpreadRange, Engine::Ref<ActionDamageAmounts> damageAmounts,
                                      Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                      AimPosition aimPosition) override;
    Engine::Ref<Engine::Transform> GetDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand) override;
    float GetDistance() override { return missileDistance; }
    float GetFov() override { return 10; }
    bool IsHitValid(const HitValidateData& hitValidateData, const HitRegisterData& hitData,
                    DamageableHitBox& hitBox) override;
    bool IsHeadshotInstantDeath() override { return true; }

    /// Casts one shot at once and handles its hits as the attacker's role asks; the launch uses it.
    Shot CastShot(BaseCharacterEntity& attacker, bool isLeftHand, const CharacterItem& weapon, int32_t simulateSeed,
                  uint8_t triggerIndex, uint8_t spreadIndex, Engine::Vec3 fireSpreadRange,
                  const ActionDamageAmounts& damageAmounts, const Engine::Ref<BaseSkill>& skill, int32_t skillLevel,
                  const AimPosition& aimPosition);
};

}  // namespace Korvane
