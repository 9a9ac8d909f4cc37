#pragma once

#include "game/entities/movement/entity_movement.h"

#include <functional>
#include <optional>

namespace Korvane {

class BaseGameEntity;

/// The pending marks a movement puts on its next state message: references into the movement's own fields, good for
/// one write. A movement that cannot jump leaves `sendingJump` null, and its jump bit is never touched.
struct MovementSendMarks {
    Korvane::MovementState& movementState;
    bool* sendingJump;
    bool& sendingDash;
};

/// The state message steps the 2D and 3D movements share. Each mark asks for a reliable send and is cleared once
/// written; a write that sends nothing leaves the marks for the next one.
namespace MovementStateSending {

/// The owner client of a movement that is not secured: jump and dash (set or cleared) and a teleport confirmation go
/// on the state for `write`; the teleport bit leaves the state after it.
void WriteClientSyncTransform(MovementSendMarks marks, bool& isClientConfirmingTeleport, bool& shouldSendReliably,
                              const std::function<void()>& write);

/// The owner client of a server authoritative movement: the marks go on the pending input, which `write` sends when
/// it differs enough from the last one sent (false and nothing reliable otherwise); it then becomes the last one.
/// An input that is not key movement goes reliably, and so does a stop when `stopIsReliable`.
bool WriteClientInput(BaseGameEntity& entity, MovementSendMarks marks, bool& isClientConfirmingTeleport,
                      std::optional<EntityMovementInput>& oldInput, std::optional<EntityMovementInput>& currentInput,
                      Korvane::ExtraMovementState extraMovementState, bool stopIsReliable, bool& shouldSendReliably,
                      const std::function<void(EntityMovementInputState, const EntityMovementInput&)>& write);

/// The server: jump, dash and a teleport (alone, or with the state when the entity still moves after it) are
/// announced to `write` only; the movement's own state is as it was afterwards.
void WriteServerSyncTransform(MovementSendMarks marks, bool& isTeleporting, bool& stillMoveAfterTeleport,
                              bool& shouldSendReliably, const std::function<void()>& write);

}  // namespace MovementStateSending

}  // namespace Korvane
