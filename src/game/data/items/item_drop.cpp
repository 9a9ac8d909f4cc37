/*
 * Decides which items drop, and at what level and amount, from chance entries and weighted tables.
 * A manager pools its own entries with those of its shared tables, splits them into certain and
 * uncertain ones, and on each draw works through certain entries, chance entries and weighted
 * tables until a random target count is reached. Results leave through a callback, one call per
 * drop. The pooled lists are built once and then reshuffled in place, so their order carries no
 * meaning between draws. Rewards travel separately, as a data id with level, amount and seed.
 */
#include "game/data/items/item_drop.h"

#include "engine/base/binary.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/core/generic_utils_scene.h"
#include "game/core/weighted_randomizer.h"
#include "game/data/items/base_item.h"
#include "game/data/world/map_info.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace Korvane {

namespace ItemDropDetail {

// Guarantees 1 <= min <= max whatever is stored. The maximum is fixed first because the minimum
// may fall back to it: (0, 0) gives 1 to 1, (5, 3) gives 5 to 5, (0, 10) gives 10 to 10 and (2,
// 10) stays as it is.
void NormalisedBounds(std::int32_t storedMin, std::int32_t storedMax, std::int32_t& min, std::int32_t& max)
{
    max = storedMax < 1 ? 1 : storedMax;
    if (max < storedMin)
        max = storedMin;
    min = storedMin > 0 ? storedMin : max;
}

/// Uniform in [min, max], both included.
std::int32_t InclusiveDraw(std::int32_t min, std::int32_t max)
{
    // Range leaves out its upper bound, and max + 1 would overflow at the largest 32-bit value.
    // The window is moved down by one instead and the result moved back up: for min 1 it draws 0
    // to 2147483646 and returns 1 to 2147483647. Taking 1 from min cannot underflow, because
    // normalised bounds start at 1.
    if (max == std::numeric_limits<std::int32_t>::max()) {
        if (min == max)
            return max;
        const std::int32_t drawn = Engine::Random::Range(min - 1, max);
        return drawn + 1;
    }
    return Engine::Random::Range(min, max + 1);
}

bool IsUsable(const ItemDrop& entry)
{
    return entry.item && entry.maxAmount >= 1 && entry.dropRate > 0;
}

bool Excluded(const BaseMapInfo* currentMap, const Engine::Ref<BaseItem>& item)
{
    // A null map excludes nothing.
    return currentMap != nullptr && currentMap->ExcludeItemFromDropping(item);
}

}  // namespace ItemDropDetail

void ItemDrop::GetMinMaxLevel(std::int32_t& min, std::int32_t& max) const
{
    ItemDropDetail::NormalisedBounds(minLevel, maxLevel, min, max);
}

void ItemDrop::GetMinMaxAmount(std::int32_t& min, std::int32_t& max) const
{
    ItemDropDetail::NormalisedBounds(minAmount, maxAmount, min, max);
}

std::int32_t ItemDrop::GetRandomedLevel() const
{
    std::int32_t min, max;
    GetMinMaxLevel(min, max);
    // Stored bounds 2 and 4 can give 2, 3 or 4.
    return ItemDropDetail::InclusiveDraw(min, max);
}

std::int32_t ItemDrop::GetRandomedAmount() const
{
    std::int32_t min, max;
    GetMinMaxAmount(min, max);
    return ItemDropDetail::InclusiveDraw(min, max);
}

void ItemRandomByWeight::GetMinMaxLevel(std::int32_t& min, std::int32_t& max) const
{
    ItemDropDetail::NormalisedBounds(minLevel, maxLevel, min, max);
}

void ItemRandomByWeight::GetMinMaxAmount(std::int32_t& min, std::int32_t& max) const
{
    ItemDropDetail::NormalisedBounds(minAmount, maxAmount, min, max);
}

std::int32_t ItemRandomByWeight::GetRandomedLevel() const
{
    std::int32_t min, max;
    GetMinMaxLevel(min, max);
    // The upper bound is passed as it is, so stored bounds 2 and 4 give 2 or 3 here, while an
    // ItemDrop with the same numbers can also give 4.
    return Engine::Random::Range(min, max);
}

