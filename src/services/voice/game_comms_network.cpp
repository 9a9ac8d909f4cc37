/*
 * Carries voice packets and player ids over the game's own network manager. GameCommsNetwork picks
 * the manager and, on each update after Initialise, creates or drops a server end and a client end
 * to match the manager's state. A GameCommsPlayerFunc registers by connection id, which sends a
 * request to the server; the server answers at once or when the voice client for that connection
 * is added, and the answer sets the player's id and starts position tracking. The ends register
 * handlers that hold a raw pointer to them, so Disconnect has to come before an end is destroyed.
 */
#include "services/voice/game_comms_network.h"

#include "engine/base/describe.h"
#include "engine/net/net_client.h"
#include "engine/net/network_manager.h"
#include "engine/scene/component_class.h"
#include "engine/scene/find_objects.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

// Both sides of a connection must use the same opcodes, since one side sends with the code under
// which the other registers. The client channel carries what the client sends, the server channel
// what the server sends.
DESCRIBE(Korvane::GameCommsNetwork, Engine::Component,
         FIELDS(voiceOpCode, reqIdOpCode, resIdOpCode, clientDataChannel, serverDataChannel, manager,
                defaultManagerClassName));

namespace Korvane {
namespace game_comms_network_cpp {

// Empty text counts as blank, because all_of is true for an empty range. The characters are taken
// as unsigned char since std::isspace is undefined for negative values.
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

/// Whether a component class (its C++ name, "A::B") is the one named: in full, with "." or "::" between the
/// namespaces, or by its own name alone.
bool NamesClass(const std::string& className, const std::string& wanted)
{
    std::string dotted;
    for (std::size_t i = 0; i < className.size(); ++i) {
        // At the last character compare sees a single character, which cannot equal "::", so the
        // end of the name needs no special case. The extra increment steps over the second colon.
        if (className.compare(i, 2, "::") == 0) {
            dotted += '.';
            ++i;
        } else {
            dotted += className[i];
        }
    }
    if (dotted == wanted || className == wanted)
        return true;
    // For "A::B::C" the dotted form is "A.B.C" and the last dot is at 3, so the text from 4 on,
    // "C", is compared. A wanted "B.C" contains a separator and is refused here: a name is given
    // in full or without any namespace.
    const std::size_t dot = dotted.rfind('.');
    return dot != std::string::npos && wanted.find_first_of(".:") == std::string::npos &&
           dotted.compare(dot + 1, std::string::npos, wanted) == 0;
}

}  // namespace game_comms_network_cpp

// The handlers capture this, so they must be unregistered before the server end goes away.
void GameCommsServer::Connect()
{
    Engine::NetworkManager& manager = _network->Manager();
    manager.RegisterServerMessage(_network->voiceOpCode, [this](Engine::MessageContext& context) {
        std::vector<std::uint8_t> bytes;
        try {
            bytes = context.reader.GetBytesWithLength();
        } catch (const Engine::ReadError&) {
            // A message that cannot be read is dropped here, so the read error does not travel up
            // into the network manager.
            return;
        }
        if (onPacketReceived)
            onPacketReceived(context.connectionId, bytes);
    });
    manager.RegisterServerMessage(_network->reqIdOpCode, [this](Engine::MessageContext& context) {
        Engine::ConnectionId asked = 0;
        try {
            asked = context.reader.GetPackedLong();
        } catch (const Engine::ReadError&) {
            return;
        }
        // The answer goes to the connection the message came from; the payload says only whom it
        // asks about.
        OnPlayerRequest(context.connectionId, asked);
    });
}

void GameCommsServer::Disconnect()
{
    Engine::NetworkManager& manager = _network->Manager();
    manager.UnregisterServerMessage(_network->voiceOpCode);
    manager.UnregisterServerMessage(_network->reqIdOpCode);
}

void GameCommsServer::Update()
{
    // The ids are copied first, because the loop below erases from the map and calls a listener,
    // and either could disturb an iteration over the map itself.
    std::vector<Engine::ConnectionId> added;
    for (const auto& [id, record] : _addedClients)
        added.push_back(id);
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        if (_network->HasConnection(*it))
            continue;
        // The listener is told while the record is still in the map, and the erase follows.
        if (onClientDisconnected)
            onClientDisconnected(*it);
        _addedClients.erase(*it);
        _pendingIdRequests.erase(*it);
    }
    // Requests about a connection that went before its voice client was added are dropped unanswered.
    std::vector<Engine::ConnectionId> gone;
    // Ids are collected first and erased afterwards, since erasing inside this loop would
    // invalidate its iterator.
    for (const auto& [id, askers] : _pendingIdRequests)
        if (!_network->HasConnection(id))
            gone.push_back(id);
    for (const Engine::ConnectionId id : gone)
        _pendingIdRequests.erase(id);
}

