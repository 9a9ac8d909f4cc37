/*
 * Turns look and zoom input into the pose of a follow-target object and the distance of a
 * third-person virtual camera. Setup binds the character and finds the real camera through the
 * brain; Step does nothing until a followed transform is set too. Update runs Step, which adds
 * axis and gyroscope input to _pitch and _yaw, clamps the pitch by the character's state, poses
 * the target and eases the distance toward _zoom. Lens, offset and distance accessors work
 * directly on the virtual camera, so no second copy of those values is kept here.
 */
#include "client/control/camera/rig_gameplay_camera_controller.h"

#include "client/control/input/input_manager.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/ui/items/gyroscope_toggles.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/maths.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/movement_state.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <cmath>

DESCRIBE(Korvane::CameraRig::RigGameplayCameraController, Engine::Component,
         FIELDS(brain, virtualCamera, pitchAxisName, pitchRotateSpeed, pitchRotateSpeedScale, pitchBottomClamp,
                pitchTopClamp, pitchBottomClampForCrouch, pitchTopClampForCrouch, pitchBottomClampForCrawl,
                pitchTopClampForCrawl, pitchBottomClampForSwim, pitchTopClampForSwim, yawAxisName, yawRotateSpeed,
                yawRotateSpeedScale, zoomAxisName, zoomSpeed, zoomSpeedScale, zoomSmoothTime, zoomMin, zoomMax));

