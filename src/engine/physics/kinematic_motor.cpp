/*
 * Moves an upright capsule by sweeping it through the physics world each fixed step, with an
 * optional controller deciding its rotation and velocity. A step asks the controller, sweeps, may
 * snap down to nearby ground, writes the transform and collider pose, then rebuilds the grounding
 * state and calls the controller back. Velocity, grounding and the remaining unground time carry
 * over between steps.
 */
#include "engine/physics/kinematic_motor.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/finite_input.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

DESCRIBE(Engine::KinematicMotor, Engine::Component,
         PROPERTIES((controller, Controller, SetController), (capsuleRadius, CapsuleRadius, SetCapsuleRadius),
                    (capsuleHeight, CapsuleHeight, SetCapsuleHeight),
                    (capsuleYOffset, CapsuleYOffset, SetCapsuleYOffset),
                    (maxStepHeight, MaxStepHeight, SetMaxStepHeight),
                    (maxStableSlopeAngle, MaxStableSlopeAngle, SetMaxStableSlopeAngle),
                    (groundSnapping, GroundSnapping, SetGroundSnapping),
                    (snapDistance, SnapDistance, SetSnapDistance)));

namespace Engine {

namespace kinematic_motor {

/// Keeps the touch below the capsule with the ground the mover settled on.
class GroundTouch final : public CapsuleHitSink {
public:
    // Ignores walls and ceilings, whose normals do not point upwards. Each later ground hit
    // overwrites the earlier one, so the last one reported is kept.
    void OnCapsuleHit(const CapsuleHit& hit) override
    {
        if (hit.normal.y > 1e-3f) {
            collider = hit.collider;
            point = hit.point;
            normal = hit.normal;
        }
    }
    ColliderId collider = 0;
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

}  // namespace kinematic_motor

void KinematicMotor::AddRequiredComponents()
{
    RequireComponent<Rigidbody>();
    RequireComponent<CapsuleCollider>();
}

// The body is made kinematic and free of gravity because this component moves the object itself.
// The motor's own capsule dimensions then replace those set on the collider.
void KinematicMotor::Awake()
{
    if (Ref<Rigidbody> body = GetComponent<Rigidbody>()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    ApplyCapsule();
}

// A component that does not implement the controller interface is refused and the current one
// stays; null is accepted and clears it.
void KinematicMotor::SetController(Ref<Component> controller)
{
    if (controller && dynamic_cast<KinematicMotorController*>(controller.Get()) == nullptr) {
        Log::Error("physics", "{} is no motor controller", controller->DebugName());
        return;
    }
    _controller = std::move(controller);
}

// Places the object directly, with no sweep against obstacles, and syncs the capsule at once so
// the world does not keep the old pose until the next step.
void KinematicMotor::SetPosition(Vec3 position)
{
    if (!Detail::AcceptFinite(position, "position", "KinematicMotor"))
        return;
    GetTransform().SetPosition(position);
    if (Ref<CapsuleCollider> capsule = GetComponent<CapsuleCollider>())
        capsule->SyncPose();
}

void KinematicMotor::SetRotation(Quat rotation)
{
    if (Detail::AcceptFinite(rotation, "rotation", "KinematicMotor"))
        GetTransform().SetRotation(rotation);
}

void KinematicMotor::SetCapsuleDimensions(float radius, float height, float yOffset)
{
    if (!Detail::AcceptFinite(radius, "radius", "KinematicMotor") ||
        !Detail::AcceptFinite(height, "height", "KinematicMotor") ||
        !Detail::AcceptFinite(yOffset, "offset", "KinematicMotor"))
        return;
    _body.radius = std::max(radius, 1e-3f);
    // Uses the radius already clamped above, so the height always has room for both round ends:
    // radius 0.5 with height 0.6 becomes height 1.0.
    _body.height = std::max(height, 2.0f * _body.radius);
    _body.center = Vec3(0.0f, yOffset, 0.0f);
    ApplyCapsule();
}

void KinematicMotor::ApplyCapsule()
{
    Ref<CapsuleCollider> capsule = GetComponent<CapsuleCollider>();
    if (!capsule)
        return;
    capsule->SetDirection(1);
    capsule->SetRadius(_body.radius);
    capsule->SetHeight(_body.height);
    capsule->SetCenter(_body.center);
}

// Replaces any time still left instead of adding to it; zero or a negative value ends the unground
// period.
void KinematicMotor::ForceUnground(float seconds)
{
    if (Detail::AcceptFinite(seconds, "time", "KinematicMotor"))
        _ungroundTime = std::max(seconds, 0.0f);
}

void KinematicMotor::SetMaxStepHeight(float height)
{
    if (Detail::AcceptFinite(height, "step height", "KinematicMotor"))
        _body.stepOffset = std::max(height, 0.0f);
}

void KinematicMotor::SetMaxStableSlopeAngle(float degrees)
{
    // Stopping at 89 keeps the walkable threshold in Simulate above zero (about 0.017). At 90 it
    // would be slightly negative, and vertical walls would count as walkable.
    if (Detail::AcceptFinite(degrees, "slope angle", "KinematicMotor"))
        _body.slopeLimit = std::clamp(degrees, 0.0f, 89.0f);
}

void KinematicMotor::SetSnapDistance(float distance)
{
    if (Detail::AcceptFinite(distance, "snap distance", "KinematicMotor"))
        _snapDistance = std::max(distance, 0.0f);
}

void KinematicMotor::FixedUpdate()
{
    Simulate(Time::FixedDeltaTime());
}

void KinematicMotor::Simulate(float dt)
{
    // Written as a negated comparison so that a NaN step is rejected along with zero and negative
    // ones.
    if (!(dt > 0.0f) || !IsActiveAndEnabled())
        return;
    auto* controller = _controller ? dynamic_cast<KinematicMotorController*>(_controller.Get()) : nullptr;
    PhysicsScene* world = PhysicsScene::Find(&Owner().GetScene());
    Ref<CapsuleCollider> capsule = GetComponent<CapsuleCollider>();
    if (world == nullptr || !capsule)
        return;
    Transform& transform = GetTransform();
    // Read before `_grounding` is reset below; snapping needs to know whether the previous step
    // ended on stable ground.
    bool wasStable = _grounding.isStableOnGround;

    Quat rotation = transform.Rotation();
    if (controller != nullptr)
        controller->UpdateRotation(rotation, dt);
    // The new rotation is still only in the local variable here, so a controller reading the
    // transform sees the old one.
    if (controller != nullptr)
        controller->UpdateVelocity(_velocity, dt);
    // Velocity persists between steps, so a non-finite value is zeroed and not merely skipped, or
    // it would reach the sweep and later steps.
    if (!Detail::AcceptFinite(_velocity, "velocity", "KinematicMotor"))
        _velocity = Vec3(0.0f);
    if (Detail::AcceptFinite(rotation, "rotation", "KinematicMotor"))
        transform.SetRotation(rotation);

    // Taken before the countdown, so even a time shorter than `dt` covers one whole step. With
    // 0.05 s left and a 0.02 s step, three steps run ungrounded.
    bool unground = _ungroundTime > 0.0f;
    _ungroundTime = std::max(_ungroundTime - dt, 0.0f);
    kinematic_motor::GroundTouch touch;
    Vec3 start = transform.Position();
    CapsuleMoveResult moved = MoveCapsule(world->World(), _body, start, _velocity * dt, capsule->Id(), &touch);
    Vec3 position = moved.position;
    // Least upward part of a normal that counts as walkable. A 60 degree limit gives 0.5 - 0.0001
    // = 0.4999, so rounding does not reject a slope exactly at the limit.
    float walkable = std::cos(glm::radians(_body.slopeLimit)) - 1e-4f;
    bool grounded = moved.grounded;
    Vec3 normal = moved.groundNormal;
    ColliderId ground = moved.ground;
    // Requiring stable ground before, no forced unground and no upward velocity keeps jumps and
    // ordinary falls from being pulled down.
    if (!grounded && wasStable && _snapping && !unground && _velocity.y <= 1e-3f) {
        // Walked off a small drop or over a crest: keep to the ground below when it is near.
        CapsuleMoveResult snapped =
            MoveCapsule(world->World(), _body, position, Vec3(0.0f, -_snapDistance, 0.0f), capsule->Id(), &touch);
        // A snap that finds nothing, or only ground too steep, is discarded: the position from the
        // main sweep stands and the mover is airborne.
        if (snapped.grounded && snapped.groundNormal.y >= walkable) {
            position = snapped.position;
            grounded = true;
            normal = snapped.groundNormal;
            ground = snapped.ground;
        }
    }
    transform.SetPosition(position);
    capsule->SyncPose();

    _grounding = {};
    _grounding.foundAnyGround = grounded;
    // Ground too steep, or touched during forced unground, still sets `foundAnyGround` but is not
    // stable.
    _grounding.isStableOnGround = grounded && !unground && normal.y >= walkable;
    _grounding.groundNormal = grounded ? normal : Vec3(0.0f, 1.0f, 0.0f);
    // The recorded touch is used only if it belongs to the chosen ground, since a discarded snap
    // may have overwritten it.
    _grounding.groundPoint = touch.collider == ground ? touch.point : position;
    if (auto* collider = static_cast<Collider*>(world->World().User(ground)); grounded && collider != nullptr)
        _grounding.groundCollider = Ref<Collider>(*collider);
    // Stops downward speed from building up while standing; on steep ground it is kept.
    if (_grounding.isStableOnGround && _velocity.y < 0.0f)
        _velocity.y = 0.0f;

    // Runs after the pose and grounding are updated, so the controller sees this step's results.
    // Unstable ground is reported too.
    if (controller != nullptr && _grounding.groundCollider)
        controller->OnGroundHit(*_grounding.groundCollider, _grounding.groundNormal, _grounding.groundPoint);
    if (controller != nullptr)
        controller->AfterUpdate(dt);
}

}  // namespace Engine
