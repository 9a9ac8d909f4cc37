/*
 * Calls the home screen's network components directly and checks what they leave in the scene. The
 * connection test feeds one widget a sequence of client hooks and reads back which of three
 * objects is active. The time test reads two labels with nothing connected, and the relay test
 * switches an object on and off before and after StartGame. In the connection and relay tests the
 * order of calls is part of the check, because each step starts from the state the step before it
 * left.
 */
#include "client/ui/scenes/home_network_widgets.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/home_lan_game_events.h"
#include "engine/net/net_messages.h"
#include "engine/net/net_types.h"
#include "scenes_fixture.h"
#include "services/lanhost/lan_rpg_network_manager.h"

#include <functional>
#include <string>
#include <vector>

namespace ScenesTest {

/// The connection add-on's three groups follow the manager's hooks, one row per hook; a failed answer leaves all
/// three off.
TEST_F(ScenesFixture, TheConnectionGroupsFollowTheClientsWay)
{
    StartGame();
    Engine::SceneObject& network = Engine::CreateObject("Network");
    auto& manager = network.AddComponent<Korvane::LanRpgNetworkManager>();
    Engine::SceneObject& connecting = Engine::CreateObject("Connecting");
    Engine::SceneObject& connected = Engine::CreateObject("Connected");
    Engine::SceneObject& disconnected = Engine::CreateObject("Disconnected");
    auto& widget = network.AddComponent<Korvane::UIGameNetworkManagerConnection>();
    // One object per group is enough: its active flag stands for the whole group in the checks
    // below.
    widget.connectingObjects = {Engine::RefTo(connecting)};
    widget.connectedObjects = {Engine::RefTo(connected)};
    widget.disconnectedObjects = {Engine::RefTo(disconnected)};
    StepFrame();
    // The order is connecting, connected, disconnected. The groups vector in each row below must
    // follow it.
    const auto shown = [&] {
        return std::vector<bool>{connecting.ActiveSelf(), connected.ActiveSelf(), disconnected.ActiveSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false})) << "all off once started";

    // The row lambdas capture these by reference and run later in the loop, so they have to be
    // declared before the table and outlive it.
    Engine::ResponseHandlerData handler;
    const Engine::EmptyMessage empty;
    struct Row {
        const char* hook;
        std::function<void()> call;
        std::vector<bool> groups;
    };
    // The rows share one widget and run in this order, so a row also shows that the group lit
    // before it went off. "entered" expects {false, true, false} straight after "entering" left
    // {true, false, false}. Inserting or moving a row changes what its neighbours prove.
    const std::vector<Row> rows{
        {"client started", [&] { widget.OnStartClient(manager); }, {true, false, false}},
        {"connected", [&] { widget.OnClientConnected(manager); }, {false, true, false}},
        {"entering", [&] { widget.SendClientEnterGame(manager); }, {true, false, false}},
        {"entered",
         [&] { widget.HandleEnterGameResponse(manager, Engine::ResponseCode::Success); },
         {false, true, false}},
        {"entry refused",
         [&] { widget.HandleEnterGameResponse(manager, Engine::ResponseCode::Error); },
         {false, false, false}},
        {"leaving", [&] { widget.SendClientSafeDisconnect(manager); }, {true, false, false}},
        {"left",
         [&] { widget.HandleSafeDisconnectResponse(manager, handler, Engine::ResponseCode::Success, empty); },
         {false, true, false}},
        {"leave timed out",
         [&] { widget.HandleSafeDisconnectResponse(manager, handler, Engine::ResponseCode::Timeout, empty); },
         {false, false, false}},
        {"lost",
         [&] { widget.OnClientDisconnected(manager, Engine::DisconnectReason{}, 0, {}); },
         {false, false, true}},
        {"stopped", [&] { widget.OnStopClient(manager); }, {false, false, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hook);
        row.call();
        EXPECT_EQ(shown(), row.groups);
    }
}

/// Without a connection or a server the diagnostic labels say so.
TEST_F(ScenesFixture, TheNetworkTimeSaysNotAvailableWhileNotConnected)
{
    StartGame();
    // The manager exists but the test starts neither a server nor a client on it, so the labels
    // are checked for an idle manager rather than a missing one.
    Engine::CreateObject("Network").AddComponent<Korvane::LanRpgNetworkManager>();
    auto& time = Engine::CreateObject("Time").AddComponent<Korvane::UINetworkTime>();
    time.textRtt = Engine::RefTo(Engine::CreateObject("Rtt").AddComponent<Korvane::TextWrapper>());
    time.textServerTimestamp = Engine::RefTo(Engine::CreateObject("Stamp").AddComponent<Korvane::TextWrapper>());
    StepFrame();
    EXPECT_EQ(time.textRtt->Text(), "RTT: N/A");
    EXPECT_EQ(time.textServerTimestamp->Text(), "ServerTimestamp: N/A");
}

/// The LAN relay raises its events on enable and disable only while the LAN manager runs the network.
TEST_F(ScenesFixture, TheLanGameEventsRelayOnlyUnderTheLanManager)
{
    Engine::SceneObject& object = Engine::CreateObject("Relay");
    Engine::SceneManager::KeepAcrossLoads(object);
    kept.emplace_back(object);
    // Switched off before the component is added and the listeners are attached, so the first
    // enable the relay can report is the deliberate one below.
    object.SetActive(false);
    auto& relay = object.AddComponent<Korvane::LanGameEnableDisableEvents>();
    std::vector<std::string> raised;
    relay.onEnable.AddListener(relay, [&raised] { raised.push_back("enable"); });
    relay.onDisable.AddListener(relay, [&raised] { raised.push_back("disable"); });
    object.SetActive(true);
    object.SetActive(false);
    EXPECT_TRUE(raised.empty()) << "no network manager yet";

    StartGame();
    object.SetActive(true);
    object.SetActive(false);
    // The list was still empty after the first cycle, so this exact match shows that the second
    // cycle alone raised one enable and then one disable.
    EXPECT_EQ(raised, (std::vector<std::string>{"enable", "disable"}));
}

}  // namespace ScenesTest
