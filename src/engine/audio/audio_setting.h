#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

/// One named volume (master, music, effects, ambient or any further one). Its on/off flag and level are kept in the
/// shared preferences under keys built from `id`, read once on first use and written and saved on every change, so
/// the last value survives a restart. `volumeScale` is authored and never stored.
struct AudioSetting {
    static constexpr std::string_view KeyVolumeOnPrefix = "SETTING_VOLUME_ON_";
    static constexpr std::string_view KeyVolumeLevelPrefix = "SETTING_VOLUME_LEVEL_";

    std::string id;
    float volumeScale = 1.0f;

    AudioSetting() = default;
    explicit AudioSetting(std::string settingId, float scale = 1.0f) : id(std::move(settingId)), volumeScale(scale) {}

    /// On unless the stored flag is 0.
    bool IsOn() const;
    void SetIsOn(bool value);
    /// The stored level, 1 when none is stored; not clamped.
    float LevelSetting() const;
    void SetLevelSetting(float value);
    /// 0 when off, else the level setting times `volumeScale`.
    float Level() const;
    /// A setting with the same id, flag and level setting (both written to the preferences again) and scale 1.
    AudioSetting Clone() const;

private:
    mutable std::optional<bool> _isOn;
    mutable std::optional<float> _levelSetting;
};

}  // namespace Engine
