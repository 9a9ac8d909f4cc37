#include "game/core/movement_state.h"
#include "game/entities/movement/entity_movement.h"
#include "game/models/playable/animation_playable_behaviour.h"
#include "game/models/playable/playable_character_model.h"

#include "engine/animation/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Korvane {

namespace animation_playable_behaviour_actions_cpp {

/// Plays the dead sound once it is loaded, then lets the action fade out. The behaviour is found again through its
/// node, since the graph may be gone by then.
Engine::Task<> PlayDeadSound(Engine::Ref<PlayableCharacterModel> model, Engine::GraphNode self, int layerId,
                             uint64_t serial, std::shared_ptr<bool> completedAtOnce)
{
    Engine::Ref<Engine::AudioClip> clip;
    try {
        clip = co_await model->defaultAnimations.deadState.GetRandomAudioClip();
    } catch (const Engine::Cancelled&) {
        throw;
    } catch (const std::exception& error) {
        Engine::Log::Error("AnimationPlayableBehaviour", "The dead sound did not load: {}", error.what());
    }
    if (!model)
        co_return;
    if (clip)
        if (Engine::Ref<Engine::AudioSource> source = model->GenericAudioSource())
            source->PlayOneShot(clip, 1.0f);
    auto* behaviour = self.ScriptAs<AnimationPlayableBehaviour>();
    if (behaviour == nullptr)
        co_return;
    behaviour->OnDeadSoundPlayed(layerId, serial);
    *completedAtOnce = true;
}

}  // namespace animation_playable_behaviour_actions_cpp

float AnimationPlayableBehaviour::PlayAction(int layerId, const ActionState& actionState, float speedRate,
                                             float duration, bool loop, int actionId)
{
    ActionStatePlayingData playing;
    if (auto found = _actionStatePlayings.find(layerId); found != _actionStatePlayings.end())
        playing = found->second;
    const float result = StartAction(playing, layerId, actionState, speedRate, duration, loop, actionId);
    _actionStatePlayings.insert_or_assign(layerId, playing);
    return result;
}

float AnimationPlayableBehaviour::StartAction(ActionStatePlayingData& playing, int layerId,
                                              const ActionState& actionState, float speedRate, float duration,
                                              bool loop, int actionId)
{
    playing._latestActionId = actionId;
    playing._layer = layerId + ACTION_LAYER;
    if (IsFreeze || !CharacterModel || CharacterModel->IsDead() || !_readyToPlay)
        return 0;
    ++playing._serial;
    if (playing.ActionLayerMixer.IsValid())
        Graph->DestroyNode(playing.ActionLayerMixer);
    playing.ActionLayerMixer = Graph->CreateMixer(1);
    if (LayerMixer.InputCount() < playing._layer + 1)
        LayerMixer.SetInputCount(playing._layer + 1);
    LayerMixer.ConnectInput(playing._layer, playing.ActionLayerMixer, 0);

    const MovementState movement = CharacterModel->MovementState();
    const AnimState* variant = nullptr;
    const std::optional<Engine::BodyMask>* variantMask = nullptr;
    if (HasFlag(movement, MovementState::IsGrounded)) {
        const MovementState horizontal =
            MovementState::Forward | MovementState::Backward | MovementState::Left | MovementState::Right;
        if ((movement & horizontal) != MovementState::None) {
            variant = &actionState.clipWhileMoving;
            variantMask = &actionState.avatarMaskWhileMoving;
            if (CharacterModel->ExtraMovementState() == ExtraMovementState::IsSprinting) {
                if (actionState.clipWhileSprinting.HasClip())
                    variant = &actionState.clipWhileSprinting;
                if (actionState.avatarMaskWhileSprinting)
                    variantMask = &actionState.avatarMaskWhileSprinting;
            }
        }
    } else {
        variant = &actionState.clipWhileAirbourne;
        variantMask = &actionState.avatarMaskWhileAirbourne;
    }
    Engine::Ref<Engine::AnimationClip> clip =
        variant != nullptr ? variant->Clip() : Engine::Ref<Engine::AnimationClip>();
    if (!clip)
        clip = actionState.Clip();
    if (!clip)
        clip = EmptyClip();
    const Engine::BodyMask* mask = variantMask != nullptr && *variantMask ? &**variantMask : nullptr;
    if (mask == nullptr && actionState.avatarMask)
        mask = &*actionState.avatarMask;
    if (mask == nullptr && CharacterModel->actionAvatarMask)
        mask = &*CharacterModel->actionAvatarMask;
    if (mask == nullptr)
        mask = &EmptyMask();

    Engine::GraphNode node = Graph->CreateClip(clip);
    node.SetApplyFootIk(actionState.applyFootIk);
    node.SetApplyNodeIk(actionState.applyPlayableIk);
    playing.ActionLayerMixer.ConnectInput(0, node, 1);
    node.SetTime(0);
    node.Play();
    LayerMixer.SetLayerMask(playing._layer, *mask);
    LayerMixer.SetLayerAdditive(playing._layer, actionState.isAdditive);
    playing._actionLayerClipSpeed = (actionState.animSpeedRate > 0 ? actionState.animSpeedRate : 1.0f) * speedRate;
    const float transition =
        actionState.transitionDuration > 0 ? actionState.transitionDuration : CharacterModel->transitionDuration;
    playing._actionTransitionDuration = transition / playing._actionLayerClipSpeed;
    playing._actionClipLength = (duration > 0 ? duration : clip->length) / playing._actionLayerClipSpeed;
    playing._actionPlayElapsed = 0;
    playing._fetchingDeadSound = false;
    playing._playingActionState = loop ? PlayingActionState::Looping : PlayingActionState::Playing;
    return playing._actionClipLength;
}

