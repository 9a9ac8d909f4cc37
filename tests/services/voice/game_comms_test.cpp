/*
 * Drives the comms network of one relay and its clients by hand, with no voice chat component, so
 * that the exchange of player names can be checked step by step. The tests initialise the networks
 * themselves and step frames until messages have crossed. A player function asks through its
 * client's network who owns a connection, the server end holds the question until that voice
 * client is added, and the answer comes back through onSetPlayerId and starts tracking. The
 * remaining tests check when the two ends exist and which manager a network picks when none is
 * assigned.
 */
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "relay_fixture.h"
#include "services/voice/game_comms_network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_comms_test {

using Korvane::GameCommsNetwork;
using Korvane::GameCommsPlayerFunc;

// Stands in for the voice chat and logs tracking calls in order, so that a test can compare the
// whole sequence, as in "stop late voice" followed by "track renamed".
struct Tracker : Korvane::IVoiceChat {
    std::string local = "me";
    std::vector<std::string> events;
    const std::string& LocalPlayerName() const override { return local; }
    void TrackPlayerPosition(GameCommsPlayerFunc& player) override { events.push_back("track " + player.playerId); }
    void StopTrackingPlayerPosition(GameCommsPlayerFunc& player) override
    {
        events.push_back("stop " + player.playerId);
    }
};

// A player reduced to the connection it belongs to. IsOwnerClient stays false even for the
// client's own player, so the "(own)" mark checked below cannot have come from here.
struct Member : Korvane::IGameCommsPlayer {
    Engine::ConnectionId id = 0;
    Engine::ConnectionId ConnectionId() const override { return id; }
    bool IsOwnerClient() const override { return false; }
    glm::vec3 Position() const override { return {}; }
    // glm takes w first, so this is the identity rotation.
    glm::quat Rotation() const override { return {1, 0, 0, 0}; }
};

class GameCommsTest : public voice_relay_fixture::VoiceRelayTest {
protected:
    // Puts a comms network on the manager's own object. The manager is assigned before Initialise,
    // and the ends appear on a later frame, so step at least one before asking for Server() or
    // Client().
    GameCommsNetwork& CommsOn(Engine::NetworkManager& manager)
    {
        auto& comms = manager.Owner().AddComponent<GameCommsNetwork>();
        comms.manager = Engine::RefTo(manager);
        comms.Initialise();  // the voice chat's part, which these tests play themselves
        return comms;
    }

    // Finds the client's connection id through its own room entry. Each client gets a room named
    // after its object, so it is the only member there and the first entry must be itself. The
    // five frames let the join reach the relay and its answer return; without them the container
    // could be empty and begin() invalid.
    Engine::ConnectionId IdOf(voice_relay_fixture::LocalRelay& client)
    {
        client.Join("room " + client.Owner().Name(), {}, {1, 0, 0, 0}, "");
        StepFrames(5, 1.0 / 30);
        return client.ClientInstances().begin()->first;
    }
};

TEST_F(GameCommsTest, PlayerNamesReachEveryAskerAndRequestsDoNotOutliveTheirConnection)
{
    auto* first = Connect("first");
    auto* second = Connect("second");
    auto* late = Connect("late");
    const Engine::ConnectionId lateId = IdOf(*late);
    GameCommsNetwork& relayComms = CommsOn(*relay);
    StepFrame(1.0 / 30);
    ASSERT_TRUE(relayComms.Server());
    Korvane::GameCommsServer& server = *relayComms.Server();
    Tracker tracker;
    // Kept on the heap because func refers to member and the callback points at named: both
    // addresses must hold while the vector grows. With func declared after member, it is also
    // destroyed before it.
    struct Side {
        Member member;
        std::unique_ptr<GameCommsPlayerFunc> func;
        std::vector<std::string> named;
    };
    std::vector<std::unique_ptr<Side>> sides;
    for (auto* manager : {first, second, late}) {
        GameCommsNetwork& network = CommsOn(*manager);
        auto side = std::make_unique<Side>();
        side->member.id = lateId;
        side->func = std::make_unique<GameCommsPlayerFunc>(&tracker, network, side->member);
        side->func->onSetPlayerId = [named = &side->named](bool owner, const std::string& id) {
            named->push_back(id + (owner ? " (own)" : ""));
        };
        // Asking about a connection that does not exist leaves nothing waiting.
        network.SendPlayerRequest(987654);
        sides.push_back(std::move(side));
    }
    StepFrames(5, 1.0 / 30);
    // Three askers about one connection share a single entry holding three requests. The three
    // questions about 987654 add no entry of their own.
    ASSERT_EQ(server.PendingIdRequests().size(), 1u);
    EXPECT_EQ(server.PendingIdRequests().at(lateId).size(), 3u);

    // Adding the voice client answers everyone waiting on that id and clears the entry. The third
    // side runs on the late client itself, so its answer alone is marked as its own.
    server.AddClient({lateId, "late voice"});
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(sides[0]->named, std::vector<std::string>{"late voice"});
    EXPECT_EQ(sides[1]->named, std::vector<std::string>{"late voice"});
    EXPECT_EQ(sides[2]->named, std::vector<std::string>{"late voice (own)"});
    EXPECT_TRUE(server.PendingIdRequests().empty());
    EXPECT_EQ(sides[0]->func->Type(), Korvane::VoicePlayerType::Remote);

    // A new name stops and restarts tracking under it; tracking twice is an internal error.
    tracker.events.clear();
    sides[0]->func->SetPlayerId("renamed");
    EXPECT_EQ(tracker.events, (std::vector<std::string>{"stop late voice", "track renamed"}));
    EXPECT_THROW(sides[0]->func->StartTracking(), Korvane::VoiceInternalError);

    // A request about a connection that then drops, before its voice client is added, goes with it; an added
    // client that drops is reported once on the next server frame.
    const Engine::ConnectionId secondId = IdOf(*second);
    GameCommsNetwork& firstNetwork = *first->Owner().GetComponent<GameCommsNetwork>();
    firstNetwork.SendPlayerRequest(secondId);
    StepFrames(5, 1.0 / 30);
    // The second client is connected but was not passed to AddClient, so the question about it has
    // to wait.
    ASSERT_EQ(server.PendingIdRequests().size(), 1u);
    std::vector<Engine::ConnectionId> dropped;
    server.onClientDisconnected = [&](Engine::ConnectionId id) { dropped.push_back(id); };
    second->StopClient();
    late->StopClient();
    StepFrames(5, 1.0 / 30);
    // Updating twice more shows that the drop is not reported again. Only lateId is expected: the
    // second client also dropped, but had not been added as a voice client.
    server.Update();
    server.Update();
    EXPECT_TRUE(server.PendingIdRequests().empty());
    EXPECT_EQ(dropped, std::vector<Engine::ConnectionId>{lateId});
    EXPECT_TRUE(server.AddedClients().empty());
    // The player functions are plain objects here, not scene components, so the test ends them
    // itself while the tracker and the networks still exist.
    for (auto& side : sides)
        side->func->OnDestroy();
}

