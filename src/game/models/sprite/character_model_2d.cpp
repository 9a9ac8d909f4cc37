/*
 * Animates a character from sprite frames and reports how long its actions take. Play selects a
 * clip, Update steps it on real time and ShowFrame writes the frame to the sprite renderer.
 * PlayMoveAnimation picks the idle, movement or dead clip, but stands back while a routine holds
 * playingAction and for a short delay afterwards. Actions and skill casts run as coroutines kept
 * in _routine, which OnDestroy cancels. Action playback and the timing queries share
 * ChooseActionAnimation, which prefers the tables cached by model Id over the model's defaults.
 */
#include "game/models/sprite/character_model_2d.h"

#include "game/core/gameplay_utils.h"
#include "game/core/movement_state.h"
#include "game/data/items/equipment_types.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/models/animator/cache_animations.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/render/sprite_renderer.h"

#include <memory>
#include <span>

namespace Korvane {

namespace character_model_2d_cpp {

// How long PlayMoveAnimation holds back after an action or cast has ended.
constexpr float TransitionToMoveSeconds = 0.25f;

/// The template's tables, made by the first model of this Id to ask; they live as long as the process-wide cache.
std::shared_ptr<CacheAnimations<WeaponAnimations2D, SkillAnimations2D>> TablesOf(const CharacterModel2D& model)
{
    return CacheAnimationsManager::SetAndGetCacheAnimations<WeaponAnimations2D, SkillAnimations2D>(
        model.Id(), std::span<const WeaponAnimations2D>(model.weaponAnimations2D),
        std::span<const SkillAnimations2D>(model.skillAnimations2D));
}

// Fills only the four main directions. A missing diagonal needs no copy, because
// GetClipByDirection replaces it with the target's own down or up clip.
void FillMainDirections(CharacterAnimation2D& target, const CharacterAnimation2D& source)
{
    if (!target.down)
        target.down = source.down;
    if (!target.up)
        target.up = source.up;
    if (!target.left)
        target.left = source.left;
    if (!target.right)
        target.right = source.right;
}

// The clip list is taken by value because the coroutine may still be loading after its caller's
// data has gone.
Engine::Task<> PlayRandomSound(std::vector<AssetReferenceAudioClip> clips, Engine::Ref<Engine::AudioSource> source)
{
    if (clips.empty() || !source)
        co_return;
    const auto index = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int32_t>(clips.size())));
    Engine::Ref<Engine::AudioClip> clip =
        co_await RemoteAssetsManager::GetOrLoadObjectAsync<Engine::AudioClip>(clips[index]);
    // Through the audio manager, so the player's sound-effect volume applies.
    if (clip && source)
        Engine::AudioManager::PlaySfxClipAtAudioSource(clip, source, 1.0f);
}

}  // namespace character_model_2d_cpp

// Twelve frames at 24 per second last 0.5 s. A rate of 0 gives length 0 instead of a division by
// zero.
float AnimationClip2D::Length() const
{
    return framesPerSec != 0 ? static_cast<float>(frames.size()) / framesPerSec : 0.0f;
}

// Changes the rate, not the frames: stretching 12 frames to 2 s sets 6 frames per second. A length
// of 0 or less is ignored.
void AnimationClip2D::SetLength(float length)
{
    if (length > 0)
        framesPerSec = static_cast<float>(frames.size()) / length;
}

// A missing diagonal falls back to the vertical clip on its side, so UpLeft uses up, not left. The
// main directions have no fallback and may give null, which callers have to expect.
Engine::Ref<AnimationClip2D> CharacterAnimation2D::GetClipByDirection(DirectionType2D direction) const
{
    switch (direction) {
        case DirectionType2D::Up:
            return up;
        case DirectionType2D::Left:
            return left;
        case DirectionType2D::Right:
            return right;
        case DirectionType2D::DownLeft:
            return downLeft ? downLeft : down;
        case DirectionType2D::DownRight:
            return downRight ? downRight : down;
        case DirectionType2D::UpLeft:
            return upLeft ? upLeft : up;
        case DirectionType2D::UpRight:
            return upRight ? upRight : up;
        default:
            return down;
    }
}

