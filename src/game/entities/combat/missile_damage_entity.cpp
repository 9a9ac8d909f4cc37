/*
 * Flies pooled missiles by sweeping, each frame, the stretch between the last recorded position
 * and the present one, and only then moving on. Setup arms a copy, HitDetect feeds what the sweep
 * met to TriggerEnter in order of distance, and Stop ends the flight by exploding if asked and
 * sending the copy back to its pool. The _destroying flag ties these steps together: once it is
 * set, later steps of the same frame and later frames do nothing. The homing variant keeps this
 * cycle and adds a steering step between the sweep and the move.
 */
#include "game/entities/combat/missile_damage_entity.h"

#include "game/entities/activatable_entity.h"
#include "game/entities/combat/attacker_roles.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/instance/game_instance.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Korvane {

namespace MissileDamageEntityUtils {

// Launch time, time-out and seek delay all read this clock. Their differences make sense only
// while they share it.
float UnscaledNow()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

// Without a game instance the answer is false, so the 3D path is the fallback.
bool IsDimension2D()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->DimensionType() == DimensionType::Dimension2D;
}

}  // namespace MissileDamageEntityUtils

void MissileDamageEntity::Setup(EntityInfo instigator, CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                                uint8_t spreadIndex, DamageMap damageAmounts, Engine::Ref<BaseSkill> skill,
                                int32_t skillLevel, HitRegisterData hitRegisterData, float missileDistance,
                                float missileSpeed, Engine::Ref<IDamageableEntity> lockingTarget)
{
    // Must come first: the branch below may explode at once, and the blast needs the instigator
    // and damage amounts stored here. The moved parameters must not be read after this call.
    BaseDamageEntity::Setup(std::move(instigator), std::move(weapon), simulateSeed, triggerIndex, spreadIndex,
                            std::move(damageAmounts), std::move(skill), skillLevel, std::move(hitRegisterData));
    _missileDistance = missileDistance;
    _missileSpeed = missileSpeed;
    // A reused copy still carries the marks of its last flight; clear them before anything may explode.
    _isExploded = false;
    _destroying = false;
    _alreadyHitObjects.clear();
    _lockingTarget = std::move(lockingTarget);
    _launchTime = MissileDamageEntityUtils::UnscaledNow();
    // With neither reach nor speed it acts as a blast on the spot: it explodes where it stands and
    // is sent back to the pool without flying.
    if (missileDistance <= 0 && missileSpeed <= 0) {
        _missileDuration = 0;
        Stop(true);
        return;
    }
    // The extra tenth of a second is flight time too. A distance of 20 at speed 40 gives 0.5 + 0.1
    // = 0.6 seconds, in which the missile can cover 24.
    _missileDuration = missileDistance / missileSpeed + 0.1f;
    // A reach with no speed would never run out and the copy would never return to its pool: it gets the tail only.
    if (!std::isfinite(_missileDuration))
        _missileDuration = 0.1f;
}

void MissileDamageEntity::OnEnable()
{
    BaseDamageEntity::OnEnable();
    // Seeds the first sweep. HitDetect does nothing without a previous position and never sets the
    // first one itself, so a copy that skipped this would hit nothing.
    _previousPosition = GetTransform().Position();
}

// The explosion comes before the return to the pool because it reads the missile's position and
// hit set. The flag is set last, so onExploded listeners still see _destroying as false;
// _isExploded is what keeps them from setting off a second blast.
void MissileDamageEntity::Stop(bool explode)
{
    if (explode)
        Explode();
    PushBack(destroyDelay);
    _destroying = true;
}

bool MissileDamageEntity::StepTimeOut()
{
    // The comparison includes equality, so a duration of 0 is over at the first check.
    if (MissileDamageEntityUtils::UnscaledNow() - _launchTime >= _missileDuration) {
        Stop(true);
        return true;
    }
    return false;
}

// Leaves _previousPosition alone, which is how the next HitDetect knows the stretch just covered.
// Speed 40 over a frame of 0.025 seconds moves it by 1.
void MissileDamageEntity::Advance()
{
    Engine::Transform& transform = GetTransform();
    const float step = _missileSpeed * Engine::Time::DeltaTime();
    if (MissileDamageEntityUtils::IsDimension2D())
        transform.SetPosition(transform.Position() - transform.Up() * step);
    else
        transform.SetPosition(transform.Position() + transform.Forward() * step);
}

void MissileDamageEntity::Update()
{
    if (_destroying)
        return;
    // The result can be ignored because a time-out sets _destroying, which HitDetect and the test
    // below both check.
    StepTimeOut();
    HitDetect();
    // Checked again because the sweep may have stopped the missile; moving now would carry it away
    // from the point of impact.
    if (!_destroying)
        Advance();
}

