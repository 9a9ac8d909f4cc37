#include "game/world/game_spawn_area.h"

#include "game/world/physic_layers.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace Korvane {

void GameSpawnArea::Awake()
{
    GameArea::Awake();
    // Spawn areas only mark volumes: rays pass through them.
    Owner().SetLayer(PhysicLayers::IgnoreRaycast);
}

int32_t GameSpawnArea::RandomLevel() const
{
    const int32_t low = std::min(minLevel, maxLevel);
    const int32_t high = std::max(minLevel, maxLevel);
    return Engine::Random::Range(low, high + 1);
}

DESCRIBE(GameSpawnArea, GameArea, FIELDS(minLevel, maxLevel, amount, destroyRespawnDelay, respawnPendingEntitiesDelay));

}  // namespace Korvane
