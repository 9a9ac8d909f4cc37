/*
 * Finds entities around a character with sphere overlap queries and narrows the hits by type,
 * layer and relation. The free templates work on the IPhysicFunctions they are given; the search
 * members supply the character's own FindPhysicFunctions and answer empty or false when there is
 * none. Distances given to the BaseGameEntity searches grow by FIND_ENTITY_DISTANCE_BUFFER, while
 * those of FindEntities and the methods built on it do not.
 */
#pragma once

// The search templates of BaseCharacterEntity; include this where they are called.

#include "game/core/physic_functions.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damageable_hit_box.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

namespace Korvane {

namespace PhysicFunctionsExtensions {

/// Every T whose game-entity component sits on an object that overlaps the sphere, trigger colliders included.
template <class T>
std::vector<Engine::Ref<T>> FindGameEntitiesInDistance(IPhysicFunctions& functions, Engine::Vec3 position,
                                                       float distance, int32_t layerMask)
{
    std::vector<Engine::Ref<T>> result;
    // The hits stay in `functions` and are read back by index, so no other query is made on it
    // until the last one has been read.
    const int count = functions.OverlapObjects(position, distance, static_cast<uint32_t>(layerMask), false,
                                               TriggerInteraction::Collide);
    for (int i = 0; i < count; ++i) {
        Engine::Ref<Engine::SceneObject> object = functions.GetOverlapObject(i);
        if (!object)
            continue;
        Engine::Ref<BaseGameEntity> gameEntity = object->GetComponent<BaseGameEntity>();
        if (!gameEntity)
            continue;
        // The component is looked up as BaseGameEntity and then cast, so T may be an interface
        // such as IPickupActivatableEntity; an entity that is not a T is left out.
        Engine::Ref<T> entity = gameEntity.template As<T>();
        // The same entity may be hit more than once; the linear search keeps one entry, in order
        // of first hit.
        if (entity && std::find(result.begin(), result.end(), entity) == result.end())
            result.push_back(entity);
    }
    return result;
}

/// True when an object on the target's layer within the sphere belongs to the target.
template <class T>
bool IsGameEntityInDistance(IPhysicFunctions& functions, const Engine::Ref<T>& targetEntity, Engine::Vec3 position,
                            float distance, bool includeUnHittable)
{
    if (!targetEntity)
        return false;
    Engine::SceneObject& targetObject = targetEntity->Owner();
    // Only the target's own colliders can answer, so a sphere that meets none of their boxes needs no query.
    if (!functions.MayOverlapObject(position, distance, targetObject))
        return false;
    // The mask holds the target's layer alone: layer 8 gives 256. An object of the target on
    // another layer therefore cannot answer.
    const int count =
        functions.OverlapObjects(position, distance, 1u << targetObject.Layer(), false, TriggerInteraction::Collide);
    for (int i = 0; i < count; ++i) {
        Engine::Ref<Engine::SceneObject> object = functions.GetOverlapObject(i);
        if (!object)
            continue;
        // Unhittable objects are skipped unless the caller includes them; the pickup and vehicle
        // checks pass true, as they ask about reach and not about damage.
        if (!includeUnHittable && object->GetComponent<IUnHittable>())
            continue;
        Engine::Ref<BaseGameEntity> targetable = object->GetComponent<BaseGameEntity>();
        // Compared by the owner's address, because `targetable` and `targetEntity` may have
        // different types while sitting on one object.
        if (targetable && &targetable->Owner() == &targetObject)
            return true;
    }
    return false;
}

/// True when an object on the target's layer within the sphere carries a hit box of the target's entity.
template <class T>
bool IsGameEntityHitBoxInDistance(IPhysicFunctions& functions, const Engine::Ref<T>& targetEntity,
                                  Engine::Vec3 position, float distance, bool includeUnHittable)
{
    if (!targetEntity)
        return false;
    Engine::SceneObject& targetObject = targetEntity->Owner();
    // Matched by entity and not by owner object, as a hit box may sit on an object of its own. For
    // the same reason MayOverlapObject, which asks about the target's own object, is not used as a
    // shortcut here.
    Engine::Ref<BaseGameEntity> target = targetEntity->Entity();
    const int count =
        functions.OverlapObjects(position, distance, 1u << targetObject.Layer(), false, TriggerInteraction::Collide);
    for (int i = 0; i < count; ++i) {
        Engine::Ref<Engine::SceneObject> object = functions.GetOverlapObject(i);
        if (!object)
            continue;
        if (!includeUnHittable && object->GetComponent<IUnHittable>())
            continue;
        Engine::Ref<DamageableHitBox> hitBox = object->GetComponent<DamageableHitBox>();
        if (hitBox && target && hitBox->Entity() == target)
            return true;
    }
    return false;
}

}  // namespace PhysicFunctionsExtensions

// Centres the search on the character; the overload with an origin does the work.
template <class T>
std::vector<Engine::Ref<T>> BaseCharacterEntity::FindEntities(float distance, bool findForAlive, bool findForAlly,
                                                              bool findForEnemy, bool findForNeutral,
                                                              int32_t overlapMask, bool findInFov, float fov)
{
    return FindEntities<T>(GetTransform().Position(), distance, findForAlive, findForAlly, findForEnemy, findForNeutral,
                           overlapMask, findInFov, fov);
}

template <class T>
std::vector<Engine::Ref<T>> BaseCharacterEntity::FindEntities(Engine::Vec3 origin, float distance, bool findForAlive,
                                                              bool findForAlly, bool findForEnemy, bool findForNeutral,
                                                              int32_t overlapMask, bool findInFov, float fov)
{
    std::vector<Engine::Ref<T>> result;
    if (!FindPhysicFunctions)
        return result;
    // UseGlobal leaves trigger colliders to the global setting, whereas the BaseGameEntity
    // searches ask for them with Collide.
    const int count = FindPhysicFunctions->OverlapObjects(origin, distance, static_cast<uint32_t>(overlapMask), false,
                                                          TriggerInteraction::UseGlobal);
    for (int i = 0; i < count; ++i) {
        Engine::Ref<Engine::SceneObject> object = FindPhysicFunctions->GetOverlapObject(i);
        if (!object)
            continue;
        Engine::Ref<DamageableEntity> damageable = object->GetComponent<DamageableEntity>();
        if (!damageable)
            continue;
        Engine::Ref<T> entity = damageable.template As<T>();
        // The filter is given the DamageableEntity, so health, view and relation are judged on
        // that, whatever T is.
        if (!entity || !IsEntityWhichLookingFor(*damageable, findForAlive, findForAlly, findForEnemy, findForNeutral,
                                                findInFov, fov))
            continue;
        if (std::find(result.begin(), result.end(), entity) == result.end())
            result.push_back(entity);
    }
    return result;
}

template <class T>
std::vector<Engine::Ref<T>> BaseCharacterEntity::FindAliveEntities(float distance, bool findForAlly, bool findForEnemy,
                                                                   bool findForNeutral, int32_t overlapMask,
                                                                   bool findInFov, float fov)
{
    // The literal true is findForAlive; the flags after it sit one place later than in this
    // method's own parameter list.
    return FindEntities<T>(distance, true, findForAlly, findForEnemy, findForNeutral, overlapMask, findInFov, fov);
}

template <class T>
Engine::Ref<T> BaseCharacterEntity::FindNearestEntity(Engine::Vec3 origin, float distance, bool findForAliveOnly,
                                                      bool findForAlly, bool findForEnemy, bool findForNeutral,
                                                      int32_t overlapMask, bool findInFov, float fov)
{
    // The sphere is centred on origin, but nearness is measured from the character itself. With
    // the character at 0, origin at 10, a radius of 5 and candidates at 7 and 11, the one at 7
    // wins although 11 is closer to origin.
    const Engine::Vec3 self = GetTransform().Position();
    Engine::Ref<T> nearest;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const Engine::Ref<T>& candidate : FindEntities<T>(origin, distance, findForAliveOnly, findForAlly,
                                                           findForEnemy, findForNeutral, overlapMask, findInFov, fov)) {
        const float candidateDistance = glm::distance(self, candidate->GetTransform().Position());
        // Strictly less, so of two equally near candidates the first found stays. With no
        // candidate the result is an empty Ref.
        if (candidateDistance < nearestDistance) {
            nearestDistance = candidateDistance;
            nearest = candidate;
        }
    }
    return nearest;
}

