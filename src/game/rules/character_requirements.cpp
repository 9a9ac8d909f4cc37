/*
 * Tests a character against attribute and skill requirements and works out the damage of a series
 * of weapon triggers. Both requirement checks fill the caller's map through a GetAllStats callback
 * first and then compare it with the scaled requirements, so the map is also there for the caller
 * after a refusal.
 */
#include "game/rules/character_requirements.h"

#include "game/character/character_data.h"
#include "game/character/character_item.h"
#include "game/data/attribute.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/character_all_stats.h"
#include "game/rules/character_item_stacking.h"

#include <cmath>

namespace Korvane::CharacterDataExtensions {

bool HasEnoughAttributeAmounts(const ICharacterData& data, const AttributeMap& requiredAttributeAmounts,
                               bool sumWithEquipments, UITextKeys& gameMessage, AttributeMap& currentAttributeAmounts,
                               float multiplier)
{
    // Message and map are reset first, so nothing from an earlier call survives if the callback
    // delivers no values.
    gameMessage = UITextKeys::NONE;
    currentAttributeAmounts.clear();
    AllStatsCallbacks callbacks;
    callbacks.onGetAttributes = [&currentAttributeAmounts](AttributeMap values) {
        currentAttributeAmounts = std::move(values);
    };
    GetAllStats(data, sumWithEquipments, false, true, callbacks);
    // The loop stops at the first shortfall, and an empty requirement map passes.
    for (const auto& [attribute, required] : requiredAttributeAmounts) {
        // A requirement of 10 with multiplier 1.25 gives 12.5 and is rounded up to 13, so a
        // character with 12.5 is refused.
        const float needed = std::ceil(required * multiplier);
        auto it = currentAttributeAmounts.find(attribute);
        if (it == currentAttributeAmounts.end() || it->second < needed) {
            gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_ATTRIBUTE_AMOUNTS;
            return false;
        }
    }
    return true;
}

bool HasEnoughSkillLevels(const ICharacterData& data, const SkillLevelMap& requiredSkillLevels, bool sumWithEquipments,
                          UITextKeys& gameMessage, SkillLevelMap& currentSkillLevels, float multiplier)
{
    gameMessage = UITextKeys::NONE;
    currentSkillLevels.clear();
    AllStatsCallbacks callbacks;
    callbacks.onGetSkills = [&currentSkillLevels](SkillLevelMap values) { currentSkillLevels = std::move(values); };
    GetAllStats(data, sumWithEquipments, false, true, callbacks);
    for (const auto& [skill, required] : requiredSkillLevels) {
        // Levels are compared as floats after rounding up: level 3 with multiplier 1.5 needs 5, so
        // 4 is not enough.
        const float needed = std::ceil(static_cast<float>(required) * multiplier);
        auto it = currentSkillLevels.find(skill);
        if (it == currentSkillLevels.end() || static_cast<float>(it->second) < needed) {
            gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_SKILL_LEVELS;
            return false;
        }
    }
    return true;
}

std::vector<DamageMap> PrepareDamageAmounts(ICharacterData& data, const CharacterItem& weapon, bool isLeftHand,
                                            const DamageMap& baseDamageAmounts, std::int32_t triggerCount,
                                            std::int32_t ammoAmountEachTrigger, bool validIfNoRequireAmmoType)
{
    std::vector<DamageMap> result;
    // A trigger count of zero or less skips the loop and returns an empty list.
    for (std::int32_t i = 0; i < triggerCount; ++i) {
        const CharacterItem weaponCopy = weapon;
        DamageMap ammoDamages;
        if (!DecreaseAmmos(data, weaponCopy, isLeftHand, ammoAmountEachTrigger, ammoDamages, validIfNoRequireAmmoType,
                           false))
            break;
        // Each round starts from a fresh copy of the base damage, otherwise the ammunition's share
        // would pile up from one trigger to the next.
        DamageMap damages = baseDamageAmounts;
        GameDataHelpers::CombineDamages(damages, &ammoDamages, 1);
        result.push_back(std::move(damages));
    }
    return result;
}

}  // namespace Korvane::CharacterDataExtensions
