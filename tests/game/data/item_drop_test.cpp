/*
 * Tests the loot code: normalising of level and amount ranges, the drop manager's staged draw,
 * weighted tables, the drop test log, the network form of a reward and the contents of reward
 * boxes. A manager gathers entries from its own list and its tables, draws until a target count is
 * met or nothing more can drop, and reports each drop through a delegate. The helpers here build
 * entries and record those reports. Map exclusions can come from an argument or from the
 * process-wide current map, which a test must reset after setting it.
 */
#include "game/data/items/item_drop.h"
#include "engine/base/binary.h"
#include "engine/base/random.h"
#include "game/character/character_item.h"
#include "game/data/items/usable_items.h"
#include "game/data/world/map_info.h"
#include "game/network/base_game_network_manager.h"
#include "world_fixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Korvane;

class ItemDropTest : public Korvane::Testing::DataTest {
protected:
    struct Drop {
        std::string item;
        std::int32_t level;
        std::int32_t amount;
    };

    // The returned delegate refers to the caller's vector, which must outlive it, and reads the id
    // without a null check, so it relies on being given a real item.
    static OnDropItemDelegate Collect(std::vector<Drop>& drops)
    {
        return [&drops](const Engine::Ref<BaseItem>& item, std::int32_t level, std::int32_t amount) {
            drops.push_back({item->Id(), level, amount});
        };
    }

    // Fields not named here keep their defaults. A maxAmount of 0 makes an entry that the manager
    // leaves out.
    static ItemDrop Entry(Engine::Ref<BaseItem> item, float dropRate, std::int32_t maxAmount = 1)
    {
        ItemDrop entry;
        entry.item = std::move(item);
        entry.dropRate = dropRate;
        entry.maxAmount = maxAmount;
        return entry;
    }
};

