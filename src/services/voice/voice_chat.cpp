/*
 * Captures the local voice, relays it and plays what arrives, all over the comms network beside
 * it. When a client end starts, it sends a Hello with its name; the server end records that name
 * and from then on accepts Voice from the connection. Each frame Update takes the captured packets
 * and sends them to the members picked by the triggers. The server replaces the recipient list
 * with the speaker's name and forwards the packet to the named clients, where it is pushed to a
 * stream on the speaker's tracked object. Initialise must follow the hooking of the callbacks.
 */
#include "services/voice/voice_chat.h"

#include "engine/audio/voice_codec.h"
#include "engine/audio/voice_stream.h"
#include "engine/base/binary.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "services/voice/voice_broadcast_triggers.h"
#include "services/voice/voice_relay_network_manager.h"

#include <fmt/core.h>

DESCRIBE(Korvane::VoiceChat, Engine::Component, FIELDS(playerName, muted, deafened, syntheticCapture, bitsPerSecond));

namespace Korvane {
namespace voice_chat_cpp {

// The voice chat's own packets, inside the comms network's voice messages.
enum class Kind : std::uint8_t {
    Hello = 1,  ///< client: its voice player name
    Voice = 2,  ///< client: sequence, recipient names, frame; relay: speaker name, sequence, frame
};

// Counted in bytes. The generated default name, "voice-" and 16 hex digits, takes 22 of them.
constexpr std::size_t maxNameBytes = 64;

/// The voice chats awake, oldest first: the HUD's voice buttons ask for one every frame, and a search of the whole
/// scene each time cost a host with hundreds of players a third of its frame.
std::vector<Engine::Ref<VoiceChat>>& AwakeChats()
{
    static std::vector<Engine::Ref<VoiceChat>> chats;
    return chats;
}

}  // namespace voice_chat_cpp

VoiceChat::VoiceChat() = default;
VoiceChat::~VoiceChat() = default;

Engine::Ref<VoiceChat> VoiceChat::Instance()
{
    auto& chats = voice_chat_cpp::AwakeChats();
    std::erase_if(chats, [](const Engine::Ref<VoiceChat>& chat) { return !chat; });
    // Chats are tried in the order they awoke, so a later one is returned only while the earlier
    // ones are inactive or disabled.
    for (const Engine::Ref<VoiceChat>& chat : chats)
        if (chat->Owner().ActiveInHierarchy() && chat->Enabled())
            return chat;
    return {};
}

void VoiceChat::Awake()
{
    voice_chat_cpp::AwakeChats().push_back(Engine::RefTo(*this));
    if (playerName.empty())
        playerName = fmt::format("voice-{:08x}{:08x}", static_cast<std::uint32_t>(Engine::Random::Range(0, 0x7fffffff)),
                                 static_cast<std::uint32_t>(Engine::Random::Range(0, 0x7fffffff)));
    _network = GetComponent<GameCommsNetwork>();
    if (!_network)
        return;
    // The packet handler belongs to the server end, so it is set again for every end that starts.
    _network->onServerStarted = [this](GameCommsServer& server) {
        server.onPacketReceived = [this](Engine::ConnectionId from, std::span<const std::uint8_t> packet) {
            OnServerPacket(from, packet);
        };
    };
    _network->onClientStarted = [this](GameCommsClient& client) {
        client.onPacketReceived = [this](std::span<const std::uint8_t> packet) { OnClientPacket(packet); };
        // Each new client end introduces itself again, because the relay drops Voice from a
        // connection it has no name for. `playerName` is filled in above, before any end can
        // start.
        Engine::BinaryWriter hello;
        hello.PutByte(static_cast<std::uint8_t>(voice_chat_cpp::Kind::Hello));
        hello.PutString(playerName);
        client.SendReliable(hello.Data());
    };
    _network->Initialise();
}

void VoiceChat::Update()
{
    GameCommsClient* client = _network ? _network->Client() : nullptr;
    if (!client) {
        // The capture object is kept when the client goes, and the test below starts it again with
        // the next client.
        if (_capture)
            _capture->Stop();
        return;
    }
    if (!_capture)
        _capture = std::make_unique<Engine::VoiceCapture>();
    if (!_capture->IsRunning())
        _capture->Start(syntheticCapture, bitsPerSecond);
    SendCaptured(*client);
}

void VoiceChat::SendCaptured(GameCommsClient& client)
{
    // Packets are taken before the mute test, so those taken while muted are thrown away here and
    // not sent after unmuting.
    std::vector<std::vector<std::uint8_t>> frames = _capture->TakePackets();
    if (frames.empty() || muted)
        return;
    std::erase_if(_triggers, [](const Engine::Ref<VoiceBroadcastTrigger>& trigger) { return !trigger; });
    // The triggers of this chat's own room members, and any others that joined it.
    std::vector<Engine::Ref<VoiceBroadcastTrigger>> triggers = _triggers;
    if (const Engine::Ref<VoiceRelayNetworkManager> relay = GetComponent<VoiceRelayNetworkManager>())
        for (const auto& [id, member] : relay->ClientInstances())
            if (member)
                for (const Engine::Ref<VoiceBroadcastTrigger>& trigger : member->GetComponents<VoiceBroadcastTrigger>())
                    triggers.push_back(trigger);
    std::vector<std::string> recipients;
    for (const Engine::Ref<VoiceBroadcastTrigger>& trigger : triggers) {
        if (!trigger->CanTrigger() || !trigger->IsUserActivated())
            continue;
        const std::string& target = trigger->TargetPlayerId();
        // A member with both a distance and a party trigger can be picked twice; the search keeps
        // its name in the list once, and a member without an id yet is passed over.
        if (!target.empty() && std::find(recipients.begin(), recipients.end(), target) == recipients.end())
            recipients.push_back(target);
    }
    if (recipients.empty())
        return;
    for (const std::vector<std::uint8_t>& frame : frames) {
        Engine::BinaryWriter writer;
        writer.PutByte(static_cast<std::uint8_t>(voice_chat_cpp::Kind::Voice));
        // The number grows only for frames that are sent, so a pause with no recipients leaves no
        // gap in the sequence.
        writer.PutUInt(_sequence++);
        writer.PutList(recipients, [](Engine::BinaryWriter& w, const std::string& name) { w.PutString(name); });
        writer.PutBytesWithLength(frame);
        client.SendUnreliable(writer.Data());
        ++_framesSent;
        _bytesSent += writer.Data().size();
    }
}

void VoiceChat::OnServerPacket(Engine::ConnectionId from, std::span<const std::uint8_t> packet)
{
    GameCommsServer* server = _network ? _network->Server() : nullptr;
    if (!server)
        return;
    try {
        Engine::BinaryReader reader(packet);
        const auto kind = static_cast<voice_chat_cpp::Kind>(reader.GetByte());
        if (kind == voice_chat_cpp::Kind::Hello) {
            const std::string name = reader.GetString();
            // The first accepted Hello fixes the name for as long as the server keeps the record;
            // a later one from the same connection is ignored.
            if (name.empty() || name.size() > voice_chat_cpp::maxNameBytes || server->AddedClients().contains(from))
                return;
            for (const auto& [id, record] : server->AddedClients())
                if (record.playerName == name)
                    return;  // a name is one player's only
            server->AddClient({from, name});
            return;
        }
        if (kind != voice_chat_cpp::Kind::Voice)
            return;
        const auto speaker = server->AddedClients().find(from);
        // A voice packet that overtakes the Hello is dropped, as there is no name yet to pass on.
        if (speaker == server->AddedClients().end())
            return;
        const std::uint32_t sequence = reader.GetUInt();
        const std::vector<std::string> recipients =
            reader.GetList<std::string>([](Engine::BinaryReader& r) { return r.GetString(); }, 2);
        const std::vector<std::uint8_t> frame = reader.GetBytesWithLength();
        // The whole packet is read before the limits are checked, so a truncated one ends in the
        // ReadError handler and nothing of it is forwarded.
        if (recipients.size() > maxRecipients || frame.empty() || frame.size() > Engine::VoiceFormat::maxPacketBytes)
            return;
        Engine::BinaryWriter writer;
        writer.PutByte(static_cast<std::uint8_t>(voice_chat_cpp::Kind::Voice));
        // The speaker's name comes from the server's own record, not from the packet, and
        // receivers look up the tracked player by it.
        writer.PutString(speaker->second.playerName);
        writer.PutUInt(sequence);
        writer.PutBytesWithLength(frame);
        // One buffer serves all receivers. The speaker is skipped even if its own name is listed,
        // and a listed name with no client is simply not found.
        for (const auto& [id, record] : server->AddedClients())
            if (id != from && std::find(recipients.begin(), recipients.end(), record.playerName) != recipients.end())
                server->SendUnreliable(id, writer.Data());
    } catch (const Engine::ReadError&) {}
}

void VoiceChat::OnClientPacket(std::span<const std::uint8_t> packet)
{
    // Packets are dropped on arrival, so nothing heard while deafened is played later.
    if (deafened)
        return;
    try {
        Engine::BinaryReader reader(packet);
        if (static_cast<voice_chat_cpp::Kind>(reader.GetByte()) != voice_chat_cpp::Kind::Voice)
            return;
        const std::string speaker = reader.GetString();
        const std::uint32_t sequence = reader.GetUInt();
        std::vector<std::uint8_t> frame = reader.GetBytesWithLength();
        const auto tracked = _tracked.find(speaker);
        // A voice may arrive before its speaker's object is tracked; it is dropped, since there is
        // no place to play it from.
        if (tracked == _tracked.end())
            return;
        // IGameCommsPlayer is not itself a component, so this casts across to the component side
        // of the same object and gives null when there is none.
        auto* owner = dynamic_cast<Engine::Component*>(tracked->second->player);
        if (!owner)
            return;
        Engine::Ref<Engine::VoiceStreamSource> stream = owner->GetComponent<Engine::VoiceStreamSource>();
        if (!stream)
            stream = Engine::RefTo(owner->Owner().AddComponent<Engine::VoiceStreamSource>());
        stream->Push(sequence, std::move(frame));
        ++_framesReceived;
    } catch (const Engine::ReadError&) {}
}

void VoiceChat::TrackPlayerPosition(GameCommsPlayerFunc& player)
{
    // The map holds a plain pointer under the current player id, so a func must stop tracking
    // before it is destroyed and before its id changes.
    _tracked.insert_or_assign(player.playerId, &player);
}

void VoiceChat::StopTrackingPlayerPosition(GameCommsPlayerFunc& player)
{
    const auto it = _tracked.find(player.playerId);
    // The pointer is compared too: if a second func has taken over the same id, the first one
    // stopping late must not remove it.
    if (it != _tracked.end() && it->second == &player)
        _tracked.erase(it);
}

void VoiceChat::AddTrigger(VoiceBroadcastTrigger& trigger)
{
    _triggers.push_back(Engine::RefTo(trigger));
}

void VoiceChat::RemoveTrigger(VoiceBroadcastTrigger& trigger)
{
    std::erase_if(_triggers,
                  [&](const Engine::Ref<VoiceBroadcastTrigger>& each) { return !each || each.Get() == &trigger; });
}

void VoiceChat::OnDestroy()
{
    std::erase_if(voice_chat_cpp::AwakeChats(),
                  [this](const Engine::Ref<VoiceChat>& chat) { return !chat || chat.Get() == this; });
    if (_capture)
        _capture->Stop();
    if (_network) {
        // The callbacks capture `this`, so the ends are shut down first and the start hooks
        // cleared after, leaving the network nothing that calls into a destroyed chat.
        _network->Deinitialise();
        _network->onServerStarted = nullptr;
        _network->onClientStarted = nullptr;
    }
}

}  // namespace Korvane
