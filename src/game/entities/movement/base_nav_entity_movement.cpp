/*
 * Moves and turns an entity through the steering hooks of a subclass, and exchanges its state with
 * the other peers. EntityUpdate drives a frame: UpdateMovement turns forces, key input or a
 * followed path into displacements, a movement state and a wanted yaw, which UpdateRotation then
 * turns towards. Requests and incoming messages mostly leave flags, such as the dash and teleport
 * marks, for the next update or state write to pick up. Whether a peer predicts or follows is
 * decided by CanPredictMovement, and movementSecure selects between sending transforms and sending
 * input.
 */
#include "game/entities/movement/base_nav_entity_movement.h"

#include "game/entities/base_game_entity.h"
#include "game/entities/movement/entity_movement_input.h"
#include "game/entities/movement/entity_movement_messages.h"
#include "game/entities/movement/movement_state_sending.h"

#include "engine/base/binary.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/vector_maths.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace base_nav_entity_movement {

bool OutsideLagBuffer(int64_t peerTimestamp, int64_t serverTimestamp)
{
    // The larger value is found first and the subtraction is unsigned, so timestamps of opposite
    // sign or extreme size cannot overflow: -5 against 10 gives 15. A difference of exactly
    // s_lagBuffer still counts as inside.
    const uint64_t difference = peerTimestamp > serverTimestamp
                                    ? static_cast<uint64_t>(peerTimestamp) - static_cast<uint64_t>(serverTimestamp)
                                    : static_cast<uint64_t>(serverTimestamp) - static_cast<uint64_t>(peerTimestamp);
    return difference > static_cast<uint64_t>(BaseNavEntityMovement::s_lagBuffer);
}

float YawOf(Engine::Vec3 direction)
{
    // Yaw is measured from +z towards +x, hence x before z: (1, 0, 0) gives 90 and (0, 0, -1)
    // gives 180. Height plays no part. Callers check for a non-zero length first, since a zero
    // direction has no yaw.
    return glm::degrees(std::atan2(direction.x, direction.z));
}

}  // namespace base_nav_entity_movement

bool BaseNavEntityMovement::CanPredictMovement() const
{
    return CanPredictMovement(IsOwnerClient());
}

// An owning client predicts in both modes. A server predicts for what it owns itself when
// NotSecure, and for every entity when ServerAuthoritative, so there both the owner and the server
// simulate the same entity.
bool BaseNavEntityMovement::CanPredictMovement(bool isOwnerClient) const
{
    if (isOwnerClient)
        return true;
    if (movementSecure == MovementSecure::NotSecure && IsServer() && IsOwnedByServer())
        return true;
    return movementSecure == MovementSecure::ServerAuthoritative && IsServer();
}

bool BaseNavEntityMovement::IsOwnerClientNotServer() const
{
    return IsOwnerClient() && !IsServer();
}

int64_t BaseNavEntityMovement::ServerTimestamp() const
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    return manager ? manager->ServerTimestamp() : 0;
}

int64_t BaseNavEntityMovement::OwnerRoundTripTime() const
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    // A missing manager or identity counts as no delay, so the elapsed times built on this are
    // then plain differences of timestamps.
    return manager && identity ? manager->RoundTripTime(identity->OwnerConnectionId()) : 0;
}

int64_t BaseNavEntityMovement::ClientRoundTripTime() const
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    return manager ? manager->ClientRoundTripTime() : 0;
}

bool BaseNavEntityMovement::IsHostProcess() const
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    return manager && manager->IsServer() && manager->IsClient();
}

bool BaseNavEntityMovement::IsClientProcess() const
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    return manager && manager->IsClient();
}

float BaseNavEntityMovement::EntityYAngle() const
{
    // Read from the transform's world rotation, so it can differ from _yAngle when something other
    // than RotateY has turned the entity.
    return Engine::Rotation::EulerAngles(GetTransform().Rotation()).y;
}

Engine::Vec3 BaseNavEntityMovement::EntityPosition() const
{
    return GetTransform().Position();
}

