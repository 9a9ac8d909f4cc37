#pragma once

#include "client/ui/scenes/settings_graphic_setting.h"

#include <cstdint>

namespace Korvane::GraphicSettings {

// The engine-level options. Each stores its value under SAVE_KEY; Load (at start-up) re-applies the stored value,
// the quality options only while the custom-level flag is set. A stored value that is not one of the option's values
// is ignored.

/// Screen mode: 0 exclusive full screen, 1 full-screen window, 2 maximised window, 3 windowed.
class FullScreenSetting : public GraphicChoiceSetting {
public:
    static constexpr const char* SAVE_KEY = "GRAPHIC_SETTING_FULL_SCREEN_MODE";
    int setting = 0;
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
    bool IsCustom() const override { return false; }
};

/// 0 off, 1 on, 2 forced on for all textures.
class AnisotropicFilteringSetting : public GraphicChoiceSetting {
public:
    static constexpr const char* SAVE_KEY = "GRAPHIC_SETTING_ANISOTROPIC_FILTERING";
    int setting = 0;
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
};

/// Multisample count.
class AntiAliasingSetting : public GraphicChoiceSetting {
public:
    enum class Setting : std::int32_t { Disabled = 0, x2 = 2, x4 = 4, x8 = 8 };
    static constexpr const char* SAVE_KEY = "GRAPHIC_SETTING_ANTI_ALIASING";
    Setting setting = Setting::Disabled;
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
};

/// Top mip levels left out of every texture.
class TextureQualitySetting : public GraphicChoiceSetting {
public:
    enum class Setting : std::int32_t { FullRes = 0, HalfRes = 1, QuaterRes = 2, EighthRes = 3 };
    static constexpr const char* SAVE_KEY = "GRAPHIC_SETTING_TEXTURE_QUALITY";
    Setting setting = Setting::FullRes;
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
};

/// 0 no shadows, 1 hard shadows only, 2 hard and soft shadows.
class ShadowsSetting : public GraphicChoiceSetting {
public:
    static constexpr const char* SAVE_KEY = "GRAPHIC_SETTING_SHADOWS";
    int setting = 0;
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
};

class SoftParticlesSetting : public GraphicChoiceSetting {
public:
    static constexpr const char* SAVE_KEY = "GRAPHIC_SETTING_SOFT_PARTICLES";
    bool setting = false;
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
};

/// Kept and stored; this renderer has no reflection probes, so it changes nothing on screen.
class RealtimeReflectionProbesSetting : public GraphicChoiceSetting {
public:
    static constexpr const char* SAVE_KEY = "GRAPHIC_SETTING_REALTIME_REFLECTION_PROBES";
    bool setting = false;
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
};

/// Frames per second; 0 or less lifts the cap.
class TargetFramerateSetting : public GraphicChoiceSetting {
public:
    static constexpr const char* SAVE_KEY = "GRAPHIC_SETTING_TARGET_FRAME_RATE";
    int setting = 60;
    static void Load();

protected:
    bool IsCurrent() const override;
    void ApplyValue() override;
    bool IsCustom() const override { return false; }
};

/// The slider's range is authored.
class ShadowDistanceSetting : public GraphicSliderSetting {
public:
    static constexpr const char* SAVE_KEY = "GRAPHIC_SETTING_SHADOW_DISTANCE";
    static void Load();

protected:
    float CurrentValue() const override;
    void ApplyValue(float value) override;
};

/// 0.3 to 1, shown in percent.
class ResolutionScalingSetting : public GraphicSliderSetting {
public:
    static constexpr const char* SAVE_KEY = "GRAPHIC_SETTING_RESOLUTION_SCALING";
    ResolutionScalingSetting() { valueFormat = "{0} %"; }
    static void Load();

protected:
    float CurrentValue() const override;
    void ApplyValue(float value) override;
    void PrepareSlider(Engine::Slider& slider) override;
    float ShownValue(float value) const override { return value * 100.0f; }
};

}  // namespace Korvane::GraphicSettings
