#pragma once

#include "engine/base/bounds.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"

#include <string>

namespace Engine {

class PhysicsScene;
class Rigidbody;

/// A shape on a scene object that the 3D physics of its scene knows while the component is active. An object may
/// carry several. It follows its transform: a moved transform is synchronised before each step (or by
/// Physics::SyncTransforms at once). Pitfall: the world takes the shape only while active; values set before that
/// are kept and used when it wakes.
class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// Name of the shared physics material (friction and bounce are the body's).
    const std::string& MaterialName() const { return _materialName; }
    void SetMaterialName(std::string name) { _materialName = std::move(name); }

    /// World box around the collider as it stands now (also right after its transform turned). Zero when inactive.
    Bounds GetBounds() const;
    /// The point of the collider nearest to `position`; `position` when inside (or when inactive).
    Vec3 ClosestPoint(Vec3 position) const;
    /// A ray against this collider alone. The direction need not be unit length.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, struct RaycastHit& hit) const;
    Ref<Rigidbody> AttachedRigidbody() const;

    /// Inside the physics module: the world's handle, 0 while inactive.
    ColliderId Id() const { return _id; }
    /// Gives the world the transform's pose. A collider that its object's body carries is given only a new scale.
    void SyncPose();

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    virtual ShapeDesc Describe() const = 0;
    /// Whether the collider is moved by something other than level editing (a body, a controller).
    virtual bool Moves() const;
    /// Call after a shape field changed. An active collider that could not enter the world (no mesh yet, a shape
    /// refused) tries again.
    void ShapeChanged();

private:
    friend class PhysicsScene;
    template <class, class, class>
    friend class PhysicsSceneBase;
    friend class Rigidbody;

    void Join();

    // What a sync of a moved transform reads comes first, right after the component's own fields, so that the sync
    // fetches those few lines of each collider ahead of placing it.
    ColliderId _id = 0;
    /// Set while the world answered that a body carries the collider, at `_carriedScale`: its poses then reach the
    /// world through the body. The body clears it as it leaves.
    bool _carried = false;
    PhysicsWorld::ColliderHandle _handle;  ///< Of `_id`, while it is not 0.
    Vec3 _carriedScale{1.0f};
    std::uint64_t _carriedScales = 0;  ///< The scene's scale changes when `_carriedScale` was last taken.
    Ref<PhysicsScene> _world;
    bool _isTrigger = false;
    std::string _materialName;
    std::size_t _componentCount = 0;
    std::uint64_t _contactKnowledge = 0;  ///< What was known of the classes' contact callbacks when last decided.
    int _layer = 0;                       ///< Seen on the object when listening was last decided.
    std::uint64_t _joinedAs = 0;          ///< Its place in its physics scene's joining order.
};

class BoxCollider : public Collider {
public:
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);

protected:
    ShapeDesc Describe() const override;

private:
    Vec3 _center{0.0f};
    Vec3 _size{1.0f};
};

class SphereCollider : public Collider {
public:
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    ShapeDesc Describe() const override;

private:
    Vec3 _center{0.0f};
    float _radius = 0.5f;
};

/// `Direction` is the axis: 0 x, 1 y, 2 z. Height includes both caps.
class CapsuleCollider : public Collider {
public:
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int direction);

protected:
    ShapeDesc Describe() const override;

private:
    Vec3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

/// Triangles as they are, or their convex hull (`Convex`), which is what a trigger or a moving body needs. Content
/// gives them as a source (a model: all its unskinned meshes, in the model's space); code may give them directly.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& Mesh() const { return _mesh; }
    /// Forgets the source.
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
    Ref<TriangleSource> MeshSource() const { return _source; }
    /// Takes the source's triangles now (none for an empty Ref).
    void SetMeshSource(Ref<TriangleSource> source);
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

protected:
    ShapeDesc Describe() const override;

private:
    std::shared_ptr<const TriangleMesh> _mesh;
    Ref<TriangleSource> _source;
    bool _convex = false;
};

/// Level ground from a height field; the grid starts at the object's position.
class TerrainCollider : public Collider {
public:
    const std::shared_ptr<const HeightField>& Heights() const { return _heights; }
    void SetHeights(std::shared_ptr<const HeightField> heights);

protected:
    ShapeDesc Describe() const override;

private:
    std::shared_ptr<const HeightField> _heights;
};

}  // namespace Engine
