#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/net/net_client.h"
#include "engine/net/net_messages.h"
#include "engine/net/net_server.h"
#include "engine/net/network_types.h"
#include "engine/net/transport.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class InterestManager;
class NetworkBehaviour;
class NetworkIdentity;
class Scene;
class SceneObject;
class SyncElement;

namespace network_manager {
class ServerEnd;
class ClientEnd;
}  // namespace network_manager

/// A (target, watcher) test: true hides the target from the watcher, whatever else holds.
using ForceHidePredicate = std::function<bool(const NetworkIdentity& target, const NetworkIdentity& watcher)>;

/// The networked game's hub: a component that runs a server, a client or both (a host), spawns and
/// destroys networked objects, keeps observers' copies in step, carries remote calls, and follows scene
/// changes. Every step is virtual, so a game's manager derives from it and extends what it needs; an
/// override should call the base step. Several managers may live in one process; each keeps its own
/// handlers. Main thread only. Connections and the server tick run from the component's Update.
class NetworkManager : public Component {
public:
    NetworkManager();
    ~NetworkManager() override;

    // Settings, read at start.
    std::string networkAddress = "127.0.0.1";
    std::uint16_t networkPort = 7770;
    std::string bindAddress;  ///< The server listens on this address only; empty listens on every interface.
    int maxConnections = 32;
    int maxHalfOpenPerAddress = 4;  ///< Transport handshakes under way that one address may hold.
    /// Logic ticks a second, for the server and client tick and for sending changes.
    int updateFps = 30;
    /// The scene the server loads when it starts; empty runs in the scene that is loaded (a lobby).
    std::string onlineScene;
    std::string offlineScene;
    bool loadOfflineSceneWhenClientStopped = false;
    bool doNotEnterGameOnConnect = false;
    bool doNotReadyOnSceneLoaded = false;
    bool doNotDestroyOnSceneChanges = false;
    bool useWebSocket = false;
    bool webSocketSecure = false;
    std::string certificatePath;
    std::string certificatePassword;
    /// Keeps fresh instances of each template ready (its identity's poolSize) to hand out when one is asked for.
    bool objectPooling = false;
    std::string applicationVersion;
    std::vector<Ref<SceneObject>> spawnablePrefabs;  ///< Templates with a NetworkIdentity.
    Ref<SceneObject> playerPrefab;                   ///< Spawned for each ready client when set.

    /// Starts a server on networkPort; false when the port cannot be opened.
    virtual bool StartServer();
    /// Connects to a server; false when the transport cannot start.
    virtual bool StartClient(const std::string& address, std::uint16_t port);
    bool StartClient() { return StartClient(networkAddress, networkPort); }
    /// Server and client in one; `offline` uses an in-process transport without sockets.
    virtual bool StartHost(bool offline = false);
    virtual void StopServer();
    /// Runs OnStopClient before any object of the client is destroyed.
    virtual void StopClient();
    /// Stops the server and the client, also a pure client.
    virtual void StopHost();

    bool IsServer() const;
    bool IsClient() const;
    bool IsClientConnected() const;
    bool IsNetworkActive() const { return IsServer() || IsClient(); }
    /// The host's own connection on the server, or -1.
    ConnectionId LocalClientConnectionId() const;
    std::vector<ConnectionId> ConnectionIds() const;
    bool IsReady(ConnectionId id) const;
    std::int64_t RoundTripTime(ConnectionId id) const;
    std::int64_t ClientRoundTripTime() const;
    /// The server's Unix ms: the clock itself on a server, an estimate on a client (0 before one).
    std::int64_t ServerTimestamp() const;
    NetServer* Server() const;
    NetClient* Client() const;

