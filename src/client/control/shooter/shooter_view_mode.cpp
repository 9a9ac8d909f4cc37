/*
 * Turns the controller's view mode into camera behaviour. The configured values for third person,
 * first person and shoulder view are picked by mode, and small accessors pass the live values to
 * and from the gameplay camera, which may be absent. UpdateViewModeSwitching settles the mode from
 * the switch button, death and water, then compares it with _dirtyViewMode and calls
 * UpdateViewMode when it changed. UpdateCameraFollowing and UpdateCursorAndRotationFlags feed the
 * camera its target, offset and permission to turn.
 */
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/camera/camera_rotation_speed_scale_setting.h"
#include "client/control/input/input_manager.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/character_model_manager.h"

#include <algorithm>
#include <glm/common.hpp>

namespace Korvane {

namespace ShooterViewMode {

// Picks one of three values by mode. The arguments come in the order tps, fps, shoulder, which is
// not the order of the cases, and as all three share one type the compiler won't notice a swap. A
// mode without a case of its own gets the third-person value.
template <class T>
T ByViewMode(ShooterControllerViewMode viewMode, T tps, T fps, T shoulder)
{
    switch (viewMode) {
        case ShooterControllerViewMode::Fps:
            return fps;
        case ShooterControllerViewMode::Shoulder:
            return shoulder;
        default:
            return tps;
    }
}

}  // namespace ShooterViewMode

float ShooterPlayerCharacterController::CameraZoomDistance() const
{
    return ShooterViewMode::ByViewMode(viewMode, tpsZoomDistance, fpsZoomDistance, shoulderZoomDistance);
}

// Only third person has a zoom range. First person and shoulder view give the same distance here,
// in CameraMaxZoomDistance and in CameraZoomDistance, so minimum and maximum meet and the zoom is
// pinned.
float ShooterPlayerCharacterController::CameraMinZoomDistance() const
{
    return ShooterViewMode::ByViewMode(viewMode, tpsMinZoomDistance, fpsZoomDistance, shoulderZoomDistance);
}

float ShooterPlayerCharacterController::CameraMaxZoomDistance() const
{
    return ShooterViewMode::ByViewMode(viewMode, tpsMaxZoomDistance, fpsZoomDistance, shoulderZoomDistance);
}

float ShooterPlayerCharacterController::CameraFov() const
{
    return ShooterViewMode::ByViewMode(viewMode, tpsFov, fpsFov, shoulderFov);
}

float ShooterPlayerCharacterController::CameraNearClipPlane() const
{
    return ShooterViewMode::ByViewMode(viewMode, tpsNearClipPlane, fpsNearClipPlane, shoulderNearClipPlane);
}

float ShooterPlayerCharacterController::CameraFarClipPlane() const
{
    return ShooterViewMode::ByViewMode(viewMode, tpsFarClipPlane, fpsFarClipPlane, shoulderFarClipPlane);
}

// Gives the offset that the camera should reach for the present mode and stance;
// UpdateCameraFollowing blends towards it. Without a character the stance counts as None, which
// selects the plain offset of the mode.
glm::vec3 ShooterPlayerCharacterController::CameraTargetOffset() const
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    const ExtraMovementState state = character ? character->ExtraMovementState() : ExtraMovementState::None;
    switch (viewMode) {
        case ShooterControllerViewMode::Fps:
            // First person has no sprinting offset, so a sprinting character uses the plain one.
            if (state == ExtraMovementState::IsCrawling)
                return fpsTargetOffsetWhileCrawling;
            if (state == ExtraMovementState::IsCrouching)
                return fpsTargetOffsetWhileCrouching;
            return fpsTargetOffset;
        case ShooterControllerViewMode::Shoulder:
            if (state == ExtraMovementState::IsSprinting)
                return shoulderTargetOffsetWhileSprinting;
            if (state == ExtraMovementState::IsCrouching)
                return shoulderTargetOffsetWhileCrouching;
            if (state == ExtraMovementState::IsCrawling)
                return shoulderTargetOffsetWhileCrawling;
            return shoulderTargetOffset;
        default:
            if (state == ExtraMovementState::IsSprinting)
                return tpsTargetOffsetWhileSprinting;
            if (state == ExtraMovementState::IsCrouching)
                return tpsTargetOffsetWhileCrouching;
            if (state == ExtraMovementState::IsCrawling)
                return tpsTargetOffsetWhileCrawling;
            return tpsTargetOffset;
    }
}

