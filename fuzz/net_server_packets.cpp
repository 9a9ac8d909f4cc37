// Feeds a sequence of datagrams from one raw peer into a live server. The input is split into
// datagrams by a leading length byte each; a first datagram that says hello lets later ones reach
// the later handshake stages.
#include "engine/net/local_transport.h"
#include "engine/net/net_server.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::int64_t now = 0;
    Engine::NetServer server(std::make_shared<Engine::LocalTransport>());
    server.SetClock([&] { return now; });
    server.RegisterMessageHandler(100, [](Engine::MessageContext& c) { c.reader.GetString(); });
    server.RegisterRequestHandler<Engine::EmptyMessage, Engine::EmptyMessage>(
        100, [](Engine::RequestHandlerData& d, const Engine::EmptyMessage&,
                Engine::RequestResponder<Engine::EmptyMessage> respond) {
            d.reader.GetPackedLong();
            respond(Engine::ResponseCode::Success, {});
        });
    Engine::ServerOptions options;
    options.port = 1;
    if (!server.Start(options))
        return 0;
    Engine::LocalTransport peer;
    peer.StartClient("", 1);
    auto step = [&] {
        peer.Poll();
        server.Update();
        Engine::TransportEvent event;
        while (peer.ClientReceive(event)) {}
    };
    step();

    Engine::BinaryWriter hello;
    hello.PutByte(Engine::NetProtocol::DatagramMark);
    hello.PutByte(static_cast<std::uint8_t>(Engine::NetProtocol::FrameKind::Hello));
    hello.PutByte(3);
    hello.PutPackedUInt(Engine::NetProtocol::Version);
    hello.PutString("");
    if (size > 0 && data[0] & 1)
        peer.ClientSend(0, Engine::DeliveryMethod::ReliableOrdered, hello.Data());

    std::size_t at = size > 0 ? 1 : 0;
    while (at < size) {
        std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        ++at;
        peer.ClientSend(0, Engine::DeliveryMethod::ReliableOrdered, std::span(data + at, length));
        at += length;
        now += 7;
        step();
    }
    now += 40000;
    step();
    return 0;
}
