// Feeds a sequence of datagrams from a raw server into a live client that has said hello. The input
// is split into datagrams by a leading length byte each.
#include "engine/net/local_transport.h"
#include "engine/net/net_client.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::int64_t now = 0;
    Engine::LocalTransport server;
    Engine::ServerOptions options;
    options.port = 2;
    if (!server.StartServer(options))
        return 0;
    Engine::NetClient client(std::make_shared<Engine::LocalTransport>());
    client.SetClock([&] { return now; });
    client.RegisterMessageHandler(100, [](Engine::MessageContext& c) { c.reader.GetPackedInt(); });
    client.Start("", 2);
    Engine::ConnectionId peer = -1;
    auto step = [&] {
        server.Poll();
        client.Update();
        Engine::TransportEvent event;
        while (server.ServerReceive(event))
            if (event.kind == Engine::TransportEvent::Kind::Connected)
                peer = event.connectionId;
    };
    step();
    step();
    std::size_t at = 0;
    while (at < size && peer >= 0) {
        std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        ++at;
        server.ServerSend(peer, 0, Engine::DeliveryMethod::ReliableOrdered, std::span(data + at, length));
        at += length;
        now += 7;
        step();
    }
    now += 40000;
    step();
    return 0;
}
