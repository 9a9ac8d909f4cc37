/*
 * Picks network managers by their running state: one lookup stops at the first server, the other
 * gathers each active manager. Both scan the scenes again on each call and keep nothing in
 * between.
 */
#include "game/world/world_network.h"

#include "game/network/base_game_network_manager.h"

#include "engine/net/network_manager.h"
#include "engine/scene/find_objects.h"

namespace Korvane {

Engine::Ref<Engine::NetworkManager> FindServerNetworkManager()
{
    if (Engine::Ref<BaseGameNetworkManager> game = BaseGameNetworkManager::Singleton(); game && game->IsServer())
        return game;
    // Reached when the game's own manager is absent or runs no server.
    for (const Engine::Ref<Engine::NetworkManager>& manager : Engine::FindObjectsOfType<Engine::NetworkManager>()) {
        if (manager->IsServer())
            return manager;
    }
    return {};
}

std::vector<Engine::Ref<Engine::NetworkManager>> FindRunningNetworkManagers()
{
    std::vector<Engine::Ref<Engine::NetworkManager>> running;
    for (const Engine::Ref<Engine::NetworkManager>& manager : Engine::FindObjectsOfType<Engine::NetworkManager>())
        if (manager && manager->IsNetworkActive())
            running.push_back(manager);
    return running;
}

}  // namespace Korvane
