/*
 * Keeps a pet near its owner by choosing, on each physics step, between heading for the follow
 * point and standing still. FixedUpdate decides from the pet's distance and its angle off the
 * owner's facing, then hands over to MoveToDestination, Settle or CheckProgress; the first and
 * last can themselves end in Settle. MoveToDestination stores the owner's facing, which the
 * distance test and FollowPoint read, so both work from the facing of the latest call. Settle
 * stops the agent and starts the idle turn, a tween that a later move kills. The distance setters
 * stand apart and keep the four distances in proportion.
 */
#include "title/gameplay/pet_activity_component.h"

#include "title/gameplay/pet_entity.h"
#include "title/gameplay/pet_model_controller.h"

#include "game/entities/base_game_entity.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/vector_maths.h"
#include "engine/navigation/crowd_agent.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>

namespace Dravel {
namespace pet_activity_component_cpp {

constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};

// Rounds each component down, also below zero (-0.5 becomes -1), so that owner positions can be
// compared by whole-unit cell and small shifts inside a cell do not count as movement.
glm::vec3 Floor(glm::vec3 v)
{
    return {std::floor(v.x), std::floor(v.y), std::floor(v.z)};
}

float Limit(float value, float low, float high)
{
    return std::clamp(value, low, high);
}

}  // namespace pet_activity_component_cpp

// A timestamp of 1234 gives 12.34 and so about 0.34. Because floor rounds down, a negative input
// also lands in the range from 0 up: -50 gives -0.5 - (-1) = 0.5.
float PetTimestampFraction(std::int64_t serverTimestamp)
{
    const float product = static_cast<float>(serverTimestamp) * 0.01f;
    return product - std::floor(product);
}

void PetActivityComponent::Awake()
{
    _agent = GetComponent<Engine::CrowdAgent>();
    _navAgent = GetComponent<Engine::CrowdAgentNavMesh>();
    // The agent walks the mesh through this sibling, which an authored template does not carry unless it lists it
    // (required siblings are added only for components added by code). Without it the agent stands still once its
    // mesh binding is on, that is within disableNavMeshDistance of the follow point: the pet stopped short there.
    if (_agent && !GetComponent<Engine::NavMeshAgent>())
        Owner().AddComponent<Engine::NavMeshAgent>();
    _petModelController = GetComponent<PetModelController>();
    // Only a ground pet, with an offset of exactly 0, starts with its mesh binding on;
    // MoveToDestination keeps to the same condition when it switches the binding later.
    if (_navAgent)
        _navAgent->SetEnabled(heightOffset == 0);
    const float phi = PetTimestampFraction(PetServerTimestamp());
    // The fraction picks a point between the two limits: with 1.5, 2.25 and a fraction of 0.34 the
    // first idle turn is due after about 1.755 seconds.
    _randTimeRotate = minTimeToRotateToPlayer + (maxTimeToRotateToPlayer - minTimeToRotateToPlayer) *
                                                    pet_activity_component_cpp::Limit(phi, 0, 1);
}

// The tween drives this object's transform and its callback reaches back into the component, so it
// must not outlive them.
void PetActivityComponent::OnDestroy()
{
    KillTween();
}

// An empty result is not remembered: as long as no owner is known, each call asks the pet entity
// again. This matters because MakePet sets the owner only after the pet has been instantiated.
Engine::Ref<Korvane::BaseGameEntity> PetActivityComponent::PlayerEntity()
{
    if (!_playerEntity)
        if (const Engine::Ref<Korvane::PetEntity> pet = GetComponent<Korvane::PetEntity>())
            _playerEntity = pet->PetOwner;
    return _playerEntity;
}

// The setters write the other fields directly instead of calling each other, so one call makes one
// round of corrections and cannot recurse. Here a stop distance of 2 with a new start distance of
// 1.5 drops to 1.05.
void PetActivityComponent::SetStartFollowDistance(float value)
{
    startFollowDistance = value;
    if (turnOnValueNormalizer && value <= stopDistanceFromPlayer)
        stopDistanceFromPlayer = 0.7f * value;
}