// Adding a client also settles the requests that came too early. If connection 5 asked about 7
// before 7 was added, 5 sits in the waiting list of 7 and gets the player name now. Adding the
// same connection again replaces its record.
void GameCommsServer::AddClient(const VoiceClientRecord& record)
{
    _addedClients.insert_or_assign(record.connectionId, record);
    const auto waiting = _pendingIdRequests.find(record.connectionId);
    if (waiting == _pendingIdRequests.end())
        return;
    // The list is copied because erasing the entry destroys it. With the entry gone before the
    // first send, these requests are answered once.
    const std::vector<Engine::ConnectionId> askers = waiting->second;
    _pendingIdRequests.erase(waiting);
    for (const Engine::ConnectionId asker : askers)
        _network->SendPlayerResponse(asker, record.connectionId, record.playerName);
}

void GameCommsServer::OnPlayerRequest(Engine::ConnectionId asker, Engine::ConnectionId connectionId)
{
    if (const auto it = _addedClients.find(connectionId); it != _addedClients.end()) {
        _network->SendPlayerResponse(asker, connectionId, it->second.playerName);
        return;
    }
    // Only a connection that is there can still be added; a request about any other would wait for ever.
    if (!_network->HasConnection(connectionId) || !_network->HasConnection(asker))
        return;
    // The first request about a connection creates its list. A repeated request from the same
    // asker is not queued again, so it leads to a single answer.
    std::vector<Engine::ConnectionId>& askers = _pendingIdRequests[connectionId];
    if (std::find(askers.begin(), askers.end(), asker) == askers.end())
        askers.push_back(asker);
}

// Reliable and unreliable packets share the opcode, the channel and the length-prefixed form, so
// one handler on the client reads both; they differ in the delivery method alone.
void GameCommsServer::SendReliable(Engine::ConnectionId connectionId, std::span<const std::uint8_t> packet)
{
    _network->Manager().ServerSendMessage(connectionId, _network->voiceOpCode, _network->serverDataChannel,
                                          Engine::DeliveryMethod::ReliableOrdered,
                                          [&](Engine::BinaryWriter& writer) { writer.PutBytesWithLength(packet); });
}

void GameCommsServer::SendUnreliable(Engine::ConnectionId connectionId, std::span<const std::uint8_t> packet)
{
    _network->Manager().ServerSendMessage(connectionId, _network->voiceOpCode, _network->serverDataChannel,
                                          Engine::DeliveryMethod::Unreliable,
                                          [&](Engine::BinaryWriter& writer) { writer.PutBytesWithLength(packet); });
}

// As on the server, the handlers capture this and last until Disconnect, which must name the same
// two opcodes.
void GameCommsClient::Connect()
{
    Engine::NetworkManager& manager = _network->Manager();
    manager.RegisterClientMessage(_network->voiceOpCode, [this](Engine::MessageContext& context) {
        std::vector<std::uint8_t> bytes;
        try {
            bytes = context.reader.GetBytesWithLength();
        } catch (const Engine::ReadError&) {
            return;
        }
        if (onPacketReceived)
            onPacketReceived(bytes);
    });
    manager.RegisterClientMessage(_network->resIdOpCode, [this](Engine::MessageContext& context) {
        try {
            // The reads follow the order in which SendPlayerResponse writes: packed id, flag,
            // text. SetupPlayer comes after all three, so a message cut short leaves the player as
            // it was.
            const Engine::ConnectionId id = context.reader.GetPackedLong();
            const bool isOwnerClient = context.reader.GetBool();
            const std::string playerId = context.reader.GetString();
            _network->SetupPlayer(id, isOwnerClient, playerId);
        } catch (const Engine::ReadError&) {}
    });
}

void GameCommsClient::Disconnect()
{
    Engine::NetworkManager& manager = _network->Manager();
    manager.UnregisterClientMessage(_network->voiceOpCode);
    manager.UnregisterClientMessage(_network->resIdOpCode);
}

void GameCommsClient::SendReliable(std::span<const std::uint8_t> packet)
{
    _network->Manager().ClientSendMessage(_network->voiceOpCode, _network->clientDataChannel,
                                          Engine::DeliveryMethod::ReliableOrdered,
                                          [&](Engine::BinaryWriter& writer) { writer.PutBytesWithLength(packet); });
}

