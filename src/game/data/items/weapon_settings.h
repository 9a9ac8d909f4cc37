#pragma once

#include <cstdint>

namespace Korvane {

enum class FireType : std::uint8_t { SingleFire = 0, Automatic = 1, FireOnRelease = 2 };

/// Which hands may hold weapons of a type.
enum class WeaponItemEquipType : std::uint8_t { MainHandOnly = 0, DualWieldable = 1, TwoHand = 2, OffHandOnly = 3 };

/// For a dual-wieldable type: the hand that may not hold it.
enum class DualWieldRestriction : std::uint8_t { None = 0, MainHandRestricted = 1, OffHandRestricted = 2 };

/// Weapon class 1 to 4: the wielder's per-class attack speed and damage stats apply to it; Unspecified gets neither.
enum class WeaponDeclaringType : std::uint8_t { Unspecified = 0, Type1 = 1, Type2 = 2, Type3 = 3, Type4 = 4 };

/// Movement locks while a weapon action runs.
struct MovementRestriction {
    bool jumpRestricted = false;
    bool dashRestricted = false;
    bool turnRestricted = false;

    static const MovementRestriction None;
    friend bool operator==(const MovementRestriction&, const MovementRestriction&) = default;
};

/// Character states in which a weapon action may not start.
struct ActionRestriction {
    bool restrictedWhileAirborne = false;
    bool restrictedWhileCrouching = false;
    bool restrictedWhileCrouchMoving = false;
    bool restrictedWhileCrawling = false;
    bool restrictedWhileCrawlMoving = false;
};

/// Crosshair spread and camera recoil of a weapon, read by the crosshair and camera.
struct CrosshairSetting {
    bool hidden = false;
    float expandPerFrame = 3;
    float shrinkPerFrame = 8;
    float minSpread = 10;
    float maxSpread = 50;
    float addSpreadWhileAttackAndMoving = 20;
    float recoilPitch = 0;
    float recoilYaw = 0;
    float recoilRoll = 0;
};

}  // namespace Korvane
