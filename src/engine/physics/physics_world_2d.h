#pragma once

#include "engine/base/bounds.h"
#include "engine/physics/physics_world.h"

#include <memory>
#include <span>
#include <vector>

namespace Engine {

enum class ShapeType2D : std::uint8_t { Box, Circle, Capsule, Boxes };

/// One 2D collider's shape in its object's space (before scale), in the x-y plane. A capsule's `direction` is
/// 0 vertical, 1 horizontal; `size` is its full width and height. `Boxes` is a set of axis-aligned boxes
/// (centre, size pairs in `boxes`), as a tile map gives.
struct ShapeDesc2D {
    ShapeType2D type = ShapeType2D::Box;
    Vec2 offset{0.0f};
    Vec2 size{1.0f};
    float radius = 0.5f;
    int direction = 0;
    std::vector<Vec4> boxes;  ///< x, y centre; z, w size.
};

struct Pose2D {
    Vec2 position{0.0f};
    float angle = 0.0f;  ///< Radians, counter-clockwise seen from the front (turning +x toward +y).
    Vec2 scale{1.0f};
};

struct ColliderSettings2D {
    ShapeDesc2D shape;
    Pose2D pose;
    int layer = 0;
    bool trigger = false;
    bool listens = false;
    bool moving = false;  ///< Moved by hand or by a kinematic body: trigger pairs with still colliders count.
    void* user = nullptr;
};

struct BodySettings2D {
    Pose2D pose;
    bool kinematic = false;
    float gravityScale = 1.0f;
    float mass = 1.0f;
};

enum RigidbodyConstraints2D : std::uint32_t {
    FreezeNone2D = 0,
    FreezePositionX2D = 1u << 0,
    FreezePositionY2D = 1u << 1,
    FreezeRotation2D = 1u << 2,
    FreezePosition2D = FreezePositionX2D | FreezePositionY2D,
    FreezeAll2D = FreezePosition2D | FreezeRotation2D,
};

struct WorldHit2D {
    ColliderId collider = 0;
    void* user = nullptr;
    Vec2 point{0.0f};
    Vec2 normal{0.0f};
    float distance = 0.0f;
    float fraction = 0.0f;
};

/// One 2D simulation in the x-y plane, the twin of PhysicsWorld: colliders, bodies, layer table, queries and
/// contacts. It owns what is made in it; ids are never reused. Non-finite input is refused with a logged error.
/// Trigger pairs (a trigger with anything, where one of the two moves and one listens) are found by the world
/// itself each step, so a kinematic trigger meets still colliders too. Buffer queries allocate nothing.
/// Contacts reach the listener with z = 0 in points and normals.
class PhysicsWorld2D {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    void Step(float dt);
    void SetContactListener(ContactListener* listener) { _listener = listener; }
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    /// Rays and casts that start inside a collider report it at distance 0 (default true).
    bool QueriesStartInColliders() const { return _queriesStartInColliders; }
    void SetQueriesStartInColliders(bool report) { _queriesStartInColliders = report; }
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void IgnoreCollision(ColliderId a, ColliderId b, bool ignore = true);
    bool GetIgnoreCollision(ColliderId a, ColliderId b) const;

    ColliderId CreateCollider(const ColliderSettings2D& settings);
    void DestroyCollider(ColliderId id);
    bool SetShape(ColliderId id, const ShapeDesc2D& shape);
    void SetTrigger(ColliderId id, bool trigger);
    void SetLayer(ColliderId id, int layer);
    void SetListens(ColliderId id, bool listens);
    void SetMoving(ColliderId id, bool moving);
    bool SetPose(ColliderId id, const Pose2D& pose);
    void* User(ColliderId id) const;
    Bounds GetBounds(ColliderId id) const;
    bool OverlapPoint(ColliderId id, Vec2 point) const;

    BodyId CreateBody(const BodySettings2D& settings);
    void DestroyBody(BodyId id);
    /// Moves the collider onto the body (its pose taken relative to the body's); DetachCollider gives it back its
    /// own still body at its current pose.
    void AttachCollider(BodyId body, ColliderId collider);
    void DetachCollider(ColliderId collider);
    bool SetBodyPose(BodyId id, Vec2 position, float angle);
    Vec2 BodyPosition(BodyId id) const;
    float BodyAngle(BodyId id) const;
    void SetKinematic(BodyId id, bool kinematic);
    void SetGravityScale(BodyId id, float scale);
    void SetMass(BodyId id, float mass);
    float Mass(BodyId id) const;
    void SetConstraints(BodyId id, std::uint32_t constraints);
    Vec2 Velocity(BodyId id) const;
    void SetVelocity(BodyId id, Vec2 velocity);
    float AngularVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, float radiansPerSecond);
    /// A force acts over the next step; an impulse changes the velocity at once.
    void AddForce(BodyId id, Vec2 force, bool impulse);

    struct CastShape2D {
        ShapeType2D type = ShapeType2D::Circle;  ///< Circle or Box.
        Vec2 center{0.0f};
        float radius = 0.5f;
        Vec2 size{1.0f};
        float angle = 0.0f;  ///< Radians.
    };
    /// Nearest hit of a ray, or of the shape moved along `direction` (need not be unit); none for a zero direction
    /// unless the start is inside something.
    bool Raycast(Vec2 origin, Vec2 direction, float distance, WorldHit2D& hit, std::uint32_t mask, bool hitTriggers,
                 ColliderId ignore = 0) const;
    /// One hit per collider, at most the buffer, the nearest kept; returns the count.
    int RaycastAll(Vec2 origin, Vec2 direction, float distance, std::span<WorldHit2D> hits, std::uint32_t mask,
                   bool hitTriggers, ColliderId ignore = 0) const;
    bool Cast(const CastShape2D& shape, Vec2 direction, float distance, WorldHit2D& hit, std::uint32_t mask,
              bool hitTriggers) const;
    int CastAll(const CastShape2D& shape, Vec2 direction, float distance, std::span<WorldHit2D> hits,
                std::uint32_t mask, bool hitTriggers) const;
    /// Colliders overlapping the shape (a point when it is a circle of radius 0); one entry per collider, capped.
    int Overlap(const CastShape2D& shape, std::span<ColliderId> found, std::uint32_t mask, bool hitTriggers) const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
    ContactListener* _listener = nullptr;
    bool _queriesHitTriggers = true;
    bool _queriesStartInColliders = true;
};

}  // namespace Engine