std::int32_t ItemRandomByWeight::GetRandomedAmount() const
{
    std::int32_t min, max;
    GetMinMaxAmount(min, max);
    return Engine::Random::Range(min, max);
}

bool ItemRandomByWeight::operator==(const ItemRandomByWeight& other) const
{
    return item == other.item && minLevel == other.minLevel && maxLevel == other.maxLevel &&
           minAmount == other.minAmount && maxAmount == other.maxAmount && randomWeight == other.randomWeight;
}

std::size_t ItemRandomByWeightHash::operator()(const ItemRandomByWeight& entry) const
{
    // Covers the same six fields as operator==, as the map needs: equal entries must hash alike. A
    // field added to one has to be added to the other.
    std::size_t hash = entry.item ? std::hash<std::int64_t>()(entry.item.InstanceId()) : 0;
    for (const std::int32_t value :
         {entry.minLevel, entry.maxLevel, entry.minAmount, entry.maxAmount, entry.randomWeight})
        hash = hash * 31 + std::hash<std::int32_t>()(value);
    return hash;
}

const ItemRandomByWeightMap& ItemRandomByWeightTable::CacheRandomItems()
{
    if (!_cacheRandomItems) {
        _cacheRandomItems.emplace();
        for (const ItemRandomByWeight& entry : randomItems) {
            // An entry without an item acts as a chance of nothing: beside an item of weight 1, an
            // empty entry of weight 3 leaves the item one draw in four.
            if (entry.randomWeight > 0)
                _cacheRandomItems->insert_or_assign(entry, entry.randomWeight);
        }
    }
    return *_cacheRandomItems;
}

void ItemRandomByWeightTable::RandomItem(const OnDropItemDelegate& onRandomItem, std::int32_t seed,
                                         const std::set<std::int32_t>* excludeItemDataIds)
{
    const ItemRandomByWeightMap& cache = CacheRandomItems();
    ItemRandomByWeight drawn;
    // The exclusions go into a temporary map, so the memo stays whole for later calls. The copy
    // also leaves out entries without an item, which shifts the odds: a draw under an exclusion
    // set yields nothing just when no entry is left.
    if (excludeItemDataIds != nullptr && !excludeItemDataIds->empty() && cache.size() > 1) {
        ItemRandomByWeightMap filtered;
        for (const auto& [entry, weight] : cache) {
            if (entry.item && !excludeItemDataIds->contains(entry.item->DataId()))
                filtered.insert_or_assign(entry, weight);
        }
        drawn = WeightedRandomizer<ItemRandomByWeight, ItemRandomByWeightHash>::From(filtered).TakeOne(seed);
    } else {
        drawn = WeightedRandomizer<ItemRandomByWeight, ItemRandomByWeightHash>::From(cache).TakeOne(seed);
    }
    // Reached with no item when an empty entry was picked or there was nothing to pick from; the
    // callback is then not called, and callers that count drops rely on that.
    if (!drawn.item)
        return;
    const std::int32_t level = drawn.GetRandomedLevel();
    const std::int32_t amount = drawn.GetRandomedAmount();
    if (onRandomItem)
        onRandomItem(drawn.item, level, amount);
}

const std::vector<ItemDrop>& ItemDropManager::CacheRandomItems()
{
    if (!_cacheRandomItems) {
        std::vector<ItemDrop> entries;
        for (const ItemDrop& entry : randomItems) {
            if (ItemDropDetail::IsUsable(entry))
                entries.push_back(entry);
        }
        for (const Engine::Ref<ItemDropTable>& table : itemDropTables) {
            if (!table)
                continue;
            for (const ItemDrop& entry : table->randomItems) {
                if (ItemDropDetail::IsUsable(entry))
                    entries.push_back(entry);
            }
        }
        // Sets the order of the returned list only; the draw shuffles its own two lists before
        // using them.
        std::sort(entries.begin(), entries.end(),
                  [](const ItemDrop& a, const ItemDrop& b) { return a.dropRate > b.dropRate; });
        // Needed because ProceedDropTest resets the memo alone: without the clearing, a rebuild
        // would append a second copy of each entry to both lists.
        _certainDropItems.clear();
        _uncertainDropItems.clear();
        // A rate of exactly 1 counts as certain, 0.99 as uncertain. Certain entries are not rolled
        // for and ignore the rate multiplier.
        for (const ItemDrop& entry : entries)
            (entry.dropRate >= 1 ? _certainDropItems : _uncertainDropItems).push_back(entry);
        _cacheRandomItems = std::move(entries);
    }
    return *_cacheRandomItems;
}

