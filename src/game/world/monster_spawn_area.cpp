/*
 * Spawns monsters for an area and remembers which template, level and respawn delay each came
 * from. SpawnInternal draws a pose, takes an instance, ties it to an entry from EntryFor, grounds
 * it, sets it up and only then spawns it on the network. IndexOfPrefab and PrefabAt translate
 * between such an entry and its index.
 */
#include "game/world/monster_spawn_area.h"

#include "game/data/faction.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/game_spawn_area_impl.h"

#include "engine/base/describe.h"

namespace Korvane {

// Emits the base template's members for monsters here, from the definitions in the impl header.
template class GameSpawnAreaOf<BaseMonsterCharacterEntity, AssetReferenceBaseMonsterCharacterEntity>;

void MonsterSpawnArea::RegisterPrefabs()
{
    MonsterSpawnAreaBase::RegisterPrefabs();
    if (game_spawn_area_impl::IsValidPrefab(remotePrefab))
        GameInstance::AddAssetReferenceMonsterCharacterEntities(
            std::span<const AssetReferenceBaseMonsterCharacterEntity>(&remotePrefab, 1));
}

const MonsterSpawnPrefabData& MonsterSpawnArea::EntryFor(const RemotePrefab& prefab, int32_t level, float respawnDelay)
{
    for (const MonsterSpawnPrefabData& entry : _entries) {
        // Equal prefab, level and delay share one entry, so the list grows with distinct
        // combinations and not with each spawn; the same prefab at levels 3 and 4 makes two.
        if (entry.remotePrefab.RuntimeKey() == prefab.RuntimeKey() &&
            entry.remotePrefab.HashAssetId() == prefab.HashAssetId() && entry.level == level &&
            entry.destroyRespawnDelay == respawnDelay)
            return entry;
    }
    // Appending to a deque leaves references to existing elements valid, which monsters holding an
    // entry rely on; a vector could move them when it grows.
    MonsterSpawnPrefabData& added = _entries.emplace_back();
    added.remotePrefab = prefab;
    added.level = level;
    added.amount = 1;
    added.destroyRespawnDelay = respawnDelay;
    return added;
}

int32_t MonsterSpawnArea::IndexOfPrefab(const MonsterSpawnPrefabData& data) const
{
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // Compares addresses, not contents, so a copy of an entry yields -1.
        if (&_entries[i] == &data)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const MonsterSpawnPrefabData* MonsterSpawnArea::PrefabAt(int32_t index) const
{
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= _entries.size())
        return nullptr;
    return &_entries[static_cast<std::size_t>(index)];
}

Engine::Ref<BaseMonsterCharacterEntity> MonsterSpawnArea::SpawnInternal(const RemotePrefab& prefab, int32_t level,
                                                                        float respawnDelay)
{
    Engine::Vec3 position{0.0f};
    if (!GetRandomPosition(position))
        return {};
    const Engine::Quat rotation = GetRandomRotation();
    Engine::Ref<BaseMonsterCharacterEntity> entity = TakeInstance(prefab, position, rotation);
    if (!entity) {
        Engine::Log::Warning(Owner().Name(), "Cannot spawn monster, entity is null");
        return {};
    }
    entity->SetSpawnArea(Engine::Ref<MonsterSpawnArea>(*this), EntryFor(prefab, level, respawnDelay), level, position);
    // A delay of zero or less keeps the value the instance already has.
    if (respawnDelay > 0)
        entity->destroyRespawnDelay = respawnDelay;
    Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager();
    Engine::Ref<Engine::NetworkIdentity> identity = entity->Owner().GetComponent<Engine::NetworkIdentity>();
    Engine::Vec3 grounded = position;
    // The instance exists but is not yet on the network, so a failed ground search discards it and
    // returns none.
    if (!entity->FindGroundedPosition(position, groundDetectionOffsets, grounded)) {
        if (manager && identity)
            manager->Discard(*identity);
        return {};
    }
    // Level, faction and grounded pose are in place before InitStats, and the network spawn comes
    // last so that it starts from the finished state.
    entity->SetLevel(level);
    entity->faction = faction;
    entity->Teleport(grounded, rotation, false);
    entity->InitStats();
    if (!manager || !identity || !manager->Spawn(*identity))
        return {};
    return entity;
}

DESCRIBE_RECORD(SpawnPrefabDataOf<AssetReferenceBaseMonsterCharacterEntity>,
                FIELDS(remotePrefab, level, amount, destroyRespawnDelay));
DESCRIBE(MonsterSpawnAreaBase, GameSpawnArea, FIELDS(remotePrefab, spawningPrefabs));
DESCRIBE(MonsterSpawnArea, MonsterSpawnAreaBase, FIELDS(faction));

}  // namespace Korvane