void GameCommsClient::SendUnreliable(std::span<const std::uint8_t> packet)
{
    _network->Manager().ClientSendMessage(_network->voiceOpCode, _network->clientDataChannel,
                                          Engine::DeliveryMethod::Unreliable,
                                          [&](Engine::BinaryWriter& writer) { writer.PutBytesWithLength(packet); });
}

void GameCommsNetwork::Start()
{
    ChooseManager();
}

// A manager that is already set is kept. Otherwise the sources are tried in turn, and a later one
// is consulted only while the manager is still empty.
void GameCommsNetwork::ChooseManager()
{
    if (manager)
        return;
    if (!defaultManagerClassName.empty()) {
        Engine::Detail::VisitLoadedObjects(false, [&](Engine::SceneObject& object) {
            for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
                Engine::Component& component = object.ComponentAt(i);
                if (!component.Enabled() ||
                    !game_comms_network_cpp::NamesClass(Engine::Detail::ComponentClass::Of(component).Name(),
                                                        defaultManagerClassName))
                    continue;
                // The visitor returns false after the first enabled component whose class name
                // matches, even when that component is not a NetworkManager. In that case the
                // manager stays empty and the fallbacks below apply.
                if (auto* found = dynamic_cast<Engine::NetworkManager*>(&component))
                    manager = Engine::RefTo(*found);
                return false;
            }
            return true;
        });
    }
    // Otherwise the one on this object, else the first in the scene.
    if (!manager)
        manager = GetComponent<Engine::NetworkManager>();
    if (!manager)
        manager = Engine::FindObjectOfType<Engine::NetworkManager>();
}

// Nothing starts here: the flag lets the next Update create the ends. Deinitialise, in contrast,
// stops them immediately.
void GameCommsNetwork::Initialise()
{
    _initialised = true;
}

void GameCommsNetwork::Deinitialise()
{
    _initialised = false;
    StopEnds();
}

void GameCommsNetwork::Update()
{
    if (!_initialised)
        return;
    const bool server = manager && manager->IsServer();
    // The server reads a client's messages once it has entered, so the client end starts then.
    const bool client = manager && manager->Client() && manager->Client()->HasEntered();
    // The pointer itself records whether the end is running, so the block runs on a change only.
    // When the manager becomes a server, the first update creates the end and the next one finds
    // both sides equal and does nothing.
    if (server != static_cast<bool>(_server)) {
        if (server) {
            _server = std::make_unique<GameCommsServer>(*this);
            // The handlers are registered before listeners hear of the new end, so it can already
            // receive when they get it.
            _server->Connect();
            if (onServerStarted)
                onServerStarted(*_server);
        } else {
            _server->Disconnect();
            _server.reset();
        }
    }
    // This is decided separately from the server, so a process that is both has both ends.
    if (client != static_cast<bool>(_client)) {
        if (client) {
            _client = std::make_unique<GameCommsClient>(*this);
            _client->Connect();
            if (onClientStarted)
                onClientStarted(*_client);
        } else {
            _client->Disconnect();
            _client.reset();
        }
    }
    if (_server)
        _server->Update();
}

void GameCommsNetwork::OnDestroy()
{
    StopEnds();
}

// The manager is tested because Disconnect reaches it through Manager(), which throws when there
// is none. A second call finds both pointers empty and does nothing, so OnDestroy may follow
// Deinitialise.
void GameCommsNetwork::StopEnds()
{
    if (_server && manager)
        _server->Disconnect();
    if (_client && manager)
        _client->Disconnect();
    _server.reset();
    _client.reset();
}

Engine::NetworkManager& GameCommsNetwork::Manager() const
{
    if (!manager)
        throw std::invalid_argument("network");
    return *manager;
}

// False also covers a missing manager and a manager without a server, so callers need no checks of
// their own.
bool GameCommsNetwork::HasConnection(Engine::ConnectionId id) const
{
    return manager && manager->Server() && manager->Server()->HasConnection(id);
}

void GameCommsNetwork::RegisterPlayer(GameCommsPlayerFunc& func)
{
    const Engine::ConnectionId id = func.ConnectionId();
    if (registeredPlayers.contains(id))
        return;
    // The map holds a plain pointer, so the player function has to unregister before it is
    // destroyed. The entry is stored before the request goes out, because SetupPlayer finds the
    // player through it. An id that is already registered keeps its first entry, and no second
    // request is sent.
    registeredPlayers.insert_or_assign(id, &func);
    SendPlayerRequest(id);
}

void GameCommsNetwork::UnregisterPlayer(Engine::ConnectionId connectionId)
{
    registeredPlayers.erase(connectionId);
}

