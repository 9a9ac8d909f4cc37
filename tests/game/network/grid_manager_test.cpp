#include "game/network/interest/grid_manager.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/network/interest/static_grid_2d.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>

namespace Korvane {
namespace {

class LocalManager : public Engine::NetworkManager {
protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

constexpr int32_t kMarkerAsset = 611;
constexpr float kNever = 1e9f;

// A server whose grid manager refreshes only when a test says so, and clients that join it over the in-process
// transport.
class GridManagerTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        marker = &Engine::CreateTemplate("marker");
        auto& identity = marker->AddComponent<Engine::NetworkIdentity>();
        identity.hashAssetId = kMarkerAsset;
        identity.assetId = "marker";
        server = MakeManager("server");
        grid = &server->Owner().AddComponent<GridManager>();
        grid->updateInterval = kNever;
        ASSERT_TRUE(server->StartServer());
    }

    LocalManager* MakeManager(const std::string& name)
    {
        auto& manager = Engine::CreateObject(name).AddComponent<LocalManager>();
        manager.networkPort = 4343;
        manager.RegisterSpawnable(*marker);
        return &manager;
    }

    Engine::ConnectionId Join()
    {
        std::set<Engine::ConnectionId> before = Ready();
        LocalManager* client = MakeManager("client");
        EXPECT_TRUE(client->StartClient("local", 4343));
        for (int i = 0; i < 200 && Ready().size() == before.size(); ++i)
            StepFrame(1.0 / 30);
        for (Engine::ConnectionId id : Ready())
            if (!before.contains(id)) {
                clients[id] = client;
                return id;
            }
        ADD_FAILURE() << "no client became ready";
        return Engine::ServerConnectionId;
    }

    std::set<Engine::ConnectionId> Ready() const
    {
        std::set<Engine::ConnectionId> ready;
        for (Engine::ConnectionId id : server->ConnectionIds())
            if (server->IsReady(id))
                ready.insert(id);
        return ready;
    }

    Engine::Ref<Engine::NetworkIdentity> Spawn(glm::vec3 position, float range = 0,
                                               Engine::ConnectionId owner = Engine::ServerConnectionId)
    {
        auto identity = server->InstantiateSpawnable(kMarkerAsset, position, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(identity);
        identity->visibleRange = range;
        EXPECT_TRUE(server->Spawn(*identity, 0, owner));
        return identity;
    }

    void Refresh() { grid->UpdateInterestManagement(2 * kNever); }

    std::set<Engine::ObjectId> Seen(Engine::ConnectionId id) const
    {
        auto seen = server->SubscribedObjects(id);
        return {seen.begin(), seen.end()};
    }

    Engine::SceneObject* marker = nullptr;
    LocalManager* server = nullptr;
    GridManager* grid = nullptr;
    std::map<Engine::ConnectionId, LocalManager*> clients;  ///< Each joined player's client.
};

TEST_F(GridManagerTest, PlayersSeeWhatLiesWithinTheRangeOfEachObjectOverRandomWorlds)
{
    Engine::ConnectionId first = Join();
    Engine::ConnectionId second = Join();
    std::mt19937 random(7);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    std::vector<Engine::Ref<Engine::NetworkIdentity>> all;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 30; ++i) {
            float range = i % 4 == 0 ? 0 : uniform(10, 150);  // 0 takes the default of 80
            all.push_back(Spawn({uniform(-400, 400), uniform(-50, 50), uniform(-400, 400)}, range));
        }
        all.push_back(Spawn({uniform(-300, 300), 0, uniform(-300, 300)}, 0, first));
        all.push_back(Spawn({uniform(-300, 300), 0, uniform(-300, 300)}, uniform(20, 60), second));
        all.push_back(Spawn({uniform(-300, 300), 0, uniform(-300, 300)}, 0, second));
        Refresh();
        for (Engine::ConnectionId player : {first, second}) {
            std::set<Engine::ObjectId> expected;
            for (auto& own : server->OwnedObjects(player)) {
                expected.insert(own->GetObjectId());
                glm::vec3 p = own->GetTransform().Position();
                for (auto& target : all) {
                    glm::vec3 q = target->GetTransform().Position();
                    float range = target->visibleRange > 0 ? target->visibleRange : 80;
                    if (std::hypot(p.x - q.x, p.z - q.z) <= range)  // height does not count
                        expected.insert(target->GetObjectId());
                }
            }
            EXPECT_EQ(Seen(player), expected) << "player " << player;
        }
    }
}

