#pragma once

#include "game/data/base_game_data.h"
#include "game/data/game_data_helpers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Korvane {

class WeaponType;
class BaseSkill;

struct ItemDropForHarvestable {
    Engine::Ref<BaseItem> item;
    float amountPerDamage = 0;
    std::int32_t randomWeight = 0;
};

/// Entries compare by item (class and `Id`), amount per damage and weight.
struct ItemDropForHarvestableHash {
    std::size_t operator()(const ItemDropForHarvestable& drop) const;
};
struct ItemDropForHarvestableEqual {
    bool operator()(const ItemDropForHarvestable& a, const ItemDropForHarvestable& b) const;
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

/// A weighted pick over one entry's droppable items (those with an item, an amount per damage and a weight above
/// 0, each weighted by its weight). It owns its weight table, so it can be moved and kept.
class HarvestItemRandomizer {
public:
    using Weights =
        tsl::ordered_map<ItemDropForHarvestable, std::int32_t, ItemDropForHarvestableHash, ItemDropForHarvestableEqual>;

    explicit HarvestItemRandomizer(const std::vector<ItemDropForHarvestable>& items);

    const Weights& GetWeights() const { return *_weights; }
    /// Seed 0 draws from the shared generator; any other seed gives the same item every time. An empty table
    /// gives the empty drop.
    ItemDropForHarvestable TakeOne(std::int32_t seed = 0) const;

private:
    std::unique_ptr<Weights> _weights;
};

/// What a harvestable resource node gives, by the weapon type or skill that hits it. The lookups are built on
/// first read and never rebuilt; an entry with no effectiveness or no weapon type (skill) is left out of them, and a
/// later entry of the same weapon type (skill) replaces an earlier one.
class Harvestable : public BaseGameData {
public:
    std::vector<HarvestEffectiveness> harvestEffectivenesses;
    std::vector<SkillHarvestEffectiveness> skillHarvestEffectivenesses;
    std::int32_t expPerDamage = 0;

    Harvestable();
    ~Harvestable() override;

    using WeaponTypeEffectivenessMap = GameDataMap<Korvane::WeaponType, HarvestEffectiveness>;
    using WeaponTypeItemsMap = GameDataMap<Korvane::WeaponType, HarvestItemRandomizer>;
    using SkillEffectivenessMap = GameDataMap<BaseSkill, SkillHarvestEffectiveness>;
    using SkillItemsMap = GameDataMap<BaseSkill, HarvestItemRandomizer>;

    const WeaponTypeEffectivenessMap& CacheHarvestEffectivenesses();
    const WeaponTypeItemsMap& CacheHarvestItems();
    const SkillEffectivenessMap& CacheSkillHarvestEffectivenesses();
    const SkillItemsMap& CacheSkillHarvestItems();

    /// Registers the weapon types, skills and items of the entries.
    void PrepareRelatesData() override;

private:
    void PrepareCaches();

    std::unique_ptr<WeaponTypeEffectivenessMap> _cacheHarvestEffectivenesses;
    std::unique_ptr<WeaponTypeItemsMap> _cacheHarvestItems;
    std::unique_ptr<SkillEffectivenessMap> _cacheSkillHarvestEffectivenesses;
    std::unique_ptr<SkillItemsMap> _cacheSkillHarvestItems;
};

}  // namespace Korvane
