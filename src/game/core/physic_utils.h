#pragma once

#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "game/core/physic_types.h"

#include <span>

namespace Engine {
class SceneObject;
struct Ray;
}  // namespace Engine

// Non-allocating physics queries into the caller's buffer, the reported entries sorted nearest first in place.
// Each returns how many entries it filled; entries beyond that keep stale contents.
namespace Korvane::PhysicUtils {

int SortedOverlapSphereNonAlloc(Engine::Vec3 position, float distance,
                                std::span<Engine::Ref<Engine::Collider>> colliders, uint32_t layerMask,
                                TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal);
int SortedRaycastNonAlloc3D(Engine::Vec3 origin, Engine::Vec3 direction, std::span<Engine::RaycastHit> hits,
                            float distance, uint32_t layerMask,
                            TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal);
int SortedSphereCastNonAlloc3D(Engine::Vec3 origin, float radius, Engine::Vec3 direction,
                               std::span<Engine::RaycastHit> hits, float distance, uint32_t layerMask,
                               TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal);
int SortedBoxCastNonAlloc3D(Engine::Vec3 origin, Engine::Vec3 halfExtents, Engine::Vec3 direction,
                            std::span<Engine::RaycastHit> hits, Engine::Quat orientation, float distance,
                            uint32_t layerMask,
                            TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal);
int SortedRaycastNonAlloc3D(const Engine::Ray& ray, std::span<Engine::RaycastHit> hits, float distance,
                            uint32_t layerMask,
                            TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal);

// The 2D forms. Two of them keep the names the game has always called them by, though they are 2D queries:
// SortedCastNonNonAlloc3D is a circle cast and the 2D SortedBoxCastNonAlloc3D a box cast.
int SortedOverlapCircleNonAlloc(Engine::Vec3 position, float distance,
                                std::span<Engine::Ref<Engine::Collider2D>> colliders, uint32_t layerMask);
int SortedRaycastNonAlloc2D(const Ray2D& ray, std::span<Engine::RaycastHit2D> hits, float distance, uint32_t layerMask);
int SortedRaycastNonAlloc2D(Engine::Vec2 origin, Engine::Vec2 direction, std::span<Engine::RaycastHit2D> hits,
                            float distance, uint32_t layerMask);
int SortedCastNonNonAlloc3D(Engine::Vec2 origin, float radius, Engine::Vec2 direction,
                            std::span<Engine::RaycastHit2D> hits, float distance, uint32_t layerMask);
/// `angle`: the box's turn in degrees.
int SortedBoxCastNonAlloc3D(Engine::Vec2 origin, Engine::Vec2 size, float angle, Engine::Vec2 direction,
                            std::span<Engine::RaycastHit2D> hits, float distance, uint32_t layerMask);
/// From start to end; the colliders at the point when they are the same.
int SortedLinecastNonAlloc2D(Engine::Vec2 start, Engine::Vec2 end, std::span<Engine::RaycastHit2D> hits,
                             uint32_t layerMask);

/// The nearest ground hit to `origin` on a ray down from origin + up * distance * upOffsetsRate, over `distance`;
/// hits on the hierarchy of `excludingObject` (same root) are skipped, triggers ignored. False, and `result` at
/// origin, when there is none; of two hits equally near the earlier reported wins.
bool FindGroundedPosition(Engine::Vec3 origin, std::span<Engine::RaycastHit> allocHits, float distance,
                          uint32_t layerMask, Engine::Vec3& result,
                          const Engine::SceneObject* excludingObject = nullptr, float upOffsetsRate = 0.5f);
/// The grounded position, or origin when there is no ground.
Engine::Vec3 FindGroundedPosition(Engine::Vec3 origin, std::span<Engine::RaycastHit> allocHits, float distance,
                                  uint32_t layerMask, const Engine::SceneObject* excludingObject = nullptr,
                                  float upOffsetsRate = 0.5f);
/// The same with a buffer of raycastLength entries made for this call.
Engine::Vec3 FindGroundedPosition(Engine::Vec3 origin, int raycastLength, float distance, uint32_t layerMask,
                                  const Engine::SceneObject* excludingObject = nullptr, float upOffsetsRate = 0.5f);

}  // namespace Korvane::PhysicUtils
