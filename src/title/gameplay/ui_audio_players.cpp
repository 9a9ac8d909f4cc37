/*
 * Connects buttons, toggles and trigger zones to the sound manager. UISoundFXPlayer listens to the
 * controls on its object and asks the manager to play the sound named by its record, and it also
 * registers its audio source there. AmbientSoundPlayer lists itself with the manager while enabled
 * and keeps isPlayerNearby up to date, which the manager's ambience code reads to decide which
 * zones to start. Both look the manager up at each use and do nothing, or poll, while there is
 * none. Volumes are the product of the setting levels and the player's own factor.
 */
#include "title/gameplay/ui_audio_players.h"

#include "title/gameplay/ui_audio_manager.h"

#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <algorithm>

DESCRIBE(Korvane::AudioPlayer<Dravel::AmbientSoundData>, Korvane::BaseAudioPlayer, FIELDS(soundData));
DESCRIBE(Dravel::UISoundFXPlayer, Korvane::AudioPlayer<Dravel::SoundData>,
         FIELDS(volume, wontPlayOnEnable, isAutoSubscribePlaySFXEvent), METHODS(PlayNonOverlappingSFX));
DESCRIBE(Dravel::AmbientSoundPlayer, Korvane::AudioPlayer<Dravel::AmbientSoundData>, FIELDS(volume),
         METHODS(PlayAmbientLoop, AutoAdjustValueOfPlayer));

