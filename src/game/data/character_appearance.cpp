#include "game/data/character_appearance.h"

#include "engine/base/describe.h"

namespace Korvane {

DESCRIBE(CharacterAppearance, BaseGameData, FIELDS(unlockRequirement));
DESCRIBE(CharacterRace, BaseGameData);

}  // namespace Korvane
