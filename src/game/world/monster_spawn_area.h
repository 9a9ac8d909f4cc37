#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/world/game_spawn_area.h"

#include <deque>

namespace Korvane {

class BaseMonsterCharacterEntity;
class Faction;

/// One template of a monster spawn area with its level and amount; the monster keeps which one it came from.
struct MonsterSpawnPrefabData : SpawnPrefabDataOf<AssetReferenceBaseMonsterCharacterEntity> {};

using MonsterSpawnAreaBase = GameSpawnAreaOf<BaseMonsterCharacterEntity, AssetReferenceBaseMonsterCharacterEntity>;

/// Places monsters of a faction; a monster whose own movement finds no ground at the drawn position is retried.
class MonsterSpawnArea : public MonsterSpawnAreaBase {
public:
    Engine::Ref<Korvane::Faction> faction;

    void RegisterPrefabs() override;
    Engine::Ref<BaseMonsterCharacterEntity> SpawnInternal(const RemotePrefab& prefab, int32_t level,
                                                          float respawnDelay) override;
    /// The entry a spawned monster came from, kept for the area's life so that the monster can name it by index;
    /// -1 and none for what the area never spawned.
    int32_t IndexOfPrefab(const MonsterSpawnPrefabData& data) const;
    const MonsterSpawnPrefabData* PrefabAt(int32_t index) const;

protected:
    const MonsterSpawnPrefabData& EntryFor(const RemotePrefab& prefab, int32_t level, float respawnDelay);
    std::string_view SpawnedTypeName() const override { return "BaseMonsterCharacterEntity"; }

private:
    std::deque<MonsterSpawnPrefabData> _entries;
};

}  // namespace Korvane
