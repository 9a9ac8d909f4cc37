// The join flood: a peer that holds a host's connection table as a hostile script would. It asks to connect and never
// answers, ten times a second from 127.0.0.2, and keeps eight links from 127.0.0.3 that complete the transport's
// handshake and then only acknowledge (four say hello first), each opened again as soon as the host lets it go.
#include "net_test_peer.h"

#include "engine/base/binary.h"
#include "engine/net/enet_library.h"
#include "engine/net/net_protocol.h"
#include "engine/net/net_types.h"

#include <enet/enet.h>
#include <fmt/core.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <thread>
#include <vector>

namespace NetTestPeer {

namespace join_flood_cpp {

constexpr int IdleLinks = 8;
constexpr int HalfOpenPerSecond = 10;
constexpr int FirstBurst = 12;

ENetHost* HostOn(const char* from)
{
    ENetAddress bind{};
    enet_address_set_host_ip(&bind, from);
    return enet_host_create(&bind, 1, Engine::ChannelCount + 1, 0, 0);
}

std::vector<std::uint8_t> HelloDatagram()
{
    Engine::BinaryWriter hello;
    hello.PutPackedUInt(Engine::NetProtocol::Version);
    hello.PutString("");
    Engine::BinaryWriter datagram;
    datagram.PutByte(Engine::NetProtocol::DatagramMark);
    datagram.PutByte(static_cast<std::uint8_t>(Engine::NetProtocol::FrameKind::Hello));
    datagram.PutPackedULong(hello.Data().size());
    datagram.PutRaw(hello.Data());
    return datagram.TakeData();
}

struct IdleLink {
    ENetHost* host = nullptr;
    bool saysHello = false;
};

}  // namespace join_flood_cpp

int RunJoinFlood(std::uint16_t port, int seconds)
{
    using namespace join_flood_cpp;
    if (!Engine::EnsureEnetLibrary())
        return 3;
    ENetAddress target{};
    enet_address_set_host_ip(&target, "127.0.0.1");
    target.port = port;
    const std::vector<std::uint8_t> hello = HelloDatagram();
    std::deque<ENetHost*> halfOpen;
    long asked = 0;
    long links = 0;
    long dropped = 0;
    auto ask = [&] {
        ENetHost* host = HostOn("127.0.0.2");
        if (!host)
            return;
        if (enet_host_connect(host, &target, Engine::ChannelCount + 1, 0))
            enet_host_flush(host);
        halfOpen.push_back(host);
        ++asked;
        // Older ones are long given up by the host; their sockets are let go.
        while (halfOpen.size() > 200) {
            enet_host_destroy(halfOpen.front());
            halfOpen.pop_front();
        }
    };
    std::vector<IdleLink> idle(IdleLinks);
    auto open = [&](IdleLink& link) {
        if (link.host)
            enet_host_destroy(link.host);
        link.host = HostOn("127.0.0.3");
        if (link.host)
            enet_host_connect(link.host, &target, Engine::ChannelCount + 1, 0);
    };
    for (int i = 0; i < IdleLinks; ++i) {
        idle[static_cast<std::size_t>(i)].saysHello = i < IdleLinks / 2;
        open(idle[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < FirstBurst; ++i)
        ask();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    auto nextAsk = start;
    auto nextReport = start + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end) {
        if (std::chrono::steady_clock::now() >= nextAsk) {
            ask();
            nextAsk += std::chrono::milliseconds(1000 / HalfOpenPerSecond);
        }
        for (IdleLink& link : idle) {
            if (!link.host)
                continue;
            ENetEvent event;
            bool lost = false;
            while (enet_host_service(link.host, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    ++links;
                    if (link.saysHello) {
                        ENetPacket* packet = enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE);
                        enet_peer_send(event.peer, 0, packet);
                    }
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    enet_packet_destroy(event.packet);
                } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                    lost = true;
                }
            }
            if (lost) {
                ++dropped;
                open(link);
            }
        }
        if (std::chrono::steady_clock::now() >= nextReport) {
            std::printf("{\"asked\": %ld, \"links\": %ld, \"dropped\": %ld}\n", asked, links, dropped);
            std::fflush(stdout);
            nextReport += std::chrono::seconds(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (IdleLink& link : idle)
        if (link.host)
            enet_host_destroy(link.host);
    for (ENetHost* host : halfOpen)
        enet_host_destroy(host);
    std::printf("{\"asked\": %ld, \"links\": %ld, \"dropped\": %ld}\n", asked, links, dropped);
    std::fflush(stdout);
    return 0;
}

}  // namespace NetTestPeer
