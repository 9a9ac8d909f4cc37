/*
 * Runs a server in the test process against copies of a peer program started as child processes,
 * so the traffic crosses real sockets on loopback. The children report by printing lines, and the
 * tests wait for those lines, whole or by prefix, and for exit codes. Nothing moves by itself on
 * this side: PumpUntil updates the server or runs `tick`, reads the children, then checks the
 * awaited condition. The first test uses PeerServer directly, the second only announces on the
 * LAN, and the third runs a scene through the frame loop.
 */
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/net/enet_transport.h"
#include "engine/net/interest_manager.h"
#include "engine/net/lan_discovery.h"
#include "engine/net/net_server.h"
#include "engine/net/peer/net_test_peer.h"
#include "engine/net/peer/peer_objects.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/transform.h"
#include "support/logged_errors.h"
#include "support/net/test_ports.h"
#include "support/process/child_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace separate_processes_test {

using Engine::ConnectionId;
using Engine::ResponseCode;
using Engine::Testing::ChildProcess;

// The default of -7 differs from the values PeerServer answers with, so an expected line ending in
// -7 stands for an answer that brought no value.
struct Number {
    std::int32_t value = -7;
    // Must mirror Deserialize: one packed int written, one read.
    void Serialize(Engine::BinaryWriter& w) const { w.PutPackedInt(value); }
    void Deserialize(Engine::BinaryReader& r) { value = r.GetPackedInt(); }
};

// Answers requests according to the number they carry and records what happens to its connections,
// so a test can wait on the vectors while it pumps.
class PeerServer : public Engine::NetServer {
public:
    explicit PeerServer(std::shared_ptr<Engine::Transport> transport) : NetServer(std::move(transport))
    {
        RegisterRequestHandler<Number, Number>(
            NetTestPeer::AskRequest,
            [this](Engine::RequestHandlerData&, const Number& request, Engine::RequestResponder<Number> respond) {
                // A success returns the request plus 10, so request 1 is answered with 11. Any
                // value outside the three named ones falls through to the last branch and gets no
                // answer.
                if (request.value == NetTestPeer::AskSuccess)
                    respond(ResponseCode::Success, Number{request.value + 10});
                else if (request.value == NetTestPeer::AskError)
                    respond(ResponseCode::Error, Number{22});
                else if (request.value == NetTestPeer::AskThrow)
                    throw std::runtime_error("a handler fails on purpose");
                else
                    unanswered.push_back(respond);
            });
        // Each message replaces the bytes of the one before, so the test can wait for the size and
        // then compare the content.
        RegisterMessageHandler(NetTestPeer::BigMessage, [this](Engine::MessageContext& context) {
            echoed = context.reader.GetBytesWithLength();
        });
    }

    // Filled in the order in which clients become ready. The first test relies on that to tell its
    // two clients apart.
    std::vector<ConnectionId> ready;
    // Holds kicks and timeouts alike, in order; the reason tells them apart.
    std::vector<std::pair<ConnectionId, Engine::DisconnectReason>> gone;
    // Responders kept here are never called. The client is expected to report such a request as a
    // Timeout.
    std::vector<Engine::RequestResponder<Number>> unanswered;
    std::vector<std::uint8_t> echoed;

protected:
    void OnClientReady(ConnectionId id) override { ready.push_back(id); }
    void OnPeerDisconnected(ConnectionId id, Engine::DisconnectReason reason, int) override
    {
        gone.emplace_back(id, reason);
    }
};

// The peer program is built beside the test program.
std::string PeerProgram()
{
    // The link names the running test binary, so the lookup does not depend on the working
    // directory. It needs Linux's /proc.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The +1 keeps the slash: "/build/tests" becomes "/build/net_test_peer".
    return self.substr(0, self.rfind('/') + 1) + "net_test_peer";
}

