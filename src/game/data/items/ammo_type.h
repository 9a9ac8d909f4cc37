#pragma once

#include "game/data/base_game_data.h"

namespace Korvane {

/// A kind of ammunition: weapon types name the kind they use, ammo items their own kind.
class AmmoType : public BaseGameData {};

}  // namespace Korvane
