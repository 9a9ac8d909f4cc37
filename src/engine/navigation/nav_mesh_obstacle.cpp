/*
 * Keeps one obstacle in the scene's navigation mesh in step with the component's shape and its
 * object's pose. The shape and size setters cut again at once, while Refresh compares the
 * transform with the position, rotation and scale stored at the last cut. A new cut first drops
 * the obstacle held under _id, where 0 means there is none.
 */
#include "engine/navigation/nav_mesh_obstacle.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/navigation/navigation_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <cmath>

DESCRIBE_ENUM(Engine::NavMeshObstacleShape, Capsule, Box);
DESCRIBE(Engine::NavMeshObstacle, Engine::Component,
         PROPERTIES((shape, Shape, SetShape), (center, Center, SetCenter), (size, Size, SetSize),
                    (radius, Radius, SetRadius), (height, Height, SetHeight),
                    (carveMoveThreshold, CarveMoveThreshold, SetCarveMoveThreshold)));

namespace Engine {

namespace nav_mesh_obstacle {
bool Finite(float value)
{
    if (std::isfinite(value))
        return true;
    Log::Error("navigation", "NavMeshObstacle: refused a non-finite size");
    return false;
}
bool Finite(Vec3 value)
{
    // Stops at the first bad component, so a vector logs one error at most.
    return Finite(value.x) && Finite(value.y) && Finite(value.z);
}
}  // namespace nav_mesh_obstacle

void NavMeshObstacle::SetShape(NavMeshObstacleShape shape)
{
    _shape = shape;
    Carve();
}

void NavMeshObstacle::SetCenter(Vec3 center)
{
    if (nav_mesh_obstacle::Finite(center)) {
        _center = center;
        Carve();
    }
}

void NavMeshObstacle::SetSize(Vec3 size)
{
    if (nav_mesh_obstacle::Finite(size)) {
        _size = glm::abs(size);
        Carve();
    }
}

void NavMeshObstacle::SetRadius(float radius)
{
    if (nav_mesh_obstacle::Finite(radius)) {
        _radius = std::abs(radius);
        Carve();
    }
}

void NavMeshObstacle::SetHeight(float height)
{
    if (nav_mesh_obstacle::Finite(height)) {
        _height = std::abs(height);
        Carve();
    }
}

void NavMeshObstacle::SetCarveMoveThreshold(float distance)
{
    // Cuts nothing itself; the next Refresh uses the value. A negative distance becomes 0.
    if (nav_mesh_obstacle::Finite(distance))
        _moveThreshold = std::max(distance, 0.0f);
}

void NavMeshObstacle::OnEnable()
{
    NavigationScene& world = NavigationScene::Of(Owner().GetScene());
    _world = Ref<NavigationScene>(world);
    world.Add(*this);
    Carve();
}

void NavMeshObstacle::OnDisable()
{
    // Removal goes through _world, so this runs before the reference is dropped.
    Uncarve();
    if (_world)
        _world->Remove(*this);
    _world = nullptr;
}

void NavMeshObstacle::Uncarve()
{
    if (_id != 0 && _world)
        _world->World().RemoveObstacle(_id);
    _id = 0;
}

void NavMeshObstacle::Carve()
{
    // A value set while disabled is still stored, and OnEnable cuts with it.
    if (!_world || !IsActiveAndEnabled())
        return;
    // The crowd's move, if it is under way, is written before the obstacle's pose is read (it may stand on an agent).
    _world->SettleStep();
    // _id has room for one obstacle; adding another first would lose the id needed to remove the
    // old one.
    Uncarve();
    const Transform& transform = GetTransform();
    _carvedPosition = transform.Position();
    _carvedRotation = transform.Rotation();
    _carvedScale = glm::abs(transform.LossyScale());
    Vec3 center = transform.TransformPoint(_center);
    NavMeshWorld& world = _world->World();
    if (_shape == NavMeshObstacleShape::Capsule) {
        // Radius 0.5 and height 2 at scale (2, 1, 3) give radius 1.5, and the height is raised
        // from 2 to 3 to hold both caps.
        float radius = _radius * std::max(_carvedScale.x, _carvedScale.z);
        float height = std::max(_height * _carvedScale.y, 2.0f * radius);
        _id = world.AddCylinderObstacle(center - Vec3(0.0f, height * 0.5f, 0.0f), radius, height);
    } else {
        Vec3 forward = transform.Forward();
        float yaw = std::atan2(forward.x, forward.z);
        // Turned about the vertical only: the footprint of a tilted box is taken from its upright size.
        _id = world.AddBoxObstacle(center, _size * _carvedScale * 0.5f, yaw);
    }
}

void NavMeshObstacle::Refresh()
{
    const Transform& transform = GetTransform();
    Vec3 position = transform.Position();
    // Distance is measured from the last cut, so slow drift adds up: at threshold 0.1, steps of
    // 0.04 cut on the third. The absolute dot treats q and -q as the same rotation, and its limit
    // is about half a degree.
    bool moved = glm::distance(position, _carvedPosition) > _moveThreshold ||
                 std::abs(glm::dot(transform.Rotation(), _carvedRotation)) < 0.99999f ||
                 glm::abs(transform.LossyScale()) != _carvedScale;
    if (moved)
        Carve();
}

}  // namespace Engine