TEST_F(GridManagerTest, TheRangeBoundaryIsSeenAndHeightIsIgnored)
{
    Engine::ConnectionId player = Join();
    auto self = Spawn({0, 0, 0}, 0, player);
    auto atRange = Spawn({0, 500, 80});
    Spawn({80.01f, 0, 0});
    auto ownRange = Spawn({-30, 0, 0}, 20);  // the seen object's range decides
    Refresh();
    EXPECT_EQ(Seen(player), (std::set<Engine::ObjectId>{self->GetObjectId(), atRange->GetObjectId()}));

    // Under XY the plane is (x, y): the tall one is out of range, the one at x 80.01 is not seen either.
    GridManager::SetAxisMode(EAxisMode::XY);
    ownRange->GetTransform().SetPosition({0, -20, 0});
    Refresh();
    EXPECT_EQ(Seen(player), (std::set<Engine::ObjectId>{self->GetObjectId(), ownRange->GetObjectId()}));
}

TEST_F(GridManagerTest, NothingChangesWhenThePositionsSpanNoAreaOrTheGridCannotBeCut)
{
    Engine::ConnectionId player = Join();
    auto self = Spawn({0, 0, 0}, 0, player);
    auto near = Spawn({10, 0, 10});
    Refresh();
    const std::set<Engine::ObjectId> before{self->GetObjectId(), near->GetObjectId()};
    ASSERT_EQ(Seen(player), before);

    // All at the same z: the box has no area, so the last subscriptions stay.
    near->GetTransform().SetPosition({500, 0, 0});
    Refresh();
    EXPECT_EQ(Seen(player), before);

    near->GetTransform().SetPosition({500, 0, 1});
    for (auto [size, message] : {std::pair{0.0f, "Cell width and height must be greater than zero"},
                                 std::pair{std::numeric_limits<float>::infinity(), "Cell size can't be infinte"}}) {
        grid->cellSize = size;
        try {
            Refresh();
            ADD_FAILURE() << message;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), message);
        }
        EXPECT_EQ(Seen(player), before);
    }
    grid->cellSize = 100;
    Refresh();
    EXPECT_EQ(Seen(player), std::set<Engine::ObjectId>{self->GetObjectId()});
}

TEST_F(GridManagerTest, FarAndNonFiniteObjectsNeitherExhaustTheGridNorStopTheRefresh)
{
    Engine::ConnectionId player = Join();
    auto self = Spawn({0, 0, 0}, 0, player);
    auto near = Spawn({30, 0, 30});
    Spawn({3e37f, 0, -3e37f}, 1e30f);
    Spawn({std::numeric_limits<float>::quiet_NaN(), 0, 0}, 1e9f);
    Spawn({std::numeric_limits<float>::infinity(), 0, 0});
    Refresh();
    EXPECT_EQ(Seen(player), (std::set<Engine::ObjectId>{self->GetObjectId(), near->GetObjectId()}));

    // A player object at a position that is not finite sees nothing but its own.
    self->GetTransform().SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    Refresh();
    EXPECT_EQ(Seen(player), std::set<Engine::ObjectId>{self->GetObjectId()});
}

TEST_F(GridManagerTest, AWideWorldGetsLargerCellsNotMoreOfThem)
{
    // A spread of 1e7 with cells of 100 would be 1e10 cells.
    Engine::ConnectionId player = Join();
    auto self = Spawn({0, 0, 0}, 0, player);
    auto anchor = Spawn({0, 0, 0});
    auto corner = Spawn({1e7f, 0, 1e7f}, 50);
    auto near = Spawn({1e7f - 30, 0, 1e7f - 30}, 50);
    Refresh();
    EXPECT_EQ(Seen(player), (std::set<Engine::ObjectId>{self->GetObjectId(), anchor->GetObjectId()}));
    self->GetTransform().SetPosition({1e7f - 10, 0, 1e7f - 10});
    Refresh();
    EXPECT_EQ(Seen(player),
              (std::set<Engine::ObjectId>{self->GetObjectId(), corner->GetObjectId(), near->GetObjectId()}));
}

