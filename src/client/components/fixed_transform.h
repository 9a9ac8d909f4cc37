#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace Korvane {

/// Holds its object's world rotation at `eulerAngles`, late in every frame, whatever its parents do.
class FixRotation : public Engine::Component {
public:
    glm::vec3 eulerAngles{0.0f};

protected:
    void LateUpdate() override;
};

/// Holds its object's local scale at `scale` divided by the world scale it had when it woke, late in every frame.
/// Pitfall: the world scale is read once, so a parent scaled later is not compensated.
class FixScale : public Engine::Component {
public:
    glm::vec3 scale{1.0f};
    glm::vec3 lossyScale{1.0f};

protected:
    void Awake() override;
    void LateUpdate() override;
};

/// Sets its object's local scale once, when it wakes.
class SetScaleOnAwake : public Engine::Component {
public:
    glm::vec3 scale{1.0f};

protected:
    void Awake() override;
};

}  // namespace Korvane
