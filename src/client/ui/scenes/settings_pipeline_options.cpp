/*
 * Moves each render pipeline option between three places: the preferences, the pipeline record of
 * the current quality level, and the control on the settings screen. The static Load methods read
 * a stored value, check it and write it to the record; ApplyValue goes the other way, setting the
 * value and then storing it without saving. IsCurrent and the sliders read the record back, so a
 * control shows what the engine holds rather than what was stored. Post-processing is the
 * exception: its state is a process-wide variable pushed to the volumes, and its Load ignores the
 * custom-level flag.
 */
#include "client/ui/scenes/settings_pipeline_options.h"

#include "client/ui/scenes/settings_quality_level.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/render/graphics_settings.h"
#include "engine/render/post_volume.h"
#include "engine/scene/find_objects.h"
#include "engine/ui/slider.h"

DESCRIBE_ENUM(Korvane::GraphicSettings::PipelinePostProcessSetting::Setting, Off, On);
DESCRIBE_ENUM(Korvane::GraphicSettings::PipelineShadowCascadeSetting::Setting, One, Two, Three, Four);
DESCRIBE_ENUM(Korvane::GraphicSettings::PipelineShadowResolutionSetting::Setting, Off, VeryLow, Low, Medium, High,
              VeryHigh);
DESCRIBE_ENUM(Korvane::GraphicSettings::PipelineSoftShadowSetting::Setting, Off, On);
DESCRIBE(Korvane::GraphicSettings::PipelineAntiAliasingSetting, Korvane::GraphicSettings::GraphicChoiceSetting,
         FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::PipelinePostProcessSetting, Korvane::GraphicSettings::GraphicChoiceSetting,
         FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::PipelineShadowCascadeSetting, Korvane::GraphicSettings::GraphicChoiceSetting,
         FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::PipelineShadowResolutionSetting, Korvane::GraphicSettings::GraphicChoiceSetting,
         FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::PipelineSoftShadowSetting, Korvane::GraphicSettings::GraphicChoiceSetting,
         FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::PipelineResolutionScalingSetting, Korvane::GraphicSettings::GraphicSliderSetting);
DESCRIBE(Korvane::GraphicSettings::PipelineShadowDistanceSetting, Korvane::GraphicSettings::GraphicSliderSetting);

