/*
 * Draws an item's random bonus from one generator seeded by the entry, so that a seed replays to
 * the same result. Build shuffles the bonus categories, then Run works through them until the
 * limit on applied bonuses is reached. List categories go through DrawEntries and the two stat
 * categories through RandomCharacterStats, and both add to the same applied count. The record
 * version selects how much is shuffled: 0 the first eight categories, 1 all ten and the stats too,
 * 2 and above also the entries inside a list.
 */
#include "game/rules/caches/calculated_item_random_bonus.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/random.h"
#include "game/data/base_game_data.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/random_character_stats.h"
#include "game/data/skills/base_skill.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace Korvane {

namespace GameExtensionInstance {
RandomCharacterStatsHook onRandomCharacterStats = nullptr;
}  // namespace GameExtensionInstance

namespace calculated_item_random_bonus {

constexpr const char* LogTag = "CalculatedItemRandomBonus";

void ResetHook()
{
    GameExtensionInstance::onRandomCharacterStats = nullptr;
}

const Engine::ProcessReset::Registration registration{"CalculatedItemRandomBonus hook", &ResetHook};

/// The list shuffle of the shared draws: for each index but the last, one bounded draw in [index, count).
template <class T>
void ShuffleInPlace(T* items, std::int32_t count, Engine::SeededRandom& random)
{
    // Zero or one item takes no draw from the generator, so such a list does not shift later
    // draws.
    if (count <= 1)
        return;
    // Ten items cost nine draws, the first in [0, 10) and the last in [8, 10). A draw that picks
    // the index itself swaps nothing but still counts as a draw.
    for (std::int32_t i = 0; i < count - 1; ++i) {
        const std::int32_t j = random.Next(i, count);
        std::swap(items[i], items[j]);
    }
}

/// Visit order of a category's entries, reused by every build (builds never nest).
std::vector<std::int32_t>& RandomIndexes()
{
    // Keeps its capacity between uses. Its contents belong to the category being drawn, and
    // DrawEntries refills it before each shuffle.
    static std::vector<std::int32_t> indexes;
    return indexes;
}

using StatDrawer = bool (*)(const RandomCharacterStats& settings, Engine::SeededRandom& random, CharacterStats& stats);

// One drawer per stat: the apply roll, then (only when applied) the value, which replaces the stat.
#define KORVANE_RANDOM_STAT_DRAWER(Name, stem)                                                          \
    bool RandomCharacterStats##Name(const RandomCharacterStats& settings, Engine::SeededRandom& random, \
                                    CharacterStats& stats)                                              \
    {                                                                                                   \
        if (!settings.Apply##Name(random))                                                              \
            return false;                                                                               \
        stats.stem = settings.GetRandomed##Name(random);                                                \
        return true;                                                                                    \
    }
// The list order here is also the order of the table below, which is the draw order for version 0
// and the starting order of the shuffle for later versions; reordering the list changes existing
// bonuses. The table is sized 29, so a longer list fails to compile and a shorter one would leave
// null pointers at its end.
KORVANE_RANDOM_CHARACTER_STATS(KORVANE_RANDOM_STAT_DRAWER)
#undef KORVANE_RANDOM_STAT_DRAWER

#define KORVANE_RANDOM_STAT_DRAWER_ENTRY(Name, stem) &RandomCharacterStats##Name,
constexpr std::array<StatDrawer, 29> StatDrawers{KORVANE_RANDOM_CHARACTER_STATS(KORVANE_RANDOM_STAT_DRAWER_ENTRY)};
#undef KORVANE_RANDOM_STAT_DRAWER_ENTRY

}  // namespace calculated_item_random_bonus

CalculatedItemRandomBonus::CalculatedItemRandomBonus() = default;

CalculatedItemRandomBonus::CalculatedItemRandomBonus(const Engine::Ref<IEquipmentItem>& item, std::int32_t level,
                                                     std::int32_t randomSeed, std::uint8_t version)
{
    Build(item, level, randomSeed, version);
}

// Empties the result tables but not the key, the limit or the applied count, which Build resets on
// its own.
void CalculatedItemRandomBonus::Clear()
{
    _cacheIncreaseStats = CharacterStats{};
    _cacheIncreaseStatsRate = CharacterStats{};
    _cacheIncreaseAttributes.clear();
    _cacheIncreaseAttributesRate.clear();
    _cacheIncreaseResistances.clear();
    _cacheIncreaseArmors.clear();
    _cacheIncreaseArmorsRate.clear();
    _cacheIncreaseDamages.clear();
    _cacheIncreaseDamagesRate.clear();
    _cacheIncreaseSkills.clear();
}

// A limit of 0 or below means no limit. With a limit of 3, the answer turns true at the third
// applied bonus and stays true if a hook pushes the count higher.
bool CalculatedItemRandomBonus::IsReachedMaxRandomStatsAmount() const
{
    return _maxRandomStatsAmount >= 1 && _appliedAmount >= _maxRandomStatsAmount;
}

