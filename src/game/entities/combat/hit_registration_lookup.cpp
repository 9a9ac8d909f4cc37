#include "game/entities/combat/hit_registration_lookup.h"

#include "game/entities/combat/hit_registration_manager.h"

#include "engine/net/network_behaviour.h"
#include "engine/net/network_manager.h"

namespace Korvane {

Engine::Ref<IHitRegistrationManager> FindHitRegistrationManager(const Engine::NetworkBehaviour& behaviour)
{
    // TODO(game/network): ask the game network manager for its hit registration once it is merged.
    Engine::Ref<Engine::NetworkManager> manager = behaviour.Manager();
    return manager ? manager->GetComponent<IHitRegistrationManager>() : Engine::Ref<IHitRegistrationManager>();
}

}  // namespace Korvane
