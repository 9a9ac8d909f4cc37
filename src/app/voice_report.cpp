/*
 * Gathers the voice counters into one log line. The frames sent and received come from the chat,
 * while the member count and the frames played are summed over the relay manager's client
 * instances. Each call reads everything afresh.
 */
#include "app/voice_report.h"

#include "engine/audio/voice_stream.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "services/voice/voice_chat.h"
#include "services/voice/voice_relay_network_manager.h"

#include <cstdint>

namespace Dravel {

void ReportVoice(const std::string& label)
{
    const Engine::Ref<Korvane::VoiceChat> chat = Korvane::VoiceChat::Instance();
    // Without a voice chat no line is written at all.
    if (!chat)
        return;
    std::size_t members = 0;
    std::uint64_t played = 0;
    // Without a relay manager the line is still written, with 0 members and 0 played.
    if (const Engine::Ref<Korvane::VoiceRelayNetworkManager> relay = Korvane::VoiceRelayNetworkManager::Instance())
        for (const auto& [id, member] : relay->ClientInstances()) {
            if (!member)
                continue;
            // Counted before the stream lookup, so a member without a stream source still counts
            // and adds no frames.
            ++members;
            if (const auto stream = member->GetComponent<Engine::VoiceStreamSource>())
                played += stream->FramesPlayed();
        }
    Engine::Log::Info("Dravel.Script", "Voice '{}': joined {}, members {}, sent {}, received {}, played {}", label,
                      Korvane::VoiceRelayClientInstance::IsJoined() ? "yes" : "no", members, chat->FramesSent(),
                      chat->FramesReceived(), played);
}

}  // namespace Dravel
