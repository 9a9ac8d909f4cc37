#include "game/core/movement_state.h"
#include "game/entities/movement/entity_movement.h"
#include "game/models/playable/animation_playable_behaviour.h"
#include "game/models/playable/playable_character_model.h"

#include "engine/animation/animation_clip.h"
#include "engine/base/time.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace animation_playable_behaviour_layers_cpp {

using StateTable = tsl::ordered_map<std::string, std::shared_ptr<IStateInfo>>;

/// The lookup of a clip id: W + id when registered, else the id itself; found when the result is registered.
bool Lookup(const StateTable& states, const std::string& w, const std::string& clipId, std::string& result)
{
    if (states.contains(w + clipId)) {
        result = w + clipId;
        return true;
    }
    result = clipId;
    return states.contains(clipId);
}

}  // namespace animation_playable_behaviour_layers_cpp

std::string AnimationPlayableBehaviour::DecideStateId(const std::string& w, const StateTable& states,
                                                      StateUpdateData& data)
{
    using animation_playable_behaviour_layers_cpp::Lookup;
    data.IsDead = CharacterModel->IsDead();
    data.MovementState = CharacterModel->MovementState();
    data.ExtraMovementState = CharacterModel->ExtraMovementState();
    std::string result;
    if (data.IsDead) {
        data.PlayingSpecialMoveState = PlayingSpecialMoveState::None;
        Lookup(states, w, CLIP_DEAD, result);
        return result;
    }
    const MovementState now = data.MovementState;
    const MovementState before = data.PreviousMovementState;
    if (data.PlayingSpecialMoveState == PlayingSpecialMoveState::JumpStarting) {
        if (Lookup(states, w, CLIP_JUMP, result)) {
            data.PlayingSpecialMoveState = PlayingSpecialMoveState::JumpPlaying;
            data.ForcePlay = true;
            return result;
        }
    } else {
        const bool dashNow = HasFlag(now, MovementState::IsDash);
        const bool dashBefore = HasFlag(before, MovementState::IsDash);
        if (dashNow && !dashBefore) {
            if (Lookup(states, w, CLIP_DASH_START, result)) {
                data.PlayingSpecialMoveState = PlayingSpecialMoveState::DashStartPlaying;
                return result;
            }
        } else if (dashNow && dashBefore && !data.IsPlayingSpecialMove()) {
            if (Lookup(states, w, CLIP_DASH_LOOP, result))
                return result;
        } else if (!dashNow && dashBefore) {
            if (Lookup(states, w, CLIP_DASH_END, result)) {
                data.PlayingSpecialMoveState = PlayingSpecialMoveState::DashEndPlaying;
                return result;
            }
        } else if (HasFlag(now, MovementState::IsGrounded) && !HasFlag(before, MovementState::IsGrounded)) {
            if (Lookup(states, w, CLIP_LANDED, result)) {
                data.PlayingSpecialMoveState = PlayingSpecialMoveState::LandedPlaying;
                return result;
            }
        }
    }
    if (data.IsPlayingSpecialMove())
        return data.playingStateId;
    const bool underWater = HasFlag(now, MovementState::IsUnderWater);
    if (!underWater && !HasFlag(now, MovementState::IsGrounded)) {
        Lookup(states, w, CLIP_FALL, result);
        return result;
    }
    const MovementState directions = MovementState::Forward | MovementState::Backward | MovementState::Left |
                                     MovementState::Right | MovementState::Up | MovementState::Down;
    data.isMoving = (now & directions) != MovementState::None && _moveAnimationSpeedMultiplier > 0;
    std::string direction;
    if (data.isMoving) {
        if (HasFlag(now, MovementState::Up)) {
            direction = DIR_UP;
        } else if (HasFlag(now, MovementState::Down)) {
            direction = DIR_DOWN;
        } else {
            if (HasFlag(now, MovementState::Forward))
                direction = DIR_FORWARD;
            else if (HasFlag(now, MovementState::Backward))
                direction = DIR_BACKWARD;
            if (HasFlag(now, MovementState::Left))
                direction += DIR_LEFT;
            else if (HasFlag(now, MovementState::Right))
                direction += DIR_RIGHT;
        }
    }
    const bool moving = data.isMoving;
    std::string moveType;
    if (underWater) {
        moveType = moving ? MOVE_TYPE_SWIM : CLIP_SWIM_IDLE;
    } else if (HasFlag(now, MovementState::IsClimbing)) {
        moveType = moving ? MOVE_TYPE_CLIMB : CLIP_CLIMB_IDLE;
    } else {
        switch (data.ExtraMovementState) {
            case ExtraMovementState::IsSprinting:
                moveType = moving ? MOVE_TYPE_SPRINT : CLIP_IDLE;
                break;
            case ExtraMovementState::IsWalking:
                moveType = moving ? MOVE_TYPE_WALK : CLIP_IDLE;
                break;
            case ExtraMovementState::IsCrouching:
                moveType = moving ? MOVE_TYPE_CROUCH : CLIP_CROUCH_IDLE;
                break;
            case ExtraMovementState::IsCrawling:
                moveType = moving ? MOVE_TYPE_CRAWL : CLIP_CRAWL_IDLE;
                break;
            default:
                moveType = moving ? "" : CLIP_IDLE;
                break;
        }
    }
    const std::string clipId = direction + moveType;
    for (const std::string& candidate : {w + clipId, clipId, w + direction})
        if (states.contains(candidate))
            return candidate;
    return direction;
}

