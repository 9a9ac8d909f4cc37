#pragma once

#include "game/entities/movement/built_in_entity_movement_3d_component.h"

#include "engine/physics/kinematic_motor.h"

namespace Engine {
class CapsuleCollider;
class KinematicMotor;
class Rigidbody;
}  // namespace Engine

namespace Korvane {

/// A 3D character on the engine's kinematic motor: the built-in 3D movement computes a displacement and a yaw, and
/// the motor simulates them as a velocity and a rotation in its fixed steps. The motor keeps the body on the ground
/// itself, so the logic runs without a ground stick. Pitfall: a networked transform synchroniser on the same object
/// fights it and is switched off at wake.
class MotorEntityMovement : public BuiltInEntityMovement3DComponent, public Engine::KinematicMotorController {
public:
    float stoppingDistance = 0.1f;
    MovementSecure movementSecure = MovementSecure::NotSecure;
    float jumpHeight = 2;
    ApplyJumpForceMode applyJumpForceMode = ApplyJumpForceMode::ApplyImmediately;
    float applyJumpForceFixedDuration = 0;
    float backwardMoveSpeedRate = 0.75f;
    float gravity = 9.81f;
    float maxFallVelocity = 40;
    float airborneDelay = 0.01f;
    bool doNotChangeVelocityWhileAirborne = false;
    float landedPauseMovementDuration = 0;
    float beforeCrawlingPauseMovementDuration = 0;
    float afterCrawlingPauseMovementDuration = 0;
    float underWaterThreshold = 0.75f;
    bool autoSwimToSurface = false;
    float forceUngroundAfterJumpDuration = 0.1f;
    EntityMovementForceApplier dashingForceApplier;
    bool alwaysUseRootMotion = false;
    bool useRootMotionForMovement = false;
    bool useRootMotionForAirMovement = false;
    bool useRootMotionForJump = false;
    bool useRootMotionForFall = false;
    bool useRootMotionUnderWater = false;
    float snapThreshold = 5;

    Engine::Ref<Engine::KinematicMotor> Motor() const { return _motor; }
    void SetupFunctions() override;

    // Entity hooks.
    void EntityAwake() override;
    void EntityStart() override;

    // KinematicMotorController.
    void UpdateRotation(Engine::Quat& rotation, float dt) override;
    void UpdateVelocity(Engine::Vec3& velocity, float dt) override;
    void AfterUpdate(float dt) override;
    void OnGroundHit(Engine::Collider& collider, Engine::Vec3 normal, Engine::Vec3 point) override;

    // IBuiltInEntityMovement3D.
    bool GroundCheck() override;
    void Move(Engine::Vec3 motion) override;
    void RotateY(float yAngle) override;
    void OnJumpForceApplied(float verticalVelocity) override;
    Engine::Bounds GetMovementBounds() const override;

protected:
    void ComponentOnEnable() override;
    void ComponentOnDisable() override;

private:
    Engine::Ref<Engine::Rigidbody> _body;
    Engine::Ref<Engine::CapsuleCollider> _capsule;
    Engine::Ref<Engine::KinematicMotor> _motor;
    Engine::Vec3 _motion{0.0f};
    float _yAngle = 0;
};

}  // namespace Korvane
