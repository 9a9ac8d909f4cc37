/*
 * Puts a movement's pending jump, dash and teleport marks on its next message, hands the result to
 * a write callback and then clears the marks. An owner client goes through the state or the input
 * function, the server through its own. The marks refer to the movement's own fields, so clearing
 * them after the write is what keeps one event from being announced twice. The reliable flag is
 * raised by these functions and lowered just when client input is not sent, so the caller must
 * give it a starting value.
 */
#include "game/entities/movement/movement_state_sending.h"

#include "game/entities/movement/entity_movement_input.h"

namespace Korvane::MovementStateSending {

namespace movement_state_sending_cpp {

// An unset mark clears its bit, so a stale jump or dash is not repeated, but it leaves the
// reliable flag alone because an earlier mark may have raised it.
void Mark(Korvane::MovementState& state, bool on, Korvane::MovementState flag, bool& shouldSendReliably)
{
    if (on) {
        state |= flag;
        shouldSendReliably = true;
    } else {
        state &= ~flag;
    }
}

}  // namespace movement_state_sending_cpp

void WriteClientSyncTransform(MovementSendMarks marks, bool& isClientConfirmingTeleport, bool& shouldSendReliably,
                              const std::function<void()>& write)
{
    using movement_state_sending_cpp::Mark;
    if (marks.sendingJump)
        Mark(marks.movementState, *marks.sendingJump, MovementState::IsJump, shouldSendReliably);
    Mark(marks.movementState, marks.sendingDash, MovementState::IsDash, shouldSendReliably);
    if (isClientConfirmingTeleport) {
        marks.movementState |= MovementState::IsTeleport;
        shouldSendReliably = true;
    }
    write();
    // Jump and dash bits stay on the movement's state after the write; just the teleport bit is
    // taken off.
    marks.movementState &= ~MovementState::IsTeleport;
    if (marks.sendingJump)
        *marks.sendingJump = false;
    marks.sendingDash = false;
    isClientConfirmingTeleport = false;
}

bool WriteClientInput(BaseGameEntity& entity, MovementSendMarks marks, bool& isClientConfirmingTeleport,
                      std::optional<EntityMovementInput>& oldInput, std::optional<EntityMovementInput>& currentInput,
                      Korvane::ExtraMovementState extraMovementState, bool stopIsReliable, bool& shouldSendReliably,
                      const std::function<void(EntityMovementInputState, const EntityMovementInput&)>& write)
{
    namespace Input = EntityMovementInputExtension;
    Input::SetInputExtraMovementState(entity, currentInput, extraMovementState);
    if (marks.sendingJump) {
        if (*marks.sendingJump) {
            Input::SetInputJump(entity, currentInput);
            shouldSendReliably = true;
        } else {
            Input::ClearInputJump(entity, currentInput);
        }
    }
    if (marks.sendingDash) {
        Input::SetInputDash(entity, currentInput);
        shouldSendReliably = true;
    } else {
        Input::ClearInputDash(entity, currentInput);
    }
    if (isClientConfirmingTeleport) {
        // The input is dereferenced here, so it must hold a value by this point.
        currentInput->MovementState |= MovementState::IsTeleport;
        shouldSendReliably = true;
    }
    EntityMovementInputState inputState = EntityMovementInputState::None;
    // The comparison also fills inputState, which the stop test and the write below depend on. On
    // this early return the pending input and the marks survive for the next attempt.
    if (!Input::DifferInputEnoughToSend(entity, oldInput, currentInput, inputState)) {
        shouldSendReliably = false;
        return false;
    }
    if (!currentInput->IsKeyMovement ||
        (stopIsReliable && EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::IsStopped)))
        shouldSendReliably = true;
    write(inputState, *currentInput);
    if (marks.sendingJump)
        *marks.sendingJump = false;
    marks.sendingDash = false;
    isClientConfirmingTeleport = false;
    // The sent input becomes the baseline for the next comparison, so it must be copied before the
    // pending one is reset.
    oldInput = currentInput;
    currentInput.reset();
    return true;
}

void WriteServerSyncTransform(MovementSendMarks marks, bool& isTeleporting, bool& stillMoveAfterTeleport,
                              bool& shouldSendReliably, const std::function<void()>& write)
{
    using movement_state_sending_cpp::Mark;
    const Korvane::MovementState published = marks.movementState;
    Korvane::MovementState state = published;
    if (marks.sendingJump)
        Mark(state, *marks.sendingJump, MovementState::IsJump, shouldSendReliably);
    Mark(state, marks.sendingDash, MovementState::IsDash, shouldSendReliably);
    if (isTeleporting) {
        shouldSendReliably = true;
        // Without further movement the teleport bit replaces the whole state, so direction, jump
        // and dash bits are left out of this message, although their marks are still cleared
        // below.
        state = stillMoveAfterTeleport ? state | MovementState::IsTeleport : MovementState::IsTeleport;
    } else {
        state &= ~MovementState::IsTeleport;
    }
    // The callback takes no arguments, so the announced state has to sit in the movement's own
    // field while it runs.
    marks.movementState = state;
    write();
    // The announcement is for the wire only; the entity's own state goes on as it was.
    marks.movementState = published;
    if (marks.sendingJump)
        *marks.sendingJump = false;
    marks.sendingDash = false;
    isTeleporting = false;
    stillMoveAfterTeleport = false;
}

}  // namespace Korvane::MovementStateSending