void GameCommsNetwork::SetupPlayer(Engine::ConnectionId connectionId, bool isOwnerClient, const std::string& playerId)
{
    // The player may have unregistered while the answer was on its way; such an answer is ignored.
    const auto it = registeredPlayers.find(connectionId);
    if (it == registeredPlayers.end())
        return;
    // The flag is set first because SetPlayerId passes it on to its listener.
    it->second->isOwnerClient = isOwnerClient;
    it->second->SetPlayerId(playerId);
}

void GameCommsNetwork::SendPlayerRequest(Engine::ConnectionId connectionId)
{
    if (!manager)
        return;
    manager->ClientSendMessage(reqIdOpCode, clientDataChannel, Engine::DeliveryMethod::ReliableOrdered,
                               [&](Engine::BinaryWriter& writer) { writer.PutPackedLong(connectionId); });
}

void GameCommsNetwork::SendPlayerResponse(Engine::ConnectionId sendToConnectionId, Engine::ConnectionId connectionId,
                                          const std::string& id)
{
    Manager().ServerSendMessage(sendToConnectionId, resIdOpCode, serverDataChannel,
                                Engine::DeliveryMethod::ReliableOrdered, [&](Engine::BinaryWriter& writer) {
                                    writer.PutPackedLong(connectionId);
                                    // The flag is worked out for the receiver: connection 5 asking
                                    // about 5 gets true, and asking about 7 gets false.
                                    writer.PutBool(connectionId == sendToConnectionId);
                                    writer.PutString(id);
                                });
}

GameCommsPlayerFunc::GameCommsPlayerFunc(IVoiceChat* comms, GameCommsNetwork& commsNetwork, IGameCommsPlayer& player)
    : comms(comms), commsNetwork(Engine::RefTo(commsNetwork)), player(&player)
{
    // Registration comes after the members are initialised, since RegisterPlayer calls back into
    // this object for its connection id.
    commsNetwork.RegisterPlayer(*this);
}

GameCommsPlayerFunc::~GameCommsPlayerFunc()
{
    // After OnDestroy the entry is already gone. Entries are erased by id, so a second removal
    // could take out another player registered under the same id since.
    if (!_destroyed && commsNetwork)
        commsNetwork->UnregisterPlayer(ConnectionId());
}

// Until the server has answered, the id is blank and the type is None. After that, the id is
// compared with the local player's name.
VoicePlayerType GameCommsPlayerFunc::Type() const
{
    if (!comms || game_comms_network_cpp::IsBlank(playerId))
        return VoicePlayerType::None;
    return comms->LocalPlayerName() == playerId ? VoicePlayerType::Local : VoicePlayerType::Remote;
}

void GameCommsPlayerFunc::Setup(bool ownerClient, const std::string& id)
{
    isOwnerClient = ownerClient;
    SetPlayerId(id);
}

void GameCommsPlayerFunc::SetPlayerId(const std::string& id)
{
    // Tracking under the old id ends before the id changes and starts again under the new one. The
    // listener is called last, when the new id is in place.
    if (isTracking)
        StopTracking();
    playerId = id;
    StartTracking();
    if (onSetPlayerId)
        onSetPlayerId(isOwnerClient, playerId);
}

void GameCommsPlayerFunc::StartTracking()
{
    // Starting twice is an error, so callers test isTracking first. Without a voice chat the call
    // does nothing and the flag stays false.
    if (isTracking)
        throw VoiceInternalError("Attempting to start player tracking, but tracking is already started",
                                 "B7D1F25E-72AF-4E93-8CFF-90CEBEAC68CF");
    if (comms) {
        comms->TrackPlayerPosition(*this);
        isTracking = true;
    }
}

void GameCommsPlayerFunc::StopTracking()
{
    if (!isTracking)
        throw VoiceInternalError("Attempting to stop player tracking, but tracking is not started",
                                 "EC5C395D-B544-49DC-B33C-7D7533349134");
    if (comms) {
        comms->StopTrackingPlayerPosition(*this);
        isTracking = false;
    }
}

void GameCommsPlayerFunc::OnEnable()
{
    // A player enabled before its id arrives is left alone here; SetPlayerId starts the tracking
    // later.
    if (!isTracking && !game_comms_network_cpp::IsBlank(playerId))
        StartTracking();
}

void GameCommsPlayerFunc::OnDisable()
{
    if (isTracking)
        StopTracking();
}

// Tracking stops first, then the registration is removed, and the flag tells the destructor not to
// repeat that removal.
void GameCommsPlayerFunc::OnDestroy()
{
    if (isTracking)
        StopTracking();
    if (commsNetwork)
        commsNetwork->UnregisterPlayer(ConnectionId());
    _destroyed = true;
}

}  // namespace Korvane