void MissileDamageEntity::HitDetect()
{
    if (_destroying || !_previousPosition)
        return;
    const Engine::Vec3 current = GetTransform().Position();
    const Engine::Vec3 delta = current - *_previousPosition;
    const float length = glm::length(delta);
    // On the first frame after enabling, the missile has usually not moved, so the length is 0;
    // dividing by it would turn the direction into NaN.
    const Engine::Vec3 direction = length > 0 ? delta / length : Engine::Vec3(0.0f);
    const uint32_t mask = AttackerRolesUtils::DamageEntityHitLayerMask();
    // What the stretch met, by how far along it: a long frame covers metres, and the missile strikes the nearest
    // first, from where it met it (which is also the point a remote launcher reports to the server).
    std::vector<std::pair<float, Engine::Ref<Engine::SceneObject>>> objects;
    if (MissileDamageEntityUtils::IsDimension2D()) {
        // The buffer holds 8 results, so a sweep through a dense crowd considers no more than 8
        // colliders.
        std::array<Engine::RaycastHit2D, HitBufferSize> hits;
        const Engine::Vec2 origin(*_previousPosition);
        const Engine::Vec2 direction2D(direction);
        int count = 0;
        if (hitDetectionMode == HitDetectionMode::SphereCast)
            count = Engine::Physics2D::CircleCastNonAlloc(origin, sphereCastRadius, direction2D, hits, length, mask);
        else if (hitDetectionMode == HitDetectionMode::BoxCast)
            count = Engine::Physics2D::BoxCastNonAlloc(origin, Engine::Vec2(boxCastSize), 0, direction2D, hits, length,
                                                       mask);
        else
            count = Engine::Physics2D::RaycastNonAlloc(origin, direction2D, hits, length, mask);
        for (int i = 0; i < count; ++i)
            if (hits[i].transform)
                objects.emplace_back(hits[i].distance, Engine::Ref<Engine::SceneObject>(hits[i].transform->Owner()));
    } else {
        std::array<Engine::RaycastHit, HitBufferSize> hits;
        int count = 0;
        // The 3D box cast takes half sizes and the missile's rotation, while the 2D one above
        // takes the full size and angle 0. A boxCastSize of 1 is passed as 0.5 here and as 1
        // there.
        if (hitDetectionMode == HitDetectionMode::SphereCast)
            count = Engine::Physics::SphereCastNonAlloc(*_previousPosition, sphereCastRadius, direction, hits, length,
                                                        mask);
        else if (hitDetectionMode == HitDetectionMode::BoxCast)
            count = Engine::Physics::BoxCastNonAlloc(*_previousPosition, boxCastSize * 0.5f, direction, hits,
                                                     GetTransform().Rotation(), length, mask);
        else
            count = Engine::Physics::RaycastNonAlloc(*_previousPosition, direction, hits, length, mask);
        for (int i = 0; i < count; ++i)
            if (hits[i].transform)
                objects.emplace_back(hits[i].distance, Engine::Ref<Engine::SceneObject>(hits[i].transform->Owner()));
    }
    // The casts are not relied on for order. Hits at 3.2 and 0.7 are handled as 0.7, then 3.2;
    // equal distances keep the order in which they were returned.
    std::stable_sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Engine::Transform& transform = GetTransform();
    for (const auto& [along, object] : objects) {
        if (!object)
            continue;
        // Moves the missile back to the contact before reacting, since a blast is centred on the
        // transform. From the origin along (0, 0, 1) with a hit at 2.5, it explodes at (0, 0,
        // 2.5), even if the frame had carried it to 10.
        transform.SetPosition(*_previousPosition + direction * along);
        TriggerEnter(*object);
        // Leaves the transform at the contact, and nothing further along the stretch is touched.
        if (_destroying)
            break;
    }
    // Nothing stopped it: it flies on from where this frame brought it.
    if (!_destroying)
        transform.SetPosition(current);
    // The next sweep starts where this one ended, so consecutive stretches join without a gap.
    _previousPosition = GetTransform().Position();
}

