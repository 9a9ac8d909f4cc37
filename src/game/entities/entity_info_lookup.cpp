#include "game/entities/base_game_entity.h"
#include "game/entities/entity_info.h"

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
    // TODO(game/network): ask the game network manager's spawned-object lookup once it is merged. Until then every
    // running engine network manager is asked, the server's first, since instigators are judged there.
    std::vector<Engine::Ref<Engine::NetworkManager>> managers = Engine::FindObjectsOfType<Engine::NetworkManager>();
    std::stable_partition(managers.begin(), managers.end(),
                          [](const Engine::Ref<Engine::NetworkManager>& manager) { return manager->IsServer(); });
    for (const Engine::Ref<Engine::NetworkManager>& manager : managers) {
        if (!manager)
            continue;
        Engine::Ref<Engine::NetworkIdentity> identity = manager->FindSpawned(ObjectId);
        if (Engine::Ref<BaseGameEntity> entity = identity ? identity->GetComponent<BaseGameEntity>() : nullptr)
            return entity;
    }
    return {};
}

}  // namespace Korvane