void PetActivityComponent::SetStopDistanceFromPlayer(float value)
{
    stopDistanceFromPlayer = value;
    if (!turnOnValueNormalizer)
        return;
    if (startFollowDistance <= value)
        startFollowDistance = 1.3f * value;
    // A front offset of 1 or less is left alone. Otherwise it is raised to twice the stop
    // distance, and the side offset follows at two thirds of that: a value of 1.5 with a front
    // offset of 2.5 gives 3 in front and about 2 sideways.
    if (frontAreaOffset > 1 && frontAreaOffset <= 2 * value) {
        sideAreaOffset = 0.6667f * 2 * value;
        frontAreaOffset = 2 * value;
    }
}

void PetActivityComponent::SetFrontAreaOffset(float value)
{
    frontAreaOffset = value;
    if (!turnOnValueNormalizer || value <= 1)
        return;
    // With a side offset of 2, a new front offset of 2.4 is below 2.666, so the side shrinks to
    // about 1.6.
    if (value <= 1.333f * sideAreaOffset)
        sideAreaOffset = 0.6667f * value;
    if (value <= 2 * stopDistanceFromPlayer)
        stopDistanceFromPlayer = 0.5f * value;
}

void PetActivityComponent::SetSideAreaOffset(float value)
{
    sideAreaOffset = value;
    if (!turnOnValueNormalizer || value <= 1)
        return;
    if (value <= 1.333f * frontAreaOffset)
        frontAreaOffset = 0.6667f * value;
    // Reads the front offset after the step above may have lowered it, so the order of the two
    // checks matters.
    if (frontAreaOffset <= 2 * stopDistanceFromPlayer)
        stopDistanceFromPlayer = 0.5f * frontAreaOffset;
}

// Unscaled time, like the clock in MoveToDestination, so the waiting and turning timers do not
// stretch or shrink with the game's time scale.
float PetActivityComponent::StepTime() const
{
    return Engine::Time::UnscaledDeltaTime();
}

glm::vec3 PetActivityComponent::DirectionFromPlayer()
{
    const Engine::Ref<Korvane::BaseGameEntity> owner = PlayerEntity();
    if (!owner)
        return glm::vec3(0.0f);
    // Taking the flying height off first compares the pet's ground-level position with the owner,
    // so hovering does not tilt the direction.
    const glm::vec3 pet = GetTransform().Position() - glm::vec3(0.0f, heightOffset, 0.0f);
    return Engine::Maths::Normalize(pet - owner->GetTransform().Position());
}

float PetActivityComponent::SignedAngleFromPlayer()
{
    const Engine::Ref<Korvane::BaseGameEntity> owner = PlayerEntity();
    if (!owner)
        return 0;
    const glm::vec3 direction = DirectionFromPlayer();
    const float angle = Engine::Maths::Angle(direction, owner->GetTransform().Forward());
    // The dot product with the owner's right vector supplies the sign that the plain angle lacks:
    // a pet directly to the right gives -90, one directly to the left 90.
    return glm::dot(direction, owner->GetTransform().Right()) > 0 ? -angle : angle;
}

float PetActivityComponent::UnsignedAngleFromPlayer()
{
    const Engine::Ref<Korvane::BaseGameEntity> owner = PlayerEntity();
    return owner ? Engine::Maths::Angle(DirectionFromPlayer(), owner->GetTransform().Forward()) : 0.0f;
}

// Tests where the pet stands, not where it looks: true inside a cone around the owner's forward
// direction. With a threshold of 50, a pet 30 degrees to either side passes and one at 90 does
// not.
bool PetActivityComponent::IsFacingPlayer()
{
    return std::fabs(SignedAngleFromPlayer()) < stopAngleThreshold;
}

bool PetActivityComponent::IsOnTheLeftFromPlayer()
{
    return SignedAngleFromPlayer() > 0;
}

bool PetActivityComponent::IsBehind(glm::vec3 point) const
{
    const glm::vec3 direction =
        Engine::Maths::Normalize(point - glm::vec3(0.0f, heightOffset, 0.0f) - GetTransform().Position());
    return glm::dot(direction, GetTransform().Forward()) < 0;
}

