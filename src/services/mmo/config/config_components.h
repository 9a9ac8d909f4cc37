#pragma once

#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <limits>
#include <string>

namespace Korvane::MMO {

/// Tells the configuration manager where the remote client configuration lies, when it wakes, before any other
/// component of the online layer reads it; empty settings are applied too.
class RemoteClientConfigSetup : public Engine::Component {
public:
    /// The deployment's patch host; a build for another deployment changes it.
    std::string url = "https://patch.dravel.invalid/config/clientConfig.json";
    std::string devUrl;

    std::int32_t ExecutionOrder() const override { return std::numeric_limits<std::int32_t>::min(); }

protected:
    void Awake() override;
};

/// Applies the client configuration's transport choice to the network manager on the same object once the
/// configuration is read; without one the authored choice stays.
class SetShouldUseWebSocketByConfig : public Engine::Component {
protected:
    void Awake() override;

private:
    Engine::Task<> Apply();
};

}  // namespace Korvane::MMO
