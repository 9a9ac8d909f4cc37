/*
 * Maps a kind of volume setting to the id that the audio manager's lookups take, and passes a
 * volume on to a source only when its whole hundredths differ from the last step. The caller keeps
 * that step between calls, so each source needs a `lastStep` of its own.
 */
#include "engine/audio/audio_component.h"

#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"

DESCRIBE_ENUM(Engine::AudioComponentSettingType, Master, Bgm, Sfx, Ambient, Other);
DESCRIBE(Engine::AudioComponent, Engine::Component, FIELDS(type, otherSettingId));

namespace Engine {

std::string AudioSettingIdOf(AudioComponentSettingType type, const std::string& otherSettingId)
{
    switch (type) {
        case AudioComponentSettingType::Master:
            return AudioManager::Singleton()->masterVolumeSetting.id;
        case AudioComponentSettingType::Bgm:
            return AudioManager::Singleton()->bgmVolumeSetting.id;
        case AudioComponentSettingType::Sfx:
            return AudioManager::Singleton()->sfxVolumeSetting.id;
        case AudioComponentSettingType::Ambient:
            return AudioManager::Singleton()->ambientVolumeSetting.id;
        default:
            return otherSettingId;
    }
}

void ApplyVolumeStep(AudioSource& source, float volume, int& lastStep)
{
    // The cast drops the fraction: 0.502 and 0.507 both give step 50, while 0.515 gives 51.
    const int step = static_cast<int>(volume * 100.0f);
    if (step == lastStep)
        return;
    lastStep = step;
    source.volume = volume;
}

}  // namespace Engine
