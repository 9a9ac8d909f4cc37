#include "game/data/items/harvestable.h"

#include "engine/base/describe.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"

namespace Korvane {

void Harvestable::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    for (const HarvestEffectiveness& entry : harvestEffectivenesses) {
        const Engine::Ref<Korvane::WeaponType> weaponTypes[] = {entry.weaponType};
        GameInstance::AddWeaponTypes(weaponTypes);
        GameInstance::AddItems(entry.items);
    }
    for (const SkillHarvestEffectiveness& entry : skillHarvestEffectivenesses) {
        const Engine::Ref<BaseSkill> skills[] = {entry.skill};
        GameInstance::AddSkills(skills);
        GameInstance::AddItems(entry.items);
    }
}

// TODO(game/data): harvestEffectivenesses and skillHarvestEffectivenesses are described once weapon types and
// skills are.
DESCRIBE_RECORD(ItemDropForHarvestable, FIELDS(item, amountPerDamage, randomWeight));
DESCRIBE(Harvestable, BaseGameData, FIELDS(expPerDamage));

}  // namespace Korvane
