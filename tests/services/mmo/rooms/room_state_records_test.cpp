/*
 * Checks how room and player records hand field changes to subscribers. A subscription calls its
 * handler at once with the held value unless told not to, and TriggerFieldChange later passes a
 * change to the handlers registered under that field's name. The handlers live in the record's
 * notices, which copies share. The tests collect the current and previous values they receive and
 * compare them, in order, with the expected calls.
 */
#include "services/mmo/rooms/party_match_making_records.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Korvane::MMO::PartyMatchMaking {
namespace {

using Calls = std::vector<std::pair<std::string, std::string>>;

// The handler keeps a reference to the list, so the list must outlive the subscription. Pairs hold
// the current value first and the previous one second.
TextChangeHandler Recording(Calls& calls)
{
    return [&calls](const std::string& current, const std::string& previous) { calls.emplace_back(current, previous); };
}

TEST(RoomStateRecordsTest, ImmediateSubscriptionsHandOverOnlyWhatAFieldHolds)
{
    // A new record's texts hold nothing; its member map always exists.
    RoomState fresh;
    Calls leader;
    fresh.OnLeaderIdChange(Recording(leader));
    EXPECT_TRUE(leader.empty()) << "a null text gives no call";
    int mapCalls = 0;
    fresh.OnPlayersChange([&](const PlayerMap& current, const PlayerMap& previous) {
        ++mapCalls;
        EXPECT_TRUE(current.empty() && previous.empty());
    });
    EXPECT_EQ(mapCalls, 1) << "even an empty room";

    // A held empty text is a value.
    RoomState held;
    // Marks the field as held while its text is still empty, so the immediate call gives two empty
    // texts.
    held.notices->Hold("settings");
    Calls settings;
    held.OnSettingsChange(Recording(settings));
    EXPECT_EQ(settings, (Calls{{"", ""}}));
    Calls later;
    held.OnSettingsChange(Recording(later), false);
    EXPECT_TRUE(later.empty()) << "not immediate: nothing until a change";

    // The ready flag is handed over only when it is set.
    struct Case {
        bool ready;
        std::vector<std::pair<bool, bool>> expected;
    };
    for (const Case& c : {Case{false, {}}, Case{true, {{true, false}}}}) {
        Player player;
        player.isReady = c.ready;
        std::vector<std::pair<bool, bool>> got;
        player.OnIsReadyChange([&](bool current, bool previous) { got.emplace_back(current, previous); });
        EXPECT_EQ(got, c.expected) << c.ready;
    }
}

TEST(RoomStateRecordsTest, ChangesReachTheirFieldAndEachUnsubscribeEndsOneSubscription)
{
    Player player;
    Calls first;
    Calls second;
    // Only this handle is kept; the second subscription stays, which shows that ending one leaves
    // the other in place.
    const Unsubscribe one = player.OnDataChange(Recording(first), false);
    player.OnDataChange(Recording(second), false);
    EXPECT_EQ(player.notices->ListenerCount("data"), 2);

    const Player copy = player;  // copies share the handlers
    copy.TriggerFieldChange({"data", std::string("new"), std::string("old")});
    EXPECT_EQ(first, (Calls{{"new", "old"}}));
    EXPECT_EQ(second, (Calls{{"new", "old"}}));

    one();
    one();
    EXPECT_EQ(player.notices->ListenerCount("data"), 1) << "a second call does nothing";
    player.TriggerFieldChange({"data", std::string("newer"), std::string("new")});
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.back(), std::make_pair(std::string("newer"), std::string("new")));

    // Undeclared names, fields of the other record and fields without handlers change nothing.
    player.TriggerFieldChange({"leaderId", std::string("x"), std::string()});
    player.TriggerFieldChange({"colour", std::string("x"), std::string()});
    player.TriggerFieldChange({"userId", std::string("x"), std::string()});
    // Still the two calls for "data": one triggered through the copy, one through the player
    // itself.
    EXPECT_EQ(second.size(), 2u);

    // A flag's missing previous value reads as false.
    std::vector<std::pair<bool, bool>> ready;
    player.OnIsReadyChange([&](bool current, bool previous) { ready.emplace_back(current, previous); });
    player.TriggerFieldChange({"isReady", true, {}});
    EXPECT_EQ(ready, (std::vector<std::pair<bool, bool>>{{true, false}}));

    RoomState state;
    std::vector<std::size_t> sizes;
    // Not immediate, so the list holds just the 1 from the trigger below and no leading 0 for the
    // empty map.
    state.OnPlayersChange([&](const PlayerMap& current, const PlayerMap&) { sizes.push_back(current.size()); }, false);
    PlayerMap players;
    players.emplace("k1", Player{"char-a", "user-a", "", false});
    state.TriggerFieldChange({"players", players, PlayerMap{}});
    EXPECT_EQ(sizes, std::vector<std::size_t>{1});
    EXPECT_EQ(state.notices->ListenerCount("players"), 1);
}

}  // namespace
}  // namespace Korvane::MMO::PartyMatchMaking
