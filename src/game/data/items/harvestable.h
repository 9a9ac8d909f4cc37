#pragma once

#include "game/data/base_game_data.h"
#include "game/data/game_data_helpers.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class WeaponType;
class BaseSkill;

struct ItemDropForHarvestable {
    Engine::Ref<BaseItem> item;
    float amountPerDamage = 0;
    std::int32_t randomWeight = 0;
};

struct HarvestEffectiveness {
    Engine::Ref<Korvane::WeaponType> weaponType;
    float damageEffectiveness = 0;
    std::vector<ItemDropForHarvestable> items;
};

struct SkillHarvestEffectiveness {
    Engine::Ref<BaseSkill> skill;
    float damageEffectiveness = 0;
    std::vector<ItemDropForHarvestable> items;
};

/// What a harvestable resource node gives, by the weapon type or skill that hits it. The lookups are built on
/// first read and never rebuilt.
class Harvestable : public BaseGameData {
public:
    std::vector<HarvestEffectiveness> harvestEffectivenesses;
    std::vector<SkillHarvestEffectiveness> skillHarvestEffectivenesses;
    std::int32_t expPerDamage = 0;

    // TODO(game/core): CacheHarvestEffectivenesses, CacheHarvestItems, CacheSkillHarvestEffectivenesses and
    // CacheSkillHarvestItems, the lookups by weapon type and by skill (the item ones are weighted randomizers of
    // the entries with an item, an amount per damage and a weight above 0; entries with no effectiveness or no
    // weapon type are left out).

    /// Registers the weapon types, skills and items of the entries.
    void PrepareRelatesData() override;
};

}  // namespace Korvane
