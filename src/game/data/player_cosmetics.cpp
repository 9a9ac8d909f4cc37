#include "game/data/player_cosmetics.h"

#include "engine/base/describe.h"

namespace Korvane {

DESCRIBE(UnlockablePlayerCosmetic, BaseGameData, FIELDS(unlockRequirement));
DESCRIBE(PlayerIcon, UnlockablePlayerCosmetic);
DESCRIBE(PlayerFrame, UnlockablePlayerCosmetic);
DESCRIBE(PlayerTitle, UnlockablePlayerCosmetic, FIELDS(buff));

}  // namespace Korvane
