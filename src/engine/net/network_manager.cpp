/*
 * Runs a server, a client or both at once (a host) over a chosen transport, and ties them to scene
 * loading and object spawning. ServerEnd and ClientEnd turn what happens on a connection into
 * calls on the manager, whose State holds both ends, the spawned objects and the handler bindings.
 * Update drives the work: it polls the ends, runs ticks at a set rate and sends what was queued. A
 * client normally connects, enters the game, follows the server's scene and then reports ready. A
 * stopped end is parked in State until the next Update, because the stop may come from one of its
 * own handlers.
 */
#include "engine/net/network_manager.h"

#include "engine/base/clock.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/net/enet_transport.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_manager_state.h"
#include "engine/net/websocket_transport.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

#include <fmt/core.h>
#include <algorithm>

namespace Engine {

namespace network_manager {

// The clock given to both ends, in whole milliseconds with the fraction cut off: 1.2345 s gives
// 1234. It is monotonic, unlike the Unix time that ServerTimestamp works with.
std::int64_t EngineClockMs()
{
    return static_cast<std::int64_t>(CurrentClock().MonotonicSeconds() * 1000.0);
}

void ServerEnd::OnPeerConnected(ConnectionId id)
{
    _manager.OnPeerConnected(id);
    _manager.onPeerConnected.Invoke(id);
}

void ServerEnd::OnPeerDisconnected(ConnectionId id, DisconnectReason reason, int socketError)
{
    // The manager deals with the peer's objects before the event is raised, so listeners hear of
    // the loss afterwards.
    _manager.OnPeerDisconnected(id, reason, socketError);
    _manager.onPeerDisconnected.Invoke(id, reason);
}

void ServerEnd::ReadEnterGame(ConnectionId id, BinaryReader& reader, std::function<void(bool)> accept)
{
    // The payload is copied because AcceptEnterGame is a coroutine: it may go on after this call
    // has returned, when the reader can no longer be relied on.
    std::vector<std::uint8_t> data(reader.RemainingData().begin(), reader.RemainingData().end());
    _manager.AcceptEnterGame(id, std::move(data), std::move(accept)).Forget();
}

void ServerEnd::WriteEnterGameResponse(ConnectionId id, BinaryWriter& writer)
{
    _manager.SerializeEnterGameResponse(id, writer);
}

void ServerEnd::OnClientEntered(ConnectionId id)
{
    _manager.OnServerClientEntered(id);
}

void ServerEnd::ReadClientReady(ConnectionId id, BinaryReader& reader, std::function<void(bool)> accept)
{
    std::vector<std::uint8_t> data(reader.RemainingData().begin(), reader.RemainingData().end());
    _manager.AcceptClientReady(id, std::move(data), std::move(accept)).Forget();
}

void ServerEnd::OnClientReady(ConnectionId id)
{
    _manager.OnServerClientReady(id);
}

void ServerEnd::OnClientNotReady(ConnectionId id)
{
    _manager.ForgetObserver(id);
}

void ClientEnd::OnConnected()
{
    _manager.OnClientConnected();
    _manager.onClientConnected.Invoke();
    // The hook or a listener may have stopped the client just now, so the connection is tested
    // again before anything is sent.
    if (!_manager.doNotEnterGameOnConnect && IsConnected())
        _manager.SendClientEnterGame();
}

void ClientEnd::OnDisconnected(DisconnectReason reason, int socketError, std::span<const std::uint8_t> data)
{
    // ClientLost has already run when the hook and the listeners hear of the disconnect.
    _manager.ClientLost();
    _manager.OnClientDisconnected(reason, socketError, data);
    _manager.onClientDisconnected.Invoke(reason, socketError);
}

void ClientEnd::OnConnectionRefused()
{
    _manager.OnClientConnectionRefused();
}

void ClientEnd::WriteEnterGame(BinaryWriter& writer)
{
    _manager.SerializeEnterGameData(writer);
}

void ClientEnd::ReadEnterGameResponse(BinaryReader& reader)
{
    _manager.DeserializeEnterGameResponse(reader);
}

void ClientEnd::OnEnterGameResponse(ResponseCode code)
{
    _manager.OnEnterGameResponse(code);
}

void ClientEnd::OnClientReadyResponse(ResponseCode code)
{
    _manager.OnClientReadyResponse(code);
}

void ClientEnd::OnServerSceneChange(const std::string& sceneName)
{
    _manager.HandleServerSceneChange(sceneName);
}

void ClientEnd::WriteClientReady(BinaryWriter& writer)
{
    _manager.SerializeClientReadyData(writer);
}

}  // namespace network_manager

NetworkManager::NetworkManager() : _state(std::make_unique<State>()) {}

// Defined here because unique_ptr can delete State only where it is a complete type.
NetworkManager::~NetworkManager() = default;

void NetworkManager::Awake()
{
    if (doNotDestroyOnSceneChanges)
        SceneManager::KeepAcrossLoads(Owner());
    // Awake does not wait for the assets. FinishClientSceneChange awaits InitializeAssets itself
    // before it creates pools.
    InitializeAssets().Forget();
}

void NetworkManager::OnDestroy()
{
    // Serves a lone client or server as well, since StopClient and StopServer return at once when
    // their end is missing.
    StopHost();
}

std::shared_ptr<Transport> NetworkManager::MakeTransport(bool offline)
{
    // Offline wins over useWebSocket. The result is shared because a host's client runs on the
    // transport of its server.
    if (offline)
        return std::make_shared<LocalTransport>();
    if (useWebSocket)
        return std::make_shared<WebSocketTransport>();
    return std::make_shared<EnetTransport>();
}

// Runs after each successful start of an end. On a host that is twice, and the second run applies
// the server's bindings again, so a binding must bear being run more than once on the same end.
void NetworkManager::RegisterMessages()
{
    auto& s = *_state;
    // The game's handlers carry over from one start to the next.
    if (s.server)
        for (auto& [key, bind] : s.serverBindings)
            bind(*s.server);
    if (s.client)
        for (auto& [key, bind] : s.clientBindings)
            bind(*s.client);
    if (s.server) {
        s.server->RegisterMessageHandler(ObjectMessages::FieldValue,
                                         [this](MessageContext& context) { ReceiveFieldAtServer(context); });
        s.server->RegisterMessageHandler(ObjectMessages::Call,
                                         [this](MessageContext& context) { ReceiveCallAtServer(context); });
    }
    // A host's client works on the server's own objects and clock, so it needs none of the spawn,
    // state or time messages.
    if (s.client && !s.hostClient) {
        s.client->RegisterMessageHandler(ObjectMessages::Spawn,
                                         [this](MessageContext& context) { ReceiveSpawn(context.reader); });
        s.client->RegisterMessageHandler(ObjectMessages::Destroy,
                                         [this](MessageContext& context) { ReceiveDestroy(context.reader); });
        s.client->RegisterMessageHandler(ObjectMessages::OwnerChanged,
                                         [this](MessageContext& context) { ReceiveOwnerChanged(context.reader); });
        s.client->RegisterMessageHandler(ObjectMessages::FieldValue,
                                         [this](MessageContext& context) { ReceiveChangeAtClient(context.reader); });
        s.client->RegisterMessageHandler(ObjectMessages::ListOperations,
                                         [this](MessageContext& context) { ReceiveChangeAtClient(context.reader); });
        s.client->RegisterMessageHandler(ObjectMessages::Call,
                                         [this](MessageContext& context) { ReceiveCallAtClient(context.reader); });
        s.client->RegisterMessageHandler(ObjectMessages::ServerTime, [this](MessageContext& context) {
            std::int64_t serverMs = context.reader.GetPackedLong();
            // Half the round trip stands for the message's way here. With serverMs 10000, a round
            // trip of 80 and a local clock at 9500, the estimate is 10040 and the offset 540,
            // which ServerTimestamp adds to the local clock.
            std::int64_t estimate = serverMs + ClientRoundTripTime() / 2;
            _state->serverTimeOffset = estimate - CurrentClock().UnixMilliseconds();
            _state->hasServerTime = true;
        });
    }
}

bool NetworkManager::StartServer()
{
    auto& s = *_state;
    if (s.server)
        return false;
    return StartServerOn(MakeTransport(false));
}

// Callers check first that there is no server: the assignment to s.server would destroy a running
// one.
bool NetworkManager::StartServerOn(std::shared_ptr<Transport> transport)
{
    auto& s = *_state;
    s.server = std::make_unique<network_manager::ServerEnd>(*this, std::move(transport));
    s.server->SetClock(network_manager::EngineClockMs);
    s.server->Settings().applicationVersion = applicationVersion;
    ServerOptions options;
    options.port = networkPort;
    options.bindAddress = bindAddress;
    options.maxConnections = maxConnections;
    options.maxHalfOpenPerAddress = maxHalfOpenPerAddress;
    options.secure = webSocketSecure;
    options.certificatePath = certificatePath;
    options.certificatePassword = certificatePassword;
    if (!s.server->Start(options)) {
        Log::Warning("net", "the server could not start on port {}", networkPort);
        // Moving the failed end out leaves s.server null, so a later StartServer can try again.
        s.retiredServers.push_back(std::move(s.server));
        return false;
    }
    RegisterMessages();
    // The component on this object is taken only when no interest manager is set yet; one set
    // earlier stays.
    if (!GetComponent<InterestManager>().IsEmpty() && !s.interest)
        SetInterestManager(GetComponent<InterestManager>().Get());
    s.tickAccumulator = 0;
    OnStartServer();
    // With an online scene, ServerSceneChange spawns the scene objects and creates the pools after
    // loading it. Without one, both are done for the scene that is already there.
    if (!onlineScene.empty()) {
        ServerSceneChange(onlineScene);
    } else {
        SpawnSceneObjects();
        CreatePools();
    }
    return true;
}

bool NetworkManager::StartClient(const std::string& address, std::uint16_t port)
{
    auto& s = *_state;
    if (s.client && s.client->IsStarted())
        return false;
    if (s.client)
        s.retiredClients.push_back(std::move(s.client));  // ended by its server; it may be on the stack
    // With a server in this manager, the client joins through the server's own transport and the
    // two form a host.
    bool host = s.server != nullptr;
    auto transport = host ? s.server->SharedTransport() : MakeTransport(false);
    s.client = std::make_unique<network_manager::ClientEnd>(*this, transport);
    s.client->SetClock(network_manager::EngineClockMs);
    s.client->Settings().applicationVersion = applicationVersion;
    // The manager sends these itself, through its overridable senders.
    s.client->enterGameOnConnect = false;
    s.client->doNotSendReadyOnSceneLoad = true;
    // Must be set before RegisterMessages, which reads it to decide whether this client gets the
    // object handlers.
    s.hostClient = host;
    ClientOptions options;
    options.secure = webSocketSecure;
    if (!s.client->Start(address, port, options)) {
        s.retiredClients.push_back(std::move(s.client));
        s.hostClient = false;
        return false;
    }
    // The estimate and the lower bound belong to the last server's clock. If the bound were kept
    // and the new server's clock ran behind, ServerTimestamp would stand still until it caught up.
    s.hasServerTime = false;
    s.lastServerTimestamp = 0;
    RegisterMessages();
    if (host)
        MarkHostClient(true);
    OnStartClient();
    return true;
}

bool NetworkManager::StartHost(bool offline)
{
    auto& s = *_state;
    if (s.server || (s.client && s.client->IsStarted()))
        return false;
    // The check above already rules out an existing server, so the offline case can go straight to
    // StartServerOn with a local transport.
    bool started = offline ? StartServerOn(MakeTransport(true)) : StartServer();
    if (!started)
        return false;
    // A host is both ends or nothing: when the client cannot start, the server just started is
    // stopped again.
    if (!StartClient(networkAddress, networkPort)) {
        StopServer();
        return false;
    }
    return true;
}

void NetworkManager::StopServer()
{
    auto& s = *_state;
    if (!s.server)
        return;
    // The host's client uses the server's transport and objects, so it is stopped while both are
    // still there.
    if (s.client && s.hostClient)
        StopClient();
    for (auto& identity : SpawnedObjects())
        if (identity)
            UnspawnAtServer(*identity, DestroyReason::RequestedToDestroy, false);
    // The records are emptied before Stop and OnStopServer, so a callback raised from there finds
    // no objects left to handle. The server end itself stays in place until OnStopServer has
    // returned.
    s.spawned.clear();
    s.delayedDestroys.clear();
    s.observedBy.clear();
    s.interestOf.clear();
    s.ownedIds.clear();
    s.serverChanges.clear();
    s.server->Stop();
    OnStopServer();
    // Kept until the next frame: this may run inside one of its own handlers.
    s.retiredServers.push_back(std::move(s.server));
}

void NetworkManager::StopClient()
{
    auto& s = *_state;
    if (!s.client)
        return;
    // The hook comes before anything is taken down, so it still finds the client end in place.
    OnStopClient();
    // The objects of a host's client belong to the server and live on, so only the marking is
    // undone.
    if (s.hostClient) {
        MarkHostClient(false);
    } else {
        ClientLost();
    }
    s.client->Stop();
    s.retiredClients.push_back(std::move(s.client));
    s.clientChanges.clear();
    s.hostClient = false;
    // s.client is null by now. If the load destroys this manager's object, the StopClient reached
    // through OnDestroy returns at once.
    if (loadOfflineSceneWhenClientStopped && !offlineScene.empty()) {
        try {
            SceneManager::LoadScene(offlineScene);
        } catch (const std::exception& error) {
            // Logged and not passed on, so that StopHost still gets to StopServer.
            Log::Error("net", "the offline scene could not be loaded: {}", error.what());
        }
    }
}

void NetworkManager::StopHost()
{
    // A server without a client counts as a host here, so OnStopHost is called for it too.
    bool host = _state->server != nullptr;
    if (host)
        OnStopHost();
    StopClient();
    StopServer();
}

bool NetworkManager::IsServer() const
{
    return _state->server && _state->server->IsStarted();
}

bool NetworkManager::IsClient() const
{
    return _state->client && _state->client->IsStarted();
}

bool NetworkManager::IsClientConnected() const
{
    return _state->client && _state->client->IsConnected();
}

// Except on a host the result is ServerConnectionId, the same value that marks an object as owned
// by the server.
ConnectionId NetworkManager::LocalClientConnectionId() const
{
    return _state->server && _state->hostClient ? _state->server->GetTransport().LocalClientConnectionId()
                                                : ServerConnectionId;
}

std::vector<ConnectionId> NetworkManager::ConnectionIds() const
{
    return _state->server ? _state->server->ConnectionIds() : std::vector<ConnectionId>{};
}

bool NetworkManager::IsReady(ConnectionId id) const
{
    return _state->server && _state->server->IsReady(id);
}

std::int64_t NetworkManager::RoundTripTime(ConnectionId id) const
{
    return _state->server ? _state->server->RoundTripTime(id) : 0;
}

std::int64_t NetworkManager::ClientRoundTripTime() const
{
    return _state->client ? _state->client->RoundTripTime() : 0;
}

std::int64_t NetworkManager::ServerTimestamp() const
{
    // The server's wall clock is the reference, so a server or host needs no estimate. A client
    // gets 0 until the first time message has arrived.
    if (IsServer())
        return CurrentClock().UnixMilliseconds();
    auto& s = *_state;
    if (!s.hasServerTime)
        return 0;
    // A time message read late (after a slow frame here) sets the estimate back by the time it waited. What this
    // client stamps must not go back with it: the server takes a movement input only if it is stamped no earlier than
    // the last it took, and an input sent once would be lost. The clock stands still until the estimate catches up.
    s.lastServerTimestamp = std::max(s.lastServerTimestamp, CurrentClock().UnixMilliseconds() + s.serverTimeOffset);
    // After 5000 was given out, an estimate set back to 4970 gives 5000 again until the estimate
    // has passed it.
    return s.lastServerTimestamp;
}

NetServer* NetworkManager::Server() const
{
    return _state->server.get();
}

NetClient* NetworkManager::Client() const
{
    return _state->client.get();
}

// May be called before any server exists. The handler is copied at each registration, so the
// binding can serve one server end after another.
void NetworkManager::RegisterServerMessage(std::uint16_t id, MessageHandler handler)
{
    BindServer(id, [handler = std::move(handler), id](NetEndpoint& end) { end.RegisterMessageHandler(id, handler); });
}

void NetworkManager::RegisterClientMessage(std::uint16_t id, MessageHandler handler)
{
    BindClient(id, [handler = std::move(handler), id](NetEndpoint& end) { end.RegisterMessageHandler(id, handler); });
}

// The kept binding has to go along with the live handler, or the next start would register it
// again.
void NetworkManager::UnregisterServerMessage(std::uint16_t id)
{
    _state->serverBindings.erase(MessageKey(id));
    if (_state->server)
        _state->server->UnregisterMessageHandler(id);
}

void NetworkManager::UnregisterClientMessage(std::uint16_t id)
{
    _state->clientBindings.erase(MessageKey(id));
    if (_state->client)
        _state->client->UnregisterMessageHandler(id);
}

void NetworkManager::BindServer(std::uint32_t key, std::function<void(NetEndpoint&)> bind)
{
    // The binding is used before it is stored, because storing moves it away. A later binding
    // under the same key replaces the kept one.
    if (_state->server)
        bind(*_state->server);
    _state->serverBindings.insert_or_assign(key, std::move(bind));
}

void NetworkManager::BindClient(std::uint32_t key, std::function<void(NetEndpoint&)> bind)
{
    if (_state->client)
        bind(*_state->client);
    _state->clientBindings.insert_or_assign(key, std::move(bind));
}

bool NetworkManager::ServerSendMessage(ConnectionId to, std::uint16_t id, std::uint8_t channel, DeliveryMethod method,
                                       const PayloadWriter& write)
{
    return _state->server && _state->server->SendMessage(to, id, channel, method, write);
}

void NetworkManager::ServerSendMessageToAll(std::uint16_t id, std::uint8_t channel, DeliveryMethod method,
                                            const PayloadWriter& write)
{
    if (_state->server)
        _state->server->SendMessageToAll(id, channel, method, write);
}

void NetworkManager::ServerSendMessageToSubscribers(const NetworkIdentity& object, std::uint16_t id,
                                                    std::uint8_t channel, DeliveryMethod method,
                                                    const PayloadWriter& write)
{
    // The host's own client shares the server's objects and has nothing to take from such a message.
    if (auto& server = _state->server)
        server->SendMessageToList(object.Subscribers(), id, channel, method, write,
                                  server->GetTransport().LocalClientConnectionId());
}

bool NetworkManager::ClientSendMessage(std::uint16_t id, std::uint8_t channel, DeliveryMethod method,
                                       const PayloadWriter& write)
{
    return _state->client && _state->client->SendMessage(id, channel, method, write);
}

void NetworkManager::Update()
{
    auto& s = *_state;
    // Ends stopped since the last Update are freed here, where none of their handlers should be
    // running. Update must therefore not be called from a message handler.
    s.retiredServers.clear();
    s.retiredClients.clear();
    try {
        UpdateHoldingSends();
    } catch (...) {
        // What was queued before the throw still goes out, or a handler that throws every frame would silence the
        // host towards every remote peer.
        if (s.server)
            s.server->SendQueued();
        throw;
    }
    // What the updates answered and passed on goes out now, not after the rest of the frame: the answers of both
    // updates, the states and what the rest of the last frame queued, so that each peer gets them in one datagram.
    if (s.server)
        s.server->SendQueued();
}

// Polls both ends, runs the ticks that are due and polls again. Handlers and hooks may stop or
// replace an end at any point, so s.server and s.client are tested anew before each use and never
// kept in a local.
void NetworkManager::UpdateHoldingSends()
{
    auto& s = *_state;
    if (s.server)
        s.server->UpdateHoldingSends();
    if (s.client)
        s.client->Update();
    if (!s.server && !s.client)
        return;
    // An updateFps of 0 or less counts as 1, which avoids dividing by zero.
    double tick = 1.0 / std::max(1, updateFps);
    s.tickAccumulator += Time::UnscaledDeltaTime();
    // A long frame runs a few ticks, not all that were missed.
    for (int ticks = 0; s.tickAccumulator >= tick && ticks < 5; ++ticks) {
        s.tickAccumulator -= tick;
        // Taken once per tick, so that whatever is stamped through TickTimestamp within the tick
        // carries the same time.
        s.tickTimestamp = ServerTimestamp();
        if (s.server)
            OnServerUpdate();
        if (s.client)
            OnClientUpdate();
    }
    // Drops the backlog down to one tick. At 20 ticks a second a tick is 0.05 s: after a 0.4 s
    // frame five ticks use 0.25 s, and the 0.15 s left over is cut to 0.05 s, so one tick is due
    // next frame and not three.
    s.tickAccumulator = std::min(s.tickAccumulator, tick);
    if (s.server)
        s.server->UpdateHoldingSends();
    if (s.client)
        s.client->Update();
}

void NetworkManager::OnServerUpdate()
{
    auto& s = *_state;
    // The order matters: objects due for destruction go first, then interest is worked out for
    // those that remain, and the changes are flushed last, when the subscriber lists are current.
    RunDelayedDestroys();
    if (s.interest)
        s.interest->UpdateInterestManagement(1.0f / static_cast<float>(std::max(1, updateFps)));
    FlushServerChanges();
    double now = CurrentClock().MonotonicSeconds();
    // Sent about once a second, measured on the monotonic clock so that a wall clock adjustment
    // does not disturb the interval. The value sent is Unix time, since clients work out their
    // offset against their own Unix clock.
    if (now - s.lastServerTimeSent >= 1.0) {
        s.lastServerTimeSent = now;
        std::int64_t unixMs = CurrentClock().UnixMilliseconds();
        std::vector<ConnectionId> remote;
        for (ConnectionId id : ConnectionIds())
            if (!s.server->IsLocalConnection(id))
                remote.push_back(id);
        s.server->SendMessageToList(remote, ObjectMessages::ServerTime, 0, DeliveryMethod::Sequenced,
                                    [&](BinaryWriter& w) { w.PutPackedLong(unixMs); });
    }
}

void NetworkManager::OnClientUpdate()
{
    FlushClientChanges();
}

void NetworkManager::OnPeerDisconnected(ConnectionId id, DisconnectReason reason, int socketError)
{
    // The lost connection stops observing before its objects are destroyed or handed over, as
    // those changes concern the peers that remain.
    ForgetObserver(id);
    for (auto& identity : OwnedObjects(id)) {
        if (!identity)
            continue;
        if (identity->doNotDestroyWhenOwnerDisconnect)
            ChangeOwner(*identity, ServerConnectionId);
        else
            NetworkDestroy(*identity);
    }
    // Removes what is left under this id once its objects have been dealt with.
    _state->ownedIds.erase(id);
}

// Accepts without reading the data. AcceptClientReady passes an empty handle as playerIdentity, so
// code put here must test it before use.
Task<bool> NetworkManager::DeserializeClientReadyData(Ref<NetworkIdentity> playerIdentity, ConnectionId id,
                                                      std::vector<std::uint8_t> data)
{
    co_return true;
}

Task<bool> NetworkManager::DeserializeEnterGameData(ConnectionId id, std::vector<std::uint8_t> data)
{
    co_return true;
}

Task<> NetworkManager::AcceptEnterGame(ConnectionId id, std::vector<std::uint8_t> data,
                                       std::function<void(bool)> accept)
{
    // Stays false when reading throws: the error is logged and counts as a refusal, so accept is
    // still called and the request gets its answer.
    bool accepted = false;
    try {
        accepted = co_await DeserializeEnterGameData(id, std::move(data));
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        Log::Exception(this, "reading enter-game data");
    }
    accept(accepted);
}

Task<> NetworkManager::AcceptClientReady(ConnectionId id, std::vector<std::uint8_t> data,
                                         std::function<void(bool)> accept)
{
    bool accepted = false;
    try {
        accepted = co_await DeserializeClientReadyData(Ref<NetworkIdentity>(), id, std::move(data));
    } catch (const Cancelled&) {
        // Cancelled needs its own handler ahead of the catch-all, which would turn it into a
        // refusal. When it passes through here, accept is not called at all.
        throw;
    } catch (...) {
        Log::Exception(this, "reading client-ready data");
    }
    accept(accepted);
}

void NetworkManager::OnServerClientReady(ConnectionId id)
{
    // The client is refreshed as an observer of what already exists before its own player is
    // added. After a scene change it gets a new player here when it reports ready again, because
    // ServerSceneChange unspawned the old one.
    RefreshObserver(id);
    if (playerPrefab) {
        auto& transform = playerPrefab->GetTransform();
        auto player = InstantiateSpawnable(HashOf(*playerPrefab), transform.Position(), transform.Rotation());
        if (player)
            Spawn(*player, 0, id);
    }
}

void NetworkManager::ServerSceneChange(const std::string& sceneName)
{
    auto& s = *_state;
    if (!s.server)
        return;
    // Changes made before the scene change are flushed while their objects are still spawned.
    FlushServerChanges();
    for (auto& identity : SpawnedObjects())
        if (identity)
            UnspawnAtServer(*identity, DestroyReason::RequestedToDestroy, true);
    s.spawned.clear();
    s.delayedDestroys.clear();
    s.observedBy.clear();
    s.interestOf.clear();
    s.ownedIds.clear();
    // On failure the method ends before ChangeScene, so clients are not sent to a scene the server
    // does not have.
    if (std::optional<std::string> error = LoadSceneWithEvents(sceneName)) {
        OnOnlineSceneFailed(sceneName, *error);
        return;
    }
    SpawnSceneObjects();
    CreatePools();
    OnServerOnlineSceneLoaded();
    // Comes last, so that the scene's objects and pools exist on the server before a client can
    // report ready for the scene.
    s.server->ChangeScene(sceneName);
}

// Returns the error text on failure. An empty result means the scene was loaded or there was
// nothing to load.
std::optional<std::string> NetworkManager::LoadSceneWithEvents(const std::string& sceneName)
{
    // For an empty name or the scene already active, no events are raised and no additive scenes
    // are loaded.
    if (sceneName.empty() || SceneManager::ActiveScene().Name() == sceneName)
        return std::nullopt;
    onSceneLoadStarted.Invoke(sceneName, false, true, 0.0f);
    std::optional<std::string> failure;
    try {
        LoadOnlineScene(sceneName);
    } catch (const std::exception& error) {
        Log::Error("net", "the scene \"{}\" could not be loaded: {}", sceneName, error.what());
        failure = error.what();
    }
    // Raised after a failed load too, so whatever a listener began at onSceneLoadStarted can be
    // ended. The second argument is false here and true for additive scenes.
    onSceneLoadProgress.Invoke(sceneName, false, true, 1.0f);
    onSceneLoadFinished.Invoke(sceneName, false, true, 1.0f);
    if (!failure)
        LoadAdditiveScenes(SceneManager::ActiveScene());
    return failure;
}

void NetworkManager::OnOnlineSceneFailed(const std::string& sceneName, const std::string& error)
{
    // StopHost also covers a server on its own. Callers return right after this method, because
    // the ends they were working with have been stopped.
    if (IsServer())
        StopHost();
    else
        StopClient();
}

void NetworkManager::LoadAdditiveScenes(Scene& scene)
{
    // Copied: a load may replace what the scene holds.
    const std::vector<std::string> names = scene.AdditiveScenes();
    for (const std::string& name : names) {
        // A plain name such as "cave" becomes "scenes/cave.json", while a name that ends in .json
        // is taken as a path already. Both forms are looked up, so a scene that is present under
        // either is not loaded twice.
        const std::string path = name.ends_with(".json") ? name : "scenes/" + name + ".json";
        if (SceneManager::FindScene(name) || SceneManager::FindScene(path))
            continue;
        onSceneLoadStarted.Invoke(name, true, true, 0.0f);
        // A scene that fails is logged and the rest of the list is still loaded.
        try {
            SceneManager::LoadScene(name, LoadSceneMode::Additive);
        } catch (const std::exception& error) {
            Log::Error("net", "the scene \"{}\" beside \"{}\" could not be loaded: {}", name, scene.Name(),
                       error.what());
        }
        onSceneLoadProgress.Invoke(name, true, true, 1.0f);
        onSceneLoadFinished.Invoke(name, true, true, 1.0f);
    }
}

void NetworkManager::LoadOnlineScene(const std::string& sceneName)
{
    // A scene that is already loaded is made active as it stands and is not loaded afresh.
    if (Ref<Scene> loaded = SceneManager::FindScene(sceneName))
        SceneManager::SetActiveScene(*loaded);
    else
        SceneManager::LoadScene(sceneName);
}

// Outside a tick, for example in a message handler, this is still the time of the last tick.
std::int64_t NetworkManager::TickTimestamp() const
{
    return _state->tickTimestamp;
}

const std::string& NetworkManager::ServerSceneName() const
{
    // The method returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return _state->server ? _state->server->SceneName() : none;
}

void NetworkManager::HandleServerSceneChange(const std::string& sceneName)
{
    auto& s = *_state;
    // On a host, ServerSceneChange has loaded the scene before the client hears of it, so only the
    // ready step remains.
    if (s.hostClient) {
        ClientSceneLoaded();
        return;
    }
    ClientLost();
    if (std::optional<std::string> error = LoadSceneWithEvents(sceneName)) {
        OnOnlineSceneFailed(sceneName, *error);
        return;
    }
    // The rest waits for assets and runs on its own, so this handler can return.
    FinishClientSceneChange().Forget();
}

Task<> NetworkManager::FinishClientSceneChange()
{
    // A lobby names no scene: the client stays in the one it has, with its assets and pools set up.
    const NetClient* client = _state->client.get();
    co_await InitializeAssets();
    // The pointer from before the wait is only compared and not followed, since its client may
    // have been freed in the meantime.
    if (_state->client.get() != client || !client)
        co_return;  // stopped or started anew meanwhile
    // Pools are created only after the assets have been set up, and ready is reported last,
    // because the server may spawn a player as soon as it accepts that report.
    CreatePools();
    OnClientOnlineSceneLoaded();
    ClientSceneLoaded();
}

// With doNotReadyOnSceneLoaded set, the game has to call SendClientReady itself; until then the
// server does not run its ready step for this client.
void NetworkManager::ClientSceneLoaded()
{
    if (_state->client && !doNotReadyOnSceneLoaded)
        SendClientReady();
}

// Called on connecting, or by the game at a time of its choosing when doNotEnterGameOnConnect is
// set. Does nothing without a client.
void NetworkManager::SendClientEnterGame()
{
    if (_state->client)
        _state->client->SendEnterGame();
}

void NetworkManager::SendClientReady()
{
    if (_state->client)
        _state->client->SendClientReady();
}

// On the server this ends in ForgetObserver for the connection. The client stays connected and can
// report ready again later.
void NetworkManager::SendClientNotReady()
{
    if (_state->client)
        _state->client->SendClientNotReady();
}

}  // namespace Engine

// Only settings are listed; what a run builds up is kept in State.
DESCRIBE(Engine::NetworkManager, Engine::Component,
         FIELDS(networkAddress, networkPort, bindAddress, maxConnections, updateFps, onlineScene, offlineScene,
                loadOfflineSceneWhenClientStopped, doNotEnterGameOnConnect, doNotReadyOnSceneLoaded,
                doNotDestroyOnSceneChanges, useWebSocket, webSocketSecure, certificatePath, objectPooling,
                applicationVersion, spawnablePrefabs, playerPrefab));
