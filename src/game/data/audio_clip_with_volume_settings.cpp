#include "game/data/audio_clip_with_volume_settings.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"

namespace Korvane {

float AudioClipWithVolumeSettings::GetRandomedVolume() const
{
    return Engine::Random::Range(minRandomVolume, maxRandomVolume);
}

DESCRIBE_RECORD(AudioClipWithVolumeSettings, FIELDS(minRandomVolume, maxRandomVolume));

}  // namespace Korvane
