/*
 * Switches off collisions between a fixed set of own colliders and those of another entity, and
 * can undo it. The set calls record each pair's earlier ignore state before overriding it; the
 * reset calls write those states back and forget the pairs. The 3D and 2D halves work alike on
 * separate lists, so resetting one leaves the other in force.
 */
#include "game/entities/combat/ignore_collider_manager.h"

#include "game/entities/base_game_entity.h"
#include "game/entities/entity_info.h"

#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

IgnoreColliderManager::IgnoreColliderManager(std::vector<Engine::Ref<Engine::Collider>> colliders,
                                             std::vector<Engine::Ref<Engine::Collider2D>> collider2Ds)
    : _colliders(std::move(colliders)), _collider2Ds(std::move(collider2Ds))
{}

void IgnoreColliderManager::ResetAndSetIgnoreColliders(const EntityInfo& instigator)
{
    // The reset has to run before new pairs are recorded: a pair still ignored from the last call
    // would otherwise be stored with true as its earlier state, and a later reset would leave it
    // ignored. It also runs when the instigator has no entity, so the old pairs are released
    // either way.
    ResetIgnoreColliders();
    Engine::Ref<BaseGameEntity> entity;
    if (_colliders.empty() || !instigator.TryGetEntity(entity))
        return;
    SetIgnoreColliders(entity->Owner().GetComponentsInChildren<Engine::Collider>(true));
}

void IgnoreColliderManager::ResetAndSetIgnoreCollider2Ds(const EntityInfo& instigator)
{
    ResetIgnoreCollider2Ds();
    Engine::Ref<BaseGameEntity> entity;
    // With no own 2D colliders there is no pair to make, so the instigator's object is not
    // searched.
    if (_collider2Ds.empty() || !instigator.TryGetEntity(entity))
        return;
    SetIgnoreColliders2D(entity->Owner().GetComponentsInChildren<Engine::Collider2D>(true));
}

void IgnoreColliderManager::ResetIgnoreColliders()
{
    for (const IgnoreColliderInfo& info : _ignoreColliderInfos)
        if (info.colliderA && info.colliderB)
            Engine::Physics::IgnoreCollision(*info.colliderA, *info.colliderB, info.defaultIgnoreStatus);
    _ignoreColliderInfos.clear();
}

void IgnoreColliderManager::ResetIgnoreCollider2Ds()
{
    for (const IgnoreColliderInfo2D& info : _ignoreColliderInfo2Ds)
        if (info.colliderA && info.colliderB)
            Engine::Physics2D::IgnoreCollision(*info.colliderA, *info.colliderB, info.defaultIgnoreStatus);
    _ignoreColliderInfo2Ds.clear();
}

void IgnoreColliderManager::SetIgnoreColliders(const std::vector<Engine::Ref<Engine::Collider>>& colliders)
{
    for (const Engine::Ref<Engine::Collider>& other : colliders) {
        if (!other)
            continue;
        for (const Engine::Ref<Engine::Collider>& own : _colliders) {
            if (!own)
                continue;
            // The state must be read before the override below, or it would be recorded as true.
            // Three other colliders and two own ones give six records.
            _ignoreColliderInfos.push_back({Engine::Physics::GetIgnoreCollision(*other, *own), other, own});
            Engine::Physics::IgnoreCollision(*other, *own, true);
        }
    }
}

void IgnoreColliderManager::SetIgnoreColliders2D(const std::vector<Engine::Ref<Engine::Collider2D>>& colliders)
{
    for (const Engine::Ref<Engine::Collider2D>& other : colliders) {
        if (!other)
            continue;
        for (const Engine::Ref<Engine::Collider2D>& own : _collider2Ds) {
            if (!own)
                continue;
            _ignoreColliderInfo2Ds.push_back({Engine::Physics2D::GetIgnoreCollision(*other, *own), other, own});
            Engine::Physics2D::IgnoreCollision(*other, *own, true);
        }
    }
}

}  // namespace Korvane
