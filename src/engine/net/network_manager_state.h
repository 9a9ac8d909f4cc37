#pragma once

// Shared by the sources of NetworkManager only.

#include "engine/net/interest_manager.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"

#include <tsl/ordered_map.h>

#include <set>
#include <unordered_map>

namespace Engine {

namespace network_manager {

class ServerEnd final : public NetServer {
public:
    ServerEnd(NetworkManager& manager, std::shared_ptr<Transport> transport)
        : NetServer(std::move(transport)), _manager(manager)
    {}

protected:
    void OnPeerConnected(ConnectionId id) override;
    void OnPeerDisconnected(ConnectionId id, DisconnectReason reason, int socketError) override;
    void ReadEnterGame(ConnectionId id, BinaryReader& reader, std::function<void(bool)> accept) override;
    void WriteEnterGameResponse(ConnectionId id, BinaryWriter& writer) override;
    void OnClientEntered(ConnectionId id) override;
    void ReadClientReady(ConnectionId id, BinaryReader& reader, std::function<void(bool)> accept) override;
    void OnClientReady(ConnectionId id) override;
    void OnClientNotReady(ConnectionId id) override;

private:
    NetworkManager& _manager;
};

class ClientEnd final : public NetClient {
public:
    ClientEnd(NetworkManager& manager, std::shared_ptr<Transport> transport)
        : NetClient(std::move(transport)), _manager(manager)
    {}

protected:
    void OnConnected() override;
    void OnDisconnected(DisconnectReason reason, int socketError, std::span<const std::uint8_t> data) override;
    void OnConnectionRefused() override;
    void WriteEnterGame(BinaryWriter& writer) override;
    void ReadEnterGameResponse(BinaryReader& reader) override;
    void OnEnterGameResponse(ResponseCode code) override;
    void OnClientReadyResponse(ResponseCode code) override;
    void OnServerSceneChange(const std::string& sceneName) override;
    void WriteClientReady(BinaryWriter& writer) override;

private:
    NetworkManager& _manager;
};

struct Change {
    Ref<NetworkBehaviour> behaviour;
    std::uint8_t element = 0;
    ConnectionId except = NoConnection;  ///< The owner whose value this is: it has it already.
};

struct DelayedDestroy {
    double atSeconds = 0;
    ObjectId objectId = 0;
    Ref<NetworkIdentity> identity;
};

/// Milliseconds on the engine's clock, so that a hand-stepped clock moves the network too.
std::int64_t EngineClockMs();

}  // namespace network_manager

struct NetworkManager::State {
    std::unique_ptr<network_manager::ServerEnd> server;
    std::unique_ptr<network_manager::ClientEnd> client;
    bool hostClient = false;  // the client runs in-process with the server
    std::vector<std::unique_ptr<network_manager::ServerEnd>> retiredServers;
    std::vector<std::unique_ptr<network_manager::ClientEnd>> retiredClients;
    tsl::ordered_map<std::uint32_t, std::function<void(NetEndpoint&)>> serverBindings;
    tsl::ordered_map<std::uint32_t, std::function<void(NetEndpoint&)>> clientBindings;

    tsl::ordered_map<std::int32_t, Ref<SceneObject>> templates;
    tsl::ordered_map<std::int32_t, std::vector<Ref<NetworkIdentity>>> pools;  // fresh idle instances
    tsl::ordered_map<ObjectId, Ref<NetworkIdentity>> spawned;                 // the server's, or a pure client's copies
    ObjectId nextObjectId = 1;
    // Each destroy time given, earliest first (a heap), so that a tick need not ask every spawned object. An entry
    // may outlive its request (the object destroyed, unspawned or given an earlier time meanwhile); it is checked
    // against `spawned` and the object's own time when it comes due.
    std::vector<network_manager::DelayedDestroy> delayedDestroys;

    std::vector<network_manager::Change> serverChanges;
    std::vector<network_manager::Change> clientChanges;
    // Emptied buffers a flush and a change's send borrow and give back, so that a steady frame allocates none of
    // them; a nested borrower finds one empty and makes its own.
    std::vector<network_manager::Change> flushingChanges;
    std::vector<ConnectionId> changeTargets;
    ConnectionId changeFrom = NoConnection;  // an owner whose value or call is being taken in

    Ref<InterestManager> interest;
    tsl::ordered_map<ObjectId, std::vector<ObjectId>> interestOf;   // per player object
    tsl::ordered_map<ConnectionId, std::set<ObjectId>> observedBy;  // per ready connection
    // The server's objects by owning connection, so that an observer's refresh need not walk every object. An entry
    // is added when an object is given to a connection and may outlive that; readers check it against `spawned`.
    std::unordered_map<ConnectionId, std::vector<ObjectId>> ownedIds;

    double tickAccumulator = 0;
    std::int64_t tickTimestamp = 0;
    double lastServerTimeSent = -1e30;
    std::int64_t serverTimeOffset = 0;
    /// The last server time this client read out; its readings never go back past it.
    std::int64_t lastServerTimestamp = 0;
    bool hasServerTime = false;
};

}  // namespace Engine
