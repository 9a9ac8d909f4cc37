/*
 * Handles getting on and off ladders as a request and a confirmation. A command asks the server,
 * which checks the request and broadcasts the confirmation; each receiver then runs a task that
 * records the start and end of the move, plays the model's animation if there is one, and waits
 * for it. `ClimbingLadder` is set before the entering animation and cleared only after the exit
 * animation, while `EnterExitState` tells which phase is running. A confirmation that stays away
 * too long is given up in `EntityUpdate`.
 */
#include "game/entities/character/character_ladder_component.h"

#include "game/entities/character/base_character_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/models/game_entity_model.h"
#include "game/models/model_interfaces.h"
#include "game/world/ladder.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace character_ladder_component {

/// The character's model when it plays ladder entries and exits.
Engine::Ref<ILadderEnterExitModel> LadderModel(const Engine::Ref<BaseCharacterEntity>& entity)
{
    // A missing entity or model gives an empty reference, so callers need one test and otherwise
    // keep a duration of zero.
    Engine::Ref<GameEntityModel> model = entity ? entity->Model() : Engine::Ref<GameEntityModel>();
    return model ? model.template As<ILadderEnterExitModel>() : Engine::Ref<ILadderEnterExitModel>();
}

float Now()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

bool IsDefinedEntranceType(LadderEntranceType type)
{
    // An enum value that arrives in a call can hold a number outside the named ones, so the server
    // tests it before passing it on.
    return type == LadderEntranceType::Bottom || type == LadderEntranceType::Top || type == LadderEntranceType::Middle;
}

}  // namespace character_ladder_component

CharacterLadderComponent::CharacterLadderComponent()
{
    // Commands carry the requests to the server and broadcasts carry its confirmations back; the
    // `CmdX` and `RpcX` methods are only the receiving ends.
    RegisterCall(Engine::CallKind::Command, &CharacterLadderComponent::CmdEnterLadder);
    RegisterCall(Engine::CallKind::Broadcast, &CharacterLadderComponent::RpcConfirmEnterLadder);
    RegisterCall(Engine::CallKind::Command, &CharacterLadderComponent::CmdExitLadder);
    RegisterCall(Engine::CallKind::Broadcast, &CharacterLadderComponent::RpcConfirmExitLadder);
}

Engine::Ref<LadderEntrance> CharacterLadderComponent::TriggeredLadderEntry()
{
    // An entry counts only in the frame that set it: one stored in frame 120 reads as null from
    // frame 121 on, so a character that has moved away does not keep an old entrance.
    if (_lastTriggeredLadderEntryFrame != Engine::Time::FrameCount())
        _triggeredLadderEntry = nullptr;
    return _triggeredLadderEntry;
}

void CharacterLadderComponent::SetTriggeredLadderEntry(Engine::Ref<LadderEntrance> entrance)
{
    _triggeredLadderEntry = std::move(entrance);
    _lastTriggeredLadderEntryFrame = Engine::Time::FrameCount();
}

void CharacterLadderComponent::EntityUpdate()
{
    // Leaving the waiting state by any path clears the start time, so the next wait is measured
    // from its own beginning.
    if (EnterExitState != Korvane::EnterExitState::ConfirmAwaiting) {
        _confirmAwaitingSince.reset();
        return;
    }
    const float now = character_ladder_component::Now();
    // The first update in the waiting state only notes the time. Later ones compare against it,
    // and once `ConfirmAwaitingTimeout` has passed the state returns to `None`, so a lost or
    // refused request does not block the character.
    if (!_confirmAwaitingSince)
        _confirmAwaitingSince = now;
    else if (now - *_confirmAwaitingSince >= ConfirmAwaitingTimeout) {
        EnterExitState = Korvane::EnterExitState::None;
        _confirmAwaitingSince.reset();
    }
}

void CharacterLadderComponent::CallCmdEnterLadder()
{
    Call(&CharacterLadderComponent::CmdEnterLadder);
}

