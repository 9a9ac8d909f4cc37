/*
 * Connects each engine-level graphics option to its engine value and its stored preference. At
 * start-up the static Load functions read the preference, check it and pass it to the engine. On
 * the settings screen the base classes call IsCurrent or CurrentValue to show the value in force,
 * and ApplyValue to set and store a new one. Quality options go through the custom-level check
 * when loading; screen mode and frame rate do not.
 */
#include "client/ui/scenes/settings_graphic_options.h"

#include "client/ui/scenes/settings_quality_level.h"
#include "engine/base/describe.h"
#include "engine/render/graphics_settings.h"
#include "engine/ui/slider.h"

DESCRIBE_ENUM(Korvane::GraphicSettings::AntiAliasingSetting::Setting, Disabled, x2, x4, x8);
DESCRIBE_ENUM(Korvane::GraphicSettings::TextureQualitySetting::Setting, FullRes, HalfRes, QuaterRes, EighthRes);
DESCRIBE(Korvane::GraphicSettings::FullScreenSetting, Korvane::GraphicSettings::GraphicChoiceSetting, FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::AnisotropicFilteringSetting, Korvane::GraphicSettings::GraphicChoiceSetting,
         FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::AntiAliasingSetting, Korvane::GraphicSettings::GraphicChoiceSetting,
         FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::TextureQualitySetting, Korvane::GraphicSettings::GraphicChoiceSetting,
         FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::ShadowsSetting, Korvane::GraphicSettings::GraphicChoiceSetting, FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::SoftParticlesSetting, Korvane::GraphicSettings::GraphicChoiceSetting,
         FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::RealtimeReflectionProbesSetting, Korvane::GraphicSettings::GraphicChoiceSetting,
         FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::TargetFramerateSetting, Korvane::GraphicSettings::GraphicChoiceSetting,
         FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::ShadowDistanceSetting, Korvane::GraphicSettings::GraphicSliderSetting);
DESCRIBE(Korvane::GraphicSettings::ResolutionScalingSetting, Korvane::GraphicSettings::GraphicSliderSetting);

