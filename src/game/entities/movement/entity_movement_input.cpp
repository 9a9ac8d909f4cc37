/*
 * Builds up the movement input that an entity will send and decides when it differs enough from
 * the last one to be worth a message. The state is an optional record owned by the caller; each
 * setter passes through Ensure, so whichever runs first creates the record. A change of direction
 * flags or of the extra state ends in ValidateExtraMovementState, which sees the flags already
 * stored, so those must be written first. DifferInputEnoughToSend then compares two records and
 * yields the bits that tell the message writer which parts to include.
 */
#include "game/entities/movement/entity_movement_input.h"

#include "game/entities/base_game_entity.h"

#include "engine/base/rotation.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace Korvane {

namespace EntityMovementFunctions {

// The result is either the requested state or None, never a substitute: a refused sprint does not
// fall back to walking. A movement without an entity also gets None.
Korvane::ExtraMovementState ValidateExtraMovementState(IEntityMovement& movement, MovementState movementState,
                                                       Korvane::ExtraMovementState extraMovementState)
{
    using Extra = Korvane::ExtraMovementState;
    // Either flag alone settles the result, before the entity is fetched or any of its gates are
    // asked.
    if (HasFlag(movementState, MovementState::IsUnderWater) || HasFlag(movementState, MovementState::IsClimbing))
        return Extra::None;
    Engine::Ref<BaseGameEntity> entity = movement.Entity();
    if (!entity)
        return Extra::None;
    const bool hasDirection = MovementStateExtensions::HasDirectionMovement(movementState);
    switch (extraMovementState) {
        case Extra::IsSprinting: {
            // Only a sprint asks whether the entity may move (a pure gate, so asked only here).
            if (!entity->CanMove() || !hasDirection || !entity->CanSprint())
                return Extra::None;
            // A diagonal counts as sideways too: Forward with Left needs CanSideSprint, and
            // Backward with Left needs both the side and the backward permission.
            const bool sideways =
                HasFlag(movementState, MovementState::Left) || HasFlag(movementState, MovementState::Right);
            if (sideways && !entity->CanSideSprint())
                return Extra::None;
            if (HasFlag(movementState, MovementState::Backward) && !entity->CanBackwardSprint())
                return Extra::None;
            return Extra::IsSprinting;
        }
        case Extra::IsWalking:
            return hasDirection && entity->CanWalk() ? Extra::IsWalking : Extra::None;
        case Extra::IsCrouching:
            return entity->CanCrouch() ? Extra::IsCrouching : Extra::None;
        case Extra::IsCrawling:
            return entity->CanCrawl() ? Extra::IsCrawling : Extra::None;
        // Values without a case, None among them, come back as they are, though only after the
        // water, climbing and entity checks above.
        default:
            return extraMovementState;
    }
}

}  // namespace EntityMovementFunctions

namespace EntityMovementInputExtension {

namespace entity_movement_input {

// Fills the caller's optional in place and leaves an existing record untouched. The returned
// reference therefore stays valid through nested setter calls, until the caller resets or
// reassigns the optional.
EntityMovementInput& Ensure(BaseGameEntity& entity, std::optional<EntityMovementInput>& input)
{
    if (!input)
        input = InitInput(entity);
    return *input;
}

}  // namespace entity_movement_input

// Starting from the entity's present position and yaw means that a first setter touching only one
// field does not leave the record pointing at the world origin or at yaw zero.
EntityMovementInput InitInput(BaseGameEntity& entity)
{
    EntityMovementInput input;
    input.Position = entity.EntityTransform().Position();
    input.YAngle = Engine::Rotation::EulerAngles(entity.EntityTransform().Rotation()).y;
    return input;
}

// The flag has a cost: while it is set on the new record, DifferInputEnoughToSend reports a change
// on each comparison, even when the entity has not moved.
EntityMovementInput& SetInputIsKeyMovement(BaseGameEntity& entity, std::optional<EntityMovementInput>& input,
                                           bool isKeyMovement)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    record.IsKeyMovement = isKeyMovement;
    return record;
}

EntityMovementInput& SetInputMovementState(BaseGameEntity& entity, std::optional<EntityMovementInput>& input,
                                           MovementState movementState)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    // Read before the assignment below overwrites the flags. With IsJump pending and Forward
    // passed in, the record ends up as Forward with IsJump; without this step the jump would
    // vanish before it was sent.
    const bool jumpPending = HasFlag(record.MovementState, MovementState::IsJump);
    record.IsStopped = false;
    record.MovementState = movementState;
    if (jumpPending)
        SetInputJump(entity, input);
    // The stored extra state is checked against the new flags. If a sprint is refused here because
    // the direction is gone, None is stored, so a later call with Forward does not bring the
    // sprint back; it has to be set again.
    return SetInputExtraMovementState(entity, input, record.ExtraMovementState);
}

