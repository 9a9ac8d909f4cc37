#include "game/entities/movement/entity_movement.h"

#include "engine/base/numbers.h"

#include <cmath>

namespace Korvane {

int8_t PackDirectionComponent(float component)
{
    const float scaled = component * 100.0f;
    if (!std::isfinite(scaled))
        return 0;
    // Wraps like a byte cast for values beyond a unit direction.
    return static_cast<int8_t>(Engine::Numbers::ToInt(scaled));
}

DirectionVector2::DirectionVector2(float fx, float fy) : x(PackDirectionComponent(fx)), y(PackDirectionComponent(fy)) {}

}  // namespace Korvane
