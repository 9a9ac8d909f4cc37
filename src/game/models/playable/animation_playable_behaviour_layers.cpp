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
using B = AnimationPlayableBehaviour;

/// The lookup of a clip id: W + id when registered, else the id itself; found when the result is registered.
ResolvedStateId Lookup(const StateTable& states, const std::string& w, const char* clipId)
{
    ResolvedStateId result{w + clipId, true, true};
    if (states.contains(result.id))
        return result;
    result.id = clipId;
    result.found = states.contains(result.id);
    result.held = result.found;
    return result;
}

/// The clips looked up as such, in the order of `LookedUpClip`; a pick's key is its index.
enum class LookedUpClip : uint32_t { Dead, Jump, DashStart, DashLoop, DashEnd, Landed, Fall };
constexpr const char* kLookedUpClips[] = {B::CLIP_DEAD,     B::CLIP_JUMP,   B::CLIP_DASH_START, B::CLIP_DASH_LOOP,
                                          B::CLIP_DASH_END, B::CLIP_LANDED, B::CLIP_FALL};
constexpr const char* kDirectionsFirst[] = {"", B::DIR_UP, B::DIR_DOWN, B::DIR_FORWARD, B::DIR_BACKWARD};
constexpr const char* kDirectionsSecond[] = {"", B::DIR_LEFT, B::DIR_RIGHT};
constexpr const char* kMoveTypes[] = {
    "",           B::MOVE_TYPE_SWIM, B::CLIP_SWIM_IDLE,   B::MOVE_TYPE_CLIMB,  B::CLIP_CLIMB_IDLE, B::MOVE_TYPE_SPRINT,
    B::CLIP_IDLE, B::MOVE_TYPE_WALK, B::MOVE_TYPE_CROUCH, B::CLIP_CROUCH_IDLE, B::MOVE_TYPE_CRAWL, B::CLIP_CRAWL_IDLE};
/// The move types in the order of `kMoveTypes`.
enum class MoveType : uint32_t {
    None,
    Swim,
    SwimIdle,
    Climb,
    ClimbIdle,
    Sprint,
    Idle,
    Walk,
    Crouch,
    CrouchIdle,
    Crawl,
    CrawlIdle
};
constexpr uint32_t kMoveKey = 0x10000;

/// The pick of a move: W + direction + move type, then direction + move type, then W + direction, the first that is
/// registered; else the direction.
ResolvedStateId PickMove(const StateTable& states, const std::string& w, const std::string& direction,
                         const char* moveType)
{
    const std::string clipId = direction + moveType;
    for (const std::string& candidate : {w + clipId, clipId, w + direction})
        if (states.contains(candidate))
            return {candidate, true, true};
    return {direction, false, states.contains(direction)};
}

}  // namespace animation_playable_behaviour_layers_cpp