// Compares whole lines, so "hp box 7" does not match "hp box 70".
bool HasLine(const ChildProcess& child, const std::string& line)
{
    const auto& lines = child.AllLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Used where the rest of a line is not known beforehand, or where a report must come exactly once.
// The prefixes passed in end in a space or a complete value, so a longer word does not count.
std::size_t CountPrefix(const ChildProcess& child, const std::string& prefix)
{
    return std::count_if(child.AllLines().begin(), child.AllLines().end(),
                         [&](const std::string& line) { return line.starts_with(prefix); });
}

struct SeparateProcesses : testing::Test {
    // Runs the server and reads the children until `done`, for at most `seconds` of wall time.
    bool PumpUntil(const std::function<bool()>& done, int seconds = 10)
    {
        // A steady clock keeps the limit right even if the system time is changed during the run.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // Stays null in the tests that do not use PeerServer; these drive their side through
            // `tick` or inside `done`.
            if (server)
                server->Update();
            if (tick)
                tick();
            // The returned lines are dropped, because the checks look through AllLines, which
            // keeps the earlier ones too.
            for (auto* child : children)
                child->TakeLines();
            // Checked after the reading, so a line that came in this round counts at once.
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The caller owns the child, while `children` keeps a bare pointer to it. The returned object
    // must therefore outlive every later PumpUntil.
    std::unique_ptr<ChildProcess> Start(std::vector<std::string> arguments)
    {
        auto child = std::make_unique<ChildProcess>(PeerProgram(), arguments);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(child->IsStarted());
        children.push_back(child.get());
        return child;
    }

    std::unique_ptr<PeerServer> server;
    std::function<void()> tick;
    std::vector<ChildProcess*> children;
};

TEST_F(SeparateProcesses, AServerAndTwoClientProcessesOnLoopback)
{
    // The handler for AskThrow throws this text, so the error is announced as expected before any
    // client can trigger it.
    Engine::Testing::ExpectLoggedError("a handler fails on purpose");
    auto transport = std::make_shared<Engine::EnetTransport>();
    // This limit and the server's 1500 ms below both lie well under the 10 s PumpUntil allows,
    // which leaves room for the timeout step at the end.
    transport->SetPeerTimeoutMs(3000);
    server = std::make_unique<PeerServer>(transport);
    server->Settings().timeoutMs = 1500;
    server->Settings().applicationVersion = "test";
    Engine::ServerOptions options;
    options.bindAddress = "127.0.0.1";
    // The callback is given a candidate port and reports whether the server started on it. A
    // result of 0 means no port worked.
    const std::uint16_t port = Engine::Testing::StartOnFreeTestPort([&](std::uint16_t free) {
        options.port = free;
        return server->Start(options);
    });
    ASSERT_NE(port, 0);
    // Set before any client starts, so both are expected to report "ready arena".
    server->ChangeScene("arena");

    auto first = Start({"client", std::to_string(port), "first"});
    // Waits for both views, the client's line and the server's callback. The second client starts
    // only afterwards, which makes ready[0] the first client and ready[1] the second.
    ASSERT_TRUE(PumpUntil([&] { return HasLine(*first, "ready arena") && server->ready.size() == 1; }));
    auto second = Start({"client", std::to_string(port), "second"});
    ASSERT_TRUE(PumpUntil([&] { return HasLine(*second, "ready arena") && server->ready.size() == 2; }));
    ConnectionId idFirst = server->ready[0], idSecond = server->ready[1];

    // Requests from a client, one with each answer.
    server->SendMessage(idFirst, NetTestPeer::CommandMessage, 0, Engine::DeliveryMethod::ReliableOrdered,
                        [](Engine::BinaryWriter& w) { w.PutString("requests"); });
    ASSERT_TRUE(PumpUntil([&] { return CountPrefix(*first, "response ") == 5; }));
    // The lines may come in any order. 1 gives 1 + 10 = 11 and 2 gives the fixed 22, while the
    // thrown, unhandled and unanswered requests carry no value and show -7.
    EXPECT_TRUE(HasLine(*first, "response 1 Success 11"));
    EXPECT_TRUE(HasLine(*first, "response 2 Error 22"));
    EXPECT_TRUE(HasLine(*first, "response 4 Exception -7"));
    EXPECT_TRUE(HasLine(*first, "response 0 Unimplemented -7"));
    EXPECT_TRUE(HasLine(*first, "response 5 Timeout -7"));

    // A request from the server, and 200 kB each way.
    std::optional<std::pair<ResponseCode, int>> echo;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument. The callback writes to the local `echo`, which the pump below waits for.
    ASSERT_TRUE((server->SendRequest<Number, Number>(
        idSecond, NetTestPeer::EchoRequest, Number{41},
        [&](Engine::ResponseHandlerData&, ResponseCode code, const Number& n) { echo.emplace(code, n.value); })));
    std::vector<std::uint8_t> big(NetTestPeer::BigSize);
    // i * 131 alone repeats every 256 bytes, so i >> 9 is mixed in to tell the 512-byte blocks
    // apart: byte 0 is 0, byte 512 is 1. A swapped or shifted piece then fails the comparison.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>((i * 131) ^ (i >> 9));
    ASSERT_TRUE(server->SendMessage(idSecond, NetTestPeer::BigMessage, 0, Engine::DeliveryMethod::ReliableOrdered,
                                    [&](Engine::BinaryWriter& w) { w.PutBytesWithLength(big); }));
    // `echoed` stays empty until the client has sent the whole block back, so the size is enough
    // to wait for.
    ASSERT_TRUE(PumpUntil([&] { return echo.has_value() && server->echoed.size() == big.size(); }));
    EXPECT_EQ(*echo, std::make_pair(ResponseCode::Success, 42));
    EXPECT_EQ(server->echoed, big);
    EXPECT_EQ(CountPrefix(*second, "big 204800 "), 1u);

    // A kick carries its data to the client, which then ends by itself.
    std::string bye = "bye";
    // The span covers the three letters without a terminating zero.
    ASSERT_TRUE(server->Kick(idFirst, std::span(reinterpret_cast<const std::uint8_t*>(bye.data()), bye.size())));
    ASSERT_TRUE(PumpUntil([&] { return first->ExitCode().has_value(); }));
    EXPECT_EQ(*first->ExitCode(), 0);
    EXPECT_EQ(CountPrefix(*first, "disconnected "), 1u);
    // The kick data must end the last line the client prints, so nothing may be printed after the
    // disconnect.
    EXPECT_TRUE(first->AllLines().back().ends_with(" bye")) << first->AllLines().back();

    // A client that stops answering times out at the server; once it runs again it learns it is gone.
    ASSERT_TRUE(second->Signal(SIGSTOP));
    // The kick of the first client made gone[0], so the timeout is the second entry.
    ASSERT_TRUE(PumpUntil([&] { return server->gone.size() == 2; }));
    EXPECT_EQ(server->gone[1], std::make_pair(idSecond, Engine::DisconnectReason::Timeout));
    EXPECT_TRUE(server->ConnectionIds().empty());
    ASSERT_TRUE(second->Signal(SIGCONT));
    // The resumed client must notice the loss and exit normally, with a single disconnect report.
    ASSERT_TRUE(PumpUntil([&] { return second->ExitCode().has_value(); }));
    EXPECT_EQ(*second->ExitCode(), 0);
    EXPECT_EQ(CountPrefix(*second, "disconnected "), 1u);
}

TEST_F(SeparateProcesses, LanDiscoveryReachesListenersInOtherProcesses)
{
    // The listeners bind the port in their own processes, so it has to be free before they start.
    const std::uint16_t port = Engine::Testing::FreeTestPort();
    auto first = Start({"listen", std::to_string(port), "3"});
    auto second = Start({"listen", std::to_string(port), "3"});
    // Announcing starts only once both processes say they listen, so neither can miss the start
    // because it was slow to launch.
    ASSERT_TRUE(PumpUntil([&] { return HasLine(*first, "listening") && HasLine(*second, "listening"); }));

    Engine::LanDiscovery host;
    host.SetPort(port);
    // The broadcast address of the loopback network: the packets stay on this machine, yet one
    // send can reach both listeners on the same port.
    host.SetBroadcastAddress("127.255.255.255");
    host.SetIntervalMs(100);
    host.SetAnnouncementText("hosted game");
    ASSERT_TRUE(host.StartAnnouncing());
    ASSERT_TRUE(PumpUntil([&] {
        // There is no server or `tick` in this test, so the announcer is updated from inside the
        // condition, once per round.
        host.Update();
        return first->ExitCode().has_value() && second->ExitCode().has_value();
    }));
    EXPECT_EQ(*first->ExitCode(), 0);
    EXPECT_EQ(*second->ExitCode(), 0);
    EXPECT_TRUE(HasLine(*first, "found 127.0.0.1 hosted game"));
    EXPECT_TRUE(HasLine(*second, "found 127.0.0.1 hosted game"));
}

// Each player object sees what lies within range of it.
class RangeInterest : public Engine::InterestManager {
public:
    // Builds each list anew from the current positions. A target that left the range is simply
    // missing from the next list, which is how an object disappears for a client.
    void UpdateInterestManagement(float) override
    {
        auto manager = Manager();
        for (auto& subscriber : manager->SpawnedObjects()) {
            // Objects owned by the server, such as the crates, see nothing themselves; only the
            // players' objects subscribe.
            if (subscriber->OwnerConnectionId() == Engine::ServerConnectionId)
                continue;
            std::vector<Engine::ObjectId> seen;
            for (auto& target : manager->SpawnedObjects())
                if (ShouldSubscribe(*subscriber, *target, true))
                    seen.push_back(target->GetObjectId());
            manager->SetSubscriptions(*subscriber, seen);
        }
    }
};

// Resets on both sides of the test, because it works on process-wide state such as the active
// scene and the frame loop.
struct ObjectsBetweenProcesses : SeparateProcesses {
    void SetUp() override { Engine::ProcessReset::ResetAll(); }
    void TearDown() override { Engine::ProcessReset::ResetAll(); }
};

TEST_F(ObjectsBetweenProcesses, SceneSpawnLateJoinStateCallsAndInterest)
{
    using NetTestPeer::PeerCrate;
    Engine::SceneObject& crateTemplate = NetTestPeer::MakeCrateTemplate();
    Engine::SceneObject& hub = Engine::CreateObject("hub");
    // The positions below are chosen around this range: 5 and 10 are inside it, 500 and 900
    // outside.
    hub.AddComponent<RangeInterest>().defaultVisibleRange = 50;
    auto& manager = hub.AddComponent<NetTestPeer::PeerManager>();
    manager.applicationVersion = "test";
    manager.onlineScene = "arena";
    // One template serves both as the player and as the spawnable crate, so the players' objects
    // have a PeerCrate too.
    manager.playerPrefab = Engine::Ref<Engine::SceneObject>(crateTemplate);
    manager.RegisterSpawnable(crateTemplate);
    const std::uint16_t port = Engine::Testing::StartOnFreeTestPort([&](std::uint16_t free) {
        manager.networkPort = free;
        return manager.StartServer();
    });
    ASSERT_NE(port, 0);
    // `server` is null here, so stepping the frame loop is what drives the manager in PumpUntil.
    tick = [] { Engine::FrameLoop::Step(); };
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "arena");

    // Name and first list entry are set before Spawn, so they are part of the state a client first
    // receives.
    auto spawnCrate = [&](const std::string& name, glm::vec3 at) {
        auto identity = manager.InstantiateSpawnable(NetTestPeer::CrateAsset, at, glm::quat(1, 0, 0, 0));
        auto crate = identity->GetComponent<PeerCrate>();
        crate->name = name;
        crate->contents.Add(1);
        EXPECT_TRUE(manager.Spawn(*identity));
        return crate;
    };
    auto box = spawnCrate("box", {5, 0, 0});
    auto far = spawnCrate("far", {500, 0, 0});

    auto first = Start({"objects", std::to_string(port)});
    ASSERT_TRUE(PumpUntil([&] { return CountPrefix(*first, "spawn box ") == 1; }));
    EXPECT_TRUE(HasLine(*first, "scene arena"));
    // Checked once the box has appeared, so the client has already been given objects and the far
    // one was left out.
    EXPECT_EQ(CountPrefix(*first, "spawn far "), 0u);
    // Its own player object, owned by it.
    ConnectionId firstId = manager.ConnectionIds().at(0);
    auto owned = manager.OwnedObjects(firstId);
    ASSERT_EQ(owned.size(), 1u);
    auto player = owned[0]->GetComponent<PeerCrate>();
    player->name = "p1";  // name it after the spawn: the change travels
    // The two spaces enclose the empty name the player had when it was spawned.
    ASSERT_TRUE(PumpUntil([&] { return CountPrefix(*first, "spawn  id ") == 1; }));  // spawned with no name yet

    // Fields and lists.
    box->hp = 7;
    box->contents.Add(2);
    ASSERT_TRUE(PumpUntil([&] { return HasLine(*first, "hp box 7") && HasLine(*first, "list box 0 1 = 1,2"); }));

    // A late client gets the state as it is.
    auto second = Start({"objects", std::to_string(port)});
    ASSERT_TRUE(PumpUntil([&] { return CountPrefix(*second, "spawn box id ") == 1; }));
    // Hit points and list must stand in the spawn line itself, not arrive as later changes. The id
    // comes from the server's object, so it must agree across the processes.
    EXPECT_EQ(CountPrefix(*second, "spawn box id " + std::to_string(box->GetObjectId()) + " hp 7 list 1,2 owner 0"),
              1u);

    // Calls: to the owner, to every observer, and from the owner (a non-owner's is refused before it goes).
    ASSERT_TRUE(player->Call(&PeerCrate::Notify, std::string("welcome")));
    ASSERT_TRUE(box->Call(&PeerCrate::Flash, 3));
    // Asks the first client to make a call on the object with this id. The client reads verb, id
    // and amount in the order they are written here.
    auto command = [&](const std::string& verb, Engine::ObjectId id, int amount) {
        manager.ServerSendMessage(firstId, NetTestPeer::CommandMessage, 0, Engine::DeliveryMethod::ReliableOrdered,
                                  [&](Engine::BinaryWriter& w) {
                                      w.PutString(verb);
                                      w.PutPackedUInt(id);
                                      w.PutPackedInt(amount);
                                  });
    };
    command("push", player->GetObjectId(), 5);
    // The box belongs to the server, so the client must refuse this push itself; the server's
    // `pushes` for the box stays empty.
    command("push", box->GetObjectId(), 6);
    ASSERT_TRUE(PumpUntil([&] {
        return HasLine(*first, "notify p1 welcome") && HasLine(*first, "flash box 3") &&
               HasLine(*second, "flash box 3") && player->pushes.size() == 1 &&
               HasLine(*first, "called push box refused");
    }));
    EXPECT_EQ(player->pushes, std::vector<int>{5});
    EXPECT_TRUE(box->pushes.empty());
    // Notify was called before Flash, and the second client has already shown its flash.
    EXPECT_EQ(CountPrefix(*second, "notify "), 0u);

    // Interest: the far crate comes into range, and goes out again.
    far->GetTransform().SetPosition({10, 0, 0});
    ASSERT_TRUE(
        PumpUntil([&] { return CountPrefix(*first, "spawn far ") == 1 && CountPrefix(*second, "spawn far ") == 1; }));
    far->GetTransform().SetPosition({900, 0, 0});
    ASSERT_TRUE(PumpUntil([&] { return HasLine(*first, "gone far 1") && HasLine(*second, "gone far 1"); }));

    // The second client's player came into the first one's range too.
    EXPECT_TRUE(HasLine(*second, "spawn p1 id " + std::to_string(player->GetObjectId()) + " hp 10 list - owner 0"));
    // The pump goes on stepping frames after the stop, until both clients have noticed it and
    // exited.
    manager.StopHost();
    ASSERT_TRUE(PumpUntil([&] { return first->ExitCode().has_value() && second->ExitCode().has_value(); }));
    EXPECT_EQ(*first->ExitCode(), 0);
    EXPECT_EQ(*second->ExitCode(), 0);
}

}  // namespace separate_processes_test

DESCRIBE(separate_processes_test::RangeInterest, Engine::InterestManager);
