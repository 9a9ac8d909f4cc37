#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/navigation/nav_mesh_world.h"
#include "engine/scene/component.h"

namespace Engine {

class NavigationScene;

enum class NavMeshObstacleShape : std::uint8_t { Capsule, Box };

/// Cuts its footprint out of the navigation mesh of its scene while it is active; agents plan round it. A moved
/// obstacle carves again once it has moved `CarveMoveThreshold` or turned (a box turns with its object's yaw only).
/// Sizes are in the object's space and scale with it. The carve is in the mesh at the next navigation update.
class NavMeshObstacle : public Component {
public:
    NavMeshObstacleShape Shape() const { return _shape; }
    void SetShape(NavMeshObstacleShape shape);
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    /// Box size.
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);
    /// Capsule radius and height.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    float CarveMoveThreshold() const { return _moveThreshold; }
    void SetCarveMoveThreshold(float distance);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationScene;

    void Carve();
    void Uncarve();
    /// Carves again when the object has moved or turned.
    void Refresh();
    void Detach() { _id = 0, _world = nullptr; }

    NavMeshObstacleShape _shape = NavMeshObstacleShape::Box;
    Vec3 _center{0.0f};
    Vec3 _size{1.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    float _moveThreshold = 0.1f;
    NavObstacleId _id = 0;
    Vec3 _carvedPosition{0.0f};
    Quat _carvedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _carvedScale{1.0f};
    Ref<NavigationScene> _world;
};

}  // namespace Engine