void AnimationPlayableBehaviour::OnDeadSoundPlayed(int layerId, uint64_t serial)
{
    auto found = _actionStatePlayings.find(layerId);
    if (found == _actionStatePlayings.end() || found->second._serial != serial)
        return;
    ActionStatePlayingData& playing = found.value();
    if (playing._playingActionState == PlayingActionState::Playing ||
        playing._playingActionState == PlayingActionState::Looping)
        playing._playingActionState = PlayingActionState::Stopping;
}

void AnimationPlayableBehaviour::StepAction(int layerId, float deltaTime)
{
    auto found = _actionStatePlayings.find(layerId);
    if (found == _actionStatePlayings.end())
        return;
    ActionStatePlayingData* playing = &found.value();
    if (playing->_playingActionState == PlayingActionState::None)
        return;
    if ((playing->_playingActionState == PlayingActionState::Playing ||
         playing->_playingActionState == PlayingActionState::Looping) &&
        CharacterModel->IsDead()) {
        auto completedAtOnce = std::make_shared<bool>(false);
        animation_playable_behaviour_actions_cpp::PlayDeadSound(CharacterModel, Self, layerId, playing->_serial,
                                                                completedAtOnce)
            .Forget();
        // The routine may have changed the map.
        found = _actionStatePlayings.find(layerId);
        if (found == _actionStatePlayings.end() || !*completedAtOnce)
            return;
        playing = &found.value();
    }
    if (playing->ActionLayerMixer.IsValid())
        playing->ActionLayerMixer.Input(0).SetSpeed(IsFreeze ? 0.0f : playing->_actionLayerClipSpeed);
    float weight = LayerMixer.InputWeight(playing->_layer);
    const float rate = playing->_actionTransitionDuration > 0 ? deltaTime / playing->_actionTransitionDuration
                                                              : std::numeric_limits<float>::infinity();
    if (playing->_playingActionState == PlayingActionState::Stopping)
        weight = std::max(weight - rate, 0.0f);
    else
        weight = std::min(weight + rate, 1.0f);
    LayerMixer.SetInputWeight(playing->_layer, weight);
    playing->_actionPlayElapsed += deltaTime;
    if (!(weight > 0)) {
        playing->_playingActionState = PlayingActionState::None;
        if (playing->ActionLayerMixer.IsValid())
            Graph->DestroyNode(playing->ActionLayerMixer);
        playing->ActionLayerMixer = {};
    } else if (playing->_actionPlayElapsed >= playing->_actionClipLength &&
               playing->_playingActionState == PlayingActionState::Playing) {
        playing->_playingActionState = PlayingActionState::Stopping;
    }
}

void AnimationPlayableBehaviour::StopActionData(ActionStatePlayingData& playing)
{
    if (playing._playingActionState == PlayingActionState::Playing ||
        playing._playingActionState == PlayingActionState::Looping)
        playing._playingActionState = PlayingActionState::Stopping;
}

void AnimationPlayableBehaviour::StopAction()
{
    for (auto it = _actionStatePlayings.begin(); it != _actionStatePlayings.end(); ++it)
        StopActionData(it.value());
}

void AnimationPlayableBehaviour::StopAction(int layerId)
{
    if (auto found = _actionStatePlayings.find(layerId); found != _actionStatePlayings.end())
        StopActionData(found.value());
}

void AnimationPlayableBehaviour::StopActionIfActionIdIs(int actionId)
{
    for (auto it = _actionStatePlayings.begin(); it != _actionStatePlayings.end(); ++it)
        if (it->second._latestActionId == actionId)
            StopActionData(it.value());
}

void AnimationPlayableBehaviour::StopActionIfActionIdIs(int layerId, int actionId)
{
    if (auto found = _actionStatePlayings.find(layerId);
        found != _actionStatePlayings.end() && found->second._latestActionId == actionId)
        StopActionData(found.value());
}

const ActionStatePlayingData* AnimationPlayableBehaviour::ActionLayer(int layerId) const
{
    auto found = _actionStatePlayings.find(layerId);
    return found == _actionStatePlayings.end() ? nullptr : &found->second;
}

}  // namespace Korvane
