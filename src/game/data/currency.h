#pragma once

#include "game/data/base_game_data.h"

namespace Korvane {

/// A custom currency, known by its id alone (soft and hard currency are kept apart, on the character and the user).
class Currency : public BaseGameData {};

}  // namespace Korvane
