// The voice test peer: `dravel_voice_peer --relay PORT --name NAME --content DIR`, always headless. One voice client
// of the relay on 127.0.0.1, speaking the synthetic signal, with ears on OpenAL's loopback device where the player
// stands. It takes its moves from standard input and tells what it hears as JSON lines on standard output:
//   join ROOM X Y Z PARTY   enter the room there, as a member of the party (0 for none)
//   move X Y Z              stand elsewhere
//   party N                 join party N (0 leaves)
//   mode ptt|open           push-to-talk or open voice
//   key down|up NAME        press or release a key, as the keyboard would
//   mark                    start timing: the next frame sent and the next frame heard after now
//   report LABEL            {"event":"report", ...}
// Times are milliseconds of the machine's monotonic clock, so that two peers' times can be compared.
#include "voice_client.h"

#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_settings.h"
#include "engine/scene/application.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "services/voice/voice_chat.h"
#include "services/voice/voice_relay_network_manager.h"
#include "support/process/input_lines.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace voice_peer_main_cpp {

using Clock = std::chrono::steady_clock;

constexpr int sampleRate = 44100;
/// A rendered stretch whose loudest sample passes this is heard; the synthetic voice peaks far above it.
constexpr float heardLevel = 0.01f;

double NowMs()
{
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

struct Peer {
    std::string name;
    VoicePeer::VoiceClient client;
    Engine::Ref<Korvane::PlayerCharacterEntity> hero;
    Engine::Ref<Engine::SceneObject> ears;
    Engine::InputInjector keys;
    bool hearing = false;
    float loudest = 0;
    Clock::time_point rendered = Clock::now();
    std::uint64_t sentAtMark = 0;
    std::optional<double> sentAfterMark;
    std::optional<double> heardAfterMark;
    bool marked = false;
};

glm::vec3 ReadPosition(std::istringstream& words)
{
    glm::vec3 position{0.0f};
    words >> position.x >> position.y >> position.z;
    return position;
}

void StandAt(Peer& peer, glm::vec3 position)
{
    peer.hero->Owner().GetTransform().SetPosition(position);
    if (peer.ears)
        peer.ears->GetTransform().SetPosition(position);
}

std::string Optional(const std::optional<double>& value)
{
    return value ? fmt::format("{:.1f}", *value) : "null";
}

void Report(const Peer& peer, const std::string& label)
{
    const Korvane::VoiceChat& chat = *peer.client.chat;
    std::size_t members = 0;
    for (const auto& [id, member] : peer.client.relay->ClientInstances())
        if (member && member->IsTracking())
            ++members;
    std::printf(
        "{\"event\":\"report\",\"label\":\"%s\",\"entered\":%s,\"joined\":%s,\"tracked\":%zu,\"sent\":%llu,"
        "\"bytes\":%llu,\"received\":%llu,\"loudest\":%.4f,\"now\":%.1f,\"sentAfterMark\":%s,\"heardAfterMark\":%s}\n",
        label.c_str(), VoicePeer::HasEntered(peer.client) ? "true" : "false",
        Korvane::VoiceRelayClientInstance::IsJoined() ? "true" : "false", members,
        static_cast<unsigned long long>(chat.FramesSent()), static_cast<unsigned long long>(chat.BytesSent()),
        static_cast<unsigned long long>(chat.FramesReceived()), static_cast<double>(peer.loudest), NowMs(),
        Optional(peer.sentAfterMark).c_str(), Optional(peer.heardAfterMark).c_str());
    std::fflush(stdout);
}

void RunCommand(Peer& peer, const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    Korvane::VoiceRelayNetworkManager& relay = *peer.client.relay;
    if (command == "join") {
        std::string room;
        words >> room;
        const glm::vec3 position = ReadPosition(words);
        int party = 0;
        words >> party;
        peer.hero->SetPartyId(party);
        StandAt(peer, position);
        relay.Join(room, position, glm::quat(1, 0, 0, 0), std::to_string(party));
    } else if (command == "move") {
        const glm::vec3 position = ReadPosition(words);
        StandAt(peer, position);
        relay.SetTransform(position, glm::quat(1, 0, 0, 0));
    } else if (command == "party") {
        int party = 0;
        words >> party;
        peer.hero->SetPartyId(party);
        relay.SetPayload(std::to_string(party));
    } else if (command == "mode") {
        std::string mode;
        words >> mode;
        VoicePeer::SetActivationMode(
            peer.client, mode == "ptt" ? Korvane::VoiceActivationMode::PushToTalk : Korvane::VoiceActivationMode::Open);
    } else if (command == "key") {
        std::string way, key;
        words >> way >> key;
        const Engine::KeyCode code = Engine::KeyCodes::FromName(key);
        if (way == "down")
            peer.keys.KeyDown(code);
        else
            peer.keys.KeyUp(code);
    } else if (command == "mark") {
        peer.marked = true;
        peer.sentAtMark = peer.client.chat->FramesSent();
        peer.sentAfterMark.reset();
        peer.heardAfterMark.reset();
    } else if (command == "report") {
        std::string label;
        words >> label;
        Report(peer, label);
        return;
    } else {
        std::fprintf(stderr, "dravel_voice_peer: unknown command '%s'\n", line.c_str());
        return;
    }
    std::printf("{\"event\":\"answer\",\"command\":\"%s\"}\n", command.c_str());
    std::fflush(stdout);
}

/// Plays the time since the last frame into the loopback device and keeps the loudest sample of it.
void Listen(Peer& peer)
{
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - peer.rendered).count();
    const int frames = std::clamp(static_cast<int>(seconds * sampleRate), 0, sampleRate / 4);
    if (frames == 0)
        return;
    peer.rendered = now;
    float loudest = 0;
    for (const float sample : Engine::Audio::RenderLoopback(frames))
        loudest = std::max(loudest, std::abs(sample));
    peer.loudest = loudest;
    if (peer.marked && !peer.heardAfterMark && loudest > heardLevel)
        peer.heardAfterMark = NowMs();
}

