/*
 * Describes the spawn zone as a game area without fields of its own.
 */
#include "title/gameplay/player_spawn_point.h"

#include "engine/base/describe.h"

namespace Dravel {

DESCRIBE(PlayerSpawnPoint, Korvane::GameArea);

}  // namespace Dravel
