#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/core/ui_setting_toggle_utils.h"

#include <cstdint>

namespace Engine {
class Button;
class Toggle;
}  // namespace Engine

namespace Korvane {

/// A control that writes one value (`setting`) of one saved UI setting when it is switched on or clicked, and saves
/// the preferences at once. Switching it off writes nothing: an on/off pair is two controls of the same key, one
/// writing On and one Off. Its toggle shows on exactly when the stored value is 1, whatever value it writes.
class UISettingsSimpleToggle : public Engine::Component {
public:
    enum class Setting : std::int32_t { Off = 0, On = 1 };

    UISettingToggleEnumKey key = UISettingToggleEnumKey::UI_COMPASS_SHOW_DISTANCE;
    bool defaultActiveState = false;
    Setting setting = Setting::On;
    Engine::Ref<Engine::Toggle> toggle;  ///< Optional.
    Engine::Ref<Engine::Button> button;  ///< Optional.

    void OnToggle(bool isOn);
    void OnClick();
    /// Stores `setting` when the control is on.
    virtual void Apply();

protected:
    void Start() override;
    void OnDestroy() override;

    bool _isOn = false;
};

}  // namespace Korvane