TEST_F(GridManagerTest, RefreshesWhenTheElapsedTimeAddsUpToTheInterval)
{
    Engine::ConnectionId player = Join();
    auto self = Spawn({0, 0, 0}, 0, player);
    auto other = Spawn({500, 0, 500});
    grid->updateInterval = 1;
    grid->Setup(*server);
    std::vector<int> changes;
    bool seeing = false;
    for (int update = 1; update <= 9; ++update) {
        // Near for updates 1 to 3, away for 4 to 6, near again for 7 to 9: only a refresh can notice.
        bool near = update <= 3 || update >= 7;
        self->GetTransform().SetPosition(near ? glm::vec3(490, 0, 490) : glm::vec3(0, 0, 0));
        grid->UpdateInterestManagement(0.4f);
        bool now = Seen(player).contains(other->GetObjectId());
        if (now != seeing)
            changes.push_back(update);
        seeing = now;
    }
    EXPECT_EQ(changes, (std::vector<int>{3, 6, 9}));

    // With no interval at all every update refreshes.
    grid->updateInterval = 0;
    grid->Setup(*server);
    self->GetTransform().SetPosition({0, 0, 0});
    grid->UpdateInterestManagement(0.01f);
    EXPECT_FALSE(Seen(player).contains(other->GetObjectId()));
}

TEST_F(GridManagerTest, PlayersTakeTurnsOverTheIntervalAndEachIsRefreshedOnceInIt)
{
    std::vector<Engine::ConnectionId> players;
    std::vector<Engine::Ref<Engine::NetworkIdentity>> selves;
    for (int i = 0; i < 4; ++i) {
        players.push_back(Join());
        selves.push_back(Spawn({0, 0, 0}, 0, players.back()));
    }
    auto other = Spawn({500, 0, 500});
    // The layer's order of connections is the order of the turns.
    std::vector<Engine::ConnectionId> order;
    for (Engine::ConnectionId id : server->ConnectionIds())
        if (std::find(players.begin(), players.end(), id) != players.end())
            order.push_back(id);
    ASSERT_EQ(order.size(), 4u);
    auto seeing = [&] {
        std::vector<bool> result;
        for (Engine::ConnectionId id : order)
            result.push_back(Seen(id).contains(other->GetObjectId()));
        return result;
    };
    auto place = [&](glm::vec3 position) {
        for (auto& self : selves)
            self->GetTransform().SetPosition(position);
    };
    // Long enough that the frames a join steps hardly count; a turn for each player.
    grid->updateInterval = 100;
    grid->playersPerTurn = 1;
    grid->Setup(*server);
    place({490, 0, 490});
    // The k-th of the four is refreshed once k quarters of the interval have passed, and not before.
    grid->UpdateInterestManagement(10);
    EXPECT_EQ(seeing(), (std::vector<bool>{false, false, false, false}));
    grid->UpdateInterestManagement(15);
    EXPECT_EQ(seeing(), (std::vector<bool>{true, false, false, false}));
    // Moved away now, the first keeps what its refresh gave it until its next turn.
    place({0, 0, 0});
    grid->UpdateInterestManagement(20);
    EXPECT_EQ(seeing(), (std::vector<bool>{true, false, false, false}));
    // An update that passes two turns takes both.
    place({490, 0, 490});
    grid->UpdateInterestManagement(30);
    EXPECT_EQ(seeing(), (std::vector<bool>{true, true, true, false}));
    // The interval's end takes the last one, and a player who became ready during the interval with it.
    Engine::ConnectionId late = Join();
    auto lateSelf = Spawn({490, 0, 490}, 0, late);
    grid->UpdateInterestManagement(30);
    EXPECT_EQ(seeing(), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(Seen(late).contains(other->GetObjectId()));

    auto count = [&](bool seen) {
        int players = 0;
        for (Engine::ConnectionId id : server->ConnectionIds())
            if (server->IsReady(id) && Seen(id).contains(other->GetObjectId()) == seen)
                ++players;
        return players;
    };
    // All five players moved to `position`, then an interval in eight updates: after each, how many players have
    // been refreshed since the move (those whose view now holds the other player, or no longer does).
    auto interval = [&](glm::vec3 position) {
        place(position);
        lateSelf->GetTransform().SetPosition(position);
        const bool seenAfterRefresh = position.x != 0.0f;
        std::vector<int> refreshed;
        for (int update = 0; update < 8; ++update) {
            grid->UpdateInterestManagement(12.5f);
            refreshed.push_back(count(seenAfterRefresh));
        }
        return refreshed;
    };

    // The next interval's turns are the five players', each taken once.
    EXPECT_EQ(interval({0, 0, 0}), (std::vector<int>{0, 1, 1, 2, 3, 3, 4, 5}));

    // Two a turn at most: five players take three turns, of one, two and two, at a third of the interval each.
    grid->playersPerTurn = 2;
    EXPECT_EQ(interval({490, 0, 490}), (std::vector<int>{0, 0, 1, 1, 1, 3, 3, 5}));

    // As many as a turn takes are all refreshed at the interval's end, as in one refresh; but the one refreshed in
    // the first third of the last interval goes once an interval and a third (its spacing) has passed since then.
    grid->playersPerTurn = 50;
    EXPECT_EQ(interval({0, 0, 0}), (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 5}));
    // The next interval holds one refresh of all at its end.
    EXPECT_EQ(interval({490, 0, 490}), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 5}));
}