void BaseNavEntityMovement::RotateY()
{
    Engine::Transform& transform = GetTransform();
    // A resting entity turns to the angle it already has every frame; a parent may have turned, so only a root is
    // left alone, and only while nothing else changed its rotation since.
    if (transform.Parent() == nullptr && _appliedRotation && *_appliedRotation == transform.LocalRotation() &&
        _appliedYAngle == _yAngle)
        return;
    transform.SetEulerAngles(Engine::Vec3(0.0f, _yAngle, 0.0f));
    // Read back instead of computed, so the next comparison is exact against what the transform
    // itself reports after the conversion from Euler angles.
    _appliedRotation = transform.LocalRotation();
    _appliedYAngle = _yAngle;
}

void BaseNavEntityMovement::TurnImmediately(float yAngle)
{
    // Current and target angle are set together; otherwise the next UpdateRotation would turn the
    // entity back towards the old target.
    _yAngle = _targetYAngle = yAngle;
    RotateY();
}

void BaseNavEntityMovement::RemoteTurnSimulation(float yAngle, float deltaTime)
{
    _targetYAngle = yAngle;
    if (IsClientProcess())
        _yTurnSpeed = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
    else
        _yAngle = yAngle;
}

void BaseNavEntityMovement::InitAngles()
{
    _yAngle = _targetYAngle = EntityYAngle();
    _lookRotationApplied = true;
    // This calls into the subclass, so whatever its StopMoveFunction uses has to be in place
    // before InitAngles runs.
    StopMoveFunction();
}

void BaseNavEntityMovement::DisableNetworkTransform()
{
    if (Engine::Ref<Engine::NetworkTransform> synchroniser = GetComponent<Engine::NetworkTransform>()) {
        Engine::Log::Warning(LogTag(), "The network transform on {} is no longer used and is disabled", Owner().Name());
        synchroniser->SetEnabled(false);
    }
    // A kinematic body without gravity leaves the position to the steering; otherwise physics
    // would move the entity as well.
    if (Engine::Ref<Engine::Rigidbody> body = GetComponent<Engine::Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
}

void BaseNavEntityMovement::EntityStart()
{
    // Raised from the start, so an owning client hands it to the state sending before any teleport
    // has happened.
    _isClientConfirmingTeleport = true;
}

void BaseNavEntityMovement::EntityUpdate()
{
    const float deltaTime = Engine::Time::DeltaTime();
    // Movement goes first because it sets the yaw that UpdateRotation turns towards in the same
    // frame. The two dash flags are cleared last, so one request adds one dash force, while
    // _sendingDash stays up until the dash has been sent.
    UpdateMovement(deltaTime);
    UpdateRotation(deltaTime);
    _isDashing = false;
    _acceptedDash = false;
}

void BaseNavEntityMovement::StopMove()
{
    // The stop is also recorded in the input here, because in this mode the server simulates from
    // input and would otherwise go on along the old path.
    if (movementSecure == MovementSecure::ServerAuthoritative)
        EntityMovementInputExtension::SetInputStop(*Entity(), _currentInput);
    StopMoveFunction();
}

void BaseNavEntityMovement::KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState movementState)
{
    if (!Entity()->CanMove() || !CanPredictMovement())
        return;
    // Kept until replaced, so a zero direction must be passed to end key movement. The length
    // scales the step: (0, 0, 0.5) at speed 4 moves 2 units per second. A zero direction does not
    // take over from a path, so a point-click move survives it.
    _inputDirection = moveDirection;
    if (glm::length(moveDirection) > 0) {
        _moveByDestination = false;
        StartKeyMovement();
    }
    if (MovementStateExtensions::Has(movementState, MovementState::IsDash))
        _isDashing = true;
}

void BaseNavEntityMovement::PointClickMovement(Engine::Vec3 position)
{
    if (!Entity()->CanMove() || !CanPredictMovement())
        return;
    SetMovePaths(position);
}

void BaseNavEntityMovement::SetExtraMovementState(Korvane::ExtraMovementState extraMovementState)
{
    if (!Entity()->CanMove() || !CanPredictMovement())
        return;
    // Just a wish: UpdateMovement validates it against the movement state each frame on a
    // predicting side, and it stays until replaced.
    _tempExtraMovementState = extraMovementState;
}

void BaseNavEntityMovement::SetLookRotation(Engine::Quat rotation, bool immediately)
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!entity->CanMove() || !entity->CanTurn() || !CanPredictMovement())
        return;
    _targetYAngle = Engine::Rotation::EulerAngles(rotation).y;
    // While this is false, UpdateMovement does not overwrite the requested yaw with the direction
    // of travel. UpdateRotation sets it back once the request has been used. A replace force with
    // a direction still takes the yaw over.
    _lookRotationApplied = false;
    if (immediately)
        TurnImmediately(_targetYAngle);
}

