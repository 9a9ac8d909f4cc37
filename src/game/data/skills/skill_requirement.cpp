/*
 * Turns an authored skill requirement into the plain amounts of one level and describes the fields
 * of both records.
 */
#include "game/data/skills/skill_requirement.h"

#include "engine/base/describe.h"

namespace Korvane {

// Only the character level, skill points and soft currency grow with the level. The four lists are
// copied as they stand, so their amounts are the same at level 1 and level 10, and the entry stays
// valid if the requirement later changes.
SkillRequirementEntry SkillRequirementEntry::Resolve(const SkillRequirement& requirement, std::int32_t level)
{
    SkillRequirementEntry entry;
    entry.disallow = requirement.disallow;
    entry.characterLevel = requirement.characterLevel.GetAmount(level);
    entry.skillPoint = requirement.skillPoint.GetAmount(level);
    entry.softCurrency = requirement.softCurrency.GetAmount(level);
    entry.attributeAmounts = requirement.attributeAmounts;
    entry.skillLevels = requirement.skillLevels;
    entry.currencyAmounts = requirement.currencyAmounts;
    entry.itemAmounts = requirement.itemAmounts;
    return entry;
}

DESCRIBE_RECORD(SkillRequirement, FIELDS(disallow, characterLevel, skillPoint, softCurrency, attributeAmounts,
                                         skillLevels, currencyAmounts, itemAmounts));
DESCRIBE_RECORD(SkillRequirementEntry, FIELDS(disallow, characterLevel, skillPoint, softCurrency, attributeAmounts,
                                              skillLevels, currencyAmounts, itemAmounts));

}  // namespace Korvane
