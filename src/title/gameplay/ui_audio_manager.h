#pragma once

#include "title/gameplay/ui_audio_data.h"

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class Scene;
class Tween;
enum class LoadSceneMode : std::uint8_t;
}  // namespace Engine

namespace Korvane {
class BaseAudioPlayer;
}

namespace Dravel {

class AmbientSoundPlayer;
class DayNightController;
class UISoundFXPlayer;

/// The title's sound manager, one for the process (the first to wake; a later one destroys its object; kept across
/// scene loads). It owns the catalogue of interface sounds and music, plays interface sounds (one-shots on its own
/// source, or on child players named "SFX:<id>:<n>"), plays and switches music (players "BGM:<id>:<n>") and fades
/// it, plays sounds named by file under "sounds/effect/", the kill-streak announcer, re-applies volumes when a
/// level changes, picks the music after each scene load, and keeps one clock per ambience kind that the zones play
/// in step with. Its volumes are those of the engine's AudioManager; it installs them for the characters' sounds.
/// Player names are the lookup keys, compared by prefix. Main thread only.
class UIAudioManager : public Engine::Component {
public:
    std::vector<SoundData> allSoundData;
    std::vector<AmbientSoundData> allAmbientData;
    std::vector<KillStreakSoundData> killStreakSoundData;

    /// Music and sound players made here and the ambience zones of the loaded scenes; dead entries are skipped.
    std::vector<Engine::Ref<Korvane::BaseAudioPlayer>> allAudioObject;
    EnumBGMList currentBGM = EnumBGMList::Null;
    /// Set by the day/night lighting; picks the ambience clips by day or night.
    Engine::Ref<DayNightController> dayNightController;

    /// The live manager; none before one woke.
    static Engine::Ref<UIAudioManager> instance();

    void PlaySFX(EnumSFXUIList sfxName, bool isLoop, float volumeRatio, bool isPlayOneShot);
    void PlayBGM(EnumBGMList bgmName, float volumeRatio, bool isStopOtherBGM, bool replayMusic);
    void Stop(EnumSFXUIList sfxName);
    void StopBGM(EnumBGMList bgmName);
    void StopAllBGM();
    void FadeBGMToValue(EnumBGMList bgmName, float toValue, float duration);
    void FadeBGMToDefault(EnumBGMList bgmName, float duration);

    void LoadResPlayUI(std::string name, bool isLoop, float volumeRatio, bool isPlayOneShot);
    void LoadResStopUI(const std::string& name);
    void LoadResSetDefaultVolumeBGM(const std::string& bgmName, float duration);
    void LoadResFadeBGMToValue(const std::string& bgmName, float toValue, float duration);

    void PlayKillStreak(KillStreakEnum streak);

    float GetMasterVolume() const;
    float GetSFXVolume() const;
    float GetBGMVolume() const;
    float GetAmbientVolume() const;
    float GetUIVolume() const;
    /// Re-applies the volumes of the players that setting `id` concerns; `level` is not read.
    void UpdateVolume(const std::string& id, float level);

    /// prefix + ":" + the counter before it counts on (16 bits, wrapping; 65535 reads as 0).
    std::string GetAudioSourceId(const std::string& prefix);
    /// Registers a player's source with the catalogue entry of its record's ids.
    void SetAudioSourceFile(const SoundData& soundData);
    /// Logs every registered sound and music with its clip's name (empty for a remote-only entry).
    void ShowAllFilesList() const;

    // Ambience (ui_audio_manager_ambient.cpp).
    /// Starts the clock of one kind; it runs after each physics step while the kind is registered.
    void SetAmbientLoop(EnumAmbientList ambId);
    Engine::Task<Engine::Ref<Engine::AudioClip>> GetAmbientClipByTime(EnumAmbientList ambId) const;
    /// On a turn between day and night every kind jumps to a clip of the new half at 0.
    void UpdateDayNightToAllAmbient(bool isChangingTimeType);
    /// Starts a zone's source on its kind's clip at the kind's clock (`specificID` Null: the zone's own kind).
    void PlayCurrentClipData(AmbientSoundPlayer& player, EnumAmbientList specificID);
    /// Stops the first listed zone of that kind and drops it from the list.
    void Stop(EnumAmbientList ambName);
    /// The registered record of a kind (its clock); null when the kind is not registered.
    const AmbientSoundData* RegisteredAmbient(EnumAmbientList ambId) const;
    bool IsForcedTransitionAmbient() const { return _isForcedTransitionAmbient; }
    /// Sets a registered kind's clock; nothing for a kind that is not registered.
    void SetAmbientClock(EnumAmbientList ambId, Engine::Ref<Engine::AudioClip> clip, float clipTime);
    /// Counts the manager's registrations of its kinds; a clock loop of an older one ends.
    std::uint32_t AmbientGeneration() const { return _ambientGeneration; }

    /// The players whose object names start with `prefix`, in list order.
    std::vector<Engine::Ref<UISoundFXPlayer>> PlayersNamed(const std::string& prefix) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend struct UIAudioManagerRoutines;

    const SoundData* RegisteredSound(EnumSFXUIList id) const;
    const SoundData* RegisteredMusic(EnumBGMList id) const;
    bool AnyPlayerNamed(const std::string& prefix) const;
    /// A child player named by `prefix` with a source of its own, listed.
    UISoundFXPlayer& CreatePlayer(const std::string& prefix);
    void RemovePlayer(const Korvane::BaseAudioPlayer& player);
    void DestroyPlayer(UISoundFXPlayer& player);
    void PlayOneShotOnManager(const Engine::Ref<Engine::AudioClip>& clip, float volume, bool isLoop);
    void FadeSource(const Engine::Ref<Engine::AudioSource>& source, float toValue, float duration);
    Engine::Ref<Engine::AudioClip> LoadResource(const std::string& name);
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    void OnSceneSettled(const std::string& sceneName);
    void EndForcedTransition();

    tsl::ordered_map<EnumSFXUIList, std::size_t> _sounds;
    tsl::ordered_map<EnumBGMList, std::size_t> _musics;
    tsl::ordered_map<EnumAmbientList, std::size_t> _ambients;
    tsl::ordered_map<std::string, Engine::Ref<Engine::AudioClip>> _resources;
    std::uint16_t _audioObjectIdCounter = 0;
    Engine::Ref<Engine::Tween> _audioFadeTween;
    Engine::Ref<Engine::AudioSource> _managerSource;
    bool _isForcedTransitionAmbient = false;
    std::uint32_t _ambientGeneration = 0;
    std::uint32_t _musicRequest = 0;  ///< Counts music plays and stops; a play whose clip arrives late yields.
};

}  // namespace Dravel