void MissileDamageEntity::TriggerEnter(Engine::SceneObject& other)
{
    if (_destroying || other.GetComponent<IUnHittable>())
        return;
    // Passing true means a missile with a locked target ignores the hit boxes of other entities.
    if (Engine::Ref<DamageableHitBox> hitBox = FindTargetHitBox(other, true)) {
        if (explodeDistance <= 0) {
            Engine::Ref<Korvane::DamageableEntity> entity = hitBox->DamageableEntity();
            // Insertion succeeds once per entity and flight, so an entity already in the set is
            // not damaged again.
            if (entity && _alreadyHitObjects.insert(entity->GetObjectId()).second)
                ApplyDamageTo(hitBox.Get());
        } else {
            Explode();
        }
        // False because any explosion has already happened above; what remains is the return to
        // the pool.
        Stop(false);
        return;
    }
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    // Layer 5 gives 1 << 5 = 32. Layers outside 0 to 31 give 0, because shifting a 32-bit value
    // that far, or by a negative amount, is undefined.
    const uint32_t layerBit = other.Layer() >= 0 && other.Layer() < 32 ? (1u << other.Layer()) : 0u;
    // Reached when no acceptable hit box was found. A dead body, the launcher itself or an entity
    // other than the locked target, if on a damageable layer, lets the missile through.
    if (AttackerRolesUtils::IsDamageableLayer(other.Layer()) ||
        (instance && (instance->GetIgnoreRaycastLayerMask() & layerBit) != 0))
        return;
    // Anything left counts as an obstacle: it ends the flight, with a blast if the missile has a
    // radius.
    Stop(explodeDistance > 0);
}

// Tests without changing any state; direct hits and blasts share it. An empty result means that
// this object must not be damaged.
Engine::Ref<DamageableHitBox> MissileDamageEntity::FindTargetHitBox(Engine::SceneObject& other, bool checkLockingTarget)
{
    if (other.GetComponent<IUnHittable>())
        return {};
    Engine::Ref<DamageableHitBox> hitBox = other.GetComponent<DamageableHitBox>();
    if (!hitBox)
        return {};
    Engine::Ref<Korvane::DamageableEntity> entity = hitBox->DamageableEntity();
    if (!entity || entity->CurrentHp() <= 0 || entity->GetObjectId() == _instigator.ObjectId ||
        !hitBox->CanReceiveDamageFrom(_instigator))
        return {};
    // If the locked target's entity is gone, no box is accepted, so the missile flies on until an
    // obstacle or the time-out ends it.
    if (checkLockingTarget && _lockingTarget) {
        Engine::Ref<BaseGameEntity> locked = _lockingTarget->Entity();
        if (!locked || locked->GetObjectId() != entity->GetObjectId())
            return {};
    }
    return hitBox;
}

bool MissileDamageEntity::FindAndApplyDamage(Engine::SceneObject& other, bool checkLockingTarget,
                                             std::unordered_set<Engine::ObjectId>& alreadyHitObjects)
{
    Engine::Ref<DamageableHitBox> hitBox = FindTargetHitBox(other, checkLockingTarget);
    if (!hitBox)
        return false;
    Engine::Ref<Korvane::DamageableEntity> entity = hitBox->DamageableEntity();
    // Marking comes before damaging. False covers both an unacceptable object and an entity
    // already in the set, so true means that damage was applied by this call.
    if (!entity || !alreadyHitObjects.insert(entity->GetObjectId()).second)
        return false;
    ApplyDamageTo(hitBox.Get());
    return true;
}

void MissileDamageEntity::Explode()
{
    if (_isExploded)
        return;
    // Set even when there is no blast radius, so IsExploded tells that Explode ran, not that
    // anything was damaged. Setup clears it for the next flight.
    _isExploded = true;
    if (explodeDistance <= 0)
        return;
    onExploded.Invoke();
    ExplodeApplyDamage();
}

void MissileDamageEntity::ExplodeApplyDamage()
{
    const Engine::Vec3 position = GetTransform().Position();
    std::vector<Engine::Ref<Engine::SceneObject>> objects;
    if (MissileDamageEntityUtils::IsDimension2D()) {
        for (const Engine::Ref<Engine::Collider2D>& collider :
             Engine::Physics2D::OverlapCircleAll(Engine::Vec2(position), explodeDistance))
            if (collider)
                objects.push_back(Engine::Ref<Engine::SceneObject>(collider->Owner()));
    } else {
        for (const Engine::Ref<Engine::Collider>& collider : Engine::Physics::OverlapSphere(position, explodeDistance))
            if (collider)
                objects.push_back(Engine::Ref<Engine::SceneObject>(collider->Owner()));
    }
    // False lifts the lock: a blast harms any acceptable entity in reach, not just the locked one.
    // Three colliders of one entity still cause one hit, because the shared set remembers its id.
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            FindAndApplyDamage(*object, false, _alreadyHitObjects);
}

