#include "game/entities/base_game_entity.h"
#include "game/entities/entity_info.h"
#include "game/network/base_game_network_manager.h"

#include "engine/net/network_identity.h"

namespace Korvane {

Engine::Ref<BaseGameNetworkManager> BaseGameEntity::CurrentGameManager() const
{
    return BaseGameNetworkManager::Singleton();
}

Engine::Ref<BaseMapInfo> BaseGameEntity::CurrentMapInfo() const
{
    return BaseGameNetworkManager::CurrentMapInfo();
}

Engine::Ref<BaseGameEntity> EntityInfo::FindEntity() const
{
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!manager)
        return {};
    Engine::Ref<Engine::NetworkIdentity> identity = manager->FindSpawned(ObjectId);
    return identity ? identity->GetComponent<BaseGameEntity>() : Engine::Ref<BaseGameEntity>();
}

}  // namespace Korvane