TEST_F(ItemDropTest, BoundsAreNormalisedAndDrawnInclusiveOrExclusiveByKind)
{
    struct Case {
        std::int32_t storedMin, storedMax, min, max;
    };
    // A minimum of 0 takes the maximum, so 0..5 becomes 5..5. A maximum below the minimum is
    // raised, so 2..1 becomes 2..2. When both are below 1, as with -4..-2, the result is 1..1.
    const Case cases[] = {{0, 0, 1, 1}, {0, 5, 5, 5}, {2, 1, 2, 2}, {1, 3, 1, 3}, {-4, -2, 1, 1}};
    for (const Case& test : cases) {
        ItemDrop drop;
        drop.minLevel = test.storedMin;
        drop.maxLevel = test.storedMax;
        std::int32_t min = 0, max = 0;
        drop.GetMinMaxLevel(min, max);
        EXPECT_EQ(min, test.min) << test.storedMin << ".." << test.storedMax;
        EXPECT_EQ(max, test.max) << test.storedMin << ".." << test.storedMax;
    }
    ItemDrop inclusive;
    inclusive.minAmount = 1;
    inclusive.maxAmount = 3;
    ItemRandomByWeight exclusive;
    exclusive.minAmount = 1;
    exclusive.maxAmount = 3;
    std::set<std::int32_t> inclusiveSeen, exclusiveSeen;
    // The same bounds of 1..3 go to both kinds. ItemDrop can return 3, while ItemRandomByWeight
    // stops at 2, so the two are not interchangeable.
    for (int i = 0; i < 400; ++i) {
        inclusiveSeen.insert(inclusive.GetRandomedAmount());
        exclusiveSeen.insert(exclusive.GetRandomedAmount());
    }
    EXPECT_EQ(inclusiveSeen, (std::set<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(exclusiveSeen, (std::set<std::int32_t>{1, 2}));
    ItemRandomByWeight upperOnly;
    upperOnly.maxLevel = 5;
    // The unset minimum takes the value 5, and equal bounds return that value even though the
    // upper end is otherwise excluded.
    EXPECT_EQ(upperOnly.GetRandomedLevel(), 5);
}

TEST_F(ItemDropTest, TheMemoSplitsCertainAndChanceEntriesAndSkipsUnusableOnes)
{
    ItemDropManager manager;
    const Engine::Ref<ItemDropTable> table = Engine::DataAsset::Create<ItemDropTable>("shared");
    table->randomItems = {Entry(MakeItem("cloth"), 0.5f), Entry(MakeItem("none"), 0.5f, 0)};
    manager.randomItems = {Entry(MakeItem("can"), 1), Entry({}, 1), Entry(MakeItem("zero"), 0)};
    // The null table is passed over. Of the five entries, two remain: one has an amount of 0, one
    // has no item and one has a rate of 0.
    manager.itemDropTables = {table, {}};
    const std::vector<ItemDrop>& cache = manager.CacheRandomItems();
    ASSERT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache[0].item->Id(), "can");
    EXPECT_EQ(cache[1].item->Id(), "cloth");
}

TEST_F(ItemDropTest, DrawsStopAtTheTargetAndEndWhenNothingMoreCanDrop)
{
    ItemDropManager manager;
    manager.randomItems = {Entry(MakeItem("can"), 1, 2)};
    // Equal limits fix the target, so the number of drops does not depend on a roll.
    manager.minDropItems = 3;
    manager.maxDropItems = 3;
    std::vector<Drop> drops;
    manager.RandomItems(Collect(drops), 1);
    ASSERT_EQ(drops.size(), 1u) << "one certain entry and a target of 3 gives one drop, and the draw ends";
    EXPECT_EQ(drops[0].item, "can");

    ItemDropManager none;
    none.randomItems = {Entry(MakeItem("can"), 1)};
    none.minDropItems = none.maxDropItems = 0;
    drops.clear();
    none.RandomItems(Collect(drops), 1);
    EXPECT_TRUE(drops.empty());

    ItemDropManager chance;
    chance.randomItems = {Entry(MakeItem("bottle"), 0.5f)};
    chance.minDropItems = chance.maxDropItems = 2;
    drops.clear();
    chance.RandomItems(Collect(drops), 0);
    EXPECT_TRUE(drops.empty()) << "a rate of 0 leaves nothing that can drop";
    drops.clear();
    // The rate multiplies each entry's chance, here 0.5 * 2 = 1. The one entry fills both places,
    // so a chance entry can repeat, unlike the certain entry above, which was given once for a
    // target of 3.
    chance.RandomItems(Collect(drops), 2);
    EXPECT_EQ(drops.size(), 2u) << "a rate of 2 makes a 0.5 chance certain";
}

TEST_F(ItemDropTest, TheMapExcludesItemsInTheFirstTwoStagesOnly)
{
    const Engine::Ref<Testing::FixtureItem> ring = MakeItem("ring");
    const Engine::Ref<Testing::FixtureItem> can = MakeItem("can");
    const Engine::Ref<MapInfo> map = Make<MapInfo>("town", "town");
    map->excludeItems = {ring};
    ItemDropManager manager;
    // Ring appears both as a certain and as a chance entry, so the exclusion has to hold in both
    // stages for can to be the sole drop.
    manager.randomItems = {Entry(ring, 1), Entry(ring, 0.9f), Entry(can, 1)};
    manager.minDropItems = manager.maxDropItems = 2;
    std::vector<Drop> drops;
    manager.RandomItems(Collect(drops), 1, map.Get());
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].item, "can");
    drops.clear();
    // An explicit nullptr turns the exclusions off, so the two certain entries fill the target of
    // 2. This differs from leaving the argument out, which is tried below.
    manager.RandomItems(Collect(drops), 1, nullptr);
    EXPECT_EQ(drops.size(), 2u);

    // Without a map given, the map this process plays applies.
    BaseGameNetworkManager::SetCurrentMapInfo(map);
    drops.clear();
    manager.RandomItems(Collect(drops), 1);
    // The current map is reset before the assertion, because a failing ASSERT leaves the test at
    // once and the map would stay set for later tests.
    BaseGameNetworkManager::SetCurrentMapInfo({});
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].item, "can");
    drops.clear();
    manager.RandomItems(Collect(drops), 1);
    EXPECT_EQ(drops.size(), 2u);

    const Engine::Ref<ItemRandomByWeightTable> weighted = Engine::DataAsset::Create<ItemRandomByWeightTable>("w");
    weighted->randomItems = {ItemRandomByWeight{ring, 1, 1, 1, 1, 10}};
    ItemDropManager weightedOnly;
    weightedOnly.itemRandomByWeightTables = {weighted};
    weightedOnly.minDropItems = weightedOnly.maxDropItems = 1;
    drops.clear();
    // The map excludes ring, yet the weighted stage still delivers it.
    weightedOnly.RandomItems(Collect(drops), 1, map.Get());
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].item, "ring");
}

TEST_F(ItemDropTest, AWeightedTableOfOneEntryIgnoresItsExclusions)
{
    const Engine::Ref<Testing::FixtureItem> ring = MakeItem("ring");
    const Engine::Ref<ItemRandomByWeightTable> table = Engine::DataAsset::Create<ItemRandomByWeightTable>("t");
    // The last number is the weight. The entry with weight 0 is left out, so the table has a
    // single candidate, and that one is given even though its id is excluded below.
    table->randomItems = {ItemRandomByWeight{ring, 1, 1, 1, 1, 3}, ItemRandomByWeight{ring, 1, 1, 1, 1, 0}};
    EXPECT_EQ(table->CacheRandomItems().size(), 1u);
    const std::set<std::int32_t> excluded = {ring->DataId()};
    std::vector<Drop> drops;
    table->RandomItem(Collect(drops), 0, &excluded);
    EXPECT_EQ(drops.size(), 1u);
}

