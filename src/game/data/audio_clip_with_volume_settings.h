#pragma once

#include "engine/base/ref.h"
#include "game/assets/asset_reference_kinds.h"

namespace Engine {
class AudioSource;
}  // namespace Engine

namespace Korvane {

/// A sound clip played at a volume drawn anew each time; owned by the data object that holds it.
struct AudioClipWithVolumeSettings {
    AssetReferenceAudioClip remoteAudioClip;
    float minRandomVolume = 1;
    float maxRandomVolume = 1;

    /// Uniform between the two volumes, both ends included.
    float GetRandomedVolume() const;
    const AssetReferenceAudioClip& RemoteAudioClip() const { return remoteAudioClip; }
    /// Loads the clip through the remote asset cache, then plays it once on `source` at a drawn volume. Fire and
    /// forget: a missing clip, or a source gone meanwhile, plays nothing.
    void Play(Engine::Ref<Engine::AudioSource> source) const;
};

}  // namespace Korvane
