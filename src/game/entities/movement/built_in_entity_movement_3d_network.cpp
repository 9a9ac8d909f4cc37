/*
 * Exchanges movement state between server and clients. Under NotSecure the owner sends its
 * position, which a host walks its copy towards and a server without a client checks against a
 * speed budget; under ServerAuthoritative the owner sends inputs that the server follows. Clients
 * take the server's state by being placed or by walking to it. The readers share
 * _acceptedPositionTimestamp, which orders messages and gives the time between them, so each
 * reader updates it after its last use. A teleport makes the server ignore an owning client's
 * messages until one confirms it.
 */
#include "game/core/physic_utils.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/movement/built_in_entity_movement_3d.h"
#include "game/entities/movement/entity_movement_input.h"
#include "game/entities/movement/entity_movement_messages.h"
#include "game/entities/movement/movement_state_sending.h"
#include "game/instance/game_instance.h"

#include "engine/base/binary.h"
#include "engine/base/log.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/vector_maths.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Korvane {

namespace built_in_entity_movement_3d_network {

// One buffer shared by all entities, so a ground query needs no allocation. Each query overwrites
// the hits of the one before, so they must not be kept or used from several threads at once.
std::array<Engine::RaycastHit, 4>& FindGroundRaycastHits()
{
    static std::array<Engine::RaycastHit, 4> hits;
    return hits;
}

// Refuses times too far ahead as well as too far behind; a difference equal to the buffer still
// passes. Subtracting the smaller from the larger in unsigned numbers keeps extreme timestamps
// from overflowing a signed result.
bool OutsideLagBuffer(int64_t peerTimestamp, int64_t serverTimestamp)
{
    const uint64_t difference = peerTimestamp > serverTimestamp
                                    ? static_cast<uint64_t>(peerTimestamp) - static_cast<uint64_t>(serverTimestamp)
                                    : static_cast<uint64_t>(serverTimestamp) - static_cast<uint64_t>(peerTimestamp);
    return difference > static_cast<uint64_t>(BuiltInEntityMovementFunctions3D::s_lagBuffer);
}

float HorizontalDistance(Engine::Vec3 a, Engine::Vec3 b)
{
    return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z));
}

// A host walks its copy of a remote player to each reported point, even one the owner could not have reached, so
// the copy trails its owner by about one report's step, by two when a slow frame reads two reports at once, and by
// more while it walks after an owner's own leap. What walking cannot mend is a copy that something else moved: a body
// shoved it off, or pins it, and it got no nearer the point it walked to. Such a copy is put back when it is farther
// off than twice what the owner could have covered since the last report, and than a metre (at a high send rate that
// budget is a few centimetres, and a copy a few frames behind must not jump).
bool OffItsWalk(Engine::Vec3 position, Engine::Vec3 reported, float budget, const std::optional<Engine::Vec3>& target,
                float gap, float walkedSeconds, float speed)
{
    // Without an earlier target, as after a teleport, there is no walk to judge.
    if (!target || HorizontalDistance(position, reported) <= std::max(2.0f * budget, 1.0f))
        return false;
    // The progress towards the old target, negative when the copy ended up farther away.
    const float walked = gap - HorizontalDistance(position, *target);
    // At least half of the expected walk is asked for, less a small tolerance. With a gap of 2,
    // 0.5 seconds and a speed of 3, the expected walk is 1.5 and the limit 0.7: 0.3 nearer counts
    // as held up, 0.8 does not. The gap caps the expectation, because the copy stops at its
    // target.
    return walked < 0.5f * std::min(gap, walkedSeconds * speed) - 0.05f;
}

}  // namespace built_in_entity_movement_3d_network

int64_t BuiltInEntityMovementFunctions3D::ServerTimestamp() const
{
    Engine::Ref<Engine::NetworkManager> manager = _entity->Manager();
    return manager ? manager->ServerTimestamp() : 0;
}