TEST_F(ItemDropTest, TheDropTestLogsEveryRoundAndTheTotals)
{
    std::vector<std::string> lines;
    // The listener writes into a local vector, so it must be removed before that vector goes out
    // of scope. It is also removed before the comparison.
    const Engine::Log::ListenerId listener =
        Engine::Log::AddListener([&lines](Engine::LogLevel level, std::string_view, std::string_view text) {
            // Filtering by level keeps warnings and errors out of the list, which is compared line
            // by line.
            if (level == Engine::LogLevel::Info)
                lines.emplace_back(text);
        });
    ItemDropManager manager;
    ItemDrop can = Entry(MakeItem("can"), 1, 2);
    // Together with the maximum of 2 this fixes the amount, so two rounds give a total of 2 + 2 =
    // 4.
    can.minAmount = 2;
    manager.randomItems = {can};
    manager.minDropItems = manager.maxDropItems = 1;
    manager.ProceedDropTest(2);
    Engine::Log::RemoveListener(listener);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "== Start Drop Test == ", "=== Drop Test Round 1 ===", "==== Drop #0 - can, Lv.1, Amt.2 ====",
                         "=== Drop Test Round 2 ===", "==== Drop #0 - can, Lv.1, Amt.2 ====",
                         "== End Drop Test, Summary ==", "=== Total Drop can, Amt.4 ==="}));
}

TEST_F(ItemDropTest, ARewardedItemTravelsByDataId)
{
    const Engine::Ref<Testing::FixtureItem> can = MakeItem("can");
    const Engine::Ref<BaseItem> list[] = {can};
    // The receiving side gets a data id and finds the object in GameInstance, so the item has to
    // be registered before it is read. The second case shows that a missing item arrives as a
    // missing item.
    GameInstance::AddItems(list);
    for (const RewardedItem& sent : {RewardedItem{can, 2, 5, -77}, RewardedItem{{}, 1, 1, 9}}) {
        Engine::BinaryWriter writer;
        sent.Serialize(writer);
        Engine::BinaryReader reader(writer.Data());
        RewardedItem received;
        received.Deserialize(reader);
        EXPECT_TRUE(received.item == sent.item);
        EXPECT_EQ(received.level, sent.level);
        EXPECT_EQ(received.amount, sent.amount);
        EXPECT_EQ(received.randomSeed, sent.randomSeed);
        // Reading must consume exactly what was written; leftover bytes would shift whatever
        // follows in a longer message.
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST_F(ItemDropTest, ABoxRecordAlwaysGivesTheSameItemsAndItsBoundVariants)
{
    std::vector<Engine::Ref<BaseItem>> items;
    const Engine::Ref<ItemRandomByWeightTable> table = Engine::DataAsset::Create<ItemRandomByWeightTable>("loot");
    for (const char* name : {"can", "bottle", "bandage", "ammo", "cloth", "scrap"}) {
        items.push_back(MakeItem(name));
        // The weights are all equal, so the result depends on the order of the table and the
        // record's seed, not on one item being favoured.
        table->randomItems.push_back(ItemRandomByWeight{items.back(), 1, 1, 1, 1, 1});
    }
    const Engine::Ref<RandomRewardingItem> box = Make<RandomRewardingItem>("crate", "crate");
    box->rewardingItemsTable = table;
    box->maxDropAmount = 4;
    // The record gets nothing but an id, so no other property can influence the rewards.
    const auto picks = [&](const std::string& recordId) {
        CharacterItem record;
        record.id = recordId;
        std::vector<std::string> names;
        for (const ItemAmount& reward : box->GetRewards(record))
            names.push_back(reward.item->Id());
        return names;
    };
    const std::vector<std::string> first = picks("record-a");
    // Four rewards are drawn from six items, and an item may come up more than once.
    ASSERT_EQ(first.size(), 4u);
    // Fixed by the record id alone, in every process and on every peer.
    EXPECT_EQ(first, (std::vector<std::string>{"scrap", "bandage", "bandage", "scrap"}));
    EXPECT_EQ(picks("record-a"), first);
    bool differs = false;
    // One differing record is enough, so the loop stops there. Several ids are tried because two
    // of them could happen to give the same picks.
    for (int i = 0; i < 8 && !differs; ++i)
        differs = picks("record-" + std::to_string(i)) != first;
    EXPECT_TRUE(differs);

    box->maxDropAmount = 0;
    EXPECT_TRUE(picks("record-a").empty());

    box->maxDropAmount = 4;
    box->SetItemBound(true);
    const Engine::Ref<Testing::FixtureItem> boundCan = MakeItem("can_BOUND");
    GameInstance::Items().insert_or_assign(boundCan->DataId(), boundCan);
    for (const std::string& name : picks("record-a"))
        EXPECT_NE(name, "can") << "a drawn item with a bound variant is replaced by it";
}

}  // namespace
