#pragma once

#include "game/assets/asset_reference_kinds.h"
#include "game/core/movement_state.h"
#include "game/models/base_character_model.h"

#include "engine/assets/data_asset.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {
class SpriteRenderer;
class TextureAsset;
}  // namespace Engine

namespace Korvane {

class BaseSkill;
class WeaponType;

/// One frame of a 2D clip: a rectangle of a texture, as the sprite renderer shows it.
struct SpriteFrame {
    Engine::Ref<Engine::TextureAsset> texture;
    glm::vec4 rect{0.0f};  ///< In texture pixels; width or height 0 means the whole texture.
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
};

/// Frames played in order at a rate; the renderer is mirrored while the clip plays when it asks.
class AnimationClip2D : public Engine::DataAsset {
public:
    std::vector<SpriteFrame> frames;
    float framesPerSec = 5;
    bool loop = true;
    bool flipX = false;
    bool flipY = false;

    /// Frame count over the rate.
    float Length() const;
    /// Sets the rate so the frames last `length` seconds.
    void SetLength(float length);
};

/// One clip per facing. A missing diagonal falls back to the down or up clip.
struct CharacterAnimation2D {
    Engine::Ref<AnimationClip2D> down;
    Engine::Ref<AnimationClip2D> up;
    Engine::Ref<AnimationClip2D> left;
    Engine::Ref<AnimationClip2D> right;
    Engine::Ref<AnimationClip2D> downLeft;
    Engine::Ref<AnimationClip2D> downRight;
    Engine::Ref<AnimationClip2D> upLeft;
    Engine::Ref<AnimationClip2D> upRight;

    Engine::Ref<AnimationClip2D> GetClipByDirection(DirectionType2D direction) const;
};

struct ActionAnimation2D : CharacterAnimation2D {
    float triggerDurationRate = 0;
    std::vector<float> multiHitTriggerDurationRates;  ///< When not empty, replaces `triggerDurationRate`.
    float extraDuration = 0;
    std::vector<AssetReferenceAudioClip> audioClips;

    /// Trigger times from the clip's start.
    std::vector<float> GetTriggerDurations(float clipLength) const;
    float GetTotalDuration(float clipLength) const { return clipLength + extraDuration; }
    float GetExtraDuration() const { return extraDuration; }
    /// One of `audioClips`, or none without any.
    const AssetReferenceAudioClip* GetRandomAudioClip() const;
};

struct WeaponAnimations2D {
    Engine::Ref<Korvane::WeaponType> weaponType;
    ActionAnimation2D rightHandAttackAnimation;
    ActionAnimation2D leftHandAttackAnimation;
    ActionAnimation2D rightHandReloadAnimation;
    ActionAnimation2D leftHandReloadAnimation;

    const Engine::Ref<Korvane::WeaponType>& Data() const { return weaponType; }
};

struct SkillAnimations2D {
    Engine::Ref<BaseSkill> skill;
    CharacterAnimation2D castAnimation;
    SkillActivateAnimationType activateAnimationType = SkillActivateAnimationType::UseActivateAnimation;
    ActionAnimation2D activateAnimation;

    const Engine::Ref<BaseSkill>& Data() const { return skill; }
};

enum class SampleAnimation : uint8_t {
    Idle = 0,
    Move = 1,
    Sprint = 2,
    Walk = 3,
    Dead = 4,
    DefaultAttack = 5,
    DefaultSkillCast = 6
};

/// The model of 2D games: a sequence of sprites on one renderer, chosen for the character's facing and stepped on
/// real time. Actions play as timed routines that hold the move animations back while they run and for a short
/// transition after. Weapon and skill sets are found by data id in tables shared by every model of one Id (made by
/// the first to ask); without one the defaults are used.
/// Pitfall: the frames advance in Update, so a disabled model freezes on its frame; the tables are fixed by the
/// first model of an Id, so later changes to the arrays of that Id are not seen.
class CharacterModel2D : public BaseCharacterModel {
public:
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    std::optional<CharacterAnimation2D> idleAnimation2D;
    std::optional<CharacterAnimation2D> moveAnimation2D;
    std::optional<CharacterAnimation2D> sprintAnimation2D;
    std::optional<CharacterAnimation2D> walkAnimation2D;
    std::optional<CharacterAnimation2D> deadAnimation2D;
    std::optional<ActionAnimation2D> defaultAttackAnimation2D;
    std::optional<CharacterAnimation2D> defaultSkillCastAnimation2D;
    std::optional<ActionAnimation2D> defaultSkillActivateAnimation2D;
    std::optional<ActionAnimation2D> defaultReloadAnimation2D;
    std::vector<WeaponAnimations2D> weaponAnimations2D;
    std::vector<SkillAnimations2D> skillAnimations2D;
    SampleAnimation sampleAnimation = SampleAnimation::Idle;
    DirectionType2D sampleDirection = DirectionType2D::Down;

