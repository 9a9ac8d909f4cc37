/*
 * Builds a complete voice client in code: first a template for its room members, then one object
 * carrying the relay manager, comms network and voice chat, which is woken and connected last. The
 * returned references are what the other functions work on, and both of those accept a client
 * whose relay is gone. Connecting only starts here, so callers poll HasEntered.
 */
#include "voice_client.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "services/voice/game_comms_network.h"
#include "services/voice/voice_chat.h"
#include "services/voice/voice_relay_network_manager.h"

namespace VoicePeer {
namespace voice_client_cpp {

// Looks the triggers up by their common base, so one call reaches both the distance and the party
// trigger. It changes only triggers already attached.
void SetMode(Engine::SceneObject& member, Korvane::VoiceActivationMode mode)
{
    for (const Engine::Ref<Korvane::VoiceBroadcastTrigger>& trigger :
         member.GetComponents<Korvane::VoiceBroadcastTrigger>())
        trigger->activationMode = mode;
}

}  // namespace voice_client_cpp

VoiceClient ConnectVoiceClient(const std::string& name, std::uint16_t port, Korvane::VoiceActivationMode mode)
{
    Engine::SceneObject& member = Engine::CreateTemplate(name + " member");
    member.AddComponent<Korvane::VoiceRelayClientInstance>();
    auto& source = member.AddComponent<Engine::AudioSource>();
    source.spatialBlend = 1.0f;
    source.maxDistance = 100.0f;
    member.AddComponent<Korvane::VoiceBroadcastTriggerByDistance>();
    member.AddComponent<Korvane::VoiceBroadcastTriggerByPartyId>();
    // Comes after both triggers are added, since one added later would keep its default mode.
    voice_client_cpp::SetMode(member, mode);

    // Authored as content is: the fields are set before the components wake.
    Engine::SceneObject& object = Engine::CreateObject(name);
    object.SetActive(false);
    auto& relay = object.AddComponent<Korvane::VoiceRelayNetworkManager>();
    // Lets several of these managers live side by side in one process.
    relay.nonSingleton = true;
    relay.clientInstanceTemplate = Engine::RefTo(member);
    auto& comms = object.AddComponent<Korvane::GameCommsNetwork>();
    comms.manager = Engine::RefTo<Engine::NetworkManager>(relay);
    auto& chat = object.AddComponent<Korvane::VoiceChat>();
    chat.playerName = name;
    chat.syntheticCapture = true;
    object.SetActive(true);
    relay.StartClient("127.0.0.1", port);
    return {Engine::RefTo(relay), Engine::RefTo(chat)};
}

bool HasEntered(const VoiceClient& client)
{
    return client.relay && client.relay->IsClientLetIn();
}

void SetActivationMode(const VoiceClient& client, Korvane::VoiceActivationMode mode)
{
    if (!client.relay)
        return;
    // The template covers members created from now on; the loop below covers those already in the
    // room. Leaving out either would give a room with mixed modes.
    if (client.relay->clientInstanceTemplate)
        voice_client_cpp::SetMode(*client.relay->clientInstanceTemplate, mode);
    for (const auto& [id, member] : client.relay->ClientInstances())
        if (member)
            voice_client_cpp::SetMode(member->Owner(), mode);
}

}  // namespace VoicePeer
