#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/world/game_spawn_area.h"

namespace Korvane {

class BaseCharacterEntity;
class BaseMonsterCharacterEntity;
class Faction;

/// One template of a monster spawn area with its level and amount; the monster keeps which one it came from.
struct MonsterSpawnPrefabData : SpawnPrefabDataOf<AssetReferenceBaseMonsterCharacterEntity> {};

/// Spawned monsters are taken as characters and told apart by IsMonsterCharacter, which keeps this area free of
/// the monster class's run-time type.
using MonsterSpawnAreaBase = GameSpawnAreaOf<BaseCharacterEntity, AssetReferenceBaseMonsterCharacterEntity>;

/// Places monsters of a faction; a monster whose own movement finds no ground at the drawn position is retried.
class MonsterSpawnArea : public MonsterSpawnAreaBase {
public:
    Engine::Ref<Korvane::Faction> faction;

    void RegisterPrefabs() override;
    Engine::Ref<BaseCharacterEntity> SpawnInternal(const RemotePrefab& prefab, int32_t level,
                                                   float respawnDelay) override;

protected:
    std::string_view SpawnedTypeName() const override { return "BaseMonsterCharacterEntity"; }
};

}  // namespace Korvane
