/*
 * Describes the currency type as game data without listed fields.
 */
#include "game/data/currency.h"

#include "engine/base/describe.h"

namespace Korvane {

DESCRIBE(Currency, BaseGameData);

}  // namespace Korvane
