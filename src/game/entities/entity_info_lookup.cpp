#include "game/entities/base_game_entity.h"
#include "game/entities/entity_info.h"
#include "game/entities/game_entity_extensions.h"
#include "game/network/base_game_network_manager.h"

#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/find_objects.h"

#include <algorithm>
#include <vector>

namespace Korvane {

Engine::Ref<BaseGameEntity> EntityInfo::FindEntity() const
{
    if (ObjectId == 0)
        return {};
    // The running game network manager answers first. A host and its clients may share one process, each with its
    // own manager: then the server's answer counts, since instigators are judged there.
    Engine::Ref<BaseGameEntity> entity;
    // A running server is asked first of all the servers below, so its answer needs no walk of the scenes (which
    // costs a host with many entities more than the rest of its frame).
    Engine::Ref<BaseGameNetworkManager> running = BaseGameNetworkManager::Singleton();
    if (running && running->IsServer() &&
        NetworkBehaviourExtensions::TryGetEntityByObjectId(*running, ObjectId, entity))
        return entity;
    std::vector<Engine::Ref<Engine::NetworkManager>> managers;
    if (running)
        managers.push_back(running);
    for (const Engine::Ref<Engine::NetworkManager>& manager : Engine::FindObjectsOfType<Engine::NetworkManager>())
        if (std::find(managers.begin(), managers.end(), manager) == managers.end())
            managers.push_back(manager);
    std::stable_partition(managers.begin(), managers.end(),
                          [](const Engine::Ref<Engine::NetworkManager>& manager) { return manager->IsServer(); });
    for (const Engine::Ref<Engine::NetworkManager>& manager : managers)
        if (manager && NetworkBehaviourExtensions::TryGetEntityByObjectId(*manager, ObjectId, entity))
            return entity;
    return {};
}

}  // namespace Korvane
