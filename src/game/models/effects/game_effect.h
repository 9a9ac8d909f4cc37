#pragma once

#include "game/assets/asset_reference_kinds.h"
#include "game/core/pool_descriptor.h"

#include "engine/audio/audio_component.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class FxCollection;

/// A pooled visual and sound effect. Play (run by the pool when a copy is handed out) gives it a deadline of
/// `lifeTime` seconds of game time, or none when it loops; when the deadline passes it pushes itself back. It may
/// follow a transform; when that transform is destroyed it ends itself gently. On a server it plays nothing and
/// returns on its next frame; while the listener is paused it starts no random sound. Pitfall: an effect switched on
/// without being played ends on its first frame.
class GameEffect : public PoolDescriptor {
public:
    enum class PlayMode : uint8_t { PlayClipAtPoint = 0, PlayClipAtAudioSource = 1 };

    std::string effectSocket;
    bool isLoop = false;
    /// Life of a non-looping effect; also the fade-out time after DestroyEffect.
    float lifeTime = 0;
    PlayMode playMode = PlayMode::PlayClipAtPoint;
    float minPointDistance = 50;
    float maxPointDistance = 100;
    Engine::Ref<Engine::AudioSource> _cacheAudioSource;
    Engine::AudioComponentSettingType settingType = Engine::AudioComponentSettingType::Sfx;
    std::string otherSettingId;
    std::vector<AssetReferenceAudioClip> remoteRandomSoundEffects;

    GameEffect();
    ~GameEffect() override;

    /// The audio manager's setting that the effect's own source follows.
    std::string SettingId() const;
    Engine::Ref<Engine::Transform> FollowingTarget() const { return _followingTarget; }
    /// An empty target is ignored.
    void SetFollowingTarget(Engine::Ref<Engine::Transform> target);
    Engine::Ref<Engine::Transform> CacheTransform() const { return _cacheTransform; }
    void SetCacheTransform(Engine::Ref<Engine::Transform> value) { _cacheTransform = std::move(value); }
    FxCollection& GetFxCollection();
    /// Switches the effect's first child on or off.
    void SetActiveParticle(bool active);
    /// Game time at which it goes back; negative: never.
    double DestroyTime() const { return _destroyTime; }

    /// Not awaited by callers: the sound is fetched first, then the visuals start.
    virtual Engine::Task<> Play();
    /// Loops off; back in its pool `lifeTime` seconds from now.
    virtual void DestroyEffect();
    /// Plays `clip` instead of a random sound and keeps the effect alive as long as the clip, hiding the visuals after
    /// `lifeTime`. Nothing for no clip.
    void ForcePlaySpecificAudioClip(Engine::Ref<Engine::AudioClip> clip);
    /// One of `remoteRandomSoundEffects` at random, loaded; empty without any.
    Engine::Task<Engine::Ref<Engine::AudioClip>> GetRandomSoundEffect();

    void InitPrefab() override;
    void OnGetInstance() override;
    /// Back to its pool, or switched off when it was not made by one.
    void PushBack() override;

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Task<> PlaySound();
    /// The clip on the effect's own source at its setting's volume, looping as the effect does.
    void PlayOnOwnSource(Engine::Ref<Engine::AudioClip> clip);

    bool _intendToFollowTarget = false;
    Engine::Ref<Engine::Transform> _followingTarget;
    Engine::Ref<Engine::Transform> _cacheTransform;
    std::unique_ptr<FxCollection> _fxCollection;
    double _destroyTime = 0;
    Engine::Ref<Engine::SceneObject> _fxParticle;
    bool _fxParticleLooked = false;
    /// The use whose delayed hide is still due (0: none); a return to the pool drops it.
    uint64_t _useSerial = 0;
    std::shared_ptr<uint64_t> _pendingHide = std::make_shared<uint64_t>(0);
};

}  // namespace Korvane