void Watch(Peer& peer)
{
    if (peer.marked && !peer.sentAfterMark && peer.client.chat->FramesSent() > peer.sentAtMark)
        peer.sentAfterMark = NowMs();
    if (peer.hearing)
        Listen(peer);
}

int Main(int argc, char** argv)
{
    int port = 0;
    std::string name = "peer";
    std::string content = "content";
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string arg = argv[index];
        if (arg == "--relay")
            port = std::atoi(argv[index + 1]);
        else if (arg == "--name")
            name = argv[index + 1];
        else if (arg == "--content")
            content = argv[index + 1];
    }
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "usage: dravel_voice_peer --relay PORT --name NAME --content DIR\n");
        return 2;
    }
    Engine::AssetCatalog catalog({content});
    Engine::Input::Install();
    Engine::Input::SetSettings(catalog.Load<Engine::InputSettings>("settings/input.json"));
    Engine::Time::SetTargetFrameRate(50);

    Peer peer;
    peer.name = name;
    peer.hearing = Engine::Audio::OpenLoopback(sampleRate);
    if (!peer.hearing)
        std::fprintf(stderr, "dravel_voice_peer: OpenAL has no loopback device; nothing is heard\n");
    auto& hero = Engine::CreateObject("hero").AddComponent<Korvane::PlayerCharacterEntity>();
    peer.hero = Engine::RefTo(hero);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(Engine::RefTo<Korvane::BasePlayerCharacterEntity>(hero));
    if (peer.hearing) {
        Engine::SceneObject& ears = Engine::CreateObject("ears");
        ears.AddComponent<Engine::AudioListener>();
        peer.ears = Engine::RefTo(ears);
    }
    peer.client =
        VoicePeer::ConnectVoiceClient(name, static_cast<std::uint16_t>(port), Korvane::VoiceActivationMode::Open);

    Engine::Testing::InputLines input;

    Engine::Object owner;
    Engine::FrameLoop::AddPhaseHandler(Engine::Phase::FrameEnd, owner, [&input, &peer] {
        const Engine::Testing::InputLines::Taken taken = input.Take();
        for (const std::string& line : taken.lines)
            RunCommand(peer, line);
        Watch(peer);
        // A scenario that goes away takes its peers with it.
        if (taken.ended && taken.lines.empty())
            Engine::Application::Quit();
    });
    const int exitCode = Engine::FrameLoop::Run();
    Engine::Audio::Close();
    return exitCode;
}

}  // namespace voice_peer_main_cpp

int main(int argc, char** argv)
{
    try {
        return voice_peer_main_cpp::Main(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dravel_voice_peer: %s\n", error.what());
    }
    return 1;
}
