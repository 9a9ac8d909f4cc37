#include "app/aim_tracker.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Dravel {
namespace aim_tracker_cpp {

// The mouse is moved at most this far in one frame.
constexpr float mostPixels = 300.0f;
// A point or a character that moved faster than this in a frame jumped (a warp, a respawn): that is no speed to lead.
constexpr float mostTrackedSpeed = 15.0f;
// How much of each new measurement the running speeds and frame length take.
constexpr float measureWeight = 0.6f;
// A frame counts as this long at most in leading a target, however slow the frames.
constexpr float mostLeadSeconds = 0.5f;
// A move the view has not shown after these frames never will (the view was busy elsewhere, a screen opened).
constexpr int pendingFramesKept = 2;
// Only a move this large says something about the gain, and then only within this factor of the known one.
constexpr float gainMeasurePixels = 8.0f;
constexpr float gainMeasureRatio = 2.0f;
constexpr float gainWeight = 0.3f;

glm::vec3 Flat(glm::vec3 v)
{
    return {v.x, 0.0f, v.z};
}

/// The view after the rig turned by `turn` degrees (yaw right, pitch up).
AimView Turned(const AimView& view, glm::vec2 turn)
{
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::quat yaw = glm::angleAxis(glm::radians(turn.x), up);
    glm::quat pitch(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 side = glm::cross(view.forward, up);
    if (glm::length(side) > 1e-4f)
        pitch = glm::angleAxis(glm::radians(turn.y), glm::normalize(side));
    AimView turned = view;
    turned.forward = yaw * (pitch * view.forward);
    const glm::vec3 pitched = view.pitchPivot + pitch * (view.eye - view.pitchPivot);
    turned.eye = view.yawPivot + yaw * (pitched - view.yawPivot);
    turned.pitchPivot = view.yawPivot + yaw * (view.pitchPivot - view.yawPivot);
    return turned;
}

float Wrapped(float degrees)
{
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

/// In a plane: the turn in degrees (counter-clockwise positive) of a line of sight from `eye` along the unit
/// `direction`, turned about `pivot`, that makes it pass through `point` ahead of the pivot's nearest spot on it. The
/// pivot's distance from the line does not change as it turns, so the line stays tangent to a circle of that radius
/// about the pivot: a point inside the circle cannot be on it, and the line then passes as near as it can.
float LineTurn(glm::vec2 eye, glm::vec2 direction, glm::vec2 pivot, glm::vec2 point)
{
    auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
    const float offset = cross(direction, pivot - eye);
    const glm::vec2 fromPivot = point - pivot;
    const float away = glm::length(fromPivot);
    if (away < 1e-4f)
        return 0.0f;
    const float towards = std::atan2(fromPivot.y, fromPivot.x);
    const float wanted = towards + std::asin(glm::clamp(offset / away, -1.0f, 1.0f));
    return Wrapped(glm::degrees(wanted - std::atan2(direction.y, direction.x)));
}

}  // namespace aim_tracker_cpp

glm::vec2 TurnTowards(glm::vec3 forward, glm::vec3 direction)
{
    auto yaw = [](glm::vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); };
    auto pitch = [](glm::vec3 v) { return glm::degrees(std::asin(glm::clamp(glm::normalize(v).y, -1.0f, 1.0f))); };
    return {aim_tracker_cpp::Wrapped(yaw(direction) - yaw(forward)), pitch(direction) - pitch(forward)};
}

glm::vec2 RigTurnTowards(const AimView& view, glm::vec3 point)
{
    using namespace aim_tracker_cpp;
    // Yaw first, seen from above in (z, x), where a yaw to the right is a turn of positive angle.
    const glm::vec2 yawForward(view.forward.z, view.forward.x);
    const float yaw = glm::length(yawForward) > 1e-4f
                          ? LineTurn(glm::vec2(view.eye.z, view.eye.x), glm::normalize(yawForward),
                                     glm::vec2(view.yawPivot.z, view.yawPivot.x), glm::vec2(point.z, point.x))
                          : TurnTowards(view.forward, point - view.eye).x;
    const AimView turned = Turned(view, glm::vec2(yaw, 0.0f));
    // Then pitch, in the upright plane the yawed view looks along: (ahead, up).
    const glm::vec3 flat = Flat(turned.forward);
    if (glm::length(flat) < 1e-4f)
        return {yaw, TurnTowards(turned.forward, point - turned.eye).y};
    const glm::vec3 ahead = glm::normalize(flat);
    auto inPlane = [&](glm::vec3 v) { return glm::vec2(glm::dot(v, ahead), v.y); };
    const float pitch = LineTurn(inPlane(turned.eye), glm::normalize(inPlane(turned.forward)),
                                 inPlane(turned.pitchPivot), inPlane(point));
    return {yaw, pitch};
}

void AimTracker::Reset()
{
    _seen = false;
    _targetVelocity = glm::vec3(0.0f);
    _characterVelocity = glm::vec3(0.0f);
    _sent = glm::vec2(0.0f);
    _pending = glm::vec2(0.0f);
    _pendingFrames = 0;
}

AimTracker::Step AimTracker::Update(const AimView& view, glm::vec3 target, glm::vec3 character, float deltaTime,
                                    float tolerance)
{
    using namespace aim_tracker_cpp;
    const bool cleanSend = _pending == _sent / _gain;  // the last move was the only one on its way
    if (_seen && deltaTime > 1e-4f) {
        auto speed = [&](glm::vec3 now, glm::vec3 before, glm::vec3 running) {
            glm::vec3 measured = Flat(now - before) / deltaTime;
            if (glm::length(measured) > mostTrackedSpeed)
                measured = glm::vec3(0.0f);
            return glm::mix(running, measured, measureWeight);
        };
        _targetVelocity = speed(target, _lastTarget, _targetVelocity);
        _characterVelocity = speed(character, _lastCharacter, _characterVelocity);
        _frameSeconds = _frameSeconds > 0.0f ? glm::mix(_frameSeconds, deltaTime, measureWeight) : deltaTime;
    }
    if (_seen) {
        const glm::vec2 shown = TurnTowards(_lastForward, view.forward);
        for (int axis = 0; axis < 2; ++axis) {
            const float expected = _sent[axis] / _gain[axis];
            if (cleanSend && std::abs(_sent[axis]) >= gainMeasurePixels && std::abs(shown[axis]) > 0.2f &&
                expected * shown[axis] > 0.0f) {
                const float measured = _sent[axis] / shown[axis];
                const float ratio = measured / _gain[axis];
                if (ratio > 1.0f / gainMeasureRatio && ratio < gainMeasureRatio)
                    _gain[axis] = glm::mix(_gain[axis], measured, gainWeight);
            }
            const float left = _pending[axis] - shown[axis];
            _pending[axis] = left * _pending[axis] > 0.0f ? left : 0.0f;
        }
        if (++_pendingFrames > pendingFramesKept)
            _pending = glm::vec2(0.0f);
    }

    // A shot fired now leaves with the next frame along the view drawn now, while the target walks on through that
    // frame: the view is judged against the target half a frame on, and a move (which the next frame shows) is aimed
    // half a frame beyond that frame.
    const float frame = std::min(_frameSeconds > 0.0f ? _frameSeconds : deltaTime, mostLeadSeconds);
    auto turnFor = [&](float ahead) {
        AimView moved = view;
        const glm::vec3 shift = _characterVelocity * ahead;
        moved.eye += shift;
        moved.yawPivot += shift;
        moved.pitchPivot += shift;
        return RigTurnTowards(moved, target + _targetVelocity * ahead);
    };
    Step step;
    step.off = turnFor(0.5f * frame);
    step.met = std::abs(step.off.x) <= tolerance && std::abs(step.off.y) <= tolerance;
    const glm::vec2 wanted = turnFor(1.5f * frame) - _pending;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(wanted[axis]) <= tolerance * 0.5f)
            continue;
        float pixels = std::round(glm::clamp(wanted[axis] * _gain[axis], -mostPixels, mostPixels));
        if (pixels == 0.0f)
            pixels = std::copysign(1.0f, wanted[axis] * _gain[axis]);  // a mouse moves by whole pixels
        step.move[axis] = pixels;
    }
    if (step.move != glm::vec2(0.0f)) {
        _pending += step.move / _gain;
        _pendingFrames = 0;
    }
    _sent = step.move;
    _lastTarget = target;
    _lastCharacter = character;
    _lastForward = view.forward;
    _seen = true;
    return step;
}

}  // namespace Dravel
