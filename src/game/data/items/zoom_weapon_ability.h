#pragma once

#include "engine/base/event.h"
#include "game/data/items/weapon_ability.h"

#include <optional>
#include <string>

namespace Korvane {

/// A scope: while active the camera narrows to `zoomingFov`, the view may switch to first person with a scope
/// picture, and the camera turns at the scope's speed. Sprinting zooms out and, when the sprint ends, back in.
/// The field of view moves toward its target by a growing share of the remaining difference each frame, so a
/// change completes after 1 / ZOOM_SPEED seconds of frame time.
class ZoomWeaponAbility : public BaseWeaponAbility {
public:
    static constexpr float ZOOM_SPEED = 1.25f;
    static constexpr const char* KEY = "ZOOM_WEAPON_ABILITY";
    /// Raised when any zoom starts activating, and when any zoom deactivates (by request or by force).
    static Engine::Event<>& OnActivateZoomAbility();
    static Engine::Event<>& OnDeactivateZoomAbility();

    float zoomingFov = 20;
    float cameraRotationSpeedScaleWhileZooming = 0.5f;  ///< When the player has stored no scale of their own.
    std::string cameraRotationSpeedScaleSaveKey;
    std::string gyroscopeCameraRotationSpeedScaleSaveKey;
    bool forceUseFpsViewMode = false;
    std::string zoomCrosshair;  ///< The scope picture; when set, zooming switches to the first-person view.
    bool hideCrosshairWhileZooming = false;
    bool shouldDeactivateOnReload = false;

    /// The player's stored turn speed scale for this scope, else `cameraRotationSpeedScaleWhileZooming`.
    float CameraRotationSpeedScale() const;
    float GyroscopeCameraRotationSpeedScale() const;
    /// Whether the player's gyroscope aiming is set to work only through a scope.
    static bool EnableGyroscopeScopeOnly();

    std::string AbilityKey() const override { return KEY; }
    bool ShouldDeactivateOnReload() const override { return shouldDeactivateOnReload; }
    void Setup(Engine::Ref<IWeaponAbilityController> controller, const CharacterItem& weapon) override;
    void Desetup() override;
    /// Restores the view mode from before the zoom and hides the scope; leaves IsZoom and the progress as they are.
    void ForceDeactivated() override;
    void OnPreActivate() override;
    WeaponAbilityState UpdateActivation(WeaponAbilityState state, float deltaTime) override;
    void OnPreDeactivate() override;

private:
    bool IsSprinting() const;
    void ApplyTurnSpeed();
    void SprintCancel();
    void CrosshairStep(WeaponAbilityState state);
    void SetViewMode(ShooterControllerViewMode mode);
    ShooterControllerViewMode CurrentViewMode() const;

    float _currentZoomInterpTime = 0;
    float _currentZoomFov = 0;
    Engine::Ref<IShooterWeaponController> _shooterController;
    Engine::Ref<IZoomWeaponAbilityController> _zoomWeaponAbilityController;
    std::optional<ShooterControllerViewMode> _preActivateViewMode;
    ShooterControllerViewMode _activatedViewMode = ShooterControllerViewMode::Tps;
    bool _shouldActivateAfterSprint = false;
};

}  // namespace Korvane
