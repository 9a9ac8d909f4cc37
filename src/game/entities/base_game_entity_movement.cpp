/*
 * Routes movement requests and queries of an entity to one movement component: its own on foot,
 * the vehicle's while it rides. Commands go through ActiveMovement and queries through
 * ActiveMovementForRead, so both must agree on that choice. A command without a component is
 * dropped and a query gets a fixed default, but a teleport is stored until
 * UpdatePassengerAndTeleport finds a component. Forces, and the component's part of a teleport,
 * are applied on the server only. The permission checks ask an implementation method first and
 * then let event listeners change the answer.
 */
#include "game/entities/base_game_entity.h"
#include "game/entities/player/vehicle_entity_interface.h"

#include "engine/scene/transform.h"

namespace Korvane {

// A vehicle without an entity yields null rather than the rider's own component, so a request made
// while riding does not move the rider separately.
Engine::Ref<IEntityMovementComponent> BaseGameEntity::ActiveMovement() const
{
    if (Engine::Ref<IVehicleEntity> vehicle = PassengingVehicleEntity()) {
        Engine::Ref<BaseGameEntity> vehicleEntity = vehicle->Entity();
        return vehicleEntity ? vehicleEntity->Movement() : Engine::Ref<IEntityMovementComponent>();
    }
    return _movement;
}

// Query version of ActiveMovement that hands out a bare pointer, so an entity on foot is answered
// without making a reference. The pointer is borrowed: use it at once and don't store it. A record
// that is not empty may still name a vehicle that is gone; ActiveMovement clears it and then
// answers with the entity's own component.
IEntityMovementComponent* BaseGameEntity::ActiveMovementForRead() const
{
    if (!_passengingVehicleEntity.IsEmpty())
        return ActiveMovement().Get();
    return _movement.Get();
}

// Unlike ActiveMovement, falls back to the entity's own transform when the vehicle has no entity,
// since a reference has to be returned.
Engine::Transform& BaseGameEntity::MovementTransform() const
{
    if (Engine::Ref<IVehicleEntity> vehicle = PassengingVehicleEntity()) {
        if (Engine::Ref<BaseGameEntity> vehicleEntity = vehicle->Entity())
            return vehicleEntity->GetTransform();
    }
    return GetTransform();
}

float BaseGameEntity::StoppingDistance() const
{
    const IEntityMovementComponent* movement = ActiveMovementForRead();
    return movement ? movement->StoppingDistance() : 0.1f;
}

Korvane::MovementState BaseGameEntity::MovementState() const
{
    const IEntityMovementComponent* movement = ActiveMovementForRead();
    return movement ? movement->MovementState() : Korvane::MovementState::IsGrounded;
}

Korvane::ExtraMovementState BaseGameEntity::ExtraMovementState() const
{
    const IEntityMovementComponent* movement = ActiveMovementForRead();
    return movement ? movement->ExtraMovementState() : Korvane::ExtraMovementState::None;
}

// Without a component the answer is (0, -1), so callers get a direction of length 1 and not a zero
// vector.
DirectionVector2 BaseGameEntity::Direction2D() const
{
    const IEntityMovementComponent* movement = ActiveMovementForRead();
    return movement ? movement->Direction2D() : DirectionVector2(0.0f, -1.0f);
}

void BaseGameEntity::SetDirection2D(DirectionVector2 value)
{
    if (Engine::Ref<IEntityMovementComponent> movement = ActiveMovement())
        movement->SetDirection2D(value);
}

float BaseGameEntity::CurrentMoveSpeed() const
{
    const IEntityMovementComponent* movement = ActiveMovementForRead();
    return movement ? movement->CurrentMoveSpeed() : 0.0f;
}

void BaseGameEntity::StopMove()
{
    if (Engine::Ref<IEntityMovementComponent> movement = ActiveMovement())
        movement->StopMove();
}

void BaseGameEntity::KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState movementState)
{
    if (Engine::Ref<IEntityMovementComponent> movement = ActiveMovement())
        movement->KeyMovement(moveDirection, movementState);
}

void BaseGameEntity::PointClickMovement(Engine::Vec3 position)
{
    if (Engine::Ref<IEntityMovementComponent> movement = ActiveMovement())
        movement->PointClickMovement(position);
}

void BaseGameEntity::SetExtraMovementState(Korvane::ExtraMovementState extraMovementState)
{
    if (Engine::Ref<IEntityMovementComponent> movement = ActiveMovement())
        movement->SetExtraMovementState(extraMovementState);
}

void BaseGameEntity::SetLookRotation(Engine::Quat rotation, bool immediately)
{
    if (Engine::Ref<IEntityMovementComponent> movement = ActiveMovement())
        movement->SetLookRotation(rotation, immediately);
}