AnimationPlayableBehaviour::DecidedState AnimationPlayableBehaviour::DecideStateId(const std::string& w,
                                                                                   const StateTable& states,
                                                                                   uint64_t generation,
                                                                                   StateUpdateData& data)
{
    namespace detail = animation_playable_behaviour_layers_cpp;
    if (data.resolvedGeneration != generation || data.resolvedWeaponTypeId != w) {
        data.resolvedIds.clear();
        data.resolvedGeneration = generation;
        data.resolvedWeaponTypeId = w;
    }
    // The tables of one generation never change, so each pick is resolved once and kept.
    const auto resolve = [&](uint32_t key, const auto& pick) -> const ResolvedStateId& {
        if (const auto found = data.resolvedIds.find(key); found != data.resolvedIds.end())
            return found->second;
        return data.resolvedIds.emplace(key, pick()).first->second;
    };
    // The picks' answers stay in `data.resolvedIds`, which only the next decision may empty, so the id is not
    // copied.
    DecidedState result;
    const auto lookup = [&](detail::LookedUpClip clip) {
        const auto index = static_cast<uint32_t>(clip);
        const ResolvedStateId& resolved =
            resolve(index, [&] { return detail::Lookup(states, w, detail::kLookedUpClips[index]); });
        result = {&resolved.id, resolved.held};
        return resolved.found;
    };
    using Clip = detail::LookedUpClip;
    data.IsDead = CharacterModel->IsDead();
    data.MovementState = CharacterModel->MovementState();
    data.ExtraMovementState = CharacterModel->ExtraMovementState();
    if (data.IsDead) {
        data.PlayingSpecialMoveState = PlayingSpecialMoveState::None;
        lookup(Clip::Dead);
        return result;
    }
    const MovementState now = data.MovementState;
    const MovementState before = data.PreviousMovementState;
    if (data.PlayingSpecialMoveState == PlayingSpecialMoveState::JumpStarting) {
        if (lookup(Clip::Jump)) {
            data.PlayingSpecialMoveState = PlayingSpecialMoveState::JumpPlaying;
            data.ForcePlay = true;
            return result;
        }
    } else {
        const bool dashNow = HasFlag(now, MovementState::IsDash);
        const bool dashBefore = HasFlag(before, MovementState::IsDash);
        if (dashNow && !dashBefore) {
            if (lookup(Clip::DashStart)) {
                data.PlayingSpecialMoveState = PlayingSpecialMoveState::DashStartPlaying;
                return result;
            }
        } else if (dashNow && dashBefore && !data.IsPlayingSpecialMove()) {
            if (lookup(Clip::DashLoop))
                return result;
        } else if (!dashNow && dashBefore) {
            if (lookup(Clip::DashEnd)) {
                data.PlayingSpecialMoveState = PlayingSpecialMoveState::DashEndPlaying;
                return result;
            }
        } else if (HasFlag(now, MovementState::IsGrounded) && !HasFlag(before, MovementState::IsGrounded)) {
            if (lookup(Clip::Landed)) {
                data.PlayingSpecialMoveState = PlayingSpecialMoveState::LandedPlaying;
                return result;
            }
        }
    }
    if (data.IsPlayingSpecialMove())
        return {&data.playingStateId, states.contains(data.playingStateId)};
    const bool underWater = HasFlag(now, MovementState::IsUnderWater);
    if (!underWater && !HasFlag(now, MovementState::IsGrounded)) {
        lookup(Clip::Fall);
        return result;
    }
    const MovementState directions = MovementState::Forward | MovementState::Backward | MovementState::Left |
                                     MovementState::Right | MovementState::Up | MovementState::Down;
    data.isMoving = (now & directions) != MovementState::None && _moveAnimationSpeedMultiplier > 0;
    uint32_t first = 0;
    uint32_t second = 0;
    if (data.isMoving) {
        if (HasFlag(now, MovementState::Up)) {
            first = 1;
        } else if (HasFlag(now, MovementState::Down)) {
            first = 2;
        } else {
            if (HasFlag(now, MovementState::Forward))
                first = 3;
            else if (HasFlag(now, MovementState::Backward))
                first = 4;
            if (HasFlag(now, MovementState::Left))
                second = 1;
            else if (HasFlag(now, MovementState::Right))
                second = 2;
        }
    }
    using detail::MoveType;
    const bool moving = data.isMoving;
    MoveType moveType;
    if (underWater) {
        moveType = moving ? MoveType::Swim : MoveType::SwimIdle;
    } else if (HasFlag(now, MovementState::IsClimbing)) {
        moveType = moving ? MoveType::Climb : MoveType::ClimbIdle;
    } else {
        switch (data.ExtraMovementState) {
            case ExtraMovementState::IsSprinting:
                moveType = moving ? MoveType::Sprint : MoveType::Idle;
                break;
            case ExtraMovementState::IsWalking:
                moveType = moving ? MoveType::Walk : MoveType::Idle;
                break;
            case ExtraMovementState::IsCrouching:
                moveType = moving ? MoveType::Crouch : MoveType::CrouchIdle;
                break;
            case ExtraMovementState::IsCrawling:
                moveType = moving ? MoveType::Crawl : MoveType::CrawlIdle;
                break;
            default:
                moveType = moving ? MoveType::None : MoveType::Idle;
                break;
        }
    }
    const auto move = static_cast<uint32_t>(moveType);
    const uint32_t key = detail::kMoveKey | first << 8 | second << 4 | move;
    const ResolvedStateId& resolved = resolve(key, [&] {
        const std::string direction = std::string(detail::kDirectionsFirst[first]) + detail::kDirectionsSecond[second];
        return detail::PickMove(states, w, direction, detail::kMoveTypes[move]);
    });
    return {&resolved.id, resolved.held};
}

void AnimationPlayableBehaviour::PrepareNewState(const Engine::GraphNode& mixer, int layer, const StateTable& states,
                                                 uint64_t generation, StateUpdateData& data)
{
    if (states.empty())
        return;
    if (mixer.InputCount() > 0 && mixer.InputWeight(data.inputPort) < 1)
        return;
    const DecidedState decided = DecideStateId(data.WeaponTypeId, states, generation, data);
    data.PreviousMovementState = data.MovementState;
    data.PreviousExtraMovementState = data.ExtraMovementState;
    // Mostly the state already playing, held by the table: then nothing is looked up or copied.
    std::string fallback;
    const std::string* chosen = decided.id;
    if (!decided.held) {
        fallback = data.WeaponTypeId + CLIP_IDLE;
        if (!states.contains(fallback)) {
            fallback = CLIP_IDLE;
            if (!states.contains(fallback)) {
                data.playElapsed = 0;
                return;
            }
        }
        chosen = &fallback;
    }
    if (*chosen == data.playingStateId && !data.ForcePlay)
        return;
    const std::string id = *chosen;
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