// Rates are fractions of the clip length, each measured from its start and not from the previous
// hit. For a 2 s clip, the rates 0.25 and 0.75 give 0.5 s and 1.5 s. Without multi-hit rates there
// is exactly one trigger, from triggerDurationRate.
std::vector<float> ActionAnimation2D::GetTriggerDurations(float clipLength) const
{
    if (multiHitTriggerDurationRates.empty())
        return {triggerDurationRate * clipLength};
    std::vector<float> durations;
    durations.reserve(multiHitTriggerDurationRates.size());
    for (const float rate : multiHitTriggerDurationRates)
        durations.push_back(rate * clipLength);
    return durations;
}

// The pointer leads into this animation's own list, so it is good only while the animation lives
// and the list is unchanged. Null means there is no sound to play.
const AssetReferenceAudioClip* ActionAnimation2D::GetRandomAudioClip() const
{
    if (audioClips.empty())
        return nullptr;
    return &audioClips[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int32_t>(audioClips.size())))];
}

// Within the class this method hides the enum of the same name, which is why the type is written
// Korvane::DirectionType2D here.
Korvane::DirectionType2D CharacterModel2D::DirectionType2D() const
{
    return GameplayUtils::GetDirectionTypeByVector2(Direction2D());
}

void CharacterModel2D::Awake()
{
    BaseCharacterModel::Awake();
    // Without a move animation there is nothing to borrow from. Otherwise a missing sprint or walk
    // set becomes a copy of the move set, and a partly filled one only has its gaps closed.
    if (moveAnimation2D) {
        if (!sprintAnimation2D)
            sprintAnimation2D = moveAnimation2D;
        else
            character_model_2d_cpp::FillMainDirections(*sprintAnimation2D, *moveAnimation2D);
        if (!walkAnimation2D)
            walkAnimation2D = moveAnimation2D;
        else
            character_model_2d_cpp::FillMainDirections(*walkAnimation2D, *moveAnimation2D);
    }
}

void CharacterModel2D::OnDestroy()
{
    _routine.Cancel();
}

void CharacterModel2D::Play(const CharacterAnimation2D* animation, Korvane::DirectionType2D direction)
{
    if (animation != nullptr)
        Play(animation->GetClipByDirection(direction));
}

// A null clip leaves the current one running. The clip already playing is left alone too, because
// PlayMoveAnimation asks repeatedly and would otherwise keep restarting it at the first frame.
void CharacterModel2D::Play(Engine::Ref<AnimationClip2D> clip)
{
    if (!clip || clip == playingAnim)
        return;
    playingAnim = clip;
    if (spriteRenderer) {
        spriteRenderer->flipX = clip->flipX;
        spriteRenderer->flipY = clip->flipY;
    }
    // Update increments before it shows a frame, so starting at -1 makes frame 0 the first one
    // seen.
    currentFrame = -1;
    // A clip with rate 0 gets no waiting time, so Update moves it on at each call once the start
    // delay has passed.
    secsPerFrame = clip->framesPerSec != 0 ? 1.0f / clip->framesPerSec : 0.0f;
    playing = true;
    // The first frame is due 0.025 s of real time from now; until then the previous picture stays
    // up.
    nextFrameTime = Engine::Time::RealtimeSinceStartup() + 0.025;
}

void CharacterModel2D::ShowFrame()
{
    if (!spriteRenderer)
        return;
    // A clip without frames shows none, rather than leaving the last clip's frame up.
    if (!playingAnim || currentFrame < 0 || static_cast<std::size_t>(currentFrame) >= playingAnim->frames.size()) {
        spriteRenderer->texture = nullptr;
        return;
    }
    const SpriteFrame& frame = playingAnim->frames[static_cast<std::size_t>(currentFrame)];
    spriteRenderer->texture = frame.texture;
    spriteRenderer->rect = frame.rect;
    spriteRenderer->pivot = frame.pivot;
    spriteRenderer->pixelsPerUnit = frame.pixelsPerUnit;
}

