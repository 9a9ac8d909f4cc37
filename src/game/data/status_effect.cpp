/*
 * Ties a status effect's buff and its resistance cap to the shared CappedChance rules. The three
 * resistance methods pass the same two cap fields, so the value, the roll and the text rest on the
 * same data.
 */
#include "game/data/status_effect.h"

#include "engine/base/describe.h"

namespace Korvane {

void StatusEffect::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    // The buff is a plain member, not a data object of its own, so its related data is prepared
    // only if its owner passes the call on.
    buff.PrepareRelatesData();
}

float StatusEffect::GetResistanceByLevel(float totalResistance, std::int32_t level) const
{
    return CappedChance::ByLevel(totalResistance, maxResistanceAmount, maxResistanceAmountEachLevels, level);
}

bool StatusEffect::RandomResistOccurs(float totalResistance, std::int32_t level) const
{
    return CappedChance::RandomOccurs(totalResistance, maxResistanceAmount, maxResistanceAmountEachLevels, level);
}

std::string StatusEffect::GetResistanceEntriesText(float totalResistance, std::string_view format,
                                                   std::string_view separator) const
{
    return CappedChance::EntriesText(totalResistance, maxResistanceAmount, maxResistanceAmountEachLevels, format,
                                     separator);
}

// Does nothing by default, so a kind of effect without extra behaviour need not override it.
void StatusEffect::OnApply(BaseCharacterEntity&, const EntityInfo&, const CharacterItem&, std::int32_t, std::int32_t) {}

DESCRIBE(StatusEffect, BaseGameData, FIELDS(buff, maxResistanceAmount, maxResistanceAmountEachLevels));

}  // namespace Korvane
