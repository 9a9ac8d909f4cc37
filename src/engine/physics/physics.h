#pragma once

#include "engine/base/ref.h"
#include "engine/physics/physics_types.h"

#include <span>
#include <vector>

namespace Engine {

class Collider;
class Scene;
class Transform;

struct RaycastHit {
    Ref<Engine::Collider> collider;
    Ref<Engine::Transform> transform;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

/// 3D queries against the physics of the active scene (or of `scene` where given). Directions need not be unit
/// length; a zero direction or distance finds nothing. Buffer forms fill at most the buffer, keep the nearest when
/// more are found, return the count and leave the order unspecified; they allocate nothing. Vector forms give all.
/// Pitfall: a collider moved by hand is seen at the next step, or at once after SyncTransforms.
namespace Physics {

inline constexpr float infinity = 1.0e30f;
using Mask = std::uint32_t;
using Triggers = QueryTriggerInteraction;
inline constexpr Mask defaultMask = LayerMask::defaultRaycastLayers;

Vec3 Gravity();
void SetGravity(Vec3 gravity);
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool hit);
bool AutoSyncTransforms();
void SetAutoSyncTransforms(bool sync);
void SyncTransforms();
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = infinity, Mask mask = defaultMask,
             Triggers triggers = Triggers::UseGlobal);
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = infinity, Mask mask = defaultMask,
             Triggers triggers = Triggers::UseGlobal);
int RaycastNonAlloc(Vec3 origin, Vec3 direction, std::span<RaycastHit> hits, float maxDistance = infinity,
                    Mask mask = defaultMask, Triggers triggers = Triggers::UseGlobal);
std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = infinity, Mask mask = defaultMask,
                                   Triggers triggers = Triggers::UseGlobal);

bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = infinity,
                Mask mask = defaultMask, Triggers triggers = Triggers::UseGlobal);
int SphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction, std::span<RaycastHit> hits,
                       float maxDistance = infinity, Mask mask = defaultMask, Triggers triggers = Triggers::UseGlobal);
std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance = infinity,
                                      Mask mask = defaultMask, Triggers triggers = Triggers::UseGlobal);
bool BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit, Quat orientation,
             float maxDistance = infinity, Mask mask = defaultMask, Triggers triggers = Triggers::UseGlobal);
int BoxCastNonAlloc(Vec3 center, Vec3 halfExtents, Vec3 direction, std::span<RaycastHit> hits, Quat orientation,
                    float maxDistance = infinity, Mask mask = defaultMask, Triggers triggers = Triggers::UseGlobal);
bool CapsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = infinity,
                 Mask mask = defaultMask, Triggers triggers = Triggers::UseGlobal);
int CapsuleCastNonAlloc(Vec3 point1, Vec3 point2, float radius, Vec3 direction, std::span<RaycastHit> hits,
                        float maxDistance = infinity, Mask mask = defaultMask, Triggers triggers = Triggers::UseGlobal);

/// One entry per collider.
int OverlapSphereNonAlloc(Vec3 position, float radius, std::span<Ref<Collider>> found,
                          Mask mask = LayerMask::everything, Triggers triggers = Triggers::UseGlobal);
std::vector<Ref<Collider>> OverlapSphere(Vec3 position, float radius, Mask mask = LayerMask::everything,
                                         Triggers triggers = Triggers::UseGlobal);
int OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, std::span<Ref<Collider>> found, Quat orientation,
                       Mask mask = LayerMask::everything, Triggers triggers = Triggers::UseGlobal);
bool CheckSphere(Vec3 position, float radius, Mask mask = LayerMask::everything,
                 Triggers triggers = Triggers::UseGlobal);

namespace Detail {
RaycastHit ToHit(const WorldHit& hit);
}

}  // namespace Physics
}  // namespace Engine
