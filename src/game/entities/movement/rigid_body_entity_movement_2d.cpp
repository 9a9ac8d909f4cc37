/*
 * Moves a 2D entity by setting the velocity of its rigidbody. Key input, point-click targets, look
 * direction and forces are stored as they arrive, and EntityUpdate turns them into motion:
 * UpdateMovement picks a direction, lets a replacing force override it, fills the pending input
 * and sets the velocity. After that, a side that may predict derives the movement state from the
 * direction just chosen, so this order matters. Placing the entity directly, as a teleport does,
 * writes the transform and asks the game manager for a physics sync.
 */
#include "game/entities/movement/rigid_body_entity_movement_2d.h"

#include "game/core/gameplay_utils.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/movement/entity_movement_input.h"
#include "game/network/base_game_network_manager.h"

#include "engine/base/bounds.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/maths.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/net/network_transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace Korvane {

namespace rigid_body_entity_movement_2d {

// Lengths at or below this count as zero, which avoids dividing by almost nothing when
// normalising.
constexpr float DirectionThreshold = 0.00001f;

bool IsZero(Engine::Vec2 value)
{
    return value.x == 0.0f && value.y == 0.0f;
}

Engine::Vec2 NormalizeOrZero(Engine::Vec2 value)
{
    const float length = glm::length(value);
    return length > DirectionThreshold ? value / length : Engine::Vec2(0.0f);
}

}  // namespace rigid_body_entity_movement_2d

// An owner client may predict in both security modes. The server may do so for entities it owns
// itself when movement is not secured, and for any entity when it is authoritative. The input
// methods below ignore calls where this is false.
bool RigidBodyEntityMovement2D::CanPredictMovement() const
{
    if (IsOwnerClient())
        return true;
    if (movementSecure == MovementSecure::NotSecure && IsServer() && IsOwnedByServer())
        return true;
    return movementSecure == MovementSecure::ServerAuthoritative && IsServer();
}

bool RigidBodyEntityMovement2D::IsOwnerClientNotServer() const
{
    return IsOwnerClient() && !IsServer();
}

Engine::Vec3 RigidBodyEntityMovement2D::Position() const
{
    return GetTransform().Position();
}

void RigidBodyEntityMovement2D::RequestPhysicSync() const
{
    // The cast is needed because Entity() is not const. Without an entity or a manager the request
    // is silently dropped.
    Engine::Ref<BaseGameEntity> entity = const_cast<RigidBodyEntityMovement2D*>(this)->Entity();
    if (Engine::Ref<BaseGameNetworkManager> manager = entity ? entity->CurrentGameManager() : nullptr)
        manager->ShouldPhysicSyncTransforms2D = true;
}

void RigidBodyEntityMovement2D::PlaceAt(Engine::Vec2 position)
{
    GetTransform().SetPosition(Engine::Vec3(position.x, position.y, 0.0f));
    RequestPhysicSync();
}

void RigidBodyEntityMovement2D::EntityAwake()
{
    _body = GetComponent<Engine::Rigidbody2D>();
    if (!_body)
        _body = Engine::Ref<Engine::Rigidbody2D>(Owner().AddComponent<Engine::Rigidbody2D>());
    if (Engine::Ref<Engine::NetworkTransform> synchroniser = GetComponent<Engine::NetworkTransform>()) {
        Engine::Log::Warning("RigidBodyEntityMovement2D",
                             "The network transform on {} is no longer used and is disabled", Owner().Name());
        synchroniser->SetEnabled(false);
    }
    // The velocity is set anew in each update, so gravity would just add an unwanted pull between
    // updates.
    _body->SetGravityScale(0.0f);
    StopMoveFunction();
}

void RigidBodyEntityMovement2D::EntityStart()
{
    // Starting counts as a teleport still to be confirmed, using the same flag OnTeleport raises
    // on an owner client.
    _isClientConfirmingTeleport = true;
}

void RigidBodyEntityMovement2D::ComponentOnEnable()
{
    if (_body)
        _body->SetConstraints(Engine::FreezeRotation2D);
}

void RigidBodyEntityMovement2D::ComponentOnDisable()
{
    // Freezing position as well keeps leftover velocity from carrying the body on while the
    // component is off. Enabling goes back to freezing rotation alone.
    if (_body)
        _body->SetConstraints(Engine::FreezeAll2D);
}

