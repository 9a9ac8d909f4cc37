/*
 * Runs the same tests over each kind of transport: in-process, ENet, and WebSocket with and
 * without TLS. The fixture starts a server on a free port and creates an unstarted client; both
 * live in one thread and move only when polled. PumpUntil polls them and collects their events,
 * which the tests then check by position. Connect has to come first where a remote link is needed,
 * and it clears the events so that counting starts with the test's own traffic. Tests of a host's
 * own client use the client side of the server object and partly poll by hand.
 */
#include "engine/net/enet_transport.h"
#include "engine/net/local_transport.h"
#include "engine/net/websocket_transport.h"

#include "engine/net/test_tls_files.h"
#include "support/net/test_ports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace transport_test {

using Engine::TransportEvent;

struct TransportKind {
    const char* name;
    // Builds a fresh transport on each call, as SetUp may need several tries and some tests add
    // more clients.
    std::function<std::unique_ptr<Engine::Transport>()> make;
    bool secure = false;
};

class TransportTest : public testing::TestWithParam<TransportKind> {
protected:
    // Only the server is started here. The client waits for Connect, so a test can also begin
    // without a link.
    void SetUp() override
    {
        client = GetParam().make();
        Engine::ServerOptions options;
        options.bindAddress = "127.0.0.1";
        // AFullServerRejects depends on this number: two clients fit, a third does not.
        options.maxConnections = 2;
        if (GetParam().secure) {
            options.secure = true;
            options.certificatePath = Engine::Testing::TestCertificatePath();
            options.privateKeyPath = Engine::Testing::TestKeyPath();
            clientOptions.secure = true;
            // The certificate is self-signed, so the client has to be told to trust that very
            // file.
            clientOptions.trustedCertificatesPath = Engine::Testing::TestCertificatePath();
        }
        port = Engine::Testing::StartOnFreeTestPort([&](std::uint16_t free) {
            options.port = free;
            // Each try gets a new transport, so a failed start on one port leaves nothing behind
            // for the next.
            server = GetParam().make();
            return server->StartServer(options);
        });
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // server that did not start.
        ASSERT_NE(port, 0);
    }

