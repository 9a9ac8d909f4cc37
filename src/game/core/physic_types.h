#pragma once

#include "engine/base/bounds.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/physics_types.h"

#include <cmath>

namespace Engine {
class Collider;
class Transform;
struct RaycastHit;
}  // namespace Engine

namespace Korvane {

using TriggerInteraction = Engine::QueryTriggerInteraction;

/// The one hit of a single-hit query. A query resets it before it runs.
struct PhysicRaycastResult {
    Engine::Vec3 point{0.0f};
    Engine::Vec3 normal{0.0f};
    float distance = 0.0f;
    Engine::Ref<Engine::Transform> transform;

    void Reset() { *this = PhysicRaycastResult(); }
};

namespace Detail {
/// Nearest first; a NaN distance orders before every number.
inline bool NearerFirst(float a, float b)
{
    if (std::isnan(a))
        return !std::isnan(b);
    if (std::isnan(b))
        return false;
    return a < b;
}
}  // namespace Detail

/// By the distance from `position` to the collider's object position (its pivot, not its nearest point).
struct ColliderComparer {
    Engine::Vec3 position{0.0f};

    bool operator()(const Engine::Ref<Engine::Collider>& a, const Engine::Ref<Engine::Collider>& b) const;
};

/// By the hit's own distance along the query.
struct RaycastHitComparer {
    bool operator()(const Engine::RaycastHit& a, const Engine::RaycastHit& b) const;
};

/// By the distance from customOrigin to each hit point.
struct RaycastHitComparerCustomOrigin {
    Engine::Vec3 customOrigin{0.0f};

    bool operator()(const Engine::RaycastHit& a, const Engine::RaycastHit& b) const;
};

}  // namespace Korvane
