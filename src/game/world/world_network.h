#pragma once

#include "engine/base/ref.h"

#include <vector>

namespace Engine {
class NetworkManager;
}

namespace Korvane {

/// The manager that world objects spawn through: the running game network manager, else the first network manager
/// of the loaded scenes that runs a server. Empty when no server runs here.
Engine::Ref<Engine::NetworkManager> FindServerNetworkManager();

/// Every network manager of the loaded scenes that runs a server or a client: templates that world objects spawn
/// from must be known on each side, or a client cannot show what the server spawns.
std::vector<Engine::Ref<Engine::NetworkManager>> FindRunningNetworkManagers();

}  // namespace Korvane
