/*
 * Turns look input and movement flags into smoothed position and rotation offsets. Apply works out
 * the sway from the look input and the bob from the move direction and the phase speedCurve, then
 * eases the kept offsets toward the two combined. Callers set the inputs before Apply and read the
 * offsets after it.
 */
#include "game/models/weapon/sway_n_bob.h"

#include "game/models/fps/fps_hand_character_model.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace sway_n_bob_cpp {
constexpr float kTwoPi = 6.2831855f;

}  // namespace sway_n_bob_cpp

void SwayNBob::Start()
{
    _onHandsModel = static_cast<bool>(GetComponent<FpsHandCharacterModel>());
}

void SwayNBob::Update()
{
    // On a hands model the aiming frames are left to calls of Apply from outside. disableUpdating
    // is rewritten on each update, so a value set elsewhere does not last.
    if (_onHandsModel && isAimming) {
        disableUpdating = true;
        return;
    }
    disableUpdating = false;
    Apply(Engine::Time::DeltaTime());
}

void SwayNBob::ReadMoveInput()
{
    Engine::Vec2 input(0.0f);
    if (HasFlag(movementState, MovementState::Forward))
        input.y = 1;
    else if (HasFlag(movementState, MovementState::Backward))
        input.y = -1;
    if (HasFlag(movementState, MovementState::Right))
        input.x = 1;
    else if (HasFlag(movementState, MovementState::Left))
        input.x = -1;
    const float length = glm::length(input);
    // Scaling to length 1 makes forward plus right (0.71, 0.71) instead of (1, 1); the threshold
    // avoids dividing by zero when no direction is set.
    _moveInput = length > 0.00001f ? input / length : Engine::Vec2(0.0f);
}

// The order matters: both bob steps read the move input, BobRotation uses the phase that BobOffset
// has just advanced, and the composite needs all four goals.
void SwayNBob::Apply(float deltaTime)
{
    ReadMoveInput();
    Sway();
    SwayRotation();
    BobOffset(deltaTime);
    BobRotation();
    CompositePositionRotation(deltaTime);
}

void SwayNBob::Reset()
{
    _swayPos = _swayEulerRot = _bobPos = _bobEulerRot = Engine::Vec3(0.0f);
    speedCurve = 0;
    _targetRotation = Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void SwayNBob::Sway()
{
    // With step 0.01 a look of 3 gives -0.03, while a look of 10 gives -0.1 and is cut to -0.06.
    const Engine::Vec2 p = glm::clamp(lookInput * -step, Engine::Vec2(-maxStep), Engine::Vec2(maxStep));
    _swayPos = Engine::Vec3(p.x, p.y, 0.0f);
}

void SwayNBob::SwayRotation()
{
    const Engine::Vec2 r =
        glm::clamp(lookInput * -rotationStep, Engine::Vec2(-maxRotationStep), Engine::Vec2(maxRotationStep));
    _swayEulerRot = Engine::Vec3(-r.x, r.x, -r.y);
}

void SwayNBob::BobOffset(float deltaTime)
{
    const bool grounded = HasFlag(movementState, MovementState::IsGrounded);
    const bool moving = _moveInput.x != 0 || _moveInput.y != 0;
    float factor = 1;
    if (grounded && moving) {
        const float exaggeration = extraMovementState == ExtraMovementState::IsSprinting ? bobExaggerationWhileSprinting
                                                                                         : bobExaggerationWhileRunning;
        // The sum is 1 along an axis and about 1.41 on a diagonal, so running diagonally raises
        // the default rate from 8 to about 11.3.
        factor = exaggeration * (std::abs(_moveInput.x) + std::abs(_moveInput.y));
    } else if (grounded) {
        factor = bobExaggerationWhileIdling;
    }
    if (isAimming)
        factor *= bobExaggerationRateWhileAimming;
    speedCurve += factor * deltaTime;
    // Sine and cosine are the same at 0 and at a full turn, so restarting there drops just the
    // small overshoot of one step.
    if (speedCurve > sway_n_bob_cpp::kTwoPi)
        speedCurve = 0;
    // The cosine and sine terms swing the hand, and the travel terms hold it back against the
    // movement: running forward shifts y and z by -0.025. In the air the sideways swing stops.
    _bobPos =
        Engine::Vec3((grounded ? 1.0f : 0.0f) * bobLimit.x * std::cos(speedCurve) - _moveInput.x * travelLimit.x,
                     std::sin(speedCurve) * bobLimit.y - _moveInput.y * travelLimit.y, -_moveInput.y * travelLimit.z);
    if (isAimming)
        _bobPos *= bobRateWhileAimming;
}

void SwayNBob::BobRotation()
{
    const bool moving = glm::dot(_moveInput, _moveInput) >= 1e-10f;
    // Doubling the phase makes x swing twice per bob cycle, at half strength when standing still;
    // y and z then go to zero.
    _bobEulerRot.x = multiplier.x * std::sin(2 * speedCurve) * (moving ? 1.0f : 0.5f);
    _bobEulerRot.y = moving ? multiplier.y * std::cos(speedCurve) : 0.0f;
    _bobEulerRot.z = moving ? _moveInput.x * multiplier.z * std::cos(speedCurve) : 0.0f;
}

void SwayNBob::CompositePositionRotation(float deltaTime)
{
    // With smooth 10 and a step of 0.02 a fifth of the gap closes. The clamp keeps a long frame
    // from passing the goal.
    _positionOffsetsResult +=
        (_swayPos + _bobPos - _positionOffsetsResult) * std::clamp(smooth * deltaTime, 0.0f, 1.0f);
    // The engine's Euler order, as the IK passes add RotationOffsetsResult to local Euler angles.
    const Engine::Quat goal = Engine::Rotation::Euler(_swayEulerRot) * Engine::Rotation::Euler(_bobEulerRot);
    _targetRotation = glm::slerp(_targetRotation, goal, std::clamp(smoothRot * deltaTime, 0.0f, 1.0f));
    if (targetTransform) {
        targetTransform->SetLocalPosition(_positionOffsetsResult);
        targetTransform->SetLocalRotation(_targetRotation);
    }
}

Engine::Vec3 SwayNBob::RotationOffsetsResult() const
{
    // A small negative turn comes out near 360, so -5 degrees reads as 355; added to Euler angles
    // it gives the same rotation.
    return Engine::Rotation::EulerAngles(_targetRotation);
}

float SwayNBob::CurveSin() const
{
    return std::sin(speedCurve);
}

float SwayNBob::CurveCos() const
{
    return std::cos(speedCurve);
}

}  // namespace Korvane

// The aiming flag, movement states, look input and phase are not listed, as they are set while
// running.
DESCRIBE(Korvane::SwayNBob, Engine::Component,
         FIELDS(targetTransform, disableUpdating, step, maxStep, rotationStep, maxRotationStep, smooth, smoothRot,
                travelLimit, bobLimit, bobRateWhileAimming, bobExaggerationWhileIdling, bobExaggerationWhileRunning,
                bobExaggerationWhileSprinting, bobExaggerationRateWhileAimming, multiplier));