void CharacterLadderComponent::CallCmdExitLadder(LadderEntranceType entranceType)
{
    Call(&CharacterLadderComponent::CmdExitLadder, entranceType);
}

void CharacterLadderComponent::CallRpcConfirmEnterLadder(LadderEntranceType entranceType)
{
    Call(&CharacterLadderComponent::RpcConfirmEnterLadder, entranceType);
}

void CharacterLadderComponent::CallRpcConfirmExitLadder(LadderEntranceType entranceType)
{
    Call(&CharacterLadderComponent::RpcConfirmExitLadder, entranceType);
}

void CharacterLadderComponent::CmdEnterLadder()
{
    EnterLadder();
}

void CharacterLadderComponent::CmdExitLadder(LadderEntranceType entranceType)
{
    ExitLadder(entranceType);
}

void CharacterLadderComponent::RpcConfirmEnterLadder(LadderEntranceType entranceType)
{
    // The task runs on across frames with nobody awaiting it, so the call returns before the
    // animation has ended.
    ConfirmEnterLadderTask(entranceType).Forget();
}

void CharacterLadderComponent::RpcConfirmExitLadder(LadderEntranceType entranceType)
{
    ConfirmExitLadderTask(entranceType).Forget();
}

void CharacterLadderComponent::EnterLadder()
{
    if (!IsServer()) {
        Engine::Log::Warning(LogTag, "Only server can perform ladder entering");
        return;
    }
    const Engine::Vec3 position = CacheTransform().Position();
    // The server looks for the entrance from its own position for the character; the request names
    // none, so a caller cannot choose a distant ladder.
    Engine::Ref<LadderEntrance> entrance = LadderEntrance::FindNearest(position);
    SetTriggeredLadderEntry(entrance);
    if (!entrance || !entrance->ladder)
        return;
    if (!character_ladder_component::IsDefinedEntranceType(entrance->type))
        return;
    // Asking again for the ladder already being climbed is dropped, so the entering animation does
    // not restart.
    if (ClimbingLadder && ClimbingLadder == entrance->ladder)
        return;
    float beyond = 0;
    // The distance is measured to the closest point of the ladder and not to the entrance;
    // `beyond` is required by the call but not used here.
    const Engine::Vec3 closest = entrance->ladder->ClosestPointOnLadderSegment(position, 0.0f, beyond);
    if (glm::length(closest - position) > MaxEnterDistance)
        return;
    CallRpcConfirmEnterLadder(entrance->type);
}

void CharacterLadderComponent::ExitLadder(LadderEntranceType entranceType)
{
    if (!IsServer()) {
        Engine::Log::Warning(LogTag, "Only server can perform ladder exiting");
        return;
    }
    if (!character_ladder_component::IsDefinedEntranceType(entranceType))
        return;
    // Without a ladder there is nothing to leave, so no exit is broadcast.
    if (!ClimbingLadder)
        return;
    CallRpcConfirmExitLadder(entranceType);
}

Engine::Task<> CharacterLadderComponent::ConfirmEnterLadderTask(LadderEntranceType entranceType)
{
    // The broadcast carries only the entrance type, so each receiver finds the ladder again from
    // where the character stands on its side.
    Engine::Ref<LadderEntrance> entrance = LadderEntrance::FindNearest(CacheTransform().Position());
    SetTriggeredLadderEntry(entrance);
    if (!entrance || !entrance->ladder)
        co_return;
    // Must be set before the animation starts, because the target position below is worked out
    // from it.
    ClimbingLadder = entrance->ladder;
    co_await PlayEnterLadderAnimation(entranceType);
}

