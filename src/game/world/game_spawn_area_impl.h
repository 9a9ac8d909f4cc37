/*
 * Turns template references into networked objects on the server and retries those that could not
 * be placed. SpawnAll and LateUpdate feed Spawn, which starts SpawnRoutine; that waits out a delay
 * if there is one, calls SpawnInternal of the area kind, and hands the entry to AddPending when it
 * gets null back. LateUpdate empties that queue in batches, so a failed spawn keeps circling until
 * it succeeds. TakeInstance gives a kind its unspawned object: it looks the template up by hash
 * and loads and registers it on a miss.
 */
#pragma once

// The bodies of GameSpawnAreaOf, included only by the sources of the spawn area kinds, each of which instantiates
// its own kind.

#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/world/game_spawn_area.h"
#include "game/world/world_network.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"

#include <cmath>

namespace Korvane {

namespace game_spawn_area_impl {

/// A reference names a template when the catalog holds it or when it carries the network's template key.
template <class R>
bool IsValidPrefab(const R& prefab)
{
    // The hash alone can be enough, because Instantiate first asks the network by hash.
    // RegisterTemplate is stricter: without catalog data there is nothing to load.
    return AssetReferenceUtils::IsDataValid(prefab) || prefab.hashAssetId != 0;
}

/// Loads a template that the catalog holds and registers it with the network; true when the network can spawn it.
template <class R>
bool RegisterTemplate(Engine::NetworkManager& manager, const R& prefab)
{
    if (!AssetReferenceUtils::IsDataValid(prefab))
        return false;
    Engine::Ref<Engine::SceneObject> loaded = RemoteAssetsManager::GetOrLoadObject<Engine::SceneObject>(prefab);
    if (!loaded)
        return false;
    Engine::Ref<Engine::NetworkIdentity> identity = loaded->GetComponent<Engine::NetworkIdentity>();
    if (!identity)
        return false;
    // A template without a key takes the one from the reference before it is registered, since
    // Instantiate looks it up by that same HashAssetId(). A key already present is kept.
    if (identity->hashAssetId == 0)
        identity->hashAssetId = prefab.HashAssetId();
    manager.RegisterSpawnable(*loaded);
    return true;
}

/// An unspawned instance of the template; a template that the network does not know yet is loaded through the
/// cache and registered first.
template <class R>
Engine::Ref<Engine::NetworkIdentity> Instantiate(Engine::NetworkManager& manager, const R& prefab,
                                                 Engine::Vec3 position, Engine::Quat rotation)
{
    const int32_t hash = prefab.HashAssetId();
    // The cheap lookup comes first; loading happens on a miss, and the lookup is then repeated
    // once.
    if (Engine::Ref<Engine::NetworkIdentity> identity = manager.InstantiateSpawnable(hash, position, rotation))
        return identity;
    if (!RegisterTemplate(manager, prefab))
        return {};
    return manager.InstantiateSpawnable(hash, position, rotation);
}

}  // namespace game_spawn_area_impl

template <class T, class R>
void GameSpawnAreaOf<T, R>::SpawnAll()
{
    if (game_spawn_area_impl::IsValidPrefab(remotePrefab)) {
        // Each instance of the main template rolls its own level, while the entries below carry a
        // fixed one.
        for (int32_t i = 0; i < amount; ++i)
            Spawn(remotePrefab, RandomLevel(), 0, destroyRespawnDelay);
    }
    for (const SpawnPrefabData& entry : spawningPrefabs) {
        // An entry's delay of 0 or less falls back to the area's: with 5 on the area, an entry of
        // 0 gives 5 and an entry of 12 stays 12.
        SpawnByAmount(entry.remotePrefab, entry.level, entry.amount,
                      entry.destroyRespawnDelay > 0 ? entry.destroyRespawnDelay : destroyRespawnDelay);
    }
}

template <class T, class R>
void GameSpawnAreaOf<T, R>::RegisterPrefabs()
{
    // A client registers too: it spawns nothing, but shows what the server's areas spawn.
    for (const Engine::Ref<Engine::NetworkManager>& manager : FindRunningNetworkManagers()) {
        game_spawn_area_impl::RegisterTemplate(*manager, remotePrefab);
        for (const SpawnPrefabData& entry : spawningPrefabs)
            game_spawn_area_impl::RegisterTemplate(*manager, entry.remotePrefab);
    }
}

template <class T, class R>
void GameSpawnAreaOf<T, R>::SpawnByAmount(const RemotePrefab& prefab, int32_t level, int32_t count, float respawnDelay)
{
    for (int32_t i = 0; i < count; ++i)
        Spawn(prefab, level, 0, respawnDelay);
}

template <class T, class R>
void GameSpawnAreaOf<T, R>::Spawn(RemotePrefab prefab, int32_t level, float delay, float respawnDelay)
{
    // Raised before the attempt, so listeners hear of tries, not successes, and hear again for
    // each retry from LateUpdate.
    onSpawning.Invoke(game_spawn_area_impl::IsValidPrefab(prefab) ? prefab.RuntimeKey() : std::string(), level, delay,
                      respawnDelay);
    SpawnRoutine(std::move(prefab), level, delay, respawnDelay).Forget();
}

template <class T, class R>
Engine::Task<> GameSpawnAreaOf<T, R>::SpawnRoutine(RemotePrefab prefab, int32_t level, float delay, float respawnDelay)
{
    // The area can go away during a wait, so this handle is tested after each co_await before
    // members are touched.
    Engine::Ref<GameSpawnArea> self(*this);
    if (delay > 0) {
        // Real time, independent of the time scale: a delay of 2.5 waits 2500 ms.
        co_await Engine::Wait::MillisecondsUnscaled(static_cast<double>(delay) * 1000.0);
        if (!self)
            co_return;
        // Delayed spawns then queue for a turn, checked once a frame. Spawns without a delay skip
        // both waits.
        for (const std::uint64_t turn = spawn_turns::Take(); !spawn_turns::Came(turn);) {
            co_await Engine::Wait::NextFrame();
            if (!self)
                co_return;
        }
    }
    // A null result, whatever its cause, becomes a pending entry of amount 1 that keeps its level
    // and respawn delay. The start delay is not kept, as a retry runs with 0.
    if (!SpawnInternal(prefab, level, respawnDelay)) {
        SpawnPrefabData data;
        data.remotePrefab = prefab;
        data.level = level;
        data.amount = 1;
        data.destroyRespawnDelay = respawnDelay;
        AddPending(data);
    }
}

template <class T, class R>
void GameSpawnAreaOf<T, R>::AddPending(const SpawnPrefabData& data)
{
    _pending.push_back(data);
}

template <class T, class R>
void GameSpawnAreaOf<T, R>::LateUpdate()
{
    if (_pending.empty())
        return;
    // Time counts while something is pending. With a retry delay of 5, entries added at 0 and 3
    // seconds are both retried at about 5.
    _respawnPendingEntitiesTimer += Engine::Time::DeltaTime();
    if (_respawnPendingEntitiesTimer < respawnPendingEntitiesDelay)
        return;
    _respawnPendingEntitiesTimer = 0;
    // Spawns that fail again come back through their routines.
    std::vector<SpawnPrefabData> pending = std::move(_pending);
    // A spawn with no delay has no wait before AddPending, which would grow the vector during the
    // loop; the loop therefore walks the moved-out list.
    _pending.clear();
    for (const SpawnPrefabData& entry : pending) {
        const float respawnDelay = entry.destroyRespawnDelay > 0 ? entry.destroyRespawnDelay : destroyRespawnDelay;
        for (int32_t i = 0; i < entry.amount; ++i)
            Spawn(entry.remotePrefab, entry.level, 0, respawnDelay);
    }
}

template <class T, class R>
void GameSpawnAreaOf<T, R>::CountSpawningObjects()
{
    int64_t count = 0;
    // Sums the configured amounts over the areas of this kind, not the objects alive now.
    for (const Engine::Ref<GameSpawnAreaOf<T, R>>& area : Engine::FindObjectsOfType<GameSpawnAreaOf<T, R>>()) {
        count += area->amount;
        for (const SpawnPrefabData& entry : area->spawningPrefabs)
            count += entry.amount;
    }
    Engine::Log::Info(SpawnedTypeName(), "Spawning {0} Amount: {1}", SpawnedTypeName(), count);
}

template <class T, class R>
Engine::Ref<T> GameSpawnAreaOf<T, R>::TakeInstance(const RemotePrefab& prefab, Engine::Vec3 position,
                                                   Engine::Quat rotation)
{
    if (!game_spawn_area_impl::IsValidPrefab(prefab))
        return {};
    // Without a running server there is no instance, and the caller sees the same null as for a
    // bad reference.
    Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager();
    if (!manager)
        return {};
    Engine::Ref<Engine::NetworkIdentity> identity =
        game_spawn_area_impl::Instantiate(*manager, prefab, position, rotation);
    if (!identity)
        return {};
    Engine::Ref<T> entity = identity->GetComponent<T>();
    // An object lacking the wanted component is handed back to the manager, so that no unspawned
    // instance stays behind. One that is returned is still unspawned: the caller has to spawn or
    // discard it.
    if (!entity)
        manager->Discard(*identity);
    return entity;
}

}  // namespace Korvane
