#pragma once

#include "game/entities/game_entity_component.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/movement/entity_movement_force_applier.h"

#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Korvane {

/// What the two agent-driven movements share: key, point-click and force movement of an entity that an agent keeps
/// on the navigation mesh (always grounded: no gravity, jump, swimming or root motion), the state exchange in both
/// security modes with the teleport handshake, and the server's speed budget. The subclass owns the agent and says
/// how it is steered. Pitfall: a peer's payload is outside input; positions and angles that are not finite are
/// dropped whole.
class BaseNavEntityMovement : public BaseNetworkedGameEntityComponent<BaseGameEntity>, public IEntityMovementComponent {
public:
    static constexpr int64_t s_lagBuffer = 2000000;
    static constexpr float s_minMagnitudeToDetermineMoving = 0.01f;
    static constexpr float s_minDistanceToSimulateMovement = 0.01f;

    MovementSecure movementSecure = MovementSecure::NotSecure;
    EntityMovementForceApplier dashingForceApplier;
    float snapThreshold = 5;

    bool CanPredictMovement() const;
    const EntityMovementForceList& Forces() const { return _movementForceAppliers; }
    float YAngle() const { return _yAngle; }
    bool IsServerWaitingTeleportConfirm() const { return _isServerWaitingTeleportConfirm; }

    /// Follows a path to `position` (does nothing while the entity may not move).
    virtual void SetMovePaths(Engine::Vec3 position) = 0;
    virtual void StopMoveFunction() = 0;

    // Entity hooks.
    void EntityStart() override;
    void EntityUpdate() override;

    // IEntityMovement and IEntityMovementComponent.
    Engine::Ref<BaseGameEntity> Entity() override { return BaseNetworkedGameEntityComponent::Entity(); }
    Korvane::MovementState MovementState() const override { return _movementState; }
    Korvane::ExtraMovementState ExtraMovementState() const override { return _extraMovementState; }
    DirectionVector2 Direction2D() const override { return DirectionVector2(0.0f, -1.0f); }
    void SetDirection2D(DirectionVector2) override {}
    void StopMove() override;
    void KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState movementState) override;
    void PointClickMovement(Engine::Vec3 position) override;
    void SetExtraMovementState(Korvane::ExtraMovementState extraMovementState) override;
    void SetLookRotation(Engine::Quat rotation, bool immediately) override;
    Engine::Quat GetLookRotation() const override;
    void SetSmoothTurnSpeed(float speed) override { _yTurnSpeed = speed; }
    float GetSmoothTurnSpeed() const override { return _yTurnSpeed; }
    void Teleport(Engine::Vec3 position, Engine::Quat rotation, bool stillMoveAfterTeleport) override;
    bool FindGroundedPosition(Engine::Vec3 fromPosition, float findDistance, Engine::Vec3& result) override;
    void ApplyForce(Engine::Vec3 direction, ApplyMovementForceMode mode, float force, float deceleration,
                    float duration) override;
    void ClearAllForces() override;
    bool WriteClientState(int64_t writeTimestamp, Engine::BinaryWriter& writer, bool& shouldSendReliably) override;
    bool WriteServerState(int64_t writeTimestamp, Engine::BinaryWriter& writer, bool& shouldSendReliably) override;
    void ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader) override;
    void ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader) override;

    void UpdateMovement(float deltaTime);
    void UpdateRotation(float deltaTime);

protected:
    /// The tag of this movement's log lines.
    virtual std::string_view LogTag() const = 0;
    /// Sets the agent's speed; gives the agent's velocity as AgentVelocity would read it next where the setting read
    /// it anyway.
    virtual std::optional<Engine::Vec3> SetAgentSpeed(float speed) = 0;
    virtual Engine::Vec3 AgentVelocity() const = 0;
    virtual Engine::Vec3 AgentDestination() const = 0;
    /// Moves the entity by `displacement` over the mesh, from where it stands.
    virtual void SteerBy(Engine::Vec3 displacement) = 0;
    /// A replace-movement force takes over: a path being followed stops.
    virtual void StopPathForForce() = 0;
    /// Key movement takes over from a path.
    virtual void StartKeyMovement() = 0;
    /// Puts the entity at `position` now (server acceptance and client snaps).
    virtual void PlaceAt(Engine::Vec3 position) = 0;
    /// The obstacle avoidance of a predicting side (moving or not), or of a side that only follows.
    virtual void UpdateAvoidance(bool predicting) {}
    /// Whether a copy that only follows still shows its last moving state.
    virtual bool RemoteIsMoving() const = 0;
    /// The per-frame turn waits while true.
    virtual bool IsRotationSuspended() const { return false; }
    /// Moves the agent to `position`, keeping its destination when the path goes on, else stopping it.
    virtual void PlaceAfterTeleport(Engine::Vec3 position, bool stillMoveAfterTeleport) = 0;
    virtual void OnTeleport(Engine::Vec3 position, float yAngle, bool stillMoveAfterTeleport);

    float EntityYAngle() const;
    Engine::Vec3 EntityPosition() const;
    void RotateY();
    void TurnImmediately(float yAngle);
    void RemoteTurnSimulation(float yAngle, float deltaTime);
    /// Takes up the entity's current yaw and stops; the subclass calls it at wake.
    void InitAngles();
    void DisableNetworkTransform();

    Korvane::MovementState _movementState = Korvane::MovementState::None;
    Korvane::ExtraMovementState _extraMovementState = Korvane::ExtraMovementState::None;
    bool _isDashing = false;
    Engine::Vec3 _inputDirection{0.0f};
    Korvane::ExtraMovementState _tempExtraMovementState = Korvane::ExtraMovementState::None;
    bool _moveByDestination = false;
    EntityMovementForceList _movementForceAppliers;
    std::optional<EntityMovementInput> _oldInput;
    std::optional<EntityMovementInput> _currentInput;
    bool _sendingDash = false;
    bool _lookRotationApplied = true;
    float _yAngle = 0;
    /// The root's local rotation as the last turn left it: while neither it nor the angle changed, turning again
    /// would only mark the whole skeleton moved.
    std::optional<Engine::Quat> _appliedRotation;
    float _appliedYAngle = 0;
    float _targetYAngle = 0;
    float _yTurnSpeed = 0;
    bool _isTeleporting = false;
    bool _stillMoveAfterTeleport = false;
    bool _acceptedDash = false;
    int64_t _acceptedPositionTimestamp = 0;
    Korvane::MovementState _acceptedMovementStateBeforeStopped = Korvane::MovementState::None;
    Korvane::ExtraMovementState _acceptedExtraMovementStateBeforeStopped = Korvane::ExtraMovementState::None;
    float _lastServerValidateHorDistDiff = 0;
    bool _isServerWaitingTeleportConfirm = false;
    bool _isClientConfirmingTeleport = false;

private:
    void ReadSyncTransformAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader);
    void ReadMovementInputAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader);
    bool IsOwnerClientNotServer() const;
    /// CanPredictMovement with the owner-client answer already read.
    bool CanPredictMovement(bool isOwnerClient) const;
    int64_t ServerTimestamp() const;
    int64_t OwnerRoundTripTime() const;
    int64_t ClientRoundTripTime() const;
    bool IsHostProcess() const;
    bool IsClientProcess() const;

    ApplyMovementForceMode _replaceForceMode = ApplyMovementForceMode::Default;
};

}  // namespace Korvane
