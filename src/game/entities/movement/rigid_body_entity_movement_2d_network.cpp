/*
 * Sends and applies the movement state of a 2D entity between the owning client, the server and
 * the other clients. With NotSecure the owner reports its position and the server checks the
 * distance covered; with ServerAuthoritative the owner sends its input and the server turns it
 * into a path. Each reader takes the whole message into locals, drops a position that is not
 * finite, and only then touches the entity. The readers share _acceptedPositionTimestamp, which
 * keeps older messages from undoing newer ones, and the two server readers share
 * _isServerWaitingTeleportConfirm, which holds back reports until the client confirms a teleport.
 */
#include "game/entities/base_game_entity.h"
#include "game/entities/movement/entity_movement_input.h"
#include "game/entities/movement/entity_movement_messages.h"
#include "game/entities/movement/movement_state_sending.h"
#include "game/entities/movement/rigid_body_entity_movement_2d.h"

#include "engine/base/binary.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace rigid_body_entity_movement_2d_network {

bool OutsideLagBuffer(int64_t peerTimestamp, int64_t serverTimestamp)
{
    // The larger value comes first and the subtraction is unsigned, so two timestamps of opposite
    // sign and great size cannot overflow a signed integer.
    const uint64_t difference = peerTimestamp > serverTimestamp
                                    ? static_cast<uint64_t>(peerTimestamp) - static_cast<uint64_t>(serverTimestamp)
                                    : static_cast<uint64_t>(serverTimestamp) - static_cast<uint64_t>(peerTimestamp);
    // The limit itself still passes: a difference of 2000000 is inside the buffer, 2000001 is
    // outside, whether the peer is ahead or behind.
    return difference > static_cast<uint64_t>(RigidBodyEntityMovement2D::s_lagBuffer);
}

}  // namespace rigid_body_entity_movement_2d_network

int64_t RigidBodyEntityMovement2D::ServerTimestamp() const
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    return manager ? manager->ServerTimestamp() : 0;
}

int64_t RigidBodyEntityMovement2D::OwnerRoundTripTime() const
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    // Without a manager or an identity the round trip counts as 0, which adds nothing to the
    // distance allowed in ReadSyncTransformAtServer.
    return manager && identity ? manager->RoundTripTime(identity->OwnerConnectionId()) : 0;
}

int64_t RigidBodyEntityMovement2D::ClientRoundTripTime() const
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    return manager ? manager->ClientRoundTripTime() : 0;
}

// True only where one process is server and client at once; ReadSyncTransformAtServer then walks
// to a reported point instead of placing the body there.
bool RigidBodyEntityMovement2D::IsHostProcess() const
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    return manager && manager->IsServer() && manager->IsClient();
}

bool RigidBodyEntityMovement2D::WriteClientState(int64_t, Engine::BinaryWriter& writer, bool& shouldSendReliably)
{
    shouldSendReliably = false;
    if (!IsOwnerClientNotServer())
        return false;
    const MovementSendMarks marks{_movementState, nullptr, _sendingDash};
    // The mode decides which message the client writes, and it must match the reader that
    // ReadClientStateAtServer picks, since the two formats differ.
    if (movementSecure == MovementSecure::NotSecure) {
        MovementStateSending::WriteClientSyncTransform(marks, _isClientConfirmingTeleport, shouldSendReliably, [&] {
            EntityMovementFunctions::ClientWriteSyncTransform2D(*this, writer);
        });
        return true;
    }
    if (movementSecure != MovementSecure::ServerAuthoritative)
        return false;
    // Unlike the branch above, this one may return false when the helper finds nothing to send.
    // The old and current input are handed over as members because they have to last between
    // calls.
    return MovementStateSending::WriteClientInput(
        *Entity(), marks, _isClientConfirmingTeleport, _oldInput, _currentInput, _tempExtraMovementState, true,
        shouldSendReliably, [&](EntityMovementInputState inputState, const EntityMovementInput& input) {
            EntityMovementFunctions::ClientWriteMovementInput2D(*this, writer, inputState, input);
        });
}

