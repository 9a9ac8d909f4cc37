#pragma once

#include "engine/physics/collider_2d.h"

#include <span>
#include <vector>

namespace Engine {

class Scene;

/// 2D queries and settings of the 2D physics of the active scene, in the x-y plane. Directions need not be unit
/// length; a zero direction or distance casts nothing, but rays and casts that start inside a collider report it at
/// distance 0 (QueriesStartInColliders). Buffer forms fill at most the buffer, one hit per collider, keep the
/// nearest when more are found, leave the order unspecified and allocate nothing. Triggers are hit when
/// QueriesHitTriggers (default true). Pitfall: a hand-moved collider is seen after the next step or SyncTransforms.
namespace Physics2D {

inline constexpr float infinity = 1.0e30f;
using Mask = std::uint32_t;
inline constexpr Mask defaultMask = LayerMask::defaultRaycastLayers;

Vec2 Gravity();
void SetGravity(Vec2 gravity);
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool hit);
bool QueriesStartInColliders();
void SetQueriesStartInColliders(bool report);
bool AutoSyncTransforms();
void SetAutoSyncTransforms(bool sync);
void SyncTransforms();
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);

bool Raycast(Vec2 origin, Vec2 direction, RaycastHit2D& hit, float distance = infinity, Mask mask = defaultMask);
int RaycastNonAlloc(Vec2 origin, Vec2 direction, std::span<RaycastHit2D> hits, float distance = infinity,
                    Mask mask = defaultMask);
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = infinity, Mask mask = defaultMask);
/// From `start` to `end`; when they are the same point, the colliders at that point.
bool Linecast(Vec2 start, Vec2 end, RaycastHit2D& hit, Mask mask = defaultMask);
int LinecastNonAlloc(Vec2 start, Vec2 end, std::span<RaycastHit2D> hits, Mask mask = defaultMask);
bool CircleCast(Vec2 origin, float radius, Vec2 direction, RaycastHit2D& hit, float distance = infinity,
                Mask mask = defaultMask);
int CircleCastNonAlloc(Vec2 origin, float radius, Vec2 direction, std::span<RaycastHit2D> hits,
                       float distance = infinity, Mask mask = defaultMask);
/// `angle` in degrees.
bool BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, RaycastHit2D& hit, float distance = infinity,
             Mask mask = defaultMask);
int BoxCastNonAlloc(Vec2 origin, Vec2 size, float angle, Vec2 direction, std::span<RaycastHit2D> hits,
                    float distance = infinity, Mask mask = defaultMask);

int OverlapCircleNonAlloc(Vec2 point, float radius, std::span<Ref<Collider2D>> found,
                          Mask mask = LayerMask::everything);
std::vector<Ref<Collider2D>> OverlapCircleAll(Vec2 point, float radius, Mask mask = LayerMask::everything);
Ref<Collider2D> OverlapCircle(Vec2 point, float radius, Mask mask = LayerMask::everything);
/// A box turned by `angle` degrees.
int OverlapBoxNonAlloc(Vec2 point, Vec2 size, float angle, std::span<Ref<Collider2D>> found,
                       Mask mask = LayerMask::everything);
Ref<Collider2D> OverlapBox(Vec2 point, Vec2 size, float angle, Mask mask = LayerMask::everything);
Ref<Collider2D> OverlapPoint(Vec2 point, Mask mask = LayerMask::everything);

namespace Detail {
RaycastHit2D ToHit(const WorldHit2D& hit);
}

}  // namespace Physics2D
}  // namespace Engine
