#include "game/world/game_spawn_area.h"

#include "game/world/physic_layers.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <deque>

namespace Korvane {

namespace spawn_turns {
namespace {

struct Turns {
    std::int64_t frame = -1;
    std::uint64_t taken = 0;  ///< Turns handed out.
    std::uint64_t until = 0;  ///< The turns below this may spawn in `frame`.
    /// The frames in which the turns from `until` to `taken` were taken, in turn.
    std::deque<std::int64_t> waiting;
};

Turns& TheTurns()
{
    static Turns turns;
    return turns;
}

const Engine::ProcessReset::Registration reset{"spawn turns", [] { TheTurns() = Turns{}; }};

// A new frame lets kPerFrame more turns go, or all that have waited kLongestWait frames when they are more: after
// those still waiting, or from the next one taken when none waits.
Turns& Current()
{
    Turns& turns = TheTurns();
    const std::int64_t frame = Engine::Time::FrameCount();
    if (turns.frame != frame) {
        turns.frame = frame;
        std::uint64_t overdue = 0;
        while (overdue < turns.waiting.size() && turns.waiting[overdue] <= frame - kLongestWait)
            ++overdue;
        const std::uint64_t go = std::max<std::uint64_t>(kPerFrame, overdue);
        turns.waiting.erase(
            turns.waiting.begin(),
            turns.waiting.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(go, turns.waiting.size())));
        turns.until = std::min(turns.until, turns.taken) + go;
    }
    return turns;
}

}  // namespace

std::uint64_t Take()
{
    Turns& turns = Current();
    if (turns.taken >= turns.until)
        turns.waiting.push_back(turns.frame);
    return turns.taken++;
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
