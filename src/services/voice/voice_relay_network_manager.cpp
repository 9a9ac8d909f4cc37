/*
 * Runs both ends of the voice relay on one network manager class. On the server, join, transform
 * and payload messages go to _rooms, and each server update sends every room's member list to its
 * members. On the client, each list that arrives is matched against clientInstances, which
 * creates, updates or destroys the member objects. Each member object passes its enable, disable
 * and destroy events to a GameCommsPlayerFunc, which reports the voice player id back. The
 * singleton manager and the joined flag live in one process-wide State.
 */
#include "services/voice/voice_relay_network_manager.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/http/http_request.h"
#include "engine/net/net_client.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "services/voice/voice_chat.h"

#include <fmt/core.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

DESCRIBE(Korvane::VoiceRelayClientInstance, Engine::Component);
DESCRIBE(Korvane::VoiceRelayNetworkManager, Engine::NetworkManager,
         FIELDS(nonSingleton, startServerOnStart, clientInstanceTemplate, configPath));

namespace Korvane {
namespace voice_relay_network_manager_cpp {

constexpr const char* logTag = "VoiceRelay";
// The configuration reader and its parser speak under names of their own.
constexpr const char* fileLogTag = "AppUtils";
constexpr const char* configLogTag = "VoiceRelayNetworkManager";

// Shared by the whole process: Awake claims the instance, and the local client's own member object
// drives isJoined.
struct State {
    Engine::Ref<VoiceRelayNetworkManager> instance;
    bool isJoined = false;
};

State& Get()
{
    static State state;
    return state;
}

void Reset()
{
    // Assigning a fresh State drops the singleton and the joined flag together.
    Get() = {};
}

// Registered during static initialization. The state sits inside Get(), so it does not depend on
// the order in which globals are built.
const Engine::ProcessReset::Registration registration{"voice relay", &Reset};

// A configuration is a few lines; anything longer is refused rather than kept.
constexpr std::int64_t maxConfigBytes = 64 * 1024;

/// The text of the configuration, or empty text (with the reason logged) when it cannot be read. A location that
/// is an address ("http://...") is downloaded, a frame at a time; any other is a file, relative to the content
/// folder.
Engine::Task<std::string> LoadText(std::string fileName)
{
    const bool remote = fileName.find("://") != std::string::npos;
    std::filesystem::path path(fileName);
    if (!remote && path.is_relative())
        path = std::filesystem::path(Engine::SceneManager::ContentDirectory()) / path;
    const std::string where = remote ? fileName : path.string();
    Engine::Log::Info(fileLogTag, "Loading file from: {}", where);
    if (remote) {
        // Held in an optional so that a failure to build the request is caught here, while the
        // request itself outlives the try block and can be moved into the fetch.
        std::optional<Engine::HttpRequest> request;
        try {
            request.emplace(where, Engine::HttpMethod::Get);
            request->SetBodyLimit(maxConfigBytes);
        } catch (const std::exception& error) {
            Engine::Log::Error(fileLogTag, "Can't download: {} {}", where, error.what());
            co_return std::string();
        }
        const Engine::HttpResponse response = co_await Engine::Http::Fetch(std::move(*request));
        if (response.IsError()) {
            // The transport's own error text is preferred; when it is empty, the status is logged
            // instead, as in "HTTP 404".
            Engine::Log::Error(fileLogTag, "Can't download: {} {}", where,
                               response.error.empty() ? fmt::format("HTTP {}", response.status) : response.error);
            co_return std::string();
        }
        co_return response.body;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Engine::Log::Error(fileLogTag, "Can't find: {}", where);
        co_return std::string();
    }
    std::ostringstream text;
    text << file.rdbuf();
    co_return text.str();
}

}  // namespace voice_relay_network_manager_cpp

bool VoiceRelayClientInstance::IsJoined()
{
    return voice_relay_network_manager_cpp::Get().isJoined;
}

void VoiceRelayClientInstance::SetIsJoined(bool joined)
{
    voice_relay_network_manager_cpp::Get().isJoined = joined;
}

// Set `relay` before calling this. With a relay, the voice chat and network are taken from its
// object alone, with no fallback to the scene; without one, the scene is searched. If no network
// is found, no playerFunc is made, so the player id stays empty and IsOwnerClient() stays false.
VoiceRelayClientInstance& VoiceRelayClientInstance::Setup(const ClientData& clientData)
{
    _clientData = clientData;
    Engine::Ref<VoiceChat> chat = relay ? relay->GetComponent<VoiceChat>() : Engine::Ref<VoiceChat>();
    if (!relay)
        chat = VoiceChat::Instance();
    Engine::Ref<GameCommsNetwork> network =
        relay ? relay->GetComponent<GameCommsNetwork>() : Engine::Ref<GameCommsNetwork>();
    if (!relay)
        network = Engine::FindObjectOfType<GameCommsNetwork>();
    if (network) {
        playerFunc = std::make_unique<GameCommsPlayerFunc>(chat ? chat.Get() : nullptr, *network, *this);
        // The callback captures a bare `this`, which relies on playerFunc being owned by this same
        // instance.
        playerFunc->onSetPlayerId = [this](bool isOwnerClient, const std::string& id) {
            OnSetPlayerId(isOwnerClient, id);
        };
    }
    // Activation comes last because OnEnable forwards to playerFunc and would skip it if it were
    // still null.
    Owner().SetActive(true);
    return *this;
}

VoiceRelayClientInstance& VoiceRelayClientInstance::SetTransform(glm::vec3 position, glm::quat rotation)
{
    Owner().GetTransform().SetPositionAndRotation(position, rotation);
    return *this;
}

void VoiceRelayClientInstance::UpdateClientData(const ClientData& clientData)
{
    // Replaces the record only. The object itself is moved by SetTransform, so a caller with a new
    // list entry needs both calls.
    _clientData = clientData;
}

const std::string& VoiceRelayClientInstance::PlayerId() const
{
    // Gives the returned reference something lasting to point at while there is no playerFunc.
    static const std::string none;
    return playerFunc ? playerFunc->playerId : none;
}

void VoiceRelayClientInstance::OnSetPlayerId(bool isOwnerClient, const std::string& id)
{
    if (isOwnerClient)
        SetIsJoined(true);
    Owner().SetName(id);
}

glm::vec3 VoiceRelayClientInstance::Position() const
{
    return Owner().GetTransform().Position();
}

glm::quat VoiceRelayClientInstance::Rotation() const
{
    return Owner().GetTransform().Rotation();
}

void VoiceRelayClientInstance::OnEnable()
{
    if (playerFunc)
        playerFunc->OnEnable();
}

void VoiceRelayClientInstance::OnDisable()
{
    if (playerFunc)
        playerFunc->OnDisable();
}

void VoiceRelayClientInstance::OnDestroy()
{
    // Only the local client's own member clears the flag, so another member leaving the room does
    // not end the joined state. Ownership is read from playerFunc, hence the check before its
    // OnDestroy.
    if (IsOwnerClient())
        SetIsJoined(false);
    if (playerFunc)
        playerFunc->OnDestroy();
}

Engine::Ref<VoiceRelayNetworkManager> VoiceRelayNetworkManager::Instance()
{
    return voice_relay_network_manager_cpp::Get().instance;
}

void VoiceRelayNetworkManager::Awake()
{
    if (!nonSingleton) {
        auto& instance = voice_relay_network_manager_cpp::Get().instance;
        // A second singleton destroys its own object and returns before the base Awake, so the
        // first manager stays in place. A nonSingleton manager skips this block and is never
        // returned by Instance().
        if (instance && instance.Get() != this) {
            Engine::Destroy(Owner());
            return;
        }
        instance = Engine::RefTo(*this);
        doNotDestroyOnSceneChanges = true;
    }
    NetworkManager::Awake();
}

void VoiceRelayNetworkManager::Start()
{
    NetworkManager::Start();
    // The task is detached: Start does not wait for the configuration, and the result of starting
    // the server is dropped.
    if (startServerOnStart)
        StartServerWithConfig().Forget();
}

Engine::Task<bool> VoiceRelayNetworkManager::StartServerWithConfig()
{
    // The settings are applied before the server starts. A failed load yields empty text, and the
    // server then starts with the values the manager already has.
    ApplyConfig(co_await voice_relay_network_manager_cpp::LoadText(configPath));
    co_return StartServer();
}

void VoiceRelayNetworkManager::ApplyConfig(const std::string& text)
{
    if (text.empty())
        return;
    try {
        // Parsing finishes before any setting is touched. {"networkPort": 7000} changes the port
        // alone, while adding "maxConnections": "ten" makes Parse throw and leaves the port
        // unchanged too.
        const VoiceRelayConfig config = VoiceRelayConfig::Parse(text);
        if (config.networkPort) {
            networkPort = static_cast<std::uint16_t>(*config.networkPort);
            Engine::Log::Info(voice_relay_network_manager_cpp::logTag, "Network Port set to {}", networkPort);
        }
        if (config.maxConnections) {
            maxConnections = *config.maxConnections;
            Engine::Log::Info(voice_relay_network_manager_cpp::logTag, "Max Connections set to {}", maxConnections);
        }
        if (config.bindAddress) {
            bindAddress = *config.bindAddress;
            Engine::Log::Info(voice_relay_network_manager_cpp::logTag, "Bind Address set to {}", bindAddress);
        }
    } catch (const std::exception& error) {
        Engine::Log::Error(voice_relay_network_manager_cpp::configLogTag, "Unable to read config. {}", error.what());
    }
}

bool VoiceRelayNetworkManager::IsClientLetIn() const
{
    return Client() && Client()->HasEntered();
}

void VoiceRelayNetworkManager::Join(const std::string& roomName, glm::vec3 position, glm::quat rotation,
                                    const std::string& payload)
{
    // The fields must be written in the order OnJoin reads them: room, position, rotation,
    // payload.
    ClientSendMessage(VoiceRelayOpcodes::OPCODE_JOIN, 0, Engine::DeliveryMethod::ReliableOrdered,
                      [&](Engine::BinaryWriter& writer) {
                          writer.PutString(roomName);
                          WriteTransform(writer, position, rotation);
                          writer.PutString(payload);
                      });
}

void VoiceRelayNetworkManager::SetTransform(glm::vec3 position, glm::quat rotation)
{
    // Each message carries the whole transform, so the next one makes up for a lost one and no
    // resend is needed.
    ClientSendMessage(VoiceRelayOpcodes::OPCODE_SET_TRANSFORM, 0, Engine::DeliveryMethod::Unreliable,
                      [&](Engine::BinaryWriter& writer) { WriteTransform(writer, position, rotation); });
}

void VoiceRelayNetworkManager::SetPayload(const std::string& payload)
{
    // Uses the same channel and ordered delivery as Join, so a payload sent right after a join
    // arrives behind it. Ahead of it, the payload would be ignored, as the connection would have
    // no record yet.
    ClientSendMessage(VoiceRelayOpcodes::OPCODE_SET_PAYLOAD, 0, Engine::DeliveryMethod::ReliableOrdered,
                      [&](Engine::BinaryWriter& writer) { writer.PutString(payload); });
}

void VoiceRelayNetworkManager::RemoveClient(Engine::ConnectionId connectionId)
{
    _rooms.RemoveClient(connectionId);
}

void VoiceRelayNetworkManager::RegisterMessages()
{
    NetworkManager::RegisterMessages();
    // Malformed or unjoined messages of a peer change nothing and are not logged, so a hostile peer cannot fill
    // the log.
    RegisterServerMessage(VoiceRelayOpcodes::OPCODE_JOIN, [this](Engine::MessageContext& context) {
        // The member is identified by the connection the message came in on, not by anything in
        // its body, so a client can only change its own record.
        _rooms.OnJoin(context.connectionId, context.reader);
    });
    RegisterServerMessage(VoiceRelayOpcodes::OPCODE_SET_TRANSFORM, [this](Engine::MessageContext& context) {
        _rooms.OnSetTransform(context.connectionId, context.reader);
    });
    RegisterServerMessage(VoiceRelayOpcodes::OPCODE_SET_PAYLOAD, [this](Engine::MessageContext& context) {
        _rooms.OnSetPayload(context.connectionId, context.reader);
    });
    RegisterClientMessage(VoiceRelayOpcodes::OPCODE_SYNC_CLIENTS,
                          [this](Engine::MessageContext& context) { OnSyncClientsAtClient(context.reader); });
}

void VoiceRelayNetworkManager::OnServerUpdate()
{
    NetworkManager::OnServerUpdate();
    Engine::NetServer* server = Server();
    if (!server)
        return;
    for (const auto& [roomName, members] : _rooms.ClientsByRoomName()) {
        // Written once per room and shared by all its members: rooms of three and five members
        // cost two bodies for eight receivers.
        const std::vector<std::uint8_t> body = _rooms.WriteSync(members);
        server->SendMessageToList(members, VoiceRelayOpcodes::OPCODE_SYNC_CLIENTS, 0,
                                  Engine::DeliveryMethod::ReliableOrdered,
                                  [&](Engine::BinaryWriter& writer) { writer.PutRaw(body); });
    }
}

void VoiceRelayNetworkManager::OnPeerDisconnected(Engine::ConnectionId id, Engine::DisconnectReason reason,
                                                  int socketError)
{
    NetworkManager::OnPeerDisconnected(id, reason, socketError);
    // Without this, the room's lists would go on naming the lost connection. An id that never
    // joined is ignored.
    RemoveClient(id);
}

void VoiceRelayNetworkManager::OnStartServer()
{
    Engine::Log::Info(voice_relay_network_manager_cpp::logTag, "Voice Relay Server Started");
    NetworkManager::OnStartServer();
}

void VoiceRelayNetworkManager::OnStopServer()
{
    Engine::Log::Info(voice_relay_network_manager_cpp::logTag, "Voice Relay Server Stopped");
    NetworkManager::OnStopServer();
    // Connections do not outlast the server, so a later start must not list the members of this
    // run.
    _rooms.Clear();
}

void VoiceRelayNetworkManager::OnStopClient()
{
    NetworkManager::OnStopClient();
    // These objects were marked to survive scene loads, so a scene change would not remove them.
    // An instance may already be gone, hence the test.
    for (const auto& [id, instance] : clientInstances)
        if (instance)
            Engine::Destroy(instance->Owner());
    clientInstances.clear();
}

void VoiceRelayNetworkManager::OnSyncClientsAtClient(Engine::BinaryReader& reader)
{
    // An unreadable list leaves the current members as they are; a valid empty list removes them
    // all.
    const auto list = VoiceRelayRooms::ReadSync(reader);
    if (!list)
        return;
    // All members start out as stale and are moved back as the list names them. With members 1, 2,
    // 3 and a list of 2, 3, 4, members 2 and 3 are kept, 4 is created, and 1 is left over and
    // destroyed at the end.
    tsl::ordered_map<Engine::ConnectionId, Engine::Ref<VoiceRelayClientInstance>> stale = std::move(clientInstances);
    // A moved-from map has no guaranteed content, so it is emptied explicitly before being
    // refilled.
    clientInstances.clear();
    for (const ClientData& entry : *list) {
        Engine::Ref<VoiceRelayClientInstance> instance;
        if (const auto it = stale.find(entry.connectionId); it != stale.end()) {
            instance = it->second;
            stale.erase(it);
        }
        // A known id whose object has been destroyed elsewhere fails this test and gets a new
        // object from the template.
        if (instance) {
            // The member's payload follows every list, so that a party change reaches the voice triggers.
            instance->SetTransform(entry.position, entry.rotation);
            instance->UpdateClientData(entry);
        } else if (clientInstanceTemplate) {
            Engine::SceneObject& object = Engine::Instantiate(*clientInstanceTemplate, entry.position, entry.rotation);
            Engine::SceneManager::KeepAcrossLoads(object);
            instance = object.GetComponent<VoiceRelayClientInstance>();
            // A template without the component gives nothing to track, so the copy is destroyed at
            // once and the entry skipped.
            if (!instance) {
                Engine::Destroy(object);
                continue;
            }
            // Must precede Setup, which looks for the network and voice chat on the relay's
            // object.
            instance->relay = Engine::RefTo(*this);
            instance->Setup(entry);
        } else {
            continue;
        }
        clientInstances.insert_or_assign(entry.connectionId, instance);
    }
    for (const auto& [id, instance] : stale)
        if (instance)
            Engine::Destroy(instance->Owner());
}

}  // namespace Korvane
