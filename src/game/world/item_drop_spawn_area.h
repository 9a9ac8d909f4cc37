#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/world/game_spawn_area.h"

namespace Korvane {

class ItemDropEntity;

using ItemDropSpawnPrefabData = SpawnPrefabDataOf<AssetReferenceItemDropEntity>;
using ItemDropSpawnAreaBase = GameSpawnAreaOf<ItemDropEntity, AssetReferenceItemDropEntity>;

/// Places item drops that draw their own items; a picked-up drop asks for its replacement.
class ItemDropSpawnArea : public ItemDropSpawnAreaBase {
public:
    static constexpr std::string_view LogTag = "ItemDropSpawnArea";

    uint32_t GroundLayerMask() const override;
    void RegisterPrefabs() override;
    Engine::Ref<ItemDropEntity> SpawnInternal(const RemotePrefab& prefab, int32_t level, float respawnDelay) override;

protected:
    std::string_view SpawnedTypeName() const override { return "ItemDropEntity"; }
};

}  // namespace Korvane