// In milliseconds, like the timestamps it is added to. Without a manager or identity it is 0, and
// the elapsed time is then just the difference between the timestamps.
int64_t BuiltInEntityMovementFunctions3D::OwnerRoundTripTime() const
{
    Engine::Ref<Engine::NetworkManager> manager = _entity->Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = _entity->Identity();
    return manager && identity ? manager->RoundTripTime(identity->OwnerConnectionId()) : 0;
}

int64_t BuiltInEntityMovementFunctions3D::ClientRoundTripTime() const
{
    Engine::Ref<Engine::NetworkManager> manager = _entity->Manager();
    return manager ? manager->ClientRoundTripTime() : 0;
}

// True when one process is both server and client. Such a process also shows the copies, so
// position reports are walked instead of set.
bool BuiltInEntityMovementFunctions3D::IsHostProcess() const
{
    Engine::Ref<Engine::NetworkManager> manager = _entity->Manager();
    return manager && manager->IsServer() && manager->IsClient();
}

bool BuiltInEntityMovementFunctions3D::IsClientProcess() const
{
    Engine::Ref<Engine::NetworkManager> manager = _entity->Manager();
    return manager && manager->IsClient();
}

bool BuiltInEntityMovementFunctions3D::WriteClientState(int64_t, Engine::BinaryWriter& writer, bool& shouldSendReliably)
{
    shouldSendReliably = false;
    // A server that owns the entity sends nothing this way; its state goes out through
    // WriteServerState.
    if (!IsOwnerClientNotServer())
        return false;
    const MovementSendMarks marks{_movementState, &_sendingJump, _sendingDash};
    if (movementSecure == MovementSecure::NotSecure) {
        MovementStateSending::WriteClientSyncTransform(marks, _isClientConfirmingTeleport, shouldSendReliably, [&] {
            EntityMovementFunctions::ClientWriteSyncTransform3D(*_movement, writer);
        });
        return true;
    }
    if (movementSecure != MovementSecure::ServerAuthoritative)
        return false;
    // Here the helper decides from the old and current input whether there is anything to send,
    // whereas the position branch reports true each time.
    return MovementStateSending::WriteClientInput(
        *_entity, marks, _isClientConfirmingTeleport, _oldInput, _currentInput, _tempExtraMovementState, true,
        shouldSendReliably, [&](EntityMovementInputState inputState, const EntityMovementInput& input) {
            EntityMovementFunctions::ClientWriteMovementInput3D(*_movement, writer, inputState, input);
        });
}

bool BuiltInEntityMovementFunctions3D::WriteServerState(int64_t, Engine::BinaryWriter& writer, bool& shouldSendReliably)
{
    shouldSendReliably = false;
    // The force appliers travel with the transform, and ReadServerStateAtClient replaces its own
    // list with them.
    MovementStateSending::WriteServerSyncTransform(
        {_movementState, &_sendingJump, _sendingDash}, _isTeleporting, _stillMoveAfterTeleport, shouldSendReliably,
        [&] { EntityMovementFunctions::ServerWriteSyncTransform3D(*_movement, _movementForceAppliers, writer); });
    return true;
}

void BuiltInEntityMovementFunctions3D::ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (!_entity->IsServer())
        return;
    // A short or broken payload is the sender's fault: it is dropped like any refused one.
    try {
        // Both readers decode the whole message into locals before they change a member, so a read
        // error leaves the movement as it was.
        if (movementSecure == MovementSecure::ServerAuthoritative)
            ReadMovementInputAtServer(peerTimestamp, reader);
        else
            ReadSyncTransformAtServer(peerTimestamp, reader);
    } catch (const Engine::ReadError&) {}
}