    // Messages and requests of the game (ids 100 and up). Registered handlers carry over from one start
    // to the next and may be registered before either end runs.
    void RegisterServerMessage(std::uint16_t id, MessageHandler handler);
    void RegisterClientMessage(std::uint16_t id, MessageHandler handler);
    void UnregisterServerMessage(std::uint16_t id);
    void UnregisterClientMessage(std::uint16_t id);
    /// Served by the server.
    template <class Request, class Response>
    void RegisterServerRequest(std::uint16_t id, RequestHandler<Request, Response> handler)
    {
        BindServer(RequestKey(id), [id, handler = std::move(handler)](NetEndpoint& end) {
            end.RegisterRequestHandler<Request, Response>(id, handler);
        });
    }
    /// Served by clients (the server asks).
    template <class Request, class Response>
    void RegisterClientRequest(std::uint16_t id, RequestHandler<Request, Response> handler)
    {
        BindClient(RequestKey(id), [id, handler = std::move(handler)](NetEndpoint& end) {
            end.RegisterRequestHandler<Request, Response>(id, handler);
        });
    }
    /// Runs for every response the client gets to request `id`, before the per-call callback.
    template <class Response>
    void RegisterClientResponse(std::uint16_t id, ResponseHandler<Response> handler)
    {
        BindClient(ResponseKey(id), [id, handler = std::move(handler)](NetEndpoint& end) {
            end.RegisterResponseHandler<Response>(id, handler);
        });
    }
    /// False when it could not be sent (the client has not entered).
    template <class Request, class Response>
    bool ClientSendRequest(std::uint16_t id, const Request& request, ResponseHandler<Response> callback = {},
                           std::int64_t timeoutMs = 30000, const PayloadWriter& extra = {})
    {
        return Client() &&
               Client()->template SendRequest<Request, Response>(id, request, std::move(callback), timeoutMs, extra);
    }
    template <class Request, class Response>
    Task<RequestResult<Response>> ClientSendRequestAsync(std::uint16_t id, const Request& request,
                                                         std::int64_t timeoutMs = 30000,
                                                         const PayloadWriter& extra = {})
    {
        if (!Client())
            return UnsentRequest<Response>();
        return Client()->template SendRequestAsync<Request, Response>(id, request, timeoutMs, extra);
    }
    template <class Request, class Response>
    bool ServerSendRequest(ConnectionId to, std::uint16_t id, const Request& request,
                           ResponseHandler<Response> callback = {}, std::int64_t timeoutMs = 30000,
                           const PayloadWriter& extra = {})
    {
        return Server() && Server()->template SendRequest<Request, Response>(to, id, request, std::move(callback),
                                                                             timeoutMs, extra);
    }
    bool ServerSendMessage(ConnectionId to, std::uint16_t id, std::uint8_t channel, DeliveryMethod method,
                           const PayloadWriter& write);
    void ServerSendMessageToAll(std::uint16_t id, std::uint8_t channel, DeliveryMethod method,
                                const PayloadWriter& write);
    /// To every remote subscriber of an object.
    void ServerSendMessageToSubscribers(const NetworkIdentity& object, std::uint16_t id, std::uint8_t channel,
                                        DeliveryMethod method, const PayloadWriter& write);
    bool ClientSendMessage(std::uint16_t id, std::uint8_t channel, DeliveryMethod method, const PayloadWriter& write);

    // Spawning, on the server.
    void RegisterSpawnable(SceneObject& templateObject);
    /// Registers spawnablePrefabs and playerPrefab (also done at wake; running it again is harmless). A game's
    /// override may fetch more templates first, and awaits the base.
    virtual Task<> InitializeAssets();
    /// With objectPooling, makes fresh inactive instances in the active scene until each template has its
    /// identity's poolSize waiting; without it, does nothing. Runs after each online scene load; a scene change
    /// takes the old scene's instances with it. An instance handed out is never taken back: a network destroy
    /// or Discard ends it, so that no state of an earlier life leaks into the next.
    void CreatePools();
    /// How many idle instances of a template wait in its pool.
    std::size_t PooledCount(std::int32_t hashAssetId) const;
    /// An awake, unspawned copy of the template at a pose (from its pool when there is one); empty when the
    /// hash is unknown.
    Ref<NetworkIdentity> InstantiateSpawnable(std::int32_t hashAssetId, glm::vec3 position, glm::quat rotation);
    /// Spawns an instance (or a scene object again); id 0 takes a new one. Owner -1 is the server.
    virtual bool Spawn(NetworkIdentity& identity, ObjectId objectId = 0, ConnectionId owner = ServerConnectionId);
    /// Throws an instance away without spawning it.
    void Discard(NetworkIdentity& identity);
    /// Now (delay 0), later, or never (negative); the earliest pending time wins; a respawn ends the timer.
    void NetworkDestroy(NetworkIdentity& identity, float delaySeconds = 0);
    bool ChangeOwner(NetworkIdentity& identity, ConnectionId owner);
    Ref<NetworkIdentity> FindSpawned(ObjectId objectId) const;
    std::vector<Ref<NetworkIdentity>> SpawnedObjects() const;
    /// Objects owned by a connection (server) or by this client.
    std::vector<Ref<NetworkIdentity>> OwnedObjects(ConnectionId owner) const;
    /// The objects a connection observes (server).
    std::vector<ObjectId> SubscribedObjects(ConnectionId id) const;
    /// The server's Unix ms at the current logic tick.
    std::int64_t TickTimestamp() const;
    /// An instance was taken from a template; an object was spawned (on either end).
    Event<Ref<NetworkIdentity>> onInstanceTaken;
    Event<Ref<NetworkIdentity>> onObjectSpawned;

