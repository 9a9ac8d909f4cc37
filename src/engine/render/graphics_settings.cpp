/*
 * Builds the three default quality presets and turns the stored settings into the clamped values
 * used for drawing. Picking a level copies its preset into _current, where single-value edits live
 * until the next pick. Pipeline edits go into the preset list itself and so survive a change of
 * level. The Effective methods combine both sources on each call.
 */
#include "engine/render/graphics_settings.h"

#include <algorithm>

namespace Engine {

namespace graphics_settings {

QualityPreset Preset(const char* name, int samples, float renderScale, int shadows, float distance, int mapSize,
                     bool soft)
{
    QualityPreset p;
    p.name = name;
    p.shadows = shadows;
    p.shadowDistance = distance;
    p.pipeline.msaaSampleCount = samples;
    p.pipeline.renderScale = renderScale;
    p.pipeline.shadowDistance = distance;
    p.pipeline.mainLightShadowmapResolution = mapSize;
    p.pipeline.additionalLightsShadowmapResolution = mapSize / 2;
    p.pipeline.mainLightShadowsEnabled = shadows > 0;
    p.pipeline.additionalLightShadowsEnabled = shadows > 0;
    p.pipeline.softShadowsEnabled = soft;
    return p;
}

}  // namespace graphics_settings

GraphicsSettings::GraphicsSettings()
{
    _presets = {graphics_settings::Preset("Low", 1, 0.75f, 1, 30.0f, 1024, false),
                graphics_settings::Preset("Medium", 1, 1.0f, 2, 50.0f, 2048, true),
                graphics_settings::Preset("High", 4, 1.0f, 2, 80.0f, 2048, true)};
    _presets[2].anisotropicFiltering = 2;
    _presets[2].pipeline.shadowCascadeCount = 2;
    // The middle level: it stays smooth on a software rasteriser.
    SetQualityLevel(1);
}

void GraphicsSettings::SetPresets(std::vector<QualityPreset> presets)
{
    if (presets.empty())
        presets.push_back(QualityPreset{"Default"});
    _presets = std::move(presets);
    // Re-picking the level refreshes _current from the new list and keeps the index inside it:
    // level 2 with two presets becomes 1.
    SetQualityLevel(std::min(_level, static_cast<int>(_presets.size()) - 1));
}

void GraphicsSettings::SetQualityLevel(int level)
{
    // Needs at least one preset, which the constructor and SetPresets ensure.
    _level = std::clamp(level, 0, static_cast<int>(_presets.size()) - 1);
    _current = _presets[static_cast<size_t>(_level)];
    ++_version;
}

int GraphicsSettings::EffectiveSamples() const
{
    // The larger request wins and is rounded down to a supported count: 4 and 6 give 4.
    const int samples = std::max(Pipeline().msaaSampleCount, _current.antiAliasing);
    if (samples >= 8)
        return 8;
    if (samples >= 4)
        return 4;
    if (samples >= 2)
        return 2;
    return 1;
}

float GraphicsSettings::EffectiveRenderScale() const
{
    const float scale = Pipeline().renderScale * _current.resolutionScale;
    // Zero, negative or NaN products mean full size, not the 0.1 minimum.
    return scale > 0.0f ? std::clamp(scale, 0.1f, 2.0f) : 1.0f;
}

float GraphicsSettings::EffectiveShadowDistance() const
{
    // The shorter distance wins, so either source can turn shadows off with 0.
    return std::max(std::min(Pipeline().shadowDistance, _current.shadowDistance), 0.0f);
}

int GraphicsSettings::EffectiveShadowMapSize() const
{
    if (_current.shadows <= 0 || !Pipeline().mainLightShadowsEnabled || EffectiveShadowDistance() <= 0.0f)
        return 0;
    return std::clamp(Pipeline().mainLightShadowmapResolution, 256, 4096);
}

bool GraphicsSettings::EffectiveSoftShadows() const
{
    return _current.shadows >= 2 && Pipeline().softShadowsEnabled;
}

}  // namespace Engine