// Measures to the point frontAreaOffset ahead of the owner along the stored facing, which is not
// FollowPoint: that one adds the stop factor and the sideways shift. Before the first move the
// stored facing is zero, so the distance is to the owner itself. Without an owner nothing is far.
bool PetActivityComponent::IsFar(float distance, bool reduction)
{
    const Engine::Ref<Korvane::BaseGameEntity> owner = PlayerEntity();
    if (!owner)
        return false;
    const glm::vec3 ownerPosition = owner->GetTransform().Position();
    const glm::vec3 target = ownerPosition + _currentPlayerFacePosition * frontAreaOffset;
    // While the target is still ahead of the pet, the limit shrinks to 15 percent, for example
    // from 4 to 0.6, so a pet on its way walks on well inside the distance at which it set off.
    if (reduction && !IsBehind(target))
        distance *= 0.15f;
    // The pet takes the owner's height here, so its own height, flying or on a slope, does not add
    // to the distance.
    const glm::vec3 pet = GetTransform().Position();
    return glm::distance(glm::vec3(pet.x, ownerPosition.y, pet.z), target) > distance;
}

bool PetActivityComponent::IsFarFrom(float distance, glm::vec3 point)
{
    const Engine::Ref<Korvane::BaseGameEntity> owner = PlayerEntity();
    // Without an owner the point's own height stands in, which leaves a purely horizontal
    // distance.
    const float ownerY = owner ? owner->GetTransform().Position().y : point.y;
    const glm::vec3 pet = GetTransform().Position();
    return glm::distance(glm::vec3(pet.x, ownerY, pet.z), glm::vec3(point.x, 2 * point.y - ownerY, point.z)) > distance;
}

glm::vec3 PetActivityComponent::FollowPoint()
{
    const Engine::Ref<Korvane::BaseGameEntity> owner = PlayerEntity();
    if (!owner)
        return GetTransform().Position();
    const Engine::Transform& ownerTransform = owner->GetTransform();
    const glm::vec3 side = SignedAngleFromPlayer() <= 0 ? ownerTransform.Right() : -ownerTransform.Right();
    // With a front offset of 2, a stop factor of 0.5, a side offset of 1.5 and a random factor of
    // 0.4, the point lies 1 ahead and 0.6 to the side.
    return ownerTransform.Position() + _currentPlayerFacePosition * (frontAreaOffset * stopDistanceFromPlayer) +
           side * (_randPosValue * sideAreaOffset) + glm::vec3(0.0f, heightOffset, 0.0f);
}

void PetActivityComponent::SetModelState(BaseAnimState state)
{
    if (_petModelController)
        _petModelController->SetCurrentAnimState(state);
}

void PetActivityComponent::FixedUpdate()
{
    const float step = StepTime();
    const bool hasOwner = static_cast<bool>(PlayerEntity());
    // The wait builds up only while there is an owner and stops at startFollowTime; Settle sets it
    // back to 0 once the pet has rested long enough.
    if (hasOwner && _timeToMove < startFollowTime)
        _timeToMove += step;
    if (IsFar(startFollowDistance, false) && _timeToMove >= startFollowTime) {
        _isReachDestination = false;
        // Outside the cone in front of the owner, or before the wait is over, the cases below
        // apply. Inside the cone the reduced distance decides; outside it the pet stays if it has
        // already arrived and otherwise keeps moving.
        MoveToDestination(FollowPoint());
    } else if (std::fabs(SignedAngleFromPlayer()) < stopAngleThreshold) {
        if (!IsFar(startFollowDistance, true))
            Settle();
        else if (_isReachDestination)
            CheckProgress();
        else
            MoveToDestination(FollowPoint());
    } else {
        // After a finished idle turn the pet does not turn again until this flag is cleared. The
        // owner entering another whole-unit cell clears it and restarts the turn timer.
        if (_isCompletelyIdle && hasOwner &&
            pet_activity_component_cpp::Floor(PlayerEntity()->GetTransform().Position()) != _currentPlayerPosition) {
            _timeToRotate = 0;
            _isCompletelyIdle = false;
        }
        if (_isReachDestination)
            Settle();
        else
            MoveToDestination(FollowPoint());
    }
    if (_petModelController && _petModelController->CurrentAnimState() == BaseAnimState::Idle &&
        _timeToRotate < _randTimeRotate)
        _timeToRotate += step;
}

