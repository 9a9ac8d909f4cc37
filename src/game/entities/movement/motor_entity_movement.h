#pragma once

#include "game/entities/game_entity_component.h"
#include "game/entities/movement/built_in_entity_movement_3d.h"
#include "game/entities/movement/entity_movement.h"

#include "engine/physics/kinematic_motor.h"

#include <memory>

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
class MotorEntityMovement : public BaseNetworkedGameEntityComponent<BaseGameEntity>,
                            public IEntityMovementComponent,
                            public IBuiltInEntityMovement3D,
                            public Engine::KinematicMotorController {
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

    /// The logic; made at wake.
    BuiltInEntityMovementFunctions3D& Functions() { return *_functions; }
    Engine::Ref<Engine::KinematicMotor> Motor() const { return _motor; }
    /// Copies the authored settings into the logic.
    void SetupFunctions();

    // Entity hooks.
    void EntityAwake() override;
    void EntityStart() override;
    void OnSetOwnerClient(bool isOwnerClient) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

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

    // IEntityMovement and IEntityMovementComponent.
    Engine::Ref<BaseGameEntity> Entity() override { return BaseNetworkedGameEntityComponent::Entity(); }
    float StoppingDistance() const override { return _functions->StoppingDistance(); }
    Korvane::MovementState MovementState() const override { return _functions->MovementState(); }
    Korvane::ExtraMovementState ExtraMovementState() const override { return _functions->ExtraMovementState(); }
    DirectionVector2 Direction2D() const override { return DirectionVector2(0.0f, -1.0f); }
    void SetDirection2D(DirectionVector2) override {}
    float CurrentMoveSpeed() const override { return _functions->CurrentMoveSpeed(); }
    void StopMove() override { _functions->StopMove(); }
    void KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState movementState) override
    {
        _functions->KeyMovement(moveDirection, movementState);
    }
    void PointClickMovement(Engine::Vec3 position) override { _functions->PointClickMovement(position); }
    void SetExtraMovementState(Korvane::ExtraMovementState extraMovementState) override
    {
        _functions->SetExtraMovementState(extraMovementState);
    }
    void SetLookRotation(Engine::Quat rotation, bool immediately) override
    {
        _functions->SetLookRotation(rotation, immediately);
    }
    Engine::Quat GetLookRotation() const override { return _functions->GetLookRotation(); }
    void SetSmoothTurnSpeed(float speed) override { _functions->SetSmoothTurnSpeed(speed); }
    float GetSmoothTurnSpeed() const override { return _functions->GetSmoothTurnSpeed(); }
    void Teleport(Engine::Vec3 position, Engine::Quat rotation, bool stillMoveAfterTeleport) override
    {
        _functions->Teleport(position, rotation, stillMoveAfterTeleport);
    }
    bool FindGroundedPosition(Engine::Vec3 fromPosition, float findDistance, Engine::Vec3& result) override
    {
        return _functions->FindGroundedPosition(fromPosition, findDistance, result);
    }
    void ApplyForce(Engine::Vec3 direction, ApplyMovementForceMode mode, float force, float deceleration,
                    float duration) override
    {
        _functions->ApplyForce(direction, mode, force, deceleration, duration);
    }
    void ClearAllForces() override { _functions->ClearAllForces(); }
    bool WriteClientState(int64_t writeTimestamp, Engine::BinaryWriter& writer, bool& shouldSendReliably) override
    {
        return _functions->WriteClientState(writeTimestamp, writer, shouldSendReliably);
    }
    bool WriteServerState(int64_t writeTimestamp, Engine::BinaryWriter& writer, bool& shouldSendReliably) override
    {
        _functions->WriteServerState(writeTimestamp, writer, shouldSendReliably);
        return true;
    }
    void ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader) override
    {
        _functions->ReadClientStateAtServer(peerTimestamp, reader);
    }
    void ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader) override
    {
        _functions->ReadServerStateAtClient(peerTimestamp, reader);
    }

protected:
    void ComponentOnEnable() override;
    void ComponentOnDisable() override;

private:
    void OnAnimatorMove();

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Rigidbody> _body;
    Engine::Ref<Engine::CapsuleCollider> _capsule;
    Engine::Ref<Engine::KinematicMotor> _motor;
    std::unique_ptr<BuiltInEntityMovementFunctions3D> _functions;
    Engine::Vec3 _motion{0.0f};
    float _yAngle = 0;
};

}  // namespace Korvane
