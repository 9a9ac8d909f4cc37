#pragma once

#include "engine/base/bounds.h"
#include "engine/base/ref.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/scene/component.h"

namespace Engine {

class Collider2D;
class PhysicsScene2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Ref<Engine::Transform> transform;
    Vec2 point{0.0f};
    Vec2 normal{0.0f};
    float distance = 0.0f;
    float fraction = 0.0f;  ///< Of the way asked for.
};

/// A shape in the x-y plane that the 2D physics of its scene knows while the component is active; the twin of
/// Collider. It follows its transform (position x and y, turn about z, scale x and y). Values set before it wakes
/// are kept and used when it does.
class Collider2D : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset);

    /// World box as it stands now (z extent 0); zero while inactive.
    Bounds GetBounds() const;
    bool OverlapPoint(Vec2 point) const;
    /// The point of the collider nearest to `point`; `point` when inside (or when inactive).
    Vec2 ClosestPoint(Vec2 point) const;
    /// A ray from the collider's position that passes through the collider itself; into `hits`, returns the count.
    int Raycast(Vec2 direction, std::span<RaycastHit2D> hits, float distance = 1.0e30f,
                std::uint32_t mask = LayerMask::defaultRaycastLayers) const;
    Ref<Rigidbody2D> AttachedRigidbody() const;

    /// Inside the physics module: the world's handle, 0 while inactive.
    ColliderId Id() const { return _id; }
    void SyncPose();

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;
    virtual ShapeDesc2D Describe() const = 0;
    void ShapeChanged();

private:
    friend class PhysicsScene2D;
    template <class, class, class>
    friend class PhysicsSceneBase;
    friend class Rigidbody2D;

    bool _isTrigger = false;
    Vec2 _offset{0.0f};
    ColliderId _id = 0;
    std::size_t _componentCount = 0;
    std::uint64_t _contactKnowledge = 0;  ///< What was known of the classes' contact callbacks when last decided.
    int _layer = 0;
    Ref<PhysicsScene2D> _world;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);

protected:
    ShapeDesc2D Describe() const override;

private:
    Vec2 _size{1.0f};
};

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    ShapeDesc2D Describe() const override;

private:
    float _radius = 0.5f;
};

enum class CapsuleDirection2D : std::uint8_t { Vertical = 0, Horizontal = 1 };

/// Width and height in `Size`; the round ends are on the axis `Direction` names.
class CapsuleCollider2D : public Collider2D {
public:
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);
    CapsuleDirection2D Direction() const { return _direction; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    ShapeDesc2D Describe() const override;

private:
    Vec2 _size{0.5f, 1.0f};
    CapsuleDirection2D _direction = CapsuleDirection2D::Vertical;
};

/// Filled cells of a grid: cell (x, y) covers origin + (x, y) * cellSize to one cell further, in the object's space.
struct Tilemap2D {
    Vec2 origin{0.0f};
    Vec2 cellSize{1.0f};
    std::vector<Vec2i> cells;
};

/// Solid where the tile map has tiles; runs of neighbouring tiles along a row become one box.
class TilemapCollider2D : public Collider2D {
public:
    const Tilemap2D& Tiles() const { return _tiles; }
    void SetTiles(Tilemap2D tiles);

protected:
    ShapeDesc2D Describe() const override;

private:
    Tilemap2D _tiles;
};

}  // namespace Engine
