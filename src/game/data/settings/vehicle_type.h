#pragma once

#include "game/data/base_game_data.h"

namespace Korvane {

/// A named kind of vehicle: vehicles and their models name one, and a skill may require driving one of a list.
class VehicleType : public BaseGameData {};

}  // namespace Korvane
