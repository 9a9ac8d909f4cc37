/*
 * Connects the shared 3D movement rules in `_functions` to a KinematicMotor, which does the actual
 * moving. In each step the motor's callbacks run the rules, and the rules answer through Move and
 * RotateY, which only store a motion and a yaw. UpdateVelocity and UpdateRotation then hand those
 * stored values to the motor. EntityAwake has to run before the callbacks, since they use
 * `_functions` without checking it.
 */
#include "game/entities/movement/motor_entity_movement.h"

#include "game/entities/base_game_entity.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/rotation.h"
#include "engine/net/network_transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <exception>

namespace Korvane {

void MotorEntityMovement::EntityAwake()
{
    _animator = GetComponent<Engine::Animator>();
    _body = GetComponent<Engine::Rigidbody>();
    // A missing body, capsule or motor is added to the owner, so the object need not be authored
    // with them.
    if (!_body)
        _body = Engine::Ref<Engine::Rigidbody>(Owner().AddComponent<Engine::Rigidbody>());
    _capsule = GetComponent<Engine::CapsuleCollider>();
    if (!_capsule)
        _capsule = Engine::Ref<Engine::CapsuleCollider>(Owner().AddComponent<Engine::CapsuleCollider>());
    _motor = GetComponent<Engine::KinematicMotor>();
    if (!_motor)
        _motor = Engine::Ref<Engine::KinematicMotor>(Owner().AddComponent<Engine::KinematicMotor>());
    _motor->SetController(Engine::Ref<Engine::Component>(static_cast<Engine::Component&>(*this)));
    if (Engine::Ref<Engine::NetworkTransform> synchroniser = GetComponent<Engine::NetworkTransform>()) {
        Engine::Log::Warning("MotorEntityMovement", "The network transform on {} is no longer used and is disabled",
                             Owner().Name());
        synchroniser->SetEnabled(false);
    }
    CreateFunctions();
    // Takes up the heading the object was placed with, so the first UpdateRotation does not turn
    // it away before RotateY has been called.
    _yAngle = Engine::Rotation::EulerAngles(GetTransform().Rotation()).y;
}

// A new authored setting needs a line here to reach the rules, and an entry in the field list at
// the end. forceUngroundAfterJumpDuration is absent because OnJumpForceApplied uses it directly.
void MotorEntityMovement::SetupFunctions()
{
    BuiltInEntityMovementFunctions3D& f = *_functions;
    f.stoppingDistance = stoppingDistance;
    f.movementSecure = movementSecure;
    f.jumpHeight = jumpHeight;
    f.applyJumpForceMode = applyJumpForceMode;
    f.applyJumpForceFixedDuration = applyJumpForceFixedDuration;
    f.backwardMoveSpeedRate = backwardMoveSpeedRate;
    f.gravity = gravity;
    f.maxFallVelocity = maxFallVelocity;
    // Fixed at zero and not authored, like useRootMotionClimbing below.
    f.stickGroundForce = 0;
    f.airborneDelay = airborneDelay;
    f.doNotChangeVelocityWhileAirborne = doNotChangeVelocityWhileAirborne;
    f.landedPauseMovementDuration = landedPauseMovementDuration;
    f.beforeCrawlingPauseMovementDuration = beforeCrawlingPauseMovementDuration;
    f.afterCrawlingPauseMovementDuration = afterCrawlingPauseMovementDuration;
    f.underWaterThreshold = underWaterThreshold;
    f.autoSwimToSurface = autoSwimToSurface;
    f.dashingForceApplier = dashingForceApplier;
    f.alwaysUseRootMotion = alwaysUseRootMotion;
    f.useRootMotionForMovement = useRootMotionForMovement;
    f.useRootMotionForAirMovement = useRootMotionForAirMovement;
    f.useRootMotionForJump = useRootMotionForJump;
    f.useRootMotionForFall = useRootMotionForFall;
    f.useRootMotionUnderWater = useRootMotionUnderWater;
    f.useRootMotionClimbing = false;
    f.snapThreshold = snapThreshold;
}

void MotorEntityMovement::EntityStart()
{
    _functions->EntityStart();
    // Done after the rules have started, so the motor takes the transform's position as it stands
    // then.
    if (_motor)
        _motor->SetPosition(GetTransform().Position());
}

void MotorEntityMovement::ComponentOnEnable()
{
    // Enabling can come before the rules exist; there is nothing to resume then.
    if (!_functions)
        return;
    _functions->ComponentEnabled();
    if (!_motor)
        return;
    _motor->SetEnabled(true);
    // Placing is best effort: a motor that cannot take the position now keeps its own.
    try {
        _motor->SetPosition(GetTransform().Position());
    } catch (const std::exception&) {}
}

void MotorEntityMovement::ComponentOnDisable()
{
    if (_motor)
        _motor->SetEnabled(false);
}

// The incoming rotation is replaced, not turned further: the yaw is absolute, and pitch and roll
// are always zero.
void MotorEntityMovement::UpdateRotation(Engine::Quat& rotation, float dt)
{
    _functions->UpdateRotation(dt);
    rotation = Engine::Rotation::Euler(0.0f, _yAngle, 0.0f);
}

void MotorEntityMovement::UpdateVelocity(Engine::Vec3& velocity, float dt)
{
    // Cleared so that a step in which Move is not called gives no velocity instead of repeating
    // the last motion.
    _motion = Engine::Vec3(0.0f);
    _functions->UpdateMovement(dt);
    // Move delivers a distance for the step while the motor wants a speed: 0.1 units in 0.02
    // seconds becomes 5 units per second. A step of zero length gives zero velocity and avoids the
    // division.
    velocity = dt > 0 ? _motion / dt : Engine::Vec3(0.0f);
}

void MotorEntityMovement::AfterUpdate(float dt)
{
    _functions->AfterMovementUpdate(dt);
    _functions->FixSwimUpPosition(dt);
}

void MotorEntityMovement::OnGroundHit(Engine::Collider& collider, Engine::Vec3, Engine::Vec3 point)
{
    _functions->OnControllerColliderHit(point, Engine::Ref<Engine::Transform>(collider.GetTransform()));
}

// Contact alone is not enough: the motor must call the ground stable. Without a motor the entity
// counts as airborne.
bool MotorEntityMovement::GroundCheck()
{
    return _motor && _motor->GroundingStatus().isStableOnGround;
}

// Replaces the stored motion, so if it is called twice in one step the last call counts.
void MotorEntityMovement::Move(Engine::Vec3 motion)
{
    _motion = motion;
}

void MotorEntityMovement::RotateY(float yAngle)
{
    _yAngle = yAngle;
}

void MotorEntityMovement::OnJumpForceApplied(float)
{
    // Holds the motor off the ground for the authored time, so that grounding does not cancel the
    // start of the jump. The size of the force is not needed here.
    if (_motor)
        _motor->ForceUnground(forceUngroundAfterJumpDuration);
}

Engine::Bounds MotorEntityMovement::GetMovementBounds() const
{
    return _capsule ? _capsule->GetBounds() : Engine::Bounds();
}

}  // namespace Korvane

DESCRIBE(Korvane::MotorEntityMovement, Engine::NetworkBehaviour,
         FIELDS(stoppingDistance, movementSecure, jumpHeight, applyJumpForceMode, applyJumpForceFixedDuration,
                backwardMoveSpeedRate, gravity, maxFallVelocity, airborneDelay, doNotChangeVelocityWhileAirborne,
                landedPauseMovementDuration, beforeCrawlingPauseMovementDuration, afterCrawlingPauseMovementDuration,
                underWaterThreshold, autoSwimToSurface, forceUngroundAfterJumpDuration, dashingForceApplier,
                alwaysUseRootMotion, useRootMotionForMovement, useRootMotionForAirMovement, useRootMotionForJump,
                useRootMotionForFall, useRootMotionUnderWater, snapThreshold));
