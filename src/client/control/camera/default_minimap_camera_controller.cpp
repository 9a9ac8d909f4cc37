/*
 * Runs the minimap camera as a rig copied from a template and drawn into a texture. Init makes the
 * rig and, if needed, its render texture; Update then passes on the transform to follow and sets
 * the yaw according to the player's rotation setting. The two followed transforms arrive through
 * their setters, and Desetup clears both while the rig stays for the next character.
 */
#include "client/control/camera/default_minimap_camera_controller.h"

#include "client/control/camera/follow_camera_controls.h"
#include "client/control/camera/minimap_rotation_setting.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"

#include <optional>

DESCRIBE(Korvane::DefaultMinimapCameraController, Engine::Component, FIELDS(minimapCameraPrefab, renderTextureSize));

namespace Korvane {

void DefaultMinimapCameraController::SetData(Engine::Ref<FollowCameraControls> cameraPrefab)
{
    minimapCameraPrefab = std::move(cameraPrefab);
}

void DefaultMinimapCameraController::Init()
{
    // Without a template no rig is made, and Update, Camera and CameraTransform cope with that by
    // testing _cameraControls.
    if (!minimapCameraPrefab) {
        Engine::Log::Warning("DefaultMinimapCameraController",
                             "`minimapCameraPrefab` is empty, `DefaultMinimapCameraController` component is "
                             "disabling.");
        SetEnabled(false);
        return;
    }
    _cameraControls = Engine::Ref<FollowCameraControls>(Engine::Instantiate(*minimapCameraPrefab));
    // A rig kept switched off inside a controller template is switched on in its copy.
    _cameraControls->Owner().SetActive(true);
    // A camera without a target draws straight onto the screen, under the HUD.
    const Engine::Ref<Engine::Camera> camera = Camera();
    // A target texture set in the template is kept, so renderTextureSize counts only when there is
    // none.
    if (camera && !camera->targetTexture) {
        // Raises each side to at least one pixel, as a texture cannot have an empty side: (0, 256)
        // becomes (1, 256).
        const glm::ivec2 size = glm::max(renderTextureSize, glm::ivec2(1));
        camera->targetTexture = Engine::TextureAsset::MakeRenderTexture(size.x, size.y, true);
        camera->targetTexture->Texture()->SetName("__minimap");
    }
}

void DefaultMinimapCameraController::Setup(BasePlayerCharacterEntity&) {}

void DefaultMinimapCameraController::Desetup(BasePlayerCharacterEntity&)
{
    _followingEntityTransform = nullptr;
    _followingGameplayCameraTransform = nullptr;
}

void DefaultMinimapCameraController::OnDestroy()
{
    if (_cameraControls)
        Engine::Destroy(_cameraControls->Owner());
}

void DefaultMinimapCameraController::Update()
{
    if (!_cameraControls)
        return;
    // Assigned before the mode is looked at, so the position follows the character even when the
    // yaw is left alone.
    _cameraControls->target = _followingEntityTransform;
    // A mode that follows a transform keeps the yaw it has while that transform is missing (before the first
    // binding and after Desetup).
    std::optional<float> yaw;
    switch (MinimapRotationSetting::CameraRotationMode()) {
        case MinimapRotationSetting::ECameraRotationMode::FollowGameplayCameraRotation:
            if (_followingGameplayCameraTransform)
                yaw = _followingGameplayCameraTransform->EulerAngles().y;
            break;
        case MinimapRotationSetting::ECameraRotationMode::FollowCharacterRotation:
            if (_followingEntityTransform)
                yaw = _followingEntityTransform->EulerAngles().y;
            break;
        // Needs no transform, so this mode sets its yaw even after Desetup.
        case MinimapRotationSetting::ECameraRotationMode::LockRotation:
            yaw = static_cast<float>(MinimapRotationSetting::LockYRotation());
            break;
        // An unknown mode leaves the yaw and its limits as they were.
        default:
            return;
    }
    // Tests whether a yaw was found, not its value, so a yaw of 0 is still applied.
    if (!yaw)
        return;
    // Limits and current value are set together, which leaves the rig a range of zero width: for a
    // yaw of 90 all three are 90. Setting yRotation alone would leave it outside the limits of the
    // previous yaw.
    _cameraControls->minYRotation = *yaw;
    _cameraControls->maxYRotation = *yaw;
    _cameraControls->yRotation = *yaw;
}

Engine::Ref<Engine::Camera> DefaultMinimapCameraController::Camera() const
{
    return _cameraControls ? _cameraControls->targetCamera : Engine::Ref<Engine::Camera>();
}

Engine::Ref<Engine::Transform> DefaultMinimapCameraController::CameraTransform() const
{
    return _cameraControls ? _cameraControls->CacheCameraTransform() : Engine::Ref<Engine::Transform>();
}

}  // namespace Korvane