// Advances at most one frame per call, even after a long gap, so slow updates stretch a clip
// instead of skipping frames.
void CharacterModel2D::Update()
{
    if (!spriteRenderer)
        return;
    if (!playing) {
        // While stopped, the due time is moved along by the frame time.
        nextFrameTime += Engine::Time::DeltaTime();
        return;
    }
    const double now = Engine::Time::RealtimeSinceStartup();
    if (!playingAnim || now < nextFrameTime)
        return;
    const int count = static_cast<int>(playingAnim->frames.size());
    ++currentFrame;
    // A non-looping clip of four frames runs through 0 to 3; the next step reaches 4, stops
    // playback and stays on 3. With no frames the index ends at -1, or at 0 when looping, and
    // ShowFrame clears the picture for both.
    if (currentFrame >= count) {
        if (!playingAnim->loop) {
            playing = false;
            currentFrame = count - 1;
        } else {
            currentFrame = 0;
        }
    }
    ShowFrame();
    nextFrameTime = now + secsPerFrame;
}

// Only gives a model without a clip its first one; once something has been played, this does
// nothing.
void CharacterModel2D::UpdateAnimation(float)
{
    if (!playingAnim)
        PlayMoveAnimation();
}

// Death comes first and overrides a running action. Otherwise an action in progress blocks the
// choice, and then the delay left behind by the last action has to run out.
void CharacterModel2D::PlayMoveAnimation()
{
    const Korvane::DirectionType2D direction = DirectionType2D();
    if (IsDead()) {
        Play(deadAnimation2D ? &*deadAnimation2D : nullptr, direction);
        playingAction = false;
        // Setting 0 on each call makes the test below true, so a dead character returns there and
        // never gets as far as the idle or movement clips.
        transitionToMoveAnim = 0;
    } else if (playingAction) {
        return;
    }
    // The delay must drop below 0 before a clip is chosen. From 0.25 with frames of 0.1 s, three
    // calls return here, leaving 0.15, 0.05 and -0.05, and the fourth goes on.
    if (transitionToMoveAnim >= 0) {
        transitionToMoveAnim -= Engine::Time::DeltaTime();
        return;
    }
    const Korvane::MovementState horizontal = Korvane::MovementState::Forward | Korvane::MovementState::Backward |
                                              Korvane::MovementState::Left | Korvane::MovementState::Right;
    const std::optional<CharacterAnimation2D>* chosen = &idleAnimation2D;
    // Only the four horizontal flags count as moving; a state with none of them set shows idle.
    if ((MovementState() & horizontal) != Korvane::MovementState::None) {
        if (ExtraMovementState() == Korvane::ExtraMovementState::IsWalking)
            chosen = &walkAnimation2D;
        else if (ExtraMovementState() == Korvane::ExtraMovementState::IsSprinting)
            chosen = &sprintAnimation2D;
        else
            chosen = &moveAnimation2D;
    }
    // An empty set passes null, which keeps the present clip on screen.
    Play(*chosen ? &**chosen : nullptr, direction);
}

// The entry belongs to the cached tables, which outlive the local shared pointer. Null tells the
// caller to use the model's default.
const WeaponAnimations2D* CharacterModel2D::TryGetWeaponAnimations(int32_t dataId) const
{
    const auto tables = character_model_2d_cpp::TablesOf(*this);
    if (!tables)
        return nullptr;
    const auto found = tables->CacheWeaponAnimations.find(dataId);
    return found != tables->CacheWeaponAnimations.end() ? &found->second : nullptr;
}

const SkillAnimations2D* CharacterModel2D::TryGetSkillAnimations(int32_t dataId) const
{
    const auto tables = character_model_2d_cpp::TablesOf(*this);
    if (!tables)
        return nullptr;
    const auto found = tables->CacheSkillAnimations.find(dataId);
    return found != tables->CacheSkillAnimations.end() ? &found->second : nullptr;
}

