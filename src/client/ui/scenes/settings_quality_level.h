#pragma once

#include "client/ui/scenes/settings_graphic_setting.h"

#include <string>
#include <vector>

namespace Korvane::GraphicSettings {

/// A quality preset. Picking one clears the custom-level flag, so the stored single options stay stored but are not
/// re-applied at the next start until a single option is changed again.
class QualityLevelSetting : public GraphicChoiceSetting {
public:
    static constexpr const char* SAVE_KEY = "GRAPHIC_SETTING_QUALITY_LEVEL";
    static constexpr const char* SAVE_KEY_CUSTOM_LEVEL = "GRAPHIC_SETTING_QUALITY_LEVEL_CUSTOM";
    int setting = 0;

    static void MarkAsCustomLevel();
    static bool IsCustomQualityLevel();
    /// A stored level that is not one of the presets is ignored.
    static void Load();
    void Apply() override;

protected:
    bool IsCurrent() const override;
    void ApplyValue() override {}
};

/// One button that steps through the presets, wrapping after the last label.
class QualityLevelSettingIncreaseButton : public Engine::Component, public IGraphicSetting {
public:
    bool applyImmediately = true;
    std::vector<std::string> qualitySettings{"Low", "Medium", "High"};
    int currentIndex = 0;
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::RichText> richText;

    bool ApplyImmediately() const override { return applyImmediately; }
    void SetApplyImmediately(bool value) override { applyImmediately = value; }
    void Apply() override;
    void OnClick();
    void UpdateValue();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowLabel();

    Engine::Ref<Engine::Button> _button;
};

}  // namespace Korvane::GraphicSettings