Engine::Quat BaseNavEntityMovement::GetLookRotation() const
{
    return Engine::Rotation::Euler(0.0f, EntityYAngle(), 0.0f);
}

void BaseNavEntityMovement::Teleport(Engine::Vec3 position, Engine::Quat rotation, bool stillMoveAfterTeleport)
{
    if (!IsServer()) {
        Engine::Log::Warning(LogTag(), "Teleport function shouldn't be called at client [{}]", Owner().Name());
        return;
    }
    // Both marks wait for the next WriteServerState, which announces the teleport to the clients;
    // the move on this side happens right away in OnTeleport.
    _isTeleporting = true;
    _stillMoveAfterTeleport = stillMoveAfterTeleport;
    OnTeleport(position, Engine::Rotation::EulerAngles(rotation).y, stillMoveAfterTeleport);
}

// Runs on the server through Teleport and on a client when the announcement arrives. Key direction
// and path flag are cleared first, so input from before the jump does not pull the entity away
// from its new place.
void BaseNavEntityMovement::OnTeleport(Engine::Vec3 position, float yAngle, bool stillMoveAfterTeleport)
{
    _inputDirection = Engine::Vec3(0.0f);
    _moveByDestination = false;
    PlaceAfterTeleport(position, stillMoveAfterTeleport);
    TurnImmediately(yAngle);
    // These two flags are the ends of the handshake. States the owner sent before it learned of
    // the teleport still carry the old place, so the server drops them until one arrives marked
    // IsTeleport; the owner's flag is what asks for that mark.
    if (IsServer() && !IsOwnedByServer())
        _isServerWaitingTeleportConfirm = true;
    if (IsOwnerClientNotServer())
        _isClientConfirmingTeleport = true;
}

bool BaseNavEntityMovement::FindGroundedPosition(Engine::Vec3 fromPosition, float findDistance, Engine::Vec3& result)
{
    Engine::NavMeshHit hit;
    if (Engine::NavMesh::SamplePosition(fromPosition, hit, findDistance, Engine::NavMesh::AllAreas)) {
        result = hit.position;
        return true;
    }
    // On failure the result is still filled in, with the starting point, so callers must use the
    // return value to tell whether the mesh was found.
    result = fromPosition;
    return false;
}

void BaseNavEntityMovement::ApplyForce(Engine::Vec3 direction, ApplyMovementForceMode mode, float force,
                                       float deceleration, float duration)
{
    // Forces begin on the server; clients receive the whole list in ReadServerStateAtClient.
    if (!IsServer())
        return;
    // Older replace forces go before the new one is added, so they do not compete with it for
    // control of the movement.
    if (ApplyMovementForceModeExtensions::IsReplaceMovement(mode))
        EntityMovementForceApplierExtensions::RemoveReplaceMovementForces(_movementForceAppliers);
    EntityMovementForceApplier applier;
    applier.Apply(direction, mode, force, deceleration, duration);
    _movementForceAppliers.push_back(applier);
}

void BaseNavEntityMovement::ClearAllForces()
{
    if (IsServer())
        _movementForceAppliers.clear();
}