void RigidBodyEntityMovement2D::OnSetOwnerClient(bool isOwnerClient)
{
    BaseNetworkedGameEntityComponent::OnSetOwnerClient(isOwnerClient);
    // A queued path belongs to the former ownership, so it does not outlive the change.
    _navPaths.reset();
}

void RigidBodyEntityMovement2D::EntityUpdate()
{
    UpdateMovement(Engine::Time::FixedDeltaTime());
    if (CanPredictMovement()) {
        // Standing still reduces the state to grounded and so drops old direction and dash bits.
        // While moving, the bits gathered by KeyMovement and UpdateMovement are kept.
        _movementState = rigid_body_entity_movement_2d::IsZero(_moveDirection)
                             ? MovementState::IsGrounded
                             : _tempMovementState | MovementState::IsGrounded;
        _tempMovementState = _movementState;
        // The requested posture is checked against the movement state just computed, so this must
        // follow it.
        _extraMovementState =
            EntityMovementFunctions::ValidateExtraMovementState(*this, _movementState, _tempExtraMovementState);
        Engine::Ref<BaseGameEntity> entity = Entity();
        EntityMovementInputExtension::SetInputMovementState2D(*entity, _currentInput, _movementState);
        EntityMovementInputExtension::SetInputExtraMovementState(*entity, _currentInput, _extraMovementState);
    } else if (HasNavPaths()) {
        _movementState |= MovementState::Forward;
    }
    // A dash request lasts for one update; left set, it would start a new dash force in the next
    // one.
    _isDashing = false;
    _acceptedDash = false;
}

void RigidBodyEntityMovement2D::StopMove()
{
    // Under server authority the stop also goes on the pending input, so that the server can learn
    // of it.
    if (movementSecure == MovementSecure::ServerAuthoritative)
        EntityMovementInputExtension::SetInputStop(*Entity(), _currentInput);
    StopMoveFunction();
}

void RigidBodyEntityMovement2D::StopMoveFunction()
{
    _navPaths.reset();
    // Dropping the rate makes the next start ramp up from zero again, see
    // CalculateCurrentMoveSpeed.
    _lagMoveSpeedRate.reset();
}

void RigidBodyEntityMovement2D::SetMovePaths(Engine::Vec3 position, bool)
{
    // The target becomes a path of one point, reached in a straight line; the z coordinate is
    // dropped.
    _navPaths = std::deque<Engine::Vec2>{Engine::Vec2(position.x, position.y)};
}

void RigidBodyEntityMovement2D::KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState movementState)
{
    if (!Entity()->CanMove() || !CanPredictMovement())
        return;
    _inputDirection = Engine::Vec2(moveDirection.x, moveDirection.y);
    _tempMovementState = movementState;
    // A zero direction leaves the path alone, so idle key input does not cancel a point-click
    // walk.
    if (!rigid_body_entity_movement_2d::IsZero(_inputDirection))
        _navPaths.reset();
    // The flag is set but not cleared here, so a later call without the dash bit cannot lose a
    // request before the update uses it.
    if (MovementStateExtensions::Has(movementState, MovementState::IsDash))
        _isDashing = true;
}

void RigidBodyEntityMovement2D::PointClickMovement(Engine::Vec3 position)
{
    if (!Entity()->CanMove() || !CanPredictMovement())
        return;
    SetMovePaths(position, false);
}

void RigidBodyEntityMovement2D::SetExtraMovementState(Korvane::ExtraMovementState extraMovementState)
{
    if (!Entity()->CanMove() || !CanPredictMovement())
        return;
    _tempExtraMovementState = extraMovementState;
}

void RigidBodyEntityMovement2D::SetLookRotation(Engine::Quat rotation, bool)
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!entity->CanMove() || !entity->CanTurn() || !CanPredictMovement())
        return;
    const Engine::Vec3 forward = rotation * Engine::Axis::Forward;
    _direction2D = DirectionVector2(forward.x, forward.y);
}

Engine::Quat RigidBodyEntityMovement2D::GetLookRotation() const
{
    const Engine::Vec2 facing = _direction2D.ToVector2();
    return Engine::Rotation::LookRotation(Engine::Vec3(facing.x, facing.y, 0.0f));
}

void RigidBodyEntityMovement2D::Teleport(Engine::Vec3 position, Engine::Quat, bool stillMoveAfterTeleport)
{
    if (!IsServer()) {
        Engine::Log::Warning("RigidBodyEntityMovement2D", "Teleport function shouldn't be called at client [{}]",
                             Owner().Name());
        return;
    }
    _isTeleporting = true;
    _stillMoveAfterTeleport = stillMoveAfterTeleport;
    OnTeleport(Engine::Vec2(position.x, position.y), stillMoveAfterTeleport);
}

