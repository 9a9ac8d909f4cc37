/*
 * Runs a weapon's zoom as a state machine: UpdateActivation takes the current state and the frame
 * time, moves the camera's field of view and returns the next state. OnPreActivate and
 * OnPreDeactivate prepare each direction by resetting the progress and taking the camera's present
 * field of view as the start. Setup has to come first, because it obtains the two controller
 * interfaces through which camera, view and crosshair are changed; steps whose interface is absent
 * are skipped. Two static events, shared by all zoom abilities, announce the start and the end of
 * a zoom.
 */
#include "game/data/items/zoom_weapon_ability.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/device/preferences.h"

#include <algorithm>

namespace Korvane {

namespace ZoomWeaponAbilityEvents {

Engine::Event<>& Activate()
{
    // Built on the first call, so a listener added during static initialisation already finds it.
    static Engine::Event<> event;
    return event;
}

Engine::Event<>& Deactivate()
{
    static Engine::Event<> event;
    return event;
}

void Reset()
{
    Activate().RemoveAllListeners();
    Deactivate().RemoveAllListeners();
}

// The events outlive any single ability, so their listeners are dropped through the process reset.
const Engine::ProcessReset::Registration reset{"Korvane.ZoomWeaponAbility events", &Reset};

/// The player's gyroscope mode as the gyroscope setting stores it: 1 is scope only.
constexpr const char* GyroscopeModeKey = "GYROSCOPE_ENABLE";

float StoredScale(const std::string& key, float fallback)
{
    if (key.empty())
        return fallback;
    return Engine::Preferences::Shared().GetFloat(key, fallback);
}

}  // namespace ZoomWeaponAbilityEvents

Engine::Event<>& ZoomWeaponAbility::OnActivateZoomAbility()
{
    return ZoomWeaponAbilityEvents::Activate();
}

Engine::Event<>& ZoomWeaponAbility::OnDeactivateZoomAbility()
{
    return ZoomWeaponAbilityEvents::Deactivate();
}

float ZoomWeaponAbility::CameraRotationSpeedScale() const
{
    return ZoomWeaponAbilityEvents::StoredScale(cameraRotationSpeedScaleSaveKey, cameraRotationSpeedScaleWhileZooming);
}

float ZoomWeaponAbility::GyroscopeCameraRotationSpeedScale() const
{
    // Falls back to the same scale as ordinary turning; there is no separate gyroscope default.
    return ZoomWeaponAbilityEvents::StoredScale(gyroscopeCameraRotationSpeedScaleSaveKey,
                                                cameraRotationSpeedScaleWhileZooming);
}

bool ZoomWeaponAbility::EnableGyroscopeScopeOnly()
{
    // A mode that was never stored reads as 0, which means not scope only.
    return Engine::Preferences::Shared().GetInt(ZoomWeaponAbilityEvents::GyroscopeModeKey, 0) == 1;
}

void ZoomWeaponAbility::Setup(Engine::Ref<IWeaponAbilityController> controller, const CharacterItem& weapon)
{
    // The parameter is moved away here, so the casts below read the base's _controller and must
    // come after this call.
    BaseWeaponAbility::Setup(std::move(controller), weapon);
    _shooterController = _controller.As<IShooterWeaponController>();
    _zoomWeaponAbilityController = _controller.As<IZoomWeaponAbilityController>();
    if (_zoomWeaponAbilityController)
        _zoomWeaponAbilityController->InitialZoomCrosshair();
}

void ZoomWeaponAbility::Desetup()
{
    ForceDeactivated();
}

void ZoomWeaponAbility::ForceDeactivated()
{
    // Empty until a first zoom has begun, so a Desetup before that leaves the view alone.
    if (_preActivateViewMode)
        SetViewMode(*_preActivateViewMode);
    if (_zoomWeaponAbilityController)
        _zoomWeaponAbilityController->SetShowZoomCrosshair(false);
    if (_shooterController) {
        _shooterController->SetHideCrosshair(false);
        _shooterController->UpdateCameraSettings();
    }
    OnDeactivateZoomAbility().Invoke();
}

void ZoomWeaponAbility::OnPreActivate()
{
    _shouldActivateAfterSprint = false;
    // Must be read before the switch to first person below, or leaving the zoom would restore
    // first person instead of the player's own view.
    _preActivateViewMode = CurrentViewMode();
    if (!zoomCrosshair.empty()) {
        SetViewMode(ShooterControllerViewMode::Fps);
        if (_zoomWeaponAbilityController)
            _zoomWeaponAbilityController->SetZoomCrosshairSprite(zoomCrosshair);
    }
    _currentZoomInterpTime = 0;
    if (_shooterController) {
        // Starting from what the camera shows now lets a zoom that interrupts a zoom-out continue
        // without a jump.
        _currentZoomFov = _shooterController->CurrentCameraFov();
        _shooterController->SetIsZoom(true);
    }
    OnActivateZoomAbility().Invoke();
}

void ZoomWeaponAbility::OnPreDeactivate()
{
    _shouldActivateAfterSprint = false;
    if (_preActivateViewMode)
        SetViewMode(*_preActivateViewMode);
    _currentZoomInterpTime = 0;
    if (_shooterController) {
        _currentZoomFov = _shooterController->CurrentCameraFov();
        _shooterController->SetIsZoom(false);
    }
    OnDeactivateZoomAbility().Invoke();
}

WeaponAbilityState ZoomWeaponAbility::UpdateActivation(WeaponAbilityState state, float deltaTime)
{
    // Progress runs from 0 to 1. With frames of 0.2 s the step is 0.25, so a zoom from 60 to 20
    // passes 50, 35 and 23.75 and lands on 20 in the fourth frame, where the share reaches 1 and
    // the remaining difference is closed whole.
    const float step = deltaTime * ZOOM_SPEED;
    switch (state) {
        case WeaponAbilityState::Deactivated:
            // Resumes a zoom that a sprint interrupted. OnPreActivate is called from here because
            // the state changes without a new request, and it clears the flag so that the resume
            // happens once.
            if (!IsSprinting() && _shouldActivateAfterSprint) {
                OnPreActivate();
                return WeaponAbilityState::Activating;
            }
            return WeaponAbilityState::Deactivated;
        case WeaponAbilityState::Activated:
            ApplyTurnSpeed();
            if (CurrentViewMode() != _activatedViewMode) {
                // The player switched the view: the zoom ends and the new view stays.
                _preActivateViewMode = CurrentViewMode();
                // The restore inside now sets the view that is already showing. Progress was
                // cleared when the zoom-in completed, so the zoom-out starts at 0, and the sprint
                // flag stays false, so the zoom does not come back by itself.
                ForceDeactivated();
                return WeaponAbilityState::Deactivating;
            }
            if (IsSprinting()) {
                SprintCancel();
                return WeaponAbilityState::Deactivating;
            }
            return WeaponAbilityState::Activated;
        case WeaponAbilityState::Deactivating: {
            _currentZoomInterpTime += step;
            // Without a controller the target equals the current value, so the field of view stays
            // put while the progress still runs to its end.
            const float cameraFov = _shooterController ? _shooterController->CameraFov() : _currentZoomFov;
            _currentZoomFov += (cameraFov - _currentZoomFov) * std::clamp(_currentZoomInterpTime, 0.0f, 1.0f);
            if (_shooterController)
                _shooterController->SetCurrentCameraFov(_currentZoomFov);
            WeaponAbilityState result = WeaponAbilityState::Deactivating;
            if (_currentZoomInterpTime >= 1) {
                _currentZoomInterpTime = 0;
                result = WeaponAbilityState::Deactivated;
            }
            // Both possible results count as off, so the scope picture is hidden from the first
            // zoom-out frame rather than at the end.
            CrosshairStep(result);
            return result;
        }
        case WeaponAbilityState::Activating: {
            _currentZoomInterpTime += step;
            _currentZoomFov += std::clamp(_currentZoomInterpTime, 0.0f, 1.0f) * (zoomingFov - _currentZoomFov);
            if (_shooterController)
                _shooterController->SetCurrentCameraFov(_currentZoomFov);
            ApplyTurnSpeed();
            WeaponAbilityState result = WeaponAbilityState::Activating;
            if (_currentZoomInterpTime >= 1) {
                _currentZoomInterpTime = 0;
                // The Activated state compares the view with this value to notice that the player
                // switched it.
                _activatedViewMode = CurrentViewMode();
                result = WeaponAbilityState::Activated;
            }
            // Checked after the completion test, so a sprint wins even in the frame that finishes
            // the zoom. SprintCancel resets the progress again and the scope is hidden at once.
            if (IsSprinting()) {
                SprintCancel();
                CrosshairStep(WeaponAbilityState::Deactivated);
                return WeaponAbilityState::Deactivating;
            }
            CrosshairStep(result);
            return result;
        }
    }
    // Every case above returns, so only a value outside the four states gets here; it is handed
    // back unchanged with the scope hidden.
    CrosshairStep(WeaponAbilityState::Deactivated);
    return state;
}

bool ZoomWeaponAbility::IsSprinting() const
{
    return _controller && _controller->IsSprinting();
}

void ZoomWeaponAbility::ApplyTurnSpeed()
{
    if (!_shooterController)
        return;
    // Sets one of the two scales, not both. It runs on each Activating and Activated step, so a
    // changed preference takes effect during a zoom.
    if (EnableGyroscopeScopeOnly())
        _shooterController->SetCameraRotationGyroscopeSpeedScale(GyroscopeCameraRotationSpeedScale());
    else
        _shooterController->SetCameraRotationSpeedScale(CameraRotationSpeedScale());
}

void ZoomWeaponAbility::SprintCancel()
{
    // Overwrites the remembered view so that the restore in OnPreDeactivate keeps the present one.
    _preActivateViewMode = CurrentViewMode();
    OnPreDeactivate();
    // Set last, because OnPreDeactivate clears this flag and the zoom would otherwise not resume
    // after the sprint.
    _shouldActivateAfterSprint = true;
}

void ZoomWeaponAbility::CrosshairStep(WeaponAbilityState state)
{
    const bool on = state == WeaponAbilityState::Activated || state == WeaponAbilityState::Activating;
    const bool hasScope = !zoomCrosshair.empty();
    if (_zoomWeaponAbilityController)
        _zoomWeaponAbilityController->SetShowZoomCrosshair(on && hasScope);
    // A scope picture hides the normal crosshair even when hideCrosshairWhileZooming is false.
    if (_shooterController)
        _shooterController->SetHideCrosshair(on && (hideCrosshairWhileZooming || hasScope));
    if (on && forceUseFpsViewMode)
        SetViewMode(ShooterControllerViewMode::Fps);
}

void ZoomWeaponAbility::SetViewMode(ShooterControllerViewMode mode)
{
    if (_shooterController)
        _shooterController->SetViewMode(mode);
}

ShooterControllerViewMode ZoomWeaponAbility::CurrentViewMode() const
{
    // The fallback equals the initial _activatedViewMode, so without a controller no view switch
    // is ever detected.
    return _shooterController ? _shooterController->ViewMode() : ShooterControllerViewMode::Tps;
}

// Lists the authored settings only; progress, remembered views and the sprint flag are run-time
// state.
DESCRIBE(ZoomWeaponAbility, BaseWeaponAbility,
         FIELDS(zoomingFov, cameraRotationSpeedScaleWhileZooming, cameraRotationSpeedScaleSaveKey,
                gyroscopeCameraRotationSpeedScaleSaveKey, forceUseFpsViewMode, zoomCrosshair, hideCrosshairWhileZooming,
                shouldDeactivateOnReload));

}  // namespace Korvane
