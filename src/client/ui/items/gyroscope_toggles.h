#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
class Toggle;
}  // namespace Engine

namespace Korvane {

enum class GyroscopeMode : std::int32_t { Off = 0, ScopeOnly = 1, Full = 2 };

/// Chooses how the device gyroscope steers aiming: off, only while aiming through a scope, or always. The mode in
/// force is process-wide (CurrentMode) and is stored as "GYROSCOPE_ENABLE" in the preferences when applied; a view
/// that starts puts the saved mode (or its own `setting`) in force without storing it.
/// Pitfall: a number outside the three modes becomes CurrentMode but leaves the device gyroscope as it was.
class GyroscopEnabledToggle : public Engine::Component {
public:
    static constexpr const char* SAVE_KEY = "GYROSCOPE_ENABLE";

    GyroscopeMode setting = GyroscopeMode::Off;
    Engine::Ref<Engine::Toggle> toggleOff;
    Engine::Ref<Engine::Toggle> toggleAdsOnly;
    Engine::Ref<Engine::Toggle> toggleFull;
    /// Further gyroscope settings, shown only while the device gyroscope is on.
    std::vector<Engine::Ref<Engine::SceneObject>> settingGyroscopeObjects;
    bool applyImmediately = true;

    bool ApplyImmediately() const { return applyImmediately; }
    void SetApplyImmediately(bool value) { applyImmediately = value; }

    static GyroscopeMode CurrentMode();
    /// Whether the device gyroscope is switched on for aiming.
    static bool IsDeviceGyroscopeEnabled();
    static void SetGyroscopeValue(GyroscopeMode mode);
    /// Puts the saved mode in force; Off when none is saved.
    static void Load();
    static bool IsGyroscopeFull() { return CurrentMode() == GyroscopeMode::Full; }
    static bool IsGyroscopeScopeOnly() { return CurrentMode() == GyroscopeMode::ScopeOnly; }

    void UpdateToggles(GyroscopeMode mode);
    void CheckSettingDetailGyro();
    void OnToggle(GyroscopeMode mode);
    void OnClick();
    void Apply();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    GyroscopeMode _currentMode = GyroscopeMode::Off;
};

/// One choice of the gyroscope inversion (`setting` true: inverted). The inversion in force is process-wide
/// (IsInvert) and stored as "GYROSCOPE_INVERT_ENABLE" when the view's choice is applied while it is the chosen one.
class GyroscopeInvertEnabledToggle : public Engine::Component {
public:
    static constexpr const char* SAVE_KEY = "GYROSCOPE_INVERT_ENABLE";

    bool setting = true;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Button> button;
    bool applyImmediately = true;

    bool ApplyImmediately() const { return applyImmediately; }
    void SetApplyImmediately(bool value) { applyImmediately = value; }

    static bool IsInvert();
    /// Puts the saved inversion in force; the current one when none is saved.
    static void Load();
    static bool GetGyroscopeInvertValue() { return IsInvert(); }
    /// Changes the inversion in force without storing it.
    static void SetGyroscopeInvertValue(bool isInvert);

    void OnToggle(bool isOn);
    void OnClick();
    void Apply();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _isOn = false;
};

}  // namespace Korvane