// Null means there is nothing to play. An entry that is found is used even if it has no clips; the
// defaults stand in only when the whole entry is missing. The result points into the cache or this
// model, so anything that outlives the call should copy it.
const ActionAnimation2D* CharacterModel2D::ChooseActionAnimation(AnimActionType animActionType, int32_t dataId) const
{
    // Takes the optional by reference so that the address returned is that of the member, not of a
    // temporary.
    const auto optional = [](const std::optional<ActionAnimation2D>& value) { return value ? &*value : nullptr; };
    switch (animActionType) {
        case AnimActionType::AttackRightHand:
        case AnimActionType::AttackLeftHand:
        case AnimActionType::ReloadRightHand:
        case AnimActionType::ReloadLeftHand: {
            const bool attack =
                animActionType == AnimActionType::AttackRightHand || animActionType == AnimActionType::AttackLeftHand;
            const WeaponAnimations2D* set = TryGetWeaponAnimations(dataId);
            if (set == nullptr)
                return attack ? optional(defaultAttackAnimation2D) : optional(defaultReloadAnimation2D);
            switch (animActionType) {
                case AnimActionType::AttackRightHand:
                    return &set->rightHandAttackAnimation;
                case AnimActionType::AttackLeftHand:
                    return &set->leftHandAttackAnimation;
                case AnimActionType::ReloadRightHand:
                    return &set->rightHandReloadAnimation;
                default:
                    return &set->leftHandReloadAnimation;
            }
        }
        case AnimActionType::SkillRightHand:
        case AnimActionType::SkillLeftHand: {
            const SkillAnimations2D* set = TryGetSkillAnimations(dataId);
            return set != nullptr ? &set->activateAnimation : optional(defaultSkillActivateAnimation2D);
        }
        default:
            return nullptr;
    }
}

// Takes a reference to the model instead of using this, because the model can be destroyed while
// the coroutine waits. For the same reason self is tested after each wait before it is touched.
Engine::Task<> CharacterModel2D::PlayActionRoutine(Engine::Ref<CharacterModel2D> self,
                                                   std::optional<ActionAnimation2D> animation,
                                                   float playSpeedMultiplier)
{
    // Set before the clip starts, so that PlayMoveAnimation doesn't replace it with a movement
    // clip.
    self->playingAction = true;
    const Korvane::DirectionType2D direction = self->DirectionType2D();
    Engine::Ref<AnimationClip2D> clip = animation ? animation->GetClipByDirection(direction) : nullptr;
    if (clip) {
        // The sound runs as a task of its own, so loading it doesn't delay the animation.
        if (const AssetReferenceAudioClip* sound = animation->GetRandomAudioClip())
            character_model_2d_cpp::PlayRandomSound({*sound}, self->GenericAudioSource()).Forget();
        self->Play(clip);
        // A multiplier of 0 or less counts as 1, which keeps the divisions below valid. At 1.5, a
        // 0.6 s clip is waited on for 0.4 s, and extraDuration shrinks likewise.
        const float speed = playSpeedMultiplier > 0 ? playSpeedMultiplier : 1.0f;
        co_await Engine::Wait::SecondsUnscaled(clip->Length() / speed);
        if (!self)
            co_return;
        // Idle is shown during extraDuration while playingAction still blocks movement clips. The
        // direction is read again because the character may have turned since the start.
        self->Play(self->idleAnimation2D ? &*self->idleAnimation2D : nullptr, self->DirectionType2D());
        co_await Engine::Wait::SecondsUnscaled(animation->extraDuration / speed);
        if (!self)
            co_return;
        self->transitionToMoveAnim = character_model_2d_cpp::TransitionToMoveSeconds;
    }
    // Also reached when there was no clip, so that such an action doesn't leave movement blocked.
    self->playingAction = false;
}

// The index is ignored, as each hand has a single 2D animation. Neither skipping movement
// validation nor root motion is requested.
void CharacterModel2D::PlayActionAnimation(AnimActionType animActionType, int32_t dataId, int32_t,
                                           bool& skipMovementValidation, bool& shouldUseRootMove,
                                           float playSpeedMultiplier)
{
    skipMovementValidation = false;
    shouldUseRootMove = false;
    const ActionAnimation2D* animation = ChooseActionAnimation(animActionType, dataId);
    // The routine gets its own copy, as it runs on after this call and shouldn't depend on where
    // the chosen animation is stored.
    std::optional<ActionAnimation2D> copy;
    if (animation != nullptr)
        copy = *animation;
    _routine = PlayActionRoutine(Engine::Ref<CharacterModel2D>(*this), std::move(copy), playSpeedMultiplier);
}

