#pragma once

#include "engine/net/network_behaviour.h"
#include "engine/net/sync_field.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

/// Carries its object's pose from the server to observers, a few times a second, on channel 3 as
/// sequenced traffic (a late pose is dropped). Disable it to stop both sending and applying.
class NetworkTransform : public NetworkBehaviour {
public:
    float sendInterval = 0.1f;

    SyncField<glm::vec3> position{*this};
    SyncField<glm::quat> rotation{*this, glm::quat(1, 0, 0, 0)};

    void OnSetup() override;

protected:
    void Update() override;
};

}  // namespace Engine
