#pragma once

#include "engine/scene/component.h"

#include <glm/vec3.hpp>

namespace Korvane {

/// Authored muzzle effect settings kept on a gun model. Nothing reads them at run time.
class GunMuzzleSetter : public Engine::Component {
public:
    // TODO(game/models): effect (GameEffect) and equipmentEntities (BaseEquipmentEntity list).
    glm::vec3 effectAngles{0, 0, 0};  ///< Euler angles in degrees.
};

}  // namespace Korvane