TEST_F(GridManagerTest, NoRefreshGapGrowsPastAnIntervalAndASpacingWhenMostPlayersLeaveOrComeBack)
{
    std::vector<Engine::ConnectionId> players;
    for (int i = 0; i < 8; ++i) {
        players.push_back(Join());
        Spawn({0, 0, 0}, 0, players.back());
    }
    std::vector<Engine::ConnectionId> order;
    for (Engine::ConnectionId id : server->ConnectionIds())
        if (std::find(players.begin(), players.end(), id) != players.end())
            order.push_back(id);
    ASSERT_EQ(order.size(), 8u);
    // Four turns of two, 25 s apart; an update every 2.5 s. Each update first spawns a marker that every player
    // would see, so a player sees the newest marker only when that update refreshed it.
    grid->updateInterval = 100;
    grid->playersPerTurn = 2;
    grid->Setup(*server);
    double clock = 0;
    int markers = 0;
    std::map<Engine::ConnectionId, double> last;
    std::map<Engine::ConnectionId, double> longest;
    std::vector<std::vector<std::size_t>> refreshedInUpdate;
    auto updates = [&](int count) {
        for (int update = 0; update < count; ++update) {
            auto marker = Spawn({++markers, 0, 1}, 1e4f);
            grid->UpdateInterestManagement(2.5f);
            clock += 2.5;
            std::vector<std::size_t> refreshed;
            for (std::size_t place = 0; place < order.size(); ++place) {
                const Engine::ConnectionId id = order[place];
                if (!server->IsReady(id) || !Seen(id).contains(marker->GetObjectId()))
                    continue;
                if (last.contains(id))
                    longest[id] = std::max(longest[id], clock - last[id]);
                last[id] = clock;
                refreshed.push_back(place);
            }
            refreshedInUpdate.push_back(refreshed);
        }
    };
    auto turnsOf = [&](int from, int to) {
        std::vector<std::pair<int, std::vector<std::size_t>>> turns;
        for (int update = from; update < to; ++update)
            if (!refreshedInUpdate[update].empty())
                turns.emplace_back(update - from + 1, refreshedInUpdate[update]);
        return turns;
    };
    using Turns = std::vector<std::pair<int, std::vector<std::size_t>>>;
    updates(40);
    EXPECT_EQ(turnsOf(0, 40), (Turns{{10, {0, 1}}, {20, {2, 3}}, {30, {4, 5}}, {40, {6, 7}}}));

    // All but the first turn's two leave: one turn is left, at the interval's end, 75 s later for those two than
    // their last refresh. They are refreshed 125 s after it (an interval and a spacing), then each interval.
    for (std::size_t place = 2; place < order.size(); ++place)
        clients[order[place]]->StopClient();
    for (int frame = 0; frame < 100 && Ready().size() > 2; ++frame)
        StepFrame(1.0 / 30);
    ASSERT_EQ(Ready().size(), 2u);
    longest.clear();
    updates(160);
    EXPECT_EQ(longest[order[0]], 125);
    EXPECT_EQ(longest[order[1]], 125);
    // Stepping a spacing at a time they reach the interval's end and stay there, together.
    EXPECT_EQ(turnsOf(160, 200), (Turns{{40, {0, 1}}}));

    // Six join again: four turns, the two who stayed first; no one waits longer than an interval, a spacing and an
    // update.
    for (int i = 0; i < 6; ++i) {
        order.push_back(Join());
        Spawn({0, 0, 0}, 0, order.back());
    }
    longest.clear();
    updates(200);
    for (std::size_t place = 0; place < order.size(); ++place)
        if (server->IsReady(order[place]))
            EXPECT_LE(longest[order[place]], 127.5) << "player " << place;
    EXPECT_EQ(turnsOf(360, 400), (Turns{{10, {0, 1}}, {20, {8, 9}}, {30, {10, 11}}, {40, {12, 13}}}));
}

}  // namespace
}  // namespace Korvane
