/*
 * Spawns item drops on the server at random spots of the area and ties each one to the area, so
 * that picking it up leads back to a new spawn. The base template's code is instantiated here for
 * this pair of types, with the bodies from the impl header.
 */
#include "game/world/item_drop_spawn_area.h"

#include "game/instance/game_instance.h"
#include "game/world/game_spawn_area_impl.h"
#include "game/world/item_drop_entity.h"

#include "engine/base/describe.h"

namespace Korvane {

template class GameSpawnAreaOf<ItemDropEntity, AssetReferenceItemDropEntity>;

// The game instance's mask takes precedence; the area's own groundLayerMask is used only without
// an instance.
uint32_t ItemDropSpawnArea::GroundLayerMask() const
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->GetItemDropGroundDetectionLayerMask() : groundLayerMask;
}

void ItemDropSpawnArea::RegisterPrefabs()
{
    ItemDropSpawnAreaBase::RegisterPrefabs();
    if (game_spawn_area_impl::IsValidPrefab(remotePrefab))
        GameInstance::AddAssetReferenceItemDropEntities(
            std::span<const AssetReferenceItemDropEntity>(&remotePrefab, 1));
}

Engine::Ref<ItemDropEntity> ItemDropSpawnArea::SpawnInternal(const RemotePrefab& prefab, int32_t level,
                                                             float respawnDelay)
{
    Engine::Vec3 position{0.0f};
    if (!GetRandomPosition(position))
        return {};
    const Engine::Quat rotation = GetRandomRotation();
    Engine::Ref<ItemDropEntity> entity = TakeInstance(prefab, position, rotation);
    if (!entity) {
        Engine::Log::Warning(Owner().Name(), "Cannot spawn item drop, entity is null");
        return {};
    }
    entity->SetSpawnArea(Engine::Ref<ItemDropSpawnArea>(*this), prefab, level, position);
    // A zero or negative delay leaves the drop's own destroyRespawnDelay in place.
    if (respawnDelay > 0)
        entity->destroyRespawnDelay = respawnDelay;
    // Off before Init, so the drop draws from its own itemDropManager; the looters are cleared
    // too, so nobody has a prior claim.
    entity->PutOnPlaceholder = false;
    entity->Looters.clear();
    entity->Init();
    Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager();
    if (!manager || !manager->Spawn(*entity->Owner().GetComponent<Engine::NetworkIdentity>()))
        return {};
    return entity;
}

DESCRIBE_RECORD(ItemDropSpawnPrefabData, FIELDS(remotePrefab, level, amount, destroyRespawnDelay));
DESCRIBE(ItemDropSpawnAreaBase, GameSpawnArea, FIELDS(remotePrefab, spawningPrefabs));
DESCRIBE(ItemDropSpawnArea, ItemDropSpawnAreaBase);

}  // namespace Korvane
