/*
 * Keeps a recoil spring that Fire kicks and Apply relaxes. Shots add to target offsets, so quick
 * fire piles up; each Apply draws the targets back toward zero and lets the position offset chase
 * its target. isAimming has to be current before Fire, as it picks the random ranges.
 */
#include "game/models/weapon/recoil.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Korvane {

void Recoil::Fire()
{
    if (isAimming) {
        _targetEulerAngles += Engine::Vec3(Engine::Random::Range(aimRecoilXMin, aimRecoilXMax),
                                           Engine::Random::Range(aimRecoilYMin, aimRecoilYMax),
                                           Engine::Random::Range(aimRecoilZMin, aimRecoilZMax));
        _targetPosition.z -= Engine::Random::Range(aimKickBackZMin, aimKickBackZMax);
    } else {
        _targetEulerAngles +=
            Engine::Vec3(Engine::Random::Range(recoilXMin, recoilXMax), Engine::Random::Range(recoilYMin, recoilYMax),
                         Engine::Random::Range(recoilZMin, recoilZMax));
        _targetPosition.z -= Engine::Random::Range(kickBackZMin, kickBackZMax);
    }
    // Unscaled time runs on when the game is slowed, so compare it with the same clock.
    _lastFireTime = static_cast<float>(Engine::Time::UnscaledSeconds());
}

void Recoil::Apply(float deltaTime, float fixedDeltaTime)
{
    // With returnSpeed 20 and a step of 0.02, k is 0.4, and a target z of -0.15 returns to -0.09.
    // The clamp stops a long frame from overshooting zero.
    const float k = std::clamp(returnSpeed * deltaTime, 0.0f, 1.0f);
    const float s = std::clamp(snappiness * fixedDeltaTime, 0.0f, 1.0f);
    _targetEulerAngles += (Engine::Vec3(0.0f) - _targetEulerAngles) * k;
    _targetPosition += (Engine::Vec3(0.0f) - _targetPosition) * k;
    // The position chases the already reduced target: with s at 0.1 it goes from 0 to -0.009.
    _currentPosition += (_targetPosition - _currentPosition) * s;
    if (targetTransform) {
        targetTransform->SetLocalPosition(_targetPosition);
        targetTransform->SetLocalEulerAngles(_targetEulerAngles);
    }
}

void Recoil::Update()
{
    if (!disableUpdating)
        Apply(static_cast<float>(Engine::Time::DeltaTime()), static_cast<float>(Engine::Time::FixedDeltaTime()));
}

}  // namespace Korvane

DESCRIBE(Korvane::Recoil, Engine::Component,
         FIELDS(targetTransform, disableUpdating, recoilXMin, recoilXMax, recoilYMin, recoilYMax, recoilZMin,
                recoilZMax, kickBackZMin, kickBackZMax, aimRecoilXMin, aimRecoilXMax, aimRecoilYMin, aimRecoilYMax,
                aimRecoilZMin, aimRecoilZMax, aimKickBackZMin, aimKickBackZMax, snappiness, returnSpeed, isAimming),
         METHODS(Fire));