Engine::Quat BaseGameEntity::GetLookRotation() const
{
    const IEntityMovementComponent* movement = ActiveMovementForRead();
    return movement ? movement->GetLookRotation() : Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void BaseGameEntity::SetSmoothTurnSpeed(float speed)
{
    if (Engine::Ref<IEntityMovementComponent> movement = ActiveMovement())
        movement->SetSmoothTurnSpeed(speed);
}

float BaseGameEntity::GetSmoothTurnSpeed() const
{
    const IEntityMovementComponent* movement = ActiveMovementForRead();
    return movement ? movement->GetSmoothTurnSpeed() : 0.0f;
}

// Moves the entity, or the vehicle it rides, to the ground position if one is found within
// GROUND_DETECTION_DISTANCE. OnTeleport runs on clients as well as on the server, with the
// position after that adjustment.
void BaseGameEntity::Teleport(Engine::Vec3 position, Engine::Quat rotation, bool stillMoveAfterTeleport)
{
    Engine::Ref<IEntityMovementComponent> movement = ActiveMovement();
    // Only one pending teleport is kept: a second call before a component appears overwrites the
    // first.
    if (!movement) {
        _isTeleporting = true;
        _teleportingPosition = position;
        _teleportingRotation = rotation;
        _stillMoveAfterTeleport = stillMoveAfterTeleport;
        return;
    }
    // A separate variable takes the result because FindGroundedPosition writes to it even on
    // failure, when position must stay as asked.
    Engine::Vec3 grounded;
    if (FindGroundedPosition(position, GROUND_DETECTION_DISTANCE, grounded))
        position = grounded;
    if (IsServer())
        movement->Teleport(position, rotation, stillMoveAfterTeleport);
    OnTeleport(position, rotation);
}

bool BaseGameEntity::FindGroundedPosition(Engine::Vec3 fromPosition, float findDistance, Engine::Vec3& result)
{
    // The result starts as the entity's current position, which is what a caller gets, along with
    // true, when there is no component to search for ground.
    result = EntityTransform().Position();
    if (Engine::Ref<IEntityMovementComponent> movement = ActiveMovement())
        return movement->FindGroundedPosition(fromPosition, findDistance, result);
    return true;
}

void BaseGameEntity::ApplyForce(Engine::Vec3 direction, ApplyMovementForceMode mode, float force, float deceleration,
                                float duration)
{
    if (!IsServer())
        return;
    if (Engine::Ref<IEntityMovementComponent> movement = ActiveMovement())
        movement->ApplyForce(direction, mode, force, deceleration, duration);
}

void BaseGameEntity::ClearAllForces()
{
    if (!IsServer())
        return;
    if (Engine::Ref<IEntityMovementComponent> movement = ActiveMovement())
        movement->ClearAllForces();
}

void BaseGameEntity::OnTeleport(Engine::Vec3 position, Engine::Quat rotation) {}

void BaseGameEntity::UpdatePassengerAndTeleport()
{
    // A rider is carried by copying the pose of its seat on each call; a seat without a
    // passengingTransform leaves it where it is.
    if (const VehicleSeat* seat = PassengingVehicleSeat()) {
        if (Engine::Ref<Engine::Transform> sitAt = seat->passengingTransform)
            GetTransform().SetPositionAndRotation(sitAt->Position(), sitAt->Rotation());
    }
    if (_isTeleporting && ActiveMovement()) {
        // Cleared before the call, because Teleport sets the flag again if it has to defer once
        // more; clearing it afterwards would lose that request.
        _isTeleporting = false;
        Teleport(_teleportingPosition, _teleportingRotation, _stillMoveAfterTeleport);
    }
}

bool BaseGameEntity::ShouldUseAnimatedMotion() const
{
    return false;
}

bool BaseGameEntity::SkipMovementValidation() const
{
    return false;
}

float BaseGameEntity::GetMoveSpeed(Korvane::MovementState, Korvane::ExtraMovementState) const
{
    return 0;
}

float BaseGameEntity::GetJumpHeight(Korvane::MovementState, Korvane::ExtraMovementState) const
{
    return 0;
}

float BaseGameEntity::GetGravityRate(Korvane::MovementState, Korvane::ExtraMovementState) const
{
    return 1;
}

namespace base_game_entity_movement {

// Listeners receive the answer by reference and can turn it either way: when the implementation
// says false and a listener sets true, the caller gets true. With no listeners the
// implementation's answer stands.
bool Validated(bool value, Engine::Event<bool&>& gateEvent)
{
    if (gateEvent.ListenerCount() > 0)
        gateEvent.Invoke(value);
    return value;
}

}  // namespace base_game_entity_movement

bool BaseGameEntity::CanMove() const
{
    return base_game_entity_movement::Validated(CanMove_Implementation(), onCanMoveValidated);
}

bool BaseGameEntity::CanSprint() const
{
    return base_game_entity_movement::Validated(CanSprint_Implementation(), onCanSprintValidated);
}

bool BaseGameEntity::CanWalk() const
{
    return base_game_entity_movement::Validated(CanWalk_Implementation(), onCanWalkValidated);
}

bool BaseGameEntity::CanCrouch() const
{
    return base_game_entity_movement::Validated(CanCrouch_Implementation(), onCanCrouchValidated);
}

bool BaseGameEntity::CanCrawl() const
{
    return base_game_entity_movement::Validated(CanCrawl_Implementation(), onCanCrawlValidated);
}

bool BaseGameEntity::CanJump() const
{
    return base_game_entity_movement::Validated(CanJump_Implementation(), onCanJumpValidated);
}

bool BaseGameEntity::CanDash() const
{
    return base_game_entity_movement::Validated(CanDash_Implementation(), onCanDashValidated);
}

bool BaseGameEntity::CanTurn() const
{
    return base_game_entity_movement::Validated(CanTurn_Implementation(), onCanTurnValidated);
}

// With the answers given by this and the implementations below, permission comes only from a
// listener of the matching event.
bool BaseGameEntity::CanMove_Implementation() const
{
    return false;
}

bool BaseGameEntity::CanSprint_Implementation() const
{
    return false;
}

bool BaseGameEntity::CanWalk_Implementation() const
{
    return false;
}

bool BaseGameEntity::CanCrouch_Implementation() const
{
    return false;
}

bool BaseGameEntity::CanCrawl_Implementation() const
{
    return false;
}

bool BaseGameEntity::CanJump_Implementation() const
{
    return false;
}

bool BaseGameEntity::CanDash_Implementation() const
{
    return false;
}

bool BaseGameEntity::CanTurn_Implementation() const
{
    return false;
}

void BaseGameEntity::OnJumpForceApplied(float verticalVelocity)
{
    onJumpForceApplied.Invoke(verticalVelocity);
}

}  // namespace Korvane