void CalculatedItemRandomBonus::Build(const Engine::Ref<IEquipmentItem>& item, std::int32_t level,
                                      std::int32_t randomSeed, std::uint8_t version)
{
    // A null item never matches and so always clears the tables below.
    if (_item && item && _itemDataId == item->DataId() && _level == level && _randomSeed == randomSeed &&
        _version == version)
        return;
    _item = item;
    _itemDataId = item ? item->DataId() : 0;
    _level = level;
    _randomSeed = randomSeed;
    _version = version;
    // Reset before the null check, so a build with no item also ends with no limit and nothing
    // applied.
    _appliedAmount = 0;
    _maxRandomStatsAmount = 0;
    Clear();
    if (!item)
        return;

    const ItemRandomBonus& settings = item->RandomBonus();
    _maxRandomStatsAmount = settings.maxRandomStatsAmount;
    // A fresh generator for each build: the category shuffle, entry shuffles, apply rolls and
    // values all come from it in sequence, so one extra draw anywhere changes what follows.
    Engine::SeededRandom random(randomSeed);
    // The starting order feeds the shuffle and is therefore part of the result. The last two
    // categories must stay last, because version 0 uses just the first eight.
    std::array<Drawer, 10> drawers{Drawer::AttributeAmounts, Drawer::AttributeAmountRates, Drawer::ResistanceAmounts,
                                   Drawer::ArmorAmounts,     Drawer::DamageAmounts,        Drawer::SkillLevels,
                                   Drawer::CharacterStats,   Drawer::CharacterStatsRate,   Drawer::ArmorAmountRates,
                                   Drawer::DamageAmountRates};
    // Version 0 spends seven draws on the shuffle and never reaches the armor and damage rates;
    // other versions spend nine and can reach all ten.
    const std::int32_t count = version != 0 ? 10 : 8;
    calculated_item_random_bonus::ShuffleInPlace(drawers.data(), count, random);
    for (std::int32_t i = 0; i < count; ++i) {
        // With a limit of 3, two attributes and one resistance already applied end the build here,
        // and the remaining categories give nothing.
        if (IsReachedMaxRandomStatsAmount())
            break;
        Run(drawers[static_cast<std::size_t>(i)], random, settings);
    }
}

// Each visited entry makes its apply roll and then, if it passes, `drawOne` takes the value from
// the same generator. That interleaving fixes the draw sequence, so rolls and values cannot be
// split into two passes.
template <class Entry, class DrawOne>
void CalculatedItemRandomBonus::DrawEntries(const std::vector<Entry>& entries, Engine::SeededRandom& random,
                                            DrawOne drawOne)
{
    // An empty category leaves the generator where it was.
    if (entries.empty())
        return;
    const std::int32_t count = static_cast<std::int32_t>(entries.size());
    std::vector<std::int32_t>& indexes = calculated_item_random_bonus::RandomIndexes();
    const bool shuffled = _version >= 2;
    if (shuffled) {
        // The list is shared, so it still holds the indexes of the last shuffled category.
        indexes.clear();
        for (std::int32_t i = 0; i < count; ++i)
            indexes.push_back(i);
        // The whole visit order is drawn before the first apply roll: four entries cost three
        // draws here.
        calculated_item_random_bonus::ShuffleInPlace(indexes.data(), count, random);
    }
    for (std::int32_t i = 0; i < count; ++i) {
        // With three entries and indexes of 2, 0, 1, the third entry is visited first. Below
        // version 2 the order of the settings is used.
        const Entry& entry = entries[static_cast<std::size_t>(shuffled ? indexes[static_cast<std::size_t>(i)] : i)];
        // A failed roll draws no value and does not count towards the limit.
        if (!entry.Apply(random))
            continue;
        if (!drawOne(entry))
            continue;
        ++_appliedAmount;
        // Ends the category midway: with a limit of 3 and two bonuses applied earlier, the first
        // entry applied here is the last, and the others are not even rolled.
        if (_maxRandomStatsAmount > 0 && _appliedAmount >= _maxRandomStatsAmount)
            return;
    }
}