    // Polls both ends until `done` or about three seconds.
    bool PumpUntil(const std::function<bool()>& done, std::vector<Engine::Transport*> extra = {}, int rounds = 600)
    {
        // 600 rounds of 5 ms make the three seconds; 1500 rounds make 7.5.
        for (int i = 0; i < rounds; ++i) {
            server->Poll();
            client->Poll();
            // The extra transports are only polled. Reading their events is left to `done`.
            for (auto* t : extra)
                t->Poll();
            // One event object serves both loops: its content is moved out and the next receive
            // fills it again.
            TransportEvent event;
            while (server->ServerReceive(event))
                serverEvents.push_back(std::move(event));
            while (client->ClientReceive(event))
                clientEvents.push_back(std::move(event));
            // Tested after the events are collected, so what arrived in this round counts at once.
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    static bool Has(const std::vector<TransportEvent>& events, TransportEvent::Kind kind)
    {
        for (auto& e : events)
            if (e.kind == kind)
                return true;
        return false;
    }

    // Expects `serverEvents` to be empty, because the id of the new peer is taken from the first
    // event. It can be called again after a disconnect once that list is cleared.
    void Connect()
    {
        // This only begins the connection; polling completes it, and both ends have to report it.
        ASSERT_TRUE(client->StartClient("127.0.0.1", port, clientOptions));
        ASSERT_TRUE(PumpUntil([&] {
            return Has(serverEvents, TransportEvent::Kind::Connected) &&
                   Has(clientEvents, TransportEvent::Kind::Connected);
        }));
        peer = serverEvents.front().connectionId;
        serverEvents.clear();
        clientEvents.clear();
    }

    std::uint16_t port = 0;
    Engine::ClientOptions clientOptions;
    std::unique_ptr<Engine::Transport> server;
    std::unique_ptr<Engine::Transport> client;
    // Not a valid id until Connect has run; real ones are expected to be 0 or more.
    Engine::ConnectionId peer = -1;
    std::vector<TransportEvent> serverEvents;
    std::vector<TransportEvent> clientEvents;
};

TEST_P(TransportTest, ReliableDataArrivesInOrderBothWaysOnEveryChannel)
{
    Connect();
    EXPECT_GE(peer, 0);
    // 204800 bytes, far more than fits one network packet, so a transport over the network has to
    // split and rejoin it.
    std::vector<std::uint8_t> big(200 * 1024);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7);
    for (std::uint8_t i = 0; i < 20; ++i) {
        std::uint8_t bytes[] = {i};
        // The client goes through the channels in turn, while the server sends its small messages
        // on channel 3 and the big block on channel 0.
        ASSERT_TRUE(client->ClientSend(i % Engine::ChannelCount, Engine::DeliveryMethod::ReliableOrdered, bytes));
        ASSERT_TRUE(server->ServerSend(peer, 3, Engine::DeliveryMethod::ReliableOrdered, bytes));
    }
    ASSERT_TRUE(server->ServerSend(peer, 0, Engine::DeliveryMethod::ReliableOrdered, big));
    ASSERT_TRUE(PumpUntil([&] { return serverEvents.size() >= 20 && clientEvents.size() >= 21; }));
    // The events are checked by position and not per channel, so the order has to hold across
    // channels as well.
    for (std::uint8_t i = 0; i < 20; ++i) {
        EXPECT_EQ(serverEvents[i].connectionId, peer);
        EXPECT_EQ(serverEvents[i].channel, i % Engine::ChannelCount);
        EXPECT_EQ(serverEvents[i].data, std::vector<std::uint8_t>{i});
        EXPECT_EQ(clientEvents[i].data, std::vector<std::uint8_t>{i});
    }
    // Twenty small messages take positions 0 to 19, so the block sent last is number 20.
    EXPECT_EQ(clientEvents[20].data, big);
}

// What is sent is copied into buffers that the transport may reuse once it is done with them: every datagram
// arrives with its own bytes, whatever its size, round after round, and stopping with data unsent is safe.
TEST_P(TransportTest, EachDatagramArrivesWithItsOwnBytesRoundAfterRound)
{
    Connect();
    // The sizes include both neighbours of 2048, where a fault at a buffer's edge would show.
    const std::size_t sizes[] = {1, 64, 1372, 2047, 2048, 2049, 6000};
    std::vector<std::vector<std::uint8_t>> sent;
    for (int round = 0; round < 4; ++round) {
        for (std::size_t size : sizes) {
            std::vector<std::uint8_t> bytes(size);
            // Size and round both enter the pattern, so a reused buffer with old content is
            // noticed: with size 64 the first byte is 64 in round 0 and 71 in round 1.
            for (std::size_t i = 0; i < size; ++i)
                bytes[i] = static_cast<std::uint8_t>(i * 13 + size + static_cast<std::size_t>(round) * 7);
            ASSERT_TRUE(server->ServerSend(peer, 1, Engine::DeliveryMethod::ReliableOrdered, bytes));
            sent.push_back(std::move(bytes));
        }
        // Waiting in each round lets earlier buffers be finished with before the next round asks
        // for new ones.
        ASSERT_TRUE(PumpUntil([&] { return clientEvents.size() >= sent.size(); }));
    }
    ASSERT_EQ(clientEvents.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(clientEvents[i].data, sent[i]) << "datagram " << i;
    // Four rounds of seven sizes give 28 stored datagrams, and the remainder merely picks one of
    // them: 64 picks number 8. No poll follows, so the stop comes while these may still wait to be
    // sent.
    for (std::size_t size : sizes)
        ASSERT_TRUE(server->ServerSend(peer, 1, Engine::DeliveryMethod::ReliableOrdered, sent[size % sent.size()]));
    server->StopServer();
}

TEST_P(TransportTest, KickCarriesDataToTheClient)
{
    Connect();
    std::uint8_t reason[] = {0xF1, 0x79};
    ASSERT_TRUE(server->ServerDisconnect(peer, reason));
    // The peer is closed to sends from the moment of the kick, before any poll.
    EXPECT_FALSE(server->ServerSend(peer, 0, Engine::DeliveryMethod::ReliableOrdered, reason));
    ASSERT_TRUE(PumpUntil([&] { return Has(clientEvents, TransportEvent::Kind::Disconnected); }));
    EXPECT_EQ(clientEvents.back().reason, Engine::DisconnectReason::RemoteConnectionClose);
    EXPECT_EQ(clientEvents.back().data, (std::vector<std::uint8_t>{0xF1, 0x79}));
    // Receiving the disconnect also ends the client; no StopClient is needed.
    EXPECT_FALSE(client->IsClientStarted());
    ASSERT_TRUE(Has(serverEvents, TransportEvent::Kind::Disconnected));
    // The server gets an event for its own kick too, with a reason that tells it from a client
    // that left.
    EXPECT_EQ(serverEvents.back().reason, Engine::DisconnectReason::DisconnectPeerCalled);
}

TEST_P(TransportTest, ClientStopIsSeenByTheServer)
{
    Connect();
    client->StopClient();
    ASSERT_TRUE(PumpUntil([&] { return Has(serverEvents, TransportEvent::Kind::Disconnected); }));
    EXPECT_EQ(serverEvents.back().connectionId, peer);
    // A client that stops is reported as a close by the remote side, not as a timeout.
    EXPECT_EQ(serverEvents.back().reason, Engine::DisconnectReason::RemoteConnectionClose);
    // The same object connects again afterwards.
    serverEvents.clear();
    // Uses the same client object and the same running server, so both must be free of the old
    // connection.
    Connect();
}

TEST_P(TransportTest, ServerStopDisconnectsItsClients)
{
    Connect();
    server->StopServer();
    // The stopped server is still polled here, which must do no harm.
    ASSERT_TRUE(PumpUntil([&] { return Has(clientEvents, TransportEvent::Kind::Disconnected); }));
    EXPECT_EQ(clientEvents.back().reason, Engine::DisconnectReason::RemoteConnectionClose);
}

TEST_P(TransportTest, AFullServerRejects)
{
    // Takes the first of the two places, the second client takes the other, and the third has to
    // be turned away.
    Connect();
    auto second = GetParam().make();
    auto third = GetParam().make();
    ASSERT_TRUE(second->StartClient("127.0.0.1", port, clientOptions));
    ASSERT_TRUE(third->StartClient("127.0.0.1", port, clientOptions));
    std::vector<TransportEvent> secondEvents, thirdEvents;
    // Serves as the condition for PumpUntil, which does not read the events of extra transports.
    // It therefore empties both queues before it looks at them.
    auto drain = [&] {
        TransportEvent e;
        while (second->ClientReceive(e))
            secondEvents.push_back(std::move(e));
        while (third->ClientReceive(e))
            thirdEvents.push_back(std::move(e));
        return Has(secondEvents, TransportEvent::Kind::Connected) &&
               Has(thirdEvents, TransportEvent::Kind::Disconnected);
    };
    ASSERT_TRUE(PumpUntil(drain, {second.get(), third.get()}));
    EXPECT_EQ(thirdEvents.back().reason, Engine::DisconnectReason::ConnectionRejected);
}

// A server transport can also start a client, which joins it directly. Address and port play no
// part, and events wait for the next poll just as remote ones do.
TEST_P(TransportTest, HostOwnClientIsJoinedInProcessOnTheNextPoll)
{
    ASSERT_TRUE(server->StartClient("ignored", 0));
    EXPECT_TRUE(server->IsClientLocal());
    TransportEvent event;
    // Nothing may be reported before the poll, so the caller does not get events from inside
    // StartClient.
    EXPECT_FALSE(server->ServerReceive(event));
    server->Poll();
    ASSERT_TRUE(server->ServerReceive(event));
    EXPECT_EQ(event.kind, TransportEvent::Kind::Connected);
    Engine::ConnectionId own = event.connectionId;
    EXPECT_EQ(own, server->LocalClientConnectionId());
    // The one poll above has to deliver both ends of the connection.
    ASSERT_TRUE(server->ClientReceive(event));
    EXPECT_EQ(event.kind, TransportEvent::Kind::Connected);

    std::vector<std::uint8_t> payload = {1, 2, 3};
    ASSERT_TRUE(server->ServerSend(own, 0, Engine::DeliveryMethod::ReliableOrdered, payload));
    payload[0] = 9;  // the copy was taken at the send
    // Data for the own client waits for a poll as well, although it never leaves the process.
    EXPECT_FALSE(server->ClientReceive(event));
    server->Poll();
    ASSERT_TRUE(server->ClientReceive(event));
    EXPECT_EQ(event.data, (std::vector<std::uint8_t>{1, 2, 3}));

    std::uint8_t reason[] = {7};
    ASSERT_TRUE(server->ServerDisconnect(own, reason));
    server->Poll();
    ASSERT_TRUE(server->ClientReceive(event));
    EXPECT_EQ(event.kind, TransportEvent::Kind::Disconnected);
    EXPECT_EQ(event.data, std::vector<std::uint8_t>{7});
    // A kick ends the host's own client just as it ends a remote one.
    EXPECT_FALSE(server->IsClientStarted());
}

TEST_P(TransportTest, TheHostSendsWithoutReadingAndLosesNothingItReceives)
{
    Connect();
    ASSERT_TRUE(server->StartClient("ignored", 0));
    // Between its server's polls the host only sends what waits and passes its own client's traffic on.
    for (std::uint8_t i = 0; i < 10; ++i) {
        std::uint8_t bytes[] = {i};
        ASSERT_TRUE(client->ClientSend(1, Engine::DeliveryMethod::ReliableOrdered, bytes));
        ASSERT_TRUE(server->ServerSend(peer, 2, Engine::DeliveryMethod::ReliableOrdered, bytes));
        // SendQueued and PollClient stand in for the server's Poll here, so what the remote client
        // sends stays unread for now.
        server->SendQueued();
        server->PollClient();
        client->Poll();
    }
    bool sent = false;
    // Still without a server poll: all ten messages have to reach the client through SendQueued
    // alone, within 600 rounds of 2 ms plus the work in them.
    for (int i = 0; i < 600 && !sent; ++i) {
        server->SendQueued();
        server->PollClient();
        client->Poll();
        TransportEvent event;
        while (client->ClientReceive(event))
            clientEvents.push_back(std::move(event));
        sent = clientEvents.size() >= 10;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(sent);
    ASSERT_TRUE(PumpUntil([&] {
        std::size_t data = 0;
        // Only data is counted, since the host's own client adds a Connected event to the same
        // list.
        for (auto& e : serverEvents)
            data += e.kind == TransportEvent::Kind::Data ? 1 : 0;
        return data >= 10;
    }));
    std::vector<std::uint8_t> fromRemote, toRemote;
    // Now that the server is polled again, everything the remote client sent in the meantime has
    // to be there, in order.
    for (auto& e : serverEvents)
        if (e.kind == TransportEvent::Kind::Data && e.connectionId == peer)
            fromRemote.push_back(e.data.at(0));
    for (auto& e : clientEvents)
        toRemote.push_back(e.data.at(0));
    std::vector<std::uint8_t> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(fromRemote, expected);
    EXPECT_EQ(toRemote, expected);
}

TEST_P(TransportTest, WhatIsSentRightAfterSendQueuedKeepsItsOrder)
{
    Connect();
    // A transport may still be sending when SendQueued returns: its next calls come first in line all the same.
    for (std::uint8_t round = 0; round < 100; ++round) {
        // The second byte marks the side of the flush: 0 is sent before SendQueued, 1 right after
        // it.
        std::uint8_t first[] = {round, 0};
        std::uint8_t second[] = {round, 1};
        ASSERT_TRUE(server->ServerSend(peer, 1, Engine::DeliveryMethod::ReliableOrdered, first));
        server->SendQueued();
        ASSERT_TRUE(server->ServerSend(peer, 1, Engine::DeliveryMethod::ReliableOrdered, second));
        // These queries come while a send may still be under way and must give usable values: less
        // than 1 MiB pending and a round trip that is not negative.
        EXPECT_LT(server->PendingBytes(peer), std::size_t{1} << 20);
        EXPECT_GE(server->RoundTripTime(peer), 0);
        server->SendQueued();
        // Polls in rounds 9, 19 and so on up to 99, so most rounds depend on SendQueued alone.
        if (round % 10 == 9)
            server->Poll();
    }
    ASSERT_TRUE(PumpUntil([&] { return clientEvents.size() >= 200; }));
    ASSERT_EQ(clientEvents.size(), 200u);
    // Event i belongs to round i / 2 and is its message i % 2; event 7, for example, must be {3,
    // 1}.
    for (std::size_t i = 0; i < clientEvents.size(); ++i)
        EXPECT_EQ(clientEvents[i].data,
                  (std::vector<std::uint8_t>{static_cast<std::uint8_t>(i / 2), static_cast<std::uint8_t>(i % 2)}));
    // Stops directly after a flush, when sending may not have ended yet.
    server->SendQueued();
    server->StopServer();
}

TEST_P(TransportTest, ConnectingToNothingFails)
{
    // Frees the port the server held, so the client aims at an address where this test no longer
    // listens.
    server->StopServer();
    // Both outcomes are accepted: StartClient may fail at once, or it may begin and report the
    // failure later as a Disconnected event. In neither case may a Connected event appear.
    if (client->StartClient("127.0.0.1", port, clientOptions)) {
        ASSERT_TRUE(PumpUntil([&] { return Has(clientEvents, TransportEvent::Kind::Disconnected); }, {}, 1500));
        // No connection existed, so the failure must not look like a close by the other side.
        EXPECT_NE(clientEvents.back().reason, Engine::DisconnectReason::RemoteConnectionClose);
    }
    EXPECT_FALSE(Has(clientEvents, TransportEvent::Kind::Connected));
}

// The last two kinds use the same class and differ only in the `secure` flag, which SetUp turns
// into options. The names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Each, TransportTest,
    testing::Values(TransportKind{"Local", [] { return std::make_unique<Engine::LocalTransport>(); }},
                    TransportKind{"Enet",
                                  [] {
                                      auto t = std::make_unique<Engine::EnetTransport>();
                                      // Two seconds is less than the waits in PumpUntil, three by
                                      // default and 7.5 for a failing connect.
                                      t->SetPeerTimeoutMs(2000);
                                      return t;
                                  }},
                    TransportKind{"WebSocket", [] { return std::make_unique<Engine::WebSocketTransport>(); }},
                    TransportKind{"SecureWebSocket", [] { return std::make_unique<Engine::WebSocketTransport>(); },
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace transport_test
