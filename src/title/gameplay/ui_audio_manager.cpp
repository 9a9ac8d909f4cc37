/*
 * Plays interface sounds, music, sounds loaded by file name and kill streak lines for the single
 * live manager. A play call starts a coroutine that waits for the clip, checks that the manager
 * still exists, and then uses either the manager's own source or a new player object. Player
 * objects are named kind, sound and number, as in "SFX:UI_Click:7", and kept in allAudioObject,
 * where later calls find them by the start of the name. Awake maps ids to indices in the record
 * lists, so those lists must keep their order afterwards. Music requests are numbered so that only
 * the newest takes effect, and each single scene load picks the music for that scene.
 */
#include "title/gameplay/ui_audio_manager.h"

#include "title/gameplay/ui_audio_players.h"

#include "client/ui/scenes/lobby_scene.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/device/build_info.h"
#include "engine/device/platform.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/entities/character/character_audio_settings.h"
#include "game/instance/game_instance.h"

#include <fmt/format.h>
#include <algorithm>

DESCRIBE(Korvane::AudioPlayer<Dravel::SoundData>, Korvane::BaseAudioPlayer, FIELDS(soundData));
DESCRIBE(Dravel::UIAudioManager, Engine::Component,
         FIELDS(allSoundData, allAmbientData, killStreakSoundData, currentBGM), METHODS(StopAllBGM, ShowAllFilesList));

namespace Dravel {
namespace ui_audio_manager {

constexpr std::string_view LogTag = "UIAudioManager";
constexpr std::string_view ResourceFolder = "sounds/effect/";
constexpr float SceneMusicDelay = 0.25f;

// A function-local static is built on first use, so the reference exists even when it is asked for
// during static initialisation.
Engine::Ref<UIAudioManager>& Live()
{
    static Engine::Ref<UIAudioManager> live;
    return live;
}

// Only drops the reference. Listeners and the installed character settings are taken down in
// OnDestroy.
void ResetLive()
{
    Live() = {};
}

const Engine::ProcessReset::Registration registration{"Dravel.UIAudioManager", &ResetLive};

/// Warnings of a development build only.
template <class... Args>
void DebugWarn(fmt::format_string<Args...> format, Args&&... args)
{
    // The format string is checked at compile time in every build, but the text is only formatted
    // in a development build. Callers still evaluate their arguments, so these should have no side
    // effects.
    if (Engine::BuildInfo::IsDevelopmentBuild())
        Engine::Log::Warning(LogTag, format, std::forward<Args>(args)...);
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps the length, so a text shorter than the prefix compares unequal instead of
    // throwing. An empty prefix matches everything.
    return text.substr(0, prefix.size()) == prefix;
}

/// The level of a setting; 1 for a setting that is absent, and with no volume manager.
float LevelOf(std::string_view id)
{
    const Engine::Ref<Engine::AudioManager> volumes = Engine::AudioManager::Singleton();
    const Engine::AudioSetting* setting = volumes ? volumes->Find(std::string(id)) : nullptr;
    return setting != nullptr ? setting->Level() : 1.0f;
}

// Tells an absent setting from one at full level, which LevelOf cannot do because both give 1.
// GetUIVolume depends on the difference.
bool HasSetting(std::string_view id)
{
    const Engine::Ref<Engine::AudioManager> volumes = Engine::AudioManager::Singleton();
    return volumes && volumes->Find(std::string(id)) != nullptr;
}

/// The volume settings as the characters' sounds read them.
class CharacterAudioSettings final : public Korvane::ICharacterAudioSettings {
public:
    std::string MasterSettingId() const override { return Setting(&Engine::AudioManager::masterVolumeSetting); }
    std::string BgmSettingId() const override { return Setting(&Engine::AudioManager::bgmVolumeSetting); }
    std::string SfxSettingId() const override { return Setting(&Engine::AudioManager::sfxVolumeSetting); }
    std::string AmbientSettingId() const override { return Setting(&Engine::AudioManager::ambientVolumeSetting); }
    // Without a volume manager effects count as off, and GetVolumeLevel below gives 0. LevelOf,
    // used for the manager's own sounds, gives 1 in that case.
    bool IsSfxOn() const override
    {
        const Engine::Ref<Engine::AudioManager> volumes = Engine::AudioManager::Singleton();
        return volumes && volumes->GetVolumeIsOn(volumes->sfxVolumeSetting.id);
    }
    float GetVolumeLevel(const std::string& settingId) const override
    {
        const Engine::Ref<Engine::AudioManager> volumes = Engine::AudioManager::Singleton();
        return volumes ? volumes->GetVolumeLevel(settingId) : 0.0f;
    }
    bool HasGraphicsDevice() const override { return !Engine::Platform::IsServer(); }

private:
    // The pointer to member lets the four id getters share one null check. The result is an empty
    // id when there is no volume manager.
    static std::string Setting(Engine::AudioSetting Engine::AudioManager::* member)
    {
        const Engine::Ref<Engine::AudioManager> volumes = Engine::AudioManager::Singleton();
        return volumes ? ((*volumes).*member).id : std::string();
    }
};

// Writes all of these settings on every call because the manager's source is reused, and the
// volume and loop flag of the previous sound would otherwise carry over.
void SetUpFlat(Engine::AudioSource& source, const Engine::Ref<Engine::AudioClip>& clip, float volume, bool isLoop)
{
    source.clip = clip;
    source.volume = volume;
    source.spatialBlend = 0.0f;
    source.pitch = 1.0f;
    source.loop = isLoop;
}

}  // namespace ui_audio_manager

/// The manager's waits, as free routines: each holds the manager by Ref and re-reads it after every wait.
struct UIAudioManagerRoutines {
    // The existing-player check in PlayClip runs only after the load. Two quick calls for one
    // sound may both load it; the second to arrive then finds the first one's player and is
    // dropped, unless it is a one-shot.
    static Engine::Task<void> PlaySFX(Engine::Ref<UIAudioManager> manager, EnumSFXUIList sfxName, bool isLoop,
                                      float volumeRatio, bool isPlayOneShot)
    {
        const SoundData* entry = manager->RegisteredSound(sfxName);
        Engine::Ref<Engine::AudioClip> clip;
        if (entry != nullptr)
            clip = co_await entry->GetClip();
        // The manager may have been destroyed during the load, so it is tested before anything
        // reads it.
        if (!manager)
            co_return;
        if (!clip) {
            ui_audio_manager::DebugWarn("Sound: [{}] not Found!", SfxName(sfxName));
            co_return;
        }
        const std::string prefix = fmt::format("SFX:{}", SfxName(sfxName));
        PlayClip(*manager, clip, prefix, sfxName, isLoop, volumeRatio, isPlayOneShot, true);
    }