// Without a camera this falls back to the configured value for the mode, whereas the zoom and clip
// plane getters below fall back to 0.
float ShooterPlayerCharacterController::CurrentCameraFov() const
{
    return CacheGameplayCameraController ? CacheGameplayCameraController->CameraFov() : CameraFov();
}

void ShooterPlayerCharacterController::SetCurrentCameraFov(float value)
{
    // With no camera the value is dropped, not stored for later; a camera that appears afterwards
    // gets its values from UpdateCameraSettings or UpdateViewMode. The other camera setters work
    // alike.
    if (CacheGameplayCameraController)
        CacheGameplayCameraController->SetCameraFov(value);
}

float ShooterPlayerCharacterController::CurrentCameraZoomDistance() const
{
    // A result of 0 may simply mean that there is no camera, so check for one before using it as a
    // distance.
    return CacheGameplayCameraController ? CacheGameplayCameraController->CurrentZoomDistance() : 0.0f;
}

void ShooterPlayerCharacterController::SetCurrentCameraZoomDistance(float value)
{
    if (CacheGameplayCameraController)
        CacheGameplayCameraController->SetCurrentZoomDistance(value);
}

float ShooterPlayerCharacterController::CurrentCameraMinZoomDistance() const
{
    return CacheGameplayCameraController ? CacheGameplayCameraController->MinZoomDistance() : 0.0f;
}

void ShooterPlayerCharacterController::SetCurrentCameraMinZoomDistance(float value)
{
    if (CacheGameplayCameraController)
        CacheGameplayCameraController->SetMinZoomDistance(value);
}

float ShooterPlayerCharacterController::CurrentCameraMaxZoomDistance() const
{
    return CacheGameplayCameraController ? CacheGameplayCameraController->MaxZoomDistance() : 0.0f;
}

void ShooterPlayerCharacterController::SetCurrentCameraMaxZoomDistance(float value)
{
    if (CacheGameplayCameraController)
        CacheGameplayCameraController->SetMaxZoomDistance(value);
}

float ShooterPlayerCharacterController::CurrentCameraNearClipPlane() const
{
    return CacheGameplayCameraController ? CacheGameplayCameraController->CameraNearClipPlane() : 0.0f;
}

void ShooterPlayerCharacterController::SetCurrentCameraNearClipPlane(float value)
{
    if (CacheGameplayCameraController)
        CacheGameplayCameraController->SetCameraNearClipPlane(value);
}

float ShooterPlayerCharacterController::CurrentCameraFarClipPlane() const
{
    return CacheGameplayCameraController ? CacheGameplayCameraController->CameraFarClipPlane() : 0.0f;
}

void ShooterPlayerCharacterController::SetCurrentCameraFarClipPlane(float value)
{
    if (CacheGameplayCameraController)
        CacheGameplayCameraController->SetCameraFarClipPlane(value);
}

float ShooterPlayerCharacterController::ThirdPersonCameraRotationSpeedScale() const
{
    return CameraRotationSpeedScaleSetting::GetCameraRotationSpeedScaleByKey(thirdPersonCameraRotationSpeedScaleSaveKey,
                                                                             1.0f);
}

// Each view mode has its own save key, so a player can keep different speeds. First person hands
// over 0.6 with its key where third person hands over 1, while both gyroscope versions use 0.2.
float ShooterPlayerCharacterController::FirstPersonCameraRotationSpeedScale() const
{
    return CameraRotationSpeedScaleSetting::GetCameraRotationSpeedScaleByKey(firstPersonCameraRotationSpeedScaleSaveKey,
                                                                             0.6f);
}

float ShooterPlayerCharacterController::ThirdPersonGyroscopeRotationSpeedScale() const
{
    return CameraRotationSpeedScaleSetting::GetCameraRotationSpeedScaleByKey(
        thirdPersonGyroscopeRotationSpeedScaleSaveKey, 0.2f);
}

float ShooterPlayerCharacterController::FirstPersonGyroscopeRotationSpeedScale() const
{
    return CameraRotationSpeedScaleSetting::GetCameraRotationSpeedScaleByKey(
        firstPersonGyroscopeRotationSpeedScaleSaveKey, 0.2f);
}

