/*
 * Builds a faction's calculated buff on demand and describes the two data classes.
 */
#include "game/data/faction.h"

#include "engine/base/describe.h"
#include "game/rules/caches/calculated_buff.h"

namespace Korvane {

Faction::Faction() = default;
// Defined here because deleting `_cacheBuff` needs the complete CalculatedBuff type.
Faction::~Faction() = default;

const CalculatedBuff& Faction::CacheBuff() const
{
    if (!_cacheBuff)
        _cacheBuff = std::make_unique<CalculatedBuff>(&buff, 1);
    return *_cacheBuff;
}

DESCRIBE(Faction, BaseGameData, FIELDS(isLocked, buff));
DESCRIBE(GuildIcon, BaseGameData);

}  // namespace Korvane
