#include "engine/base/ref_list.h"

#include <gtest/gtest.h>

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