// The order matters: speed, then a new dash, then forces, then input or path, and last the
// published state. Forces steer on every peer that has them, while input is applied just where
// this peer may predict.
void BaseNavEntityMovement::UpdateMovement(float deltaTime)
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    const float moveSpeed = entity->GetMoveSpeed();
    // The velocity read in setting the speed holds until something steers the agent.
    std::optional<Engine::Vec3> agentVelocity = SetAgentSpeed(moveSpeed);
    if (_acceptedDash || _isDashing) {
        _sendingDash = true;
        // A copy of the configured applier is started, so dashingForceApplier stays an unused
        // template. The dash runs along the current forward, which is why the network readers turn
        // the entity before this point.
        EntityMovementForceApplier dash = dashingForceApplier;
        dash.Apply(GetTransform().Forward());
        dash.Mode = ApplyMovementForceMode::Dash;
        EntityMovementForceApplierExtensions::RemoveReplaceMovementForces(_movementForceAppliers);
        _movementForceAppliers.push_back(dash);
    }
    Engine::Vec3 forceMotion{0.0f};
    const EntityMovementForceApplier* replaceForce = nullptr;
    // The forward speed only ends forces, so an entity without any (nearly every frame) does not work it out.
    if (!_movementForceAppliers.empty())
        EntityMovementForceApplierExtensions::UpdateForces(
            _movementForceAppliers, deltaTime, entity->GetMoveSpeed(MovementState::Forward, ExtraMovementState::None),
            forceMotion, replaceForce);
    _replaceForceMode = ApplyMovementForceMode::Default;
    const bool replacing = replaceForce != nullptr;
    if (replaceForce) {
        _replaceForceMode = replaceForce->Mode;
        // The body faces the force even if a look rotation is pending. A force without a direction
        // keeps the present target yaw.
        if (glm::length(replaceForce->Direction) > 0)
            _targetYAngle = base_nav_entity_movement::YawOf(replaceForce->Direction);
        // Speed times frame time gives this frame's step: direction length 1, speed 10 and 0.02 s
        // make 0.2 units. The path is stopped before steering so that it does not compete with the
        // force.
        const Engine::Vec3 displacement = replaceForce->Direction * replaceForce->CurrentSpeed * deltaTime;
        StopPathForForce();
        SteerBy(displacement);
        agentVelocity.reset();
    }
    // Other forces are added on top, so key movement below still applies in the same frame. The
    // cached velocity is dropped because steering makes it outdated.
    if (glm::length(forceMotion) > 0) {
        SteerBy(forceMotion * deltaTime);
        agentVelocity.reset();
    }

    // The input record is what an owner client sends in server-authoritative mode; nobody else reads it.
    bool recordsInput = false;
    const bool isOwnerClient = IsOwnerClient();
    if (CanPredictMovement(isOwnerClient)) {
        recordsInput = isOwnerClient && !IsServer();
        UpdateAvoidance(true);
        // Rebuilt from grounded each frame, so Forward or a dash from the previous frame does not
        // linger.
        _movementState = MovementState::IsGrounded;
        // While a replace force acts, input and agent velocity add neither a step nor the Forward
        // flag.
        if (!replacing) {
            if (glm::length(_inputDirection) > 0) {
                SteerBy(_inputDirection * moveSpeed * deltaTime);
                _movementState |= MovementState::Forward;
                if (_lookRotationApplied && entity->CanTurn())
                    _targetYAngle = base_nav_entity_movement::YawOf(_inputDirection);
            } else {
                // Without key input, motion is recognised by velocity, which covers a followed
                // path. The threshold keeps a nearly still agent from counting as moving and from
                // turning towards a tiny, erratic velocity.
                const Engine::Vec3 velocity = agentVelocity ? *agentVelocity : AgentVelocity();
                if (glm::length(velocity) > s_minMagnitudeToDetermineMoving) {
                    _movementState |= MovementState::Forward;
                    if (_lookRotationApplied && entity->CanTurn())
                        _targetYAngle = base_nav_entity_movement::YawOf(velocity);
                }
            }
        }
        _extraMovementState =
            EntityMovementFunctions::ValidateExtraMovementState(*this, _movementState, _tempExtraMovementState);
        if (recordsInput) {
            EntityMovementInputExtension::SetInputMovementState(*entity, _currentInput, _movementState);
            EntityMovementInputExtension::SetInputExtraMovementState(*entity, _currentInput, _extraMovementState);
            // Key movement reports where the entity stands now, a path reports where it is going.
            // With neither, the recorded position stays as it was.
            if (glm::length(_inputDirection) > 0) {
                EntityMovementInputExtension::SetInputIsKeyMovement(*entity, _currentInput, true);
                EntityMovementInputExtension::SetInputPosition(*entity, _currentInput, EntityPosition());
            } else if (_moveByDestination) {
                EntityMovementInputExtension::SetInputIsKeyMovement(*entity, _currentInput, false);
                EntityMovementInputExtension::SetInputPosition(*entity, _currentInput, AgentDestination());
            }
        }
    } else {
        UpdateAvoidance(false);
        // A following copy may still be on its way when the sender has stopped, so it shows the
        // last moving state until it comes to rest itself.
        if (RemoteIsMoving()) {
            _movementState = _acceptedMovementStateBeforeStopped;
            _extraMovementState = _acceptedExtraMovementStateBeforeStopped;
        } else {
            _movementState = MovementState::IsGrounded;
            _extraMovementState = ExtraMovementState::None;
        }
    }
    // Added after both branches, since each of them assigns the state afresh.
    if (_replaceForceMode == ApplyMovementForceMode::Dash)
        _movementState |= MovementState::IsDash;
    if (recordsInput)
        EntityMovementInputExtension::SetInputYAngle(*entity, _currentInput, EntityYAngle());
}