void AnimationPlayableBehaviour::PrepareNewState(const Engine::GraphNode& mixer, int layer, const StateTable& states,
                                                 StateUpdateData& data)
{
    if (states.empty())
        return;
    if (mixer.InputCount() > 0 && mixer.InputWeight(data.inputPort) < 1)
        return;
    std::string id = DecideStateId(data.WeaponTypeId, states, data);
    data.PreviousMovementState = data.MovementState;
    data.PreviousExtraMovementState = data.ExtraMovementState;
    if (!states.contains(id)) {
        id = data.WeaponTypeId + CLIP_IDLE;
        if (!states.contains(id)) {
            id = CLIP_IDLE;
            if (!states.contains(id)) {
                data.playElapsed = 0;
                return;
            }
        }
    }
    if (id == data.playingStateId && !data.ForcePlay)
        return;
    data.playingStateId = id;
    data.ForcePlay = false;
    // Hold the info: the table may be rebuilt by model code while this runs.
    const std::shared_ptr<IStateInfo> info = states.at(id);
    int n = mixer.InputCount();
    const Engine::Ref<Engine::AnimationClip> clip = info->GetClip();
    if (clip != data.previousClip) {
        mixer.SetInputCount(n + 1);
        Engine::GraphNode node = Graph->CreateClip(clip);
        node.SetApplyFootIk(info->ApplyFootIk());
        node.SetApplyNodeIk(info->ApplyPlayableIk());
        mixer.ConnectInput(n, node, n == 0 ? 1.0f : 0.0f);
        data.playElapsed = 0;
        ++n;
    }
    data.inputPort = n - 1;
    const Engine::BodyMask* mask = info->GetAvatarMask();
    LayerMixer.SetLayerMask(layer, mask != nullptr ? *mask : EmptyMask());
    data.clipSpeed = info->GetSpeed(_moveAnimationSpeedMultiplier > 0 ? _moveAnimationSpeedMultiplier : 1.0f);
    data.transitionDuration = info->GetTransitionDuration();
    if (data.transitionDuration <= 0)
        data.transitionDuration = CharacterModel->transitionDuration;
    mixer.Input(data.inputPort).Play();
    data.clipLength = info->GetClipLength(1);
    data.previousClip = clip;
    LayerMixer.SetLayerAdditive(layer, info->IsAdditive());
}

void AnimationPlayableBehaviour::UpdateLayer(const Engine::GraphNode& mixer, StateUpdateData& data, float deltaTime,
                                             bool isLeftHand)
{
    const int n = mixer.InputCount();
    if (n <= 0)
        return;
    const Engine::GraphNode playing = mixer.Input(data.inputPort);
    playing.SetSpeed(IsFreeze ? 0.0f : data.clipSpeed);
    bool complete = false;
    if (CharacterModel->IsDead() && Engine::Time::UnscaledSeconds() - CharacterModel->SwitchedTime < 1) {
        // Just woken or switched to while dead: show the end of the dead clip, not the fall.
        playing.SetTime(data.clipLength);
        for (int i = 0; i < n; ++i)
            mixer.SetInputWeight(i, i == data.inputPort ? 1.0f : 0.0f);
        complete = data.inputPort >= 0 && data.inputPort < n;
        if (isLeftHand)
            LayerMixer.SetInputWeight(LEFT_HAND_WIELDING_LAYER, 0);
    } else {
        const float rate = data.transitionDuration > 0 ? deltaTime / data.transitionDuration : 1.0f;
        for (int i = 0; i < n; ++i) {
            if (i == data.inputPort) {
                float weight = mixer.InputWeight(i) + rate;
                if (weight >= 1) {
                    weight = 1;
                    complete = true;
                }
                mixer.SetInputWeight(i, weight);
            } else {
                mixer.SetInputWeight(i, std::max(mixer.InputWeight(i) - rate, 0.0f));
            }
        }
        data.playElapsed += deltaTime;
        if (data.playElapsed >= data.clipLength && data.IsPlayingSpecialMove())
            data.PlayingSpecialMoveState = PlayingSpecialMoveState::None;
        if (isLeftHand)
            LayerMixer.SetInputWeight(LEFT_HAND_WIELDING_LAYER, data.WeaponTypeId.empty() ? 0.0f : 1.0f);
    }
    if (n > 1 && complete) {
        const Engine::GraphNode last = mixer.Input(n - 1);
        const float weight = mixer.InputWeight(n - 1);
        for (int i = 0; i < n - 1; ++i) {
            const Engine::GraphNode old = mixer.Input(i);
            mixer.DisconnectInput(i);
            if (old.IsValid())
                Graph->DestroyNode(old);
        }
        mixer.DisconnectInput(n - 1);
        mixer.SetInputCount(1);
        mixer.ConnectInput(0, last, weight);
        data.inputPort = 0;
    }
}

}  // namespace Korvane