void PetActivityComponent::MoveToDestination(glm::vec3 destination)
{
    const Engine::Ref<Korvane::BaseGameEntity> owner = PlayerEntity();
    // Refreshed ahead of the throttle below, so the distance tests follow the owner's turning on
    // every call, even when no new destination is set.
    if (owner)
        _currentPlayerFacePosition = owner->GetTransform().Forward();
    // Also ahead of the throttle: an idle turn still running would otherwise rotate the pet while
    // the agent moves it.
    KillTween();
    const float now = static_cast<float>(Engine::Time::UnscaledSeconds());
    if (now - _lastSetDestinationTime <= movingUpdateTime)
        return;
    _lastSetDestinationTime = now;
    const glm::vec3 follow = FollowPoint();
    // Arrival is either closeness to the follow point itself or standing in the owner's front cone
    // within the reduced distance.
    if (!IsFarFrom(InDestinationDistance, follow) ||
        (std::fabs(SignedAngleFromPlayer()) < stopAngleThreshold && !IsFar(startFollowDistance, true))) {
        Settle();
        return;
    }
    _timeToRotate = 0;
    _isCompletelyIdle = false;
    CheckProgress();
    // Both long-range limits scale with the front offset: with 2 in front, the pet teleports
    // beyond 16 and runs beyond 7.4 at the default factors.
    if (IsFar(teleportDistance * frontAreaOffset, false)) {
        GetTransform().SetPosition(destination);
        Settle();
    }
    if (heightOffset == 0 && _navAgent)
        _navAgent->SetEnabled(!IsFar(disableNavMeshDistance, false));
    if (_agent) {
        // The relative tolerance skips the call when the run speed is already set. Nothing here
        // returns to walking speed; that happens in Settle, so a pet that began to run keeps
        // running until it rests.
        if (IsFar(startRunDistance * frontAreaOffset, false) &&
            std::fabs(_agent->Locomotion().speed - runMoveSpeed) > 1e-6f * std::max(1.0f, std::fabs(runMoveSpeed)))
            Engine::AgentNav::SetAgentSpeed(*_agent, runMoveSpeed);
        _agent->SetDestination(destination);
    }
    SetModelState(BaseAnimState::Moving);
}

void PetActivityComponent::Settle()
{
    const Engine::Ref<Korvane::BaseGameEntity> owner = PlayerEntity();
    // Half the turn interval must have passed in Idle before the follow wait restarts, so a brief
    // stop does not cost the pet the full delay again: with an interval of 2 that is 1 second.
    if (!IsFar(startFollowDistance, false) && _timeToRotate >= 0.5f * _randTimeRotate) {
        if (_agent)
            Engine::AgentNav::SetAgentSpeed(*_agent, moveSpeed);
        _timeToMove = 0;
    }
    if (owner)
        _currentPlayerPosition = pet_activity_component_cpp::Floor(owner->GetTransform().Position());
    // Settle runs repeatedly while the pet stands, so Idle is set only on arrival or out of
    // Moving; setting it on each call would overwrite the Turning state of an idle turn. The
    // arrival flag must be read here before it is set below.
    if (!_isReachDestination ||
        (_petModelController && _petModelController->CurrentAnimState() == BaseAnimState::Moving))
        SetModelState(BaseAnimState::Idle);
    if (_agent)
        _agent->Stop();
    _isReachDestination = true;
    // The lower bound of 0.4 keeps the follow point clear of the owner's centre line by at least
    // 40 percent of the side offset.
    _randPosValue = pet_activity_component_cpp::Limit(PetTimestampFraction(PetServerTimestamp()), 0.4f, 1.0f);
    if (isAlwaysRotateToPlayer)
        RotateToPlayerImmediately();
    else
        IdleRotate();
}

