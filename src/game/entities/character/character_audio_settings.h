#pragma once

#include "engine/base/ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace Engine

namespace Korvane {

enum class AudioComponentSettingType : uint8_t {
    Master = 0,
    Bgm = 1,
    Sfx = 2,
    Ambient = 3,
    Other = 4,
};

/// The player's volume settings, kept by the title's audio manager, which installs itself here. Without one
/// installed sounds play at full level and sound effects count as on (the listener's master volume still applies).
class ICharacterAudioSettings {
public:
    virtual ~ICharacterAudioSettings() = default;
    virtual std::string MasterSettingId() const = 0;
    virtual std::string BgmSettingId() const = 0;
    virtual std::string SfxSettingId() const = 0;
    virtual std::string AmbientSettingId() const = 0;
    virtual bool IsSfxOn() const = 0;
    /// The setting's level times the master level; 0 for unknown ids and without a graphics device.
    virtual float GetVolumeLevel(const std::string& settingId) const = 0;
    /// False in batch mode (no graphics device): characters then make no sound.
    virtual bool HasGraphicsDevice() const = 0;

    static void Install(std::shared_ptr<ICharacterAudioSettings> settings);
    static std::shared_ptr<ICharacterAudioSettings> Installed();
};

namespace CharacterAudio {

/// The id of the setting a component's volume follows: one of the four settings, or `otherSettingId`.
std::string SettingId(AudioComponentSettingType type, const std::string& otherSettingId);
float VolumeLevel(const std::string& settingId);
bool IsSfxOn();
/// Whether a character's sound may play now: a graphics device and no global audio pause.
bool CanPlay();
/// A uniformly drawn clip; none for an empty list.
Engine::Ref<Engine::AudioClip> PickRandom(const std::vector<Engine::Ref<Engine::AudioClip>>& clips);
/// A fully positional audio source on a new child of `parent` named `name`, at its origin.
Engine::Ref<Engine::AudioSource> CreateChildSource(Engine::Transform& parent, const std::string& name);

}  // namespace CharacterAudio

}  // namespace Korvane
