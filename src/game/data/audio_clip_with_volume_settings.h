#pragma once

namespace Korvane {

/// A sound clip played at a volume drawn anew each time; owned by the data object that holds it.
struct AudioClipWithVolumeSettings {
    // TODO(game/assets): remoteAudioClip, the clip loaded through the remote asset cache, and Play(source), which
    // plays it once at GetRandomedVolume() through the audio manager's sound-effect volume.
    float minRandomVolume = 1;
    float maxRandomVolume = 1;

    /// Uniform between the two volumes, both ends included.
    float GetRandomedVolume() const;
};

}  // namespace Korvane
