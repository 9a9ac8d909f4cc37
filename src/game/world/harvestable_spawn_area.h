#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/world/game_spawn_area.h"

namespace Korvane {

class HarvestableEntity;

using HarvestableSpawnPrefabData = SpawnPrefabDataOf<AssetReferenceHarvestableEntity>;
using HarvestableSpawnAreaBase = GameSpawnAreaOf<HarvestableEntity, AssetReferenceHarvestableEntity>;

/// Places resource nodes; a spawn with anything (a player, a monster, another node ...) within the node's
/// colliderDetectionRadius waits for the next retry.
class HarvestableSpawnArea : public HarvestableSpawnAreaBase {
public:
    uint32_t GroundLayerMask() const override;
    void RegisterPrefabs() override;
    Engine::Ref<HarvestableEntity> SpawnInternal(const RemotePrefab& prefab, int32_t level,
                                                 float respawnDelay) override;
    static bool IsOverlapSomethingNearby(Engine::Vec3 position, const HarvestableEntity& entity);

protected:
    std::string_view SpawnedTypeName() const override { return "HarvestableEntity"; }
};

}  // namespace Korvane
