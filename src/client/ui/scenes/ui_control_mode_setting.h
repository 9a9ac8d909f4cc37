#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string_view>

namespace Engine {
class Button;
class Toggle;
}  // namespace Engine

namespace Korvane {

/// One option of the control mode (movement and attack scheme). Choosing it makes it this run's mode and stores it in
/// the player preferences; with applyImmediately off nothing changes until Apply().
class UIControlModeSetting : public Engine::Component {
public:
    enum class Setting : std::uint8_t {
        NoMoveAndFixedAttack = 0,
        NoMoveAndFloatingAttack = 1,
        HasFixedMoveAndFixedAttack = 2,
    };
    static constexpr std::string_view SAVE_KEY = "GAME_CONTROL_MODE";

    Setting setting = Setting::HasFixedMoveAndFixedAttack;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Button> button;
    bool applyImmediately = true;

    static Setting CurrentSetting();
    static void SetCurrentSetting(Setting value);
    bool ApplyImmediately() const { return applyImmediately; }
    bool IsOn() const { return _isOn; }

    void OnToggle(bool isOn);
    void OnClick();
    /// When the option is chosen: it becomes the current setting and is saved.
    void Apply();
    /// Reads the saved setting, when there is one.
    static void Load();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _isOn = false;
};

}  // namespace Korvane
