#pragma once

#include "engine/physics/physics_world.h"

namespace Engine {

/// Sides the capsule touched during its last move, as bits.
enum CollisionFlags : std::uint32_t { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

/// A capsule standing upright, in world units (the caller applies its object's scale).
struct CapsuleBody {
    float radius = 0.5f;
    float height = 2.0f;
    /// From the position that moves to the capsule's middle.
    Vec3 center{0.0f, 1.0f, 0.0f};
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  ///< Degrees; steeper ground is a wall.
    float skinWidth = 0.02f;   ///< Gap kept from surfaces so that sweeps start apart.
    float minMoveDistance = 0.0f;
    std::uint32_t mask = LayerMask::everything;
};

struct CapsuleHit {
    ColliderId collider = 0;
    void* user = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

/// Told of every surface the capsule touches while it moves. Must not change the world.
class CapsuleHitSink {
public:
    virtual ~CapsuleHitSink() = default;
    virtual void OnCapsuleHit(const CapsuleHit& hit) = 0;
};

struct CapsuleMoveResult {
    Vec3 position{0.0f};
    std::uint32_t flags = CollidedNone;
    bool grounded = false;
    Vec3 groundNormal{0.0f, 1.0f, 0.0f};
    ColliderId ground = 0;
};

/// Moves a capsule through solid colliders at once: slides along walls and steep slopes, climbs steps up to the
/// step offset and walkable ramps, and stays put on walkable ground under a downward push (it never slides down it).
/// It starts by pushing itself out of anything it overlaps, so it does not stick or tunnel. Triggers are passed
/// through; `self` (the capsule's own collider) is ignored.
/// `trail` is the caller's own, of its last move (see PhysicsWorld::GatherTrail), laid anew by this one.
CapsuleMoveResult MoveCapsule(const PhysicsWorld& world, const CapsuleBody& body, Vec3 position, Vec3 displacement,
                              ColliderId self, CapsuleHitSink* sink = nullptr,
                              PhysicsWorld::GatherTrail* trail = nullptr);

/// The capsule at `position` as a cast shape.
PhysicsWorld::CastShape CapsuleShapeAt(const CapsuleBody& body, Vec3 position);

}  // namespace Engine
