#pragma once

#include "client/ui/scenes/settings_graphic_setting.h"

#include <cstdint>

namespace Engine {
struct PipelineSettings;
}

namespace Korvane::GraphicSettings {

// The options of the render pipeline record of the current quality level, looked up anew at every read and write.
// All but post-processing take part in the custom-level flag.

namespace BasePipelineSetting {
Engine::PipelineSettings& GetPipelineAsset();
}

/// Multisample count of the pipeline: 1, 2, 4 or 8.
class PipelineAntiAliasingSetting : public GraphicChoiceSetting {
public:
    static constexpr const char* SAVE_KEY = "PIPELINE_GRAPHIC_SETTING_ANTI_ALIASING";
    int setting = 1;
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
};

/// Post-processing volumes on or off; in force across scene loads (Load runs on each).
class PipelinePostProcessSetting : public GraphicChoiceSetting {
public:
    enum class Setting : std::int32_t { Off = 0, On = 1 };
    static constexpr const char* SAVE_KEY = "PIPELINE_POST_PROCESS_SETTING";
    Setting setting = Setting::On;

    static Setting CurrentSetting();
    static Setting GetValue() { return CurrentSetting(); }
    /// Switches every active post volume of the loaded scenes; inactive ones are left as they are.
    static void SetValue(Setting value);
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
    bool IsCustom() const override { return false; }
};

class PipelineShadowCascadeSetting : public GraphicChoiceSetting {
public:
    enum class Setting : std::int32_t { One = 1, Two = 2, Three = 3, Four = 4 };
    static constexpr const char* SAVE_KEY = "PIPELINE_GRAPHIC_SETTING_SHADOW_CASCADE";
    Setting setting = Setting::One;

    static Setting GetValue();
    static void SetValue(Setting value);
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
};

/// Shadow-map resolution of the main light and the additional lights; Off switches both shadows off.
class PipelineShadowResolutionSetting : public GraphicChoiceSetting {
public:
    enum class Setting : std::int32_t {
        Off = 0,
        VeryLow = 256,
        Low = 512,
        Medium = 1024,
        High = 2048,
        VeryHigh = 4096
    };
    static constexpr const char* SAVE_KEY = "PIPELINE_GRAPHIC_SETTING_SHADOW_RESOLUTION";
    Setting setting = Setting::High;

    static Setting GetValue();
    static void SetValue(Setting value);
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
};

class PipelineSoftShadowSetting : public GraphicChoiceSetting {
public:
    enum class Setting : std::int32_t { Off = 0, On = 1 };
    static constexpr const char* SAVE_KEY = "PIPELINE_GRAPHIC_SETTING_SOFT_SHADOW";
    Setting setting = Setting::On;

    static Setting GetValue();
    static void SetValue(Setting value);
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
};

/// Render scale, 0.3 to 1, shown in percent.
class PipelineResolutionScalingSetting : public GraphicSliderSetting {
public:
    static constexpr const char* SAVE_KEY = "PIPELINE_GRAPHIC_SETTING_RESOLUTION_SCALING";
    PipelineResolutionScalingSetting() { valueFormat = "{0} %"; }
    static float GetValue();
    static void SetValue(float value);
    static void Load();

protected:
    float CurrentValue() const override { return GetValue(); }
    void ApplyValue(float value) override;
    void PrepareSlider(Engine::Slider& slider) override;
    float ShownValue(float value) const override { return value * 100.0f; }
};

/// The slider's range is authored.
class PipelineShadowDistanceSetting : public GraphicSliderSetting {
public:
    static constexpr const char* SAVE_KEY = "PIPELINE_GRAPHIC_SETTING_SHADOW_DISTANCE";
    static float GetValue();
    static void SetValue(float value);
    static void Load();

protected:
    float CurrentValue() const override { return GetValue(); }
    void ApplyValue(float value) override;
};

}  // namespace Korvane::GraphicSettings