const std::vector<Engine::Ref<ItemRandomByWeightTable>>& ItemDropManager::CacheItemRandomByWeightTables()
{
    if (!_cacheItemRandomByWeightTables)
        _cacheItemRandomByWeightTables = itemRandomByWeightTables;
    return *_cacheItemRandomByWeightTables;
}

void ItemDropManager::RandomItems(const OnDropItemDelegate& onRandomItem, float rate)
{
    RandomItems(onRandomItem, rate, BaseGameNetworkManager::CurrentMapInfo().Get());
}

void ItemDropManager::RandomItems(const OnDropItemDelegate& onRandomItem, float rate, const BaseMapInfo* currentMap)
{
    // Must come before the two split lists are read, since this call is what fills them. The
    // callback must not draw from this same manager, because that would reshuffle the lists while
    // they are being walked.
    const std::vector<ItemDrop>& cache = CacheRandomItems();
    CacheItemRandomByWeightTables();
    std::vector<Engine::Ref<ItemRandomByWeightTable>>& tables = *_cacheItemRandomByWeightTables;
    if (cache.empty() && tables.empty())
        return;

    std::int32_t count = 0;
    // With the default bounds 1 and 5 the target is 1 to 4. When the minimum exceeds the maximum,
    // the minimum is the target.
    const std::int32_t target =
        minDropItems <= maxDropItems ? Engine::Random::Range(minDropItems, maxDropItems) : minDropItems;
    // Counts the drop even without a callback, so the loops still advance towards the target.
    const auto report = [&](const ItemDrop& entry) {
        if (onRandomItem)
            onRandomItem(entry.item, entry.GetRandomedLevel(), entry.GetRandomedAmount());
        ++count;
    };

    // Matters when there are more certain entries than the target: with six of them and a target
    // of 3, a random three drop.
    GenericUtils::Shuffle(_certainDropItems);
    for (const ItemDrop& entry : _certainDropItems) {
        if (count >= target)
            break;
        if (ItemDropDetail::Excluded(currentMap, entry.item))
            continue;
        report(entry);
    }
    if (count >= target)
        return;

    // A draw whose remaining entries can never drop (all excluded, all chances at 0, weighted tables without an
    // item) must end: such entries are left out of the test, and the repetitions are bounded as well.
    bool canAdd = false;
    // A multiplier of 0 rules out all chance entries here, leaving only the weighted tables to
    // justify further rounds.
    for (const ItemDrop& entry : _uncertainDropItems)
        canAdd = canAdd || (entry.dropRate * rate > 0 && !ItemDropDetail::Excluded(currentMap, entry.item));
    for (const Engine::Ref<ItemRandomByWeightTable>& table : tables) {
        if (!table)
            continue;
        for (const auto& [entry, weight] : table->CacheRandomItems())
            canAdd = canAdd || static_cast<bool>(entry.item);
    }
    if (!canAdd)
        return;

    // Each round gives the chance entries a fresh roll, so one entry can drop once per round and
    // several times per draw. With very low rates the cap can end the draw below the target.
    for (int round = 0; round < MaxDropRounds && count < target; ++round) {
        GenericUtils::Shuffle(_uncertainDropItems);
        for (const ItemDrop& entry : _uncertainDropItems) {
            if (count >= target)
                break;
            const float value = Engine::Random::Value();
            // The multiplier scales the threshold: a dropRate of 0.2 with rate 2 passes for values
            // up to 0.4.
            if (value <= entry.dropRate * rate && !ItemDropDetail::Excluded(currentMap, entry.item))
                report(entry);
        }
        if (count >= target)
            break;
        GenericUtils::Shuffle(tables);
        for (const Engine::Ref<ItemRandomByWeightTable>& table : tables) {
            if (count >= target)
                break;
            if (!table)
                continue;
            // Each table gives at most one drop per round. The wrapping callback is there to
            // count, and it runs only if an item was picked.
            table->RandomItem(
                [&](const Engine::Ref<BaseItem>& item, std::int32_t level, std::int32_t amount) {
                    if (onRandomItem)
                        onRandomItem(item, level, amount);
                    ++count;
                },
                0, nullptr);
        }
    }
}

