/*
 * Gives the character sound components one place to ask for setting ids, volume levels, whether
 * sound may play, random clips and new audio sources. The answers come from a single installed
 * settings object shared by the whole process. Each query copies the shared pointer first and
 * falls back to a default when it is empty, so nothing has to be installed before the first sound.
 */
#include "game/entities/character/character_audio_settings.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/random.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace character_audio_settings {

std::shared_ptr<ICharacterAudioSettings>& InstalledSettings()
{
    // A function-local static is built on first use, so code running during static initialisation
    // can already reach it.
    static std::shared_ptr<ICharacterAudioSettings> settings;
    return settings;
}

void Reset()
{
    InstalledSettings().reset();
}

// Registers `Reset` under this name so that a process reset can drop the installed settings and
// bring back the defaults.
const Engine::ProcessReset::Registration registration{"Korvane.CharacterAudioSettings", &Reset};

}  // namespace character_audio_settings

void ICharacterAudioSettings::Install(std::shared_ptr<ICharacterAudioSettings> settings)
{
    // Replaces the earlier settings; passing null returns every query to its default.
    character_audio_settings::InstalledSettings() = std::move(settings);
}

std::shared_ptr<ICharacterAudioSettings> ICharacterAudioSettings::Installed()
{
    return character_audio_settings::InstalledSettings();
}

namespace CharacterAudio {

std::string SettingId(AudioComponentSettingType type, const std::string& otherSettingId)
{
    // The local copy keeps the settings object alive until the call ends, even if another one is
    // installed meanwhile.
    const std::shared_ptr<ICharacterAudioSettings> settings = ICharacterAudioSettings::Installed();
    // Without settings only `Other` still has an id, since that one comes from the component
    // itself.
    if (!settings)
        return type == AudioComponentSettingType::Other ? otherSettingId : std::string();
    switch (type) {
        case AudioComponentSettingType::Master:
            return settings->MasterSettingId();
        case AudioComponentSettingType::Bgm:
            return settings->BgmSettingId();
        case AudioComponentSettingType::Sfx:
            return settings->SfxSettingId();
        case AudioComponentSettingType::Ambient:
            return settings->AmbientSettingId();
        default:
            return otherSettingId;
    }
}

float VolumeLevel(const std::string& settingId)
{
    const std::shared_ptr<ICharacterAudioSettings> settings = ICharacterAudioSettings::Installed();
    return settings ? settings->GetVolumeLevel(settingId) : 1.0f;
}

bool IsSfxOn()
{
    const std::shared_ptr<ICharacterAudioSettings> settings = ICharacterAudioSettings::Installed();
    return !settings || settings->IsSfxOn();
}

bool CanPlay()
{
    const std::shared_ptr<ICharacterAudioSettings> settings = ICharacterAudioSettings::Installed();
    // Only installed settings can report a missing graphics device; without them the listener's
    // pause alone decides.
    if (settings && !settings->HasGraphicsDevice())
        return false;
    return !Engine::AudioListener::Pause();
}

Engine::Ref<Engine::AudioClip> PickRandom(const std::vector<Engine::Ref<Engine::AudioClip>>& clips)
{
    // An empty list has no valid index to draw, so it must leave before the range is built.
    if (clips.empty())
        return {};
    return clips[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int32_t>(clips.size())))];
}

Engine::Ref<Engine::AudioSource> CreateChildSource(Engine::Transform& parent, const std::string& name)
{
    Engine::SceneObject& object = Engine::CreateObject(name, parent);
    Engine::Transform& transform = object.GetTransform();
    // The local values are set outright so that the source sits exactly on its parent.
    transform.SetLocalPosition(Engine::Vec3(0.0f));
    transform.SetLocalRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(Engine::Vec3(1.0f));
    Engine::AudioSource& source = object.AddComponent<Engine::AudioSource>();
    source.spatialBlend = 1.0f;
    return Engine::Ref<Engine::AudioSource>(source);
}

}  // namespace CharacterAudio

}  // namespace Korvane

DESCRIBE_ENUM(Korvane::AudioComponentSettingType, Master, Bgm, Sfx, Ambient, Other);
