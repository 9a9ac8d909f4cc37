#pragma once

#include "game/world/game_area.h"

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

/// (template runtime key or empty, level, delay, destroy-respawn delay), raised before each spawn.
using OnSpawnDelegate = Engine::Event<const std::string&, int32_t, float, float>;

/// A game area that fills the world on the server. The network manager registers the templates of every area, then
/// calls SpawnAll once the scene is loaded; failed spawns are retried every respawnPendingEntitiesDelay seconds, and
/// a spawned entity that is destroyed asks its area for a replacement at its own level. On clients it spawns nothing.
class GameSpawnArea : public GameArea {
public:
    int32_t minLevel = 1;
    int32_t maxLevel = 1;
    int32_t amount = 1;
    /// Handed to spawned entities in place of their own when above 0.
    float destroyRespawnDelay = 0;
    float respawnPendingEntitiesDelay = 5;
    OnSpawnDelegate onSpawning;

    virtual void SpawnAll() = 0;
    /// Registers the templates with the network (and the game instance); kinds without templates do nothing.
    virtual void RegisterPrefabs() {}

protected:
    void Awake() override;
    /// minLevel to maxLevel inclusive.
    int32_t RandomLevel() const;
};

/// The turns of the spawns that follow a wait (respawns, mostly): kPerFrame of them go in one frame, the rest in the
/// next frames in the order their waits ended, so that deaths bunched in time (a crowd shot down together, or the
/// many frames of time one slow frame holds) do not come back all in one frame. None waits more than kLongestWait
/// frames: a frame in which more turns than kPerFrame have waited that long lets all of those go, so that spawns
/// falling due faster than kPerFrame a frame, for as long as they do, keep their pace a bounded delay behind. Spawns
/// without a wait (an area's first fill, the retries) take no turn. Process-wide, over every area.
namespace spawn_turns {
inline constexpr std::uint64_t kPerFrame = 4;
/// About a quarter second at 30 frames a second; up to 32 spawns falling due in one frame are spread as kPerFrame go.
inline constexpr std::int64_t kLongestWait = 7;
/// A spawn whose wait has ended takes the next turn.
std::uint64_t Take();
/// Whether the turn may spawn in this frame; asked again in later frames until it may.
bool Came(std::uint64_t turn);
}  // namespace spawn_turns

/// One more template of a generic spawn area, with its own level and amount.
template <class R>
struct SpawnPrefabDataOf {
    R remotePrefab;
    int32_t level = 1;
    int32_t amount = 1;
    float destroyRespawnDelay = 0;
};

/// The machinery shared by the spawn areas over one entity type T whose template reference type is R; the kinds
/// implement SpawnInternal. The bodies are in game_spawn_area_impl.h, instantiated by each kind's source.
template <class T, class R>
class GameSpawnAreaOf : public GameSpawnArea {
public:
    using RemotePrefab = R;
    using SpawnPrefabData = SpawnPrefabDataOf<R>;

    RemotePrefab remotePrefab;
    std::vector<SpawnPrefabData> spawningPrefabs;

    void SpawnAll() override;
    void RegisterPrefabs() override;
    virtual void SpawnByAmount(const RemotePrefab& prefab, int32_t level, int32_t count, float respawnDelay);
    /// Raises onSpawning and starts the routine that waits `delay` unscaled seconds, then spawns.
    virtual void Spawn(RemotePrefab prefab, int32_t level, float delay, float respawnDelay);
    /// Spawns one entity now; none when it failed (the caller puts it in the pending list).
    virtual Engine::Ref<T> SpawnInternal(const RemotePrefab& prefab, int32_t level, float respawnDelay) = 0;
    virtual void AddPending(const SpawnPrefabData& data);
    /// Logs the number of entities that the areas of this kind in the scene spawn.
    virtual void CountSpawningObjects();
    const std::vector<SpawnPrefabData>& Pending() const { return _pending; }

protected:
    void LateUpdate() override;
    /// The spawned entity class, for the log.
    virtual std::string_view SpawnedTypeName() const = 0;
    /// The network's template registration; a valid reference whose template is known to the network manager.
    Engine::Ref<T> TakeInstance(const RemotePrefab& prefab, Engine::Vec3 position, Engine::Quat rotation);

private:
    Engine::Task<> SpawnRoutine(RemotePrefab prefab, int32_t level, float delay, float respawnDelay);

    float _respawnPendingEntitiesTimer = 0;
    std::vector<SpawnPrefabData> _pending;
};

}  // namespace Korvane
