#pragma once

#include "engine/base/ref.h"

namespace Engine {
class NetworkBehaviour;
}

namespace Korvane {

class IHitRegistrationManager;

/// The hit registration of the network manager that runs `behaviour`; none when it has none (nothing is recorded).
Engine::Ref<IHitRegistrationManager> FindHitRegistrationManager(const Engine::NetworkBehaviour& behaviour);

}  // namespace Korvane
