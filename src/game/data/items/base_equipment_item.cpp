/*
 * Converts, registers and titles what equipment items hold, with the additions of armour and
 * shields. Validate moves superseded fields into their current form, and PrepareRelatesData reads
 * only the current fields, so conversion has to come first for old data to be registered. Each
 * PrepareRelatesData runs its base class's version before handing its own references to
 * GameInstance.
 */
#include "game/data/items/base_equipment_item.h"

#include "engine/base/describe.h"
#include "game/data/items/equipment_types.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"

namespace Korvane {

// Built on the first call and never rebuilt, so a later change to requirement does not show in the
// returned map.
const AttributeMap& BaseEquipmentItem::RequireAttributeAmounts()
{
    if (!_cacheRequireAttributeAmounts) {
        AttributeMap result;
        GameDataHelpers::CombineAttributes(requirement.attributeAmounts, result, 1);
        _cacheRequireAttributeAmounts = std::move(result);
    }
    return *_cacheRequireAttributeAmounts;
}

bool BaseEquipmentItem::Validate()
{
    bool changed = false;
    if (!increaseSkillLevels.empty()) {
        std::vector<SkillIncremental> skills;
        for (const SkillLevel& entry : increaseSkillLevels) {
            if (!entry.skill)
                continue;
            // Only the base amount is filled: an old level of 3 becomes baseAmount 3, and the
            // other members keep their defaults.
            SkillIncremental skill;
            skill.skill = entry.skill;
            skill.level.baseAmount = entry.level;
            skills.push_back(std::move(skill));
        }
        // Replaces whatever increaseSkills held; entries without a skill are already dropped.
        increaseSkills = std::move(skills);
        // Emptied so that a second call does not convert again and overwrite increaseSkills.
        increaseSkillLevels.clear();
        changed = true;
    }
    if (maxSocket > 0) {
        // A maxSocket of 3 gives three Type1 entries in place of any listed before. The count is
        // then zeroed so that later calls leave the list alone.
        availableSocketEnhancerTypes.assign(maxSocket, SocketEnhancerType::Type1);
        maxSocket = 0;
        changed = true;
    }
    if (changed)
        return true;
    return BaseItem::Validate();
}

void BaseEquipmentItem::PrepareRelatesData()
{
    BaseItem::PrepareRelatesData();
    GameInstance::AddAttributes(increaseAttributes);
    GameInstance::AddAttributes(increaseAttributesRate);
    GameInstance::AddDamageElements(increaseResistances);
    GameInstance::AddDamageElements(increaseArmors);
    GameInstance::AddDamageElements(increaseArmorsRate);
    GameInstance::AddDamageElements(increaseDamages);
    GameInstance::AddDamageElements(increaseDamagesRate);
    GameInstance::AddSkills(increaseSkills);
    GameInstance::AddStatusEffects(increaseStatusEffectResistances);
    GameInstance::AddStatusEffects(selfStatusEffectsWhenAttacking);
    GameInstance::AddStatusEffects(enemyStatusEffectsWhenAttacking);
    GameInstance::AddStatusEffects(selfStatusEffectsWhenAttacked);
    GameInstance::AddStatusEffects(enemyStatusEffectsWhenAttacked);
    // The type needs its namespace because the member function EquipmentSet hides it inside the
    // class.
    const Engine::Ref<Korvane::EquipmentSet> sets[] = {equipmentSet};
    GameInstance::AddEquipmentSets(sets);
    randomBonus.PrepareRelatesData();
}

std::string ArmorItem::TypeTitle() const
{
    return armorType ? armorType->Title() : std::string();
}

void ArmorItem::PrepareRelatesData()
{
    BaseEquipmentItem::PrepareRelatesData();
    const Engine::Ref<Korvane::ArmorType> types[] = {armorType};
    GameInstance::AddArmorTypes(types);
}

std::string ShieldItem::TypeTitle() const
{
    return LanguageManager::GetText("UI_ITEM_TYPE_SHIELD");
}

// Both superseded fields stay listed beside their replacements, while the combined attribute map
// is left out because it is derived from requirement.
DESCRIBE(BaseEquipmentItem, BaseItem,
         FIELDS(equipmentModels, requirement, equipmentSet, maxDurability, destroyIfBroken,
                availableSocketEnhancerTypes, maxSocket, increaseStats, increaseStatsRate, increaseAttributes,
                increaseAttributesRate, increaseResistances, increaseArmors, increaseArmorsRate, increaseDamages,
                increaseDamagesRate, increaseSkillLevels, increaseSkills, increaseStatusEffectResistances,
                selfStatusEffectsWhenAttacking, enemyStatusEffectsWhenAttacking, selfStatusEffectsWhenAttacked,
                enemyStatusEffectsWhenAttacked, randomBonus));
DESCRIBE(BaseDefendEquipmentItem, BaseEquipmentItem, FIELDS(armorAmount));
DESCRIBE(ArmorItem, BaseDefendEquipmentItem, FIELDS(armorType));
DESCRIBE(ShieldItem, BaseDefendEquipmentItem, FIELDS(sheathModels));

}  // namespace Korvane