void BuiltInEntityMovementFunctions3D::ReadSyncTransformAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    using namespace built_in_entity_movement_3d_network;
    if (_entity->IsOwnerClient())
        return;
    Korvane::MovementState state = MovementState::None;
    Korvane::ExtraMovementState extra = ExtraMovementState::None;
    Engine::Vec3 reported{0.0f};
    float yaw = 0;
    EntityMovementFunctions::ServerReadSyncTransformMessage3D(reader, state, extra, reported, yaw);
    // Infinite or NaN values would otherwise pass through the distance arithmetic into the
    // position or the turn.
    if (!EntityMovementFunctions::IsFinite(reported) || !std::isfinite(yaw))
        return;
    // Reports the owner sent before it learned of a teleport still hold the old place. They are
    // ignored until one carries the teleport mark.
    if (MovementStateExtensions::Has(state, MovementState::IsTeleport))
        _isServerWaitingTeleportConfirm = false;
    else if (_isServerWaitingTeleportConfirm)
        return;
    if (OutsideLagBuffer(peerTimestamp, ServerTimestamp()) || peerTimestamp < _acceptedPositionTimestamp)
        return;
    _tempMovementState = _movementState = state;
    _tempExtraMovementState = _extraMovementState = extra;
    // Milliseconds to seconds, with the round trip added as allowance for delay. From 10000 to
    // 10100 with a round trip of 60 this gives 0.16 seconds.
    const float elapsed =
        static_cast<float>(peerTimestamp + OwnerRoundTripTime() - _acceptedPositionTimestamp) * 0.001f;
    if (IsHostProcess()) {
        const Engine::Vec3 p = Position();
        const float speed = _entity->GetMoveSpeed(state, extra);
        const double now = Engine::Time::Seconds();
        // Judged against the target of the previous report, so the _hostWalk fields must not be
        // updated until this is done.
        if (OffItsWalk(p, reported, elapsed * speed, _hostWalkTarget, _hostWalkGap,
                       static_cast<float>(now - _hostWalkSince), speed)) {
            SetPosition(reported);
            // Without this the copy would walk from its new place back to an old target.
            _navPaths.reset();
        } else if (Engine::Maths::Distance(p, reported) > s_minDistanceToSimulateMovement) {
            _simulatingKeyMovement = true;
            // The single new point replaces whatever was left of the way, so the copy heads for
            // the latest report and does not visit older ones.
            _navPaths = std::deque<Engine::Vec3>{reported};
        }
        _hostWalkTarget = reported;
        // Measured after a possible SetPosition, so a copy just put back starts with a gap of
        // about zero and is not expected to walk.
        _hostWalkGap = HorizontalDistance(Position(), reported);
        _hostWalkSince = now;
        RemoteTurnSimulation(true, yaw, elapsed);
    } else {
        const Engine::Vec3 p = Position();
        float horizontalSpeed;
        // With doNotChangeVelocityWhileAirborne the speed of the last grounded report without a
        // jump keeps counting. If that was 6 and the state changes in the air to one worth 3, the
        // budget still uses 6.
        if ((!MovementStateExtensions::Has(state, MovementState::IsGrounded) ||
             MovementStateExtensions::Has(state, MovementState::IsJump)) &&
            doNotChangeVelocityWhileAirborne) {
            horizontalSpeed = _lastServerHorSpdBeforeAirborne;
        } else {
            horizontalSpeed = _entity->GetMoveSpeed(state, extra);
            _lastServerHorSpdBeforeAirborne = horizontalSpeed;
        }
        _currentMoveSpeed = horizontalSpeed;
        // Downward steps are measured by the fall speed limit, upward ones by the jump speed.
        const float verticalSpeed = reported.y < p.y ? MaxFallSpeed() : JumpSpeed();
        const float horizontalDistance = HorizontalDistance(p, reported);
        const float verticalDistance = std::abs(reported.y - p.y);
        const float horizontalBudget = std::max(elapsed * horizontalSpeed, 0.001f);
        const float verticalBudget = std::max(elapsed * verticalSpeed, 0.001f);
        // Each axis may use its budget plus what the last accepted report left over. At 0.16
        // seconds and speed 5 the budget is 0.8; moving 0.7 leaves 0.1, so the next report may
        // move 0.9, which then leaves -0.1 and allows only 0.7 after it. Distances up to 0.001
        // pass even when that debt exceeds the budget, so an entity at rest is not refused.
        const bool accepted =
            UseRootMotion() || _entity->SkipMovementValidation() ||
            ((horizontalDistance <= 0.001f ||
              horizontalDistance <= horizontalBudget + _lastServerValidateHorDistDiff) &&
             (verticalDistance <= 0.001f || verticalDistance <= verticalBudget + _lastServerValidateVerDistDiff));
        if (accepted) {
            SetPosition(reported);
            // Taken from this report's budget alone, without the earlier remainder, so unused
            // allowance does not pile up over many reports.
            _lastServerValidateHorDistDiff = horizontalBudget - horizontalDistance;
            _lastServerValidateVerDistDiff = verticalBudget - verticalDistance;
            RemoteTurnSimulation(true, yaw, elapsed);
        } else {
            // A refused report still moves the entity, but only as far as the budget reaches: with
            // 0.8 allowed and a report 3 away, it goes 0.8 in that direction. The length check
            // keeps a purely vertical move from normalizing a zero vector.
            Engine::Vec3 allowed = p;
            Engine::Vec3 horizontalDirection(reported.x - p.x, 0.0f, reported.z - p.z);
            if (glm::length(horizontalDirection) > 0.00001f)
                allowed += glm::normalize(horizontalDirection) * std::min(horizontalDistance, horizontalBudget);
            const float vertical = std::min(verticalDistance, verticalBudget);
            allowed.y += reported.y < p.y ? -vertical : vertical;
            // Sent as a teleport so that the owner is corrected too, and its reports from the
            // refused place are ignored until it confirms. The present facing is kept, not the
            // reported one.
            Teleport(allowed, Engine::Rotation::Euler(0.0f, _yAngle, 0.0f), true);
            _lastServerValidateHorDistDiff = 0;
            _lastServerValidateVerDistDiff = 0;
        }
    }
    if (MovementStateExtensions::Has(state, MovementState::IsJump))
        _acceptedJump = true;
    // A dash turns the body at once, replacing the gradual turn that RemoteTurnSimulation may have
    // begun.
    if (MovementStateExtensions::Has(state, MovementState::IsDash)) {
        _acceptedDash = true;
        TurnImmediately(yaw);
    }
    _acceptedPositionTimestamp = peerTimestamp;
}