// Remembers a spot and restarts the count once the pet is more than unstuckDistance from it.
// Otherwise each call adds one step, and reaching unstuckTime makes the pet settle where it is.
void PetActivityComponent::CheckProgress()
{
    const glm::vec3 position = GetTransform().Position();
    if (IsFarFrom(unstuckDistance, _lastCurrentPosition)) {
        _travelTime = 0;
        _lastCurrentPosition = position;
        return;
    }
    _travelTime += StepTime();
    if (_travelTime >= unstuckTime) {
        Settle();
        _travelTime = 0;
    }
}

// The owner must exist; both callers check first. The height is dropped after normalising, so the
// result is shorter than 1 when the two differ in height, and callers use it for its direction
// only.
glm::vec3 PetActivityComponent::HorizontalDirectionToPlayer()
{
    const Engine::Ref<Korvane::BaseGameEntity> owner = PlayerEntity();
    glm::vec3 direction = Engine::Maths::Normalize(owner->GetTransform().Position() - GetTransform().Position());
    direction.y = 0;
    return direction;
}

void PetActivityComponent::KillTween()
{
    if (_tween)
        _tween->Kill();
    _tween.Reset();
}

void PetActivityComponent::RotateToPlayerImmediately()
{
    if (!PlayerEntity())
        return;
    KillTween();
    const glm::quat target = Engine::Rotation::LookRotation(HorizontalDirectionToPlayer());
    _tween = Engine::Tweens::Rotate(GetTransform(), Engine::Rotation::EulerAngles(target), 2.0f);
}

void PetActivityComponent::IdleRotate()
{
    // Waits for the full interval and runs once per rest; MoveToDestination or an owner changing
    // cell allows the next turn.
    if (_timeToRotate < _randTimeRotate || _isCompletelyIdle)
        return;
    _timeToRotate = 0;
    _isCompletelyIdle = true;
    _randTimeRotate = minTimeToRotateToPlayer +
                      (maxTimeToRotateToPlayer - minTimeToRotateToPlayer) *
                          pet_activity_component_cpp::Limit(PetTimestampFraction(PetServerTimestamp()), 0, 1);
    KillTween();
    const Engine::Ref<Korvane::BaseGameEntity> owner = PlayerEntity();
    if (!owner)
        return;
    const float behind = IsBehind(owner->GetTransform().Position()) ? 180.0f : 0.0f;
    // About 90 degrees per second: with the owner behind the pet and an angle of 30, the turn
    // covers 150 degrees in about 1.67 seconds, and the count passed below rounds up to 2.
    const float duration = std::fabs(behind - UnsignedAngleFromPlayer()) * 0.0111f;
    if (_petModelController)
        _petModelController->RandomPlaySpecificStateTime(duration, BaseAnimState::Turning, BaseAnimState::Idle,
                                                         SignedAngleFromPlayer() > 0 ? 1 : 0,
                                                         static_cast<int>(std::ceil(duration)), false, false);
    const glm::quat target = Engine::Rotation::LookRotation(HorizontalDirectionToPlayer());
    _tween = Engine::Tweens::Rotate(GetTransform(), Engine::Rotation::EulerAngles(target), duration);
    // The callback holds its own reference and tests it, since it runs later, when the component
    // or its model controller may be gone.
    const Engine::Ref<PetActivityComponent> self(*this);
    _tween->SetEase(Engine::Ease::InOutSine).OnComplete([self] {
        if (!self || !self->_petModelController)
            return;
        self->_petModelController->ForceStopLoop();
        self->_petModelController->SetCurrentAnimState(BaseAnimState::Idle);
    });
}

// Lists the tuning values; the timers, flags and cached references are left out because they are
// rebuilt at run time.
DESCRIBE(PetActivityComponent, Engine::Component,
         FIELDS(startFollowTime, disableNavMeshDistance, startRunDistance, teleportDistance, unstuckDistance, moveSpeed,
                runMoveSpeed, stopAngleThreshold, movingUpdateTime, unstuckTime, heightOffset, isAlwaysRotateToPlayer,
                minTimeToRotateToPlayer, maxTimeToRotateToPlayer, turnOnValueNormalizer, stopDistanceFromPlayer,
                startFollowDistance, sideAreaOffset, frontAreaOffset));

}  // namespace Dravel
