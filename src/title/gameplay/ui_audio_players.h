#pragma once

#include "title/gameplay/ui_audio_data.h"

#include "client/components/audio_player.h"
#include "client/components/ui_sound_effect.h"
#include "engine/base/ref.h"

namespace Engine {
class Button;
class Toggle;
}  // namespace Engine

namespace Korvane {
class BasePlayerCharacterEntity;
}

namespace Dravel {

/// Plays an interface sound for the button or toggle of its object through the sound manager, and is the player
/// object of every sound and music that the manager makes. Its record's ids say which volumes it follows.
class UISoundFXPlayer : public Korvane::AudioPlayer<SoundData>, public Korvane::IUISoundEffect {
public:
    float volume = 1.0f;
    bool wontPlayOnEnable = false;  ///< Subscribes 0.1 s after enabling instead of at once.
    bool isAutoSubscribePlaySFXEvent = true;

    /// The manager plays `soundData.sfxID` once at `volume`.
    void PlaySFX() override;
    void PlaySFX(bool isOn);
    /// As PlaySFX, refused while a player of that sound exists.
    void PlayNonOverlappingSFX();
    bool IsSoundFX() const { return soundData.sfxID != EnumSFXUIList::Null; }
    /// The record's source becomes its object's; registered with the manager when either id is set.
    void SetAudioSource();
    /// Master × effects (for an effect) × music (for music), clamped to 0..1, × `volume`.
    void SetVolume() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();

    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Toggle> _toggle;
    bool _subscribed = false;
};

/// An ambience zone: a trigger around an audio source that plays its kind's clip, at its kind's clock, while the
/// local player is inside. Without a manager it polls every 1.5 s for one and the local player.
class AmbientSoundPlayer : public Korvane::AudioPlayer<AmbientSoundData> {
public:
    static constexpr float UPDATE_REPEAT_RATE = 1.5f;

    float volume = 1.0f;
    bool isPlayerNearby = false;

    /// The local playing character, cached once found.
    Engine::Ref<Korvane::BasePlayerCharacterEntity> CurrentPlayer();
    /// The poll: with the local player and a manager, starts playing and stops polling.
    void PlayAmbientLoop();
    /// Master × ambient (for a set kind), clamped to 0..1, × `volume`.
    void SetVolume() override;
    /// Authoring: a placed source heard to 25 units (unless set nearer) and a trigger sphere 1.75 times as far.
    void AutoAdjustValueOfPlayer();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void RestartPoll();
    /// The player character entity of a collider with the player tag; none otherwise.
    Engine::Ref<Korvane::BasePlayerCharacterEntity> PlayerOf(Engine::Collider& other) const;

    Engine::Ref<Korvane::BasePlayerCharacterEntity> _currentPlayer;
};

}  // namespace Dravel