namespace Korvane::CameraRig {

// Finds the whole number of turns whose shifted range lies nearest the angle, then clamps into
// that range. For -200 in -30..70, centre is -160, floor(-40 / 360) is -1 and turns is -360; the
// range becomes -390..-290 and the result is -290, the same direction as 70.
float RigGameplayCameraController::ClampPitch(float angle, float min, float max)
{
    const float centre = (min + max) / 2.0f - 180.0f;
    const float turns = 360.0f * std::floor((angle - centre) / 360.0f);
    return Engine::Maths::Clamp(angle, min + turns, max + turns);
}

Engine::Ref<ShooterPlayerCharacterController> RigGameplayCameraController::Controller() const
{
    return GetComponent<ShooterPlayerCharacterController>();
}

// Gives null until Setup has found a third-person follow body, and again if the body kind changes
// later. Callers must test the result: getters then answer zero or false, and setters drop the
// value. The pointer leads into the virtual camera, so it is fetched anew for each use.
Engine::ThirdPersonFollow* RigGameplayCameraController::FollowComponent() const
{
    if (!_hasFollowComponent || !virtualCamera || virtualCamera->bodyKind != Engine::CameraBody::ThirdPersonFollow)
        return nullptr;
    return &virtualCamera->body;
}

Engine::Ref<Engine::Transform> RigGameplayCameraController::CameraTransform() const
{
    return _camera ? Engine::Ref<Engine::Transform>(_camera->GetTransform()) : Engine::Ref<Engine::Transform>();
}

glm::vec3 RigGameplayCameraController::TargetOffset() const
{
    const Engine::ThirdPersonFollow* follow = FollowComponent();
    return follow ? follow->shoulderOffset : glm::vec3(0.0f);
}

void RigGameplayCameraController::SetTargetOffset(glm::vec3 value)
{
    if (Engine::ThirdPersonFollow* follow = FollowComponent())
        follow->shoulderOffset = value;
}

float RigGameplayCameraController::CameraFov() const
{
    return virtualCamera ? virtualCamera->lens.fieldOfView : 0.0f;
}

void RigGameplayCameraController::SetCameraFov(float value)
{
    if (virtualCamera)
        virtualCamera->lens.fieldOfView = value;
}

float RigGameplayCameraController::CameraNearClipPlane() const
{
    return virtualCamera ? virtualCamera->lens.nearClipPlane : 0.0f;
}

void RigGameplayCameraController::SetCameraNearClipPlane(float value)
{
    if (virtualCamera)
        virtualCamera->lens.nearClipPlane = value;
}

float RigGameplayCameraController::CameraFarClipPlane() const
{
    return virtualCamera ? virtualCamera->lens.farClipPlane : 0.0f;
}

void RigGameplayCameraController::SetCameraFarClipPlane(float value)
{
    if (virtualCamera)
        virtualCamera->lens.farClipPlane = value;
}

float RigGameplayCameraController::CurrentZoomDistance() const
{
    const Engine::ThirdPersonFollow* follow = FollowComponent();
    return follow ? follow->cameraDistance : 0.0f;
}

// Moves only the body's present distance. _zoom stays as it was, so later steps ease from this
// value back toward it.
void RigGameplayCameraController::SetCurrentZoomDistance(float value)
{
    if (Engine::ThirdPersonFollow* follow = FollowComponent())
        follow->cameraDistance = value;
}

bool RigGameplayCameraController::EnableWallHitSpring() const
{
    const Engine::ThirdPersonFollow* follow = FollowComponent();
    return follow && follow->cameraCollisionFilter != 0;
}

// The collision filter itself is the on/off state: 0 means off, and switching on puts back the
// filter that Setup saved. If the saved filter is 0, the spring stays off either way.
void RigGameplayCameraController::SetEnableWallHitSpring(bool value)
{
    if (Engine::ThirdPersonFollow* follow = FollowComponent())
        follow->cameraCollisionFilter = value ? _defaultCameraCollisionFilter : 0u;
}

bool RigGameplayCameraController::EnableGyroscopeFull() const
{
    return GyroscopEnabledToggle::IsGyroscopeFull();
}

bool RigGameplayCameraController::EnableGyroscopeScopeOnly() const
{
    return GyroscopEnabledToggle::IsGyroscopeScopeOnly();
}

bool RigGameplayCameraController::GyroscopeInvertAxis() const
{
    return GyroscopeInvertEnabledToggle::IsInvert();
}

void RigGameplayCameraController::Init()
{
    GyroscopEnabledToggle::Load();
    GyroscopeInvertEnabledToggle::Load();
}

void RigGameplayCameraController::Setup(BasePlayerCharacterEntity& characterEntity)
{
    _playerCharacterEntity = Engine::Ref<BasePlayerCharacterEntity>(characterEntity);
    _camera = brain ? brain->GetComponent<Engine::Camera>() : Engine::Ref<Engine::Camera>();
    // The character and camera are already stored when this check fails, so a failed Setup loses
    // only what goes through FollowComponent; Step can still turn the target.
    _hasFollowComponent = virtualCamera && virtualCamera->bodyKind == Engine::CameraBody::ThirdPersonFollow;
    if (!_hasFollowComponent) {
        Engine::Log::Error("RigGameplayCameraController",
                           "{}: the rig's virtual camera needs a third-person follow body", Owner().Name());
        return;
    }
    _defaultCameraCollisionFilter = virtualCamera->body.cameraCollisionFilter;
}

// Dropping the followed transform is what stops Step. The target object is kept for a later Setup,
// until OnDestroy.
void RigGameplayCameraController::Desetup(BasePlayerCharacterEntity& characterEntity)
{
    _playerCharacterEntity = {};
    _followingEntityTransform = {};
}

void RigGameplayCameraController::Update()
{
    Step(Engine::Time::DeltaTime());
}

void RigGameplayCameraController::OnDestroy()
{
    // This controller created the target, so it must destroy it too; the reference is empty if no
    // step ever had something to follow.
    if (_cameraTarget)
        Engine::Destroy(*_cameraTarget);
}

// Both outputs get the standard limits first, so they are set even with no playing character.
// Water is tested before the extra state: a character crouching under water gets the swim limits.
void RigGameplayCameraController::ChoosePitchLimits(float& bottom, float& top) const
{
    bottom = pitchBottomClamp;
    top = pitchTopClamp;
    const Engine::Ref<BasePlayerCharacterEntity> character = GameInstance::PlayingCharacterEntity();
    if (!character)
        return;
    if (MovementStateExtensions::Has(character->MovementState(), MovementState::IsUnderWater)) {
        bottom = pitchBottomClampForSwim;
        top = pitchTopClampForSwim;
    } else if (character->ExtraMovementState() == ExtraMovementState::IsCrouching) {
        bottom = pitchBottomClampForCrouch;
        top = pitchTopClampForCrouch;
    } else if (character->ExtraMovementState() == ExtraMovementState::IsCrawling) {
        bottom = pitchBottomClampForCrawl;
        top = pitchTopClampForCrawl;
    }
}

void RigGameplayCameraController::ReadGyroscope()
{
    // Beside the default player controller there is no shooter controller, which counts as not zoomed.
    const Engine::Ref<ShooterPlayerCharacterController> controller = Controller();
    const bool zoomed = controller && controller->IsZoom();
    _gyroscopeWanted = EnableGyroscopeFull() || (EnableGyroscopeScopeOnly() && zoomed);
    if (!_gyroscopeWanted)
        return;
    // The scale starts at 0, and 0 or less counts as 1, so the gyroscope works before a scale is
    // set.
    const float scale = _cameraRotationGyroscopeSpeedScale > 0.0f ? _cameraRotationGyroscopeSpeedScale : 1.0f;
    const glm::vec3 rate = Engine::Input::GyroRotationRate();
    _pitch -= rate.x * scale;
    _yaw -= rate.y * scale;
}

void RigGameplayCameraController::Step(float deltaTime)
{
    if (!_followingEntityTransform)
        return;
    if (!_cameraTarget)
        _cameraTarget = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("__RigCameraTarget"));
    if (virtualCamera)
        virtualCamera->follow = Engine::Ref<Engine::Transform>(_cameraTarget->GetTransform());