EntityMovementInput& SetInputMovementState2D(BaseGameEntity& entity, std::optional<EntityMovementInput>& input,
                                             MovementState movementState)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    record.MovementState = movementState;
    record.IsStopped = false;
    return SetInputExtraMovementState(entity, input, record.ExtraMovementState);
}

// Checks against the flags already in the record, so set the movement state before this when both
// change.
EntityMovementInput& SetInputExtraMovementState(BaseGameEntity& entity, std::optional<EntityMovementInput>& input,
                                                Korvane::ExtraMovementState extraMovementState)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    record.ExtraMovementState =
        EntityMovementFunctions::ValidateExtraMovementState(entity, record.MovementState, extraMovementState);
    return record;
}

EntityMovementInput& SetInputPosition(BaseGameEntity& entity, std::optional<EntityMovementInput>& input,
                                      Engine::Vec3 position)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    record.Position = position;
    return record;
}

// Replaces the height alone and keeps the record's x and z.
EntityMovementInput& SetInputYPosition(BaseGameEntity& entity, std::optional<EntityMovementInput>& input, float y)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    record.Position.y = y;
    return record;
}

EntityMovementInput& SetInputYAngle(BaseGameEntity& entity, std::optional<EntityMovementInput>& input, float yAngle)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    record.YAngle = yAngle;
    return record;
}

EntityMovementInput& SetInputDirection2D(BaseGameEntity& entity, std::optional<EntityMovementInput>& input,
                                         DirectionVector2 direction)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    record.Direction2D = direction;
    return record;
}

EntityMovementInput& SetInputJump(BaseGameEntity& entity, std::optional<EntityMovementInput>& input)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    record.MovementState |= MovementState::IsJump;
    record.IsStopped = false;
    return record;
}

EntityMovementInput& ClearInputJump(BaseGameEntity& entity, std::optional<EntityMovementInput>& input)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    record.MovementState &= ~MovementState::IsJump;
    return record;
}

// SetInputMovementState carries over a pending jump but not this flag, so a dash has to be set
// after the movement state, not before it.
EntityMovementInput& SetInputDash(BaseGameEntity& entity, std::optional<EntityMovementInput>& input)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    record.MovementState |= MovementState::IsDash;
    record.IsStopped = false;
    return record;
}

EntityMovementInput& ClearInputDash(BaseGameEntity& entity, std::optional<EntityMovementInput>& input)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    record.MovementState &= ~MovementState::IsDash;
    return record;
}

// Leaves the flags, position and yaw in the record. The stop lasts until a movement state, jump or
// dash setter clears it; the position and angle setters do not.
EntityMovementInput& SetInputStop(BaseGameEntity& entity, std::optional<EntityMovementInput>& input)
{
    EntityMovementInput& record = entity_movement_input::Ensure(entity, input);
    record.IsStopped = true;
    return record;
}

bool DifferInputEnoughToSend(BaseGameEntity& entity, const std::optional<EntityMovementInput>& oldInput,
                             const std::optional<EntityMovementInput>& newInput, EntityMovementInputState& inputState)
{
    using State = EntityMovementInputState;
    inputState = State::None;
    if (!newInput)
        return false;
    // With nothing to compare against, position and rotation are both marked so that the receiver
    // gets a full starting pose.
    if (!oldInput) {
        inputState = State::PositionChanged | State::RotationChanged;
        if (newInput->IsStopped)
            inputState = inputState | State::IsStopped;
        if (newInput->IsKeyMovement)
            inputState = inputState | State::IsKeyMovement;
        return true;
    }
    // Only the change from moving to stopped counts, so an entity that stays stopped does not send
    // the stop again.
    const bool stopDetected = newInput->IsStopped && !oldInput->IsStopped;
    if (stopDetected)
        inputState = State::IsStopped;
    // This assigns instead of adding a bit, so the stop found just above has to be named again to
    // survive.
    if (newInput->IsKeyMovement)
        inputState = stopDetected ? (State::IsKeyMovement | State::IsStopped) : State::IsKeyMovement;
    // The straight-line distance is tested, not each axis: a step of 0.01 on both x and y is about
    // 0.014 long and counts.
    const Engine::Vec3 moved = newInput->Position - oldInput->Position;
    if (std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z) > 0.01f)
        inputState = inputState | State::PositionChanged;
    if (std::fabs(newInput->YAngle - oldInput->YAngle) > 0.01f)
        inputState = inputState | State::RotationChanged;
    // These are tested on the new input alone, so a pending jump is reported even if the old input
    // had it too.
    if (HasFlag(newInput->MovementState, MovementState::IsJump) ||
        HasFlag(newInput->MovementState, MovementState::IsTeleport))
        inputState = inputState | State::Other;
    if (newInput->ExtraMovementState != oldInput->ExtraMovementState) {
        inputState = inputState | State::Other;
        return true;
    }
    return inputState != State::None;
}

}  // namespace EntityMovementInputExtension

}  // namespace Korvane
