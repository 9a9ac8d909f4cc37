#pragma once

#include "engine/animation/humanoid.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace Engine {
class Animator;
}

namespace Korvane {

/// Late in every frame puts its object on a humanoid bone of `animator` (position and euler angles plus offsets).
/// `bone` is the bone's number (Engine::HumanBone); an empty animator is the one on this object or a parent, taken
/// when it wakes.
class FollowBone : public Engine::Component {
public:
    std::int32_t bone = static_cast<std::int32_t>(Engine::HumanBone::UpperChest);
    bool followPosition = true;
    bool followRotation = true;
    glm::vec3 positionOffsets{0.0f};
    glm::vec3 rotationOffsets{0.0f};
    Engine::Ref<Engine::Animator> animator;

    /// Finds the animator when it is missing and follows the bone now.
    void ForceUpdate();
    /// Moves every child (last first) under the bone, keeping its world position and rotation.
    void MoveChildrenToSelectedBone();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Follow();
};

}  // namespace Korvane
