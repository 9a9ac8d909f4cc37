#include "game/world/game_spawn_area.h"

#include "game/world/physic_layers.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace Korvane {

namespace spawn_turns {
namespace {

struct Turns {
    std::int64_t frame = -1;
    std::uint64_t taken = 0;  ///< Turns handed out.
    std::uint64_t until = 0;  ///< The turns below this may spawn in `frame`.
};

Turns& TheTurns()
{
    static Turns turns;
    return turns;
}

const Engine::ProcessReset::Registration reset{"spawn turns", [] { TheTurns() = Turns{}; }};

// A new frame lets kPerFrame more turns go: after those still waiting, or from the next one taken when none waits.
Turns& Current()
{
    Turns& turns = TheTurns();
    const std::int64_t frame = Engine::Time::FrameCount();
    if (turns.frame != frame) {
        turns.frame = frame;
        turns.until = std::min(turns.until, turns.taken) + kPerFrame;
    }
    return turns;
}

}  // namespace

std::uint64_t Take()
{
    return Current().taken++;
}

bool Came(std::uint64_t turn)
{
    return turn < Current().until;
}

}  // namespace spawn_turns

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
