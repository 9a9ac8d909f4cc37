#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GraphicsSettings;
class RichText;
class Slider;
class Text;
class Toggle;
struct Resolution;
}  // namespace Engine

namespace Korvane::GraphicSettings {

/// One option of the graphics settings screen. With ApplyImmediately a pick applies at once; without, picks are
/// only remembered until GraphicSettingManager::Apply applies every option of the screen together.
class IGraphicSetting {
public:
    virtual ~IGraphicSetting() = default;
    virtual bool ApplyImmediately() const = 0;
    virtual void SetApplyImmediately(bool value) = 0;
    /// Applies the value chosen on the control to the engine and stores it.
    virtual void Apply() = 0;
};

/// Where the options read and write: the renderer's settings and screen, or, with no renderer (a server, a test),
/// a process-wide record that nothing draws with.
namespace Target {
Engine::GraphicsSettings& Settings();
/// What the display offers, largest first; with no renderer, the current resolution alone.
std::vector<Engine::Resolution> Resolutions();
/// The game window's current size (and the display's refresh rate).
Engine::Resolution WindowResolution();
/// Sets the size that the screen should have; the renderer applies it before its next frame.
void SetResolution(const Engine::Resolution& resolution);
}  // namespace Target

/// The options that stand for one value each: the screen places one component per value it offers, with a toggle
/// (shows and picks) or a button (picks). `_isOn` is the pick; it is not taken from the toggle's initial state, so
/// an option the player never touched is not applied by the manager.
class GraphicChoiceSetting : public Engine::Component, public IGraphicSetting {
public:
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Button> button;
    bool applyImmediately = true;

    bool ApplyImmediately() const override { return applyImmediately; }
    void SetApplyImmediately(bool value) override { applyImmediately = value; }
    /// Only when picked: the engine takes the value, it is stored, and the custom flag follows the option's kind.
    void Apply() override;
    void OnToggle(bool isOn);
    void OnClick();
    bool IsOn() const { return _isOn; }

protected:
    void Start() override;
    void OnDestroy() override;
    /// Whether the engine's current value is this component's value.
    virtual bool IsCurrent() const = 0;
    /// Puts the value into the engine and writes it under the option's key (not saved yet).
    virtual void ApplyValue() = 0;
    /// Whether applying sets the custom-level flag.
    virtual bool IsCustom() const { return true; }

    bool _isOn = false;
};

/// The options with a continuous value on a slider, with optional step buttons and labels. Apply always applies
/// (there is no pick) and sets the custom-level flag.
class GraphicSliderSetting : public Engine::Component, public IGraphicSetting {
public:
    Engine::Ref<Engine::Slider> slider;
    float valueChangeStepOnClick = 1.0f;
    Engine::Ref<Engine::Button> buttonIncrease;
    Engine::Ref<Engine::Button> buttonDecrease;
    Engine::Ref<Engine::Text> textValue;
    Engine::Ref<Engine::RichText> richTextValue;
    std::string valueFormat = "{0}";
    bool applyImmediately = true;

    bool ApplyImmediately() const override { return applyImmediately; }
    void SetApplyImmediately(bool value) override { applyImmediately = value; }
    void Apply() override;
    void OnValueChanged(float value);
    void OnClickIncrease();
    void OnClickDecrease();

protected:
    void Start() override;
    void OnDestroy() override;
    virtual float CurrentValue() const = 0;
    virtual void ApplyValue(float value) = 0;
    /// Sets the slider's range before its value is shown, for options with a fixed range.
    virtual void PrepareSlider(Engine::Slider& slider) {}
    /// The number the labels show for a slider value.
    virtual float ShownValue(float value) const { return value; }

private:
    void UpdateLabels(float value);
};

/// Stored values as the loads read them: a value is given only when it is stored with its kind (and, for floats, is
/// finite); each load then checks that it is one of its option's values, so nonsense in the preferences
/// (hand-edited, from another version) leaves the engine's current value.
namespace Stored {
std::optional<int> Int(const std::string& key);
std::optional<float> Float(const std::string& key);
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void Save();
}  // namespace Stored

}  // namespace Korvane::GraphicSettings
