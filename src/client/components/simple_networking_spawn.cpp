/*
 * Asks the game network manager for a copy of a networked template at this object's pose, then
 * hands that copy back to the manager to be spawned. The checks run first, so a client returns
 * before it has created anything.
 */
#include "client/components/simple_networking_spawn.h"

#include "engine/base/describe.h"
#include "engine/net/network_identity.h"
#include "engine/scene/transform.h"
#include "game/network/base_game_network_manager.h"

DESCRIBE(Korvane::SimpleNetworkingSpawn, Engine::Component, FIELDS(prefab), METHODS(Spawn));

namespace Korvane {

void SimpleNetworkingSpawn::Spawn()
{
    if (!prefab)
        return;
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!manager || !manager->IsServer())
        return;
    const Engine::Ref<Engine::NetworkIdentity> identity = prefab->GetComponent<Engine::NetworkIdentity>();
    if (!identity)
        return;
    // The copy is requested by asset id, not made from `prefab` itself, so the result is tested
    // before it is spawned.
    const Engine::Ref<Engine::NetworkIdentity> spawned =
        manager->InstantiateSpawnable(identity->hashAssetId, GetTransform().Position(), GetTransform().Rotation());
    if (spawned)
        manager->Spawn(*spawned, 0, -1);
}

}  // namespace Korvane
