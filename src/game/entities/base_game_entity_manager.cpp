#include "game/entities/base_game_entity.h"
#include "game/network/base_game_network_manager.h"

namespace Korvane {

Engine::Ref<BaseGameNetworkManager> BaseGameEntity::CurrentGameManager() const
{
    return BaseGameNetworkManager::Singleton();
}

Engine::Ref<BaseMapInfo> BaseGameEntity::CurrentMapInfo() const
{
    return BaseGameNetworkManager::CurrentMapInfo();
}

}  // namespace Korvane
