#pragma once

#include "game/entities/movement/built_in_entity_movement_3d_component.h"

#include "engine/base/color.h"

namespace Engine {
class CharacterController;
struct ControllerColliderHit;
}  // namespace Engine

namespace Korvane {

/// The standard movement of 3D characters: the engine's character controller as the body, the built-in 3D movement
/// as the logic. The entity runs its hooks; the authored settings are copied into the logic at wake, so changes after
/// wake need SetupFunctions again. Pitfall: a networked transform synchroniser on the same object fights it and is
/// switched off at wake.
class CharacterControllerEntityMovement : public BuiltInEntityMovement3DComponent {
public:
    float stoppingDistance = 0.1f;
    MovementSecure movementSecure = MovementSecure::NotSecure;
    float jumpHeight = 2;
    ApplyJumpForceMode applyJumpForceMode = ApplyJumpForceMode::ApplyImmediately;
    float applyJumpForceFixedDuration = 0;
    float backwardMoveSpeedRate = 0.75f;
    float gravity = 9.81f;
    float maxFallVelocity = 40;
    float stickGroundForce = 9.6f;
    float airborneDelay = 0.01f;
    bool doNotChangeVelocityWhileAirborne = false;
    float landedPauseMovementDuration = 0;
    float beforeCrawlingPauseMovementDuration = 0;
    float afterCrawlingPauseMovementDuration = 0;
    float underWaterThreshold = 0.75f;
    bool autoSwimToSurface = false;
    float groundCheckYOffsets = 0.1f;
    float forceUngroundAfterJumpDuration = 0.1f;
    Engine::Color groundCheckGizmosColor{0.0f, 0.0f, 1.0f, 1.0f};
    EntityMovementForceApplier dashingForceApplier;
    bool alwaysUseRootMotion = false;
    bool useRootMotionForMovement = false;
    bool useRootMotionForAirMovement = false;
    bool useRootMotionForJump = false;
    bool useRootMotionForFall = false;
    bool useRootMotionUnderWater = false;
    float snapThreshold = 5;

    Engine::Ref<Engine::CharacterController> Controller() const { return _controller; }
    void SetupFunctions() override;

    // Entity hooks.
    void EntityAwake() override;
    void EntityStart() override;
    void EntityUpdate() override;
    void EntityLateUpdate() override;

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
    void OnControllerColliderHit(const Engine::ControllerColliderHit& hit);

    Engine::Ref<Engine::CharacterController> _controller;
    float _forceUngroundCountdown = 0;
};

}  // namespace Korvane
