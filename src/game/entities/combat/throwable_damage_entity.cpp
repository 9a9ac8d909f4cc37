/*
 * Carries a thrown body from the pool to its explosion and back. Setup resets the flags, starts
 * the clock and gives the push; Update watches the clock and calls Stop, which explodes the body
 * and returns it to the pool. Meanwhile the trigger callbacks decide when its colliders turn
 * solid, a change made once per throw. On the server the explosion collects the objects in range,
 * filters each through FindTargetHitBox and damages an entity at most once.
 */
#include "game/entities/combat/throwable_damage_entity.h"

#include "game/entities/activatable_entity.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/missile_damage_entity.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

void ThrowableDamageEntity::Awake()
{
    BaseDamageEntity::Awake();
    _cacheRigidbody = GetComponent<Engine::Rigidbody>();
    _cacheRigidbody2D = GetComponent<Engine::Rigidbody2D>();
    _colliders = Owner().GetComponents<Engine::Collider>();
    _colliders2D = Owner().GetComponents<Engine::Collider2D>();
    // SetReadyToHitWalls returns early when the value is unchanged, so the flag is first set to
    // the opposite; otherwise the colliders would keep whatever trigger setting they came with.
    _readyToHitWalls = true;
    SetReadyToHitWalls(false);
    _exittedThrower = false;
}

void ThrowableDamageEntity::Setup(EntityInfo instigator, CharacterItem weapon, int32_t simulateSeed,
                                  uint8_t triggerIndex, uint8_t spreadIndex, DamageMap damageAmounts,
                                  Engine::Ref<BaseSkill> skill, int32_t skillLevel, HitRegisterData hitRegisterData,
                                  float throwForce, float lifetime)
{
    BaseDamageEntity::Setup(std::move(instigator), std::move(weapon), simulateSeed, triggerIndex, spreadIndex,
                            std::move(damageAmounts), std::move(skill), skillLevel, std::move(hitRegisterData));
    _throwForce = throwForce;
    _lifetime = lifetime;
    // A reused body still carries the marks of its last throw; clear them before it may explode.
    _isExploded = false;
    _destroying = false;
    _throwedTime = MissileDamageEntityUtils::UnscaledNow();
    // Without a life time the body explodes during set-up, at the place where it was spawned, and
    // gets no push.
    if (lifetime <= 0) {
        Stop();
        return;
    }
    const Engine::Vec3 forward = GetTransform().Forward();
    if (MissileDamageEntityUtils::IsDimension2D()) {
        if (_cacheRigidbody2D) {
            // A reused body may still move and spin from its last throw; both are zeroed so that
            // the new impulse does not add to the old motion.
            _cacheRigidbody2D->SetVelocity(Engine::Vec2(0.0f));
            _cacheRigidbody2D->SetAngularVelocity(0);
            // Just x and y of the facing count in 2D: facing (0.6, 0.8, 0) with force 10 gives the
            // impulse (6, 8), while facing straight along z gives none.
            _cacheRigidbody2D->AddForce(Engine::Vec2(forward.x, forward.y) * throwForce, Engine::ForceMode2D::Impulse);
        }
    } else if (_cacheRigidbody) {
        _cacheRigidbody->SetVelocity(Engine::Vec3(0.0f));
        _cacheRigidbody->SetAngularVelocity(Engine::Vec3(0.0f));
        _cacheRigidbody->AddForce(forward * throwForce, Engine::ForceMode::Impulse);
    }
}

void ThrowableDamageEntity::Stop()
{
    Explode();
    PushBack(destroyDelay);
    // Keeps Update from calling Stop again each frame while the body waits out destroyDelay; Setup
    // clears it for the next throw.
    _destroying = true;
}

void ThrowableDamageEntity::Update()
{
    if (_destroying)
        return;
    // Uses the same unscaled clock as Setup: thrown at 10 with a life time of 3, the body stops at
    // the first update at 13 or later.
    if (MissileDamageEntityUtils::UnscaledNow() - _throwedTime >= _lifetime)
        Stop();
}

Engine::Ref<DamageableHitBox> ThrowableDamageEntity::FindTargetHitBox(Engine::SceneObject& other)
{
    // The marker wins over a hit box on the same object, so such an object takes no damage even if
    // it has one.
    if (other.GetComponent<IUnHittable>())
        return {};
    Engine::Ref<DamageableHitBox> hitBox = other.GetComponent<DamageableHitBox>();
    if (!hitBox)
        return {};
    Engine::Ref<Korvane::DamageableEntity> entity = hitBox->DamageableEntity();
    if (!entity || entity->CurrentHp() <= 0 || entity->IsImmune() || entity->IsInSafeArea())
        return {};
    // Tested before the ally rule, so canApplyDamageToUser alone decides for the thrower. The id
    // comes from the stored snapshot, so this needs no live thrower.
    if (entity->GetObjectId() == _instigator.ObjectId)
        return canApplyDamageToUser ? hitBox : Engine::Ref<DamageableHitBox>();
    // Allies are spared only if they are characters; any other damageable entity goes on to be hit
    // whichever side it is on.
    if (entity.As<BaseCharacterEntity>() && entity->IsAlly(_instigator) && !canApplyDamageToAllies)
        return {};
    return hitBox;
}