void BaseNavEntityMovement::UpdateRotation(float deltaTime)
{
    // Returning here leaves _lookRotationApplied untouched, so a requested look stays pending
    // until the suspension ends.
    if (IsRotationSuspended())
        return;
    if (_yTurnSpeed <= 0) {
        _yAngle = _targetYAngle;
    } else {
        // Brings the difference into the range above -180 up to 180, so the turn takes the short
        // way: from 350 to 10 gives -340, then 20. At turn speed 5 and 0.02 s the factor is 0.1, a
        // step of 2 degrees. The factor is capped at 1 so a long frame cannot overshoot, and a
        // remainder of 1 degree or less is left alone.
        float difference = std::fmod(_targetYAngle - _yAngle, 360.0f);
        if (difference < 0)
            difference += 360.0f;
        if (difference > 180.0f)
            difference -= 360.0f;
        if (std::abs(difference) > 1.0f)
            _yAngle += difference * std::clamp(_yTurnSpeed * deltaTime, 0.0f, 1.0f);
    }
    _lookRotationApplied = true;
    RotateY();
}

bool BaseNavEntityMovement::WriteClientState(int64_t, Engine::BinaryWriter& writer, bool& shouldSendReliably)
{
    shouldSendReliably = false;
    // A false return means nothing was written. A host is excluded as well, because its own entity
    // already lives on the server.
    if (!IsOwnerClientNotServer())
        return false;
    const MovementSendMarks marks{_movementState, nullptr, _sendingDash};
    if (movementSecure == MovementSecure::NotSecure) {
        MovementStateSending::WriteClientSyncTransform(marks, _isClientConfirmingTeleport, shouldSendReliably, [&] {
            EntityMovementFunctions::ClientWriteSyncTransform3D(*this, writer);
        });
        return true;
    }
    if (movementSecure != MovementSecure::ServerAuthoritative)
        return false;
    return MovementStateSending::WriteClientInput(
        *Entity(), marks, _isClientConfirmingTeleport, _oldInput, _currentInput, _tempExtraMovementState, false,
        shouldSendReliably, [&](EntityMovementInputState inputState, const EntityMovementInput& input) {
            EntityMovementFunctions::ClientWriteMovementInput3D(*this, writer, inputState, input);
        });
}

bool BaseNavEntityMovement::WriteServerState(int64_t, Engine::BinaryWriter& writer, bool& shouldSendReliably)
{
    shouldSendReliably = false;
    if (_sendingDash) {
        _movementState |= MovementState::IsDash;
        shouldSendReliably = true;
    } else {
        _movementState &= ~MovementState::IsDash;
    }
    // Saved after the dash flag is settled but before the teleport flags, so the dash stays in the
    // entity's state and the teleport mark does not.
    const Korvane::MovementState published = _movementState;
    if (_isTeleporting) {
        shouldSendReliably = true;
        // A state of exactly IsTeleport tells the client to stop; further flags tell it to go on.
        // Grounded plus teleport therefore continues the path, and teleport alone ends it.
        _movementState =
            _stillMoveAfterTeleport ? _movementState | MovementState::IsTeleport : MovementState::IsTeleport;
    } else {
        _movementState &= ~MovementState::IsTeleport;
    }
    EntityMovementFunctions::ServerWriteSyncTransform3D(*this, _movementForceAppliers, writer);
    // The announcement is for the wire only; the entity's own state goes on as it was.
    _movementState = published & ~MovementState::IsTeleport;
    // The marks last for one write, which is why that write asks for reliable sending: a lost
    // teleport or dash would not be announced again.
    _isTeleporting = false;
    _stillMoveAfterTeleport = false;
    _sendingDash = false;
    return true;
}

void BaseNavEntityMovement::ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (!IsServer())
        return;
    // A short or broken payload is the sender's fault: it is dropped like any refused one.
    try {
        // The mode picks the payload format, matching WriteClientState. Both readers take the
        // whole message into locals before changing any member, so a read that throws leaves the
        // entity as it was; new code should keep that order.
        if (movementSecure == MovementSecure::ServerAuthoritative)
            ReadMovementInputAtServer(peerTimestamp, reader);
        else
            ReadSyncTransformAtServer(peerTimestamp, reader);
    } catch (const Engine::ReadError&) {}
}

