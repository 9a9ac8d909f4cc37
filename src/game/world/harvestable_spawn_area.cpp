/*
 * Places resource nodes at random points of an area and keeps them clear of other objects. The
 * base class drives it through SpawnInternal, which instantiates a node, checks its surroundings
 * and then spawns or discards it. A null result is the signal for the base to queue the spawn, and
 * the retry picks a new random point.
 */
#include "game/world/harvestable_spawn_area.h"

#include "game/instance/game_instance.h"
#include "game/world/game_spawn_area_impl.h"
#include "game/world/harvestable_entity.h"

#include "engine/base/describe.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"

namespace Korvane {

// Emits the template's member bodies in this source, since those who include just the class header
// do not see them.
template class GameSpawnAreaOf<HarvestableEntity, AssetReferenceHarvestableEntity>;

uint32_t HarvestableSpawnArea::GroundLayerMask() const
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // The game instance's mask takes precedence; the area's own groundLayerMask serves when there
    // is no instance.
    return instance ? instance->GetHarvestableSpawnGroundDetectionLayerMask() : groundLayerMask;
}

void HarvestableSpawnArea::RegisterPrefabs()
{
    HarvestableSpawnAreaBase::RegisterPrefabs();
    if (game_spawn_area_impl::IsValidPrefab(remotePrefab))
        GameInstance::AddAssetReferenceHarvestableEntities(
            std::span<const AssetReferenceHarvestableEntity>(&remotePrefab, 1));
}

bool HarvestableSpawnArea::IsOverlapSomethingNearby(Engine::Vec3 position, const HarvestableEntity& entity)
{
    // The layers come from the instance, so without one nothing can be tested and the point counts
    // as free.
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance)
        return false;
    const uint32_t mask = instance->playerLayer.Mask() | instance->playingLayer.Mask() | instance->monsterLayer.Mask() |
                          instance->npcLayer.Mask() | instance->vehicleLayer.Mask() | instance->itemDropLayer.Mask() |
                          instance->buildingLayer.Mask() | instance->harvestableLayer.Mask();
    const float radius = entity.ColliderDetectionRadius();
    if (instance->DimensionType() == DimensionType::Dimension2D) {
        for (const Engine::Ref<Engine::Collider2D>& found :
             Engine::Physics2D::OverlapCircleAll(Engine::Vec2(position.x, position.y), radius, mask)) {
            // The candidate already stands at this point when it is tested, so its own colliders
            // are skipped; otherwise it could block itself.
            if (found && &found->Owner() != &entity.Owner())
                return true;
        }
        return false;
    }
    for (const Engine::Ref<Engine::Collider>& found : Engine::Physics::OverlapSphere(position, radius, mask)) {
        if (found && &found->Owner() != &entity.Owner())
            return true;
    }
    return false;
}

Engine::Ref<HarvestableEntity> HarvestableSpawnArea::SpawnInternal(const RemotePrefab& prefab, int32_t level,
                                                                   float respawnDelay)
{
    Engine::Vec3 position{0.0f};
    if (!GetRandomPosition(position))
        return {};
    const Engine::Quat rotation = GetRandomRotation();
    Engine::Ref<HarvestableEntity> entity = TakeInstance(prefab, position, rotation);
    if (!entity) {
        Engine::Log::Warning(Owner().Name(), "Cannot spawn harvestable, entity is null");
        return {};
    }
    // The node learns its area before it goes live, as DestroyAndRespawn needs the area to order a
    // successor.
    entity->SetSpawnArea(Engine::Ref<HarvestableSpawnArea>(*this), prefab, level, position);
    // A delay of 0 or less keeps the one authored on the template.
    if (respawnDelay > 0)
        entity->SetDestroyRespawnDelay(respawnDelay);
    Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager();
    Engine::Ref<Engine::NetworkIdentity> identity = entity->Owner().GetComponent<Engine::NetworkIdentity>();
    // Tested after instantiation because the radius belongs to the node. A blocked node was not
    // spawned yet, so it is discarded rather than destroyed over the network.
    if (IsOverlapSomethingNearby(position, *entity)) {
        if (manager && identity)
            manager->Discard(*identity);
        return {};
    }
    // Fills the HP and clears the destroyed flag before the network spawn.
    entity->InitStats();
    if (!manager || !identity || !manager->Spawn(*identity))
        return {};
    return entity;
}

DESCRIBE_RECORD(HarvestableSpawnPrefabData, FIELDS(remotePrefab, level, amount, destroyRespawnDelay));
// The fields sit in the templated base, so the area class below describes none of its own.
DESCRIBE(HarvestableSpawnAreaBase, GameSpawnArea, FIELDS(remotePrefab, spawningPrefabs));
DESCRIBE(HarvestableSpawnArea, HarvestableSpawnAreaBase);

}  // namespace Korvane
