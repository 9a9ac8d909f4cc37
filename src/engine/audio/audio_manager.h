#pragma once

#include "engine/audio/audio_setting.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;
class AudioSource;

/// The game's volume model: named settings (master, music, effects, ambient and any authored further ones) whose
/// level, times the master level, is the volume of every sound bound to them. One manager lives for the whole
/// process: the first to wake wins and is kept across scene loads, any later one destroys its own object. Without
/// graphics (a headless server) every volume is 0 and the global audio pause is set when it wakes. Main thread only.
class AudioManager : public Component {
public:
    AudioSetting masterVolumeSetting{"MASTER"};
    AudioSetting bgmVolumeSetting{"BGM"};
    AudioSetting sfxVolumeSetting{"SFX"};
    AudioSetting ambientVolumeSetting{"AMBIENT"};
    std::vector<AudioSetting> otherVolumeSettings;
    /// (setting id, level) on every level change through SetVolumeLevelSetting.
    AuthoredEvent<std::string, float> onSetVolumeLevel;

    /// The live manager; made on an object named "_AudioManager" when there is none.
    static Ref<AudioManager> Singleton();

    /// Filled when the manager wakes: the four settings, then `otherVolumeSettings` (a repeated id replaces).
    const tsl::ordered_map<std::string, AudioSetting>& VolumeSettings() const { return _volumeSettings; }

    // Unregistered ids read as off and 0, and writes to them do nothing.
    void SetVolumeIsOn(const std::string& id, bool isOn);
    bool GetVolumeIsOn(const std::string& id) const;
    void SetVolumeLevelSetting(const std::string& id, float level);
    float GetVolumeLevelSetting(const std::string& id) const;
    /// The setting's level times the master level; 0 without graphics.
    float GetVolumeLevel(const std::string& id) const;
    /// The effects level times the master level.
    float GetSoundEffectVolume() const;

    /// Plays once at a point at effect volume × `volumeScale`; nothing without a clip, without graphics or while
    /// the global pause is set.
    static void PlaySfxClipAtPoint(const Ref<AudioClip>& clip, glm::vec3 position, float volumeScale = 1.0f);
    /// Plays once at a point through a temporary fully placed source with linear roll-off between the distances,
    /// destroyed when the clip ends. Not held back by the pause or a missing graphics device; nothing without a clip.
    static void PlaySfxClipAtPoint(const Ref<AudioClip>& clip, glm::vec3 position, float minDistance, float maxDistance,
                                   float volumeScale);
    /// Plays once on `source` beside what it plays, at effect volume × `volumeScale`; nothing without clip or
    /// source, without graphics or while the global pause is set.
    static void PlaySfxClipAtAudioSource(const Ref<AudioClip>& clip, const Ref<AudioSource>& source,
                                         float volumeScale = 1.0f);

    /// The registered setting of that id, for a moment's use (the map may move); null when there is none.
    const AudioSetting* Find(const std::string& id) const;
    AudioSetting* Find(const std::string& id);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    tsl::ordered_map<std::string, AudioSetting> _volumeSettings;
};

}  // namespace Engine