// Lasts for the duration passed in, whatever the clip's length: a shorter looping clip repeats and
// a non-looping one rests on its last frame. The model is guarded as in PlayActionRoutine.
Engine::Task<> CharacterModel2D::PlaySkillCastRoutine(Engine::Ref<CharacterModel2D> self,
                                                      std::optional<CharacterAnimation2D> animation, float duration)
{
    self->playingAction = true;
    Engine::Ref<AnimationClip2D> clip = animation ? animation->GetClipByDirection(self->DirectionType2D()) : nullptr;
    if (clip) {
        self->Play(clip);
        co_await Engine::Wait::SecondsUnscaled(duration);
        if (!self)
            co_return;
        self->Play(self->idleAnimation2D ? &*self->idleAnimation2D : nullptr, self->DirectionType2D());
        self->transitionToMoveAnim = character_model_2d_cpp::TransitionToMoveSeconds;
    }
    self->playingAction = false;
}

void CharacterModel2D::PlaySkillCastClip(int32_t dataId, float duration, bool& skipMovementValidation,
                                         bool& shouldUseRootMove)
{
    skipMovementValidation = false;
    shouldUseRootMove = false;
    std::optional<CharacterAnimation2D> animation = defaultSkillCastAnimation2D;
    // A skill entry replaces the default cast animation completely, even when its own has no
    // clips; the routine then ends without showing anything.
    if (const SkillAnimations2D* set = TryGetSkillAnimations(dataId))
        animation = set->castAnimation;
    _routine = PlaySkillCastRoutine(Engine::Ref<CharacterModel2D>(*this), std::move(animation), duration);
}

// Charging has no 2D animation; the outputs are still set so that the caller doesn't read leftover
// values.
void CharacterModel2D::PlayWeaponChargeClip(int32_t, bool, bool& skipMovementValidation, bool& shouldUseRootMove)
{
    skipMovementValidation = false;
    shouldUseRootMove = false;
}

// The length comes from the clip for the current facing, so the answer can differ by direction.
// The speed rate stays 1 on success too.
bool CharacterModel2D::AnswerTiming(const ActionAnimation2D* animation, float& animSpeedRate,
                                    std::vector<float>& triggerDurations, float& totalDuration) const
{
    // Set up front so that a missing animation or clip returns false with rate 1, one trigger at 0
    // and total 0.
    animSpeedRate = 1;
    triggerDurations = {0};
    totalDuration = 0;
    Engine::Ref<AnimationClip2D> clip = animation ? animation->GetClipByDirection(DirectionType2D()) : nullptr;
    if (!clip)
        return false;
    const float length = clip->Length();
    triggerDurations = animation->GetTriggerDurations(length);
    totalDuration = animation->GetTotalDuration(length);
    return true;
}

// There is one attack per hand, so the seed is ignored and the index is 0.
bool CharacterModel2D::GetRandomRightHandAttackAnimation(int32_t dataId, int32_t, int32_t& animationIndex,
                                                         float& animSpeedRate, std::vector<float>& triggerDurations,
                                                         float& totalDuration)
{
    animationIndex = 0;
    return GetRightHandAttackAnimation(dataId, 0, animSpeedRate, triggerDurations, totalDuration);
}

bool CharacterModel2D::GetRandomLeftHandAttackAnimation(int32_t dataId, int32_t, int32_t& animationIndex,
                                                        float& animSpeedRate, std::vector<float>& triggerDurations,
                                                        float& totalDuration)
{
    animationIndex = 0;
    return GetLeftHandAttackAnimation(dataId, 0, animSpeedRate, triggerDurations, totalDuration);
}

