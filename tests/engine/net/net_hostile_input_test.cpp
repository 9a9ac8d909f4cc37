/*
 * Drives a real server with hand-built bytes from a bare transport peer, to check how it treats
 * frames that come at the wrong stage, are malformed, too many or too large. The fixture starts
 * the server, connects the peer and keeps the resulting connection id. Each test then sends
 * datagrams, lets both ends run, and judges by the connection's stage, its survival or the count
 * of handled messages.
 */
#include "engine/net/local_transport.h"
#include "engine/net/net_server.h"

#include <gtest/gtest.h>

namespace net_hostile_input_test {

using Bytes = std::vector<std::uint8_t>;
using Engine::NetProtocol::FrameKind;

// Packs the mark once, then kind, body length and body for each frame. The length is taken from
// the body, so a datagram whose length lies has to be written out byte by byte.
Bytes Datagram(std::initializer_list<std::pair<FrameKind, Bytes>> frames)
{
    Engine::BinaryWriter w;
    w.PutByte(Engine::NetProtocol::DatagramMark);
    for (auto& [kind, body] : frames) {
        w.PutByte(static_cast<std::uint8_t>(kind));
        w.PutPackedULong(body.size());
        w.PutRaw(body);
    }
    return w.TakeData();
}

// Gives only the frame's body; it still has to go through Datagram as a Hello frame.
Bytes Hello()
{
    Engine::BinaryWriter w;
    w.PutPackedUInt(Engine::NetProtocol::Version);
    w.PutString("");
    return w.TakeData();
}

// A raw peer speaks bytes of its own making to a real server over the in-process transport.
struct HostileInput : testing::Test {
    void SetUp() override
    {
        server.RegisterMessageHandler(100, [&](Engine::MessageContext&) { ++handled; });
        Engine::ServerOptions options;
        options.port = 7;
        ASSERT_TRUE(server.Start(options));
        ASSERT_TRUE(peer.StartClient("", 7));
        Step();
        ASSERT_EQ(server.ConnectionIds().size(), 1u);
        id = server.ConnectionIds().front();
    }
    // Steps after each datagram, so the server has dealt with it before the next one or the test's
    // checks.
    void Send(const Bytes& bytes)
    {
        peer.ClientSend(0, Engine::DeliveryMethod::ReliableOrdered, bytes);
        Step();
    }
    // Peer events are drained and discarded: the tests look only at the server's side.
    void Step()
    {
        for (int i = 0; i < 3; ++i) {
            peer.Poll();
            server.Update();
            Engine::TransportEvent e;
            while (peer.ClientReceive(e)) {}
        }
    }

    Engine::NetServer server{std::make_shared<Engine::LocalTransport>()};
    Engine::LocalTransport peer;
    Engine::ConnectionId id = -1;
    int handled = 0;
};

TEST_F(HostileInput, FramesOutOfStageAndMalformedDatagramsChangeNothing)
{
    const Bytes message = {100, 0};
    Engine::BinaryWriter ready;
    ready.PutByte(1);
    ready.PutUShort(Engine::NetProtocol::ClientReadyRequestId);
    ready.PutPackedUInt(1);
    // All of these go over one connection, so each must leave it awaiting hello for the next to be
    // tried at that stage.
    const Bytes outOfStage[] = {
        Datagram({{FrameKind::Message, message}}),  // before hello
        Datagram({{FrameKind::NotReady, {}}}),      // not ready while never ready
        Datagram({{FrameKind::Request, Bytes(ready.Data().begin(), ready.Data().end())}}),
        Datagram({{FrameKind::SceneChange, {0, 0}}}),  // a server's frame
        {0x00, 0x05},                                  // not our mark
        {Engine::NetProtocol::DatagramMark, 5, 200},   // frame longer than the datagram
        {Engine::NetProtocol::DatagramMark, 77, 0},    // unknown kind
    };
    for (const auto& bytes : outOfStage)
        Send(bytes);
    EXPECT_EQ(handled, 0);
    ASSERT_TRUE(server.HasConnection(id));
    EXPECT_EQ(server.Stage(id), Engine::ConnectionStage::AwaitingHello);

    // A datagram with a bad tail is dropped whole: its good hello does not count.
    Bytes helloThenJunk = Datagram({{FrameKind::Hello, Hello()}});
    // A lone kind byte, with no length after it.
    helloThenJunk.push_back(5);
    Send(helloThenJunk);
    EXPECT_EQ(server.Stage(id), Engine::ConnectionStage::AwaitingHello);

    Send(Datagram({{FrameKind::Hello, Hello()}}));
    EXPECT_EQ(server.Stage(id), Engine::ConnectionStage::Connected);
    Send(Datagram({{FrameKind::Hello, Hello()}}));    // once only
    Send(Datagram({{FrameKind::Message, message}}));  // still not entered
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(server.Stage(id), Engine::ConnectionStage::Connected);
}

TEST_F(HostileInput, AFloodDropsThePeer)
{
    Send(Datagram({{FrameKind::Hello, Hello()}}));
    server.Settings().maxFramesPerUpdate = 100;
    Engine::BinaryWriter ping;
    ping.PutPackedLong(0);
    Bytes body(ping.Data().begin(), ping.Data().end());
    // Queued without Send, which would step after every ping: the 200 must pile up to exceed the
    // limit of 100 in one update.
    for (int i = 0; i < 200; ++i)
        peer.ClientSend(0, Engine::DeliveryMethod::ReliableOrdered, Datagram({{FrameKind::Ping, body}}));
    Step();
    EXPECT_FALSE(server.HasConnection(id));
}

TEST_F(HostileInput, OversizedDatagramsAreDropped)
{
    server.Settings().maxMessageSize = 64;
    // The second body alone is 100 bytes, over the limit of 64, so the valid hello ahead of it is
    // lost too.
    Send(Datagram({{FrameKind::Hello, Hello()}, {FrameKind::Message, Bytes(100, 0)}}));
    EXPECT_EQ(server.Stage(id), Engine::ConnectionStage::AwaitingHello);
}

}  // namespace net_hostile_input_test
