#pragma once

#include "engine/net/net_types.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

/// The bare ENet side of a layer benchmark: a server host and as many client hosts, all connected to it, on the
/// loopback. The clients drop what they receive. Owns the hosts; Close (also run by the destructor) destroys them.
struct BareEnetPeers {
    ENetHost* server = nullptr;
    std::vector<ENetPeer*> peers;  ///< The server's peers, in the order they connected.
    std::vector<ENetHost*> clients;

    BareEnetPeers() = default;
    BareEnetPeers(const BareEnetPeers&) = delete;
    BareEnetPeers& operator=(const BareEnetPeers&) = delete;
    ~BareEnetPeers() { Close(); }

    /// False when a host cannot be made or not every client connected in time.
    bool Start(std::uint16_t port, int connections)
    {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        server = enet_host_create(&address, static_cast<std::size_t>(connections) + 8, Engine::ChannelCount + 1, 0, 0);
        if (!server)
            return false;
        for (int i = 0; i < connections; ++i) {
            ENetHost* host = enet_host_create(nullptr, 1, Engine::ChannelCount + 1, 0, 0);
            if (!host || !enet_host_connect(host, &address, Engine::ChannelCount + 1, 0))
                return false;
            clients.push_back(host);
        }
        for (int round = 0; round < 3000 && static_cast<int>(peers.size()) < connections; ++round) {
            ServiceClients();
            ENetEvent event;
            while (enet_host_service(server, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_CONNECT)
                    peers.push_back(event.peer);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return static_cast<int>(peers.size()) == connections;
    }

    void ServiceClients()
    {
        ENetEvent event;
        for (ENetHost* host : clients)
            while (enet_host_service(host, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
    }

    void Close()
    {
        for (ENetHost* host : clients)
            enet_host_destroy(host);
        clients.clear();
        peers.clear();
        if (server)
            enet_host_destroy(server);
        server = nullptr;
    }
};