    /// The common end of the interface sound and the resource sound: a one-shot on the manager, or a player of its
    /// own that goes when the clip has played (unless it loops).
    static void PlayClip(UIAudioManager& manager, const Engine::Ref<Engine::AudioClip>& clip, const std::string& prefix,
                         EnumSFXUIList sfxName, bool isLoop, float volumeRatio, bool isPlayOneShot, bool registered)
    {
        // A sound that still has a player is dropped rather than doubled. One-shots pass because
        // they make no player of their own, so they can overlap.
        if (manager.AnyPlayerNamed(prefix) && !isPlayOneShot) {
            ui_audio_manager::DebugWarn("Sound have existing");
            return;
        }
        // With a UI volume of 0.4 and a ratio of 0.5 the source plays at 0.2.
        const float volume = manager.GetUIVolume() * volumeRatio;
        if (isPlayOneShot) {
            manager.PlayOneShotOnManager(clip, volume, isLoop);
            return;
        }
        UISoundFXPlayer& player = manager.CreatePlayer(prefix);
        Engine::AudioSource& source = *player.GetComponent<Engine::AudioSource>();
        // The id and source are put in the player's record before SetAudioSource, which takes no
        // arguments. A resource sound has no id to register, so its record just keeps the clip.
        if (registered) {
            player.soundData.sfxID = sfxName;
            player.soundData.source = Engine::Ref<Engine::AudioSource>(source);
            player.SetAudioSource();
        } else {
            player.soundData.clip = clip;
        }
        ui_audio_manager::SetUpFlat(source, clip, volume, isLoop);
        source.Play();
        // A looping player gets no timed end. It stays in allAudioObject until something else
        // destroys it, such as LoadResStopUI or StopOtherMusic.
        if (!isLoop)
            EndAfter(Engine::Ref<UIAudioManager>(manager), Engine::Ref<UISoundFXPlayer>(player), clip->Length())
                .Forget();
    }

