/*
 * Wraps the engine's 3D queries so that their results come back ordered, and finds the ground near
 * a point. The Sorted functions share one path: the engine fills the caller's buffer and returns a
 * count, SortReported orders just that many entries, and the count goes back to the caller.
 * FindGroundedPosition does no sorting and scans the reported hits for the one nearest to
 * `origin`; the overloads that return a Vec3 build on the one that returns bool.
 */
#include "game/core/physic_utils.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <limits>
#include <vector>

namespace Korvane::PhysicUtils {

namespace physic_utils {

/// Sorts the first `count` entries in place: stable, and without the buffer a library stable sort may allocate.
template <class T, class Less>
void SortReported(std::span<T> entries, int count, const Less& less)
{
    // Insertion sort: distances 5, 2, 4 become 2, 5, 4 after the first pass and 2, 4, 5 after the
    // second. A count of 0 or 1 skips the loop. The worst case grows with the square of the count.
    for (int i = 1; i < count; ++i) {
        T moving = std::move(entries[static_cast<std::size_t>(i)]);
        int j = i - 1;
        // Stability rests on `less` being strict: an equal entry stops the shift, so the one
        // reported earlier stays in front.
        for (; j >= 0 && less(moving, entries[static_cast<std::size_t>(j)]); --j)
            entries[static_cast<std::size_t>(j + 1)] = std::move(entries[static_cast<std::size_t>(j)]);
        entries[static_cast<std::size_t>(j + 1)] = std::move(moving);
    }
}

}  // namespace physic_utils

int SortedOverlapSphereNonAlloc(Engine::Vec3 position, float distance,
                                std::span<Engine::Ref<Engine::Collider>> colliders, uint32_t layerMask,
                                TriggerInteraction queryTriggerInteraction)
{
    const int count =
        Engine::Physics::OverlapSphereNonAlloc(position, distance, colliders, layerMask, queryTriggerInteraction);
    // Ranking by pivot puts a wide floor whose pivot is 20 away after a crate whose pivot is 3
    // away, even if the floor's surface is closer.
    physic_utils::SortReported(colliders, count, ColliderComparer{position});
    return count;
}

int SortedRaycastNonAlloc3D(Engine::Vec3 origin, Engine::Vec3 direction, std::span<Engine::RaycastHit> hits,
                            float distance, uint32_t layerMask, TriggerInteraction queryTriggerInteraction)
{
    const int count =
        Engine::Physics::RaycastNonAlloc(origin, direction, hits, distance, layerMask, queryTriggerInteraction);
    physic_utils::SortReported(hits, count, RaycastHitComparer{});
    return count;
}

int SortedSphereCastNonAlloc3D(Engine::Vec3 origin, float radius, Engine::Vec3 direction,
                               std::span<Engine::RaycastHit> hits, float distance, uint32_t layerMask,
                               TriggerInteraction queryTriggerInteraction)
{
    const int count = Engine::Physics::SphereCastNonAlloc(origin, radius, direction, hits, distance, layerMask,
                                                          queryTriggerInteraction);
    physic_utils::SortReported(hits, count, RaycastHitComparer{});
    return count;
}

int SortedBoxCastNonAlloc3D(Engine::Vec3 origin, Engine::Vec3 halfExtents, Engine::Vec3 direction,
                            std::span<Engine::RaycastHit> hits, Engine::Quat orientation, float distance,
                            uint32_t layerMask, TriggerInteraction queryTriggerInteraction)
{
    const int count = Engine::Physics::BoxCastNonAlloc(origin, halfExtents, direction, hits, orientation, distance,
                                                       layerMask, queryTriggerInteraction);
    physic_utils::SortReported(hits, count, RaycastHitComparer{});
    return count;
}

bool FindGroundedPosition(Engine::Vec3 origin, std::span<Engine::RaycastHit> allocHits, float distance,
                          uint32_t layerMask, Engine::Vec3& result, const Engine::SceneObject* excludingObject,
                          float upOffsetsRate)
{
    result = origin;
    bool found = false;
    float nearest = std::numeric_limits<float>::max();
    // With distance 10, rate 0.5 and an origin at height 2, the ray starts at height 7 and ends at
    // -3, so it reaches 5 above and 5 below the origin.
    const Engine::Vec3 start = origin + Engine::Axis::Up * (distance * upOffsetsRate);
    const int count = Engine::Physics::RaycastNonAlloc(start, -Engine::Axis::Up, allocHits, distance, layerMask,
                                                       TriggerInteraction::Ignore);
    const Engine::Transform* excludedRoot = nullptr;
    // With a null or destroyed object excludedRoot stays null and no hit is skipped.
    if (excludingObject != nullptr && excludingObject->IsAlive())
        excludedRoot = &excludingObject->GetTransform().Root();
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = allocHits[static_cast<std::size_t>(i)];
        if (excludedRoot != nullptr && hit.transform && &hit.transform->Root() == excludedRoot)
            continue;
        // Measured from `origin`, not from the raised start: for an origin at height 2, a floor at
        // 1 beats a ledge at 6, although the ray meets the ledge first.
        const float d = glm::distance(origin, hit.point);
        if (d < nearest) {
            result = hit.point;
            nearest = d;
            found = true;
        }
    }
    return found;
}

Engine::Vec3 FindGroundedPosition(Engine::Vec3 origin, std::span<Engine::RaycastHit> allocHits, float distance,
                                  uint32_t layerMask, const Engine::SceneObject* excludingObject, float upOffsetsRate)
{
    Engine::Vec3 result;
    // The bool can be dropped because `result` already equals `origin` when nothing is found.
    FindGroundedPosition(origin, allocHits, distance, layerMask, result, excludingObject, upOffsetsRate);
    return result;
}

Engine::Vec3 FindGroundedPosition(Engine::Vec3 origin, int raycastLength, float distance, uint32_t layerMask,
                                  const Engine::SceneObject* excludingObject, float upOffsetsRate)
{
    // A length of 0 or less gives an empty buffer, where a negative one cast directly would ask
    // for a huge size. With no room for hits the answer is `origin`.
    std::vector<Engine::RaycastHit> hits(static_cast<std::size_t>(raycastLength > 0 ? raycastLength : 0));
    return FindGroundedPosition(origin, hits, distance, layerMask, excludingObject, upOffsetsRate);
}

}  // namespace Korvane::PhysicUtils
