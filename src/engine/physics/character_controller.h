#pragma once

#include "engine/base/event.h"
#include "engine/physics/capsule_mover.h"
#include "engine/physics/collider.h"
#include "engine/scene/transform_fetch.h"

#include <vector>

namespace Engine {

class CharacterController;

struct ControllerColliderHit {
    Ref<Engine::Collider> collider;
    Ref<Engine::Transform> transform;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

/// An upright capsule that moves only when told (Move), sliding along walls, climbing steps and walkable slopes and
/// standing still on walkable ground under a downward push. It is a collider for queries and for triggers.
/// Rotation of the object does not turn the capsule. Pitfall: other solid colliders on the same object block it.
class CharacterController : public Collider {
public:
    Vec3 Center() const { return _body.center; }
    void SetCenter(Vec3 center);
    float Radius() const { return _body.radius; }
    void SetRadius(float radius);
    float Height() const { return _body.height; }
    void SetHeight(float height);
    float StepOffset() const { return _body.stepOffset; }
    void SetStepOffset(float offset);
    float SlopeLimit() const { return _body.slopeLimit; }
    void SetSlopeLimit(float degrees);
    float SkinWidth() const { return _body.skinWidth; }
    void SetSkinWidth(float width);

    /// Moves by `displacement` now, from the transform's position; returns the sides touched. Disabled: nothing.
    std::uint32_t Move(Vec3 displacement);
    /// Starts fetching from memory what the next Move near the last one will read, for a caller that moves the
    /// controller a little later: the work in between then hides the wait. Changes nothing else.
    void PrefetchMove() noexcept;
    /// Walks at `speed` units a second for this frame (its y is ignored) under the world's gravity, which the
    /// controller gathers itself while it is in the air; returns whether it stands on ground afterwards.
    bool SimpleMove(Vec3 speed);
    /// Whether the last move touched ground below.
    bool IsGrounded() const { return _grounded; }
    std::uint32_t Flags() const { return _flags; }
    Vec3 Velocity() const { return _velocity; }

    /// Raised for each surface touched during Move, with the point, normal and the touched object's transform.
    Event<const ControllerColliderHit&> onColliderHit;

protected:
    ShapeDesc Describe() const override;
    bool Moves() const override { return true; }

private:
    CapsuleBody WorldBody() const;

    CapsuleBody _body;
    bool _grounded = false;
    std::uint32_t _flags = 0;
    Vec3 _velocity{0.0f};
    Vec3 _fallVelocity{0.0f};  ///< Gathered by SimpleMove while in the air.
    /// The surfaces of a move, kept empty between moves so that moving does not allocate each time.
    std::vector<ControllerColliderHit> _hitScratch;
    PhysicsWorld::GatherTrail _trail;  ///< Of the last move.
    bool _trailFetched = false;        ///< PrefetchMove was called since the last move.
    MoveTrail _moveTrail;              ///< What the last move marked below the object.
};

}  // namespace Engine
