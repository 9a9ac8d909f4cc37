/*
 * Turns axis input into pitch, yaw and zoom for the base camera to place. Update adds input to
 * three velocities and applies them to xRotation, yRotation and zoomDistance; LateUpdate lets aim
 * assist adjust the angles, places the camera, then tilts it by the recoil. Recoil touches only
 * the transform, so it never enters the stored angles or the saved preferences.
 */
#include "client/control/camera/follow_camera_controls.h"

#include "client/control/input/input_manager.h"

#include "engine/base/describe.h"
#include "engine/base/maths.h"
#include "engine/base/time.h"
#include "engine/base/vector_maths.h"
#include "engine/device/preferences.h"
#include "engine/scene/transform.h"

DESCRIBE(Korvane::FollowCameraControls, Korvane::FollowCamera,
         FIELDS(xRotationAxisName, yRotationAxisName, zoomAxisName, updateRotation, updateRotationX, updateRotationY,
                updateZoom, limitXRotation, minXRotation, maxXRotation, smoothRotateX, rotateXDeacceleration,
                limitYRotation, minYRotation, maxYRotation, smoothRotateY, rotateYDeacceleration, startXRotation,
                startYRotation, rotationSpeed, rotationSpeedScale, limitZoomDistance, minZoomDistance, maxZoomDistance,
                smoothZoom, zoomDeacceleration, startZoomDistance, zoomSpeed, zoomSpeedScale, enableAimAssist,
                enableAimAssistX, enableAimAssistY, aimAssistRadius, aimAssistMinDistanceFromFollowingTarget,
                aimAssistDistance, aimAssistLayerMask, aimAssistObstacleLayerMask, aimAssistXSpeed, aimAssistYSpeed,
                aimAssistMaxAngleFromFollowingTarget, recoilReturnSpeed, recoilSmoothing, isSaveCamera,
                savePrefsPrefix));

