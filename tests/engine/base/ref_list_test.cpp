#include "engine/base/ref_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Item : public Engine::Object {
public:
    explicit Item(int value) : value(value) {}
    int value;
};

std::vector<int> Walk(Engine::RefList<Item>& list)
{
    std::vector<int> seen;
    list.ForEach([&](Item& item) { seen.push_back(item.value); });
    return seen;
}

TEST(RefList, WalksLiveOnesInOrderAndDropsTheDestroyedOnes)
{
    auto* first = new Item(1);
    auto* second = new Item(2);
    auto* third = new Item(3);
    Engine::RefList<Item> list;
    list.Add(*first);
    list.Add(*second);
    list.Add(*third);

    // Destroyed without being removed: the walk must not reach it, and forgets it.
    Engine::Dispose(*second);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.Size(), 2u);

    list.Remove(*first);
    EXPECT_EQ(Walk(list), (std::vector<int>{3}));

    // One added during a walk is walked too.
    auto* fourth = new Item(4);
    std::vector<int> seen;
    list.ForEach([&](Item& item) {
        seen.push_back(item.value);
        if (item.value == 3)
            list.Add(*fourth);
    });
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));

    Engine::Dispose(*first);
    Engine::Dispose(*third);
    Engine::Dispose(*fourth);
    EXPECT_TRUE(Walk(list).empty());
    EXPECT_EQ(list.Size(), 0u);
}

}  // namespace