    float bottom = 0.0f;
    float top = 0.0f;
    ChoosePitchLimits(bottom, top);

    const float scale = _cameraRotationSpeedScale > 0.0f ? _cameraRotationSpeedScale : 1.0f;
    // Either the common flag or the flag for one axis is enough. With speed 4, both scales 1 and
    // an axis value of 0.5, _pitch falls by 2.
    if (_updateRotation || _updateRotationX)
        _pitch -= scale * pitchRotateSpeed * InputManager::GetAxis(pitchAxisName, false) * pitchRotateSpeedScale;
    if (_updateRotation || _updateRotationY)
        _yaw += scale * InputManager::GetAxis(yawAxisName, false) * yawRotateSpeed * yawRotateSpeedScale;
    ReadGyroscope();
    // Clamping comes after both input sources and runs even when rotation input is off, so a
    // change of state or an outside SetPitch is brought within the limits on the next step. Yaw
    // has no limit.
    _pitch = ClampPitch(_pitch, bottom, top);

    Engine::Transform& target = _cameraTarget->GetTransform();
    target.SetRotation(Engine::Rotation::Euler(_pitch, _yaw, 0.0f));
    target.SetPosition(_followingEntityTransform->Position());

    if (_updateZoom)
        _zoom += InputManager::GetAxis(zoomAxisName, false) * zoomSpeed * zoomSpeedScale;
    // Clamped outside the condition so that new zoom limits apply even with zoom input off. _zoom
    // starts at 0, so with the default limits the first step raises it to 2.
    _zoom = Engine::Maths::Clamp(_zoom, zoomMin, zoomMax);
    // _zoomVelocity carries the easing speed from one step to the next and must not be reset
    // between them. INFINITY sets no top speed.
    if (Engine::ThirdPersonFollow* follow = FollowComponent())
        follow->cameraDistance = Engine::Maths::SmoothDamp(follow->cameraDistance, _zoom, _zoomVelocity, zoomSmoothTime,
                                                           INFINITY, deltaTime);
}

}  // namespace Korvane::CameraRig
