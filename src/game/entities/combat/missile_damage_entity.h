#pragma once

#include "game/entities/combat/base_damage_entity.h"

#include "engine/base/authored_event.h"
#include "engine/base/vector.h"

#include <optional>
#include <unordered_set>

namespace Engine {
class Collider;
class Collider2D;
class SceneObject;
}  // namespace Engine

namespace Korvane {

class IDamageableEntity;

/// A pooled missile that flies straight along its facing at a fixed speed for a limited distance, sweeping the
/// stretch it covered each frame; it strikes what that stretch met first, from the point where it met it (however long
/// the frame), damaging an acceptable hit box or exploding and damaging all around it.
/// Set-up clears the marks of its last flight first, so a reused copy flies (or explodes) afresh.
class MissileDamageEntity : public BaseDamageEntity {
public:
    enum class HitDetectionMode : int32_t { Raycast = 0, SphereCast = 1, BoxCast = 2 };
    static constexpr int HitBufferSize = 8;

    HitDetectionMode hitDetectionMode = HitDetectionMode::Raycast;
    float sphereCastRadius = 1;
    Engine::Vec3 boxCastSize{1.0f};
    float destroyDelay = 0;
    Engine::AuthoredEvent<> onExploded;
    Engine::AuthoredEvent<> onDestroy;
    /// 0 or less: no explosion, the missile damages what it hits directly.
    float explodeDistance = 0;

    bool IsExploded() const { return _isExploded; }
    void SetIsExploded(bool value) { _isExploded = value; }
    bool Destroying() const { return _destroying; }
    void SetDestroying(bool value) { _destroying = value; }
    float MissileDuration() const { return _missileDuration; }
    Engine::Ref<IDamageableEntity> LockingTarget() const { return _lockingTarget; }

    using BaseDamageEntity::Setup;
    virtual void Setup(EntityInfo instigator, CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                       uint8_t spreadIndex, DamageMap damageAmounts, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                       HitRegisterData hitRegisterData, float missileDistance, float missileSpeed,
                       Engine::Ref<IDamageableEntity> lockingTarget);
    virtual void HitDetect();
    virtual void TriggerEnter(Engine::SceneObject& other);
    virtual Engine::Ref<DamageableHitBox> FindTargetHitBox(Engine::SceneObject& other, bool checkLockingTarget);
    virtual bool FindAndApplyDamage(Engine::SceneObject& other, bool checkLockingTarget,
                                    std::unordered_set<Engine::ObjectId>& alreadyHitObjects);
    virtual void Explode();
    virtual void ExplodeApplyDamage();

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void OnPushBack() override;
    /// The time-out step: explodes and leaves for the pool once the flight time is over; true when it did.
    bool StepTimeOut();
    /// Explode, return to the pool after destroyDelay, mark destroying.
    void Stop(bool explode);
    /// Moves along the facing (3D) or against the up axis (2D) by speed x frame time.
    void Advance();

    float _missileDistance = 0;
    float _missileSpeed = 0;
    Engine::Ref<IDamageableEntity> _lockingTarget;
    float _launchTime = 0;
    float _missileDuration = 0;
    std::optional<Engine::Vec3> _previousPosition;
    std::unordered_set<Engine::ObjectId> _alreadyHitObjects;
    bool _isExploded = false;
    bool _destroying = false;
};

/// A missile that locks on to a target (its launcher's, or the nearest acceptable one in reach) and turns towards
/// it while it flies.
class HomingMissileDamageEntity : public MissileDamageEntity {
public:
    float seekDelay = 0;
    float seekTargetDetectDistance = 0;
    /// Degrees: the cone in which it steers.
    float seekAngle = 360;
    float seekDamping = 10;

    virtual float SeekDirection() const;
    void Update() override;

private:
    void Steer();
};

namespace MissileDamageEntityUtils {
float UnscaledNow();
bool IsDimension2D();
}  // namespace MissileDamageEntityUtils

}  // namespace Korvane
