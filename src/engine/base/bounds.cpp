#include "engine/base/bounds.h"

namespace Engine {

void Bounds::SetMinMax(Vec3 min, Vec3 max)
{
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::Encapsulate(Vec3 point)
{
    SetMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other)
{
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount)
{
    extents += Vec3(amount * 0.5f);
}

void Bounds::Expand(Vec3 amount)
{
    extents += amount * 0.5f;
}

bool Bounds::Contains(Vec3 point) const
{
    Vec3 min = Min(), max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const
{
    Vec3 aMin = Min(), aMax = Max(), bMin = other.Min(), bMax = other.Max();
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

Vec3 Bounds::ClosestPoint(Vec3 point) const
{
    return glm::clamp(point, Min(), Max());
}

float Bounds::SqrDistance(Vec3 point) const
{
    Vec3 d = point - ClosestPoint(point);
    return glm::dot(d, d);
}

}  // namespace Engine
