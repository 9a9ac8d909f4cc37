/*
 * Runs the gameplay camera as a rig copied from a template and passes the camera properties on to
 * it. Init makes the rig, Update hands it the transform to follow and switches other main cameras
 * off, and OnDestroy removes the rig and switches those cameras back on. SetData has to come
 * before Init, which reads the template once. Until a rig exists, getters return fallbacks and
 * setters drop their value.
 */
#include "client/control/camera/default_gameplay_camera_controller.h"

#include "client/control/camera/follow_camera_controls.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "game/entities/player/base_player_character_entity.h"

DESCRIBE(Korvane::DefaultGameplayCameraController, Engine::Component,
         FIELDS(gameplayCameraPrefab, aimAssistPlayer, aimAssistMonster, aimAssistBuilding, aimAssistHarvestable));

namespace Korvane {

void DefaultGameplayCameraController::Init()
{
    if (!gameplayCameraPrefab) {
        Engine::Log::Warning("DefaultGameplayCameraController",
                             "`gameplayCameraPrefab` is empty, `DefaultGameplayCameraController` component is "
                             "disabling.");
        // _cameraControls stays empty on this path, and the other methods test it before use, so
        // the controller can still be called.
        SetEnabled(false);
        return;
    }
    _cameraControls = Engine::Ref<FollowCameraControls>(Engine::Instantiate(*gameplayCameraPrefab));
    // A rig kept switched off inside a controller template is switched on in its copy.
    _cameraControls->Owner().SetActive(true);
}

// Just stores the values. A call after Init changes the template field but leaves the rig already
// made as it is.
void DefaultGameplayCameraController::SetData(Engine::Ref<FollowCameraControls> cameraPrefab, bool player, bool monster,
                                              bool building, bool harvestable)
{
    gameplayCameraPrefab = std::move(cameraPrefab);
    aimAssistPlayer = player;
    aimAssistMonster = monster;
    aimAssistBuilding = building;
    aimAssistHarvestable = harvestable;
}

void DefaultGameplayCameraController::Setup(BasePlayerCharacterEntity& characterEntity)
{
    _playerCharacterEntity = Engine::Ref<BasePlayerCharacterEntity>(characterEntity);
}

// Lets go of the character but keeps the rig, so a later Setup can reuse it. The next Update
// passes the empty transform on, and the rig stops having a target.
void DefaultGameplayCameraController::Desetup(BasePlayerCharacterEntity&)
{
    _playerCharacterEntity = nullptr;
    _followingEntityTransform = nullptr;
}

void DefaultGameplayCameraController::OnDestroy()
{
    if (_cameraControls)
        Engine::Destroy(_cameraControls->Owner());
    // Restores just the cameras this controller switched off; one that was already off was not
    // recorded and stays off. Entries whose camera has gone are skipped.
    for (const Engine::Ref<Engine::Camera>& camera : _standInCameras)
        if (camera)
            camera->SetEnabled(true);
    _standInCameras.clear();
}

void DefaultGameplayCameraController::Update()
{
    // The target is copied over on each update, so a transform given to
    // SetFollowingEntityTransform reaches the rig at the next one, even if it was set before the
    // rig existed.
    if (_cameraControls)
        _cameraControls->target = _followingEntityTransform;
    // Repeated on each update so that a main camera which appears later, for example with a newly
    // loaded scene, is switched off as well.
    StandInCamerasAside();
}

// A scene keeps a main camera of its own for when nobody plays in it. Left on beside the rig it draws the whole scene
// a second time, and being found first as the main camera, it is the one that nameplates and aim project through.
void DefaultGameplayCameraController::StandInCamerasAside()
{
    const Engine::Ref<Engine::Camera> rig =
        _cameraControls ? _cameraControls->targetCamera : Engine::Ref<Engine::Camera>();
    // Without a working rig camera the others are left alone, since switching them off would leave
    // nothing to draw the scene.
    if (!rig || !rig->IsActiveAndEnabled())
        return;
    for (const Engine::Ref<Engine::Camera>& camera : Engine::Camera::AllCameras()) {
        // Testing Enabled keeps a camera that is already off from being recorded again on each
        // update. The tag test spares cameras with another job, such as one that draws into a
        // texture, as long as they are not tagged as main.
        if (!camera || camera.Get() == rig.Get() || !camera->Enabled() || !camera->Owner().CompareTag("MainCamera"))
            continue;
        camera->SetEnabled(false);
        _standInCameras.push_back(camera);
    }
}

Engine::Ref<Engine::Camera> DefaultGameplayCameraController::Camera() const
{
    return _cameraControls ? _cameraControls->targetCamera : Engine::Ref<Engine::Camera>();
}

Engine::Ref<Engine::Transform> DefaultGameplayCameraController::CameraTransform() const
{
    return _cameraControls ? _cameraControls->CacheCameraTransform() : Engine::Ref<Engine::Transform>();
}

glm::vec3 DefaultGameplayCameraController::TargetOffset() const
{
    return _cameraControls ? _cameraControls->targetOffset : glm::vec3(0.0f);
}

void DefaultGameplayCameraController::SetTargetOffset(glm::vec3 value)
{
    if (_cameraControls)
        _cameraControls->targetOffset = value;
}

// Zero here means that there is no camera, either because the rig is missing or because it has no
// target camera; it is not a usable angle. The two clip plane getters work the same way.
float DefaultGameplayCameraController::CameraFov() const
{
    const Engine::Ref<Engine::Camera> camera = Camera();
    return camera ? camera->fieldOfView : 0.0f;
}

// A value set without a camera is not remembered: SetCameraFov(60) before Init has no effect, and
// CameraFov still returns 0. Set it again once the rig exists.
void DefaultGameplayCameraController::SetCameraFov(float value)
{
    if (const Engine::Ref<Engine::Camera> camera = Camera())
        camera->fieldOfView = value;
}

float DefaultGameplayCameraController::CameraNearClipPlane() const
{
    const Engine::Ref<Engine::Camera> camera = Camera();
    return camera ? camera->nearClipPlane : 0.0f;
}

void DefaultGameplayCameraController::SetCameraNearClipPlane(float value)
{
    if (const Engine::Ref<Engine::Camera> camera = Camera())
        camera->nearClipPlane = value;
}

float DefaultGameplayCameraController::CameraFarClipPlane() const
{
    const Engine::Ref<Engine::Camera> camera = Camera();
    return camera ? camera->farClipPlane : 0.0f;
}

void DefaultGameplayCameraController::SetCameraFarClipPlane(float value)
{
    if (const Engine::Ref<Engine::Camera> camera = Camera())
        camera->farClipPlane = value;
}

// The plain forwarded fields of the camera: a getter that reads the default without a camera, a setter that does
// nothing then.
#define KORVANE_FORWARD_CAMERA_FIELD(Type, Getter, Setter, field, fallback) \
    Type DefaultGameplayCameraController::Getter() const                    \
    {                                                                       \
        return _cameraControls ? _cameraControls->field : fallback;         \
    }                                                                       \
    void DefaultGameplayCameraController::Setter(Type value)                \
    {                                                                       \
        if (_cameraControls)                                                \
            _cameraControls->field = value;                                 \
    }

// The last argument is what the getter returns without a rig. CurrentZoomDistance is the one whose
// field has a different name, zoomDistance. The values are stored as given, with no check between
// them: a minimum of 10 beside a maximum of 5 is accepted here.
KORVANE_FORWARD_CAMERA_FIELD(float, MinZoomDistance, SetMinZoomDistance, minZoomDistance, 0.0f)
KORVANE_FORWARD_CAMERA_FIELD(float, MaxZoomDistance, SetMaxZoomDistance, maxZoomDistance, 0.0f)
KORVANE_FORWARD_CAMERA_FIELD(float, CurrentZoomDistance, SetCurrentZoomDistance, zoomDistance, 0.0f)
KORVANE_FORWARD_CAMERA_FIELD(bool, EnableWallHitSpring, SetEnableWallHitSpring, enableWallHitSpring, false)
KORVANE_FORWARD_CAMERA_FIELD(bool, UpdateRotation, SetUpdateRotation, updateRotation, false)
KORVANE_FORWARD_CAMERA_FIELD(bool, UpdateRotationX, SetUpdateRotationX, updateRotationX, false)
KORVANE_FORWARD_CAMERA_FIELD(bool, UpdateRotationY, SetUpdateRotationY, updateRotationY, false)
KORVANE_FORWARD_CAMERA_FIELD(bool, UpdateZoom, SetUpdateZoom, updateZoom, false)

#undef KORVANE_FORWARD_CAMERA_FIELD

}  // namespace Korvane