namespace Korvane {

// Wraps by one turn only, so 370 becomes 10, while 800 becomes 440 and is then cut to max. The
// wrap comes before the clamp, so limits apply to the wrapped angle.
float FollowCameraControls::ClampAngleBetweenMinAndMax(float angle, float min, float max)
{
    if (angle < -360.0f)
        angle += 360.0f;
    if (angle > 360.0f)
        angle -= 360.0f;
    return Engine::Maths::Clamp(angle, min, max);
}

// Successive calls add up in the target tilt; the visible tilt catches up with it in ApplyRecoil.
void FollowCameraControls::Recoil(float x, float y, float z)
{
    _targetRecoilRotation += glm::vec3(x, y, z);
}

void FollowCameraControls::Start()
{
    xRotation = startXRotation;
    yRotation = startYRotation;
    zoomDistance = startZoomDistance;
    if (!isSaveCamera)
        return;
    // The start values set above serve as the defaults for keys that have not been saved yet.
    const Engine::Preferences& preferences = Engine::Preferences::Shared();
    xRotation = preferences.GetFloat(XRotationSaveKey(), xRotation);
    yRotation = preferences.GetFloat(YRotationSaveKey(), yRotation);
    zoomDistance = preferences.GetFloat(ZoomDistanceSaveKey(), zoomDistance);
}

void FollowCameraControls::SaveCamera()
{
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    preferences.SetFloat(XRotationSaveKey(), xRotation);
    preferences.SetFloat(YRotationSaveKey(), yRotation);
    preferences.SetFloat(ZoomDistanceSaveKey(), zoomDistance);
    preferences.Save();
}

void FollowCameraControls::Update()
{
    // Saving comes before this frame's input, so the stored values are those the previous frame
    // ended with, including aim assist turns and any zoom that the placement changed.
    if (isSaveCamera)
        SaveCamera();
    ReadInput(Engine::Time::DeltaTime());
}

void FollowCameraControls::ReadInput(float deltaTime)
{
    // updateRotation enables both axes, while the X and Y flags enable one each. The velocity is
    // in degrees per frame, not per second: an axis value of 0.5 at speed 5 and scale 1 adds 2.5.
    if (updateRotation || updateRotationX)
        _xRotationVelocity += InputManager::GetAxis(xRotationAxisName, false) * rotationSpeed * rotationSpeedScale;
    xRotation -= _xRotationVelocity;
    xRotation = limitXRotation ? ClampAngleBetweenMinAndMax(xRotation, minXRotation, maxXRotation)
                               : ClampAngleBetweenMinAndMax(xRotation, -360.0f, 360.0f);

    if (updateRotation || updateRotationY)
        _yRotationVelocity += InputManager::GetAxis(yRotationAxisName, false) * rotationSpeed * rotationSpeedScale;
    yRotation += _yRotationVelocity;
    yRotation = limitYRotation ? ClampAngleBetweenMinAndMax(yRotation, minYRotation, maxYRotation)
                               : ClampAngleBetweenMinAndMax(yRotation, -360.0f, 360.0f);

    if (updateZoom)
        _zoomVelocity += InputManager::GetAxis(zoomAxisName, false) * zoomSpeed * zoomSpeedScale;
    zoomDistance += _zoomVelocity;
    if (limitZoomDistance) {
        // Dropping the velocity at a limit keeps leftover inertia from pressing on against it, so
        // input the other way takes effect at once.
        if (zoomDistance < minZoomDistance) {
            zoomDistance = minZoomDistance;
            _zoomVelocity = 0.0f;
        }
        if (zoomDistance > maxZoomDistance) {
            zoomDistance = maxZoomDistance;
            _zoomVelocity = 0.0f;
        }
    }

    // Without smoothing the velocity lasts a single frame, so the camera stops with the input.
    // With it, a deceleration of 10 and a 0.02 s frame remove a fifth: 2.5 becomes 2.0. Clamp01
    // keeps a long frame from overshooting past zero.
    _xRotationVelocity = smoothRotateX
                             ? Engine::Maths::LerpAngle(_xRotationVelocity, 0.0f,
                                                        Engine::Maths::Clamp01(deltaTime * rotateXDeacceleration))
                             : 0.0f;
    _yRotationVelocity = smoothRotateY
                             ? Engine::Maths::LerpAngle(_yRotationVelocity, 0.0f,
                                                        Engine::Maths::Clamp01(deltaTime * rotateYDeacceleration))
                             : 0.0f;
    _zoomVelocity =
        smoothZoom ? Engine::Maths::Lerp(_zoomVelocity, 0.0f, Engine::Maths::Clamp01(deltaTime * zoomDeacceleration))
                   : 0.0f;
}

// The order matters: aim assist must change the angles before PlaceCamera reads them, and recoil
// must come last because PlaceCamera overwrites the camera's rotation.
void FollowCameraControls::LateUpdate()
{
    const float deltaTime = Engine::Time::DeltaTime();
    UpdateAimAssist(deltaTime);
    PlaceCamera(deltaTime);
    ApplyRecoil(deltaTime);
}

// Works in two stages: the target tilt decays to zero while the current tilt chases it, which
// softens the kick. With the default speeds and both time steps at 0.02 s, a target of 10 falls to
// 9.6 and the current tilt rises from 0 to 1.152.
void FollowCameraControls::ApplyRecoil(float deltaTime)
{
    _targetRecoilRotation = Engine::Maths::Lerp(_targetRecoilRotation, glm::vec3(0.0f),
                                                Engine::Maths::Clamp01(deltaTime * recoilReturnSpeed));
    _currentRecoilRotation =
        Engine::Maths::Lerp(_currentRecoilRotation, _targetRecoilRotation,
                            Engine::Maths::Clamp01(Engine::Time::FixedDeltaTime() * recoilSmoothing));
    // Adding to the transform's angles does not pile up over frames, since PlaceCamera has just
    // set them afresh.
    if (CacheCameraTransform())
        CacheCameraTransform()->SetEulerAngles(CacheCameraTransform()->EulerAngles() + _currentRecoilRotation);
}

}  // namespace Korvane
