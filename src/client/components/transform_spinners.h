#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace Korvane {

/// Turns its object every frame by `eulerAngles` degrees per second of scaled time (world euler angles).
class AutoRotate : public Engine::Component {
public:
    glm::vec3 eulerAngles{0.0f};

protected:
    void Update() override;
};

/// Spins its object about the world z axis by `speed` degrees per second of scaled time.
class ZRotateLoop : public Engine::Component {
public:
    float speed = 720.0f;

protected:
    void Update() override;
};

}  // namespace Korvane