    static Engine::Task<void> EndAfter(Engine::Ref<UIAudioManager> manager, Engine::Ref<UISoundFXPlayer> player,
                                       float seconds)
    {
        co_await Engine::Wait::Seconds(seconds);
        // The player may have been destroyed during the wait, for example by StopOtherMusic, so
        // both references are tested again.
        if (manager && player)
            manager->DestroyPlayer(*player);
    }

    // Players are left alone until the clip is there and the request has passed every check. An
    // unknown id, a failed load or a refused repeat therefore leaves the current track running.
    static Engine::Task<void> PlayBGM(Engine::Ref<UIAudioManager> manager, EnumBGMList bgmName, float volumeRatio,
                                      bool isStopOtherBGM, bool replayMusic, std::uint32_t request)
    {
        const SoundData* entry = manager->RegisteredMusic(bgmName);
        Engine::Ref<Engine::AudioClip> clip;
        if (entry != nullptr)
            clip = co_await entry->GetClip();
        // A later music request (another track, or a stop) overtook this one while its clip loaded: it stands.
        if (!manager || manager->_musicRequest != request)
            co_return;
        Engine::Log::Info(ui_audio_manager::LogTag, "current Audio : {}", clip ? clip->Name() : std::string());
        if (!clip) {
            ui_audio_manager::DebugWarn("Music: [{}] not Found!", BgmName(bgmName));
            co_return;
        }
        // Both stop functions can set currentBGM back to Null, so a track that was stopped can be
        // started again without replayMusic.
        if (!replayMusic && bgmName == manager->currentBGM) {
            ui_audio_manager::DebugWarn("You just order to play same music which script not allow you to do that.");
            co_return;
        }
        const std::string prefix = fmt::format("BGM:{}", BgmName(bgmName));
        Engine::Ref<Engine::AudioSource> source;
        // A track that already has a player is restarted on it instead of getting a second one. If
        // several match, the last in the list is used, which is the newest.
        for (const Engine::Ref<UISoundFXPlayer>& player : manager->PlayersNamed(prefix))
            source = player->GetComponent<Engine::AudioSource>();
        if (!source) {
            UISoundFXPlayer& player = manager->CreatePlayer(prefix);
            source = player.GetComponent<Engine::AudioSource>();
            player.soundData.source = source;
            player.soundData.bgmID = bgmName;
            player.SetAudioSource();
            ui_audio_manager::SetUpFlat(*source, clip, manager->GetBGMVolume() * volumeRatio, true);
            source->priority = 130;
            player.volume = volumeRatio;
        }
        source->Play();
        // Must be set before StopOtherMusic, which spares only players whose music id equals
        // currentBGM. In the other order the new track would be destroyed and the old one kept.
        manager->currentBGM = bgmName;
        if (isStopOtherBGM)
            StopOtherMusic(*manager);
    }

    /// Every manager-made player but those of the current music goes: effect players too; zones stay.
    static void StopOtherMusic(UIAudioManager& manager)
    {
        // Walks a copy because DestroyPlayer erases from allAudioObject, which would invalidate
        // iterators into the list itself.
        const std::vector<Engine::Ref<Korvane::BaseAudioPlayer>> players = manager.allAudioObject;
        for (auto it = players.rbegin(); it != players.rend(); ++it) {
            const Engine::Ref<UISoundFXPlayer> player = it->As<UISoundFXPlayer>();
            if (!player)
                continue;
            const std::string& name = player->Owner().Name();
            const std::size_t colon = name.find(':');
            // The id is read from the object's name. In "BGM:BGM_Login:12" the colons are at 3 and
            // 13, so the 9 characters from index 4 give "BGM_Login". "SFX:UI_Click:4" yields
            // "UI_Click", which is no music name, so the id becomes Null and the player goes.
            EnumBGMList id = EnumBGMList::Null;
            if (colon != std::string::npos) {
                const std::size_t end = name.find(':', colon + 1);
                id = BgmFromName(std::string_view(name).substr(
                                     colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1))
                         .value_or(EnumBGMList::Null);
            }
            if (id != manager.currentBGM)
                manager.DestroyPlayer(*player);
        }
    }

