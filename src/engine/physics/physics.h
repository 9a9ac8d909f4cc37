#pragma once

#include "engine/base/ref.h"
#include "engine/physics/physics_types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class Collider;
class PhysicsWorld;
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

/// An OverlapSphereNonAlloc worked out before it is asked, so that many can be answered on several threads at once:
/// Prepare on the main thread, Run on any thread (several at once, while nothing changes the world), Take on the
/// main thread where the query would be made. Take gives the world as it stood at Run, the colliders' poses
/// included, for the same arguments and buffer room, in the same frame, and only while no collider has since been
/// made, destroyed, enabled, disabled, attached, detached, reshaped or moved to another layer; else it gives -1 and
/// the caller queries as usual.
class SphereOverlapAhead {
public:
    /// False, with nothing to run, where the active scene has no physics, the input is not finite, or this object
    /// was prepared already in this frame (one sphere a frame, so that no two runs share it).
    bool Prepare(Vec3 position, float radius, std::size_t room, Mask mask, Triggers triggers);
    /// Touches nothing but this object and reads of the world.
    void Run() noexcept;
    /// The count found, filling `found` as OverlapSphereNonAlloc would have at Run; -1 where no answer stands.
    int Take(Vec3 position, float radius, std::span<Ref<Collider>> found, Mask mask, Triggers triggers) const;
    /// Ends every answer prepared so far, in this frame too (for answers meant for one part of a frame).
    static void EndAll() noexcept;

private:
    enum class State : std::uint8_t { None, Prepared, Answered };
    const PhysicsWorld* _world = nullptr;
    std::uint64_t _serial = 0;
    std::int64_t _frame = -1;
    std::uint64_t _generation = 0;
    Vec3 _position{0.0f};
    float _radius = 0.0f;
    Mask _mask = 0;
    Triggers _triggers = Triggers::UseGlobal;
    State _state = State::None;
    bool _queriesHitTriggers = true;
    int _count = 0;
    std::vector<ColliderId> _ids;
    std::vector<void*> _users;
};

namespace Detail {
RaycastHit ToHit(const WorldHit& hit);
}

}  // namespace Physics
}  // namespace Engine
