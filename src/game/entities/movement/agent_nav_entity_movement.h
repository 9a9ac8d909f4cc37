#pragma once

#include "game/entities/movement/entity_movement.h"

#include "engine/base/ref.h"
#include "engine/base/vector.h"

namespace Engine {
class CrowdAgent;
class CrowdAgentCylinder;
class CrowdAgentNavMesh;
}  // namespace Engine

namespace Korvane {

/// Moves an entity with a crowd agent that plans its own path over the navigation mesh (walking bosses and
/// monsters). Destinations come from point-click movement; key input steers the agent by a displacement from where
/// it stands. The agent, its mesh binding and its cylinder are fetched or added at wake.
/// Pitfall: the agent writes the transform after the scripts' update, so a position read in the same frame is the
/// previous frame's.
class AgentNavEntityMovement : public BaseNetworkedGameEntityComponent<BaseGameEntity>,
                               public IEntityMovementComponent {
public:
    float snapThreshold = 5;

    Engine::Ref<BaseGameEntity> Entity() override { return BaseNetworkedGameEntityComponent::Entity(); }
    float StoppingDistance() const override;
    Korvane::MovementState MovementState() const override { return _movementState; }
    Korvane::ExtraMovementState ExtraMovementState() const override { return _extraMovementState; }
    DirectionVector2 Direction2D() const override { return _direction2D; }
    void SetDirection2D(DirectionVector2 value) override { _direction2D = value; }
    float CurrentMoveSpeed() const override;
    void StopMove() override;
    void KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState movementState) override;
    void PointClickMovement(Engine::Vec3 position) override;
    void SetExtraMovementState(Korvane::ExtraMovementState extraMovementState) override;
    /// Turns at once, whatever `immediately` says.
    void SetLookRotation(Engine::Quat rotation, bool immediately) override;
    Engine::Quat GetLookRotation() const override;
    void SetSmoothTurnSpeed(float speed) override { _smoothTurnSpeed = speed; }
    float GetSmoothTurnSpeed() const override { return _smoothTurnSpeed; }
    void Teleport(Engine::Vec3 position, Engine::Quat rotation, bool stillMoveAfterTeleport) override;
    bool FindGroundedPosition(Engine::Vec3 fromPosition, float findDistance, Engine::Vec3& result) override;
    void ApplyForce(Engine::Vec3 direction, ApplyMovementForceMode mode, float force, float deceleration,
                    float duration) override;
    void ClearAllForces() override;
    bool WriteClientState(int64_t writeTimestamp, Engine::BinaryWriter& writer, bool& shouldSendReliably) override;
    bool WriteServerState(int64_t writeTimestamp, Engine::BinaryWriter& writer, bool& shouldSendReliably) override;
    void ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader) override;
    void ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader) override;
    Engine::Bounds GetMovementBounds() const override;

    void EntityAwake() override;
    void EntityUpdate() override;

protected:
    void ComponentOnEnable() override;
    void ComponentOnDisable() override;

private:
    void SetMovePaths(Engine::Vec3 target);

    Engine::Ref<Engine::CrowdAgent> _agent;
    Engine::Ref<Engine::CrowdAgentNavMesh> _agentNavMesh;
    Engine::Ref<Engine::CrowdAgentCylinder> _cylinder;
    Korvane::MovementState _movementState = Korvane::MovementState::None;
    Korvane::ExtraMovementState _extraMovementState = Korvane::ExtraMovementState::None;
    DirectionVector2 _direction2D;
    Engine::Vec3 _moveDirection{0.0f};
    bool _isDestinationMode = false;
    float _smoothTurnSpeed = 12;
    float _targetYaw = 0;
    float _yaw = 0;
    bool _lookRotationApplied = true;
    Engine::Vec3 _lastSentPosition{0.0f};
    float _lastSentYaw = 0;
    bool _hasSent = false;
};

}  // namespace Korvane
