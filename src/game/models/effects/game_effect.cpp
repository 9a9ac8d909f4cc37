/*
 * Runs a pooled effect from hand-out to return. Play sets a deadline in _destroyTime, waits for a
 * random sound to load and then starts the collected visuals; Update compares the deadline with
 * game time each frame and calls PushBack once it has passed. DestroyEffect and
 * ForcePlaySpecificAudioClip steer the same deadline, so whichever ran last decides when the copy
 * goes back. Delayed hides run outside the object and are matched to a use by a serial number
 * shared through _pendingHide.
 */
#include "game/models/effects/game_effect.h"

#include "game/assets/remote_assets_manager.h"
#include "game/core/pool_system.h"
#include "game/models/effects/fx_collection.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/device/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace game_effect_cpp {
// Compares the serial it was started with to the shared one after the wait. Example: a forced clip
// starts hide 1, PushBack writes 0, and the next forced clip writes 2; when hide 1 wakes it finds
// 2 and leaves the visuals alone. A second forced clip in the same use replaces the earlier hide
// in the same way.
Engine::Task<> HideAfter(Engine::Ref<GameEffect> effect, float delay, uint64_t serial,
                         std::shared_ptr<uint64_t> pending)
{
    co_await Engine::Wait::Seconds(delay);
    // A copy that went back to its pool (or was handed out again) since is another user's now.
    if (effect && *pending == serial)
        effect->SetActiveParticle(false);
}
}  // namespace game_effect_cpp

GameEffect::GameEffect() = default;
// Defined here because the unique_ptr member needs the complete FxCollection to delete it, and the
// header only declares that class.
GameEffect::~GameEffect() = default;

std::string GameEffect::SettingId() const
{
    return Engine::AudioSettingIdOf(settingType, otherSettingId);
}

void GameEffect::SetFollowingTarget(Engine::Ref<Engine::Transform> target)
{
    // Accepting an empty target would raise _intendToFollowTarget with nothing to follow, and
    // Update would take that for a lost target and end the effect.
    if (!target)
        return;
    _followingTarget = std::move(target);
    _intendToFollowTarget = true;
}

FxCollection& GameEffect::GetFxCollection()
{
    if (!_fxCollection)
        _fxCollection = std::make_unique<FxCollection>(Owner());
    return *_fxCollection;
}

void GameEffect::SetActiveParticle(bool active)
{
    // The lookup happens once, and the flag also remembers that there was no child, so a child
    // added later is not picked up.
    if (!_fxParticleLooked) {
        _fxParticleLooked = true;
        if (GetTransform().ChildCount() > 0)
            _fxParticle = GetTransform().GetChild(0).Owner();
    }
    if (_fxParticle)
        _fxParticle->SetActive(active);
}

Engine::Task<> GameEffect::Play()
{
    if (Engine::Platform::IsServer()) {
        // A deadline of now is already due when Update next compares it, so the copy returns
        // without loading or playing anything.
        _destroyTime = Engine::Time::Seconds();
        co_return;
    }
    if (!Owner().ActiveSelf())
        Owner().SetActive(true);
    // A negative deadline fails the first test in Update, which keeps a looping effect alive until
    // DestroyEffect or a forced clip sets a real one.
    _destroyTime = isLoop ? -1.0 : Engine::Time::Seconds() + lifeTime;
    Engine::Ref<GameEffect> self(*this);
    co_await PlaySound();
    // The effect can be destroyed while the clip loads, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    GetFxCollection().Play();
    // The collection plays the effect's own source with the rest, at the effects volume; it follows its own setting.
    if (playMode == PlayMode::PlayClipAtAudioSource && _cacheAudioSource)
        _cacheAudioSource->volume = Engine::AudioManager::Singleton()->GetVolumeLevel(SettingId());
}

Engine::Task<> GameEffect::PlaySound()
{
    if (Engine::AudioListener::Pause())
        co_return;
    // Taken before the wait for the same reason as in Play: the members used below are valid only
    // while the effect still exists.
    Engine::Ref<GameEffect> self(*this);
    if (!_cacheTransform)
        _cacheTransform = GetTransform();
    Engine::Ref<Engine::AudioClip> clip = co_await GetRandomSoundEffect();
    // Without a sound the own source keeps what was authored on it (the collection plays it with the rest).
    if (!self || !clip)
        co_return;
    if (playMode == PlayMode::PlayClipAtPoint)
        Engine::AudioManager::PlaySfxClipAtPoint(clip, _cacheTransform->Position(), minPointDistance, maxPointDistance,
                                                 1.0f);
    else
        PlayOnOwnSource(std::move(clip));
}

void GameEffect::PlayOnOwnSource(Engine::Ref<Engine::AudioClip> clip)
{
    if (!_cacheAudioSource)
        return;
    _cacheAudioSource->clip = std::move(clip);
    _cacheAudioSource->volume = Engine::AudioManager::Singleton()->GetVolumeLevel(SettingId());
    _cacheAudioSource->loop = isLoop;
    _cacheAudioSource->Play();
}