Engine::Task<> CharacterLadderComponent::PlayEnterLadderAnimation(LadderEntranceType entranceType)
{
    EnterExitState = Korvane::EnterExitState::Enter;
    EnterOrExitFromPosition = CacheTransform().Position();
    float beyond = 0;
    // The character's half depth is passed along for the target point. Without a ladder the target
    // equals the start, so the move covers no distance.
    EnterOrExitToPosition = ClimbingLadder ? ClimbingLadder->ClosestPointOnLadderSegment(EnterOrExitFromPosition,
                                                                                         MovementHalfDepth(), beyond)
                                           : EnterOrExitFromPosition;
    EnterOrExitTime = character_ladder_component::Now();
    // Reset first, so a model without ladder support does not inherit the duration of an earlier
    // move.
    EnterOrExitDuration = 0;
    if (Engine::Ref<ILadderEnterExitModel> model = character_ladder_component::LadderModel(Entity())) {
        EnterOrExitDuration = model->GetEnterLadderAnimationDuration(entranceType);
        if (EnterOrExitDuration > 0)
            model->PlayEnterLadderAnimation(entranceType);
    }
    if (EnterOrExitDuration > 0)
        co_await Engine::Wait::Seconds(EnterOrExitDuration);
    // These two frames are waited even when the duration is 0, so `Enter` never begins and ends
    // within the same frame.
    co_await Engine::Wait::Frames(2);
    EnterExitState = Korvane::EnterExitState::None;
}

Engine::Task<> CharacterLadderComponent::ConfirmExitLadderTask(LadderEntranceType entranceType)
{
    co_await PlayExitLadderAnimation(entranceType);
    // Cleared only after the animation, since `PlayExitLadderAnimation` reads the exit transforms
    // from the ladder.
    ClimbingLadder = nullptr;
}

Engine::Task<> CharacterLadderComponent::PlayExitLadderAnimation(LadderEntranceType entranceType)
{
    EnterExitState = Korvane::EnterExitState::Exit;
    EnterOrExitFromPosition = CacheTransform().Position();
    // A peer that missed the entering knows no ladder: it leaves the character where it is.
    Engine::Ref<Engine::Transform> exitTransform;
    if (ClimbingLadder) {
        if (entranceType == LadderEntranceType::Bottom)
            exitTransform = ClimbingLadder->bottomExitTransform;
        else if (entranceType == LadderEntranceType::Top)
            exitTransform = ClimbingLadder->topExitTransform;
    }
    // An exit transform gives the target directly. With a ladder but no such transform, as for
    // `Middle`, the target keeps the value it had before.
    if (exitTransform)
        EnterOrExitToPosition = exitTransform->Position();
    else if (!ClimbingLadder)
        EnterOrExitToPosition = EnterOrExitFromPosition;
    // Start time and duration describe the move together: a start at 10.0 with a duration of 1.2
    // ends at 11.2 on the unscaled clock.
    EnterOrExitTime = character_ladder_component::Now();
    EnterOrExitDuration = 0;
    if (Engine::Ref<ILadderEnterExitModel> model = character_ladder_component::LadderModel(Entity())) {
        EnterOrExitDuration = model->GetExitLadderAnimationDuration(entranceType);
        if (EnterOrExitDuration > 0)
            model->PlayExitLadderAnimation(entranceType);
    }
    if (EnterOrExitDuration > 0)
        co_await Engine::Wait::Seconds(EnterOrExitDuration);
    co_await Engine::Wait::Frames(2);
    EnterExitState = Korvane::EnterExitState::None;
}

float CharacterLadderComponent::MovementHalfDepth()
{
    Engine::Ref<BaseCharacterEntity> entity = Entity();
    if (!entity)
        return 0;
    // Half the depth of the movement bounds; without an entity or a movement component it is 0.
    Engine::Ref<IEntityMovementComponent> movement = entity->Movement();
    return movement ? movement->GetMovementBounds().extents.z : 0.0f;
}

}  // namespace Korvane

DESCRIBE_ENUM(Korvane::EnterExitState, None, Enter, Exit, ConfirmAwaiting);
DESCRIBE(Korvane::CharacterLadderComponent, Engine::Component);
