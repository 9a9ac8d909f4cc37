#pragma once

#include "game/entities/movement/entity_movement.h"
#include "game/entities/movement/entity_movement_force_applier.h"

#include "engine/base/bounds.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace Engine {
class Animator;
class BinaryReader;
class BinaryWriter;
class Collider;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseGameEntity;
class CharacterLadderComponent;

enum class ApplyJumpForceMode : int32_t {
    ApplyImmediately = 0,
    ApplyAfterFixedDuration = 1,
    ApplyAfterJumpDuration = 2,
};

/// The body that the built-in 3D movement drives: a character controller or a kinematic motor.
class IBuiltInEntityMovement3D {
public:
    virtual ~IBuiltInEntityMovement3D() = default;
    virtual bool GroundCheck() = 0;
    /// Moves the body by a displacement, with collision.
    virtual void Move(Engine::Vec3 motion) = 0;
    /// Sets the body's yaw, degrees.
    virtual void RotateY(float yAngle) = 0;
    virtual void OnJumpForceApplied(float verticalVelocity) = 0;
    virtual Engine::Bounds GetMovementBounds() const = 0;
};

/// The movement logic of a walking, jumping, swimming 3D character, with its state exchange and the server's
/// acceptance of what clients report. Not a component: a host component makes one at wake, copies its authored
/// settings in and forwards every movement operation and frame hook to it. The host owns it and outlives it.
/// Pitfall: a peer's payload is outside input; positions and angles that are not finite are dropped whole.
class BuiltInEntityMovementFunctions3D {
public:
    static constexpr int64_t s_lagBuffer = 2000000;
    static constexpr int s_forceGroundedFramesAfterTeleport = 3;
    static constexpr float s_minDistanceToSimulateMovement = 0.01f;
    static constexpr int WaterLayer = 4;

    /// `host` and `movement` are the host component itself, seen through its two interfaces.
    BuiltInEntityMovementFunctions3D(BaseGameEntity& entity, Engine::Ref<Engine::Animator> animator,
                                     IBuiltInEntityMovement3D& host, IEntityMovement& movement,
                                     const Engine::Object& hostObject);

    // Settings, copied from the host at wake.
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
    EntityMovementForceApplier dashingForceApplier;
    bool alwaysUseRootMotion = false;
    bool useRootMotionForMovement = false;
    bool useRootMotionForAirMovement = false;
    bool useRootMotionForJump = false;
    bool useRootMotionForFall = false;
    bool useRootMotionUnderWater = false;
    bool useRootMotionClimbing = false;
    float snapThreshold = 5;

    // Published state.
    Korvane::MovementState MovementState() const { return _movementState; }
    Korvane::ExtraMovementState ExtraMovementState() const { return _extraMovementState; }
    float CurrentMoveSpeed() const { return _currentMoveSpeed; }
    float StoppingDistance() const { return stoppingDistance; }
    const std::optional<std::deque<Engine::Vec3>>& NavPaths() const { return _navPaths; }
    const EntityMovementForceList& Forces() const { return _movementForceAppliers; }
    float YAngle() const { return _yAngle; }
    float VerticalVelocity() const { return _verticalVelocity; }
    bool IsUnderWater() const { return _isUnderWater; }
    bool IsServerWaitingTeleportConfirm() const { return _isServerWaitingTeleportConfirm; }

    /// Whether this side moves the entity itself now.
    bool CanPredictMovement() const;
    /// Any of the root-motion settings, whatever the entity does now.
    bool UseRootMotion() const;

    // Hooks the host forwards.
    void EntityStart();
    void ComponentEnabled();
    void OnSetOwnerClient();
    void OnAnimatorMove();
    void OnControllerColliderHit(Engine::Vec3 point, const Engine::Ref<Engine::Transform>& transform);
    void OnTriggerEnter(Engine::Collider& other);
    void OnTriggerExit(Engine::Collider& other);
    void UpdateMovement(float deltaTime);
    void UpdateRotation(float deltaTime);
    void AfterMovementUpdate(float deltaTime);
    void FixSwimUpPosition(float deltaTime);

    // IEntityMovement.
    void StopMove();
    void KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState movementState);
    void PointClickMovement(Engine::Vec3 position);
    void SetExtraMovementState(Korvane::ExtraMovementState extraMovementState);
    void SetLookRotation(Engine::Quat rotation, bool immediately);
    Engine::Quat GetLookRotation() const;
    void SetSmoothTurnSpeed(float speed) { _yTurnSpeed = speed; }
    float GetSmoothTurnSpeed() const { return _yTurnSpeed; }
    void Teleport(Engine::Vec3 position, Engine::Quat rotation, bool stillMoveAfterTeleport);
    bool FindGroundedPosition(Engine::Vec3 fromPosition, float findDistance, Engine::Vec3& result);
    void ApplyForce(Engine::Vec3 direction, ApplyMovementForceMode mode, float force, float deceleration,
                    float duration);
    void ClearAllForces();
    void ClearNavPaths() { _navPaths.reset(); }
    void ClearLagMoveSpeedRate() { _lagMoveSpeedRate.reset(); }

    // State exchange.
    bool WriteClientState(int64_t writeTimestamp, Engine::BinaryWriter& writer, bool& shouldSendReliably);
    bool WriteServerState(int64_t writeTimestamp, Engine::BinaryWriter& writer, bool& shouldSendReliably);
    void ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader);
    void ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader);

    /// Waypoints toward `position`: by a navigation path (snapped within 5 units) or as the one point.
    void SetMovePaths(Engine::Vec3 position, bool useNavMesh);

