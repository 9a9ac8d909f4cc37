#pragma once

#include "title/gameplay/zombie_sound_data.h"

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Korvane {
class BaseMonsterCharacterEntity;
class BasePlayerCharacterEntity;
}  // namespace Korvane

namespace Engine {
class AudioSource;
}

namespace Dravel {

class BaseDravelMonsterActivityComponent;

/// The voice of a title monster: plays its alert, hurt and idle-groan sounds and its footsteps from its sound data
/// (a ZombieSoundData; any other kind keeps it silent) when the monster brain asks. The brain runs on the server and
/// footsteps need a local playing character, so these are heard where one process is both (offline, LAN host).
/// Sounds play on the character model's generic audio source, or as placed one-shots; clips load on first use.
class ZombieSoundManager : public Engine::Component {
public:
    float maxDistanceToPlayer = 60;  ///< Footsteps only while the local player is nearer.
    float footstepDelayIdle = 0.4f;
    float footstepDelayRun = 0.4f;  ///< While the brain has found enemies.
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> monsterEntity;

    /// The local playing character (cached); none without one.
    Engine::Ref<Korvane::BasePlayerCharacterEntity> PlayerEntity();
    /// Loads a random clip of that behaviour and plays it once; returns at once. With `waitIsPlaying` nothing plays
    /// while the source is busy when the clip arrives; `isPlayAtPoint` plays a placed one-shot at the monster
    /// (heard from 40 to 50 units) instead of using the source.
    void PlayRandomSound(ZombieSoundData::BehaviourType type, bool waitIsPlaying, bool isPlayAtPoint);
    /// A footstep of that ground, always on the source.
    void PlayRandomSound(Korvane::TerrainMaterialType terrainType, bool waitIsPlaying);
    void StopSound();
    /// Called by the brain every frame while the monster is not stunned: schedules one footstep at a time while the
    /// monster moves forward near the local player.
    void CheckMoving();
    bool IsFootstepPending() const { return _isPlayedMoveSound; }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::AudioSource> GenericAudioSource() const;
    /// The monster's sound data when it is a ZombieSoundData. Asked every frame of an idle monster: the cast is made
    /// again only when the data's sound data is another object (or has gone).
    const Engine::Ref<ZombieSoundData>& SoundData();
    bool IsMovingForward() const;
    void PlayPendingFootstep();

    bool _isPlayedMoveSound = false;
    Engine::Ref<Korvane::BasePlayerCharacterEntity> _playerEntity;
    Engine::Ref<BaseDravelMonsterActivityComponent> _monsterActivity;
    Engine::Ref<Korvane::BaseCharacterSoundData> _castSoundData;
    Engine::Ref<ZombieSoundData> _soundData;
};

}  // namespace Dravel