float ShooterPlayerCharacterController::CameraRotationSpeedScale() const
{
    // A missing camera reads as 1, which leaves a speed unchanged when multiplied, where 0 would
    // cancel it.
    return CacheGameplayCameraController ? CacheGameplayCameraController->CameraRotationSpeedScale() : 1.0f;
}

void ShooterPlayerCharacterController::SetCameraRotationSpeedScale(float value)
{
    if (CacheGameplayCameraController)
        CacheGameplayCameraController->SetCameraRotationSpeedScale(value);
}

float ShooterPlayerCharacterController::CameraRotationGyroscopeSpeedScale() const
{
    return CacheGameplayCameraController ? CacheGameplayCameraController->CameraRotationGyroscopeSpeedScale() : 1.0f;
}

void ShooterPlayerCharacterController::SetCameraRotationGyroscopeSpeedScale(float value)
{
    if (CacheGameplayCameraController)
        CacheGameplayCameraController->SetCameraRotationGyroscopeSpeedScale(value);
}

// Copies the saved speeds for the mode into the camera. Shoulder view counts as third person here,
// since only Fps is singled out.
void ShooterPlayerCharacterController::ApplyRotationSpeedScales()
{
    const bool fps = viewMode == ShooterControllerViewMode::Fps;
    SetCameraRotationSpeedScale(fps ? FirstPersonCameraRotationSpeedScale() : ThirdPersonCameraRotationSpeedScale());
    SetCameraRotationGyroscopeSpeedScale(fps ? FirstPersonGyroscopeRotationSpeedScale()
                                             : ThirdPersonGyroscopeRotationSpeedScale());
}

// Applies the lens values of the mode and tells the character's model whether it is seen in first
// person. The two halves are independent: the model is still told when there is no camera, and the
// camera is still set when there is no character.
void ShooterPlayerCharacterController::UpdateCameraSettings()
{
    if (CacheGameplayCameraController) {
        CacheGameplayCameraController->SetCameraFov(CameraFov());
        CacheGameplayCameraController->SetCameraNearClipPlane(CameraNearClipPlane());
        CacheGameplayCameraController->SetCameraFarClipPlane(CameraFarClipPlane());
    }
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (character && character->ModelManager)
        character->ModelManager->SetIsFps(viewMode == ShooterControllerViewMode::Fps);
}

void ShooterPlayerCharacterController::UpdateViewMode()
{
    // Recorded before the early return below, so that a missing camera doesn't make
    // UpdateViewModeSwitching call this again every frame.
    _dirtyViewMode = viewMode;
    UpdateCameraSettings();
    if (!CacheGameplayCameraController)
        return;
    // The limits go in ahead of the distance, so the distance of the new mode never meets the
    // range of the old one.
    CacheGameplayCameraController->SetMinZoomDistance(CameraMinZoomDistance());
    CacheGameplayCameraController->SetMaxZoomDistance(CameraMaxZoomDistance());
    CacheGameplayCameraController->SetCurrentZoomDistance(CameraZoomDistance());
}

void ShooterPlayerCharacterController::UpdateCameraFollowing(BasePlayerCharacterEntity& character, float deltaTime)
{
    // The minimap is served before the check for a gameplay camera, so it goes on following the
    // character without one; it then gets a null camera transform.
    if (CacheMinimapCameraController) {
        CacheMinimapCameraController->SetFollowingEntityTransform(CameraTargetTransform());
        CacheMinimapCameraController->SetFollowingGameplayCameraTransform(
            CacheGameplayCameraController ? CacheGameplayCameraController->CameraTransform() : nullptr);
    }
    if (!CacheGameplayCameraController)
        return;
    // Starting from the camera's present offset makes the blend continue from wherever the last
    // frame left it, also when the mode or stance changes halfway.
    glm::vec3 offset = CacheGameplayCameraController->TargetOffset();
    // The clamp keeps a long frame from overshooting the target. With a damping of 10, a frame of
    // 0.02 s covers 0.2 of the remaining way, and one of 0.5 s would give 5 but is held to 1,
    // landing exactly on the target. The third-person damping serves all modes.
    if (tpsTargetOffsetDamping > 0)
        offset = glm::mix(offset, CameraTargetOffset(), std::clamp(deltaTime * tpsTargetOffsetDamping, 0.0f, 1.0f));
    CacheGameplayCameraController->SetTargetOffset(offset);
    const bool fps = viewMode == ShooterControllerViewMode::Fps;
    // First person follows a transform of its own on the character and has the wall-hit spring
    // switched off; the other modes share CameraTargetTransform.
    CacheGameplayCameraController->SetEnableWallHitSpring(!fps);
    CacheGameplayCameraController->SetFollowingEntityTransform(fps ? character.FpsCameraTargetTransform()
                                                                   : CameraTargetTransform());
}