template <class T>
Engine::Ref<T> BaseCharacterEntity::FindNearestAliveEntity(float distance, bool findForAlly, bool findForEnemy,
                                                           bool findForNeutral, int32_t overlapMask, bool findInFov,
                                                           float fov)
{
    return FindNearestEntity<T>(GetTransform().Position(), distance, true, findForAlly, findForEnemy, findForNeutral,
                                overlapMask, findInFov, fov);
}

template <class T>
std::vector<Engine::Ref<T>> BaseCharacterEntity::FindGameEntitiesInDistance(float distance, int32_t overlayMask)
{
    if (!FindPhysicFunctions)
        return {};
    return PhysicFunctionsExtensions::FindGameEntitiesInDistance<T>(
        *FindPhysicFunctions, GetTransform().Position(), distance + FIND_ENTITY_DISTANCE_BUFFER, overlayMask);
}

template <class T>
bool BaseCharacterEntity::IsGameEntityInDistance(const Engine::Ref<T>& targetEntity, bool includeUnHittable)
{
    // A target that is not activatable leaves the distance at 0, so only the buffer remains as
    // reach; one with an activatable distance of 3 gets 3 plus the buffer. An empty target is
    // passed on and answered with false.
    float distance = 0;
    if (targetEntity)
        if (Engine::Ref<IBaseActivatableEntity> activatable = targetEntity.template As<IBaseActivatableEntity>())
            distance = activatable->GetActivatableDistance();
    return IsGameEntityInDistance(targetEntity, distance, includeUnHittable);
}

template <class T>
bool BaseCharacterEntity::IsGameEntityInDistance(const Engine::Ref<T>& targetEntity, float distance,
                                                 bool includeUnHittable)
{
    if (!FindPhysicFunctions)
        return false;
    return PhysicFunctionsExtensions::IsGameEntityInDistance<T>(
        *FindPhysicFunctions, targetEntity, GetTransform().Position(), distance + FIND_ENTITY_DISTANCE_BUFFER,
        includeUnHittable);
}

template <class T>
bool BaseCharacterEntity::TryGetTargetEntity(Engine::Ref<T>& entity) const
{
    // Cleared first, so on a false answer the caller does not keep the value it passed in.
    entity.Reset();
    Engine::Ref<BaseGameEntity> target = GetTargetEntity();
    if (!target)
        return false;
    // A target of another type yields an empty Ref, which counts as no target.
    entity = target.template As<T>();
    return static_cast<bool>(entity);
}

}  // namespace Korvane
