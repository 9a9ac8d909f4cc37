#pragma once

#include "game/entities/combat/base_damage_entity.h"

#include "engine/base/authored_event.h"

#include <unordered_set>
#include <vector>

namespace Engine {
class Collider;
class Collider2D;
class Rigidbody;
class Rigidbody2D;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

/// A thrown pooled body: pushed from the hand, passing through its thrower until it has left the thrower's body
/// (its colliders are triggers until then), bouncing afterwards, exploding when its life time is over. Only the
/// server's copy damages. Set-up clears the marks of its last throw first, so a reused body explodes afresh.
class ThrowableDamageEntity : public BaseDamageEntity {
public:
    bool canApplyDamageToUser = false;
    bool canApplyDamageToAllies = false;
    float destroyDelay = 0;
    Engine::AuthoredEvent<> onExploded;
    Engine::AuthoredEvent<> onDestroy;
    float explodeDistance = 0;

    Engine::Ref<Engine::Rigidbody> CacheRigidbody() const { return _cacheRigidbody; }
    Engine::Ref<Engine::Rigidbody2D> CacheRigidbody2D() const { return _cacheRigidbody2D; }
    bool IsExploded() const { return _isExploded; }
    bool Destroying() const { return _destroying; }
    bool ExittedThrower() const { return _exittedThrower; }
    bool ReadyToHitWalls() const { return _readyToHitWalls; }

    using BaseDamageEntity::Setup;
    virtual void Setup(EntityInfo instigator, CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                       uint8_t spreadIndex, DamageMap damageAmounts, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                       HitRegisterData hitRegisterData, float throwForce, float lifetime);
    virtual Engine::Ref<DamageableHitBox> FindTargetHitBox(Engine::SceneObject& other);
    virtual bool FindAndApplyDamage(Engine::SceneObject& other,
                                    std::unordered_set<Engine::ObjectId>& alreadyHitObjects);
    virtual void Explode();
    virtual void ExplodeApplyDamage();
    virtual void ProceedEnteringThrower(Engine::Transform& other, bool otherIsTrigger);
    virtual void ProceedExitingThrower(Engine::Transform& other);
    /// Makes the body's colliders solid (true) or triggers (false).
    void SetReadyToHitWalls(bool isReady);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnGetInstance() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

protected:
    void OnPushBack() override;

private:
    /// Whether `other` belongs to the thrower's body (false when the thrower is gone).
    bool IsThrowerRoot(const Engine::Transform& other, bool& throwerFound) const;
    void Stop();

    Engine::Ref<Engine::Rigidbody> _cacheRigidbody;
    Engine::Ref<Engine::Rigidbody2D> _cacheRigidbody2D;
    float _throwForce = 0;
    float _lifetime = 0;
    bool _isExploded = false;
    float _throwedTime = 0;
    bool _destroying = false;
    std::unordered_set<Engine::ObjectId> _alreadyHitObjects;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    std::vector<Engine::Ref<Engine::Collider2D>> _colliders2D;
    bool _exittedThrower = false;
    bool _readyToHitWalls = false;
};

}  // namespace Korvane
