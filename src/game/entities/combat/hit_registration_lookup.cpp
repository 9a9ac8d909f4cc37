/*
 * Finds the hit registration for a behaviour, asking its own manager first and the game manager
 * singleton only when the behaviour has no manager.
 */
#include "game/entities/combat/hit_registration_lookup.h"

#include "game/entities/combat/hit_registration_manager.h"
#include "game/network/base_game_network_manager.h"

#include "engine/net/network_behaviour.h"
#include "engine/net/network_manager.h"

namespace Korvane {

Engine::Ref<IHitRegistrationManager> FindHitRegistrationManager(const Engine::NetworkBehaviour& behaviour)
{
    Engine::Ref<Engine::NetworkManager> manager = behaviour.Manager();
    // A game manager's answer is final: if it has no hit registration, the empty result is
    // returned and the singleton is not tried.
    if (Engine::Ref<BaseGameNetworkManager> gameManager = manager.As<BaseGameNetworkManager>())
        return gameManager->HitRegistrationManager();
    if (manager)  // a bare engine manager may carry the component on its object all the same
        return manager->GetComponent<IHitRegistrationManager>();
    if (Engine::Ref<BaseGameNetworkManager> running = BaseGameNetworkManager::Singleton())
        return running->HitRegistrationManager();
    return {};
}

}  // namespace Korvane
