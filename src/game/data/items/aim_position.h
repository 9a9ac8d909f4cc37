#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace Korvane {

enum class AimPositionType : std::uint8_t { None = 0, Position = 1, Direction = 2 };

/// Where an aimed use points: nowhere, at a position, or along a direction.
struct AimPosition {
    AimPositionType type = AimPositionType::None;
    glm::vec3 position{0, 0, 0};
    glm::vec3 direction{0, 0, 0};
};

/// The aimed point; none when the use aims nowhere.
inline std::optional<glm::vec3> AimPositionPoint(const AimPosition& aim)
{
    if (aim.type == AimPositionType::None)
        return std::nullopt;
    return aim.position;
}

}  // namespace Korvane
