/*
 * Checks a list that refers to objects without keeping them alive, above all when it changes while
 * it is being walked. Items are told apart by a number, and each test compares the numbers visited
 * with the expected order. A walk is also the moment when the list forgets destroyed items and
 * settles removals, so the order of walks, removals and size checks matters. The last test runs
 * the same changes through the plain walk and the fetching one and expects the same visits.
 */
#include "engine/base/ref_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

class ListedItem : public Engine::Object {
public:
    explicit ListedItem(int value) : value(value) {}
    int value;
};

// More than a read: the walk also drops destroyed items, so Size() may be smaller afterwards.
std::vector<int> WalkList(Engine::RefList<ListedItem>& list)
{
    std::vector<int> seen;
    list.ForEach([&](ListedItem& item) { seen.push_back(item.value); });
    return seen;
}

TEST(RefList, WalksLiveOnesInOrderAndDropsTheDestroyedOnes)
{
    // Made with new and ended with Dispose, so that an item can be destroyed while it is still
    // listed.
    auto* first = new ListedItem(1);
    auto* second = new ListedItem(2);
    auto* third = new ListedItem(3);
    Engine::RefList<ListedItem> list;
    list.Add(*first);
    list.Add(*second);
    list.Add(*third);

    // Destroyed without being removed: the walk must not reach it, and forgets it.
    Engine::Dispose(*second);
    EXPECT_EQ(WalkList(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.Size(), 2u);

    list.Remove(*first);
    EXPECT_EQ(WalkList(list), (std::vector<int>{3}));

    // One added during a walk is walked too.
    auto* fourth = new ListedItem(4);
    std::vector<int> seen;
    // The fourth is added while 3, the only one left, is being visited. The walk must therefore
    // look for its end anew and not use the size it began with.
    list.ForEach([&](ListedItem& item) {
        seen.push_back(item.value);
        if (item.value == 3)
            list.Add(*fourth);
    });
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));

    // The first was taken out earlier, but the other two are destroyed while listed; the next walk
    // has to clear both.
    Engine::Dispose(*first);
    Engine::Dispose(*third);
    Engine::Dispose(*fourth);
    EXPECT_TRUE(WalkList(list).empty());
    EXPECT_EQ(list.Size(), 0u);
}

TEST(RefList, RemovalsWaitForTheNextWalkButAreNeverWalked)
{
    // A deque, because emplace_back leaves the existing elements where they are. A vector would
    // move them as it grows, and the list refers to them in place.
    std::deque<ListedItem> items;
    Engine::RefList<ListedItem> list;
    for (int i = 0; i < 6; ++i)
        list.Add(items.emplace_back(i));

    // Several leave together; one of them comes back before the walk and goes to the end.
    list.Remove(items[1]);
    list.Remove(items[4]);
    list.Remove(items[2]);
    list.Add(items[2]);
    // Correct before any walk has settled the removals: six added, three removed, one added again.
    EXPECT_EQ(list.Size(), 4u);
    // Item 2 has lost its old place between 0 and 3 and now comes last.
    EXPECT_EQ(WalkList(list), (std::vector<int>{0, 3, 5, 2}));
    EXPECT_EQ(list.Snapshot().size(), 4u);

    // Removed during a walk: not reached later in it, and the one after it is not skipped.
    std::vector<int> seen;
    // At 0 an item further on is removed, and at 3 the item removes itself. Item 2, which follows
    // both, must still be visited exactly once.
    list.ForEach([&](ListedItem& item) {
        seen.push_back(item.value);
        if (item.value == 0)
            list.Remove(items[5]);
        if (item.value == 3)
            list.Remove(items[3]);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 3, 2}));
    EXPECT_EQ(WalkList(list), (std::vector<int>{0, 2}));

    // A removal of one not listed, or twice, changes nothing else.
    list.Remove(items[4]);
    list.Remove(items[0]);
    list.Remove(items[0]);
    EXPECT_EQ(WalkList(list), (std::vector<int>{2}));
}

TEST(RefList, RemovesByIdentityAfterDeadOnesWereDroppedAndKeepsTheOrder)
{
    std::vector<ListedItem*> items;
    Engine::RefList<ListedItem> list;
    for (int value = 1; value <= 5; ++value) {
        items.push_back(new ListedItem(value));
        list.Add(*items.back());
    }
    // The walk after this closes the gap left by 2, so the later items no longer stand where they
    // were added. Removing 4 must still hit 4 and not a neighbour.
    Engine::Dispose(*items[1]);
    EXPECT_EQ(WalkList(list), (std::vector<int>{1, 3, 4, 5}));
    list.Remove(*items[3]);
    EXPECT_EQ(WalkList(list), (std::vector<int>{1, 3, 5}));
    list.Remove(*items[3]);  // not listed any more: nothing changes
    list.Remove(*items[0]);
    EXPECT_EQ(WalkList(list), (std::vector<int>{3, 5}));
    list.Add(*items[0]);
    EXPECT_EQ(WalkList(list), (std::vector<int>{3, 5, 1}));
    EXPECT_EQ(list.Size(), 3u);
    // The item at index 1 is already destroyed and must not be disposed of twice.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (i != 1)
            Engine::Dispose(*items[i]);
    EXPECT_TRUE(WalkList(list).empty());
}

