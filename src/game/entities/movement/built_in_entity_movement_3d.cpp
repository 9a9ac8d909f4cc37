/*
 * Turns move, jump, dash and look requests into one displacement and one yaw a frame, which the
 * host body carries out. Requests are stored in fields until UpdateMovement senses water, ladder
 * and ground, then takes the climbing or the generic path. UpdateRotation eases the yaw toward its
 * target, and AfterMovementUpdate publishes the movement state, remembers this frame's values and
 * clears the requests, so it has to run last. Sides that may not predict movement have their
 * requests ignored. The `_temp` states are the working copy that speeds and gravity read; the
 * published ones change at the end of the frame.
 */
#include "game/entities/movement/built_in_entity_movement_3d.h"

#include "game/entities/base_game_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_ladder_component.h"
#include "game/entities/movement/entity_movement_input.h"
#include "game/models/game_entity_model.h"
#include "game/models/model_interfaces.h"
#include "game/network/base_game_network_manager.h"
#include "game/world/ladder.h"

#include "engine/animation/animator.h"
#include "engine/base/maths.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/vector_maths.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace Korvane {

namespace built_in_entity_movement_3d {

/// Metres a second at which a character standing on another is pushed off it.
constexpr float slideOffSpeed = 3.0f;

// Shorter vectors count as having no direction, which also keeps NormalizeOrZero from dividing by
// zero.
constexpr float DirectionThreshold = 0.00001f;

Engine::Vec3 NormalizeOrZero(Engine::Vec3 value)
{
    const float length = glm::length(value);
    return length > DirectionThreshold ? value / length : Engine::Vec3(0.0f);
}

// An exact comparison is enough for directions, since a stopped direction is assigned as zero or
// comes out of NormalizeOrZero as zero.
bool IsZero(Engine::Vec3 value)
{
    return value.x == 0.0f && value.y == 0.0f && value.z == 0.0f;
}

// Degrees from +Z toward +X, with negative results lifted by a full turn: (1, 0, 0) gives 90 and
// (-1, 0, 0) gives -90, so 270. A zero vector gives 0, so callers test for a direction first where
// that matters.
float YawOf(Engine::Vec3 direction)
{
    float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    if (yaw < 0)
        yaw += 360.0f;
    return yaw;
}

// Height is left out, so a waypoint straight above or below the mover counts as reached.
float HorizontalDistance(Engine::Vec3 a, Engine::Vec3 b)
{
    return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace built_in_entity_movement_3d

BuiltInEntityMovementFunctions3D::BuiltInEntityMovementFunctions3D(BaseGameEntity& entity,
                                                                   Engine::Ref<Engine::Animator> animator,
                                                                   IBuiltInEntityMovement3D& host,
                                                                   IEntityMovement& movement,
                                                                   const Engine::Object& hostObject)
    : _entity(entity), _animator(std::move(animator)), _host(host, hostObject), _movement(movement, hostObject)
{
    // Current and target yaw start equal, or the first UpdateRotation would turn the entity away
    // from the way it was placed.
    _yAngle = _targetYAngle = entity.EntityTransform().EulerAngles().y;
}

bool BuiltInEntityMovementFunctions3D::IsOwnerClientOrOwnedByServer() const
{
    return _entity->IsOwnerClient() || (_entity->IsServer() && _entity->IsOwnedByServer());
}

bool BuiltInEntityMovementFunctions3D::IsOwnerClientNotServer() const
{
    return _entity->IsOwnerClient() && !_entity->IsServer();
}

// An owning client always predicts. Otherwise it must be the server: with NotSecure just for
// entities the server owns, with ServerAuthoritative for players' entities too. On other sides the
// request methods return early and AfterMovementUpdate leaves the published state alone.
bool BuiltInEntityMovementFunctions3D::CanPredictMovement() const
{
    if (_entity->IsOwnerClient())
        return true;
    if (movementSecure == MovementSecure::NotSecure)
        return _entity->IsServer() && _entity->IsOwnedByServer();
    return _entity->IsServer() && movementSecure == MovementSecure::ServerAuthoritative;
}

bool BuiltInEntityMovementFunctions3D::UseRootMotion() const
{
    return alwaysUseRootMotion || useRootMotionForMovement || useRootMotionForAirMovement || useRootMotionForJump ||
           useRootMotionForFall || useRootMotionUnderWater || useRootMotionClimbing;
}

Engine::Vec3 BuiltInEntityMovementFunctions3D::Position() const
{
    return _entity->EntityTransform().Position();
}

void BuiltInEntityMovementFunctions3D::SetPosition(Engine::Vec3 position)
{
    _entity->EntityTransform().SetPosition(position);
    // The transform was written directly rather than through the host's Move, so the manager is
    // asked to bring physics in line with it.
    RequestPhysicSync();
}

void BuiltInEntityMovementFunctions3D::RequestPhysicSync() const
{
    if (Engine::Ref<BaseGameNetworkManager> manager = _entity ? _entity->CurrentGameManager() : nullptr)
        manager->ShouldPhysicSyncTransforms = true;
}

// The rate is taken for the working states, so a change made earlier in the same step already
// counts. MaxFallSpeed scales by the same rate.
float BuiltInEntityMovementFunctions3D::Gravity() const
{
    return gravity * _entity->GetGravityRate(_tempMovementState, _tempExtraMovementState);
}

float BuiltInEntityMovementFunctions3D::MaxFallSpeed() const
{
    return maxFallVelocity * _entity->GetGravityRate(_tempMovementState, _tempExtraMovementState);
}

// Take-off speed that just reaches the height, from v = sqrt(2 * g * h). With height 2, gravity
// 9.81, a rate of 1 and no bonus from the entity that is sqrt(39.24), about 6.26. The clamp to
// zero keeps a negative height or gravity from producing NaN.
float BuiltInEntityMovementFunctions3D::JumpSpeed() const
{
    const float height = jumpHeight + _entity->GetJumpHeight(_tempMovementState, _tempExtraMovementState);
    return std::sqrt(std::max(0.0f, 2.0f * height * Gravity()));
}

void BuiltInEntityMovementFunctions3D::EntityStart()
{
    _isClientConfirmingTeleport = true;
    _yAngle = _entity->EntityTransform().EulerAngles().y;
    ComponentEnabled();
}

void BuiltInEntityMovementFunctions3D::ComponentEnabled()
{
    _verticalVelocity = 0;
    // Enabling counts as a teleport, so AfterMovementUpdate reports the entity as grounded for the
    // first frames, even if the ground check has not yet found a floor.
    _lastTeleportFrame = Engine::Time::FrameCount();
    _previousPosition = Position();
}

void BuiltInEntityMovementFunctions3D::OnSetOwnerClient()
{
    // Waypoints laid down under the previous ownership must not steer the entity for its new
    // owner.
    _navPaths.reset();
}

void BuiltInEntityMovementFunctions3D::OnAnimatorMove()
{
    if (!_animator)
        return;
    // Full root motion covers every state, so it returns here; falling through could apply the
    // same animation step again.
    if (alwaysUseRootMotion || _entity->ShouldUseAnimatedMotion()) {
        _animator->ApplyRootMotion();
        return;
    }
    // Reads the published state, which is that of the last AfterMovementUpdate, including its
    // grace period for short gaps in ground contact.
    const bool grounded = MovementStateExtensions::Has(_movementState, MovementState::IsGrounded);
    if (grounded && useRootMotionForMovement)
        _animator->ApplyRootMotion();
    if (!grounded && useRootMotionForAirMovement)
        _animator->ApplyRootMotion();
    if (MovementStateExtensions::Has(_movementState, MovementState::IsUnderWater) && useRootMotionUnderWater)
        _animator->ApplyRootMotion();
    if (MovementStateExtensions::Has(_movementState, MovementState::IsClimbing) && useRootMotionClimbing)
        _animator->ApplyRootMotion();
}

void BuiltInEntityMovementFunctions3D::OnControllerColliderHit(Engine::Vec3 point,
                                                               const Engine::Ref<Engine::Transform>& transform)
{
    // Nobody stands on another character's head (out of its reach, carried along): one that touches it from above is
    // pushed off, to the side it leans to.
    if (_isGrounded && transform && Position().y > transform->Position().y + 0.5f &&
        transform->Owner().GetComponentInParent<BaseCharacterEntity>()) {
        Engine::Vec3 away = Position() - transform->Position();
        // Only the horizontal lean counts, so the push does not lift the mover.
        away.y = 0.0f;
        const float length = std::sqrt(away.x * away.x + away.z * away.z);
        // Standing almost exactly on the other's centre gives no side to lean to, so +X is taken;
        // otherwise the mover would stay balanced there.
        _slideOffDirection = length > 1e-3f ? away / length : Engine::Vec3(1.0f, 0.0f, 0.0f);
        // With no ground transform the mover is not carried along by the character below it.
        _groundedTransform = nullptr;
        return;
    }
    // A contact no higher than the entity's own position is taken as its floor. Storing the
    // floor's position now makes the next step measure just the distance moved since this contact.
    if (_isGrounded && transform && point.y <= Position().y) {
        _groundedTransform = transform;
        _previousPlatformPosition = transform->Position();
        return;
    }
    _groundedTransform = nullptr;
}

// Dropping the speed rate as well makes the owner's next walk ramp up from zero again, see
// CalculateCurrentMoveSpeed.
void BuiltInEntityMovementFunctions3D::StopMove()
{
    if (movementSecure == MovementSecure::ServerAuthoritative)
        EntityMovementInputExtension::SetInputStop(*_entity, _currentInput);
    _navPaths.reset();
    _lagMoveSpeedRate.reset();
}

void BuiltInEntityMovementFunctions3D::KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState movementState)
{
    if (!_entity->CanMove() || !CanPredictMovement())
        return;
    _inputDirection = moveDirection;
    _tempMovementState = movementState;
    // Key input cancels a path, but a zero direction does not, so an idle input call each frame
    // leaves a clicked walk running.
    if (!built_in_entity_movement_3d::IsZero(moveDirection))
        _navPaths.reset();
    // The request latches: a later call in the same frame without the jump flag does not undo it,
    // and AfterMovementUpdate clears it. While a jump waits for its force, new requests are
    // ignored so that its countdown is not restarted.
    if (!_isJumping && !_applyingJumpForce)
        _isJumping = _isGrounded && MovementStateExtensions::Has(movementState, MovementState::IsJump);
    if (!_isDashing)
        _isDashing = _isGrounded && MovementStateExtensions::Has(movementState, MovementState::IsDash);
}

void BuiltInEntityMovementFunctions3D::PointClickMovement(Engine::Vec3 position)
{
    if (!_entity->CanMove() || !CanPredictMovement())
        return;
    SetMovePaths(position, true);
}

void BuiltInEntityMovementFunctions3D::SetExtraMovementState(Korvane::ExtraMovementState extraMovementState)
{
    // Refused during a jump request, since the step saves the current extra state as the one to
    // publish in flight.
    if (!_entity->CanMove() || !CanPredictMovement() || _isJumping)
        return;
    _tempExtraMovementState = extraMovementState;
}

void BuiltInEntityMovementFunctions3D::SetLookRotation(Engine::Quat rotation, bool immediately)
{
    if (!_entity->CanTurn() || !CanPredictMovement())
        return;
    float yaw = Engine::Rotation::EulerAngles(rotation).y;
    // On a ladder the requested yaw is replaced by the opposite of the ladder's forward, so the
    // climber keeps facing it.
    if (IsClimbingLadder())
        yaw = built_in_entity_movement_3d::YawOf(-_ladderComponent->ClimbingLadder->ForwardWithYAngleOffsets());
    yaw = Engine::Maths::Repeat(yaw, 360.0f);
    _targetYAngle = yaw;
    // Until UpdateRotation sets this again, walking does not overwrite the requested yaw with the
    // direction of travel.
    _lookRotationApplied = false;
    if (immediately)
        TurnImmediately(_targetYAngle);
}

// Gives the eased yaw of this moment, not the target it is turning to.
Engine::Quat BuiltInEntityMovementFunctions3D::GetLookRotation() const
{
    return Engine::Rotation::Euler(0.0f, _yAngle, 0.0f);
}

void BuiltInEntityMovementFunctions3D::TurnImmediately(float yAngle)
{
    // Both are set, as a differing target would make UpdateRotation turn the body away again.
    _targetYAngle = _yAngle = yAngle;
    _host->RotateY(_yAngle);
}

void BuiltInEntityMovementFunctions3D::ApplyForce(Engine::Vec3 direction, ApplyMovementForceMode mode, float force,
                                                  float deceleration, float duration)
{
    if (!_entity->IsServer())
        return;
    // Older replacing forces are removed before the new one is added, so that two of them do not
    // compete for the direction and speed.
    if (ApplyMovementForceModeExtensions::IsReplaceMovement(mode))
        EntityMovementForceApplierExtensions::RemoveReplaceMovementForces(_movementForceAppliers);
    EntityMovementForceApplier applier;
    applier.Apply(direction, mode, force, deceleration, duration);
    _movementForceAppliers.push_back(applier);
}

void BuiltInEntityMovementFunctions3D::ClearAllForces()
{
    if (_entity->IsServer())
        _movementForceAppliers.clear();
}

// Without the nav mesh the point becomes the sole waypoint, approached in a straight line. With
// it, a target more than 5 units from the mesh, or a failed path query, leaves the current path as
// it was.
void BuiltInEntityMovementFunctions3D::SetMovePaths(Engine::Vec3 position, bool useNavMesh)
{
    if (!useNavMesh) {
        _navPaths = std::deque<Engine::Vec3>{position};
        return;
    }
    Engine::NavMeshHit hit;
    if (!Engine::NavMesh::SamplePosition(position, hit, 5.0f, Engine::NavMesh::AllAreas))
        return;
    Engine::NavMeshPath path;
    if (!Engine::NavMesh::CalculatePath(Position(), hit.position, Engine::NavMesh::AllAreas, path))
        return;
    const std::vector<Engine::Vec3>& corners = path.Corners();
    std::deque<Engine::Vec3> points;
    // Corner 0 is the starting position, so it is skipped. A path with fewer than two corners
    // leaves a list that is set but empty, which is why the step tests for both.
    for (std::size_t i = 1; i < corners.size(); ++i)
        points.push_back(corners[i]);
    _navPaths = std::move(points);
}

// On an owning client of a server-authoritative entity the speed ramps from zero to full over two
// round trips, giving the server time to start the same walk. At 100 ms and steps of 0.02 s the
// rate grows by 0.02 / 0.2 = 0.1 a step, so it is full after about ten. A round trip of zero gives
// full speed at once. The rate stays at 1 until a stop resets it.
float BuiltInEntityMovementFunctions3D::CalculateCurrentMoveSpeed(float maxSpeed, float deltaTime)
{
    if (_entity->IsServer() || !_entity->IsOwnerClient() || movementSecure != MovementSecure::ServerAuthoritative)
        return maxSpeed;
    const float rttSeconds = static_cast<float>(ClientRoundTripTime()) * 0.001f;
    float rate = _lagMoveSpeedRate.value_or(0.0f);
    if (rate < 1.0f)
        rate = rttSeconds > 0 ? rate + deltaTime / (2.0f * rttSeconds) : 1.0f;
    rate = Engine::Maths::Clamp(rate, 0.0f, 1.0f);
    _lagMoveSpeedRate = rate;
    return rate * maxSpeed;
}

void BuiltInEntityMovementFunctions3D::UpdateMovement(float deltaTime)
{
    _moveDirection = Engine::Vec3(0.0f);
    _isUnderWater = WaterCheck();
    _isClimbing = IsClimbingLadder();
    _isGrounded = _host->GroundCheck();
    if (_isGrounded) {
        _isAirborne = false;
        _airborneElapsed = 0;
    } else {
        // The delay is compared before this step's time is added, so brief gaps in ground contact
        // are not a fall. With a delay of 0.01 and steps of 0.016, the first step off the ground
        // is not airborne and the second is. The timer also runs in water, so leaving it above
        // ground counts as airborne without a new delay.
        _isAirborne = _isUnderWater ? false : (!_isClimbing && _airborneElapsed >= airborneDelay);
        _airborneElapsed += deltaTime;
    }
    // Climbing wins over water when both hold, as it does in the choice of update below.
    if (_isClimbing)
        _tempMovementState |= MovementState::IsClimbing;
    else if (_isUnderWater)
        _tempMovementState |= MovementState::IsUnderWater;
    if ((_isClimbing || _isUnderWater || _isAirborne) && (_tempExtraMovementState == ExtraMovementState::IsCrawling ||
                                                          _tempExtraMovementState == ExtraMovementState::IsCrouching))
        _tempExtraMovementState = ExtraMovementState::None;
    if (_isClimbing)
        UpdateClimbMovement(deltaTime);
    else
        UpdateGenericMovement(deltaTime);
    EntityMovementInputExtension::SetInputYAngle(*_entity, _currentInput, _entity->EntityTransform().EulerAngles().y);
}

void BuiltInEntityMovementFunctions3D::UpdateGenericMovement(float deltaTime)
{
    using namespace built_in_entity_movement_3d;
    // Speeds are divided by the step's time below; a step without time moves nothing.
    if (!(deltaTime > 0))
        return;
    const Engine::Vec3 p = Position();
    const bool useRootMotion = alwaysUseRootMotion || _entity->ShouldUseAnimatedMotion();
    const bool ownerOrServerOwned = IsOwnerClientOrOwnedByServer();

    Engine::Vec3 waypoint{0.0f};
    float waypointDistance = 0;
    bool hasWaypoint = false;
    if (_navPaths && !_navPaths->empty()) {
        waypoint = _navPaths->front();
        _moveDirection = NormalizeOrZero(waypoint - p);
        waypointDistance = HorizontalDistance(p, waypoint);
        // Simulated key movement has targets about one step away, so the normal stopping distance
        // would swallow them; it uses 1 cm instead.
        const float reach = _simulatingKeyMovement ? 0.01f : stoppingDistance;
        hasWaypoint = true;
        if (waypointDistance < reach) {
            // If points remain, this step still heads for the one just removed and the next step
            // takes up its successor.
            _navPaths->pop_front();
            if (_navPaths->empty()) {
                _navPaths.reset();
                _lagMoveSpeedRate.reset();
                _moveDirection = Engine::Vec3(0.0f);
                hasWaypoint = false;
            }
        } else if (!_simulatingKeyMovement) {
            _tempMovementState |= MovementState::Forward;
        }
    } else if (!IsZero(_inputDirection)) {
        // Normalised, so diagonal input is no faster: (1, 0, 1) becomes about 0.71 on each axis. A
        // half-pressed stick also walks at full speed.
        _moveDirection = NormalizeOrZero(_inputDirection);
    } else {
        if (IsZero(_previousMovement)) {
            if (movementSecure == MovementSecure::ServerAuthoritative)
                EntityMovementInputExtension::SetInputStop(*_entity, _currentInput);
            _navPaths.reset();
            _lagMoveSpeedRate.reset();
        }
        ApplyRemoteTurnAngle();
    }

    const bool followsOwnWaypoints = _navPaths && !_simulatingKeyMovement;
    // Travel turns the body only where this side decides its direction, and only when no explicit
    // look request is waiting for UpdateRotation.
    if ((ownerOrServerOwned || followsOwnWaypoints) && _lookRotationApplied && !IsZero(_moveDirection) &&
        _entity->CanTurn())
        _targetYAngle = YawOf(_moveDirection);

    if (!_entity->CanMove()) {
        _moveDirection = Engine::Vec3(0.0f);
        _isJumping = false;
        // A jump still waiting for its force is dropped too, otherwise it would go off after the
        // entity has lost the ability to move.
        _applyingJumpForce = false;
    }
    if (!_entity->CanJump())
        _isJumping = false;
    if (!_entity->CanDash())
        _isDashing = false;

    _tempExtraMovementState =
        EntityMovementFunctions::ValidateExtraMovementState(*_movement, _tempMovementState, _tempExtraMovementState);
    // The mover stands still while a jump waits for its force. A jump that starts and takes off in
    // this same step keeps its speed, because the flag is set further down.
    float maxSpeed = _applyingJumpForce ? 0.0f : _entity->GetMoveSpeed(_tempMovementState, _tempExtraMovementState);

    // The step moves by the mean of the vertical speeds at its start and its end, so that a flight takes the same
    // path whatever the frame rate: a jump peaks at its height, not a share of a frame above it.
    const bool falls = !_isGrounded && !_isUnderWater && !useRootMotionForFall && !useRootMotion;
    float verticalStep = 0;
    if (falls) {
        const float start = _verticalVelocity;
        // From rest with gravity 9.81 and a step of 0.1 s the speed ends at -0.981 and the mean is
        // -0.4905, a drop of 0.049, which is exactly half g t squared. The fall speed limit
        // applies to the end speed.
        _verticalVelocity = std::max(start - Gravity() * deltaTime, -MaxFallSpeed());
        verticalStep = 0.5f * (start + _verticalVelocity);
    } else {
        // Clearing this on the ground makes a walk off a ledge start falling from zero.
        _verticalVelocity = 0;
    }

    // An accepted jump skips the pause and ground checks; a local request has to pass both.
    if (_acceptedJump || (_pauseMovementCountDown <= 0 && _isGrounded && _isJumping)) {
        _sendingJump = true;
        _extraMovementStateWhenJump = _tempExtraMovementState;
        // Fills the airborne delay in advance, so after an immediate take-off the next step off
        // the ground counts as flight straight away.
        _airborneElapsed = airborneDelay;
        _entity->PlayJumpAnimation();
        _applyingJumpForce = true;
        // A countdown of zero, also used when the model offers no jump duration, lets the force go
        // off in this same step, since the step's time is subtracted right below.
        switch (applyJumpForceMode) {
            case ApplyJumpForceMode::ApplyAfterFixedDuration:
                _applyJumpForceCountDown = applyJumpForceFixedDuration;
                break;
            case ApplyJumpForceMode::ApplyAfterJumpDuration:
                if (Engine::Ref<IJumppableModel> jumpable = _entity->Model().As<IJumppableModel>())
                    _applyJumpForceCountDown = jumpable->GetJumpAnimationDuration();
                else
                    _applyJumpForceCountDown = 0;
                break;
            default:
                _applyJumpForceCountDown = 0;
                break;
        }
    }
    if (_applyingJumpForce) {
        _applyJumpForceCountDown -= deltaTime;
        if (_applyJumpForceCountDown <= 0) {
            // Cleared here because the ground stick force further down would otherwise outweigh
            // the jump: 9.6 downward against about 6.26 upward with the default settings.
            _isGrounded = false;
            _applyingJumpForce = false;
            const float jumpSpeed = JumpSpeed();
            if (!useRootMotionForJump && !useRootMotion) {
                // The flight begins with this step: gravity has this step's time to slow it.
                const float gravityStep = useRootMotionForFall ? 0.0f : Gravity() * deltaTime;
                // With a take-off speed of 6.26 and a step of 0.02 s gravity takes 0.196, so the
                // flight goes on at about 6.07 while this step moves at the mean, about 6.17.
                _verticalVelocity = jumpSpeed - gravityStep;
                verticalStep = jumpSpeed - 0.5f * gravityStep;
            }
            _host->OnJumpForceApplied(jumpSpeed);
            _entity->OnJumpForceApplied(jumpSpeed);
        }
    }
    // Reset before the walk below stores its own speed, so a jump from standing carries no
    // leftover speed into the air.
    if (!_isAirborne)
        _velocityBeforeAirborne = Engine::Vec3(0.0f);

    if (_acceptedDash || (_pauseMovementCountDown <= 0 && _isGrounded && _isDashing)) {
        _sendingDash = true;
        // The dash follows the body's facing, not the input direction. Like any replacing force it
        // first removes the others from the list.
        dashingForceApplier.Apply(_entity->EntityTransform().Forward());
        dashingForceApplier.Mode = ApplyMovementForceMode::Dash;
        EntityMovementForceApplierExtensions::RemoveReplaceMovementForces(_movementForceAppliers);
        _movementForceAppliers.push_back(dashingForceApplier);
    }

    Engine::Vec3 forceMotion{0.0f};
    const EntityMovementForceApplier* replaceForce = nullptr;
    // The walking speed matters only to forces that are under way.
    const float walkSpeed =
        _movementForceAppliers.empty() ? 0.0f : _entity->GetMoveSpeed(MovementState::Forward, ExtraMovementState::None);
    EntityMovementForceApplierExtensions::UpdateForces(_movementForceAppliers, deltaTime, walkSpeed, forceMotion,
                                                       replaceForce);
    if (replaceForce) {
        if (replaceForce->Mode == ApplyMovementForceMode::Dash)
            _tempMovementState |= MovementState::IsDash;
        // A replacing force takes over direction, facing and speed, so input and waypoints have no
        // say while it lasts.
        _moveDirection = replaceForce->Direction;
        _targetYAngle = YawOf(_moveDirection);
        maxSpeed = replaceForce->CurrentSpeed;
    }

    Engine::Vec3 horizontal{0.0f};
    Engine::Vec3 horizontalDirection{0.0f};
    // With the airborne setting on, the deciding side skips this block in flight, which keeps the
    // stored take-off velocity intact for use below.
    if (_pauseMovementCountDown <= 0 && !IsZero(_moveDirection) &&
        !(_isAirborne && doNotChangeVelocityWhileAirborne && ownerOrServerOwned)) {
        horizontalDirection = NormalizeOrZero(Engine::Vec3(_moveDirection.x, 0.0f, _moveDirection.z));
        // Sideways travel at 90 degrees keeps full speed; straight back at 180 is slowed, with the
        // default rate from 4 to 3.
        if (Engine::Maths::Angle(horizontalDirection, _entity->EntityTransform().Forward()) > 120.0f)
            maxSpeed *= backwardMoveSpeedRate;
        _currentMoveSpeed = CalculateCurrentMoveSpeed(maxSpeed, deltaTime);
        const Engine::Vec3 keyTarget = p + horizontalDirection * _currentMoveSpeed * deltaTime;
        if (hasWaypoint) {
            // A step that would reach the waypoint is slowed to end on it rather than run past and
            // turn back: 0.05 left with a step of 0.02 s gives a speed of 2.5.
            if (waypointDistance > 0 && _currentMoveSpeed * deltaTime >= Engine::Maths::Distance(p, waypoint))
                _currentMoveSpeed = waypointDistance / deltaTime;
            if (waypointDistance <= 0 || _currentMoveSpeed < 0.01f)
                _currentMoveSpeed = 0;
        }
        horizontal = horizontalDirection * _currentMoveSpeed;
        _velocityBeforeAirborne = horizontal;
        EntityMovementInputExtension::SetInputMovementState(*_entity, _currentInput, _tempMovementState);
        // A path walk records its waypoint, while key movement records the point this step aims
        // for; the flag tells the two apart.
        if (_navPaths && !_navPaths->empty()) {
            EntityMovementInputExtension::SetInputPosition(*_entity, _currentInput, waypoint);
            EntityMovementInputExtension::SetInputIsKeyMovement(*_entity, _currentInput, false);
        } else {
            EntityMovementInputExtension::SetInputPosition(*_entity, _currentInput, keyTarget);
            EntityMovementInputExtension::SetInputIsKeyMovement(*_entity, _currentInput, true);
        }
    }

    if (ownerOrServerOwned) {
        // Landing is tested first, so it wins over a change to or from crawling in the same step.
        // The pause is set after the walk was computed and so holds from the next step on. It
        // counts down in steps that do not start a new one.
        if (_isGrounded && _previouslyAirborne)
            _pauseMovementCountDown = landedPauseMovementDuration;
        else if (_isGrounded && _previouslyExtraMovementState == ExtraMovementState::IsCrawling &&
                 _tempExtraMovementState != ExtraMovementState::IsCrawling)
            _pauseMovementCountDown = afterCrawlingPauseMovementDuration;
        else if (_isGrounded && _previouslyExtraMovementState != ExtraMovementState::IsCrawling &&
                 _tempExtraMovementState == ExtraMovementState::IsCrawling)
            _pauseMovementCountDown = beforeCrawlingPauseMovementDuration;
        else if (_pauseMovementCountDown > 0)
            _pauseMovementCountDown -= deltaTime;
        // Removing the direction flags keeps the published state from showing a walk during the
        // pause.
        if (_pauseMovementCountDown > 0)
            _tempMovementState &=
                ~(MovementState::Forward | MovementState::Backward | MovementState::Left | MovementState::Right);
    }

    // The stored velocity has to be put in before the vertical part is set, as it replaces the
    // whole vector.
    if ((_isAirborne || _airborneElapsed > 0) && doNotChangeVelocityWhileAirborne)
        horizontal = _velocityBeforeAirborne;

    if (_isUnderWater)
        horizontal.y = SwimVerticalVelocity(maxSpeed, deltaTime, p);
    else
        horizontal.y = verticalStep;

    // The animation supplies the horizontal motion in these cases, so adding the computed walk
    // would move the body twice. The vertical part is kept.
    if (useRootMotion || (_isAirborne && useRootMotionForAirMovement) || (!_isAirborne && useRootMotionForMovement) ||
        (_isUnderWater && useRootMotionUnderWater)) {
        horizontal.x = 0;
        horizontal.z = 0;
    }

    Engine::Vec3 platform{0.0f};
    if (!_isUnderWater && _groundedTransform) {
        // The floor's shift is turned into a speed because the whole sum is multiplied by the
        // step's time later: 0.1 in 0.02 s is 5, which carries the mover by 0.1 again.
        platform = (_groundedTransform->Position() - _previousPlatformPosition) / deltaTime;
        _previousPlatformPosition = _groundedTransform->Position();
    }
    Engine::Vec3 stick{0.0f};
    // Presses the mover down to hold contact on slopes and steps. A rising platform already pushes
    // from below, so it is left out there.
    if (_isGrounded && platform.y <= 0 && !_isUnderWater)
        stick = Engine::Vec3(0.0f, -stickGroundForce, 0.0f);
    platform += _slideOffDirection * built_in_entity_movement_3d::slideOffSpeed;
    // Used once, so the push ends unless a new contact sets it again.
    _slideOffDirection = Engine::Vec3(0.0f);
    _previousMovement = (horizontal + platform + stick + forceMotion) * deltaTime;
    if (ownerOrServerOwned)
        UpdateLadderEntry(horizontalDirection);
    _host->Move(_previousMovement);
}

void BuiltInEntityMovementFunctions3D::UpdateRotation(float deltaTime)
{
    // A turn speed of zero or less snaps to the target. Otherwise a share of the remaining angle
    // is covered: at speed 10 and a step of 0.02 s, a turn from 0 to 90 goes to 18 first. Within
    // one degree the yaw is left as it is, which stops endless tiny turns.
    if (_yTurnSpeed <= 0)
        _yAngle = _targetYAngle;
    else if (std::abs(_yAngle - _targetYAngle) > 1.0f)
        _yAngle =
            Engine::Maths::LerpAngle(_yAngle, _targetYAngle, Engine::Maths::Clamp(_yTurnSpeed * deltaTime, 0.0f, 1.0f));
    _lookRotationApplied = true;
    _host->RotateY(_yAngle);
}

void BuiltInEntityMovementFunctions3D::AfterMovementUpdate(float deltaTime)
{
    // Where movement is not predicted, the published states are not rebuilt here.
    if (CanPredictMovement()) {
        Korvane::MovementState state =
            built_in_entity_movement_3d::IsZero(_moveDirection) ? MovementState::None : _tempMovementState;
        _tempMovementState = state;
        if (_isUnderWater)
            state |= MovementState::IsUnderWater;
        // The airborne delay and the frames after a teleport still report ground, which hides
        // short gaps in contact from whoever reads the state.
        if (_isGrounded || _airborneElapsed < airborneDelay ||
            Engine::Time::FrameCount() - _lastTeleportFrame < s_forceGroundedFramesAfterTeleport)
            state |= MovementState::IsGrounded;
        if (_isJumping)
            state |= MovementState::IsJump;
        _movementState = state;
        _tempMovementState = state;
        _extraMovementState =
            EntityMovementFunctions::ValidateExtraMovementState(*_movement, _movementState, _tempExtraMovementState);
        // In flight the extra state saved at the last jump is published, so changing it in the air
        // has no visible effect until landing.
        if (_isJumping || _isAirborne)
            _extraMovementState = _extraMovementStateWhenJump;
    }
    // Stored after the step has compared them, since landing and crawling changes are found by
    // setting these against the next frame's values.
    _previouslyGrounded = _isGrounded;
    _previouslyAirborne = _isAirborne;
    _previousPosition = Position();
    _previouslyExtraMovementState = _extraMovementState;
    // A request lives for one frame: a jump or dash asked for during a pause is dropped here
    // rather than carried out later.
    _isJumping = false;
    _isDashing = false;
    _acceptedJump = false;
    _acceptedDash = false;
}

}  // namespace Korvane
