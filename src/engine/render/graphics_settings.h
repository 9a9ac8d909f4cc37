#pragma once

#include "engine/render/graphics_device.h"

#include <string>
#include <vector>

namespace Engine {

/// The render pipeline record of one quality level. Edits stay with that level.
struct PipelineSettings {
    int msaaSampleCount = 1;  ///< 1, 2, 4 or 8.
    float renderScale = 1.0f;
    int shadowCascadeCount = 1;
    float shadowDistance = 50.0f;
    int mainLightShadowmapResolution = 2048;
    int additionalLightsShadowmapResolution = 2048;
    bool mainLightShadowsEnabled = true;
    bool additionalLightShadowsEnabled = true;
    bool softShadowsEnabled = true;
};

/// What a quality level sets when it is picked.
struct QualityPreset {
    std::string name;
    int anisotropicFiltering = 1;  ///< 0 off, 1 per texture, 2 forced on.
    int antiAliasing = 0;          ///< 0, 2, 4 or 8 samples.
    int textureMipLimit = 0;       ///< Top mip levels left out.
    int shadows = 2;               ///< 0 none, 1 hard only, 2 hard and soft.
    float shadowDistance = 50.0f;
    bool softParticles = false;
    bool realtimeReflectionProbes = false;
    float resolutionScale = 1.0f;
    PipelineSettings pipeline;
};

/// The engine's graphics values, read and written by the settings screens and applied by the
/// renderer each frame. Values are stored as given, without range checks; the renderer clamps what
/// it uses. Picking a quality level resets the single values to that level's preset.
class GraphicsSettings {
public:
    GraphicsSettings();

    /// Low, Medium and High unless replaced.
    const std::vector<QualityPreset>& Presets() const { return _presets; }
    void SetPresets(std::vector<QualityPreset> presets);
    int QualityLevel() const { return _level; }
    /// Clamped to the presets; resets every single quality value to the preset's.
    void SetQualityLevel(int level);
    /// The pipeline record of the current level.
    PipelineSettings& Pipeline() { return _presets[static_cast<size_t>(_level)].pipeline; }
    const PipelineSettings& Pipeline() const { return _presets[static_cast<size_t>(_level)].pipeline; }

    int ScreenMode() const { return _screenMode; }
    void SetScreenMode(int mode)
    {
        _screenMode = mode;
        ++_version;
    }
    /// The size the screen should have; 0 by 0 means whatever the window is.
    const Resolution& ScreenResolution() const { return _resolution; }
    void SetScreenResolution(const Resolution& resolution)
    {
        _resolution = resolution;
        ++_version;
    }
    /// Frames per second; 0 or less: no cap.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    int AnisotropicFiltering() const { return _current.anisotropicFiltering; }
    void SetAnisotropicFiltering(int mode)
    {
        _current.anisotropicFiltering = mode;
        ++_version;
    }
    int AntiAliasing() const { return _current.antiAliasing; }
    void SetAntiAliasing(int samples)
    {
        _current.antiAliasing = samples;
        ++_version;
    }
    int TextureMipLimit() const { return _current.textureMipLimit; }
    void SetTextureMipLimit(int limit)
    {
        _current.textureMipLimit = limit;
        ++_version;
    }
    int Shadows() const { return _current.shadows; }
    void SetShadows(int quality)
    {
        _current.shadows = quality;
        ++_version;
    }
    float ShadowDistance() const { return _current.shadowDistance; }
    void SetShadowDistance(float distance)
    {
        _current.shadowDistance = distance;
        ++_version;
    }
    bool SoftParticles() const { return _current.softParticles; }
    void SetSoftParticles(bool on)
    {
        _current.softParticles = on;
        ++_version;
    }
    bool RealtimeReflectionProbes() const { return _current.realtimeReflectionProbes; }
    void SetRealtimeReflectionProbes(bool on)
    {
        _current.realtimeReflectionProbes = on;
        ++_version;
    }
    float ResolutionScale() const { return _current.resolutionScale; }
    void SetResolutionScale(float scale)
    {
        _current.resolutionScale = scale;
        ++_version;
    }

    /// Grows with each change of a value that the screen or textures must follow.
    unsigned Version() const { return _version; }

    /// What the renderer uses, after clamping.
    int EffectiveSamples() const;
    float EffectiveRenderScale() const;
    float EffectiveShadowDistance() const;
    /// 0 when the sun casts no shadow.
    int EffectiveShadowMapSize() const;
    bool EffectiveSoftShadows() const;

private:
    std::vector<QualityPreset> _presets;
    int _level = 0;
    QualityPreset _current;
    int _screenMode = ScreenModes::Windowed;
    Resolution _resolution{0, 0, 60, 1};
    int _targetFrameRate = 60;
    unsigned _version = 1;
};

}  // namespace Engine