bool ThrowableDamageEntity::FindAndApplyDamage(Engine::SceneObject& other,
                                               std::unordered_set<Engine::ObjectId>& alreadyHitObjects)
{
    Engine::Ref<DamageableHitBox> hitBox = FindTargetHitBox(other);
    if (!hitBox)
        return false;
    Engine::Ref<Korvane::DamageableEntity> entity = hitBox->DamageableEntity();
    // An entity with three hit boxes in range is damaged through the first accepted one, as insert
    // reports false for the other two. The id is recorded only after the filter, so a rejected
    // object does not use up the entity's single hit.
    if (!entity || !alreadyHitObjects.insert(entity->GetObjectId()).second)
        return false;
    hitBox->ReceiveDamageWithoutConditionCheck(GetTransform().Position(), _instigator, _damageAmounts, _weapon, _skill,
                                               _skillLevel, Engine::Random::Range(0, 255));
    return true;
}

void ThrowableDamageEntity::Explode()
{
    if (_isExploded)
        return;
    // Set before the listeners run, so a listener that calls Explode again returns at once instead
    // of recursing.
    _isExploded = true;
    onExploded.Invoke();
    if (IsServer())
        ExplodeApplyDamage();
}

void ThrowableDamageEntity::ExplodeApplyDamage()
{
    // Ids from an earlier explosion of this pooled body would otherwise shield the same entities
    // from the new one.
    _alreadyHitObjects.clear();
    const Engine::Vec3 position = GetTransform().Position();
    // Owners are gathered before any damage is dealt, so its effects cannot disturb the walk over
    // the query's result. An object with several colliders appears more than once here; the set of
    // hit ids absorbs that.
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
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            FindAndApplyDamage(*object, _alreadyHitObjects);
}

bool ThrowableDamageEntity::IsThrowerRoot(const Engine::Transform& other, bool& throwerFound) const
{
    // Both "not the thrower" and "thrower not found" return false; throwerFound tells them apart.
    // Comparing roots makes a collider on any child of the thrower count as its body.
    Engine::Ref<BaseGameEntity> thrower = BaseDamageEntityUtils::FindInstigator(*this);
    throwerFound = static_cast<bool>(thrower);
    if (!thrower)
        return false;
    return &const_cast<Engine::Transform&>(other).Root() == &thrower->GetTransform().Root();
}

void ThrowableDamageEntity::ProceedEnteringThrower(Engine::Transform& other, bool otherIsTrigger)
{
    if (otherIsTrigger || _exittedThrower)
        return;
    bool throwerFound = false;
    // A solid collider that is not the thrower's, such as a wall right in front of the hand, makes
    // the body solid before it has left the thrower. If the thrower is gone, any solid contact
    // does so.
    if (IsThrowerRoot(other, throwerFound))
        return;
    _exittedThrower = true;
    SetReadyToHitWalls(true);
}

void ThrowableDamageEntity::ProceedExitingThrower(Engine::Transform& other)
{
    if (_exittedThrower)
        return;
    bool throwerFound = false;
    // Leaving somebody else's collider means nothing while the thrower exists. Once it cannot be
    // found, its own exit could no longer be recognised, so any exit ends the pass-through phase.
    if (!IsThrowerRoot(other, throwerFound) && throwerFound)
        return;
    _exittedThrower = true;
    SetReadyToHitWalls(true);
}

void ThrowableDamageEntity::SetReadyToHitWalls(bool isReady)
{
    if (_readyToHitWalls == isReady)
        return;
    // Both lists are walked without asking for the dimension, since the list of the unused kind
    // may simply be empty.
    for (const Engine::Ref<Engine::Collider>& collider : _colliders)
        if (collider)
            collider->SetIsTrigger(!isReady);
    for (const Engine::Ref<Engine::Collider2D>& collider : _colliders2D)
        if (collider)
            collider->SetIsTrigger(!isReady);
    _readyToHitWalls = isReady;
}

void ThrowableDamageEntity::OnTriggerEnter(Engine::Collider& other)
{
    ProceedEnteringThrower(other.GetTransform(), other.IsTrigger());
}

void ThrowableDamageEntity::OnTriggerEnter2D(Engine::Collider2D& other)
{
    ProceedEnteringThrower(other.GetTransform(), other.IsTrigger());
}

void ThrowableDamageEntity::OnTriggerExit(Engine::Collider& other)
{
    ProceedExitingThrower(other.GetTransform());
}

void ThrowableDamageEntity::OnTriggerExit2D(Engine::Collider2D& other)
{
    ProceedExitingThrower(other.GetTransform());
}

void ThrowableDamageEntity::OnGetInstance()
{
    BaseDamageEntity::OnGetInstance();
}

void ThrowableDamageEntity::OnPushBack()
{
    // Awake does not run again for a reused body, so the pass-through state is restored here, with
    // the same forced flip, ready for the next throw.
    _readyToHitWalls = true;
    SetReadyToHitWalls(false);
    _exittedThrower = false;
    // Fires at each return to the pool, not at the object's real destruction.
    onDestroy.Invoke();
    BaseDamageEntity::OnPushBack();
}

void ThrowableDamageEntity::OnDestroy()
{
    BaseDamageEntity::OnDestroy();
    // Listeners are dropped only at real destruction, so they survive any number of trips through
    // the pool.
    onExploded.RemoveAllListeners();
    onDestroy.RemoveAllListeners();
    _cacheRigidbody = nullptr;
    _cacheRigidbody2D = nullptr;
    _alreadyHitObjects.clear();
    _colliders.clear();
    _colliders2D.clear();
}

DESCRIBE(Korvane::ThrowableDamageEntity, Korvane::BaseDamageEntity,
         FIELDS(canApplyDamageToUser, canApplyDamageToAllies, destroyDelay, onExploded, onDestroy, explodeDistance));

}  // namespace Korvane
