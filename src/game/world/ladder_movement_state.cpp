/*
 * Classifies a move direction against a ladder's axes, using the facing that includes its authored
 * angle.
 */
#include "game/core/gameplay_utils.h"
#include "game/world/ladder.h"

namespace Korvane {

MovementState GameplayUtils::GetMovementStateByDirection(Engine::Vec3 moveDirection, const Ladder& ladder)
{
    return GetMovementStateByDirection(moveDirection, ladder.ForwardWithYAngleOffsets(), ladder.Up());
}

}  // namespace Korvane
