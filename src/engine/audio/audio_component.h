#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>

namespace Engine {

class AudioSource;

enum class AudioComponentSettingType : std::int32_t { Master = 0, Bgm = 1, Sfx = 2, Ambient = 3, Other = 4 };

/// The id of the live audio manager's setting of that kind, or `otherSettingId` for Other (and any unknown value).
std::string AudioSettingIdOf(AudioComponentSettingType type, const std::string& otherSettingId);

/// A component bound to one volume setting of the audio manager.
class AudioComponent : public Component {
public:
    AudioComponentSettingType type = AudioComponentSettingType::Master;
    std::string otherSettingId;

    std::string SettingId() const { return AudioSettingIdOf(type, otherSettingId); }
};

// TODO(engine/media): VideoPlayerVolumeSetter, which sets every audio track of the object's video player to its
// setting's volume when the volume step or the track count changes, once the engine plays video.

/// Follows a volume setting on an audio source: sets the source's volume only when the volume's whole number of
/// hundredths changes, so a steady volume costs nothing. `lastStep` is -1 until the first frame.
void ApplyVolumeStep(AudioSource& source, float volume, int& lastStep);

}  // namespace Engine
