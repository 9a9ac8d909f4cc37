/*
 * Answers 3D-style physics queries with the 2D engine: positions and directions lose z on the way
 * in, and hit points and normals come back with z at 0. The multi-hit raycasts and OverlapObjects
 * each fill one of two member buffers and return a count. The index getters then read that buffer,
 * so they reflect the latest query of their kind and must be called before the next one overwrites
 * it. SingleRaycast bypasses the buffers and writes to the caller's result. Clean empties both
 * buffers, after which no index is valid.
 */
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/generic_utils_scene.h"
#include "game/core/physic_functions.h"
#include "game/core/physic_utils.h"

#include <algorithm>
#include <array>

namespace Korvane {

namespace physic_functions_2d {

Engine::Vec2 Cut(Engine::Vec3 v)
{
    return {v.x, v.y};
}

Engine::Vec3 Flat(Engine::Vec2 v)
{
    return {v.x, v.y, 0.0f};
}

/// The 3D direction and length between two points; the 2D queries use their x and y.
void Between(Engine::Vec3 start, Engine::Vec3 end, Engine::Vec3& direction, float& length)
{
    const Engine::Vec3 d = end - start;
    length = glm::length(d);
    // From (0, 0, 0) to (3, 4, 0) the length is 5 and the direction (0.6, 0.8, 0). A length of
    // 1e-5 or less gives a zero direction instead of a division by almost nothing, while `length`
    // keeps its measured value.
    direction = length > 1e-5f ? d / length : Engine::Vec3(0.0f);
}

}  // namespace physic_functions_2d

// The sizes set here bound how many results one query can report. A negative allocSize becomes 0
// before the cast, since -1 cast to size_t would ask for an enormous buffer.
PhysicFunctions2D::PhysicFunctions2D(int allocSize)
    : _raycasts2D(static_cast<std::size_t>(std::max(allocSize, 0))),
      _overlapColliders2D(static_cast<std::size_t>(std::max(allocSize, 0)))
{}

bool PhysicFunctions2D::SingleRaycast(Engine::Vec3 start, Engine::Vec3 end, PhysicRaycastResult& result,
                                      uint32_t layerMask, TriggerInteraction queryTriggerInteraction)
{
    Engine::Vec3 direction;
    float length = 0.0f;
    physic_functions_2d::Between(start, end, direction, length);
    return SingleRaycast(start, direction, result, length, layerMask, queryTriggerInteraction);
}

bool PhysicFunctions2D::SingleRaycast(Engine::Vec3 origin, Engine::Vec3 direction, PhysicRaycastResult& result,
                                      float distance, uint32_t layerMask, TriggerInteraction)
{
    result.Reset();
    Engine::RaycastHit2D hit;
    // A reported hit with an empty collider counts as a miss. As `result` is filled only below,
    // the caller then sees the reset values.
    if (!Engine::Physics2D::Raycast(physic_functions_2d::Cut(origin), physic_functions_2d::Cut(direction), hit,
                                    distance, layerMask) ||
        !hit.collider)
        return false;
    result.point = physic_functions_2d::Flat(hit.point);
    result.normal = physic_functions_2d::Flat(hit.normal);
    result.distance = hit.distance;
    result.transform = hit.transform;
    return true;
}

int PhysicFunctions2D::Raycast(Engine::Vec3 start, Engine::Vec3 end, uint32_t layerMask,
                               TriggerInteraction queryTriggerInteraction)
{
    Engine::Vec3 direction;
    float length = 0.0f;
    physic_functions_2d::Between(start, end, direction, length);
    return Raycast(start, direction, length, layerMask, queryTriggerInteraction);
}

int PhysicFunctions2D::Raycast(Engine::Vec3 origin, Engine::Vec3 direction, float distance, uint32_t layerMask,
                               TriggerInteraction)
{
    // The returned count is the exclusive upper limit for `index` in the GetRaycast getters.
    return PhysicUtils::SortedRaycastNonAlloc2D(physic_functions_2d::Cut(origin), physic_functions_2d::Cut(direction),
                                                _raycasts2D, distance, layerMask);
}

int PhysicFunctions2D::RaycastPickObjects(Engine::Camera& camera, Engine::Vec2 mousePosition, uint32_t layerMask, float,
                                          Engine::Vec3& raycastPosition, TriggerInteraction)
{
    const Engine::Vec3 world = camera.ScreenToWorldPoint(Engine::Vec3(mousePosition, 0.0f));
    raycastPosition = {world.x, world.y, 0.0f};
    const Engine::Vec2 point = physic_functions_2d::Cut(world);
    // Start and end are the same point, so the cast has no length and looks for colliders at that
    // point, not along a path. raycastPosition is already set by now, hit or not.
    return PhysicUtils::SortedLinecastNonAlloc2D(point, point, _raycasts2D, layerMask);
}

// Looking down on a 2D scene means looking into its plane, so a zero-length linecast at the
// position's x and y takes the place of a downward ray, and the unnamed distance plays no part.
int PhysicFunctions2D::RaycastDown(Engine::Vec3 position, uint32_t layerMask, float, TriggerInteraction)
{
    const Engine::Vec2 point = physic_functions_2d::Cut(position);
    return PhysicUtils::SortedLinecastNonAlloc2D(point, point, _raycasts2D, layerMask);
}

// `index` must be below the count of the latest raycast: operator[] does not check the range, and
// entries past the count may still hold an earlier query's hits. The same holds for the other
// index getters. An entry without a collider reads as not a trigger.
bool PhysicFunctions2D::GetRaycastIsTrigger(int index) const
{
    const Engine::Ref<Engine::Collider2D>& collider = _raycasts2D[static_cast<std::size_t>(index)].collider;
    return collider && collider->IsTrigger();
}

Engine::Vec3 PhysicFunctions2D::GetRaycastPoint(int index) const
{
    return physic_functions_2d::Flat(_raycasts2D[static_cast<std::size_t>(index)].point);
}

Engine::Vec3 PhysicFunctions2D::GetRaycastNormal(int index) const
{
    return physic_functions_2d::Flat(_raycasts2D[static_cast<std::size_t>(index)].normal);
}

Engine::Bounds PhysicFunctions2D::GetRaycastColliderBounds(int index) const
{
    const Engine::Ref<Engine::Collider2D>& collider = _raycasts2D[static_cast<std::size_t>(index)].collider;
    return collider ? collider->GetBounds() : Engine::Bounds();
}

float PhysicFunctions2D::GetRaycastDistance(int index) const
{
    return _raycasts2D[static_cast<std::size_t>(index)].distance;
}

Engine::Ref<Engine::Transform> PhysicFunctions2D::GetRaycastTransform(int index) const
{
    return _raycasts2D[static_cast<std::size_t>(index)].transform;
}

Engine::Ref<Engine::SceneObject> PhysicFunctions2D::GetRaycastObject(int index) const
{
    const Engine::Ref<Engine::Transform>& transform = _raycasts2D[static_cast<std::size_t>(index)].transform;
    return transform ? Engine::Ref<Engine::SceneObject>(transform->Owner()) : Engine::Ref<Engine::SceneObject>();
}

Engine::Vec3 PhysicFunctions2D::GetRaycastColliderClosestPoint(int index, Engine::Vec3 position) const
{
    const Engine::Ref<Engine::Collider2D>& collider = _raycasts2D[static_cast<std::size_t>(index)].collider;
    const Engine::Vec2 point = physic_functions_2d::Cut(position);
    // Without a collider the asked position itself comes back, flattened: (1, 2, 5) gives (1, 2,
    // 0).
    return physic_functions_2d::Flat(collider ? collider->ClosestPoint(point) : point);
}

int PhysicFunctions2D::OverlapObjects(Engine::Vec3 position, float radius, uint32_t layerMask, bool sort,
                                      TriggerInteraction)
{
    // Both branches fill the same buffer, so the GetOverlap getters work either way; `sort`
    // matters only to callers that rely on the order of the indices.
    if (sort)
        return PhysicUtils::SortedOverlapCircleNonAlloc(position, radius, _overlapColliders2D, layerMask);
    return Engine::Physics2D::OverlapCircleNonAlloc(physic_functions_2d::Cut(position), radius, _overlapColliders2D,
                                                    layerMask);
}

Engine::Ref<Engine::SceneObject> PhysicFunctions2D::GetOverlapObject(int index) const
{
    const Engine::Ref<Engine::Collider2D>& collider = _overlapColliders2D[static_cast<std::size_t>(index)];
    return collider ? Engine::Ref<Engine::SceneObject>(collider->Owner()) : Engine::Ref<Engine::SceneObject>();
}

Engine::Vec3 PhysicFunctions2D::GetOverlapColliderClosestPoint(int index, Engine::Vec3 position) const
{
    const Engine::Ref<Engine::Collider2D>& collider = _overlapColliders2D[static_cast<std::size_t>(index)];
    const Engine::Vec2 point = physic_functions_2d::Cut(position);
    return physic_functions_2d::Flat(collider ? collider->ClosestPoint(point) : point);
}

bool PhysicFunctions2D::GetOverlapColliderRaycast(int index, Engine::Vec3 origin, Engine::Vec3 direction,
                                                  Engine::Vec3& point, Engine::Vec3& normal, float& distance,
                                                  Engine::Ref<Engine::Transform>& transform, float maxDistance)
{
    const Engine::Ref<Engine::Collider2D>& collider = _overlapColliders2D[static_cast<std::size_t>(index)];
    // One entry, made for this call, as the cast from the collider itself needs its own buffer.
    std::array<Engine::RaycastHit2D, 1> hits;
    if (collider && collider->Raycast(physic_functions_2d::Cut(direction), hits, maxDistance) > 0) {
        point = physic_functions_2d::Flat(hits[0].point);
        normal = physic_functions_2d::Flat(hits[0].normal);
        distance = hits[0].distance;
        transform = hits[0].transform;
        return true;
    }
    // A miss still fills the outputs, as if the ray had ended at full reach: origin (0, 0, 0),
    // direction (1, 0, 0) and maxDistance 10 give point (10, 0, 0), normal (-1, 0, 0) and distance
    // 10. Unlike a hit, this point keeps its z. The return value and the empty transform tell the
    // two cases apart.
    point = origin + direction * maxDistance;
    normal = -direction;
    distance = maxDistance;
    transform = nullptr;
    return false;
}

void PhysicFunctions2D::Clean()
{
    _raycasts2D.clear();
    _raycasts2D.shrink_to_fit();
    GenericUtils::Nulling(_overlapColliders2D);
    _overlapColliders2D.clear();
    _overlapColliders2D.shrink_to_fit();
}

}  // namespace Korvane