// Decides who owns the pointer and which camera axes may turn. The cursor is set even without a
// camera, as the camera check comes after it.
void ShooterPlayerCharacterController::UpdateCursorAndRotationFlags(BasePlayerCharacterEntity& character,
                                                                    bool isBlockController)
{
    const bool mobile = GameInstance::UseMobileInput();
    bool rotateX = !isBlockController;
    // Only the Y axis depends on CanTurn, so a character that can't turn still lets the player
    // move the camera around X.
    bool rotateY = !isBlockController && character.CanTurn();
    if (mobile) {
        Engine::Input::SetCursorLockState(Engine::CursorLockMode::None);
        Engine::Input::SetCursorVisible(true);
        // On mobile the cursor stays free, and the camera turns only while this button is held;
        // its state replaces both values computed above.
        const bool rotate = InputManager::GetButton("CameraRotate");
        rotateX = rotate;
        rotateY = rotate && character.CanTurn();
    } else {
        // Blocking the controller, for instance by an open window, frees and shows the cursor;
        // otherwise it is locked and hidden so that its movement can steer the view.
        Engine::Input::SetCursorLockState(isBlockController ? Engine::CursorLockMode::None
                                                            : Engine::CursorLockMode::Locked);
        Engine::Input::SetCursorVisible(isBlockController);
    }
    if (!CacheGameplayCameraController)
        return;
    CacheGameplayCameraController->SetUpdateRotationX(rotateX);
    CacheGameplayCameraController->SetUpdateRotationY(rotateY);
    CacheGameplayCameraController->SetUpdateRotation(false);
    CacheGameplayCameraController->SetUpdateZoom(!isBlockController);
}

void ShooterPlayerCharacterController::ForceThirdPerson()
{
    ClearExtraMoveToggles();
    // This runs every frame while the character is dead or under water, so the mode is saved only
    // the first time. Saving again would overwrite it with Tps and lose the player's choice.
    if (!_viewModeBeforeForcedToSwitch)
        _viewModeBeforeForcedToSwitch = viewMode;
    viewMode = ShooterControllerViewMode::Tps;
}

// Settles the mode for this frame in a fixed order: the switch button, the forced third person or
// the return from it, the weapon ability, and last the comparison that updates the camera.
void ShooterPlayerCharacterController::UpdateViewModeSwitching(BasePlayerCharacterEntity& character, float deltaTime)
{
    if (canSwitchViewMode && InputManager::GetButtonDown("SwitchViewMode")) {
        // The button toggles between Fps and Tps and does nothing in shoulder view. A press while
        // third person is forced is undone further down in the same call.
        if (viewMode == ShooterControllerViewMode::Fps)
            viewMode = ShooterControllerViewMode::Tps;
        else if (viewMode == ShooterControllerViewMode::Tps)
            viewMode = ShooterControllerViewMode::Fps;
    }
    if (character.IsDead()) {
        // The state check makes ForceDeactivated run once on death and not again on each frame
        // that the character stays dead.
        if (_weaponAbility && _weaponAbility->ShouldDeactivateOnDead() &&
            _weaponAbilityState != WeaponAbilityState::Deactivated) {
            _weaponAbility->ForceDeactivated();
            _weaponAbilityState = WeaponAbilityState::Deactivated;
        }
        ForceThirdPerson();
    } else if (HasFlag(character.MovementState(), MovementState::IsUnderWater)) {
        ForceThirdPerson();
    } else if (_viewModeBeforeForcedToSwitch) {
        // Dry and alive again: the saved mode returns and is cleared, so that the next forced
        // switch saves afresh. A character in Fps that dives goes Fps, Tps, Fps.
        viewMode = *_viewModeBeforeForcedToSwitch;
        _viewModeBeforeForcedToSwitch.reset();
    }
    UpdateWeaponAbilityActivation(deltaTime);
    // Comparing only at the end gives one camera update per frame at most, and none when a toggle
    // was cancelled by the forced mode.
    if (_dirtyViewMode != viewMode)
        UpdateViewMode();
}

}  // namespace Korvane
