/*
 * Turns a resource node's authored harvest entries into lookups by weapon type and by skill, each
 * pairing an effectiveness with a weighted drop table. The four map accessors share one lazy
 * build, so the first read through one of them fills all four maps. A drop then comes from TakeOne
 * on the table found under the weapon type or skill. Registration reads the authored lists
 * directly and does not build the lookups.
 */
#include "game/data/items/harvestable.h"

#include "engine/base/describe.h"
#include "game/core/weighted_randomizer.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/game_instance.h"

#include <bit>
#include <functional>

namespace Korvane {

std::size_t ItemDropForHarvestableHash::operator()(const ItemDropForHarvestable& drop) const
{
    std::size_t hash = GameDataKeyHash()(drop.item);
    // Hashing the float's bits agrees with the == used for equality because the randomizer admits
    // just amounts above 0. The pair 0.0 and -0.0, equal but with different bits, therefore never
    // becomes a key.
    hash = hash * 31 + std::hash<std::uint32_t>()(std::bit_cast<std::uint32_t>(drop.amountPerDamage));
    return hash * 31 + std::hash<std::int32_t>()(drop.randomWeight);
}

bool ItemDropForHarvestableEqual::operator()(const ItemDropForHarvestable& a, const ItemDropForHarvestable& b) const
{
    return GameDataKeyEqual()(a.item, b.item) && a.amountPerDamage == b.amountPerDamage &&
           a.randomWeight == b.randomWeight;
}

HarvestItemRandomizer::HarvestItemRandomizer(const std::vector<ItemDropForHarvestable>& items)
    : _weights(std::make_unique<Weights>())
{
    for (const ItemDropForHarvestable& drop : items) {
        // The weight is part of the key, so identical entries collapse into one instead of
        // doubling the odds: the same drop listed twice at weight 10 counts as 10, while weights
        // 10 and 5 stay two keys totalling 15.
        if (drop.item && drop.amountPerDamage > 0 && drop.randomWeight > 0)
            _weights->insert_or_assign(drop, drop.randomWeight);
    }
}

ItemDropForHarvestable HarvestItemRandomizer::TakeOne(std::int32_t seed) const
{
    return WeightedRandomizer<ItemDropForHarvestable, ItemDropForHarvestableHash, ItemDropForHarvestableEqual>::From(
               *_weights)
        .TakeOne(seed);
}

// Kept out of the header, which only forward-declares WeaponType and BaseSkill, so the owned maps
// are created and destroyed where the fuller includes are present.
Harvestable::Harvestable() = default;
Harvestable::~Harvestable() = default;

void Harvestable::PrepareCaches()
{
    // Both maps of a pair are filled in one pass and hold the same keys, so a weapon type found in
    // one is also in the other.
    if (!_cacheHarvestEffectivenesses || !_cacheHarvestItems) {
        _cacheHarvestEffectivenesses = std::make_unique<WeaponTypeEffectivenessMap>();
        _cacheHarvestItems = std::make_unique<WeaponTypeItemsMap>();
        for (const HarvestEffectiveness& entry : harvestEffectivenesses) {
            if (entry.damageEffectiveness <= 0 || !entry.weaponType)
                continue;
            _cacheHarvestEffectivenesses->insert_or_assign(entry.weaponType, entry);
            // A later entry for the same weapon type replaces the whole drop table; the item lists
            // are not merged.
            _cacheHarvestItems->insert_or_assign(entry.weaponType, HarvestItemRandomizer(entry.items));
        }
    }
    if (!_cacheSkillHarvestEffectivenesses || !_cacheSkillHarvestItems) {
        _cacheSkillHarvestEffectivenesses = std::make_unique<SkillEffectivenessMap>();
        _cacheSkillHarvestItems = std::make_unique<SkillItemsMap>();
        for (const SkillHarvestEffectiveness& entry : skillHarvestEffectivenesses) {
            if (entry.damageEffectiveness <= 0 || !entry.skill)
                continue;
            _cacheSkillHarvestEffectivenesses->insert_or_assign(entry.skill, entry);
            _cacheSkillHarvestItems->insert_or_assign(entry.skill, HarvestItemRandomizer(entry.items));
        }
    }
}

const Harvestable::WeaponTypeEffectivenessMap& Harvestable::CacheHarvestEffectivenesses()
{
    PrepareCaches();
    return *_cacheHarvestEffectivenesses;
}

const Harvestable::WeaponTypeItemsMap& Harvestable::CacheHarvestItems()
{
    PrepareCaches();
    return *_cacheHarvestItems;
}

const Harvestable::SkillEffectivenessMap& Harvestable::CacheSkillHarvestEffectivenesses()
{
    PrepareCaches();
    return *_cacheSkillHarvestEffectivenesses;
}

const Harvestable::SkillItemsMap& Harvestable::CacheSkillHarvestItems()
{
    PrepareCaches();
    return *_cacheSkillHarvestItems;
}

void Harvestable::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    // Goes through the authored lists, so entries the lookups leave out or replace still get their
    // items registered.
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

DESCRIBE_RECORD(ItemDropForHarvestable, FIELDS(item, amountPerDamage, randomWeight));
DESCRIBE_RECORD(HarvestEffectiveness, FIELDS(weaponType, damageEffectiveness, items));
DESCRIBE_RECORD(SkillHarvestEffectiveness, FIELDS(skill, damageEffectiveness, items));
DESCRIBE(Harvestable, BaseGameData, FIELDS(harvestEffectivenesses, skillHarvestEffectivenesses, expPerDamage));

}  // namespace Korvane