bool CharacterModel2D::GetRightHandAttackAnimation(int32_t dataId, int32_t, float& animSpeedRate,
                                                   std::vector<float>& triggerDurations, float& totalDuration)
{
    return AnswerTiming(ChooseActionAnimation(AnimActionType::AttackRightHand, dataId), animSpeedRate, triggerDurations,
                        totalDuration);
}

bool CharacterModel2D::GetLeftHandAttackAnimation(int32_t dataId, int32_t, float& animSpeedRate,
                                                  std::vector<float>& triggerDurations, float& totalDuration)
{
    return AnswerTiming(ChooseActionAnimation(AnimActionType::AttackLeftHand, dataId), animSpeedRate, triggerDurations,
                        totalDuration);
}

// Asking for the right hand is enough, since both skill actions share one case in
// ChooseActionAnimation.
bool CharacterModel2D::GetSkillActivateAnimation(int32_t dataId, float& animSpeedRate,
                                                 std::vector<float>& triggerDurations, float& totalDuration)
{
    return AnswerTiming(ChooseActionAnimation(AnimActionType::SkillRightHand, dataId), animSpeedRate, triggerDurations,
                        totalDuration);
}

bool CharacterModel2D::GetRightHandReloadAnimation(int32_t dataId, float& animSpeedRate,
                                                   std::vector<float>& triggerDurations, float& totalDuration)
{
    return AnswerTiming(ChooseActionAnimation(AnimActionType::ReloadRightHand, dataId), animSpeedRate, triggerDurations,
                        totalDuration);
}

bool CharacterModel2D::GetLeftHandReloadAnimation(int32_t dataId, float& animSpeedRate,
                                                  std::vector<float>& triggerDurations, float& totalDuration)
{
    return AnswerTiming(ChooseActionAnimation(AnimActionType::ReloadLeftHand, dataId), animSpeedRate, triggerDurations,
                        totalDuration);
}

// Without an entry the activate animation is used, in line with the default that
// ChooseActionAnimation returns for such a skill.
SkillActivateAnimationType CharacterModel2D::GetSkillActivateAnimationType(int32_t dataId)
{
    const SkillAnimations2D* set = TryGetSkillAnimations(dataId);
    return set != nullptr ? set->activateAnimationType : SkillActivateAnimationType::UseActivateAnimation;
}

}  // namespace Korvane

DESCRIBE_ENUM(Korvane::SampleAnimation, Idle, Move, Sprint, Walk, Dead, DefaultAttack, DefaultSkillCast);
DESCRIBE_RECORD(Korvane::SpriteFrame, FIELDS(texture, rect, pivot, pixelsPerUnit));
DESCRIBE(Korvane::AnimationClip2D, Engine::DataAsset, FIELDS(frames, framesPerSec, loop, flipX, flipY));
DESCRIBE_RECORD(Korvane::CharacterAnimation2D, FIELDS(down, up, left, right, downLeft, downRight, upLeft, upRight));
// Lists only what an action adds; the direction clips are listed for CharacterAnimation2D, named
// here as its base.
DESCRIBE(Korvane::ActionAnimation2D, Korvane::CharacterAnimation2D,
         FIELDS(triggerDurationRate, multiHitTriggerDurationRates, extraDuration, audioClips));
DESCRIBE_RECORD(Korvane::WeaponAnimations2D, FIELDS(weaponType, rightHandAttackAnimation, leftHandAttackAnimation,
                                                    rightHandReloadAnimation, leftHandReloadAnimation));
DESCRIBE_RECORD(Korvane::SkillAnimations2D, FIELDS(skill, castAnimation, activateAnimationType, activateAnimation));
// Playback state such as playingAnim, currentFrame and transitionToMoveAnim isn't among the
// described fields.
DESCRIBE(Korvane::CharacterModel2D, Korvane::BaseCharacterModel,
         FIELDS(spriteRenderer, idleAnimation2D, moveAnimation2D, sprintAnimation2D, walkAnimation2D, deadAnimation2D,
                defaultAttackAnimation2D, defaultSkillCastAnimation2D, defaultSkillActivateAnimation2D,
                defaultReloadAnimation2D, weaponAnimations2D, skillAnimations2D, sampleAnimation, sampleDirection));