private:
    bool IsOwnerClientOrOwnedByServer() const;
    bool IsOwnerClientNotServer() const;
    Engine::Vec3 Position() const;
    void SetPosition(Engine::Vec3 position);
    float JumpSpeed() const;
    float Gravity() const;
    float MaxFallSpeed() const;
    float CalculateCurrentMoveSpeed(float maxSpeed, float deltaTime);
    void UpdateGenericMovement(float deltaTime);
    void UpdateClimbMovement(float deltaTime);
    void UpdateLadderEntry(Engine::Vec3 horizontalDirection);
    /// The character's ladder component, looked up until found; none for an entity that cannot climb.
    Engine::Ref<CharacterLadderComponent> LadderComponent();
    bool IsClimbingLadder();
    bool WaterCheck() const;
    float TargetWaterSurfaceY() const;
    float SwimVerticalVelocity(float maxSpeed, float deltaTime, Engine::Vec3 position);
    void ApplyRemoteTurnAngle();
    void RemoteTurnSimulation(bool isKeyMovement, float yAngle, float elapsedSeconds);
    void TurnImmediately(float yAngle);
    void OnTeleport(Engine::Vec3 position, float yAngle, bool stillMoveAfterTeleport);
    void ReadSyncTransformAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader);
    void ReadMovementInputAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader);
    int64_t ServerTimestamp() const;
    int64_t OwnerRoundTripTime() const;
    int64_t ClientRoundTripTime() const;
    bool IsHostProcess() const;
    bool IsClientProcess() const;
    void RequestPhysicSync() const;

    Engine::Ref<BaseGameEntity> _entity;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<IBuiltInEntityMovement3D> _host;
    Engine::Ref<IEntityMovement> _movement;
    Engine::Ref<CharacterLadderComponent> _ladderComponent;

    Korvane::MovementState _movementState = Korvane::MovementState::None;
    Korvane::ExtraMovementState _extraMovementState = Korvane::ExtraMovementState::None;
    float _currentMoveSpeed = 0;
    std::optional<std::deque<Engine::Vec3>> _navPaths;
    bool _isJumping = false;
    bool _isDashing = false;
    Engine::Vec3 _inputDirection{0.0f};
    Korvane::MovementState _tempMovementState = Korvane::MovementState::None;
    Korvane::ExtraMovementState _tempExtraMovementState = Korvane::ExtraMovementState::None;
    std::optional<EntityMovementInput> _oldInput;
    std::optional<EntityMovementInput> _currentInput;
    bool _sendingJump = false;
    bool _sendingDash = false;
    std::optional<float> _lagMoveSpeedRate;
    float _verticalVelocity = 0;
    Engine::Vec3 _velocityBeforeAirborne{0.0f};
    Engine::Ref<Engine::Collider> _waterCollider;
    Engine::Ref<Engine::Transform> _groundedTransform;
    Engine::Vec3 _previousPlatformPosition{0.0f};
    /// Set while the mover stands on another character: the way it is pushed off in the next move.
    Engine::Vec3 _slideOffDirection{0.0f};
    Engine::Vec3 _previousPosition{0.0f};
    Engine::Vec3 _previousMovement{0.0f};
    bool _isGrounded = true;
    bool _isAirborne = false;
    bool _isUnderWater = false;
    bool _isClimbing = false;
    bool _previouslyGrounded = false;
    bool _previouslyAirborne = false;
    bool _simulatingKeyMovement = false;
    Korvane::ExtraMovementState _previouslyExtraMovementState = Korvane::ExtraMovementState::None;
    float _pauseMovementCountDown = 0;
    Engine::Vec3 _moveDirection{0.0f};
    EntityMovementForceList _movementForceAppliers;
    float _airborneElapsed = 0;
    bool _applyingJumpForce = false;
    float _applyJumpForceCountDown = 0;
    Korvane::ExtraMovementState _extraMovementStateWhenJump = Korvane::ExtraMovementState::None;
    bool _lookRotationApplied = true;
    float _yAngle = 0;
    float _targetYAngle = 0;
    float _yTurnSpeed = 0;
    std::optional<float> _remoteTargetYAngle;
    bool _isTeleporting = false;
    bool _stillMoveAfterTeleport = false;
    int64_t _lastTeleportFrame = 0;
    bool _acceptedJump = false;
    bool _acceptedDash = false;
    int64_t _acceptedPositionTimestamp = 0;
    float _lastServerValidateHorDistDiff = 0;
    float _lastServerValidateVerDistDiff = 0;
    // A host's walk toward its last accepted report: that point, how far off the copy was then, and when.
    std::optional<Engine::Vec3> _hostWalkTarget;
    float _hostWalkGap = 0;
    double _hostWalkSince = 0;
    float _lastServerHorSpdBeforeAirborne = 0;
    bool _isServerWaitingTeleportConfirm = false;
    bool _isClientConfirmingTeleport = false;
};

}  // namespace Korvane
