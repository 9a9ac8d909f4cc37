#include "game/world/world_network.h"

#include "game/network/base_game_network_manager.h"

#include "engine/net/network_manager.h"
#include "engine/scene/find_objects.h"

namespace Korvane {

Engine::Ref<Engine::NetworkManager> FindServerNetworkManager()
{
    if (Engine::Ref<BaseGameNetworkManager> game = BaseGameNetworkManager::Singleton(); game && game->IsServer())
        return game;
    for (const Engine::Ref<Engine::NetworkManager>& manager : Engine::FindObjectsOfType<Engine::NetworkManager>()) {
        if (manager->IsServer())
            return manager;
    }
    return {};
}

}  // namespace Korvane