    // Interest, on the server.
    void SetInterestManager(InterestManager* manager);
    /// Makes `ids` what the player object `subscriber` sees; its connection gains and loses objects to match.
    void SetSubscriptions(NetworkIdentity& subscriber, const std::vector<ObjectId>& ids);
    static std::vector<ForceHidePredicate>& ForceHidePredicates();
    static bool IsForceHidden(const NetworkIdentity& target, const NetworkIdentity& watcher);

    /// Changes the server's scene; connections stay and every client follows.
    virtual void ServerSceneChange(const std::string& sceneName);
    const std::string& ServerSceneName() const;
    /// The client's scene is loaded: sends client-ready unless doNotReadyOnSceneLoaded.
    void ClientSceneLoaded();
    /// The client's handshake senders; the layer calls the first on connect and the second when a scene
    /// has loaded, unless told not to.
    virtual void SendClientEnterGame();
    virtual void SendClientReady();
    virtual void SendClientNotReady();

    /// (scene name, additive, online, progress 0..1) around each online scene load of either end: started at 0,
    /// progress as the load goes (a load done in one step reports 1 once), finished at 1.
    Event<const std::string&, bool, bool, float> onSceneLoadStarted;
    Event<const std::string&, bool, bool, float> onSceneLoadProgress;
    Event<const std::string&, bool, bool, float> onSceneLoadFinished;
    Event<ConnectionId> onPeerConnected;
    Event<ConnectionId, DisconnectReason> onPeerDisconnected;
    Event<> onClientConnected;
    Event<DisconnectReason, int> onClientDisconnected;