TEST_F(GameCommsTest, NoEndRunsUntilTheVoiceChatHasInitialisedTheNetwork)
{
    auto* client = Connect("client");
    auto& serverSide = relay->Owner().AddComponent<GameCommsNetwork>();
    serverSide.manager = Engine::RefTo<Engine::NetworkManager>(*relay);
    auto& clientSide = client->Owner().AddComponent<GameCommsNetwork>();
    clientSide.manager = Engine::RefTo<Engine::NetworkManager>(*client);
    StepFrames(5, 1.0 / 30);
    // Both managers run, yet neither network has an end: its messages would find no handler.
    EXPECT_FALSE(serverSide.Server());
    EXPECT_FALSE(clientSide.Client());

    // From here on the only change is the call to Initialise. One frame later both ends exist, so
    // it was this call they waited for and not the connection.
    for (GameCommsNetwork* network : {&serverSide, &clientSide})
        network->Initialise();
    StepFrame(1.0 / 30);
    EXPECT_TRUE(serverSide.Server());
    EXPECT_TRUE(clientSide.Client());

    // When the voice chat goes the ends stop with it, though the managers run on.
    for (GameCommsNetwork* network : {&serverSide, &clientSide})
        network->Deinitialise();
    StepFrames(3, 1.0 / 30);
    EXPECT_FALSE(serverSide.Server());
    EXPECT_FALSE(clientSide.Client());
    EXPECT_TRUE(relay->IsServer());
    EXPECT_TRUE(client->IsClientConnected());
}

TEST_F(GameCommsTest, WithoutAnAuthoredManagerTheNamedTypeOrElseTheFirstManagerCarriesVoice)
{
    // The fixture's relay is the first manager of the scene; a plain one follows.
    auto& plain = Engine::CreateObject("plain manager").AddComponent<Engine::NetworkManager>();
    // The name selects the exact type, not a base: "NetworkManager" gives the plain manager
    // although the relay, which derives from it, comes first in the scene. Namespaces may be
    // written with a dot or a double colon.
    struct Case {
        const char* name;
        Engine::NetworkManager* expected;
    } cases[] = {
        {"", relay},
        {"NetworkManager", &plain},
        {"Engine.NetworkManager", &plain},
        {"Engine::NetworkManager", &plain},
        {"voice_relay_fixture.LocalRelay", relay},
        {"GameCommsNetwork", relay},  // found, but not a manager: nothing, so the first manager
        {"NoSuchType", relay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SceneObject& object = Engine::CreateObject(std::string("comms ") + c.name);
        // Inactive while the class name is set, so that the component wakes with the name in place
        // and looks for its manager with it.
        object.SetActive(false);
        auto& comms = object.AddComponent<GameCommsNetwork>();
        comms.defaultManagerClassName = c.name;
        object.SetActive(true);
        StepFrame(1.0 / 30);
        EXPECT_EQ(comms.manager.Get(), c.expected);
        // Removed, with a frame for the removal to take effect, so that the next case starts
        // without this network.
        Engine::Destroy(object);
        StepFrame(1.0 / 30);
    }
}

}  // namespace game_comms_test