void ItemDropManager::PrepareRelatesData()
{
    // Builds the pooled memo as a side effect, so entries changed after registration do not reach
    // later draws by themselves.
    GameInstance::AddItems(CacheRandomItems());
    for (const Engine::Ref<ItemRandomByWeightTable>& table : itemRandomByWeightTables) {
        if (table)
            GameInstance::AddItems(table->randomItems);
    }
}

void ItemDropManager::ProceedDropTest(std::int32_t dropTestRound)
{
    static constexpr std::string_view tag = "ItemDropManager";
    // Makes the first test draw rebuild the pooled entries from the lists as they stand now.
    _cacheRandomItems.reset();
    tsl::ordered_map<Engine::Ref<BaseItem>, std::int64_t, GameDataKeyHash, GameDataKeyEqual> totals;
    Engine::Log::Info(tag, "== Start Drop Test == ");
    for (std::int32_t round = 1; round <= dropTestRound; ++round) {
        Engine::Log::Info(tag, "=== Drop Test Round {} ===", round);
        int drop = 0;
        // Goes through the virtual overload, so a derived manager's own draw is what gets tested,
        // here with chances unscaled.
        RandomItems(
            [&](const Engine::Ref<BaseItem>& item, std::int32_t level, std::int32_t amount) {
                Engine::Log::Info(tag, "==== Drop #{} - {}, Lv.{}, Amt.{} ====", drop++, item->ToString(), level,
                                  amount);
                if (auto found = totals.find(item); found != totals.end())
                    found.value() += amount;
                else
                    totals.insert({item, amount});
            },
            1);
    }
    Engine::Log::Info(tag, "== End Drop Test, Summary ==");
    for (const auto& [item, total] : totals)
        Engine::Log::Info(tag, "=== Total Drop {}, Amt.{} ===", item->ToString(), total);
}

void RewardedItem::SetItemByDataId(std::int32_t dataId)
{
    const auto found = GameInstance::Items().find(dataId);
    // An unknown id clears the item rather than keeping the previous one.
    item = found != GameInstance::Items().end() ? found->second : Engine::Ref<BaseItem>();
}

void RewardedItem::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(item ? item->DataId() : 0);
    writer.PutPackedInt(level);
    writer.PutPackedInt(amount);
    writer.PutPackedInt(randomSeed);
}

void RewardedItem::Deserialize(Engine::BinaryReader& reader)
{
    // Reads in the order Serialize writes. An id that is not registered leaves no item, but the
    // other three values are still read, so the reader stays aligned for what follows.
    SetItemByDataId(reader.GetPackedInt());
    level = reader.GetPackedInt();
    amount = reader.GetPackedInt();
    randomSeed = reader.GetPackedInt();
}

DESCRIBE_RECORD(ItemDrop, FIELDS(item, minLevel, maxLevel, minAmount, maxAmount, dropRate));
DESCRIBE_RECORD(ItemRandomByWeight, FIELDS(item, minLevel, maxLevel, minAmount, maxAmount, randomWeight));
DESCRIBE(ItemDropTable, Engine::DataAsset, FIELDS(randomItems, randomCurrencies));
DESCRIBE(ItemRandomByWeightTable, Engine::DataAsset, FIELDS(randomItems));
// The memo and the split lists are left out of the described fields, being derived from the
// authored ones.
DESCRIBE_RECORD(ItemDropManager,
                FIELDS(randomItems, itemDropTables, itemRandomByWeightTables, minDropItems, maxDropItems));
DESCRIBE_RECORD(RewardedItem, FIELDS(item, level, amount, randomSeed));

}  // namespace Korvane