void GameEffect::DestroyEffect()
{
    // Ends a looping effect softly: what is already playing may run out during lifeTime. The loops
    // come back with the next Play of the collection, which restores the authored flags.
    GetFxCollection().SetLoop(false);
    _destroyTime = Engine::Time::Seconds() + lifeTime;
}

void GameEffect::ForcePlaySpecificAudioClip(Engine::Ref<Engine::AudioClip> clip)
{
    if (!clip)
        return;
    SetActiveParticle(true);
    _destroyTime = Engine::Time::Seconds() + lifeTime;
    // Example: with a lifeTime of 2 and a clip of 5 seconds the deadline is 7 seconds from now,
    // while the visuals are hidden after 2. A clip of 1 second leaves the deadline at 2.
    if (!isLoop && clip->Length() > lifeTime)
        _destroyTime += clip->Length();
    if (playMode == PlayMode::PlayClipAtPoint) {
        if (!_cacheTransform)
            _cacheTransform = GetTransform();
        Engine::AudioManager::PlaySfxClipAtPoint(clip, _cacheTransform->Position(), minPointDistance, maxPointDistance,
                                                 1.0f);
    } else {
        PlayOnOwnSource(clip);
    }
    *_pendingHide = ++_useSerial;
    game_effect_cpp::HideAfter(Engine::Ref<GameEffect>(*this), lifeTime, *_pendingHide, _pendingHide).Forget();
}

Engine::Task<Engine::Ref<Engine::AudioClip>> GameEffect::GetRandomSoundEffect()
{
    if (remoteRandomSoundEffects.empty())
        co_return Engine::Ref<Engine::AudioClip>();
    // The result indexes the vector directly, so this relies on Range leaving its upper bound out;
    // the empty list was handled above.
    const auto index = Engine::Random::Range(0, static_cast<int32_t>(remoteRandomSoundEffects.size()));
    AssetReferenceAudioClip reference = remoteRandomSoundEffects[static_cast<std::size_t>(index)];
    co_return co_await RemoteAssetsManager::GetOrLoadObjectAsync<Engine::AudioClip>(reference);
}

void GameEffect::Awake()
{
    _cacheTransform = GetTransform();
    if (playMode != PlayMode::PlayClipAtAudioSource)
        return;
    _cacheAudioSource = GetComponent<Engine::AudioSource>();
    if (!_cacheAudioSource) {
        Engine::AudioSource& added = Owner().AddComponent<Engine::AudioSource>();
        // An added source gets a full spatial blend, so its sound comes from the effect's
        // position, and it stays silent until PlayOnOwnSource starts it.
        added.spatialBlend = 1.0f;
        added.playOnAwake = false;
        _cacheAudioSource = added;
    }
}

void GameEffect::InitPrefab()
{
    // A template destroyed while its pool was being made (its destruction callbacks may still run).
    if (!IsAlive()) {
        Engine::Log::Warning("Korvane.GameEffect", "The Game Effect is null, this should not happens");
        return;
    }
    GetFxCollection().InitPrefab();
    PoolDescriptor::InitPrefab();
}

void GameEffect::OnGetInstance()
{
    Play().Forget();
    PoolDescriptor::OnGetInstance();
}

void GameEffect::PushBack()
{
    // The delayed hide of the sound that kept this use alive belongs to this use only.
    *_pendingHide = 0;
    OnPushBack();
    if (ObjectPrefab())
        PoolSystem::PushBack(Engine::Ref<IPoolDescriptor>(*this));
    else if (Owner().ActiveSelf())
        Owner().SetActive(false);
}

void GameEffect::Update()
{
    if (_destroyTime >= 0 && _destroyTime <= Engine::Time::Seconds()) {
        // A delayed hide may have switched the first child off during this use; it is switched on
        // again so that the next use starts with its visuals.
        SetActiveParticle(true);
        PushBack();
        return;
    }
    if (_followingTarget) {
        GetTransform().SetPositionAndRotation(_followingTarget->Position(), _followingTarget->Rotation());
        return;
    }
    if (_intendToFollowTarget) {
        // Cleared before ending the effect, otherwise each later frame would come here again and
        // move the deadline forward, and the effect would never go back.
        _intendToFollowTarget = false;
        DestroyEffect();
    }
}

}  // namespace Korvane

#include "engine/base/describe.h"

DESCRIBE_ENUM(Korvane::GameEffect::PlayMode, PlayClipAtPoint, PlayClipAtAudioSource);
DESCRIBE(Korvane::GameEffect, Korvane::PoolDescriptor,
         FIELDS(effectSocket, isLoop, lifeTime, playMode, minPointDistance, maxPointDistance, _cacheAudioSource,
                settingType, otherSettingId, remoteRandomSoundEffects));
