/*
 * Flies a pooled projectile step by step under its own velocity until it hits something or runs
 * out. Setup fixes start point, velocity and effect state; Update then adds gravity, sweeps the
 * stretch already flown and moves on. A hit passes from HitDetect through Impact, which settles
 * direct damage, to OnHit, which shows the effect, explodes and returns the object; a spent flight
 * ends in NoImpact. Both endings set _destroying, which halts later updates and sweeps.
 */
#include "game/entities/combat/projectile_damage_entity.h"

#include "game/entities/activatable_entity.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/models/effects/fx_collection.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <array>
#include <cmath>

namespace Korvane {

namespace projectile_damage_entity_cpp {

constexpr Engine::Vec3 Forward{0.0f, 0.0f, 1.0f};
constexpr Engine::Vec3 Up{0.0f, 1.0f, 0.0f};

}  // namespace projectile_damage_entity_cpp

// Defined here because the header only forward-declares FxCollection, and destroying the
// unique_ptr members needs the full type.
ProjectileDamageEntity::ProjectileDamageEntity() = default;
ProjectileDamageEntity::~ProjectileDamageEntity() = default;

Korvane::FxCollection& ProjectileDamageEntity::ProjectileFx()
{
    // Built on first use and kept until OnDestroy, so relaunches reuse it. Callers test
    // projectileObject first, since it is dereferenced here.
    if (!_projectileFx) {
        _projectileFx = std::make_unique<Korvane::FxCollection>(*projectileObject);
        _projectileFx->InitPrefab();
    }
    return *_projectileFx;
}

Korvane::FxCollection& ProjectileDamageEntity::ImpactFx()
{
    if (!_impactFx)
        _impactFx = std::make_unique<Korvane::FxCollection>(*impactEffect);
    return *_impactFx;
}

Korvane::FxCollection& ProjectileDamageEntity::DisappearFx()
{
    if (!_disappearFx)
        _disappearFx = std::make_unique<Korvane::FxCollection>(*disappearEffect);
    return *_disappearFx;
}

Engine::Vec3 ProjectileDamageEntity::Gravity() const
{
    if (!hasGravity)
        return Engine::Vec3(0.0f);
    // Compares the squared length, so a vector shorter than 0.00001 counts as zero; only
    // hasGravity turns falling off.
    if (glm::dot(customGravity, customGravity) < 1e-10f)
        return Engine::Physics::Gravity();
    return customGravity;
}

float ProjectileDamageEntity::LaunchSpeed(float distance, float yOffset, float gravity, float angle)
{
    // With distance 10, yOffset 0, gravity 10 and angle pi/4, about 37.6 is divided by about 3.76,
    // giving a speed of 10.
    return std::sqrt(gravity) * distance * std::sqrt(1 / std::cos(angle)) /
           std::sqrt(2 * distance * std::sin(angle) + 2 * yOffset * std::cos(angle));
}

void ProjectileDamageEntity::Setup(EntityInfo instigator, CharacterItem weapon, int32_t simulateSeed,
                                   uint8_t triggerIndex, uint8_t spreadIndex, DamageMap damageAmounts,
                                   Engine::Ref<BaseSkill> skill, int32_t skillLevel, HitRegisterData hitRegisterData,
                                   float missileDistance, float missileSpeed,
                                   Engine::Ref<IDamageableEntity> lockingTarget)
{
    MissileDamageEntity::Setup(std::move(instigator), std::move(weapon), simulateSeed, triggerIndex, spreadIndex,
                               std::move(damageAmounts), std::move(skill), skillLevel, std::move(hitRegisterData),
                               missileDistance, missileSpeed, lockingTarget);
    Engine::Transform& transform = GetTransform();
    _initialPosition = transform.Position();
    if (projectileObject) {
        projectileObject->SetActive(true);
        ProjectileFx().Play();
    }
    // A built-in effect may still show from the last flight, so it is hidden and stopped. Its
    // local position is saved for OnPushBack. With instantiateImpact the object is only a template
    // for copies and stays untouched.
    if (impactEffect && !instantiateImpact) {
        impactEffect->SetActive(false);
        ImpactFx().Stop();
        _defaultImpactEffectPosition = impactEffect->GetTransform().LocalPosition();
    }
    if (disappearEffect && !instantiateDisappear) {
        disappearEffect->SetActive(false);
        DisappearFx().Stop();
    }

    Engine::Vec3 aimPoint = _initialPosition + transform.Forward() * (missileDistance * 0.5f);
    if (lockingTarget && lockingTarget->CurrentHp() > 0)
        if (Engine::Ref<BaseGameEntity> target = lockingTarget->Entity())
            aimPoint = target->GetTransform().Position();

    float speed = missileSpeed;
    // Worked out before the tilt below, because f reads the untilted forward direction. With a
    // level forward, d 10, gravity of length 10, angle 45 and the default multiplier 0.5, the root
    // formula gives 10 and the multiplier halves it to 5.
    if (recalculateSpeed) {
        const float d = glm::distance(_initialPosition, aimPoint);
        const float theta = glm::radians(angle);
        const float f = transform.Forward().y;
        const float computed = recalculateSpeedMuliply * d * std::sqrt(glm::length(Gravity())) *
                               std::sqrt(1 / std::cos(theta)) /
                               std::sqrt(2 * d * std::sin(theta) - 2 * f * std::cos(theta));
        // The root has no real value for every angle (0 degrees on level ground divides by zero): keep the given
        // speed rather than fly at an infinite or undefined one.
        if (std::isfinite(computed))
            speed = computed;
    }
    // The tilt must precede the velocity, which takes its direction from the forward axis; angle
    // 30 turns pitch 0 into -30.
    if (useAngle) {
        Engine::Vec3 euler = transform.EulerAngles();
        euler.x -= angle;
        transform.SetEulerAngles(euler);
    }
    _bulletVelocity = transform.Forward() * speed;
}

void ProjectileDamageEntity::Update()
{
    if (_destroying)
        return;
    const float dt = Engine::Time::DeltaTime();
    if (hasGravity)
        _bulletVelocity += Gravity() * dt;
    // Sweeps up to where the projectile stands now, so whatever lies in this frame's step is found
    // on the next update. A hit may end the flight, hence the second test of _destroying.
    HitDetect();
    if (_destroying)
        return;
    Engine::Transform& transform = GetTransform();
    if (glm::dot(_bulletVelocity, _bulletVelocity) > 0)
        transform.SetForward(glm::normalize(_bulletVelocity));
    transform.SetPosition(transform.Position() + _bulletVelocity * dt);
    const bool flownOut = glm::distance(_initialPosition, transform.Position()) > _missileDistance;
    const bool timedOut = MissileDamageEntityUtils::UnscaledNow() - _launchTime >= _missileDuration;
    // One at rest never flies out of range; it still goes back to its pool once its flight time is over.
    const bool atRest = glm::dot(_bulletVelocity, _bulletVelocity) <= 0;
    // Time alone does not end a moving flight: one that leaves its range early flies on until its
    // time is up, and one still in range flies on past it.
    if (timedOut && (flownOut || atRest))
        NoImpact();
}

void ProjectileDamageEntity::HitDetect()
{
    if (_destroying || !_previousPosition)
        return;
    const Engine::Vec3 current = GetTransform().Position();
    const Engine::Vec3 delta = current - *_previousPosition;
    const float length = glm::length(delta);
    const Engine::Vec3 direction = length > 0 ? delta / length : Engine::Vec3(0.0f);
    std::array<Engine::RaycastHit, HitBufferSize> hits;
    int count = 0;
    // The box cast takes half extents, so a boxCastSize of 2 is passed as 1.
    if (hitDetectionMode == HitDetectionMode::SphereCast)
        count = Engine::Physics::SphereCastNonAlloc(*_previousPosition, sphereCastRadius, direction, hits, length,
                                                    hitLayers);
    else if (hitDetectionMode == HitDetectionMode::BoxCast)
        count = Engine::Physics::BoxCastNonAlloc(*_previousPosition, boxCastSize * 0.5f, direction, hits,
                                                 GetTransform().Rotation(), length, hitLayers);
    else
        count = Engine::Physics::RaycastNonAlloc(*_previousPosition, direction, hits, length, hitLayers);
    Engine::Ref<BaseGameEntity> instigator = BaseDamageEntityUtils::FindInstigator(*this);
    for (int i = 0; i < count; ++i) {
        if (!hits[i].collider)
            continue;
        Engine::SceneObject& object = hits[i].collider->Owner();
        if (object.GetComponent<IUnHittable>())
            continue;
        // Normal and point are stored before Impact because OnHit places the effect from them.
        // Values left by a skipped hit are overwritten before the next use.
        if (useNormal)
            _normal = hits[i].normal;
        _hitPos = hits[i].point;
        // Comparing roots skips the shooter's whole hierarchy, child colliders included, not just
        // the shooter's own object.
        if (instigator && &object.GetTransform().Root() == &instigator->GetTransform().Root())
            continue;
        Impact(object);
        if (_destroying)
            break;
    }
    _previousPosition = GetTransform().Position();
}

void ProjectileDamageEntity::Impact(Engine::SceneObject& hitted)
{
    // An accepted hit box ends the flight even if its entity was already hit. With explodeDistance
    // above 0, direct damage is left out and OnHit explodes instead.
    if (Engine::Ref<DamageableHitBox> hitBox = FindTargetHitBox(hitted, true)) {
        if (explodeDistance <= 0) {
            Engine::Ref<Korvane::DamageableEntity> entity = hitBox->DamageableEntity();
            if (entity && _alreadyHitObjects.insert(entity->GetObjectId()).second)
                ApplyDamageTo(hitBox.Get());
        }
        OnHit(hitted);
        return;
    }
    // A damageable entity that yielded no target box is flown through; anything else counts as
    // scenery and stops the projectile.
    if (hitted.GetComponent<Korvane::DamageableEntity>())
        return;
    OnHit(hitted);
}

void ProjectileDamageEntity::OnHit(Engine::SceneObject& hitted)
{
    namespace detail = projectile_damage_entity_cpp;
    if (IsClient() && impactEffect) {
        if (projectileObject)
            projectileObject->SetActive(false);
        if (instantiateImpact) {
            // A copy turns its forward axis to the normal, the built-in effect its up axis. On a
            // floor with normal (0, 1, 0) the built-in one stays unrotated while a copy faces
            // straight up.
            const Engine::Quat rotation = useNormal ? Engine::Rotation::FromToRotation(detail::Forward, _normal)
                                                    : Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
            Engine::SceneObject& copy = Engine::Instantiate(*impactEffect, _hitPos, rotation);
            if (stickToHitObject)
                copy.GetTransform().SetParent(&hitted.GetTransform());
            copy.SetActive(true);
        } else {
            Engine::Transform& effect = impactEffect->GetTransform();
            effect.SetRotation(useNormal ? Engine::Rotation::FromToRotation(detail::Up, _normal)
                                         : Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            effect.SetPosition(_hitPos);
            if (stickToHitObject)
                effect.SetParent(&hitted.GetTransform());
            impactEffect->SetActive(true);
            ImpactFx().Play();
        }
    }
    if (explodeDistance > 0)
        Explode();
    // The delay lets the impact effect play out before the return to the pool; _destroying keeps
    // the projectile still meanwhile.
    PushBack(destroyDelay);
    _destroying = true;
}

void ProjectileDamageEntity::NoImpact()
{
    if (_destroying)
        return;
    // Listeners are told and the return is delayed only where a disappear effect plays; otherwise
    // the projectile goes back at once.
    if (IsClient() && disappearEffect) {
        onProjectileDisappear.Invoke();
        if (projectileObject) {
            projectileObject->SetActive(false);
            ProjectileFx().Stop();
        }
        if (instantiateDisappear) {
            Engine::Instantiate(*disappearEffect, GetTransform().Position(), GetTransform().Rotation());
        } else {
            disappearEffect->SetActive(true);
            DisappearFx().Play();
        }
        PushBack(destroyDelay);
    } else {
        PushBack();
    }
    _destroying = true;
}

void ProjectileDamageEntity::OnPushBack()
{
    // Undoes the parenting done in OnHit. Otherwise the effect would stay on the hit object and
    // the next Setup would save the wrong local position.
    if (impactEffect && stickToHitObject && !instantiateImpact) {
        impactEffect->GetTransform().SetParent(&GetTransform(), false);
        impactEffect->GetTransform().SetLocalPosition(_defaultImpactEffectPosition);
    }
    MissileDamageEntity::OnPushBack();
}

void ProjectileDamageEntity::OnDestroy()
{
    MissileDamageEntity::OnDestroy();
    onProjectileDisappear.RemoveAllListeners();
    projectileObject = nullptr;
    impactEffect = nullptr;
    disappearEffect = nullptr;
    _projectileFx.reset();
    _impactFx.reset();
    _disappearFx.reset();
}

DESCRIBE(Korvane::ProjectileDamageEntity, Korvane::MissileDamageEntity,
         FIELDS(onProjectileDisappear, hitLayers, projectileObject, hasGravity, customGravity, useAngle, angle,
                recalculateSpeed, recalculateSpeedMuliply, instantiateImpact, impactEffect, useNormal, stickToHitObject,
                instantiateDisappear, disappearEffect));

}  // namespace Korvane