// There is no check of role or mode here: every call writes a transform message, with the current
// list of forces in it, and returns true.
bool RigidBodyEntityMovement2D::WriteServerState(int64_t, Engine::BinaryWriter& writer, bool& shouldSendReliably)
{
    shouldSendReliably = false;
    MovementStateSending::WriteServerSyncTransform(
        {_movementState, nullptr, _sendingDash}, _isTeleporting, _stillMoveAfterTeleport, shouldSendReliably,
        [&] { EntityMovementFunctions::ServerWriteSyncTransform2D(*this, _movementForceAppliers, writer); });
    return true;
}

void RigidBodyEntityMovement2D::ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (!IsServer())
        return;
    // A short or broken payload is the sender's fault: it is dropped like any refused one.
    try {
        if (movementSecure == MovementSecure::ServerAuthoritative)
            ReadMovementInputAtServer(peerTimestamp, reader);
        else
            ReadSyncTransformAtServer(peerTimestamp, reader);
    } catch (const Engine::ReadError&) {}
}

void RigidBodyEntityMovement2D::ReadSyncTransformAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (IsOwnerClient() || movementSecure == MovementSecure::ServerAuthoritative)
        return;
    Korvane::MovementState state = MovementState::None;
    Korvane::ExtraMovementState extra = ExtraMovementState::None;
    Engine::Vec2 reported{0.0f};
    DirectionVector2 direction;
    // A payload that ends too early throws here, while the values are still locals, so the entity
    // keeps its former state.
    EntityMovementFunctions::ServerReadSyncTransformMessage2D(reader, state, extra, reported, direction);
    if (!EntityMovementFunctions::IsFinite(reported))
        return;
    // A message marked IsTeleport is the client's confirmation. Until it comes, other reports are
    // dropped, as they may still describe the place the entity was moved away from.
    if (MovementStateExtensions::Has(state, MovementState::IsTeleport))
        _isServerWaitingTeleportConfirm = false;
    else if (_isServerWaitingTeleportConfirm)
        return;
    if (rigid_body_entity_movement_2d_network::OutsideLagBuffer(peerTimestamp, ServerTimestamp()) ||
        peerTimestamp < _acceptedPositionTimestamp)
        return;
    _direction2D = direction;
    _movementState = state;
    _extraMovementState = extra;
    const Engine::Vec3 p3 = Position();
    const Engine::Vec2 p(p3.x, p3.y);
    if (IsHostProcess()) {
        if (glm::length(Engine::Vec3(reported, 0.0f) - p3) > s_minDistanceToSimulateMovement)
            _navPaths = std::deque<Engine::Vec2>{reported};
    } else {
        // The allowance grows with the time since the last accepted report plus the owner's round
        // trip. A timestamp difference of 100 and a round trip of 50 give 0.15; at a speed of 4
        // that allows a distance of 0.6.
        const float elapsed =
            static_cast<float>(peerTimestamp + OwnerRoundTripTime() - _acceptedPositionTimestamp) * 0.001f;
        const float allowed = std::max(elapsed * Entity()->GetMoveSpeed(state, extra), 0.001f);
        const float distance = glm::length(reported - p);
        if (distance <= 0.001f || distance <= allowed + _lastServerValidateDistDiff) {
            PlaceAt(reported);
            // What was left unused, or overdrawn, is carried to the next report and replaces the
            // former carry. With 0.6 allowed, a move of 0.4 leaves 0.2, so the next may reach 0.8;
            // if that one covers 0.7, the carry becomes -0.1.
            _lastServerValidateDistDiff = allowed - distance;
        } else {
            // The target lies on the line to the reported point, at most the allowance away. The
            // minimum matters when the carry is negative: with 0.6 allowed, a carry of -0.1 and a
            // distance of 0.55, the report is refused but the target must not overshoot it. The
            // distance is above 0.001 here, so the division is sound.
            const Engine::Vec2 target = p + (reported - p) / distance * std::min(distance, allowed);
            Teleport(Engine::Vec3(target, 0.0f), Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), true);
            _lastServerValidateDistDiff = 0;
        }
    }
    if (MovementStateExtensions::Has(state, MovementState::IsDash))
        _acceptedDash = true;
    _acceptedPositionTimestamp = peerTimestamp;
}

