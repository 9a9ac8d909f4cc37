#include "game/core/physic_types.h"

#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"
#include "engine/scene/transform.h"

#include <limits>

namespace Korvane {

namespace physic_types {

float PivotDistance(const Engine::Ref<Engine::Collider>& collider, Engine::Vec3 position)
{
    if (!collider)
        return std::numeric_limits<float>::quiet_NaN();
    return glm::distance(position, collider->GetTransform().Position());
}

float PivotDistance(const Engine::Ref<Engine::Collider2D>& collider, Engine::Vec3 position)
{
    if (!collider)
        return std::numeric_limits<float>::quiet_NaN();
    return glm::distance(position, collider->GetTransform().Position());
}

Engine::Vec3 Flat(Engine::Vec2 point)
{
    return {point.x, point.y, 0.0f};
}

}  // namespace physic_types

bool ColliderComparer::operator()(const Engine::Ref<Engine::Collider>& a, const Engine::Ref<Engine::Collider>& b) const
{
    return Detail::NearerFirst(physic_types::PivotDistance(a, position), physic_types::PivotDistance(b, position));
}

bool ColliderComparer::operator()(const Engine::Ref<Engine::Collider2D>& a,
                                  const Engine::Ref<Engine::Collider2D>& b) const
{
    return Detail::NearerFirst(physic_types::PivotDistance(a, position), physic_types::PivotDistance(b, position));
}

bool RaycastHitComparer::operator()(const Engine::RaycastHit2D& a, const Engine::RaycastHit2D& b) const
{
    return Detail::NearerFirst(a.distance, b.distance);
}

bool RaycastHitComparerCustomOrigin::operator()(const Engine::RaycastHit2D& a, const Engine::RaycastHit2D& b) const
{
    return Detail::NearerFirst(glm::distance(customOrigin, physic_types::Flat(a.point)),
                               glm::distance(customOrigin, physic_types::Flat(b.point)));
}

bool RaycastHitComparer::operator()(const Engine::RaycastHit& a, const Engine::RaycastHit& b) const
{
    return Detail::NearerFirst(a.distance, b.distance);
}

bool RaycastHitComparerCustomOrigin::operator()(const Engine::RaycastHit& a, const Engine::RaycastHit& b) const
{
    return Detail::NearerFirst(glm::distance(customOrigin, a.point), glm::distance(customOrigin, b.point));
}

}  // namespace Korvane
