#include "game/world/monster_spawn_area.h"

#include "game/data/faction.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/game_spawn_area_impl.h"

#include "engine/base/describe.h"

namespace Korvane {

template class GameSpawnAreaOf<BaseCharacterEntity, AssetReferenceBaseMonsterCharacterEntity>;

void MonsterSpawnArea::RegisterPrefabs()
{
    MonsterSpawnAreaBase::RegisterPrefabs();
    if (game_spawn_area_impl::IsValidPrefab(remotePrefab))
        GameInstance::AddAssetReferenceMonsterCharacterEntities(
            std::span<const AssetReferenceBaseMonsterCharacterEntity>(&remotePrefab, 1));
}

Engine::Ref<BaseCharacterEntity> MonsterSpawnArea::SpawnInternal(const RemotePrefab& prefab, int32_t level,
                                                                 float respawnDelay)
{
    Engine::Vec3 position{0.0f};
    if (!GetRandomPosition(position))
        return {};
    const Engine::Quat rotation = GetRandomRotation();
    Engine::Ref<BaseCharacterEntity> character = TakeInstance(prefab, position, rotation);
    if (character && !character->IsMonsterCharacter()) {
        if (Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager())
            manager->Discard(*character->Owner().GetComponent<Engine::NetworkIdentity>());
        character = nullptr;
    }
    if (!character) {
        Engine::Log::Warning(Owner().Name(), "Cannot spawn monster, entity is null");
        return {};
    }
    auto* entity = static_cast<BaseMonsterCharacterEntity*>(character.Get());
    MonsterSpawnPrefabData data;
    data.remotePrefab = prefab;
    data.level = level;
    data.amount = 1;
    data.destroyRespawnDelay = respawnDelay;
    entity->SetSpawnArea(Engine::Ref<MonsterSpawnArea>(*this), data, level, position);
    if (respawnDelay > 0)
        entity->destroyRespawnDelay = respawnDelay;
    Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager();
    Engine::Ref<Engine::NetworkIdentity> identity = entity->Owner().GetComponent<Engine::NetworkIdentity>();
    Engine::Vec3 grounded = position;
    if (!entity->FindGroundedPosition(position, groundDetectionOffsets, grounded)) {
        if (manager && identity)
            manager->Discard(*identity);
        return {};
    }
    entity->SetLevel(level);
    entity->faction = faction;
    entity->Teleport(grounded, rotation, false);
    entity->InitStats();
    if (!manager || !identity || !manager->Spawn(*identity))
        return {};
    return character;
}

DESCRIBE_RECORD(SpawnPrefabDataOf<AssetReferenceBaseMonsterCharacterEntity>,
                FIELDS(remotePrefab, level, amount, destroyRespawnDelay));
DESCRIBE(MonsterSpawnAreaBase, GameSpawnArea, FIELDS(remotePrefab, spawningPrefabs));
DESCRIBE(MonsterSpawnArea, MonsterSpawnAreaBase, FIELDS(faction));

}  // namespace Korvane
