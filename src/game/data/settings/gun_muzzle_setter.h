#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Korvane {

class BaseEquipmentEntity;
class GameEffect;

/// Authored muzzle effect settings kept on a gun model. Nothing reads them at run time.
class GunMuzzleSetter : public Engine::Component {
public:
    Engine::Ref<GameEffect> effect;
    std::vector<Engine::Ref<BaseEquipmentEntity>> equipmentEntities;
    glm::vec3 effectAngles{0, 0, 0};  ///< Euler angles in degrees.
};

}  // namespace Korvane