void RigidBodyEntityMovement2D::ReadMovementInputAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (IsOwnerClient() || movementSecure == MovementSecure::NotSecure)
        return;
    EntityMovementInputState inputState = EntityMovementInputState::None;
    EntityMovementInput input;
    EntityMovementFunctions::ReadMovementInputMessage2D(reader, inputState, input);
    if (!EntityMovementFunctions::IsFinite(input.Position))
        return;
    if (MovementStateExtensions::Has(input.MovementState, MovementState::IsTeleport))
        _isServerWaitingTeleportConfirm = false;
    else if (_isServerWaitingTeleportConfirm)
        return;
    if (rigid_body_entity_movement_2d_network::OutsideLagBuffer(peerTimestamp, ServerTimestamp()) ||
        !Entity()->CanMove() || peerTimestamp < _acceptedPositionTimestamp)
        return;
    _navPaths.reset();
    _tempMovementState = input.MovementState;
    _tempExtraMovementState = input.ExtraMovementState;
    // Without PositionChanged no new point is queued, yet the path cleared above stays cleared and
    // the states and direction are still taken over.
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::PositionChanged)) {
        _simulatingKeyMovement =
            EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::IsKeyMovement);
        SetMovePaths(input.Position, false);
    }
    _direction2D = input.Direction2D;
    if (MovementStateExtensions::Has(input.MovementState, MovementState::IsDash))
        _acceptedDash = true;
    // The stop comes after the new point, so a message with both flags ends with no path.
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::IsStopped)) {
        _navPaths.reset();
        _lagMoveSpeedRate.reset();
    }
    _acceptedPositionTimestamp = peerTimestamp;
}

void RigidBodyEntityMovement2D::ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (IsServer())
        return;
    Korvane::MovementState state = MovementState::None;
    Korvane::ExtraMovementState extra = ExtraMovementState::None;
    Engine::Vec2 position{0.0f};
    DirectionVector2 direction;
    EntityMovementForceList forces;
    try {
        EntityMovementFunctions::ClientReadSyncTransformMessage2D(reader, state, extra, position, direction, forces);
    } catch (const Engine::ReadError&) {
        return;
    }
    if (!EntityMovementFunctions::IsFinite(position))
        return;
    // The forces are replaced before the age check, so they also come from a message whose
    // position is then ignored as too old.
    _movementForceAppliers = std::move(forces);
    if (MovementStateExtensions::Has(state, MovementState::IsTeleport)) {
        // The second argument is true when any other flag stands beside IsTeleport, and false when
        // the state is IsTeleport alone.
        OnTeleport(position, state != MovementState::IsTeleport);
        return;
    }
    const bool isOwner = IsOwnerClient();
    if (peerTimestamp >= _acceptedPositionTimestamp) {
        const Engine::Vec3 p3 = Position();
        const float distance = glm::length(position - Engine::Vec2(p3.x, p3.y));
        if (distance >= snapThreshold) {
            // An owner in NotSecure mode keeps its own position and facing even beyond
            // snapThreshold, because there its own reports lead; it takes over only the two states
            // below.
            if (movementSecure == MovementSecure::ServerAuthoritative || !isOwner) {
                _direction2D = direction;
                PlaceAt(position);
            }
            _movementState = state;
            _extraMovementState = extra;
        } else if (!isOwner) {
            // Other clients walk to the received point while it is nearer than snapThreshold. At
            // the defaults, 3 units away becomes a path, 5 is a snap, and 0.01 or less clears the
            // path.
            _simulatingKeyMovement = true;
            _direction2D = direction;
            if (distance > s_minDistanceToSimulateMovement)
                _navPaths = std::deque<Engine::Vec2>{position};
            else
                _navPaths.reset();
            _movementState = state;
            _extraMovementState = extra;
        }
        _acceptedPositionTimestamp = peerTimestamp;
    }
    if (!isOwner && MovementStateExtensions::Has(state, MovementState::IsDash))
        _acceptedDash = true;
}

}  // namespace Korvane
