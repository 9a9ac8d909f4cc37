#include "engine/base/log.h"
#include "engine/net/local_transport.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace client_link_test {

using Engine::ConnectionId;
using Engine::DeliveryMethod;

// A client link whose channel 0 lags a few polls behind the others, as a resent datagram makes it on a
// lossy link, so that what the server sends on another channel can overtake its answers.
class LaggingChannelZero final : public Engine::Transport {
public:
    int lagPolls = 3;
    bool holdAll = false;  ///< Nothing of the server's arrives, though the link itself still answers.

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
        return _inner.ClientSend(channel, method, data);
    }
    bool DisconnectPeer(ConnectionId, std::span<const std::uint8_t>) override { return false; }
    std::int64_t ServerSilenceMs() const override { return 0; }
    void PollSockets() override
    {
        if (holdAll)
            return;
        _inner.Poll();
        Engine::TransportEvent event;
        while (_inner.ClientReceive(event)) {
            if (event.kind == Engine::TransportEvent::Kind::Data && event.channel == 0)
                _lagging.push_back({_polls + lagPolls, std::move(event)});
            else
                PushClientEvent(std::move(event));
        }
        while (!_lagging.empty() && _lagging.front().due <= _polls) {
            PushClientEvent(std::move(_lagging.front().event));
            _lagging.pop_front();
        }
        ++_polls;
    }

private:
    struct Lagging {
        int due = 0;
        Engine::TransportEvent event;
    };
    Engine::LocalTransport _inner;
    std::deque<Lagging> _lagging;
    int _polls = 0;
};

constexpr std::uint16_t Greeting = 120;

// Greets every client on channel 3 as soon as it has entered.
class GreetingServer : public Engine::NetServer {
public:
    using NetServer::NetServer;

protected:
    void OnClientEntered(ConnectionId id) override
    {
        SendMessage(id, Greeting, 3, DeliveryMethod::ReliableOrdered,
                    [](Engine::BinaryWriter& w) { w.PutString("welcome"); });
    }
};

TEST(ClientLink, AMessageThatOvertakesTheEnterAnswerIsHandledOnceAfterIt)
{
    GreetingServer server(std::make_shared<Engine::LocalTransport>());
    Engine::ServerOptions options;
    options.port = 4617;
    ASSERT_TRUE(server.Start(options));
    server.ChangeScene("field");

    Engine::NetClient client(std::make_shared<LaggingChannelZero>());
    std::vector<std::string> greetings;
    std::vector<bool> enteredWhenGreeted;
    client.RegisterMessageHandler(Greeting, [&](Engine::MessageContext& context) {
        greetings.push_back(context.reader.GetString());
        enteredWhenGreeted.push_back(client.HasEntered());
    });
    ASSERT_TRUE(client.Start("", 4617));
    for (int i = 0; i < 40 && !client.IsReady(); ++i) {
        server.Update();
        client.Update();
    }
    ASSERT_TRUE(client.IsReady());
    EXPECT_EQ(greetings, std::vector<std::string>{"welcome"});
    EXPECT_EQ(enteredWhenGreeted, std::vector<bool>{true});
    EXPECT_EQ(client.SuppressedLogLines(), 0);
}

TEST(ClientLink, ALinkThatLivesWhileNothingOfOursArrivesIsReportedOnce)
{
    Engine::NetServer server(std::make_shared<Engine::LocalTransport>());
    Engine::ServerOptions options;
    options.port = 4618;
    ASSERT_TRUE(server.Start(options));
    server.ChangeScene("field");
    auto transport = std::make_shared<LaggingChannelZero>();
    Engine::NetClient client(transport);
    std::int64_t now = 1000;
    client.SetClock([&] { return now; });
    client.Settings().timeoutMs = 300;
    ASSERT_TRUE(client.Start("", 4618));
    for (int i = 0; i < 40 && !client.IsReady(); ++i) {
        server.Update();
        client.Update();
    }
    ASSERT_TRUE(client.IsReady());

    std::vector<std::string> warnings;
    auto listener = Engine::Log::AddListener([&](Engine::LogLevel level, std::string_view, std::string_view text) {
        if (level == Engine::LogLevel::Warning && text.find("although its link lives") != std::string_view::npos)
            warnings.emplace_back(text);
    });
    transport->holdAll = true;
    for (int i = 0; i < 5; ++i) {
        now += 400;
        client.Update();
    }
    EXPECT_TRUE(client.IsReady());  // the transport still hears the server: no time-out
    EXPECT_EQ(warnings.size(), 1u);

    // Not for ever: a server that only acknowledges is given up, and said so once.
    std::vector<std::string> dropped;
    auto droppedListener =
        Engine::Log::AddListener([&](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Warning && text.find("though its link lives") != std::string_view::npos)
                dropped.emplace_back(text);
        });
    for (int i = 0; i < 100 && client.IsStarted(); ++i) {
        now += 400;
        client.Update();
    }
    Engine::Log::RemoveListener(droppedListener);
    Engine::Log::RemoveListener(listener);
    EXPECT_FALSE(client.IsStarted());
    EXPECT_EQ(dropped.size(), 1u);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace client_link_test
