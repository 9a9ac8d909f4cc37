#pragma once

#include "engine/base/ref.h"
#include "services/voice/voice_broadcast_triggers.h"

#include <cstdint>
#include <string>

namespace Korvane {
class VoiceChat;
class VoiceRelayNetworkManager;
}  // namespace Korvane

namespace VoicePeer {

/// One voice client of a relay: its relay manager, comms network and voice chat on one object, speaking the synthetic
/// test signal. Its room members carry both broadcast triggers and a placed audio source that is heard up to 100
/// units: the triggers decide who gets the voice, the source only places it.
struct VoiceClient {
    Engine::Ref<Korvane::VoiceRelayNetworkManager> relay;
    Engine::Ref<Korvane::VoiceChat> chat;
};

/// Connects to the relay on 127.0.0.1:`port` as voice player `name`. Several may live in one process.
VoiceClient ConnectVoiceClient(const std::string& name, std::uint16_t port, Korvane::VoiceActivationMode mode);

/// The relay has let the client in: only from then on does what it sends (such as its JOIN) go out.
bool HasEntered(const VoiceClient& client);

/// Sets how the client's present and later room members' triggers are activated.
void SetActivationMode(const VoiceClient& client, Korvane::VoiceActivationMode mode);

}  // namespace VoicePeer
