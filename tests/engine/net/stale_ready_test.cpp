#include "engine/net/local_transport.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace stale_ready_test {

using Engine::ConnectionId;
using Engine::DeliveryMethod;

/// A client link that can hold what the client sends, as a slow link does, and let it go later.
class HoldingLink final : public Engine::Transport {
public:
    bool holdSends = false;

    void Release()
    {
        for (auto& [channel, method, data] : _held)
            _inner.ClientSend(channel, method, data);
        _held.clear();
    }

protected:
    bool OpenServer(const Engine::ServerOptions&) override { return false; }
    void CloseServer() override {}
    bool OpenClient(std::string_view address, std::uint16_t port, const Engine::ClientOptions& options) override
    {
        return _inner.StartClient(address, port, options);
    }
    void CloseClient() override { _inner.StopClient(); }
    bool SendToPeer(ConnectionId, std::uint8_t, DeliveryMethod, std::span<const std::uint8_t>) override
    {
        return false;
    }
    bool SendToServer(std::uint8_t channel, DeliveryMethod method, std::span<const std::uint8_t> data) override
    {
        if (holdSends) {
            _held.push_back({channel, method, std::vector<std::uint8_t>(data.begin(), data.end())});
            return true;
        }
        return _inner.ClientSend(channel, method, data);
    }
    bool DisconnectPeer(ConnectionId, std::span<const std::uint8_t>) override { return false; }
    std::int64_t ServerSilenceMs() const override { return 0; }
    void PollSockets() override
    {
        _inner.Poll();
        Engine::TransportEvent event;
        while (_inner.ClientReceive(event))
            PushClientEvent(std::move(event));
    }

private:
    struct Held {
        std::uint8_t channel;
        DeliveryMethod method;
        std::vector<std::uint8_t> data;
    };
    Engine::LocalTransport _inner;
    std::vector<Held> _held;
};

/// Counts the ready reports it accepts; each is the client's for the scene it names.
class CountingServer : public Engine::NetServer {
public:
    using NetServer::NetServer;
    int readReports = 0;

protected:
    void ReadClientReady(ConnectionId, Engine::BinaryReader&, std::function<void(bool)> accept) override
    {
        ++readReports;
        accept(true);
    }
};

/// Starts holding its sends as soon as it has entered, so its first ready report waits on the link.
class SlowClient : public Engine::NetClient {
public:
    SlowClient(std::shared_ptr<HoldingLink> link) : NetClient(link), _link(std::move(link)) {}

protected:
    void OnEnterGameResponse(Engine::ResponseCode) override { _link->holdSends = true; }

private:
    std::shared_ptr<HoldingLink> _link;
};

TEST(StaleReady, AReportMadeInTheLastSceneDoesNotCountForTheNewOne)
{
    CountingServer server(std::make_shared<Engine::LocalTransport>());
    Engine::ServerOptions options;
    options.port = 4631;
    ASSERT_TRUE(server.Start(options));
    server.ChangeScene("lobby");
    auto link = std::make_shared<HoldingLink>();
    SlowClient client(link);
    ASSERT_TRUE(client.Start("", 4631));
    const auto step = [&](int times) {
        for (int i = 0; i < times; ++i) {
            server.Update();
            client.Update();
        }
    };
    // The client enters, and its ready report for the lobby is held on the way.
    for (int i = 0; i < 40 && !client.HasEntered(); ++i)
        step(1);
    ASSERT_TRUE(client.HasEntered());
    step(5);
    ASSERT_FALSE(client.IsReady());
    const ConnectionId id = server.ConnectionIds().front();
    // The server moves on to the map before the report arrives; the client learns of it after the report left.
    server.ChangeScene("field");
    link->Release();
    link->holdSends = false;
    server.Update();
    EXPECT_NE(server.Stage(id), Engine::ConnectionStage::Ready) << "the lobby's report made it ready in the map";
    EXPECT_EQ(server.readReports, 0);
    // The report the client makes once it has the map counts.
    for (int i = 0; i < 40 && !client.IsReady(); ++i)
        step(1);
    EXPECT_TRUE(client.IsReady());
    EXPECT_TRUE(server.IsReady(id));
    EXPECT_EQ(server.readReports, 1);
}

}  // namespace stale_ready_test
