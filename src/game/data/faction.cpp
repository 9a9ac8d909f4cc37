#include "game/data/faction.h"

#include "engine/base/describe.h"

namespace Korvane {

DESCRIBE(Faction, BaseGameData, FIELDS(isLocked, buff));
DESCRIBE(GuildIcon, BaseGameData);

}  // namespace Korvane
