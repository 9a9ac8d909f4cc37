// One raw peer walks the join handshake of a live server beside a client that has joined and plays, over a link that
// the transport reports alive however quiet the peer is (as a peer that only acknowledges keeps a reliable UDP link
// alive). The input is a list of steps, each an op byte, a length byte and that many bytes: the op's low two bits
// say what the peer sends (the bytes as a datagram; its next handshake step, well formed; pongs to the pings it was
// sent; the bytes as one frame of the kind their first byte names) and its upper six bits how far the clock moves,
// in 150 ms. Whatever the peer sends, the playing client keeps its slot, and once the peer falls silent it is gone
// within the server's deadlines.
#include "engine/net/local_transport.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Engine::ConnectionId;
using Engine::DeliveryMethod;
using Engine::NetProtocol::FrameKind;

// The server side of a LocalTransport whose links never fall silent.
class LiveLinks final : public Engine::Transport {
protected:
    bool OpenServer(const Engine::ServerOptions& options) override { return _inner.StartServer(options); }
    void CloseServer() override { _inner.StopServer(); }
    bool OpenClient(std::string_view, std::uint16_t, const Engine::ClientOptions&) override { return false; }
    void CloseClient() override {}
    bool SendToPeer(ConnectionId id, std::uint8_t channel, DeliveryMethod method,
                    std::span<const std::uint8_t> data) override
    {
        return _inner.ServerSend(id, channel, method, data);
    }
    bool SendToServer(std::uint8_t, DeliveryMethod, std::span<const std::uint8_t>) override { return false; }
    bool DisconnectPeer(ConnectionId id, std::span<const std::uint8_t> data) override
    {
        return _inner.ServerDisconnect(id, data);
    }
    void PollSockets() override
    {
        _inner.Poll();
        Engine::TransportEvent event;
        while (_inner.ServerReceive(event))
            PushServerEvent(std::move(event));
    }
    std::int64_t PeerSilenceMs(ConnectionId) const override { return 0; }

private:
    Engine::LocalTransport _inner;
};

std::vector<std::uint8_t> Datagram(FrameKind kind, std::span<const std::uint8_t> body)
{
    Engine::BinaryWriter w;
    w.PutByte(Engine::NetProtocol::DatagramMark);
    w.PutByte(static_cast<std::uint8_t>(kind));
    w.PutPackedULong(body.size());
    w.PutRaw(body);
    return w.TakeData();
}

// The peer's next well-formed step: hello, then entering, then reporting ready in the server's scene.
std::vector<std::uint8_t> NextStep(int step, std::uint32_t serial)
{
    Engine::BinaryWriter body;
    if (step == 0) {
        body.PutPackedUInt(Engine::NetProtocol::Version);
        body.PutString("");
        return Datagram(FrameKind::Hello, body.Data());
    }
    body.PutByte(static_cast<std::uint8_t>(Engine::NetProtocol::RequestSpace::BuiltIn));
    body.PutUShort(step == 1 ? Engine::NetProtocol::EnterGameRequestId : Engine::NetProtocol::ClientReadyRequestId);
    body.PutPackedUInt(serial);
    if (step >= 2)
        body.PutString("field");
    return Datagram(FrameKind::Request, body.Data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::int64_t now = 1000;
    Engine::NetServer server(std::make_shared<LiveLinks>());
    server.SetClock([&] { return now; });
    Engine::ServerOptions options;
    options.port = 2;
    options.maxConnections = 2;
    if (!server.Start(options))
        return 0;
    server.ChangeScene("field");
    Engine::NetClient player(std::make_shared<Engine::LocalTransport>());
    player.SetClock([&] { return now; });
    if (!player.Start("", 2))
        return 0;
    for (int i = 0; i < 10 && !player.IsReady(); ++i) {
        server.Update();
        player.Update();
    }
    if (!player.IsReady())
        std::abort();

    Engine::LocalTransport peer;
    peer.StartClient("", 2);
    std::vector<std::vector<std::uint8_t>> pings;
    auto step = [&] {
        peer.Poll();
        Engine::TransportEvent event;
        while (peer.ClientReceive(event))
            if (event.kind == Engine::TransportEvent::Kind::Data && event.data.size() >= 2 &&
                event.data[1] == static_cast<std::uint8_t>(FrameKind::Ping) && pings.size() < 64)
                pings.push_back(std::move(event.data));
        server.Update();
        player.Update();
        // A playing client keeps its slot whatever the other peer does.
        if (!player.IsReady())
            std::abort();
    };
    step();

    int handshake = 0;
    std::uint32_t serial = 1;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t op = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        std::span<const std::uint8_t> bytes(data + at + 2, length);
        at += 2 + length;
        switch (op & 3) {
            case 0:
                peer.ClientSend(0, DeliveryMethod::ReliableOrdered, bytes);
                break;
            case 1:
                peer.ClientSend(0, DeliveryMethod::ReliableOrdered, NextStep(handshake, serial++));
                handshake = std::min(handshake + 1, 2);
                break;
            case 2:
                for (auto& ping : pings) {
                    ping[1] = static_cast<std::uint8_t>(FrameKind::Pong);
                    peer.ClientSend(0, DeliveryMethod::ReliableOrdered, ping);
                }
                pings.clear();
                break;
            default:
                if (!bytes.empty())
                    peer.ClientSend(0, DeliveryMethod::ReliableOrdered,
                                    Datagram(static_cast<FrameKind>(bytes[0]), bytes.subspan(1)));
                break;
        }
        now += (op >> 2) * 150;
        step();
    }

    // The peer falls silent while its link lives: the deadlines of joining, or the idle one, end it.
    for (int i = 0; i < 200; ++i) {
        now += 1000;
        step();
    }
    if (server.ConnectionIds().size() != 1 || !player.IsReady())
        std::abort();
    return 0;
}