    // The entry is taken by value, so the coroutine does not depend on the manager's list while it
    // waits. A streak without a clip is silently skipped.
    static Engine::Task<void> PlayKillStreak(Engine::Ref<UIAudioManager> manager, KillStreakSoundData entry)
    {
        const Engine::Ref<Engine::AudioClip> clip = co_await entry.GetSound();
        if (!manager || !clip)
            co_return;
        manager->PlayOneShotOnManager(clip, manager->GetUIVolume(), false);
    }

    // The name is copied into the coroutine, because the scene reference given to the listener
    // need not last through the wait.
    static Engine::Task<void> SceneLoaded(Engine::Ref<UIAudioManager> manager, std::string sceneName)
    {
        co_await Engine::Wait::Seconds(ui_audio_manager::SceneMusicDelay);
        // A scene that another has replaced meanwhile chooses nothing: the later one does.
        if (manager && Engine::SceneManager::ActiveScene().Name() == sceneName)
            manager->OnSceneSettled(sceneName);
    }
};

// Empty before the first Awake and after the live manager is destroyed, so callers must test it.
Engine::Ref<UIAudioManager> UIAudioManager::instance()
{
    return ui_audio_manager::Live();
}

void UIAudioManager::Awake()
{
    Engine::Ref<UIAudioManager>& live = ui_audio_manager::Live();
    // A second manager, such as one placed in a scene that is loaded again, removes its whole
    // object and registers nothing. The first one stays in charge.
    if (live && live.Get() != this) {
        Engine::Destroy(Owner());
        return;
    }
    live = Engine::Ref<UIAudioManager>(*this);
    Engine::SceneManager::KeepAcrossLoads(Owner());
    // May be none. PlayOneShotOnManager then adds a source when the first one-shot needs it.
    _managerSource = GetComponent<Engine::AudioSource>();
    _sounds.clear();
    _musics.clear();
    _ambients.clear();
    // The maps hold indices, not copies, so allSoundData must not be reordered or shortened later.
    // When two entries share an id the later one wins. Null ids are left out, which makes a lookup
    // of Null find nothing.
    for (std::size_t i = 0; i < allSoundData.size(); ++i) {
        if (allSoundData[i].sfxID != EnumSFXUIList::Null)
            _sounds.insert_or_assign(allSoundData[i].sfxID, i);
        if (allSoundData[i].bgmID != EnumBGMList::Null)
            _musics.insert_or_assign(allSoundData[i].bgmID, i);
    }
    ++_ambientGeneration;
    for (std::size_t i = 0; i < allAmbientData.size(); ++i) {
        _ambients.insert_or_assign(allAmbientData[i].ambId, i);
        SetAmbientLoop(allAmbientData[i].ambId);
    }
    // The sort is stable and PlayKillStreak takes the first match, so of two entries for one
    // streak the earlier one in the list is played.
    std::stable_sort(killStreakSoundData.begin(), killStreakSoundData.end(),
                     [](const KillStreakSoundData& a, const KillStreakSoundData& b) {
                         return static_cast<std::int32_t>(a.streakId) < static_cast<std::int32_t>(b.streakId);
                     });
    // The listener captures this, so it must be removed before the manager goes; OnDestroy does
    // that. Without a volume manager at this point, later volume changes do not reach the players
    // through this listener.
    if (const Engine::Ref<Engine::AudioManager> volumes = Engine::AudioManager::Singleton())
        volumes->onSetVolumeLevel.AddListener(*this,
                                              [this](const std::string& id, float level) { UpdateVolume(id, level); });
    Engine::SceneManager::SceneLoaded().AddListener(*this, &UIAudioManager::OnSceneLoaded);
    Korvane::ICharacterAudioSettings::Install(std::make_shared<ui_audio_manager::CharacterAudioSettings>());
}

void UIAudioManager::OnDestroy()
{
    Engine::Ref<UIAudioManager>& live = ui_audio_manager::Live();
    // A duplicate turned away in Awake also ends up here. It must not clear the live reference or
    // uninstall the settings, which belong to the other manager.
    if (live.Get() != this)
        return;
    _sounds.clear();
    _musics.clear();
    _ambients.clear();
    ++_ambientGeneration;
    if (const Engine::Ref<Engine::AudioManager> volumes = Engine::AudioManager::Singleton())
        volumes->onSetVolumeLevel.RemoveListeners(*this);
    Engine::SceneManager::SceneLoaded().RemoveListener(*this, &UIAudioManager::OnSceneLoaded);
    Korvane::ICharacterAudioSettings::Install(nullptr);
    live = {};
}

// The pointer leads into allSoundData and holds only while that vector is not resized. It is null
// for an id that was not registered.
const SoundData* UIAudioManager::RegisteredSound(EnumSFXUIList id) const
{
    const auto it = _sounds.find(id);
    return it != _sounds.end() ? &allSoundData[it->second] : nullptr;
}

const SoundData* UIAudioManager::RegisteredMusic(EnumBGMList id) const
{
    const auto it = _musics.find(id);
    return it != _musics.end() ? &allSoundData[it->second] : nullptr;
}

// The result is in order of creation, so back() is the newest player. "BGM" finds all music, and
// "BGM:BGM_Login" finds that track whatever number ends its name. Players of other types are left
// out.
std::vector<Engine::Ref<UISoundFXPlayer>> UIAudioManager::PlayersNamed(const std::string& prefix) const
{
    std::vector<Engine::Ref<UISoundFXPlayer>> found;
    for (const Engine::Ref<Korvane::BaseAudioPlayer>& player : allAudioObject)
        if (player && ui_audio_manager::StartsWith(player->Owner().Name(), prefix))
            if (const Engine::Ref<UISoundFXPlayer> sound = player.As<UISoundFXPlayer>())
                found.push_back(sound);
    return found;
}

// Unlike PlayersNamed, this counts players of every type.
bool UIAudioManager::AnyPlayerNamed(const std::string& prefix) const
{
    return std::any_of(allAudioObject.begin(), allAudioObject.end(), [&](const auto& player) {
        return player && ui_audio_manager::StartsWith(player->Owner().Name(), prefix);
    });
}

UISoundFXPlayer& UIAudioManager::CreatePlayer(const std::string& prefix)
{
    Engine::SceneObject& object = Engine::CreateObject(GetAudioSourceId(prefix), GetTransform());
    object.AddComponent<Engine::AudioSource>();
    UISoundFXPlayer& player = object.AddComponent<UISoundFXPlayer>();
    // Appending keeps the list in order of creation, which the callers that take the newest player
    // rely on.
    allAudioObject.emplace_back(player);
    return player;
}

void UIAudioManager::RemovePlayer(const Korvane::BaseAudioPlayer& player)
{
    // Also clears out entries whose player no longer exists.
    std::erase_if(allAudioObject,
                  [&](const Engine::Ref<Korvane::BaseAudioPlayer>& entry) { return !entry || entry.Get() == &player; });
}

void UIAudioManager::DestroyPlayer(UISoundFXPlayer& player)
{
    if (const Engine::Ref<Engine::AudioSource> source = player.GetComponent<Engine::AudioSource>())
        source->Stop();
    // Taken off the list right away, so a name lookup made straight after this call no longer
    // finds the player. Code that loops over players must walk a copy.
    RemovePlayer(player);
    Engine::Destroy(player.Owner());
}

void UIAudioManager::PlayOneShotOnManager(const Engine::Ref<Engine::AudioClip>& clip, float volume, bool isLoop)
{
    if (!_managerSource)
        _managerSource = Engine::Ref<Engine::AudioSource>(Owner().AddComponent<Engine::AudioSource>());
    // One source serves every one-shot, so each call replaces the settings left by the one before.
    ui_audio_manager::SetUpFlat(*_managerSource, clip, volume, isLoop);
    _managerSource->PlayOneShot(clip);
}

std::string UIAudioManager::GetAudioSourceId(const std::string& prefix)
{
    const std::uint16_t n = _audioObjectIdCounter++;
    // The number keeps the names of players of one sound apart: "SFX:UI_Click" with 7 becomes
    // "SFX:UI_Click:7". The value 65535 is written as 0.
    return fmt::format("{}:{}", prefix, n == 65535 ? 0 : n);
}

void UIAudioManager::SetAudioSourceFile(const SoundData& soundData)
{
    if (!soundData.source)
        return;
    // The sound id is tried first and the music id only if that fails, so one call updates a
    // single entry. Stop, StopBGM and the fades later reach the source through that entry.
    if (soundData.sfxID != EnumSFXUIList::Null && _sounds.contains(soundData.sfxID)) {
        allSoundData[_sounds.at(soundData.sfxID)].source = soundData.source;
    } else if (soundData.bgmID != EnumBGMList::Null && _musics.contains(soundData.bgmID)) {
        allSoundData[_musics.at(soundData.bgmID)].source = soundData.source;
    } else {
        Engine::Log::Error(ui_audio_manager::LogTag, "Cannot set audio source: SFX[{}], BGM[{}]",
                           SfxName(soundData.sfxID), BgmName(soundData.bgmID));
    }
}

void UIAudioManager::PlaySFX(EnumSFXUIList sfxName, bool isLoop, float volumeRatio, bool isPlayOneShot)
{
    UIAudioManagerRoutines::PlaySFX(Engine::Ref<UIAudioManager>(*this), sfxName, isLoop, volumeRatio, isPlayOneShot)
        .Forget();
}

void UIAudioManager::PlayBGM(EnumBGMList bgmName, float volumeRatio, bool isStopOtherBGM, bool replayMusic)
{
    // Each request takes the next number and is dropped if the counter has moved on once its clip
    // is loaded. If BGM_Login gets 1 and BGM_MainMenu gets 2, a late BGM_Login clip finds 2 and
    // does nothing.
    UIAudioManagerRoutines::PlayBGM(Engine::Ref<UIAudioManager>(*this), bgmName, volumeRatio, isStopOtherBGM,
                                    replayMusic, ++_musicRequest)
        .Forget();
}

void UIAudioManager::StopAllBGM()
{
    // Raised even when nothing is playing, so that music still loading does not start after the
    // stop.
    ++_musicRequest;
    const std::vector<Engine::Ref<UISoundFXPlayer>> players = PlayersNamed("BGM");
    for (auto it = players.rbegin(); it != players.rend(); ++it)
        DestroyPlayer(**it);
    currentBGM = EnumBGMList::Null;
}

void UIAudioManager::StopBGM(EnumBGMList bgmName)
{
    // Raised before the checks, so a pending music request is dropped even if this track was never
    // played. Unlike StopAllBGM, this only stops the source: the player object stays and PlayBGM
    // can use it again.
    ++_musicRequest;
    const SoundData* entry = RegisteredMusic(bgmName);
    if (entry == nullptr || !entry->source)
        return;
    entry->source->Stop();
    currentBGM = EnumBGMList::Null;
}

void UIAudioManager::Stop(EnumSFXUIList sfxName)
{
    const SoundData* entry = RegisteredSound(sfxName);
    if (entry != nullptr && entry->source)
        entry->source->Stop();
}

void UIAudioManager::FadeSource(const Engine::Ref<Engine::AudioSource>& source, float toValue, float duration)
{
    // There is one fade at a time for the whole manager. A new one ends the one before, even if
    // that ran on another source, and an empty source just ends it.
    if (_audioFadeTween)
        _audioFadeTween->Kill();
    _audioFadeTween = {};
    if (source)
        _audioFadeTween = Engine::Tweens::Volume(*source, toValue, duration);
}

// The target is the final source volume and is not scaled by the settings: 0.5 fades to 0.5.
// LoadResFadeBGMToValue multiplies its value by the music volume instead.
void UIAudioManager::FadeBGMToValue(EnumBGMList bgmName, float toValue, float duration)
{
    // An entry that never played has no source yet: there is nothing to fade.
    const SoundData* entry = RegisteredMusic(bgmName);
    if (entry != nullptr && entry->source)
        FadeSource(entry->source, toValue, duration);
}

void UIAudioManager::FadeBGMToDefault(EnumBGMList bgmName, float duration)
{
    FadeBGMToValue(bgmName, GetBGMVolume(), duration);
}

Engine::Ref<Engine::AudioClip> UIAudioManager::LoadResource(const std::string& name)
{
    const auto cached = _resources.find(name);
    // A cached reference whose clip is gone counts as a miss and is loaded again.
    if (cached != _resources.end() && cached->second)
        return cached->second;
    Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse();
    const std::string key = std::string(ui_audio_manager::ResourceFolder) + name + ".wav";
    Engine::Ref<Engine::AudioClip> clip;
    try {
        // The key for "click" is "sounds/effect/click.wav". An exception while locating or loading
        // becomes a warning and an empty clip, so callers only have to test the result.
        if (catalog != nullptr && catalog->Locate(key))
            clip = catalog->Load<Engine::AudioClip>(key);
    } catch (const std::exception& error) {
        Engine::Log::Warning(ui_audio_manager::LogTag, "{}", error.what());
    }
    // Only successful loads are cached, so a missing sound is looked up again at the next call.
    if (clip)
        _resources.insert_or_assign(name, clip);
    return clip;
}

void UIAudioManager::LoadResPlayUI(std::string name, bool isLoop, float volumeRatio, bool isPlayOneShot)
{
    const Engine::Ref<Engine::AudioClip> clip = LoadResource(name);
    if (!clip) {
        ui_audio_manager::DebugWarn("Sound: [{}] not Found!", name);
        return;
    }
    UIAudioManagerRoutines::PlayClip(*this, clip, "SFX:" + name, EnumSFXUIList::Null, isLoop, volumeRatio,
                                     isPlayOneShot, false);
}

void UIAudioManager::LoadResStopUI(const std::string& name)
{
    const std::vector<Engine::Ref<UISoundFXPlayer>> players = PlayersNamed("SFX:" + name);
    if (players.empty()) {
        ui_audio_manager::DebugWarn("Sound [{}] not found!", name);
        return;
    }
    // Only the newest matching player is removed. With several loops of one sound, each call ends
    // one of them.
    DestroyPlayer(*players.back());
}

void UIAudioManager::LoadResSetDefaultVolumeBGM(const std::string& bgmName, float duration)
{
    // Here 1 means the full music volume of the settings, as the next function scales its value by
    // that.
    LoadResFadeBGMToValue(bgmName, 1.0f, duration);
}

void UIAudioManager::LoadResFadeBGMToValue(const std::string& bgmName, float toValue, float duration)
{
    const std::vector<Engine::Ref<UISoundFXPlayer>> players = PlayersNamed("BGM:" + bgmName);
    if (players.empty()) {
        Engine::Log::Warning(ui_audio_manager::LogTag, "Music [{}] not found!", bgmName);
        return;
    }
    // With a music volume of 0.6, a toValue of 0.5 fades the source to 0.3.
    FadeSource(players.back()->GetComponent<Engine::AudioSource>(), GetBGMVolume() * toValue, duration);
}

void UIAudioManager::PlayKillStreak(KillStreakEnum streak)
{
    const auto it = std::find_if(killStreakSoundData.begin(), killStreakSoundData.end(),
                                 [&](const KillStreakSoundData& entry) { return entry.streakId == streak; });
    if (it != killStreakSoundData.end())
        UIAudioManagerRoutines::PlayKillStreak(Engine::Ref<UIAudioManager>(*this), *it).Forget();
}

float UIAudioManager::GetMasterVolume() const
{
    return ui_audio_manager::LevelOf("MASTER");
}

float UIAudioManager::GetSFXVolume() const
{
    return GetMasterVolume() * ui_audio_manager::LevelOf("SFX");
}

float UIAudioManager::GetBGMVolume() const
{
    return GetMasterVolume() * ui_audio_manager::LevelOf("BGM");
}

float UIAudioManager::GetAmbientVolume() const
{
    return GetMasterVolume() * ui_audio_manager::LevelOf("AMBIENT");
}

float UIAudioManager::GetUIVolume() const
{
    // The SFX setting plays no part here. With master at 0.8 and UI at 0.5 the result is 0.4;
    // without a UI setting it is the master level, 0.8.
    return ui_audio_manager::HasSetting("UI") ? GetMasterVolume() * ui_audio_manager::LevelOf("UI") : GetMasterVolume();
}

// The level argument is unused; the id only decides which players are told to set their volume
// again. MASTER and AMBIENT reach every interface, music and ambience player, and ids not named
// here are ignored.
void UIAudioManager::UpdateVolume(const std::string& id, float)
{
    const bool all = id == "MASTER" || id == "AMBIENT";
    const bool music = id == "BGM";
    const bool effects = id == "SFX" || id == "UI";
    if (!all && !music && !effects)
        return;
    // Walks a copy, so a change to the list during SetVolume cannot break the loop.
    const std::vector<Engine::Ref<Korvane::BaseAudioPlayer>> players = allAudioObject;
    for (const Engine::Ref<Korvane::BaseAudioPlayer>& player : players) {
        if (!player)
            continue;
        if (const Engine::Ref<UISoundFXPlayer> sound = player.As<UISoundFXPlayer>()) {
            const bool isEffect = sound->soundData.sfxID != EnumSFXUIList::Null;
            if (all || (music && !isEffect) || (effects && isEffect))
                sound->SetVolume();
        } else if (const Engine::Ref<AmbientSoundPlayer> ambient = player.As<AmbientSoundPlayer>()) {
            if (all)
                ambient->SetVolume();
        }
    }
}

// Lists only the directly assigned clips. An entry that has just a remote clip shows an empty
// name, and the numbering starts again at 1 for the music.
void UIAudioManager::ShowAllFilesList() const
{
    int counter = 1;
    for (const auto& [id, index] : _sounds) {
        const Engine::Ref<Engine::AudioClip>& clip = allSoundData[index].clip;
        Engine::Log::Error(ui_audio_manager::LogTag, "[{}] SFX Name: {} || Path:", counter++,
                           clip ? clip->Name() : std::string());
    }
    counter = 1;
    for (const auto& [id, index] : _musics) {
        const Engine::Ref<Engine::AudioClip>& clip = allSoundData[index].clip;
        Engine::Log::Error(ui_audio_manager::LogTag, "[{}] BGM Name: {} || Path:", counter++,
                           clip ? clip->Name() : std::string());
    }
}

void UIAudioManager::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode)
{
    // An additive load leaves the main scene in place, so the music stays as it is.
    if (mode != Engine::LoadSceneMode::Single)
        return;
    UIAudioManagerRoutines::SceneLoaded(Engine::Ref<UIAudioManager>(*this), scene.Name()).Forget();
}

