#pragma once

#include "game/entities/game_entity_component.h"
#include "game/entities/movement/built_in_entity_movement_3d.h"
#include "game/entities/movement/entity_movement.h"

#include "engine/base/color.h"

#include <memory>

namespace Engine {
class CharacterController;
struct ControllerColliderHit;
}  // namespace Engine

namespace Korvane {

/// The standard movement of 3D characters: the engine's character controller as the body, the built-in 3D movement
/// as the logic. The entity runs its hooks; the authored settings are copied into the logic at wake, so changes after
/// wake need SetupFunctions again. Pitfall: a networked transform synchroniser on the same object fights it and is
/// switched off at wake.
class CharacterControllerEntityMovement : public BaseNetworkedGameEntityComponent<BaseGameEntity>,
                                          public IEntityMovementComponent,
                                          public IBuiltInEntityMovement3D {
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

    /// The logic; made at wake.
    BuiltInEntityMovementFunctions3D& Functions() { return *_functions; }
    Engine::Ref<Engine::CharacterController> Controller() const { return _controller; }
    /// Copies the authored settings into the logic.
    void SetupFunctions();

    // Entity hooks.
    void EntityAwake() override;
    void EntityStart() override;
    void EntityUpdate() override;
    void EntityLateUpdate() override;
    void OnSetOwnerClient(bool isOwnerClient) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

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
    void OnControllerColliderHit(const Engine::ControllerColliderHit& hit);
    void OnAnimatorMove();

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::CharacterController> _controller;
    std::unique_ptr<BuiltInEntityMovementFunctions3D> _functions;
    float _forceUngroundCountdown = 0;
};

}  // namespace Korvane
