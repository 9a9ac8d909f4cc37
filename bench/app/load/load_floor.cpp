// The floor that a host's tick is held against: what the libraries alone cost for the same work. Bare ENet sends
// each peer the bytes that the real host sent it per tick, to as many connected peers on loopback; a bare Detour
// crowd moves as many agents as the map had zombies on a baked flat level with pillars.

#include "load/load_bots.h"

#include "engine/base/clock.h"
#include "engine/base/process_reset.h"
#include "engine/navigation/nav_mesh_world_impl.h"
#include "engine/navigation/navigation_scene.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace load_floor {

using Clock = std::chrono::steady_clock;
constexpr float tickSeconds = 1.0f / 30.0f;

void Box(Engine::Vec3 position, Engine::Vec3 size)
{
    Engine::SceneObject& object = Engine::CreateObject("level");
    object.GetTransform().SetPosition(position);
    object.AddComponent<Engine::BoxCollider>().SetSize(size);
}

struct BareCrowd {
    std::unique_ptr<dtCrowd, Engine::NavMeshWorld::Impl::Deleter> crowd;
    Engine::NavMeshWorld::Impl* navigation = nullptr;
    float half = 0.0f;
};

/// Sends agent `index` toward a random point of the level.
void Retarget(BareCrowd& bare, int index, std::mt19937& random)
{
    std::uniform_real_distribution<float> across(-bare.half + 2.0f, bare.half - 2.0f);
    Engine::Vec3 goal(0.0f);
    const dtPolyRef target =
        bare.navigation->Nearest(Engine::Vec3(across(random), 0.0f, across(random)), *bare.crowd->getFilter(0), goal);
    if (target != 0)
        bare.crowd->requestMoveTarget(index, target, &goal.x);
}

/// Agents that reached their point (within a metre of it) are given a new one.
void RetargetArrived(BareCrowd& bare, std::mt19937& random)
{
    for (int i = 0; i < bare.crowd->getAgentCount(); ++i) {
        const dtCrowdAgent* agent = bare.crowd->getAgent(i);
        if (agent == nullptr || !agent->active || agent->targetState != DT_CROWDAGENT_TARGET_VALID)
            continue;
        const float dx = agent->npos[0] - agent->targetPos[0];
        const float dz = agent->npos[2] - agent->targetPos[2];
        if (dx * dx + dz * dz < 1.0f)
            Retarget(bare, i, random);
    }
}

/// The level is the benchmark's field, its ground one box as the benchmark lays it, with a pillar per 900 square
/// metres; every agent walks to a random point of it and gets a new one when it arrives.
BareCrowd MakeCrowd(int agents, float half, std::mt19937& random)
{
    half = std::max(half, 30.0f);
    Box(Engine::Vec3(0.0f, -0.5f, 0.0f), Engine::Vec3(2.0f * half, 1.0f, 2.0f * half));
    std::uniform_real_distribution<float> across(-half + 2.0f, half - 2.0f);
    const int pillars = std::max(40, static_cast<int>(4.0f * half * half / 900.0f));
    for (int i = 0; i < pillars; ++i)
        Box(Engine::Vec3(across(random), 1.5f, across(random)), Engine::Vec3(3.0f, 3.0f, 3.0f));
    Engine::NavigationScene& navigation = Engine::NavigationScene::Of(Engine::SceneManager::ActiveScene());
    navigation.Update(tickSeconds);  // bakes the mesh
    Engine::NavMeshWorld::Impl& impl = navigation.World().Internals();
    BareCrowd bare;
    bare.crowd.reset(dtAllocCrowd());
    bare.crowd->init(std::max(agents, 1), std::max(impl.settings.agentRadius * 2.0f, 0.1f), impl.mesh.get());
    dtCrowdAgentParams params{};
    params.radius = impl.settings.agentRadius;
    params.height = 1.8f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.0f;
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.separationWeight = 2.0f;
    bare.navigation = &impl;
    bare.half = half;
    for (int i = 0; i < agents; ++i) {
        Engine::Vec3 nearest(0.0f);
        dtPolyRef start =
            impl.Nearest(Engine::Vec3(across(random), 0.0f, across(random)), *bare.crowd->getFilter(0), nearest);
        if (start == 0)
            continue;
        const int index = bare.crowd->addAgent(&nearest.x, &params);
        if (index >= 0)
            Retarget(bare, index, random);
    }
    return bare;
}

struct BareNet {
    ENetHost* server = nullptr;
    std::vector<ENetHost*> clients;

    ~BareNet()
    {
        for (ENetHost* client : clients)
            enet_host_destroy(client);
        if (server)
            enet_host_destroy(server);
    }
};

/// Servicing the clients is not part of the floor; it only keeps the links alive and drains their sockets.
void ServiceClients(BareNet& net)
{
    ENetEvent event;
    for (ENetHost* client : net.clients)
        while (enet_host_service(client, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
}

bool Connect(BareNet& net, int peers)
{
    // A port of the loopback that the system picks, free whoever else runs there.
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    net.server = enet_host_create(&address, static_cast<std::size_t>(peers) + 8, 8, 0, 0);
    if (!net.server || net.server->address.port == 0)
        return false;
    address = net.server->address;
    std::vector<ENetPeer*> outgoing;
    for (int i = 0; i < peers; ++i) {
        ENetHost* client = enet_host_create(nullptr, 1, 8, 0, 0);
        if (!client)
            return false;
        net.clients.push_back(client);
        enet_host_connect(client, &address, 8, 0);
    }
    int connected = 0;
    const auto until = Clock::now() + std::chrono::seconds(20);
    ENetEvent event;
    while (connected < peers && Clock::now() < until) {
        while (enet_host_service(net.server, &event, 1) > 0)
            if (event.type == ENET_EVENT_TYPE_CONNECT)
                ++connected;
        ServiceClients(net);
    }
    return connected == peers;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace load_floor

double MeasureLoadFloor(int peers, int agents, std::size_t bytesPerPeer, int ticks, float halfSide)
{
    using load_floor::Clock;
    Engine::ProcessReset::ResetAll();
    Engine::InstallClock(std::make_shared<Engine::ManualClock>());
    std::mt19937 random(4242);
    load_floor::BareCrowd crowd = load_floor::MakeCrowd(agents, halfSide, random);
    load_floor::BareNet net;
    if (enet_initialize() != 0 || !load_floor::Connect(net, peers))
        return -1.0;
    // The host packs small frames into datagrams of about this size.
    constexpr std::size_t datagram = 1200;
    std::vector<std::uint8_t> bytes(datagram, 0x5a);
    std::vector<double> times;
    for (int tick = 0; tick < ticks; ++tick) {
        const auto began = Clock::now();
        ENetEvent event;
        while (enet_host_service(net.server, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        for (std::size_t p = 0; p < net.server->peerCount; ++p) {
            ENetPeer* peer = &net.server->peers[p];
            if (peer->state != ENET_PEER_STATE_CONNECTED)
                continue;
            for (std::size_t left = bytesPerPeer; left > 0;) {
                const std::size_t size = std::min(left, datagram);
                enet_peer_send(peer, 1, enet_packet_create(bytes.data(), size, 0));
                left -= size;
            }
        }
        enet_host_flush(net.server);
        crowd.crowd->update(load_floor::tickSeconds, nullptr);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
        load_floor::RetargetArrived(crowd, random);
        load_floor::ServiceClients(net);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    crowd.crowd.reset();
    Engine::ProcessReset::ResetAll();
    return load_floor::Median(std::move(times));
}
