/*
 * Keeps a volume's flag and level in the shared preferences with a cached copy in the setting. The
 * first read fills the cache, and each setter updates the cache, then the preferences, then saves
 * them.
 */
#include "engine/audio/audio_setting.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/device/preferences.h"

// The cached flag and level are left out; they come from the preferences.
DESCRIBE_RECORD(Engine::AudioSetting, FIELDS(id, volumeScale));

namespace Engine {
namespace audio_setting {

// Prefix and id are simply joined, as in "SETTING_VOLUME_ON_BGM", so renaming an id loses its
// stored values.
std::string Key(std::string_view prefix, const std::string& id)
{
    std::string key(prefix);
    key += id;
    return key;
}

void SavePreferences()
{
    const FileIo::FileResult result = Preferences::Shared().Save();
    if (!result.ok)
        Log::Error("AudioSetting", "the volume settings were not saved: {}", result.error);
}

}  // namespace audio_setting

bool AudioSetting::IsOn() const
{
    // Once filled, the cache hides later writes made through another copy with the same id.
    if (!_isOn)
        _isOn = Preferences::Shared().GetInt(audio_setting::Key(KeyVolumeOnPrefix, id), 1) != 0;
    return *_isOn;
}

void AudioSetting::SetIsOn(bool value)
{
    _isOn = value;
    Preferences::Shared().SetInt(audio_setting::Key(KeyVolumeOnPrefix, id), value ? 1 : 0);
    audio_setting::SavePreferences();
}

float AudioSetting::LevelSetting() const
{
    if (!_levelSetting)
        _levelSetting = Preferences::Shared().GetFloat(audio_setting::Key(KeyVolumeLevelPrefix, id), 1.0f);
    return *_levelSetting;
}

void AudioSetting::SetLevelSetting(float value)
{
    _levelSetting = value;
    Preferences::Shared().SetFloat(audio_setting::Key(KeyVolumeLevelPrefix, id), value);
    audio_setting::SavePreferences();
}

float AudioSetting::Level() const
{
    // Switching off leaves the stored level alone, so switching on brings it back.
    return IsOn() ? LevelSetting() * volumeScale : 0.0f;
}

AudioSetting AudioSetting::Clone() const
{
    AudioSetting copy(id);
    copy.SetIsOn(IsOn());
    copy.SetLevelSetting(LevelSetting());
    return copy;
}

}  // namespace Engine