namespace Dravel {
namespace ui_audio_players {

constexpr float LateSubscribeSeconds = 0.1f;

/// The level of a setting of the volume manager; 1 for an absent one.
float LevelOf(const std::string& id)
{
    const Engine::Ref<Engine::AudioManager> volumes = Engine::AudioManager::Singleton();
    const Engine::AudioSetting* setting = volumes ? volumes->Find(id) : nullptr;
    return setting != nullptr ? setting->Level() : 1.0f;
}

void ApplyVolume(const Engine::Ref<Engine::AudioSource>& source, float level, float volume)
{
    // The clamp covers the levels only, so a volume above 1 can lift the result above 1: level 0.4
    // with volume 1.5 gives 0.6, level 1 gives 1.5.
    if (source)
        source->volume = std::clamp(level, 0.0f, 1.0f) * volume;
}

}  // namespace ui_audio_players

// With wontPlayOnEnable the listeners come 0.1 s late, so a toggle value set in that time while
// the screen is built makes no sound.
void UISoundFXPlayer::OnEnable()
{
    if (!wontPlayOnEnable)
        Subscribe();
    else
        Invoke(&UISoundFXPlayer::Subscribe, ui_audio_players::LateSubscribeSeconds);
}

void UISoundFXPlayer::OnDisable()
{
    // Drops a late subscription still pending, which would otherwise add listeners to a disabled
    // object.
    CancelInvoke(&UISoundFXPlayer::Subscribe);
    if (_button)
        _button->onClick.RemoveListeners(*this);
    if (_toggle)
        _toggle->onValueChanged.RemoveListeners(*this);
    _subscribed = false;
}

void UISoundFXPlayer::Subscribe()
{
    // Guards against a second set of listeners, which would play the sound twice per click.
    // OnDisable clears the flag so that enabling subscribes anew.
    if (_subscribed)
        return;
    _subscribed = true;
    _button = GetComponent<Engine::Button>();
    _toggle = GetComponent<Engine::Toggle>();
    if (isAutoSubscribePlaySFXEvent) {
        if (_button)
            _button->onClick.AddListener(*this, [this]() { PlaySFX(); });
        if (_toggle)
            _toggle->onValueChanged.AddListener(*this, [this](bool isOn) { PlaySFX(isOn); });
    }
    // Runs even when isAutoSubscribePlaySFXEvent is off, since the source is needed for volume
    // changes as well as for clicks.
    SetAudioSource();
}

void UISoundFXPlayer::SetAudioSource()
{
    soundData.source = GetComponent<Engine::AudioSource>();
    if (!soundData.source || (soundData.sfxID == EnumSFXUIList::Null && soundData.bgmID == EnumBGMList::Null))
        return;
    if (const Engine::Ref<UIAudioManager> manager = UIAudioManager::instance())
        manager->SetAudioSourceFile(soundData);
}

// Plays as a one-shot without looping, so quick clicks may overlap. PlayNonOverlappingSFX differs
// only in the last argument.
void UISoundFXPlayer::PlaySFX()
{
    if (const Engine::Ref<UIAudioManager> manager = UIAudioManager::instance())
        manager->PlaySFX(soundData.sfxID, false, volume, true);
}

void UISoundFXPlayer::PlaySFX(bool)
{
    PlaySFX();
}

void UISoundFXPlayer::PlayNonOverlappingSFX()
{
    if (const Engine::Ref<UIAudioManager> manager = UIAudioManager::instance())
        manager->PlaySFX(soundData.sfxID, false, volume, false);
}

// Master 0.5 and SFX 0.8 give a level of 0.4 for an effect. A record with both ids set is scaled
// by SFX and BGM alike, one with neither by master alone.
void UISoundFXPlayer::SetVolume()
{
    float level = ui_audio_players::LevelOf("MASTER");
    if (soundData.sfxID != EnumSFXUIList::Null)
        level *= ui_audio_players::LevelOf("SFX");
    if (soundData.bgmID != EnumBGMList::Null)
        level *= ui_audio_players::LevelOf("BGM");
    ui_audio_players::ApplyVolume(soundData.source, level, volume);
}

// Looks the character up again as long as the cached reference is empty, so a zone that wakes
// before the character spawns still finds it later.
Engine::Ref<Korvane::BasePlayerCharacterEntity> AmbientSoundPlayer::CurrentPlayer()
{
    if (!_currentPlayer)
        _currentPlayer = Korvane::GameInstance::PlayingCharacterEntity();
    return _currentPlayer;
}

void AmbientSoundPlayer::OnEnable()
{
    if (const Engine::Ref<UIAudioManager> manager = UIAudioManager::instance())
        manager->allAudioObject.emplace_back(*this);
}

void AmbientSoundPlayer::OnDisable()
{
    // Clears dead entries along with this zone, which keeps the shared list from growing over
    // scene loads.
    if (const Engine::Ref<UIAudioManager> manager = UIAudioManager::instance())
        std::erase_if(manager->allAudioObject, [this](const Engine::Ref<Korvane::BaseAudioPlayer>& entry) {
            return !entry || entry.Get() == this;
        });
}

void AmbientSoundPlayer::Start()
{
    if (UIAudioManager::instance())
        soundData.source = GetComponent<Engine::AudioSource>();
    else
        RestartPoll();
}

// Cancels first so that only one repeat runs however often it is called. The first poll has no
// delay, the next ones follow every 1.5 s.
void AmbientSoundPlayer::RestartPoll()
{
    CancelInvoke(&AmbientSoundPlayer::PlayAmbientLoop);
    InvokeRepeating(&AmbientSoundPlayer::PlayAmbientLoop, 0.0f, UPDATE_REPEAT_RATE);
}

Engine::Ref<Korvane::BasePlayerCharacterEntity> AmbientSoundPlayer::PlayerOf(Engine::Collider& other) const
{
    const Engine::Ref<Korvane::GameInstance> game = Korvane::GameInstance::Singleton();
    if (!game || !other.Owner().CompareTag(game->playerTag.Tag()))
        return {};
    return other.Owner().GetComponent<Korvane::BasePlayerCharacterEntity>();
}

void AmbientSoundPlayer::OnTriggerEnter(Engine::Collider& other)
{
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> entering = PlayerOf(other);
    if (!entering)
        return;
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> current = CurrentPlayer();
    // A character is inside but the local one is not known yet, so the two cannot be compared; the
    // poll takes over and starts the zone once it is known.
    if (!current) {
        RestartPoll();
        return;
    }
    // Only the local player's own character starts the zone: another player of the same class must not.
    if (entering != current)
        return;
    // Set before playing and kept while inside, so that later clip changes and day/night turns
    // start this zone again.
    isPlayerNearby = true;
    if (const Engine::Ref<UIAudioManager> manager = UIAudioManager::instance())
        manager->PlayCurrentClipData(*this, EnumAmbientList::Null);
}

void AmbientSoundPlayer::OnTriggerExit(Engine::Collider& other)
{
    // Another player's character leaving must not silence the zone for the local one.
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> leaving = PlayerOf(other);
    if (!leaving || leaving != CurrentPlayer())
        return;
    isPlayerNearby = false;
    if (soundData.source)
        soundData.source->Stop();
}

void AmbientSoundPlayer::PlayAmbientLoop()
{
    const Engine::Ref<UIAudioManager> manager = UIAudioManager::instance();
    // Returning here leaves the repeat running; only a successful start reaches the CancelInvoke
    // below.
    if (!CurrentPlayer() || !manager)
        return;
    isPlayerNearby = true;
    manager->PlayCurrentClipData(*this, EnumAmbientList::Null);
    CancelInvoke(&AmbientSoundPlayer::PlayAmbientLoop);
}

void AmbientSoundPlayer::SetVolume()
{
    float level = ui_audio_players::LevelOf("MASTER");
    if (soundData.ambId != EnumAmbientList::Null)
        level *= ui_audio_players::LevelOf("AMBIENT");
    ui_audio_players::ApplyVolume(soundData.source, level, volume);
}

// The order matters, because the near distance and the trigger radius derive from the final
// maxDistance. A source at 500 becomes 25, with minDistance 20 and radius 43.75; one at 40 keeps
// it, with 32 and 70. Without a source the sphere keeps its radius but still becomes a trigger.
void AmbientSoundPlayer::AutoAdjustValueOfPlayer()
{
    const Engine::Ref<Engine::AudioSource> source = GetComponent<Engine::AudioSource>();
    if (source) {
        source->spatialBlend = 1.0f;
        source->priority = 132;
        if (source->maxDistance >= 500.0f)
            source->maxDistance = 25.0f;
        source->minDistance = source->maxDistance * 0.8f;
        soundData.source = source;
    }
    if (const Engine::Ref<Engine::SphereCollider> sphere = GetComponent<Engine::SphereCollider>()) {
        if (source)
            sphere->SetRadius(source->maxDistance * 1.75f);
        sphere->SetIsTrigger(true);
    }
}

}  // namespace Dravel
