/*
 * Orders physics results nearest first: each comparer reduces its two entries to distances and
 * leaves the decision, including the NaN case, to Detail::NearerFirst.
 */
#include "game/core/physic_types.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/transform.h"

#include <limits>

namespace Korvane {

namespace physic_types {

float PivotDistance(const Engine::Ref<Engine::Collider>& collider, Engine::Vec3 position)
{
    // An empty collider has no position to measure, so it gets NaN, which sorts ahead of real
    // distances: 3, NaN, 1 becomes NaN, 1, 3.
    if (!collider)
        return std::numeric_limits<float>::quiet_NaN();
    return glm::distance(position, collider->GetTransform().Position());
}

}  // namespace physic_types

bool ColliderComparer::operator()(const Engine::Ref<Engine::Collider>& a, const Engine::Ref<Engine::Collider>& b) const
{
    return Detail::NearerFirst(physic_types::PivotDistance(a, position), physic_types::PivotDistance(b, position));
}

bool RaycastHitComparer::operator()(const Engine::RaycastHit& a, const Engine::RaycastHit& b) const
{
    return Detail::NearerFirst(a.distance, b.distance);
}

bool RaycastHitComparerCustomOrigin::operator()(const Engine::RaycastHit& a, const Engine::RaycastHit& b) const
{
    // With customOrigin at zero, a hit at (0, 3, 4) ranks as 5, whatever its own `distance` says.
    return Detail::NearerFirst(glm::distance(customOrigin, a.point), glm::distance(customOrigin, b.point));
}

}  // namespace Korvane
