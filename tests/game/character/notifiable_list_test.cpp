/*
 * Pins down what a NotifiableList tells its subscribers and how CharacterData drives such lists.
 * Handlers append the action and index they receive to a vector, which the tests compare with the
 * exact expected sequence, so a missing, extra or misplaced event fails. Bad indexes, a throwing
 * handler and a removed subscription are tried too. The last two tests go through the character's
 * own setters to show the events and padding those cause.
 */
#include "game/character/notifiable_list.h"
#include "game/character/character_data.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace notifiable_list_test {

using namespace Korvane;
using Event = std::pair<NotifiableListAction, int>;
using A = NotifiableListAction;

// Couples a list with a log of what it raised. The handler captures this, so an instance has to
// stay where it was built; a copy's list could still write to the old log.
struct Recorded {
    NotifiableList<CharacterAttribute> list;
    std::vector<Event> events;

    explicit Recorded(int count)
    {
        for (int i = 0; i < count; ++i)
            list.Add(CharacterAttribute::Create(i + 1, i));
        // Subscribed after the filling, so the seed adds leave no trace and events starts empty.
        list.Subscribe([this](A action, int index) { events.emplace_back(action, index); });
    }
};

TEST(NotifiableList, EachChangeReportsItsKindAndPosition)
{
    // Seeded entries get ids from 1 up to 3 at most, so 99 matches none of them and serves as the
    // absent value.
    const auto x = CharacterAttribute::Create(99, 0);
    struct Case {
        const char* name;
        int count;
        void (*change)(NotifiableList<CharacterAttribute>&, const CharacterAttribute&);
        std::vector<Event> events;
    };
    // Removal is told apart by position: of three items, index 2 gives RemoveLast and index 1
    // RemoveAt, while a lone item at 0 is both first and last and reports RemoveFirst. A range
    // raises one Add per item at its final index, 2, 3, 4 after two seeds.
    const Case cases[] = {
        {"clear empty", 0, [](auto& l, auto&) { l.Clear(); }, {{A::Clear, -1}}},
        {"remove only", 1, [](auto& l, auto&) { l.RemoveAt(0); }, {{A::RemoveFirst, 0}}},
        {"remove last", 3, [](auto& l, auto&) { l.RemoveAt(2); }, {{A::RemoveLast, 2}}},
        {"remove middle", 3, [](auto& l, auto&) { l.RemoveAt(1); }, {{A::RemoveAt, 1}}},
        {"insert at end", 2, [](auto& l, auto& v) { l.Insert(2, v); }, {{A::Insert, 2}}},
        {"set same value", 2, [](auto& l, auto&) { l.Set(1, l.Get(1)); }, {{A::Set, 1}}},
        {"add range",
         2,
         [](auto& l, auto& v) { l.AddRange(std::vector{v, v, v}); },
         {{A::Add, 2}, {A::Add, 3}, {A::Add, 4}}},
        {"add empty range", 2, [](auto& l, auto&) { l.AddRange(std::vector<CharacterAttribute>{}); }, {}},
        {"remove absent", 2, [](auto& l, auto& v) { EXPECT_FALSE(l.Remove(v)); }, {}},
        {"remove present",
         3,
         [](auto& l, auto&) { EXPECT_TRUE(l.Remove(CharacterAttribute::Create(2, 1))); },
         {{A::RemoveAt, 1}}},
        {"dirty out of range", 2, [](auto& l, auto&) { l.Dirty(99); }, {{A::Dirty, 99}}},
    };
    for (const Case& c : cases) {
        Recorded recorded(c.count);
        c.change(recorded.list, x);
        EXPECT_EQ(recorded.events, c.events) << c.name;
    }
    Recorded dirty(2);
    dirty.list.Dirty(99);
    EXPECT_EQ(dirty.list.Count(), 2);
}

TEST(NotifiableList, ABadIndexChangesAndRaisesNothing)
{
    Recorded recorded(2);
    // Taken before the bad calls, so the last check compares contents as well as the silence of
    // the log.
    const auto before = recorded.list.ToVector();
    EXPECT_THROW(recorded.list.Get(2), std::out_of_range);
    EXPECT_THROW(recorded.list.Set(-1, {}), std::out_of_range);
    // Index 2 would be a valid insert at the end of two items; 3 is the first one past it.
    EXPECT_THROW(recorded.list.Insert(3, {}), std::out_of_range);
    EXPECT_THROW(recorded.list.RemoveAt(2), std::out_of_range);
    Recorded empty(0);
    EXPECT_THROW(empty.list.RemoveAt(0), std::out_of_range);
    EXPECT_TRUE(recorded.events.empty());
    EXPECT_TRUE(empty.events.empty());
    EXPECT_EQ(recorded.list.ToVector(), before);
}

TEST(NotifiableList, HandlersRunInOrderAndAFailingOneStopsTheRaiseAfterTheChange)
{
    NotifiableList<CharacterSkill> list;
    std::vector<int> calls;
    list.Subscribe([&](A, int) { calls.push_back(1); });
    int second = list.Subscribe([&](A, int) {
        calls.push_back(2);
        throw std::runtime_error("handler failed");
    });
    list.Subscribe([&](A, int) { calls.push_back(3); });
    EXPECT_THROW(list.Add(CharacterSkill::Create(1, 1)), std::runtime_error);
    // The item went in before the handlers ran, and an exception from one does not roll it back.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(list.Unsubscribe(second));
    // An id works once; the second attempt finds nothing and returns false.
    EXPECT_FALSE(list.Unsubscribe(second));
    calls.clear();
    list.Clear();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(CharacterDataLists, ASetterClearsThenAddsOneByOne)
{
    std::vector<Event> events;  // outlives the record, whose end clears its lists
    CharacterData character;
    // The reference cast reaches Subscribe on the concrete list, and throws std::bad_cast if the
    // character holds another type.
    auto& attributes = dynamic_cast<NotifiableList<CharacterAttribute>&>(character.Attributes());
    attributes.Subscribe([&](A action, int index) { events.emplace_back(action, index); });
    character.SetAttributes(
        {CharacterAttribute::Create(1, 1), CharacterAttribute::Create(2, 2), CharacterAttribute::Create(3, 3)});
    EXPECT_EQ(events, (std::vector<Event>{{A::Clear, -1}, {A::Add, 0}, {A::Add, 1}, {A::Add, 2}}));
    // Its own content, passed back, survives the clear.
    character.SetAttributes(character.Attributes().ToVector());
    EXPECT_EQ(character.Attributes().Count(), 3);
}

TEST(CharacterDataLists, TheCurrentWeaponSetFillsUpToItsIndex)
{
    CharacterData character;
    EXPECT_EQ(character.EquipWeapons(), EquipWeapons{});
    // Index 2 is chosen while no set exists, so storing the weapons has to create sets 0, 1 and 2,
    // with the first ones left at defaults.
    character.SetEquipWeaponSet(2);
    EquipWeapons set;
    set.rightHand.id = "r";
    set.rightHand.dataId = 4;
    character.SetEquipWeapons(set);
    EXPECT_EQ(character.SelectableWeaponSets().Count(), 3);
    EXPECT_EQ(character.EquipWeapons(), set);
    EXPECT_EQ(character.SelectableWeaponSets().Get(0), EquipWeapons{});
}

}  // namespace notifiable_list_test