namespace Korvane::GraphicSettings {

namespace settings_graphic_options_cpp {

// Asked for again at every use instead of being kept, because Target::Settings answers with the
// current renderer's settings, or with a separate set while there is no renderer.
Engine::GraphicsSettings& Engine()
{
    return Target::Settings();
}

// Both ends are included: with 0 and 2, the values 0, 1 and 2 pass and 3 does not.
bool InRange(int value, int min, int max)
{
    return value >= min && value <= max;
}

// A range check would let 3 or 5 through, so the accepted counts are listed one by one.
bool IsSampleCount(int value)
{
    return value == 0 || value == 2 || value == 4 || value == 8;
}

/// The quality options load only while the custom-level flag is set, and only a value that passes `valid`.
template <class Valid, class ApplyTo>
void LoadQualityInt(const char* key, Valid valid, ApplyTo apply)
{
    // Without the flag the stored value is left in the preferences but not applied, so it cannot
    // override the chosen quality level.
    if (!QualityLevelSetting::IsCustomQualityLevel())
        return;
    // A missing key or a value of another kind gives no optional, and then neither valid nor apply
    // is called.
    if (const std::optional<int> stored = Stored::Int(key); stored && valid(*stored))
        apply(*stored);
}

}  // namespace settings_graphic_options_cpp

namespace options = settings_graphic_options_cpp;

// Full screen

void FullScreenSetting::Load()
{
    // Not tied to the custom-level flag, in line with IsCustom being false for this option. The
    // check relies on the mode constants being consecutive, from exclusive full screen to
    // windowed.
    if (const std::optional<int> stored = Stored::Int(SAVE_KEY);
        stored && options::InRange(*stored, Engine::ScreenModes::ExclusiveFullScreen, Engine::ScreenModes::Windowed))
        options::Engine().SetScreenMode(*stored);
}

// Compares with the engine's value, not the stored one, so the toggle shows what is in force even
// when the preference was missing or ignored.
bool FullScreenSetting::IsCurrent() const
{
    return options::Engine().ScreenMode() == setting;
}

// Sets the engine and the preference together; the base class's Apply calls Stored::Save
// afterwards. The other ApplyValue methods here follow the same pattern.
void FullScreenSetting::ApplyValue()
{
    options::Engine().SetScreenMode(setting);
    Stored::SetInt(SAVE_KEY, setting);
}

// Anisotropic filtering

void AnisotropicFilteringSetting::Load()
{
    options::LoadQualityInt(
        SAVE_KEY, [](int v) { return options::InRange(v, 0, 2); },
        [](int v) { options::Engine().SetAnisotropicFiltering(v); });
}

bool AnisotropicFilteringSetting::IsCurrent() const
{
    return options::Engine().AnisotropicFiltering() == setting;
}

void AnisotropicFilteringSetting::ApplyValue()
{
    options::Engine().SetAnisotropicFiltering(setting);
    Stored::SetInt(SAVE_KEY, setting);
}

// Anti-aliasing

void AntiAliasingSetting::Load()
{
    // The enumerators equal their sample counts, so the stored int goes to the engine unconverted:
    // x4 is stored as 4.
    options::LoadQualityInt(SAVE_KEY, options::IsSampleCount, [](int v) { options::Engine().SetAntiAliasing(v); });
}

bool AntiAliasingSetting::IsCurrent() const
{
    return options::Engine().AntiAliasing() == static_cast<int>(setting);
}

void AntiAliasingSetting::ApplyValue()
{
    options::Engine().SetAntiAliasing(static_cast<int>(setting));
    Stored::SetInt(SAVE_KEY, static_cast<int>(setting));
}

// Texture quality

void TextureQualitySetting::Load()
{
    // The value is a count of dropped mip levels: with 1, a 1024-pixel texture starts at its
    // 512-pixel level, and with 3 at 128.
    options::LoadQualityInt(
        SAVE_KEY, [](int v) { return options::InRange(v, 0, 3); },
        [](int v) { options::Engine().SetTextureMipLimit(v); });
}

bool TextureQualitySetting::IsCurrent() const
{
    return options::Engine().TextureMipLimit() == static_cast<int>(setting);
}

void TextureQualitySetting::ApplyValue()
{
    options::Engine().SetTextureMipLimit(static_cast<int>(setting));
    Stored::SetInt(SAVE_KEY, static_cast<int>(setting));
}

// Shadows

void ShadowsSetting::Load()
{
    // The bounds are the option's three values; a stored 3 or -1 leaves the engine's shadows as
    // they were.
    options::LoadQualityInt(
        SAVE_KEY, [](int v) { return options::InRange(v, 0, 2); }, [](int v) { options::Engine().SetShadows(v); });
}

bool ShadowsSetting::IsCurrent() const
{
    return options::Engine().Shadows() == setting;
}

void ShadowsSetting::ApplyValue()
{
    options::Engine().SetShadows(setting);
    Stored::SetInt(SAVE_KEY, setting);
}

// Soft particles

void SoftParticlesSetting::Load()
{
    // Any stored int is accepted, because the test v > 0 turns it into a bool: 1 or 5 is on, 0 or
    // -1 is off.
    options::LoadQualityInt(
        SAVE_KEY, [](int) { return true; }, [](int v) { options::Engine().SetSoftParticles(v > 0); });
}

bool SoftParticlesSetting::IsCurrent() const
{
    return options::Engine().SoftParticles() == setting;
}

void SoftParticlesSetting::ApplyValue()
{
    options::Engine().SetSoftParticles(setting);
    // Preferences are read back here as ints, so the bool is written as 1 or 0 to match Load.
    Stored::SetInt(SAVE_KEY, setting ? 1 : 0);
}

// Real-time reflection probes

void RealtimeReflectionProbesSetting::Load()
{
    // Read in the same way as soft particles: above zero is on, anything else is off.
    options::LoadQualityInt(
        SAVE_KEY, [](int) { return true; }, [](int v) { options::Engine().SetRealtimeReflectionProbes(v > 0); });
}

bool RealtimeReflectionProbesSetting::IsCurrent() const
{
    return options::Engine().RealtimeReflectionProbes() == setting;
}

void RealtimeReflectionProbesSetting::ApplyValue()
{
    options::Engine().SetRealtimeReflectionProbes(setting);
    Stored::SetInt(SAVE_KEY, setting ? 1 : 0);
}

// Target frame rate

void TargetFramerateSetting::Load()
{
    // 0 or less lifts the cap, which the engine understands; every stored int is a frame rate.
    if (const std::optional<int> stored = Stored::Int(SAVE_KEY))
        options::Engine().SetTargetFrameRate(*stored);
}

// An exact match, so a toggle for 60 starts off when the engine's cap is 59 or 61.
bool TargetFramerateSetting::IsCurrent() const
{
    return options::Engine().TargetFrameRate() == setting;
}

void TargetFramerateSetting::ApplyValue()
{
    options::Engine().SetTargetFrameRate(setting);
    Stored::SetInt(SAVE_KEY, setting);
}

// Shadow distance

void ShadowDistanceSetting::Load()
{
    // The same gate as in LoadQualityInt, written out because that helper handles ints only.
    if (!QualityLevelSetting::IsCustomQualityLevel())
        return;
    // Zero is a valid distance; a negative one is ignored. Stored::Float has already dropped
    // infinities and NaN.
    if (const std::optional<float> stored = Stored::Float(SAVE_KEY); stored && *stored >= 0.0f)
        options::Engine().SetShadowDistance(*stored);
}

float ShadowDistanceSetting::CurrentValue() const
{
    return options::Engine().ShadowDistance();
}

void ShadowDistanceSetting::ApplyValue(float value)
{
    options::Engine().SetShadowDistance(value);
    Stored::SetFloat(SAVE_KEY, value);
}

// Resolution scaling

void ResolutionScalingSetting::Load()
{
    if (!QualityLevelSetting::IsCustomQualityLevel())
        return;
    // Zero is excluded and 1 included: 0.5 is applied, while 0 and 1.5 leave the engine's scale
    // unchanged.
    if (const std::optional<float> stored = Stored::Float(SAVE_KEY); stored && *stored > 0.0f && *stored <= 1.0f)
        options::Engine().SetResolutionScale(*stored);
}

float ResolutionScalingSetting::CurrentValue() const
{
    return options::Engine().ResolutionScale();
}

// Takes the raw factor, not the percentage on the label: a label of 75 % means 0.75 is set and
// stored.
void ResolutionScalingSetting::ApplyValue(float value)
{
    options::Engine().SetResolutionScale(value);
    Stored::SetFloat(SAVE_KEY, value);
}

// Called by the base class's Start before the current value is put on the slider, so that value
// meets the final range. The ends read as 30 % and 100 % on the label.
void ResolutionScalingSetting::PrepareSlider(Engine::Slider& slider)
{
    slider.SetMinValue(0.3f);
    slider.SetMaxValue(1.0f);
}

}  // namespace Korvane::GraphicSettings
