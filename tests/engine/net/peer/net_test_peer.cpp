// Runs as `client <port> <name>`, `listen <port> <count>`, `announce <port> <text> <seconds>` or
// `join-flood <port> <seconds>`, prints
// what happens on standard output one line at a time, and ends by itself within a bounded time.
#include "net_test_peer.h"
#include "peer_objects.h"

#include "engine/base/describe.h"
#include "engine/net/enet_transport.h"
#include "engine/net/lan_discovery.h"
#include "engine/net/net_client.h"
#include "engine/net/network_manager.h"
#include "engine/scene/frame_loop.h"

#include <fmt/core.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using Engine::ResponseCode;

struct Number {
    std::int32_t value = -7;
    void Serialize(Engine::BinaryWriter& w) const { w.PutPackedInt(value); }
    void Deserialize(Engine::BinaryReader& r) { value = r.GetPackedInt(); }
};

void Say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::uint32_t Checksum(std::span<const std::uint8_t> bytes)
{
    std::uint32_t sum = 2166136261u;
    for (std::uint8_t b : bytes)
        sum = (sum ^ b) * 16777619u;
    return sum;
}

const char* CodeName(ResponseCode code)
{
    switch (code) {
        case ResponseCode::Success:
            return "Success";
        case ResponseCode::Timeout:
            return "Timeout";
        case ResponseCode::Error:
            return "Error";
        case ResponseCode::Unimplemented:
            return "Unimplemented";
        case ResponseCode::Exception:
            return "Exception";
    }
    return "?";
}

class PeerClient : public Engine::NetClient {
public:
    explicit PeerClient(std::shared_ptr<Engine::Transport> transport) : NetClient(std::move(transport))
    {
        RegisterMessageHandler(NetTestPeer::CommandMessage,
                               [this](Engine::MessageContext& context) { Run(context.reader.GetString()); });
        RegisterMessageHandler(NetTestPeer::BigMessage, [this](Engine::MessageContext& context) {
            std::vector<std::uint8_t> bytes = context.reader.GetBytesWithLength();
            Say(fmt::format("big {} {}", bytes.size(), Checksum(bytes)));
            SendMessage(NetTestPeer::BigMessage, 0, Engine::DeliveryMethod::ReliableOrdered,
                        [&](Engine::BinaryWriter& w) { w.PutBytesWithLength(bytes); });
        });
        RegisterRequestHandler<Number, Number>(
            NetTestPeer::EchoRequest,
            [](Engine::RequestHandlerData&, const Number& request, Engine::RequestResponder<Number> respond) {
                respond(ResponseCode::Success, Number{request.value + 1});
            });
    }

    bool ended = false;

protected:
    void OnClientReadyResponse(ResponseCode code) override
    {
        if (code == ResponseCode::Success)
            Say("ready " + SceneName());
    }
    void OnDisconnected(Engine::DisconnectReason reason, int, std::span<const std::uint8_t> data) override
    {
        Say(fmt::format("disconnected {} {}", static_cast<int>(reason), std::string(data.begin(), data.end())));
        ended = true;
    }

private:
    void Run(const std::string& command)
    {
        if (command != "requests")
            return;
        for (int value : {NetTestPeer::AskSuccess, NetTestPeer::AskError, NetTestPeer::AskThrow, NetTestPeer::AskNever})
            Ask(NetTestPeer::AskRequest, value, value == NetTestPeer::AskNever ? 1000 : 30000);
        Ask(NetTestPeer::UnservedRequest, 0, 30000);
    }

    void Ask(std::uint16_t id, int value, std::int64_t timeoutMs)
    {
        SendRequest<Number, Number>(
            id, Number{value},
            [value](Engine::ResponseHandlerData&, ResponseCode code, const Number& response) {
                Say(fmt::format("response {} {} {}", value, CodeName(code), response.value));
            },
            timeoutMs);
    }
};