    // Used by behaviours and elements.
    void ElementChanged(SyncElement& element);
    bool SendCall(NetworkBehaviour& behaviour, std::uint8_t index, CallKind kind, std::uint8_t channel,
                  DeliveryMethod delivery, ConnectionId target, const BinaryWriter& arguments);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Binds the layer's messages; runs at each start of either end. Overrides add theirs after the base.
    virtual void RegisterMessages();
    virtual void OnServerUpdate();
    virtual void OnClientUpdate();
    virtual void OnStartServer() {}
    virtual void OnStopServer() {}
    virtual void OnStartClient() {}
    /// Before the client's objects are destroyed and its handlers cleared.
    virtual void OnStopClient() {}
    virtual void OnStopHost() {}
    virtual void OnPeerConnected(ConnectionId id) {}
    virtual void OnPeerDisconnected(ConnectionId id, DisconnectReason reason, int socketError);
    virtual void OnClientConnected() {}
    virtual void OnClientDisconnected(DisconnectReason reason, int socketError, std::span<const std::uint8_t> data) {}
    virtual void OnClientConnectionRefused() {}
    /// The client was told to follow a scene. The default loads it when it is not the active one, then
    /// reports it loaded; a lobby override may load nothing.
    virtual void HandleServerSceneChange(const std::string& sceneName);
    /// Makes the named scene the active one, on both ends; the default activates a loaded scene of that
    /// name or loads it from content. Throws when it cannot.
    virtual void LoadOnlineScene(const std::string& sceneName);
    virtual void OnServerOnlineSceneLoaded() {}
    virtual void OnClientOnlineSceneLoaded() {}
    /// The online scene could not be loaded (`error` says why, already logged): nothing was spawned into it. The
    /// default ends the entry, stopping the host or the client, which loads the offline scene.
    virtual void OnOnlineSceneFailed(const std::string& sceneName, const std::string& error);
    /// Extra data of the enter-game request, written when it is sent; the server's reader accepts by
    /// default and may finish later.
    virtual void SerializeEnterGameData(BinaryWriter& writer) {}
    virtual Task<bool> DeserializeEnterGameData(ConnectionId id, std::vector<std::uint8_t> data);
    /// Extra data of the enter-game answer.
    virtual void SerializeEnterGameResponse(ConnectionId id, BinaryWriter& writer) {}
    /// The server has accepted a client's enter-game request and sent the answer.
    virtual void OnServerClientEntered(ConnectionId id) {}
    virtual void DeserializeEnterGameResponse(BinaryReader& reader) {}
    virtual void OnEnterGameResponse(ResponseCode code) {}
    virtual void OnClientReadyResponse(ResponseCode code) {}
    virtual void SerializeClientReadyData(BinaryWriter& writer) {}
    /// May finish later; false refuses the client.
    virtual Task<bool> DeserializeClientReadyData(Ref<NetworkIdentity> playerIdentity, ConnectionId id,
                                                  std::vector<std::uint8_t> data);
    virtual void OnServerClientReady(ConnectionId id);
    /// Makes the transport of one end; the default gives reliable UDP or WebSocket by the settings.
    virtual std::shared_ptr<Transport> MakeTransport(bool offline);

private:
    static std::uint32_t MessageKey(std::uint16_t id) { return id; }
    static std::uint32_t RequestKey(std::uint16_t id) { return 0x10000u | id; }
    static std::uint32_t ResponseKey(std::uint16_t id) { return 0x20000u | id; }
    void BindServer(std::uint32_t key, std::function<void(NetEndpoint&)> bind);
    void BindClient(std::uint32_t key, std::function<void(NetEndpoint&)> bind);
    /// The frame's polls and ticks, which leave the server's traffic in its batches for Update to hand over.
    void UpdateHoldingSends();
    bool StartServerOn(std::shared_ptr<Transport> transport);
    /// Loads the online scene, then the scenes its file names beside it (additive, each with its own events), so that
    /// every peer has the whole place before the scene's objects spawn. Returns the online scene's error, or nothing
    /// when it is loaded (a scene beside it that fails is logged and left out).
    std::optional<std::string> LoadSceneWithEvents(const std::string& sceneName);
    void LoadAdditiveScenes(Scene& scene);
    Task<> FinishClientSceneChange();
    Task<> AcceptClientReady(ConnectionId id, std::vector<std::uint8_t> data, std::function<void(bool)> accept);
    Task<> AcceptEnterGame(ConnectionId id, std::vector<std::uint8_t> data, std::function<void(bool)> accept);
    void MarkHostClient(bool running);
    /// A pure client lost its objects' server: they are taken away.
    void ClientLost();
    static std::int32_t HashOf(const SceneObject& templateObject);

    // Spawning (network_manager_spawn.cpp).
    void SpawnSceneObjects();
    void UnspawnAtServer(NetworkIdentity& identity, DestroyReason reason, bool keepObject);
    void RunDelayedDestroys();
    void WriteSpawn(BinaryWriter& writer, NetworkIdentity& identity, ConnectionId to);
    void ReceiveSpawn(BinaryReader& reader);
    void ReceiveDestroy(BinaryReader& reader);
    void ReceiveOwnerChanged(BinaryReader& reader);
    void TakeAwayAtClient(NetworkIdentity& identity, DestroyReason reason);

    // Observers (network_manager_interest.cpp).
    void Subscribe(ConnectionId id, NetworkIdentity& identity);
    void Unsubscribe(ConnectionId id, NetworkIdentity& identity, DestroyReason reason);
    void RefreshObserver(ConnectionId id);
    void ForgetObserver(ConnectionId id);
    /// In id order.
    std::vector<ObjectId> WantedBy(ConnectionId id) const;

    // Changes and calls (network_manager_sync.cpp).
    void FlushServerChanges();
    void FlushClientChanges();
    void FlushObject(NetworkIdentity& identity);
    void SendChange(NetworkBehaviour& behaviour, SyncElement& element, ConnectionId except);
    void ReceiveFieldAtServer(MessageContext& context);
    void ReceiveCallAtServer(MessageContext& context);
    void ReceiveChangeAtClient(BinaryReader& reader);
    void ReceiveCallAtClient(BinaryReader& reader);
    Ref<NetworkBehaviour> FindBehaviour(ObjectId objectId, std::uint8_t behaviourIndex) const;

    friend class network_manager::ServerEnd;
    friend class network_manager::ClientEnd;
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Engine
