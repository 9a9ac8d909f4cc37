#include "game/entities/base_game_entity.h"
#include "game/network/base_game_network_manager.h"

#include <utility>

namespace Korvane {

Engine::Ref<BaseGameNetworkManager> BaseGameEntity::CurrentGameManager() const
{
    // A host and its clients may share one process: the manager that spawned the entity is the one it runs under.
    // Asked several times a frame of every entity: the cast is made again only when the manager changes.
    if (Engine::Ref<Engine::NetworkManager> manager = Manager()) {
        if (manager != _castManager) {
            _castGameManager = manager.As<BaseGameNetworkManager>();
            _castManager = std::move(manager);
        }
        if (_castGameManager)
            return _castGameManager;
    }
    return BaseGameNetworkManager::Singleton();
}

Engine::Ref<BaseMapInfo> BaseGameEntity::CurrentMapInfo() const
{
    return BaseGameNetworkManager::CurrentMapInfo();
}

}  // namespace Korvane