TEST(RefList, FetchingWalkVisitsWhatThePlainWalkVisits)
{
    // Two lists alike; each walk takes out, destroys and adds the same ones as it goes.
    constexpr int count = 20;
    // Each list has its own items with the same numbers, so the two walks can be compared by value
    // without disturbing each other.
    std::deque<ListedItem> plainItems;
    std::deque<ListedItem> fetchingItems;
    Engine::RefList<ListedItem> plain;
    Engine::RefList<ListedItem> fetching;
    std::vector<ListedItem*> doomedPlain;
    std::vector<ListedItem*> doomedFetching;
    for (int i = 0; i < count; ++i) {
        plain.Add(plainItems.emplace_back(i));
        fetching.Add(fetchingItems.emplace_back(i));
    }
    // These three are listed after the 20 others. The first is destroyed before the walk, the
    // second during it, and the third lives through it.
    for (int i = 0; i < 3; ++i) {
        doomedPlain.push_back(new ListedItem(100 + i));
        doomedFetching.push_back(new ListedItem(100 + i));
        plain.Add(*doomedPlain.back());
        fetching.Add(*doomedFetching.back());
    }
    Engine::Dispose(*doomedPlain[0]);
    Engine::Dispose(*doomedFetching[0]);
    plain.Remove(plainItems[3]);
    fetching.Remove(fetchingItems[3]);

    // Both walks share this step, so each makes the same changes at the same items.
    const auto walkStep = [](Engine::RefList<ListedItem>& list, std::deque<ListedItem>& items,
                             std::vector<ListedItem*>& doomed, ListedItem& item, std::vector<int>& seen) {
        seen.push_back(item.value);
        if (item.value == 5)
            list.Remove(items[9]);  // ahead of the walk: already fetched, never visited
        if (item.value == 7 && doomed[1] != nullptr) {
            Engine::Dispose(*doomed[1]);
            // Cleared so that the loop at the end does not dispose of it again.
            doomed[1] = nullptr;
        }
        if (item.value == 12)
            list.Add(items.emplace_back(200));
    };
    std::vector<int> plainSeen;
    plain.ForEach([&](ListedItem& item) { walkStep(plain, plainItems, doomedPlain, item, plainSeen); });
    std::vector<int> fetchingSeen;
    std::vector<int> fetched;
    fetching.ForEachFetching<2>(
        [&](ListedItem& item) { walkStep(fetching, fetchingItems, doomedFetching, item, fetchingSeen); },
        [&](const ListedItem& item) { fetched.push_back(item.value); });

    // Both should see 0 to 2, 4 to 8, 10 to 19, then 102 and 200. Missing are 3, removed
    // beforehand, 9, removed at 5, and 100 and 101, which were destroyed.
    EXPECT_EQ(fetchingSeen, plainSeen);
    EXPECT_EQ(std::find(fetchingSeen.begin(), fetchingSeen.end(), 9), fetchingSeen.end());
    EXPECT_EQ(std::find(fetchingSeen.begin(), fetchingSeen.end(), 101), fetchingSeen.end());
    EXPECT_NE(std::find(fetchingSeen.begin(), fetchingSeen.end(), 200), fetchingSeen.end());
    // Only live ones are fetched, each once, and each ahead of its visit.
    EXPECT_EQ(std::find(fetched.begin(), fetched.end(), 100), fetched.end());
    // Chosen next to the gaps: 4 follows the removed 3, 10 follows the removed 9, and 102 follows
    // the two destroyed items; 15 lies in an undisturbed stretch.
    for (int value : {4, 10, 15, 102})
        EXPECT_EQ(std::count(fetched.begin(), fetched.end(), value), 1) << value;
    EXPECT_EQ(WalkList(fetching), WalkList(plain));
    EXPECT_EQ(fetching.Size(), plain.Size());
    // The second pointer was set to null during the walk. The first still points to an item
    // disposed of before it, so it is ruled out by comparison, which leaves just the third.
    for (ListedItem* item : doomedPlain)
        if (item != nullptr && item != doomedPlain[0])
            Engine::Dispose(*item);
    for (ListedItem* item : doomedFetching)
        if (item != nullptr && item != doomedFetching[0])
            Engine::Dispose(*item);
}

}  // namespace
