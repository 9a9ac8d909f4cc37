#pragma once

#include "game/entities/game_entity_component.h"
#include "game/entities/movement/built_in_entity_movement_3d.h"
#include "game/entities/movement/entity_movement.h"

#include "engine/physics/physics_types.h"
#include "engine/physics/trigger_layers.h"

#include <cstdint>
#include <memory>

namespace Korvane {

/// The part shared by the components that host the built-in 3D movement on some body: it owns the logic, hands
/// every movement operation and the trigger, owner and root-motion hooks to it, and leaves the body (ground check,
/// moving, turning) to the subclass. Pitfall: the logic exists only after the subclass's wake has called
/// CreateFunctions; the forwarding operations must not be used before.
class BuiltInEntityMovement3DComponent : public BaseNetworkedGameEntityComponent<BaseGameEntity>,
                                         public IEntityMovementComponent,
                                         public IBuiltInEntityMovement3D,
                                         public Engine::TriggerLayerFilter {
public:
    /// The logic; made at wake.
    BuiltInEntityMovementFunctions3D& Functions() { return *_functions; }
    /// Copies the authored settings into the logic.
    virtual void SetupFunctions() = 0;

    // Entity hooks.
    void OnSetOwnerClient(bool isOwnerClient) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    /// The trigger hooks look for water volumes only.
    std::uint32_t TriggerLayers() const override
    {
        return Engine::LayerMask::Of(BuiltInEntityMovementFunctions3D::WaterLayer);
    }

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
    /// For the subclass's wake, once its body is in place and _animator is read: follows the animator's root
    /// motion, makes the logic, copies the settings in and clears the paths and lag rate.
    void CreateFunctions();

    Engine::Ref<Engine::Animator> _animator;
    std::unique_ptr<BuiltInEntityMovementFunctions3D> _functions;

private:
    void OnAnimatorMove();
};

}  // namespace Korvane
