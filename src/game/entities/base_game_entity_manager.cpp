#include "game/entities/base_game_entity.h"
#include "game/network/base_game_network_manager.h"

namespace Korvane {

Engine::Ref<BaseGameNetworkManager> BaseGameEntity::CurrentGameManager() const
{
    // A host and its clients may share one process: the manager that spawned the entity is the one it runs under.
    if (Engine::Ref<BaseGameNetworkManager> own = Manager().As<BaseGameNetworkManager>())
        return own;
    return BaseGameNetworkManager::Singleton();
}

Engine::Ref<BaseMapInfo> BaseGameEntity::CurrentMapInfo() const
{
    return BaseGameNetworkManager::CurrentMapInfo();
}

}  // namespace Korvane