void RigidBodyEntityMovement2D::OnTeleport(Engine::Vec2 position, bool stillMoveAfterTeleport)
{
    if (!stillMoveAfterTeleport)
        _navPaths.reset();
    PlaceAt(position);
    // The server waits for a confirmation just when someone else owns the entity. A host that owns
    // it meets neither condition and needs no round trip.
    if (IsServer() && !IsOwnedByServer())
        _isServerWaitingTeleportConfirm = true;
    if (IsOwnerClientNotServer())
        _isClientConfirmingTeleport = true;
}

bool RigidBodyEntityMovement2D::FindGroundedPosition(Engine::Vec3 fromPosition, float, Engine::Vec3& result)
{
    // This movement has no ground to search for, so any position is accepted unchanged.
    result = fromPosition;
    return true;
}

void RigidBodyEntityMovement2D::ApplyForce(Engine::Vec3 direction, ApplyMovementForceMode mode, float force,
                                           float deceleration, float duration)
{
    if (!IsServer())
        return;
    // Older replacing forces are removed first, so that two of them do not compete for the
    // direction and speed.
    if (ApplyMovementForceModeExtensions::IsReplaceMovement(mode))
        EntityMovementForceApplierExtensions::RemoveReplaceMovementForces(_movementForceAppliers);
    EntityMovementForceApplier applier;
    applier.Apply(direction, mode, force, deceleration, duration);
    _movementForceAppliers.push_back(applier);
}

void RigidBodyEntityMovement2D::ClearAllForces()
{
    if (IsServer())
        _movementForceAppliers.clear();
}

Engine::Bounds RigidBodyEntityMovement2D::GetMovementBounds() const
{
    return GameplayUtils::MakeLocalBoundsByCollider(GetTransform());
}

float RigidBodyEntityMovement2D::CalculateCurrentMoveSpeed(float maxSpeed, float deltaTime)
{
    // The ramp is for an owner client under server authority; anyone else gets full speed at once.
    if (IsServer() || !IsOwnerClient() || movementSecure != MovementSecure::ServerAuthoritative)
        return maxSpeed;
    const float rttSeconds = static_cast<float>(ClientRoundTripTime()) * 0.001f;
    float rate = _lagMoveSpeedRate.value_or(0.0f);
    // The rate grows to full speed over two round trips. With 100 ms and a 0.02 s step it gains
    // 0.02 / 0.2 = 0.1 an update, so a top speed of 5 starts at 0.5 and is reached after ten
    // updates. A round trip of zero skips the ramp.
    if (rate < 1.0f)
        rate = rttSeconds > 0 ? rate + deltaTime / (2.0f * rttSeconds) : 1.0f;
    rate = Engine::Maths::Clamp(rate, 0.0f, 1.0f);
    _lagMoveSpeedRate = rate;
    return rate * maxSpeed;
}

