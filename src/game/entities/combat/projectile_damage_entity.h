#pragma once

#include "game/entities/combat/missile_damage_entity.h"

#include "engine/base/authored_event.h"

#include <cstdint>
#include <memory>

namespace Korvane {

class FxCollection;

/// A missile with a velocity of its own: it may fall under gravity, leave at an angle and work out the launch
/// speed that carries it to its aim point. It sweeps in 3D against its own hit layers. A launch speed that cannot
/// be worked out (no real root) keeps the given speed; a projectile that does not move still leaves once its
/// flight time is over.
class ProjectileDamageEntity : public MissileDamageEntity {
public:
    ProjectileDamageEntity();
    ~ProjectileDamageEntity() override;

    Engine::AuthoredEvent<> onProjectileDisappear;
    uint32_t hitLayers = 0;
    Engine::Ref<Engine::SceneObject> projectileObject;
    bool hasGravity = false;
    /// Zero: the engine's gravity.
    Engine::Vec3 customGravity{0.0f};
    bool useAngle = false;
    /// Degrees.
    float angle = 0;
    bool recalculateSpeed = false;
    float recalculateSpeedMuliply = 0.5f;
    bool instantiateImpact = false;
    Engine::Ref<Engine::SceneObject> impactEffect;
    bool useNormal = false;
    bool stickToHitObject = false;
    bool instantiateDisappear = false;
    Engine::Ref<Engine::SceneObject> disappearEffect;

    Engine::Vec3 BulletVelocity() const { return _bulletVelocity; }
    Engine::Vec3 Gravity() const;

    using MissileDamageEntity::Setup;
    void Setup(EntityInfo instigator, CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
               uint8_t spreadIndex, DamageMap damageAmounts, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
               HitRegisterData hitRegisterData, float missileDistance, float missileSpeed,
               Engine::Ref<IDamageableEntity> lockingTarget) override;
    void HitDetect() override;
    void Update() override;
    void OnDestroy() override;
    virtual void NoImpact();
    virtual void Impact(Engine::SceneObject& hitted);
    virtual void OnHit(Engine::SceneObject& hitted);

    /// Degrees are radians here: the speed at which a body launched at `angle` reaches a point `distance` away and
    /// `yOffset` higher under `gravity`.
    static float LaunchSpeed(float distance, float yOffset, float gravity, float angle);

protected:
    void OnPushBack() override;

private:
    Korvane::FxCollection& ProjectileFx();
    Korvane::FxCollection& ImpactFx();
    Korvane::FxCollection& DisappearFx();

    std::unique_ptr<Korvane::FxCollection> _projectileFx;
    std::unique_ptr<Korvane::FxCollection> _impactFx;
    std::unique_ptr<Korvane::FxCollection> _disappearFx;
    Engine::Vec3 _initialPosition{0.0f};
    Engine::Vec3 _defaultImpactEffectPosition{0.0f};
    Engine::Vec3 _bulletVelocity{0.0f};
    Engine::Vec3 _normal{0.0f};
    Engine::Vec3 _hitPos{0.0f};
};

}  // namespace Korvane
