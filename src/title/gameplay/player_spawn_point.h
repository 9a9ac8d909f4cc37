#pragma once

#include "game/world/game_area.h"

namespace Dravel {

/// Marks a player spawn zone in a scene with the game area's shape and defaults; it adds nothing to the area. The
/// map data's spawn points are authored from such zones.
class PlayerSpawnPoint : public Korvane::GameArea {};

}  // namespace Dravel
