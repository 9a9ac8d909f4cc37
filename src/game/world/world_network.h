#pragma once

#include "engine/base/ref.h"

namespace Engine {
class NetworkManager;
}

namespace Korvane {

/// The manager that world objects spawn through: the running game network manager, else the first network manager
/// of the loaded scenes that runs a server. Empty when no server runs here.
Engine::Ref<Engine::NetworkManager> FindServerNetworkManager();

}  // namespace Korvane
