/*
 * Plays a sound effect whose clip may still have to be loaded. The volume is drawn when playback
 * is requested, and a detached coroutine then waits for the clip and starts it.
 */
#include "game/data/audio_clip_with_volume_settings.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "game/assets/remote_assets_manager.h"

namespace Korvane {

float AudioClipWithVolumeSettings::GetRandomedVolume() const
{
    return Engine::Random::Range(minRandomVolume, maxRandomVolume);
}

namespace audio_clip_with_volume_settings_cpp {

// The source is taken by value so that the coroutine frame holds its own Ref across the wait.
Engine::Task<void> PlayLoaded(Engine::Task<Engine::Ref<Engine::AudioClip>> load,
                              Engine::Ref<Engine::AudioSource> source, float volume)
{
    const Engine::Ref<Engine::AudioClip> clip = co_await load;
    // Both are tested only after the wait, since the source may have gone while the clip was
    // loading.
    if (!clip || !source)
        co_return;
    Engine::AudioManager::PlaySfxClipAtAudioSource(clip, source, volume);
}

}  // namespace audio_clip_with_volume_settings_cpp

void AudioClipWithVolumeSettings::Play(Engine::Ref<Engine::AudioSource> source) const
{
    audio_clip_with_volume_settings_cpp::PlayLoaded(
        RemoteAssetsManager::GetOrLoadObjectAsync<Engine::AudioClip>(remoteAudioClip), std::move(source),
        GetRandomedVolume())
        .Forget();
}

DESCRIBE_RECORD(AudioClipWithVolumeSettings, FIELDS(remoteAudioClip, minRandomVolume, maxRandomVolume));

}  // namespace Korvane