// Pairs each category with its settings list and its result table. The lambdas hold the generator
// by reference, so the value of an entry is drawn from the build's own sequence; a copy would
// repeat draws.
void CalculatedItemRandomBonus::Run(Drawer drawer, Engine::SeededRandom& random, const ItemRandomBonus& settings)
{
    switch (drawer) {
        case Drawer::AttributeAmounts:
            DrawEntries(settings.randomAttributeAmounts, random, [&](const AttributeRandomAmount& entry) {
                GameDataHelpers::CombineAttributes(_cacheIncreaseAttributes,
                                                   GameDataHelpers::ToKeyValuePair(entry.GetRandomedAmount(random), 1));
                return true;
            });
            break;
        // Rates use the same entry type as the flat amounts, and differ just in the list read and
        // the table filled.
        case Drawer::AttributeAmountRates:
            DrawEntries(settings.randomAttributeAmountRates, random, [&](const AttributeRandomAmount& entry) {
                GameDataHelpers::CombineAttributes(_cacheIncreaseAttributesRate,
                                                   GameDataHelpers::ToKeyValuePair(entry.GetRandomedAmount(random), 1));
                return true;
            });
            break;
        case Drawer::ResistanceAmounts:
            DrawEntries(settings.randomResistanceAmounts, random, [&](const ResistanceRandomAmount& entry) {
                GameDataHelpers::CombineResistances(
                    _cacheIncreaseResistances, GameDataHelpers::ToKeyValuePair(entry.GetRandomedAmount(random), 1));
                return true;
            });
            break;
        case Drawer::ArmorAmounts:
            DrawEntries(settings.randomArmorAmounts, random, [&](const ArmorRandomAmount& entry) {
                GameDataHelpers::CombineArmors(_cacheIncreaseArmors,
                                               GameDataHelpers::ToKeyValuePair(entry.GetRandomedAmount(random), 1));
                return true;
            });
            break;
        case Drawer::ArmorAmountRates:
            DrawEntries(settings.randomArmorAmountRates, random, [&](const ArmorRandomAmount& entry) {
                GameDataHelpers::CombineArmors(_cacheIncreaseArmorsRate,
                                               GameDataHelpers::ToKeyValuePair(entry.GetRandomedAmount(random), 1));
                return true;
            });
            break;
        case Drawer::DamageAmounts:
            DrawEntries(settings.randomDamageAmounts, random, [&](const DamageRandomAmount& entry) {
                GameDataHelpers::CombineDamages(_cacheIncreaseDamages,
                                                GameDataHelpers::ToKeyValuePair(entry.GetRandomedAmount(random), 1), 1);
                return true;
            });
            break;
        case Drawer::DamageAmountRates:
            DrawEntries(settings.randomDamageAmountRates, random, [&](const DamageRandomAmount& entry) {
                GameDataHelpers::CombineDamages(_cacheIncreaseDamagesRate,
                                                GameDataHelpers::ToKeyValuePair(entry.GetRandomedAmount(random), 1), 1);
                return true;
            });
            break;
        case Drawer::SkillLevels:
            DrawEntries(settings.randomSkillLevels, random, [&](const SkillRandomLevel& entry) {
                // Bad settings must not end the whole stat computation: the entry is reported and left out after its
                // apply roll, so that the draws of every valid entry stay where they are.
                if (entry.minLevel > entry.maxLevel) {
                    Engine::Log::Error(calculated_item_random_bonus::LogTag,
                                       "Random skill level of item {} has a minimum {} above its maximum {}; skipped",
                                       _itemDataId, entry.minLevel, entry.maxLevel);
                    // Not counted as applied, so a skipped entry does not use up the limit. Equal
                    // minimum and maximum pass the check above.
                    return false;
                }
                GameDataHelpers::CombineSkills(_cacheIncreaseSkills,
                                               GameDataHelpers::ToKeyValuePair(entry.GetRandomedAmount(random), 1));
                return true;
            });
            break;
        // Stats come as one settings object with a roll per stat instead of a list of entries, so
        // they bypass DrawEntries. One such category can add up to 29 to the applied count.
        case Drawer::CharacterStats:
            RandomCharacterStats(random, settings, false);
            break;
        case Drawer::CharacterStatsRate:
            RandomCharacterStats(random, settings, true);
            break;
    }
}

// Works on a copy of the flat or rate stats, lets the hook adjust it, and writes it back at the
// end.
void CalculatedItemRandomBonus::RandomCharacterStats(Engine::SeededRandom& random, const ItemRandomBonus& settings,
                                                     bool isRate)
{
    using calculated_item_random_bonus::StatDrawer;
    CharacterStats stats = isRate ? _cacheIncreaseStatsRate : _cacheIncreaseStats;
    // The qualified name is needed because the method of the same name hides the type inside this
    // class.
    const Korvane::RandomCharacterStats& statSettings =
        isRate ? settings.randomCharacterStatsRate : settings.randomCharacterStats;
    // A copy, since the shuffle must start from the fixed table order in every call.
    std::array<StatDrawer, 29> drawers = calculated_item_random_bonus::StatDrawers;
    // Costs 28 draws before the first stat is rolled; version 0 takes none and keeps the table
    // order.
    if (_version != 0)
        calculated_item_random_bonus::ShuffleInPlace(drawers.data(), static_cast<std::int32_t>(drawers.size()), random);
    for (StatDrawer drawer : drawers) {
        // Checked before each stat, so a limit reached here or in an earlier category stops
        // further rolls.
        if (IsReachedMaxRandomStatsAmount())
            break;
        if (drawer(statSettings, random, stats))
            ++_appliedAmount;
    }
    // Runs even when the limit cut the loop short. Draws it takes from the generator shift those
    // of later categories, and a count it raises to the limit keeps the remaining categories from
    // running.
    if (GameExtensionInstance::onRandomCharacterStats)
        GameExtensionInstance::onRandomCharacterStats(random, settings, isRate, stats, _appliedAmount);
    (isRate ? _cacheIncreaseStatsRate : _cacheIncreaseStats) = stats;
}

}  // namespace Korvane
