/*
 * Runs the attachment screen's weapon view: connecting lines that fade when their end point moves,
 * and a model and camera that follow the pointer and the focused attachment. Each frame the view
 * first eases the camera, towards the focus or back to its start pose, and shows or hides the
 * lines; then it handles the mouse and finally eases the model towards its wanted rotation. Input
 * changes only wanted values, and the easing turns them into motion. A line needs to be switched
 * on and given an end point before its setup call has any effect.
 */
#include "title/ui/modify_rotation_object.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

DESCRIBE(Dravel::ModifyLineController, Engine::Component, FIELDS(TargetTransform, _initAttachmentTransform),
         METHODS(SetupLine));
DESCRIBE(Dravel::ModifyRotationObject, Engine::Component,
         FIELDS(rotationSpeed, lerpSpeed, delay, SecondaryWeaponTransform, PrimaryWeaponTransform,
                SniperWeaponTransform, ModifyCamera, Target, SocketType, modifyLineControllers, _speed));

namespace Dravel {

namespace modify_rotation_object_cpp {

constexpr float kFadeSeconds = 0.15f;

// Limits follow factors and fade progress, so a long frame lands on the goal instead of shooting
// past it.
float Clamp01(float t)
{
    return std::clamp(t, 0.0f, 1.0f);
}

/// An angle taken into (-180, 180].
float Signed(float degrees)
{
    // fmod keeps the sign of its input, so both corrections are needed: 350 becomes -10, -270
    // becomes 90 and -180 becomes 180.
    float angle = std::fmod(degrees, 360.0f);
    if (angle > 180.0f)
        angle -= 360.0f;
    if (angle <= -180.0f)
        angle += 360.0f;
    return angle;
}

}  // namespace modify_rotation_object_cpp

void ModifyLineController::Start()
{
    _line = GetComponent<Engine::LineRenderer>();
    if (_line)
        _initialColor = _line->startColor;
}

void ModifyLineController::SetupLine()
{
    if (!_isOn || !TargetTransform)
        return;
    // Setup can be called before the component has started, so the line and its colour are fetched
    // here if they are still unknown.
    if (!_line)
        Start();
    if (_line) {
        _line->startColor = _initialColor;
        _line->endColor = _initialColor;
    }
    // CheckPositionAndFade measures movement from this point, so it has to be taken again whenever
    // a new rest place is wanted.
    _defaultInitTransform = TargetTransform->Position();
    _isAtDefaultPosition = true;
    _fading = false;
    SetLineRendererAlpha(1.0f);
}

void ModifyLineController::SetLineRendererAlpha(float alpha)
{
    if (!_line)
        return;
    _line->startColor.w = alpha;
    _line->endColor.w = alpha;
}

float ModifyLineController::Alpha() const
{
    return _line ? _line->startColor.w : 0.0f;
}

// Swaps the end point but leaves the rest place from the last SetupLine. A new target standing
// elsewhere therefore counts as moved away until SetupLine runs again.
void ModifyLineController::UpdateAttachmentWeaponTarget(const Engine::Ref<Engine::Transform>& target)
{
    TargetTransform = target;
}

void ModifyLineController::Update()
{
    if (!_line)
        return;
    // Indices 0 and 1 are written below, so the line must have at least two points.
    if (_line->PositionCount() < 2)
        _line->SetPositionCount(2);
    if (_initAttachmentTransform)
        _line->SetPosition(0, _initAttachmentTransform->Position());
    if (TargetTransform) {
        _line->SetPosition(1, TargetTransform->Position());
        // Checked before the fade advances, so a fade that starts here already takes its first
        // step in this frame.
        CheckPositionAndFade();
    }
    if (!_fading)
        return;
    _fadeElapsed += Engine::Time::DeltaTime();
    const float t = modify_rotation_object_cpp::Clamp01(_fadeElapsed / modify_rotation_object_cpp::kFadeSeconds);
    // After 0.06 s of the 0.15 s, t is 0.4, and a fade from 1 to 0 stands at 0.6. At the end the
    // goal is assigned directly, free of rounding.
    SetLineRendererAlpha(t >= 1.0f ? _fadeTo : _fadeFrom + (_fadeTo - _fadeFrom) * t);
    if (t >= 1.0f)
        _fading = false;
}

void ModifyLineController::CheckPositionAndFade()
{
    if (!TargetTransform)
        return;
    const glm::vec3 away = TargetTransform->Position() - _defaultInitTransform;
    // Compares squared lengths, which saves a square root; the limit matches a distance of about
    // 0.00001 units.
    const bool atRest = glm::dot(away, away) < 9.9999994e-11f;
    // Only a change between resting and moved starts a fade. Without this test the fade would
    // restart every frame and never get anywhere.
    if (atRest == _isAtDefaultPosition)
        return;
    _isAtDefaultPosition = atRest;
    FadeLineRenderer(atRest);
}

// A fade begins at its fixed end, not at the current alpha. If the end point returns halfway
// through a fade-out, alpha goes from about 0.5 to 0 and then climbs to the initial value.
void ModifyLineController::FadeLineRenderer(bool fadeIn)
{
    _fading = true;
    _fadeElapsed = 0.0f;
    _fadeFrom = fadeIn ? 0.0f : _initialColor.w;
    _fadeTo = fadeIn ? _initialColor.w : 0.0f;
    SetLineRendererAlpha(_fadeFrom);
}

// The values are distance, pitch in degrees and height above the focus. Kinds 1 and 3 share one
// framing.
ModifyRotationObject::Framing ModifyRotationObject::FramingOf(int socketType)
{
    switch (socketType) {
        case 0:
            return {0.3f, 18.0f, 0.09f};
        case 1:
        case 3:
            return {0.35f, -2.4f, -0.73f};
        case 2:
            return {0.3f, 17.0f, 0.075f};
        default:
            return {0.0f, 0.0f, 0.0f};
    }
}

void ModifyRotationObject::Start()
{
    _defaultRotation = Owner().GetTransform().Rotation();
    _wantedRotation = _defaultRotation;
    if (ModifyCamera) {
        const Engine::Transform& camera = ModifyCamera->Owner().GetTransform();
        _defaultCameraPosition = camera.Position();
        _defaultCameraRotation = camera.Rotation();
        _currentCameraPosition = _defaultCameraPosition;
        _currentCameraRotation = _defaultCameraRotation;
    }
}

// Sets a fixed pose rather than the rest rotation and leaves the wanted rotation alone, so after
// re-enabling, Update eases the model away from this pose.
void ModifyRotationObject::OnDisable()
{
    Owner().GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
}

// The camera's pose lives in the two current fields and is written out every frame, so moving the
// camera from elsewhere does not last.
void ModifyRotationObject::ApplyCamera()
{
    if (!ModifyCamera)
        return;
    Engine::Transform& camera = ModifyCamera->Owner().GetTransform();
    camera.SetPosition(_currentCameraPosition);
    camera.SetRotation(_currentCameraRotation);
}

void ModifyRotationObject::Update()
{
    namespace self = modify_rotation_object_cpp;
    const float dt = Engine::Time::DeltaTime();
    const std::size_t lines = std::min<std::size_t>(modifyLineControllers.size(), 5);
    if (Target) {
        const Framing framing = FramingOf(SocketType);
        // With a frame of 0.02 s and a lerpSpeed of 5, f is 0.1: a distance going from 0 to 0.3
        // reaches 0.03 in the first frame. These values must be eased before SwitchCameraPart,
        // which builds the camera pose from them.
        const float f = self::Clamp01(dt * lerpSpeed);
        _distance += (framing.distance - _distance) * f;
        _offsetX += (framing.pitch - _offsetX) * f;
        _offsetTopDown += (framing.height - _offsetTopDown) * f;
        SwitchCameraPart();
        for (std::size_t i = 0; i < lines; ++i)
            if (modifyLineControllers[i] && modifyLineControllers[i]->IsOn())
                modifyLineControllers[i]->Owner().SetActive(false);
    } else {
        const float f = self::Clamp01(dt * _speed * 2.0f);
        _currentCameraPosition += (_defaultCameraPosition - _currentCameraPosition) * f;
        _currentCameraRotation = Engine::Rotation::Slerp(_currentCameraRotation, _defaultCameraRotation, f);
        ApplyCamera();
        // Makes the next focus start with an eased move instead of a jump.
        _isLerp = true;
        for (std::size_t i = 0; i < lines; ++i)
            if (modifyLineControllers[i])
                modifyLineControllers[i]->Owner().SetActive(modifyLineControllers[i]->IsOn());
    }

    const glm::vec3 mouse = Engine::Input::MousePosition();
    if (Engine::Input::GetMouseButtonDown(0)) {
        _isDrag = true;
        // Starting from the press position makes the first drag step zero. The press also cancels
        // both a pending return and one already under way.
        _lastPositionMouse = {mouse.x, mouse.y};
        _isDefaultRotate = false;
        _returnIn = -1.0f;
    }
    if (Engine::Input::GetMouseButtonUp(0)) {
        _isDrag = false;
        ResetRotationAfterDelay();
    }
    // A release in this frame is counted down at once, so with a delay of 0 and a non-zero frame
    // time the return begins in the same frame.
    if (_returnIn >= 0.0f) {
        _returnIn -= dt;
        if (_returnIn < 0.0f)
            _isDefaultRotate = true;
    }
    if (_isDrag) {
        RotateWithMouse();
        _valueClickRotationY += Engine::Input::GetAxis("Mouse X") * _speed;
    }
    Engine::Transform& model = Owner().GetTransform();
    // The flag stays set until the next press, and the return runs at twice the normal rate.
    if (_isDefaultRotate) {
        _wantedRotation = _defaultRotation;
        model.SetRotation(Engine::Rotation::Lerp(model.Rotation(), _wantedRotation, dt * lerpSpeed * 2.0f));
    } else
        model.SetRotation(Engine::Rotation::Lerp(model.Rotation(), _wantedRotation, dt * lerpSpeed));
}

void ModifyRotationObject::ResetRotationAfterDelay()
{
    // A negative delay is raised to 0, because a value below 0 means that no return is pending.
    _returnIn = std::max(0.0f, delay);
}

void ModifyRotationObject::RotateWithMouse()
{
    namespace self = modify_rotation_object_cpp;
    const glm::vec3 mouse = Engine::Input::MousePosition();
    const float dt = Engine::Time::DeltaTime();
    // With rotationSpeed 10 and a frame of 0.02 s, a move of 10 pixels turns the model by 2
    // degrees.
    const float dy = (mouse.y - _lastPositionMouse.y) * rotationSpeed * dt;
    const float dx = (mouse.x - _lastPositionMouse.x) * rotationSpeed * dt;
    if (Target) {
        // With a focus, vertical movement alone turns the model, about its own z axis since the
        // turn is multiplied on the right.
        const glm::quat turned = _wantedRotation * Engine::Rotation::Euler(0.0f, 0.0f, dy);
        const glm::vec3 euler = Engine::Rotation::EulerAngles(turned);
        // Signed has to come before the clamp: an angle reported as 350 means -10, but clamped
        // directly it would become 30.
        _wantedRotation = Engine::Rotation::Euler(euler.x, euler.y, std::clamp(self::Signed(euler.z), -30.0f, 30.0f));
    } else {
        // Multiplying on the left turns about the fixed axes. Yaw is free, x is held at 0 and z
        // stays within 30 degrees either way.
        const glm::quat turned = Engine::Rotation::Euler(0.0f, -dx, dy) * _wantedRotation;
        const glm::vec3 euler = Engine::Rotation::EulerAngles(turned);
        _wantedRotation = Engine::Rotation::Euler(0.0f, euler.y, std::clamp(self::Signed(euler.z), -30.0f, 30.0f));
    }
    _lastPositionMouse = {mouse.x, mouse.y};
}

void ModifyRotationObject::SwitchCameraPart()
{
    namespace self = modify_rotation_object_cpp;
    if (!Target)
        return;
    const float dt = Engine::Time::DeltaTime();
    const glm::vec3 focus = Target->Position();
    const glm::vec3 direction = Engine::Rotation::Euler(0.0f, _valueClickRotationY, 0.0f) * glm::vec3(0, 0, 1);
    const glm::vec3 from = focus - direction * _distance;
    // Both points share the same height, so this supplies the heading; the pitch comes from
    // _offsetX instead. The rotation is applied without position easing.
    const glm::vec3 look = Engine::Rotation::EulerAngles(Engine::Rotation::LookRotation(focus - from));
    _currentCameraRotation = Engine::Rotation::Euler(_offsetX, look.y, look.z);
    _wantedCameraPosition = {from.x, focus.y + _offsetTopDown, from.z};
    // _defaultTransformTarget still names the previous focus until the camera arrives, so a switch
    // keeps easing. With no previous focus and no easing under way, the camera jumps straight to
    // its place.
    if (_defaultTransformTarget && _defaultTransformTarget != Target)
        _isLerp = true;
    else if (!_isLerp)
        _currentCameraPosition = _wantedCameraPosition;
    const float f = self::Clamp01(dt * _speed * 2.0f);
    if (_isLerp) {
        // Cleared on each easing frame, so drag turns don't pile up before the camera has settled.
        _valueClickRotationY = 0.0f;
        _currentCameraPosition += (_wantedCameraPosition - _currentCameraPosition) * f;
        if (glm::distance(_currentCameraPosition, _wantedCameraPosition) < 0.01f) {
            _isLerp = false;
            _defaultTransformTarget = Target;
        }
    }
    // While easing, this is a second step in the same frame: with f = 0.2 the remaining gap
    // shrinks to 0.64 of its size. After a direct jump the gap is zero and nothing moves.
    _currentCameraPosition += (_wantedCameraPosition - _currentCameraPosition) * f;
    ApplyCamera();
}

}  // namespace Dravel
