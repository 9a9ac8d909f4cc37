#pragma once

#include "engine/base/ref.h"
#include "game/character/character_item.h"
#include "game/data/base_game_data.h"

#include <cstdint>
#include <string>

namespace Korvane {

enum class WeaponAbilityState : std::int32_t { Deactivated = 0, Activated = 1, Deactivating = 2, Activating = 3 };

enum class ShooterControllerViewMode : std::int32_t { Tps = 0, Fps = 1, Shoulder = 2 };

/// The player character controller that drives a weapon ability on the local client.
class IWeaponAbilityController {
public:
    virtual ~IWeaponAbilityController() = default;
    /// Whether the playing character's extra movement state is sprinting.
    virtual bool IsSprinting() const = 0;
};

/// The camera side of a shooter controller, as abilities change it.
class IShooterWeaponController {
public:
    virtual ~IShooterWeaponController() = default;
    virtual ShooterControllerViewMode ViewMode() const = 0;
    virtual void SetViewMode(ShooterControllerViewMode value) = 0;
    /// The normal field of view, in degrees.
    virtual float CameraFov() const = 0;
    virtual float CurrentCameraFov() const = 0;
    virtual void SetCurrentCameraFov(float value) = 0;
    virtual void SetCameraRotationSpeedScale(float value) = 0;
    virtual void SetCameraRotationGyroscopeSpeedScale(float value) = 0;
    virtual void SetHideCrosshair(bool value) = 0;
    virtual void SetIsZoom(bool value) = 0;
    virtual void UpdateCameraSettings() = 0;
};

/// The scope view of a controller that can zoom.
class IZoomWeaponAbilityController {
public:
    virtual ~IZoomWeaponAbilityController() = default;
    virtual void InitialZoomCrosshair() = 0;
    /// The scope picture, by its content path.
    virtual void SetZoomCrosshairSprite(const std::string& sprite) = 0;
    virtual void SetShowZoomCrosshair(bool value) = 0;
};

/// An extra behaviour that a weapon gives on the local player's client, driven by the controller through a
/// four-state cycle (see WeaponAbilityState). The controller must outlive its setup: Desetup before it goes.
class BaseWeaponAbility : public BaseGameData {
public:
    /// The key by which a character's stat cache finds the ability among a weapon's.
    virtual std::string AbilityKey() const = 0;
    virtual bool ShouldDeactivateOnDead() const { return true; }
    virtual bool ShouldDeactivateOnReload() const { return true; }
    virtual void Setup(Engine::Ref<IWeaponAbilityController> controller, const CharacterItem& weapon);
    virtual void Desetup() {}
    virtual void ForceDeactivated() {}
    virtual void OnPreActivate() = 0;
    virtual WeaponAbilityState UpdateActivation(WeaponAbilityState state, float deltaTime) = 0;
    virtual void OnPreDeactivate() = 0;

protected:
    Engine::Ref<IWeaponAbilityController> _controller;
    CharacterItem _weapon;
};

}  // namespace Korvane
