#pragma once

#include "engine/base/ref.h"
#include "engine/physics/capsule_mover.h"
#include "engine/scene/component.h"

namespace Engine {

class Collider;

/// What a motor asks of the one that drives it, in this order in each of its steps.
class KinematicMotorController {
public:
    virtual ~KinematicMotorController() = default;
    /// Give the rotation the body is to have after this step.
    virtual void UpdateRotation(Quat& rotation, float dt) = 0;
    /// Give the velocity to move with in this step (units a second).
    virtual void UpdateVelocity(Vec3& velocity, float dt) = 0;
    /// The body has moved.
    virtual void AfterUpdate(float dt) = 0;
    /// The ground under the body after the move, each step it stands on something.
    virtual void OnGroundHit(Collider& collider, Vec3 normal, Vec3 point) = 0;
};

/// What the motor found under the capsule in its last step.
struct MotorGroundingReport {
    bool foundAnyGround = false;
    /// On ground walkable under the slope limit (and not forced off the ground).
    bool isStableOnGround = false;
    Vec3 groundNormal{0.0f, 1.0f, 0.0f};
    Vec3 groundPoint{0.0f};
    Ref<Engine::Collider> groundCollider;
};

/// Moves an upright capsule character each fixed step through the same sweep as the character controller (sliding,
/// steps, slopes, no creeping), asking its controller for rotation and velocity. While it stood on stable ground it
/// keeps to the ground over small drops (ground snapping) unless forced off it. The capsule collider and kinematic
/// rigid body on the object are kept with it, so it takes part in queries and triggers. Steps only with dt > 0.
/// Pitfall: the controller must be a component that implements KinematicMotorController; it is held by Ref.
class KinematicMotor : public Component {
public:
    Ref<Component> Controller() const { return _controller; }
    /// Refused (logged) when `controller` does not implement KinematicMotorController; none clears it.
    void SetController(Ref<Component> controller);
    void ClearController() { _controller = nullptr; }

    /// Places the body now, without going through the world (a teleport).
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    /// Radius, full height and the height of the capsule's middle above the object's position.
    void SetCapsuleDimensions(float radius, float height, float yOffset);
    float CapsuleRadius() const { return _body.radius; }
    float CapsuleHeight() const { return _body.height; }
    float CapsuleYOffset() const { return _body.center.y; }
    void SetCapsuleRadius(float radius) { SetCapsuleDimensions(radius, CapsuleHeight(), CapsuleYOffset()); }
    void SetCapsuleHeight(float height) { SetCapsuleDimensions(CapsuleRadius(), height, CapsuleYOffset()); }
    void SetCapsuleYOffset(float yOffset) { SetCapsuleDimensions(CapsuleRadius(), CapsuleHeight(), yOffset); }
    /// Not stable on the ground, and not snapped to it, for `seconds` (after a jump).
    void ForceUnground(float seconds = 0.1f);

    const MotorGroundingReport& GroundingStatus() const { return _grounding; }
    Vec3 BaseVelocity() const { return _velocity; }

    float MaxStepHeight() const { return _body.stepOffset; }
    void SetMaxStepHeight(float height);
    float MaxStableSlopeAngle() const { return _body.slopeLimit; }
    void SetMaxStableSlopeAngle(float degrees);
    bool GroundSnapping() const { return _snapping; }
    void SetGroundSnapping(bool snap) { _snapping = snap; }
    /// How far below the capsule ground is still snapped to.
    float SnapDistance() const { return _snapDistance; }
    void SetSnapDistance(float distance);

    /// One step now (the frame loop calls it at each fixed step).
    void Simulate(float dt);

protected:
    void AddRequiredComponents() override;
    void Awake() override;
    void FixedUpdate() override;

private:
    void ApplyCapsule();

    Ref<Component> _controller;
    CapsuleBody _body{0.5f, 2.0f, Vec3(0.0f, 1.0f, 0.0f), 0.3f, 60.0f, 0.02f, 0.0f, LayerMask::everything};
    MotorGroundingReport _grounding;
    Vec3 _velocity{0.0f};
    float _ungroundTime = 0.0f;
    float _snapDistance = 0.5f;
    bool _snapping = true;
};

}  // namespace Engine