    Engine::Ref<AnimationClip2D> playingAnim;
    int currentFrame = 0;
    bool playing = false;
    bool playingAction = false;
    float transitionToMoveAnim = 0;
    float secsPerFrame = 0;
    double nextFrameTime = 0;

    /// The facing from the model's direction.
    Korvane::DirectionType2D DirectionType2D() const;

    void PlayMoveAnimation() override;
    /// A model that nothing has set moving yet, such as a lobby preview, starts the clip of its stance and facing.
    void UpdateAnimation(float deltaTime) override;
    void PlayActionAnimation(AnimActionType animActionType, int32_t dataId, int32_t index, bool& skipMovementValidation,
                             bool& shouldUseRootMove, float playSpeedMultiplier = 1) override;
    void PlaySkillCastClip(int32_t dataId, float duration, bool& skipMovementValidation,
                           bool& shouldUseRootMove) override;
    void PlayWeaponChargeClip(int32_t dataId, bool isLeftHand, bool& skipMovementValidation,
                              bool& shouldUseRootMove) override;
    void StopActionAnimation() override { playingAction = false; }
    void StopSkillCastAnimation() override { playingAction = false; }
    void StopWeaponChargeAnimation() override {}
    int32_t GetRightHandAttackRandomMax(int32_t) override { return 1; }
    int32_t GetLeftHandAttackRandomMax(int32_t) override { return 1; }
    bool GetRandomRightHandAttackAnimation(int32_t dataId, int32_t randomSeed, int32_t& animationIndex,
                                           float& animSpeedRate, std::vector<float>& triggerDurations,
                                           float& totalDuration) override;
    bool GetRandomLeftHandAttackAnimation(int32_t dataId, int32_t randomSeed, int32_t& animationIndex,
                                          float& animSpeedRate, std::vector<float>& triggerDurations,
                                          float& totalDuration) override;
    bool GetRightHandAttackAnimation(int32_t dataId, int32_t animationIndex, float& animSpeedRate,
                                     std::vector<float>& triggerDurations, float& totalDuration) override;
    bool GetLeftHandAttackAnimation(int32_t dataId, int32_t animationIndex, float& animSpeedRate,
                                    std::vector<float>& triggerDurations, float& totalDuration) override;
    bool GetSkillActivateAnimation(int32_t dataId, float& animSpeedRate, std::vector<float>& triggerDurations,
                                   float& totalDuration) override;
    bool GetRightHandReloadAnimation(int32_t dataId, float& animSpeedRate, std::vector<float>& triggerDurations,
                                     float& totalDuration) override;
    bool GetLeftHandReloadAnimation(int32_t dataId, float& animSpeedRate, std::vector<float>& triggerDurations,
                                    float& totalDuration) override;
    SkillActivateAnimationType GetSkillActivateAnimationType(int32_t dataId) override;
    using BaseCharacterModel::GetLeftHandReloadAnimation;
    using BaseCharacterModel::GetRandomLeftHandAttackAnimation;
    using BaseCharacterModel::GetRandomRightHandAttackAnimation;
    using BaseCharacterModel::GetRightHandReloadAnimation;
    using BaseCharacterModel::GetSkillActivateAnimation;

    const WeaponAnimations2D* TryGetWeaponAnimations(int32_t dataId) const;
    const SkillAnimations2D* TryGetSkillAnimations(int32_t dataId) const;
    void Play(const CharacterAnimation2D* animation, Korvane::DirectionType2D direction);
    void Play(Engine::Ref<AnimationClip2D> clip);
    void Stop() { playing = false; }
    void Resume() { playing = true; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    const ActionAnimation2D* ChooseActionAnimation(AnimActionType animActionType, int32_t dataId) const;
    bool AnswerTiming(const ActionAnimation2D* animation, float& animSpeedRate, std::vector<float>& triggerDurations,
                      float& totalDuration) const;
    void ShowFrame();
    static Engine::Task<> PlayActionRoutine(Engine::Ref<CharacterModel2D> self,
                                            std::optional<ActionAnimation2D> animation, float playSpeedMultiplier);
    static Engine::Task<> PlaySkillCastRoutine(Engine::Ref<CharacterModel2D> self,
                                               std::optional<CharacterAnimation2D> animation, float duration);

    Engine::Task<> _routine;
};

}  // namespace Korvane