namespace Korvane::GraphicSettings {

namespace settings_pipeline_options_cpp {

// The pipeline record has no part in this option, so the choice is remembered here. It outlives
// the volumes of a scene, which lets Load put the same state on the volumes of the next one.
PipelinePostProcessSetting::Setting s_currentPostProcess = PipelinePostProcessSetting::Setting::On;

// Only the remembered value goes back to its initial On; volumes that are already loaded are not
// touched.
void Reset()
{
    s_currentPostProcess = PipelinePostProcessSetting::Setting::On;
}

const Engine::ProcessReset::Registration registration{"GraphicSettings.PostProcess", &Reset};

/// The stored int of a pipeline option, while the custom-level flag is set and when it passes `valid`.
template <class Valid>
std::optional<int> StoredQualityInt(const char* key, Valid valid)
{
    // Checked before the stored value is read: once a preset is picked, the single options are
    // still in the preferences but must not override what the preset brings.
    if (!QualityLevelSetting::IsCustomQualityLevel())
        return std::nullopt;
    const std::optional<int> stored = Stored::Int(key);
    // `valid` runs only when a value is present. Both a missing and a refused value come back as
    // nullopt, which the callers take as "leave the record alone".
    return stored && valid(*stored) ? stored : std::nullopt;
}

// Has to list exactly the values of the Setting enum, because Load casts an accepted number
// straight to it. 0 stands for Off; a number in between such as 1000 is refused.
bool IsShadowResolution(int value)
{
    return value == 0 || value == 256 || value == 512 || value == 1024 || value == 2048 || value == 4096;
}

}  // namespace settings_pipeline_options_cpp

namespace pipeline = settings_pipeline_options_cpp;

// The reference belongs to the quality level in force at the time of the call. Callers use it at
// once and do not keep it, since after a level change it could point to the record of the former
// level.
Engine::PipelineSettings& BasePipelineSetting::GetPipelineAsset()
{
    return Target::Settings().Pipeline();
}

// Anti-aliasing

void PipelineAntiAliasingSetting::Load()
{
    // A stored 4 reaches the record, while a stored 3 or 16 leaves the sample count as it was.
    if (const std::optional<int> stored =
            pipeline::StoredQualityInt(SAVE_KEY, [](int v) { return v == 1 || v == 2 || v == 4 || v == 8; }))
        BasePipelineSetting::GetPipelineAsset().msaaSampleCount = *stored;
}

bool PipelineAntiAliasingSetting::IsCurrent() const
{
    // Compares exact counts, so of a row of components offering 1, 2, 4 and 8 at most one is
    // current.
    return BasePipelineSetting::GetPipelineAsset().msaaSampleCount == setting;
}

void PipelineAntiAliasingSetting::ApplyValue()
{
    BasePipelineSetting::GetPipelineAsset().msaaSampleCount = setting;
    Stored::SetInt(SAVE_KEY, setting);
}

// Post-processing

PipelinePostProcessSetting::Setting PipelinePostProcessSetting::CurrentSetting()
{
    return pipeline::s_currentPostProcess;
}

// Remembers the value before switching the volumes, so CurrentSetting already gives the new answer
// while they change. Volumes that are loaded later are not reached from here; they get the value
// when Load runs again.
void PipelinePostProcessSetting::SetValue(Setting value)
{
    pipeline::s_currentPostProcess = value;
    for (const Engine::Ref<Engine::PostVolume>& volume : Engine::FindObjectsOfType<Engine::PostVolume>())
        if (volume)
            volume->SetEnabled(value == Setting::On);
}

void PipelinePostProcessSetting::Load()
{
    const std::optional<int> stored = Stored::Int(SAVE_KEY);
    // With nothing usable stored, the remembered value is applied again instead of doing nothing,
    // because volumes of a newly loaded scene may not be in that state yet.
    if (stored && (*stored == 0 || *stored == 1))
        SetValue(static_cast<Setting>(*stored));
    else
        SetValue(CurrentSetting());
}

bool PipelinePostProcessSetting::IsCurrent() const
{
    return CurrentSetting() == setting;
}

void PipelinePostProcessSetting::ApplyValue()
{
    SetValue(setting);
    Stored::SetInt(SAVE_KEY, static_cast<int>(setting));
}

// Shadow cascades

PipelineShadowCascadeSetting::Setting PipelineShadowCascadeSetting::GetValue()
{
    // The record may hold a count outside the listed ones, so both ends are folded in: 6 reads as
    // Four, and 0 or a negative count reads as One.
    const int count = BasePipelineSetting::GetPipelineAsset().shadowCascadeCount;
    if (count > 3)
        return Setting::Four;
    if (count == 3)
        return Setting::Three;
    if (count == 2)
        return Setting::Two;
    return Setting::One;
}

void PipelineShadowCascadeSetting::SetValue(Setting value)
{
    // The enum's numbers are the cascade counts themselves, so the cast is the whole conversion.
    // Renumbering the enum would change both the record and the meaning of stored values.
    BasePipelineSetting::GetPipelineAsset().shadowCascadeCount = static_cast<int>(value);
}

void PipelineShadowCascadeSetting::Load()
{
    if (const std::optional<int> stored = pipeline::StoredQualityInt(SAVE_KEY, [](int v) { return v >= 1 && v <= 4; }))
        SetValue(static_cast<Setting>(*stored));
}

bool PipelineShadowCascadeSetting::IsCurrent() const
{
    return GetValue() == setting;
}

void PipelineShadowCascadeSetting::ApplyValue()
{
    SetValue(setting);
    Stored::SetInt(SAVE_KEY, static_cast<int>(setting));
}

// Shadow resolution

PipelineShadowResolutionSetting::Setting PipelineShadowResolutionSetting::GetValue()
{
    // Only the main light is asked; the additional lights are not read, as SetValue gives both the
    // same size and switch.
    const Engine::PipelineSettings& asset = BasePipelineSetting::GetPipelineAsset();
    if (!asset.mainLightShadowsEnabled)
        return Setting::Off;
    const int resolution = asset.mainLightShadowmapResolution;
    // Each bound is one below a listed size, so a size in between falls to the next lower setting:
    // 4096 gives VeryHigh, 3000 gives High and 300 gives VeryLow.
    if (resolution > 4095)
        return Setting::VeryHigh;
    if (resolution > 2047)
        return Setting::High;
    if (resolution > 1023)
        return Setting::Medium;
    if (resolution > 511)
        return Setting::Low;
    // A map smaller than the smallest listed size counts as Off even while the shadow switch is
    // on.
    if (resolution < 256)
        return Setting::Off;
    return Setting::VeryLow;
}

void PipelineShadowResolutionSetting::SetValue(Setting value)
{
    Engine::PipelineSettings& asset = BasePipelineSetting::GetPipelineAsset();
    const bool on = value != Setting::Off;
    // Off has the number 0, which is not used as a map size: the record gets 256 and the two
    // switches below turn the shadows off. GetValue then finds Off through the switch, not through
    // the size.
    const int resolution = on ? static_cast<int>(value) : 256;
    asset.mainLightShadowmapResolution = resolution;
    asset.additionalLightsShadowmapResolution = resolution;
    asset.mainLightShadowsEnabled = on;
    asset.additionalLightShadowsEnabled = on;
}

void PipelineShadowResolutionSetting::Load()
{
    if (!QualityLevelSetting::IsCustomQualityLevel())
        return;
    // Without a stored value the current one is written back as its listed value.
    const std::optional<int> stored = Stored::Int(SAVE_KEY);
    // The write-back has a visible effect for unlisted sizes: a main-light size of 3000 reads as
    // High and is set to 2048, and the additional lights take over the main light's size and
    // switch.
    SetValue(stored && pipeline::IsShadowResolution(*stored) ? static_cast<Setting>(*stored) : GetValue());
}

bool PipelineShadowResolutionSetting::IsCurrent() const
{
    return GetValue() == setting;
}

void PipelineShadowResolutionSetting::ApplyValue()
{
    SetValue(setting);
    Stored::SetInt(SAVE_KEY, static_cast<int>(setting));
}

// Soft shadows

PipelineSoftShadowSetting::Setting PipelineSoftShadowSetting::GetValue()
{
    return BasePipelineSetting::GetPipelineAsset().softShadowsEnabled ? Setting::On : Setting::Off;
}

void PipelineSoftShadowSetting::SetValue(Setting value)
{
    BasePipelineSetting::GetPipelineAsset().softShadowsEnabled = value == Setting::On;
}

void PipelineSoftShadowSetting::Load()
{
    // Only 0 and 1 are values of the enum; a stored 2 keeps the record's current state.
    if (const std::optional<int> stored = pipeline::StoredQualityInt(SAVE_KEY, [](int v) { return v == 0 || v == 1; }))
        SetValue(static_cast<Setting>(*stored));
}

bool PipelineSoftShadowSetting::IsCurrent() const
{
    return GetValue() == setting;
}

void PipelineSoftShadowSetting::ApplyValue()
{
    SetValue(setting);
    Stored::SetInt(SAVE_KEY, static_cast<int>(setting));
}

// Resolution scaling

float PipelineResolutionScalingSetting::GetValue()
{
    return BasePipelineSetting::GetPipelineAsset().renderScale;
}

// Does not clamp. The limits come from the callers: the slider's range when the player moves it,
// and the check in Load for a stored value.
void PipelineResolutionScalingSetting::SetValue(float value)
{
    BasePipelineSetting::GetPipelineAsset().renderScale = value;
}

void PipelineResolutionScalingSetting::Load()
{
    if (!QualityLevelSetting::IsCustomQualityLevel())
        return;
    // Zero and negative scales are refused and 1 is still accepted: 0.75 is applied, 1.5 leaves
    // the record unchanged.
    if (const std::optional<float> stored = Stored::Float(SAVE_KEY); stored && *stored > 0.0f && *stored <= 1.0f)
        SetValue(*stored);
}

void PipelineResolutionScalingSetting::ApplyValue(float value)
{
    SetValue(value);
    Stored::SetFloat(SAVE_KEY, value);
}

// These limits are in the record's unit, not in percent. ShownValue multiplies by 100 for the
// labels only, so the ends read as 30 and 100.
void PipelineResolutionScalingSetting::PrepareSlider(Engine::Slider& slider)
{
    slider.SetMinValue(0.3f);
    slider.SetMaxValue(1.0f);
}

// Shadow distance

float PipelineShadowDistanceSetting::GetValue()
{
    return BasePipelineSetting::GetPipelineAsset().shadowDistance;
}

void PipelineShadowDistanceSetting::SetValue(float value)
{
    BasePipelineSetting::GetPipelineAsset().shadowDistance = value;
}

void PipelineShadowDistanceSetting::Load()
{
    if (!QualityLevelSetting::IsCustomQualityLevel())
        return;
    // There is no upper bound here because the largest distance is authored on the slider, which
    // this static method has no access to. A distance of 0 is accepted.
    if (const std::optional<float> stored = Stored::Float(SAVE_KEY); stored && *stored >= 0.0f)
        SetValue(*stored);
}

// Record and preferences get the same unscaled number, so Load can hand it back without
// converting.
void PipelineShadowDistanceSetting::ApplyValue(float value)
{
    SetValue(value);
    Stored::SetFloat(SAVE_KEY, value);
}

}  // namespace Korvane::GraphicSettings