void BuiltInEntityMovementFunctions3D::ReadMovementInputAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    using namespace built_in_entity_movement_3d_network;
    if (_entity->IsOwnerClient() || movementSecure == MovementSecure::NotSecure)
        return;
    EntityMovementInputState inputState = EntityMovementInputState::None;
    EntityMovementInput input;
    EntityMovementFunctions::ReadMovementInputMessage3D(reader, inputState, input);
    if (!EntityMovementFunctions::IsFinite(input.Position) || !std::isfinite(input.YAngle))
        return;
    // Read before the CanMove check below, so an entity that cannot move at the moment can still
    // confirm its teleport.
    if (MovementStateExtensions::Has(input.MovementState, MovementState::IsTeleport))
        _isServerWaitingTeleportConfirm = false;
    else if (_isServerWaitingTeleportConfirm)
        return;
    if (OutsideLagBuffer(peerTimestamp, ServerTimestamp()) || !_entity->CanMove() ||
        peerTimestamp < _acceptedPositionTimestamp)
        return;
    const bool isKeyMovement =
        EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::IsKeyMovement);
    _tempMovementState = input.MovementState;
    _tempExtraMovementState = input.ExtraMovementState;
    _simulatingKeyMovement = isKeyMovement;
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::PositionChanged)) {
        // With root motion a position counts only when a direction is held. The second argument is
        // true for moves that are not key movement.
        if (!UseRootMotion() || MovementStateExtensions::HasDirectionMovement(input.MovementState))
            SetMovePaths(input.Position, !isKeyMovement);
    }
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::RotationChanged)) {
        const float elapsed =
            static_cast<float>(peerTimestamp + OwnerRoundTripTime() - _acceptedPositionTimestamp) * 0.001f;
        RemoteTurnSimulation(isKeyMovement, input.YAngle, elapsed);
    }
    if (MovementStateExtensions::Has(input.MovementState, MovementState::IsJump))
        _acceptedJump = true;
    if (MovementStateExtensions::Has(input.MovementState, MovementState::IsDash)) {
        _acceptedDash = true;
        // The turn above must come first: with root motion and no key movement it only stores the
        // angle, and a dash uses that stored angle now and clears it so it is not applied again.
        // Otherwise _targetYAngle is the latest angle known.
        if (_remoteTargetYAngle) {
            TurnImmediately(*_remoteTargetYAngle);
            _remoteTargetYAngle.reset();
        } else {
            TurnImmediately(_targetYAngle);
        }
    }
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::IsStopped)) {
        // A stop carries the place where the owner stopped. This copy follows a send tick behind: dropping the way
        // there would leave it short by that step, and the next run starts from the gap, so the two part a step more
        // with every stop. It walks that last stretch and stands.
        const bool stoppedElsewhere =
            EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::PositionChanged) &&
            built_in_entity_movement_3d_network::HorizontalDistance(Position(), input.Position) >
                s_minDistanceToSimulateMovement &&
            (!UseRootMotion() || MovementStateExtensions::HasDirectionMovement(input.MovementState));
        // Either way the path that SetMovePaths may have just made is replaced: by the stopping
        // point alone, or by nothing.
        if (stoppedElsewhere) {
            _simulatingKeyMovement = true;
            _navPaths = std::deque<Engine::Vec3>{input.Position};
        } else {
            _navPaths.reset();
        }
        _lagMoveSpeedRate.reset();
    }
    _acceptedPositionTimestamp = peerTimestamp;
}

