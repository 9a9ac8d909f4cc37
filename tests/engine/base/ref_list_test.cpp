#include "engine/base/ref_list.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

class ListedItem : public Engine::Object {
public:
    explicit ListedItem(int value) : value(value) {}
    int value;
};

std::vector<int> WalkList(Engine::RefList<ListedItem>& list)
{
    std::vector<int> seen;
    list.ForEach([&](ListedItem& item) { seen.push_back(item.value); });
    return seen;
}

TEST(RefList, WalksLiveOnesInOrderAndDropsTheDestroyedOnes)
{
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
    list.ForEach([&](ListedItem& item) {
        seen.push_back(item.value);
        if (item.value == 3)
            list.Add(*fourth);
    });
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));

    Engine::Dispose(*first);
    Engine::Dispose(*third);
    Engine::Dispose(*fourth);
    EXPECT_TRUE(WalkList(list).empty());
    EXPECT_EQ(list.Size(), 0u);
}

TEST(RefList, RemovalsWaitForTheNextWalkButAreNeverWalked)
{
    std::deque<ListedItem> items;
    Engine::RefList<ListedItem> list;
    for (int i = 0; i < 6; ++i)
        list.Add(items.emplace_back(i));

    // Several leave together; one of them comes back before the walk and goes to the end.
    list.Remove(items[1]);
    list.Remove(items[4]);
    list.Remove(items[2]);
    list.Add(items[2]);
    EXPECT_EQ(list.Size(), 4u);
    EXPECT_EQ(WalkList(list), (std::vector<int>{0, 3, 5, 2}));
    EXPECT_EQ(list.Snapshot().size(), 4u);

    // Removed during a walk: not reached later in it, and the one after it is not skipped.
    std::vector<int> seen;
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
    for (std::size_t i = 0; i < items.size(); ++i)
        if (i != 1)
            Engine::Dispose(*items[i]);
    EXPECT_TRUE(WalkList(list).empty());
}

}  // namespace
