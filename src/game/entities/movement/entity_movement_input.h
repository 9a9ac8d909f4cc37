#pragma once

#include "game/entities/movement/entity_movement.h"

#include <optional>

namespace Korvane {

class BaseGameEntity;

/// The extra state that the movement's entity may have now: nothing in water or on a ladder; sprinting needs a
/// direction, the sprint gate and the side and backward permissions; walking needs a direction; crouching and
/// crawling only their gates; other values pass unchanged.
namespace EntityMovementFunctions {
Korvane::ExtraMovementState ValidateExtraMovementState(IEntityMovement& movement, MovementState movementState,
                                                       Korvane::ExtraMovementState extraMovementState);
}  // namespace EntityMovementFunctions

/// Builders of a movement's pending input. Each makes the record first when `input` is empty (InitInput) and returns
/// the record it changed.
namespace EntityMovementInputExtension {

/// At the entity's position and yaw (degrees); every other field false, zero or None.
EntityMovementInput InitInput(BaseGameEntity& entity);
EntityMovementInput& SetInputIsKeyMovement(BaseGameEntity& entity, std::optional<EntityMovementInput>& input,
                                           bool isKeyMovement);
/// Keeps a jump asked for earlier in the send interval, and validates the extra state again.
EntityMovementInput& SetInputMovementState(BaseGameEntity& entity, std::optional<EntityMovementInput>& input,
                                           MovementState movementState);
/// As above without keeping a pending jump.
EntityMovementInput& SetInputMovementState2D(BaseGameEntity& entity, std::optional<EntityMovementInput>& input,
                                             MovementState movementState);
EntityMovementInput& SetInputExtraMovementState(BaseGameEntity& entity, std::optional<EntityMovementInput>& input,
                                                Korvane::ExtraMovementState extraMovementState);
EntityMovementInput& SetInputPosition(BaseGameEntity& entity, std::optional<EntityMovementInput>& input,
                                      Engine::Vec3 position);
EntityMovementInput& SetInputYPosition(BaseGameEntity& entity, std::optional<EntityMovementInput>& input, float y);
EntityMovementInput& SetInputYAngle(BaseGameEntity& entity, std::optional<EntityMovementInput>& input, float yAngle);
EntityMovementInput& SetInputDirection2D(BaseGameEntity& entity, std::optional<EntityMovementInput>& input,
                                         DirectionVector2 direction);
EntityMovementInput& SetInputJump(BaseGameEntity& entity, std::optional<EntityMovementInput>& input);
EntityMovementInput& ClearInputJump(BaseGameEntity& entity, std::optional<EntityMovementInput>& input);
EntityMovementInput& SetInputDash(BaseGameEntity& entity, std::optional<EntityMovementInput>& input);
EntityMovementInput& ClearInputDash(BaseGameEntity& entity, std::optional<EntityMovementInput>& input);
EntityMovementInput& SetInputStop(BaseGameEntity& entity, std::optional<EntityMovementInput>& input);
/// Whether `newInput` is worth sending after `oldInput`, and which parts the message carries. No old input (the
/// first since start) always sends; an empty new input never does.
bool DifferInputEnoughToSend(BaseGameEntity& entity, const std::optional<EntityMovementInput>& oldInput,
                             const std::optional<EntityMovementInput>& newInput, EntityMovementInputState& inputState);

}  // namespace EntityMovementInputExtension

}  // namespace Korvane
