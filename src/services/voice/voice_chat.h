#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "services/voice/game_comms_network.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class VoiceCapture;
}

namespace Korvane {

class VoiceBroadcastTrigger;

/// The scene's voice chat, on the object of its comms network. On a client it captures the local voice and sends
/// each frame to the players that the active broadcast triggers name, and plays what others send on their tracked
/// objects. On the relay it hands each frame on to the named players of the sender's own choosing; the speaker
/// is always the sending connection's own voice player, whatever the packet says.
class VoiceChat : public Engine::Component, public IVoiceChat {
public:
    VoiceChat();
    ~VoiceChat() override;

    /// The scene's voice chat, or empty.
    static Engine::Ref<VoiceChat> Instance();

    std::string playerName;         ///< The local voice player; empty takes a random one when it wakes.
    bool muted = false;             ///< The microphone is not sent.
    bool deafened = false;          ///< Received voice is not played.
    bool syntheticCapture = false;  ///< Speak a test signal in place of the microphone.
    int bitsPerSecond = 12000;
    /// Recipients a frame may name, on the relay.
    static constexpr std::size_t maxRecipients = 64;

    const std::string& LocalPlayerName() const override { return playerName; }
    void TrackPlayerPosition(GameCommsPlayerFunc& player) override;
    void StopTrackingPlayerPosition(GameCommsPlayerFunc& player) override;

    void AddTrigger(VoiceBroadcastTrigger& trigger);
    void RemoveTrigger(VoiceBroadcastTrigger& trigger);
    /// Voice frames sent and received so far, and the bytes sent.
    std::uint64_t FramesSent() const { return _framesSent; }
    std::uint64_t BytesSent() const { return _bytesSent; }
    std::uint64_t FramesReceived() const { return _framesReceived; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnServerPacket(Engine::ConnectionId from, std::span<const std::uint8_t> packet);
    void OnClientPacket(std::span<const std::uint8_t> packet);
    void SendCaptured(GameCommsClient& client);

    Engine::Ref<GameCommsNetwork> _network;
    std::unique_ptr<Engine::VoiceCapture> _capture;
    tsl::ordered_map<std::string, GameCommsPlayerFunc*> _tracked;
    std::vector<Engine::Ref<VoiceBroadcastTrigger>> _triggers;
    std::uint32_t _sequence = 0;
    std::uint64_t _framesSent = 0;
    std::uint64_t _bytesSent = 0;
    std::uint64_t _framesReceived = 0;
};

}  // namespace Korvane