void MissileDamageEntity::OnPushBack()
{
    // A reused copy would otherwise sweep from its last impact to its new launch point and strike
    // whatever lies between. The onDestroy event below fires on this return to the pool, so it can
    // fire many times in one object's life.
    _previousPosition.reset();
    onDestroy.Invoke();
    BaseDamageEntity::OnPushBack();
}

void MissileDamageEntity::OnDestroy()
{
    // Listeners are dropped here and not in OnPushBack, so they survive reuse and go with the
    // object itself.
    BaseDamageEntity::OnDestroy();
    onExploded.RemoveAllListeners();
    onDestroy.RemoveAllListeners();
    _lockingTarget = nullptr;
    _previousPosition.reset();
    _alreadyHitObjects.clear();
}

float HomingMissileDamageEntity::SeekDirection() const
{
    // Compared with a dot product of unit vectors, so a larger value means a narrower cone. A
    // seekAngle of 90 gives cos 45, about 0.71; the default 360 gives -1, which accepts every
    // direction but the exact opposite.
    return std::cos(glm::radians(seekAngle * 0.5f));
}

void HomingMissileDamageEntity::Update()
{
    if (_destroying)
        return;
    StepTimeOut();
    HitDetect();
    if (_destroying)
        return;
    // Steering follows the sweep, so a turn affects the stretch about to be flown and not the one
    // just tested.
    Steer();
    // Steering alone would leave it where it was launched: it advances as the plain missile does.
    Advance();
}

// Either turns towards a lock or looks for one, never both in a frame: a target found now is first
// steered at on the next call.
void HomingMissileDamageEntity::Steer()
{
    if (MissileDamageEntityUtils::UnscaledNow() - _launchTime < seekDelay)
        return;
    Engine::Transform& transform = GetTransform();
    if (_lockingTarget) {
        Engine::Ref<BaseGameEntity> target = _lockingTarget->Entity();
        // A lock whose entity is gone is kept, so no new search starts and the missile holds its
        // course.
        if (!target)
            return;
        const Engine::Vec3 toTarget = target->GetTransform().Position() - transform.Position();
        const float length = glm::length(toTarget);
        if (length <= 0)
            return;
        const Engine::Vec3 dir = toTarget / length;
        // Outside the cone it flies straight but keeps the lock. Inside, the factor is a share of
        // the remaining turn: a frame of 0.02 seconds with damping 10 turns it by a fifth, so the
        // turn eases off as it lines up.
        if (glm::dot(transform.Forward(), dir) > SeekDirection())
            transform.SetRotation(Engine::Rotation::Slerp(transform.Rotation(), Engine::Rotation::LookRotation(dir),
                                                          Engine::Time::DeltaTime() * seekDamping));
        return;
    }
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    const uint32_t mask = instance ? instance->GetTargetLayerMask() : ~0u;
    float nearest = static_cast<float>(std::numeric_limits<int32_t>::max());
    Engine::Ref<Korvane::DamageableEntity> chosen;
    for (const Engine::Ref<Engine::Collider>& collider : Engine::Physics::OverlapSphere(
             transform.Position(), seekTargetDetectDistance, mask, Engine::Physics::Triggers::Collide)) {
        if (!collider)
            continue;
        // The entity is looked up at the root of the collider's hierarchy, so any child collider
        // leads to it.
        Engine::Ref<Korvane::DamageableEntity> entity =
            collider->GetTransform().Root().Owner().GetComponent<Korvane::DamageableEntity>();
        if (!entity || entity->CurrentHp() <= 0 || entity->GetObjectId() == _instigator.ObjectId ||
            !entity->CanReceiveDamageFrom(_instigator))
            continue;
        const float distance = glm::distance(transform.Position(), entity->GetTransform().Position());
        // Distance is measured to the entity's position, not to the collider that was found. On a
        // tie the first one stays.
        if (distance < nearest) {
            nearest = distance;
            chosen = entity;
        }
    }
    // From here on FindTargetHitBox accepts direct hits on this entity alone.
    if (chosen)
        _lockingTarget = chosen.As<IDamageableEntity>();
}

DESCRIBE_ENUM(MissileDamageEntity::HitDetectionMode, Raycast, SphereCast, BoxCast);
DESCRIBE(Korvane::MissileDamageEntity, Korvane::BaseDamageEntity,
         FIELDS(hitDetectionMode, sphereCastRadius, boxCastSize, destroyDelay, onExploded, onDestroy, explodeDistance));
DESCRIBE(Korvane::HomingMissileDamageEntity, Korvane::MissileDamageEntity,
         FIELDS(seekDelay, seekTargetDetectDistance, seekAngle, seekDamping));

}  // namespace Korvane
