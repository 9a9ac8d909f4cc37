#pragma once

#include "client/ui/scenes/settings_graphic_setting.h"
#include "engine/render/graphics_device.h"

#include <string>
#include <vector>

namespace Engine {
class Dropdown;
class RichDropdown;
}  // namespace Engine

namespace Korvane::GraphicSettings {

/// The list of resolutions the screen offers, with the window's size chosen. When the window's size is not offered,
/// a last "(Custom)" entry stands for it; applying a listed entry drops that entry from the list and from the
/// dropdowns, so labels and resolutions stay in step. The list is rebuilt when the screen mode changes.
class ScreenResolutionSetting : public Engine::Component, public IGraphicSetting {
public:
    static constexpr const char* SAVE_KEY_SCREEN_WIDTH = "GRAPHIC_SETTING_SCREEN_WIDTH";
    static constexpr const char* SAVE_KEY_SCREEN_HEIGHT = "GRAPHIC_SETTING_SCREEN_HEIGHT";
    static constexpr const char* SAVE_KEY_REFRESH_RATE_RATIO_NUMERATOR = "GRAPHIC_SETTING_REFRESH_RATE_RATIO_NUMERATOR";
    static constexpr const char* SAVE_KEY_REFRESH_RATE_RATIO_DENOMINATOR =
        "GRAPHIC_SETTING_REFRESH_RATE_RATIO_DENOMINATOR";

    Engine::Ref<Engine::Dropdown> dropdown;
    Engine::Ref<Engine::RichDropdown> richDropdown;
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::RichText> richText;
    std::string format = "{0}x{1} @ {2}Hz";
    std::string customFormat = "{0}x{1} @ {2}Hz (Custom)";
    bool applyImmediately = true;

    /// Applies the stored resolution when all four values are stored and make sense.
    static void Load();
    /// Exact ratio comparison; two rates with denominator 0 are equal.
    static bool SameRefreshRate(const Engine::Resolution& a, const Engine::Resolution& b);

    bool ApplyImmediately() const override { return applyImmediately; }
    void SetApplyImmediately(bool value) override { applyImmediately = value; }
    void Apply() override;
    void UpdateOptions();
    void OnValueChanged(int index);
    void OnClickPrevious();
    void OnClickNext();

    const std::vector<std::string>& Options() const { return _options; }
    const std::vector<Engine::Resolution>& Resolutions() const { return _resolutions; }
    int CurrentSetting() const { return _currentSetting; }
    bool HasCustomResolution() const { return _hasCustomResolution; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::string Label(const std::string& pattern, const Engine::Resolution& resolution) const;
    void FillControls();
    void ShowLabels();

    int _dirtyFullScreenMode = -1;
    std::vector<std::string> _options;
    std::vector<Engine::Resolution> _resolutions;
    bool _hasCustomResolution = false;
    int _currentSetting = -1;
};

}  // namespace Korvane::GraphicSettings
