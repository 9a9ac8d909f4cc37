#pragma once

#include "engine/physics/physics.h"
#include "game/core/physic_types.h"

#include <span>

namespace Engine {
class SceneObject;
}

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
// TODO(engine/physics): 2D queries: SortedOverlapCircleNonAlloc, SortedRaycastNonAlloc2D, SortedCastNonNonAlloc3D (a
// circle cast), SortedBoxCastNonAlloc3D over 2D hits (a box cast) and SortedLinecastNonAlloc2D.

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