void BuiltInEntityMovementFunctions3D::ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    // The server holds the state being sent, so a host does not apply it to itself.
    if (_entity->IsServer())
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
    _movementForceAppliers = std::move(forces);
    if (MovementStateExtensions::Has(state, MovementState::IsTeleport)) {
        // Teleport as the only mark means stop, and the path is dropped. Any other mark beside it,
        // such as a movement direction, means the entity goes on moving afterwards.
        OnTeleport(position, yaw, state != MovementState::IsTeleport);
        return;
    }
    const bool isOwner = _entity->IsOwnerClient();
    if (peerTimestamp >= _acceptedPositionTimestamp) {
        const float elapsed =
            static_cast<float>(peerTimestamp + ClientRoundTripTime() - _acceptedPositionTimestamp) * 0.001f;
        const float distance = Engine::Maths::Distance(Position(), position);
        // Run only in the branches that follow the server. An owner close to the server's place
        // skips it, so its own newer states are not overwritten by older ones coming back.
        auto takeStates = [&] {
            _tempMovementState = _movementState = state;
            _tempExtraMovementState = _extraMovementState = extra;
        };
        // A copy that cannot move by itself (a vehicle once its driver got off) would stay short of the server's
        // place for good: it is put there, as when far off.
        if (distance >= snapThreshold || (!isOwner && !_entity->CanMove())) {
            // An owner that is not under ServerAuthoritative keeps its own place even when far
            // off, and takes only the states.
            if (movementSecure == MovementSecure::ServerAuthoritative || !isOwner) {
                SetPosition(position);
                RemoteTurnSimulation(true, yaw, elapsed);
            }
            takeStates();
        } else if (!isOwner) {
            RemoteTurnSimulation(true, yaw, elapsed);
            _simulatingKeyMovement = true;
            // Measured without height, so a copy that differs only in height does not start
            // walking.
            if (built_in_entity_movement_3d_network::HorizontalDistance(Position(), position) >
                s_minDistanceToSimulateMovement)
                _navPaths = std::deque<Engine::Vec3>{position};
            else
                _navPaths.reset();
            takeStates();
        }
        _acceptedPositionTimestamp = peerTimestamp;
    }
    // The owner has started its own jump or dash already; marking it again from the server's
    // message would repeat it.
    if (!isOwner) {
        if (MovementStateExtensions::Has(state, MovementState::IsJump))
            _acceptedJump = true;
        if (MovementStateExtensions::Has(state, MovementState::IsDash)) {
            _acceptedDash = true;
            TurnImmediately(yaw);
        }
    }
}