void RigidBodyEntityMovement2D::UpdateMovement(float deltaTime)
{
    using namespace rigid_body_entity_movement_2d;
    Engine::Ref<BaseGameEntity> entity = Entity();
    const Engine::Vec3 p3 = Position();
    const Engine::Vec2 p(p3.x, p3.y);
    _moveDirection = Engine::Vec2(0.0f);

    Engine::Vec2 point{0.0f};
    float pointDistance = 0;
    // A queued path takes precedence over key input, and with neither the entity stops.
    if (HasNavPaths()) {
        point = _navPaths->front();
        pointDistance = glm::length(point - p);
        _moveDirection = pointDistance > DirectionThreshold ? (point - p) / pointDistance : Engine::Vec2(0.0f);
        const float reach = _simulatingKeyMovement ? s_minDistanceToSimulateMovement : stoppingDistance;
        if (pointDistance < reach) {
            // When more points follow, the popped one still steers this update, because the
            // direction, point and distance keep its values. The next point takes over in the next
            // update.
            _navPaths->pop_front();
            if (!_navPaths->empty()) {
                _tempMovementState |= MovementState::Forward;
            } else {
                _navPaths.reset();
                _lagMoveSpeedRate.reset();
                _moveDirection = Engine::Vec2(0.0f);
            }
        } else {
            _tempMovementState |= MovementState::Forward;
            _direction2D = DirectionVector2(_moveDirection);
        }
    } else if (!IsZero(_inputDirection)) {
        // Normalising discards the input's strength, so (0.3, 0) moves as fast as (1, 0). Facing
        // is not changed in this branch.
        _moveDirection = NormalizeOrZero(_inputDirection);
    } else {
        StopMove();
    }

    // This cancels walking alone; forces are handled further down and can still move an entity
    // that cannot walk.
    if (!entity->CanMove())
        _moveDirection = Engine::Vec2(0.0f);
    if (!entity->CanDash())
        _isDashing = false;
    float maxSpeed = entity->GetMoveSpeed();

    // The dash goes where the entity faces, not where the input points. It is queued before
    // UpdateForces, so it takes effect in this same update.
    if (_acceptedDash || _isDashing) {
        _sendingDash = true;
        const Engine::Vec2 facing = _direction2D.ToVector2();
        dashingForceApplier.Apply(Engine::Vec3(facing.x, facing.y, 0.0f));
        // Set after Apply, so the force counts as a dash whatever mode it was configured with.
        dashingForceApplier.Mode = ApplyMovementForceMode::Dash;
        EntityMovementForceApplierExtensions::RemoveReplaceMovementForces(_movementForceAppliers);
        _movementForceAppliers.push_back(dashingForceApplier);
    }

    Engine::Vec3 forceMotion{0.0f};
    const EntityMovementForceApplier* replaceForce = nullptr;
    EntityMovementForceApplierExtensions::UpdateForces(
        _movementForceAppliers, Engine::Time::DeltaTime(),
        entity->GetMoveSpeed(MovementState::Forward, ExtraMovementState::None), forceMotion, replaceForce);
    if (replaceForce) {
        if (replaceForce->Mode == ApplyMovementForceMode::Dash)
            _tempMovementState |= MovementState::IsDash;
        // A replacing force takes over direction, facing and top speed, overriding both path and
        // key input.
        _moveDirection = Engine::Vec2(replaceForce->Direction.x, replaceForce->Direction.y);
        _direction2D = DirectionVector2(_moveDirection);
        maxSpeed = replaceForce->CurrentSpeed;
    }

    Engine::Vec2 velocity{0.0f};
    if (!IsZero(_moveDirection)) {
        _currentMoveSpeed = CalculateCurrentMoveSpeed(maxSpeed, deltaTime);
        const Engine::Vec2 next = p + _moveDirection * _currentMoveSpeed * deltaTime;
        // Squared lengths are compared to avoid roots. At speed 10 and a 0.02 s step, the step is
        // 0.2; with 0.15 left, 0.04 >= 0.0225 holds and the speed drops to 0.15 / 0.02 = 7.5,
        // which lands on the point.
        const Engine::Vec2 step = next - p;
        const Engine::Vec2 toPoint = point - p;
        // The last step toward a queued point stops on it instead of passing it.
        if (HasNavPaths() && pointDistance > 0 && deltaTime > 0 && glm::dot(step, step) >= glm::dot(toPoint, toPoint))
            _currentMoveSpeed = pointDistance / deltaTime;
        // A path sends its target point, while key movement sends the position one step ahead.
        if (HasNavPaths()) {
            EntityMovementInputExtension::SetInputIsKeyMovement(*entity, _currentInput, false);
            EntityMovementInputExtension::SetInputPosition(*entity, _currentInput, Engine::Vec3(point, 0.0f));
        } else {
            EntityMovementInputExtension::SetInputIsKeyMovement(*entity, _currentInput, true);
            EntityMovementInputExtension::SetInputPosition(*entity, _currentInput, Engine::Vec3(next, 0.0f));
        }
        velocity = _moveDirection * _currentMoveSpeed;
    }
    // Facing is sent even when nothing moves, so turning on the spot is not lost.
    EntityMovementInputExtension::SetInputDirection2D(*entity, _currentInput, _direction2D);
    // Additive forces join here and are not limited by the move speed. With no direction and no
    // force this writes zero, which is what halts the body.
    if (_body)
        _body->SetVelocity(velocity + Engine::Vec2(forceMotion.x, forceMotion.y));
}

}  // namespace Korvane

DESCRIBE(Korvane::RigidBodyEntityMovement2D, Engine::NetworkBehaviour,
         FIELDS(stoppingDistance, movementSecure, dashingForceApplier, snapThreshold));
