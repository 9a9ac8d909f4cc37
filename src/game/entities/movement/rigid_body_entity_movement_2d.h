#pragma once

#include "game/entities/game_entity_component.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/movement/entity_movement_force_applier.h"

#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace Engine {
class Rigidbody2D;
}

namespace Korvane {

/// The movement of 2D games: sets the velocity of the object's 2D rigid body on the x-y plane. Key input gives a
/// direction; point clicks and peers' positions become a queue of points walked in straight lines. There is no
/// turning: the facing is Direction2D. It exchanges the 2D state messages in both security modes, and the server
/// limits what a client reports by its speed. Pitfall: the body is moved by velocity, so a position is reached only
/// after the physics step; peers' positions that are not finite are dropped whole.
class RigidBodyEntityMovement2D : public BaseNetworkedGameEntityComponent<BaseGameEntity>,
                                  public IEntityMovementComponent {
public:
    static constexpr int64_t s_lagBuffer = 2000000;
    static constexpr float s_minDistanceToSimulateMovement = 0.01f;

    float stoppingDistance = 0.1f;
    MovementSecure movementSecure = MovementSecure::NotSecure;
    EntityMovementForceApplier dashingForceApplier;
    float snapThreshold = 5;

    Engine::Ref<Engine::Rigidbody2D> Body() const { return _body; }
    const std::optional<std::deque<Engine::Vec2>>& NavPaths() const { return _navPaths; }
    bool HasNavPaths() const { return _navPaths && !_navPaths->empty(); }
    const EntityMovementForceList& Forces() const { return _movementForceAppliers; }
    std::optional<float> LagMoveSpeedRate() const { return _lagMoveSpeedRate; }
    bool IsServerWaitingTeleportConfirm() const { return _isServerWaitingTeleportConfirm; }
    bool CanPredictMovement() const;

    /// The queue becomes the one point; there is no path finding in 2D, so `useNavMesh` changes nothing.
    void SetMovePaths(Engine::Vec3 position, bool useNavMesh);
    void StopMoveFunction();
    virtual void UpdateMovement(float deltaTime);
    float CalculateCurrentMoveSpeed(float maxSpeed, float deltaTime);

    // Entity hooks.
    void EntityAwake() override;
    void EntityStart() override;
    void EntityUpdate() override;
    void OnSetOwnerClient(bool isOwnerClient) override;

    // IEntityMovement and IEntityMovementComponent.
    Engine::Ref<BaseGameEntity> Entity() override { return BaseNetworkedGameEntityComponent::Entity(); }
    float StoppingDistance() const override { return stoppingDistance; }
    Korvane::MovementState MovementState() const override { return _movementState; }
    Korvane::ExtraMovementState ExtraMovementState() const override { return _extraMovementState; }
    DirectionVector2 Direction2D() const override { return _direction2D; }
    void SetDirection2D(DirectionVector2 value) override { _direction2D = value; }
    float CurrentMoveSpeed() const override { return _currentMoveSpeed; }
    void StopMove() override;
    void KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState movementState) override;
    void PointClickMovement(Engine::Vec3 position) override;
    void SetExtraMovementState(Korvane::ExtraMovementState extraMovementState) override;
    void SetLookRotation(Engine::Quat rotation, bool immediately) override;
    Engine::Quat GetLookRotation() const override;
    void SetSmoothTurnSpeed(float) override {}
    float GetSmoothTurnSpeed() const override { return 0; }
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

protected:
    void ComponentOnEnable() override;
    void ComponentOnDisable() override;
    virtual void OnTeleport(Engine::Vec2 position, bool stillMoveAfterTeleport);

private:
    void ReadSyncTransformAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader);
    void ReadMovementInputAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader);
    /// Puts the entity at (x, y, 0) now and asks for the 2D physics to take the new place up.
    void PlaceAt(Engine::Vec2 position);
    void RequestPhysicSync() const;
    Engine::Vec3 Position() const;
    bool IsOwnerClientNotServer() const;
    int64_t ServerTimestamp() const;
    int64_t OwnerRoundTripTime() const;
    int64_t ClientRoundTripTime() const;
    bool IsHostProcess() const;

    Engine::Ref<Engine::Rigidbody2D> _body;
    Korvane::MovementState _movementState = Korvane::MovementState::None;
    Korvane::ExtraMovementState _extraMovementState = Korvane::ExtraMovementState::None;
    DirectionVector2 _direction2D{0.0f, -1.0f};
    float _currentMoveSpeed = 0;
    std::optional<std::deque<Engine::Vec2>> _navPaths;
    bool _isDashing = false;
    Engine::Vec2 _inputDirection{0.0f};
    Korvane::MovementState _tempMovementState = Korvane::MovementState::None;
    Korvane::ExtraMovementState _tempExtraMovementState = Korvane::ExtraMovementState::None;
    Engine::Vec2 _moveDirection{0.0f};
    EntityMovementForceList _movementForceAppliers;
    bool _isTeleporting = false;
    bool _stillMoveAfterTeleport = false;
    std::optional<EntityMovementInput> _oldInput;
    std::optional<EntityMovementInput> _currentInput;
    bool _sendingDash = false;
    std::optional<float> _lagMoveSpeedRate;
    bool _simulatingKeyMovement = false;
    bool _acceptedDash = false;
    int64_t _acceptedPositionTimestamp = 0;
    float _lastServerValidateDistDiff = 0;
    bool _isServerWaitingTeleportConfirm = false;
    bool _isClientConfirmingTeleport = false;
};

}  // namespace Korvane