int RunClient(std::uint16_t port, const std::string& name)
{
    auto transport = std::make_shared<Engine::EnetTransport>();
    transport->SetPeerTimeoutMs(3000);
    PeerClient client(transport);
    client.Settings().timeoutMs = 3000;
    client.Settings().applicationVersion = "test";
    if (!client.Start("127.0.0.1", port)) {
        Say("cannot start");
        return 1;
    }
    Say("started " + name);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (!client.ended && std::chrono::steady_clock::now() < until) {
        client.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return client.ended ? 0 : 2;
}

int RunListener(std::uint16_t port, int count)
{
    Engine::LanDiscovery discovery;
    discovery.SetPort(port);
    int heard = 0;
    Engine::Object owner;
    discovery.onHostFound.AddListener(owner, [&](const std::string& address, std::uint16_t, const std::string& text) {
        Say(fmt::format("found {} {}", address, text));
        ++heard;
    });
    if (!discovery.StartListening()) {
        Say("cannot listen");
        return 1;
    }
    Say("listening");
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (heard < count && std::chrono::steady_clock::now() < until) {
        discovery.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return heard >= count ? 0 : 2;
}

int RunAnnouncer(std::uint16_t port, const std::string& text, int seconds)
{
    Engine::LanDiscovery discovery;
    discovery.SetPort(port);
    discovery.SetBroadcastAddress("127.255.255.255");
    discovery.SetIntervalMs(100);
    discovery.SetAnnouncementText(text);
    if (!discovery.StartAnnouncing())
        return 1;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        discovery.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

// A client with the object layer: it prints what its objects do and runs the server's commands
// ("push <id> <n>", "flash <id> <n>", "label ..."), until it is disconnected.
int RunObjectsClient(std::uint16_t port)
{
    NetTestPeer::PeerCrate::Say() = [](const std::string& line) { Say(line); };
    Engine::SceneObject& crate = NetTestPeer::MakeCrateTemplate();
    auto& manager = Engine::CreateObject("manager").AddComponent<NetTestPeer::PeerManager>();
    manager.applicationVersion = "test";
    manager.RegisterSpawnable(crate);
    bool ended = false;
    Engine::Object owner;
    manager.onClientDisconnected.AddListener(owner, [&](Engine::DisconnectReason reason, int) {
        Say(fmt::format("disconnected {}", static_cast<int>(reason)));
        ended = true;
    });
    if (!manager.StartClient("127.0.0.1", port)) {
        Say("cannot start");
        return 1;
    }
    manager.RegisterClientMessage(NetTestPeer::CommandMessage, [&](Engine::MessageContext& context) {
        std::string verb = context.reader.GetString();
        auto id = static_cast<Engine::ObjectId>(context.reader.GetPackedUInt());
        int amount = context.reader.GetPackedInt();
        Engine::Ref<Engine::NetworkIdentity> target = manager.FindSpawned(id);
        if (!target)
            return;
        auto crateOf = target->GetComponent<NetTestPeer::PeerCrate>();
        bool sent = false;
        if (verb == "push")
            sent = crateOf->Call(&NetTestPeer::PeerCrate::Push, amount);
        else if (verb == "flash")
            sent = crateOf->Call(&NetTestPeer::PeerCrate::Flash, amount);
        Say(fmt::format("called {} {} {}", verb, crateOf->name.Value(), sent ? "sent" : "refused"));
    });
    Say("started");
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (!ended && std::chrono::steady_clock::now() < until) {
        Engine::FrameLoop::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ended ? 0 : 2;
}

}  // namespace

DESCRIBE(NetTestPeer::PeerCrate, Engine::NetworkBehaviour);
DESCRIBE(NetTestPeer::PeerManager, Engine::NetworkManager);

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "client")
            return RunClient(static_cast<std::uint16_t>(std::stoi(args[1])), args[2]);
        if (args.size() == 2 && args[0] == "objects")
            return RunObjectsClient(static_cast<std::uint16_t>(std::stoi(args[1])));
        if (args.size() == 3 && args[0] == "listen")
            return RunListener(static_cast<std::uint16_t>(std::stoi(args[1])), std::stoi(args[2]));
        if (args.size() == 3 && args[0] == "join-flood")
            return NetTestPeer::RunJoinFlood(static_cast<std::uint16_t>(std::stoi(args[1])), std::stoi(args[2]));
        if (args.size() == 4 && args[0] == "announce")
            return RunAnnouncer(static_cast<std::uint16_t>(std::stoi(args[1])), args[2], std::stoi(args[3]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "net_test_peer: %s\n", error.what());
        return 3;
    }
    std::fprintf(stderr,
                 "usage: net_test_peer client <port> <name> | listen <port> <count> | announce ... | join-flood <port> "
                 "<seconds>\n");
    return 64;
}