void BaseNavEntityMovement::ReadSyncTransformAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (IsOwnerClient() || movementSecure == MovementSecure::ServerAuthoritative)
        return;
    Korvane::MovementState state = MovementState::None;
    Korvane::ExtraMovementState extra = ExtraMovementState::None;
    Engine::Vec3 reported{0.0f};
    float yaw = 0;
    EntityMovementFunctions::ServerReadSyncTransformMessage3D(reader, state, extra, reported, yaw);
    if (!EntityMovementFunctions::IsFinite(reported) || !std::isfinite(yaw))
        return;
    // The mark confirms the teleport and counts even if the message is then refused for its
    // timestamp. Without it, a state that arrives during the wait is dropped.
    if (MovementStateExtensions::Has(state, MovementState::IsTeleport))
        _isServerWaitingTeleportConfirm = false;
    else if (_isServerWaitingTeleportConfirm)
        return;
    if (base_nav_entity_movement::OutsideLagBuffer(peerTimestamp, ServerTimestamp()) ||
        peerTimestamp < _acceptedPositionTimestamp)
        return;
    _movementState = state;
    _extraMovementState = extra;
    // Timestamps are scaled by 0.001 to seconds. With 1100 reported, a round trip of 50 and 1000
    // accepted last, elapsed is 0.15.
    const float elapsed =
        static_cast<float>(peerTimestamp + OwnerRoundTripTime() - _acceptedPositionTimestamp) * 0.001f;
    if (IsHostProcess()) {
        // A host also displays the entity, so it walks to the reported place instead of jumping; a
        // gap of 0.01 or less starts no path.
        if (Engine::Maths::Distance(EntityPosition(), reported) > s_minDistanceToSimulateMovement)
            SetMovePaths(reported);
        RemoteTurnSimulation(yaw, elapsed);
    } else {
        const Engine::Vec3 p = EntityPosition();
        const float allowed = std::max(elapsed * Entity()->GetMoveSpeed(state, extra), 0.001f);
        const Engine::Vec2 horizontal(reported.x - p.x, reported.z - p.z);
        const float distance = glm::length(horizontal);
        // The horizontal distance is checked against elapsed time times speed, plus what the last
        // report left over. With 0.15 s at speed 4, 0.6 is allowed; covering 0.5 carries 0.1, so
        // the next report may cover 0.7, which then carries -0.1. The carry is replaced each time,
        // not summed.
        if (distance <= allowed + _lastServerValidateHorDistDiff) {
            PlaceAt(reported);
            _lastServerValidateHorDistDiff = allowed - distance;
            RemoteTurnSimulation(yaw, elapsed);
        } else {
            Engine::Vec3 target = p;
            // The entity goes as far towards the report as allowed: 1.0 asked with 0.6 allowed
            // moves it 0.6. A negative carry can refuse even a distance below allowed, hence the
            // minimum, and the check avoids dividing by zero. The y of step holds z, and the
            // height stays the server's.
            if (distance > 0.00001f) {
                const Engine::Vec2 step = horizontal / distance * std::min(distance, allowed);
                target.x += step.x;
                target.z += step.y;
            }
            // Correcting through Teleport makes a remote owner confirm the new place before its
            // further reports count.
            Teleport(target, Engine::Rotation::Euler(0.0f, yaw, 0.0f), true);
            _lastServerValidateHorDistDiff = 0;
        }
    }
    if (MovementStateExtensions::Has(state, MovementState::IsDash)) {
        // The next UpdateMovement dashes along the transform's forward, so the yaw has to be
        // applied now and not smoothed.
        _acceptedDash = true;
        TurnImmediately(yaw);
    }
    // Stored last, because the elapsed time above is measured from the previous value.
    _acceptedPositionTimestamp = peerTimestamp;
}