// Hands over an angle that RemoteTurnSimulation stored under root motion, then clears it so that
// it is applied once.
void BuiltInEntityMovementFunctions3D::ApplyRemoteTurnAngle()
{
    if (!_remoteTargetYAngle)
        return;
    _targetYAngle = *_remoteTargetYAngle;
    _remoteTargetYAngle.reset();
}

// Without root motion a client process turns gradually, at a rate of one over the time between
// messages: 0.1 seconds gives 10, and no elapsed time gives 0 instead of a division by zero. A
// server without a client takes the angle at once. With root motion, key movement turns
// immediately and other movement stores the angle for later.
void BuiltInEntityMovementFunctions3D::RemoteTurnSimulation(bool isKeyMovement, float yAngle, float elapsedSeconds)
{
    if (!UseRootMotion()) {
        _targetYAngle = yAngle;
        if (IsClientProcess())
            _yTurnSpeed = elapsedSeconds > 0 ? 1.0f / elapsedSeconds : 0.0f;
        else
            _yAngle = yAngle;
        return;
    }
    if (isKeyMovement)
        TurnImmediately(yAngle);
    else
        _remoteTargetYAngle = yAngle;
}

void BuiltInEntityMovementFunctions3D::Teleport(Engine::Vec3 position, Engine::Quat rotation,
                                                bool stillMoveAfterTeleport)
{
    if (!_entity->IsServer()) {
        Engine::Log::Warning("BuiltInEntityMovementFunctions3D", "Teleport function shouldn't be called at client [{}]",
                             _entity->Owner().Name());
        return;
    }
    // These two marks are what WriteServerState passes on, so clients learn of the teleport with
    // the next state written.
    _isTeleporting = true;
    _stillMoveAfterTeleport = stillMoveAfterTeleport;
    // Only the turn about the vertical axis is kept; pitch and roll of the given rotation are
    // dropped.
    OnTeleport(position, Engine::Rotation::EulerAngles(rotation).y, stillMoveAfterTeleport);
}

// The common part for the server and for clients that receive a teleport.
void BuiltInEntityMovementFunctions3D::OnTeleport(Engine::Vec3 position, float yAngle, bool stillMoveAfterTeleport)
{
    if (!stillMoveAfterTeleport)
        _navPaths.reset();
    // The earlier walk ended with the leap; judging the next report by it would make the copy look
    // pushed away.
    _hostWalkTarget.reset();
    // Clears the fall, so that speed gathered before the teleport does not carry on at the new
    // place.
    _airborneElapsed = 0;
    _verticalVelocity = 0;
    SetPosition(position);
    TurnImmediately(yAngle);
    // Waits only when a client owns the entity. One owned by the server has nobody to send the
    // confirmation.
    if (_entity->IsServer() && !_entity->IsOwnedByServer())
        _isServerWaitingTeleportConfirm = true;
    // WriteClientState passes this mark along so that the owner's next message can carry the
    // confirmation.
    if (IsOwnerClientNotServer())
        _isClientConfirmingTeleport = true;
    _lastTeleportFrame = Engine::Time::FrameCount();
    // Set to the new place, so that a later comparison with it does not count the leap as
    // movement.
    _previousPosition = Position();
}

bool BuiltInEntityMovementFunctions3D::FindGroundedPosition(Engine::Vec3 fromPosition, float findDistance,
                                                            Engine::Vec3& result)
{
    // The default layers serve when the entity has no game instance to supply its ground mask.
    std::uint32_t mask = Engine::LayerMask::defaultRaycastLayers;
    if (Engine::Ref<GameInstance> instance = _entity->CurrentGameInstance())
        mask = instance->GetGameEntityGroundDetectionLayerMask();
    return PhysicUtils::FindGroundedPosition(fromPosition, built_in_entity_movement_3d_network::FindGroundRaycastHits(),
                                             findDistance, mask, result, &_entity->Owner(), 0.5f);
}

}  // namespace Korvane