namespace ui_audio_manager {

/// The name a scene of the game instance loads under: the remote scene's key, else the scene name.
std::string SceneNameOf(bool remote, const std::string& scene, const Korvane::AssetReferenceScene& remoteScene)
{
    return remote ? remoteScene.RuntimeKey() : scene;
}

}  // namespace ui_audio_manager

void UIAudioManager::OnSceneSettled(const std::string& sceneName)
{
    std::string home;
    std::string lobby;
    if (const Engine::Ref<Korvane::GameInstance> game = Korvane::GameInstance::Singleton()) {
        std::string scene;
        Korvane::AssetReferenceScene remote;
        // Each call fills scene or remote, and its result says which of the two holds the name.
        // Both variables are reused, so the home name is worked out before the lobby call.
        bool isRemote = game->GetHomeScene(scene, remote);
        home = ui_audio_manager::SceneNameOf(isRemote, scene, remote);
        isRemote = game->GetLobbyScene(scene, remote);
        lobby = ui_audio_manager::SceneNameOf(isRemote, scene, remote);
    }
    // An empty name means no such scene is known and must not match. The home scene is tested
    // first, so it wins if both have the same name.
    if (!home.empty() && sceneName == home) {
        PlayBGM(EnumBGMList::BGM_Login, 1.0f, true, false);
        return;
    }
    if (!lobby.empty() && sceneName == lobby) {
        PlayBGM(EnumBGMList::BGM_MainMenu, 1.0f, true, false);
        return;
    }
    // The lobby screen can list further scenes that share the menu music. Since replayMusic is
    // false, moving between them does not restart the track.
    const Engine::Ref<Korvane::UISceneLobby>& lobbyScreen = Korvane::UISceneLobby::Singleton();
    if (lobbyScreen) {
        const std::vector<std::string> scenes = lobbyScreen->AllLobbyScenes();
        if (std::find(scenes.begin(), scenes.end(), sceneName) != scenes.end()) {
            PlayBGM(EnumBGMList::BGM_MainMenu, 1.0f, true, false);
            return;
        }
    }
    // A scene that is neither home nor lobby gets silence. This also cancels music that is still
    // loading.
    StopAllBGM();
}

}  // namespace Dravel