void BaseNavEntityMovement::ReadMovementInputAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (IsOwnerClient() || movementSecure == MovementSecure::NotSecure)
        return;
    EntityMovementInputState inputState = EntityMovementInputState::None;
    EntityMovementInput input;
    EntityMovementFunctions::ReadMovementInputMessage3D(reader, inputState, input);
    if (!EntityMovementFunctions::IsFinite(input.Position) || !std::isfinite(input.YAngle))
        return;
    if (MovementStateExtensions::Has(input.MovementState, MovementState::IsTeleport))
        _isServerWaitingTeleportConfirm = false;
    else if (_isServerWaitingTeleportConfirm)
        return;
    if (base_nav_entity_movement::OutsideLagBuffer(peerTimestamp, ServerTimestamp()) || !Entity()->CanMove() ||
        peerTimestamp < _acceptedPositionTimestamp)
        return;
    _tempExtraMovementState = input.ExtraMovementState;
    // Just the parts marked as changed are applied; an unmarked position or yaw leaves the current
    // path or turn going.
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::PositionChanged))
        SetMovePaths(input.Position);
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::RotationChanged)) {
        const float elapsed =
            static_cast<float>(peerTimestamp + OwnerRoundTripTime() - _acceptedPositionTimestamp) * 0.001f;
        RemoteTurnSimulation(input.YAngle, elapsed);
    }
    if (MovementStateExtensions::Has(input.MovementState, MovementState::IsDash)) {
        _acceptedDash = true;
        // The target already includes a yaw from this same message, and the dash needs the body to
        // face it at once.
        TurnImmediately(_targetYAngle);
    }
    // Checked after the position, so a message carrying both ends with the entity stopped.
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::IsStopped))
        StopMoveFunction();
    _acceptedPositionTimestamp = peerTimestamp;
}

void BaseNavEntityMovement::ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (IsServer())
        return;
    Korvane::MovementState state = MovementState::None;
    Korvane::ExtraMovementState extra = ExtraMovementState::None;
    Engine::Vec3 position{0.0f};
    float yaw = 0;
    EntityMovementForceList forces;
    try {
        EntityMovementFunctions::ClientReadSyncTransformMessage3D(reader, state, extra, position, yaw, forces);
    } catch (const Engine::ReadError&) {
        return;
    }
    if (!EntityMovementFunctions::IsFinite(position) || !std::isfinite(yaw))
        return;
    // The received list replaces the local one whole, so a force missing from it ends here too.
    _movementForceAppliers = std::move(forces);
    if (MovementStateExtensions::Has(state, MovementState::IsTeleport)) {
        // Mirrors WriteServerState: a state with anything besides IsTeleport means the path goes
        // on.
        OnTeleport(position, yaw, state != MovementState::IsTeleport);
        return;
    }
    const bool isOwner = IsOwnerClient();
    if (peerTimestamp >= _acceptedPositionTimestamp) {
        const float elapsed =
            static_cast<float>(peerTimestamp + ClientRoundTripTime() - _acceptedPositionTimestamp) * 0.001f;
        const float distance = Engine::Maths::Distance(EntityPosition(), position);
        // At snapThreshold or beyond the copy is placed directly; nearer, it walks there. An owner
        // keeps its predicted place below the threshold, and in NotSecure mode at any distance,
        // since there its own position is the one reported. With the default of 5, a
        // ServerAuthoritative owner 3 units off is left alone and one 6 off is moved.
        if (distance >= snapThreshold) {
            if (movementSecure == MovementSecure::ServerAuthoritative || !isOwner) {
                GetTransform().SetEulerAngles(Engine::Vec3(0.0f, yaw, 0.0f));
                PlaceAt(position);
            }
        } else if (!isOwner) {
            RemoteTurnSimulation(yaw, elapsed);
            SetMovePaths(position);
        }
        // Just states with a direction are remembered, so a final standing state does not erase
        // what UpdateMovement shows while the copy covers its last stretch.
        if (MovementStateExtensions::HasDirectionMovement(state)) {
            _acceptedMovementStateBeforeStopped = state;
            _acceptedExtraMovementStateBeforeStopped = extra;
        }
        _acceptedPositionTimestamp = peerTimestamp;
    }
    // The owner is left out because it started the dash itself and would otherwise dash a second
    // time.
    if (!isOwner && MovementStateExtensions::Has(state, MovementState::IsDash)) {
        _acceptedDash = true;
        TurnImmediately(yaw);
    }
}

}  // namespace Korvane

DESCRIBE(Korvane::BaseNavEntityMovement, Engine::NetworkBehaviour,
         FIELDS(movementSecure, dashingForceApplier, snapThreshold));
