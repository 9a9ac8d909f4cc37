#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace Engine {
class NavMeshAgent;
}

namespace Korvane {

/// A probe for level builders: setting `update` sends the agent on this object to `destination` once and logs
/// whether it found a path and stands on the navigation mesh.
class TestNavMeshMove : public Engine::Component {
public:
    glm::vec3 destination{0.0f};
    bool update = false;
    Engine::Ref<Engine::NavMeshAgent> agent;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Korvane
