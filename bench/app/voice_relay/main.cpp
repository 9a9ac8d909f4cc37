// The voice relay under load: `bench_voice_relay [--dravel PATH] [--content DIR] [--speakers 50] [--seconds 20]`
// (the program beside this one and its content by default).
// Starts the relay (`dravel --voice-relay`) on a free port of 127.0.0.1 with its frame times recorded, connects that
// many voice clients from this process to one room, all within speaking distance of each other and each speaking the
// synthetic signal at the codec's rate of a frame every 20 ms, and then counts for the given time: the relay's frame
// time (median, 99th percentile, worst), its processor time, and the bytes a second that each speaker sends. The first
// speaker also listens, to tell how many of the others' frames arrive; the others are deafened, so that this process
// decodes one listener's voice and not fifty.
#include "voice_client.h"

#include "engine/base/time.h"
#include "engine/scene/frame_loop.h"
#include "services/voice/voice_chat.h"
#include "services/voice/voice_relay_network_manager.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace voice_relay_bench_cpp {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
    fs::path dravel;
    fs::path content;
    int speakers = 50;
    double seconds = 20;
};

/// A port of 127.0.0.1 that no socket holds now (the kernel's pick for a probe, released at once).
std::uint16_t FreeLoopbackPort()
{
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    std::uint16_t port = 0;
    if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0)
        close(probe);
    return port;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Starts the relay with its output in `log` and its frame times in `frames`.
pid_t StartRelay(const Options& options, const fs::path& work, const fs::path& log, const fs::path& frames)
{
    std::vector<std::string> arguments{options.dravel.string(), "--voice-relay=" + (work / "relay.json").string(),
                                       "--data-dir", (work / "relay").string()};
    if (!options.content.empty())
        arguments.insert(arguments.end(), {"--content", options.content.string()});
    const std::string framesSetting = "DRAVEL_FRAME_TIMES=" + frames.string();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    std::FILE* out = std::freopen(log.c_str(), "w", stdout);
    if (out != nullptr)
        dup2(fileno(out), STDERR_FILENO);
    putenv(const_cast<char*>(framesSetting.c_str()));
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

/// Steps this process's frames at 50 a second until `done` or the time runs out.
bool StepUntil(const std::function<bool()>& done, double seconds)
{
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Clock::time_point next = Clock::now();
    while (Clock::now() < end) {
        Engine::FrameLoop::Step();
        if (done())
            return true;
        next += std::chrono::milliseconds(20);
        std::this_thread::sleep_until(next);
    }
    return false;
}

std::vector<double> FrameTimes(const fs::path& file)
{
    std::vector<double> times;
    std::ifstream in(file);
    for (double ms = 0; in >> ms;)
        times.push_back(ms);
    return times;
}

double ProcessorSeconds(pid_t pid)
{
    std::istringstream stat(ReadFile("/proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    // utime and stime are the 14th and 15th fields; the name (2nd) holds no space here.
    double ticks = 0;
    for (int index = 1; index <= 15 && stat >> field; ++index)
        if (index >= 14)
            ticks += std::atof(field.c_str());
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

struct Counts {
    std::uint64_t bytes = 0;
    std::uint64_t frames = 0;
    std::uint64_t heard = 0;
};

Counts Count(const std::vector<VoicePeer::VoiceClient>& clients)
{
    Counts counts;
    for (const VoicePeer::VoiceClient& client : clients) {
        counts.bytes += client.chat->BytesSent();
        counts.frames += client.chat->FramesSent();
    }
    counts.heard = clients.front().chat->FramesReceived();
    return counts;
}

int Run(const Options& options)
{
    char pattern[] = "/tmp/bench_voice_relay.XXXXXX";
    const fs::path work = mkdtemp(pattern);
    const std::uint16_t port = FreeLoopbackPort();
    std::ofstream(work / "relay.json") << "{\"networkPort\": " << port
                                       << ", \"maxConnections\": 200, \"bindAddress\": \"127.0.0.1\"}\n";
    const fs::path log = work / "relay.log";
    const fs::path framesFile = work / "relay_frames.txt";
    const pid_t relay = StartRelay(options, work, log, framesFile);
    const auto stopRelay = [&] {
        kill(relay, SIGTERM);
        waitpid(relay, nullptr, 0);
    };
    if (!StepUntil([&] { return ReadFile(log).find("Voice Relay Server Started") != std::string::npos; }, 30)) {
        std::fprintf(stderr, "bench_voice_relay: the relay did not start; see %s\n", log.c_str());
        stopRelay();
        return 1;
    }

    const auto speakers = static_cast<std::size_t>(options.speakers);
    // The relay lets few connections from one address be half-open at a time: the speakers connect a few at a time.
    constexpr std::size_t connectingAtOnce = 4;
    std::vector<VoicePeer::VoiceClient> clients;
    for (std::size_t index = 0; index < speakers; ++index) {
        clients.push_back(
            VoicePeer::ConnectVoiceClient(fmt::format("s{}", index), port, Korvane::VoiceActivationMode::Open));
        clients.back().chat->deafened = index > 0;
        const auto batchConnected = [&] {
            return std::all_of(clients.begin(), clients.end(), [](const auto& c) { return VoicePeer::HasEntered(c); });
        };
        if ((clients.size() % connectingAtOnce == 0 || clients.size() == speakers) && !StepUntil(batchConnected, 20)) {
            std::fprintf(stderr, "bench_voice_relay: not every speaker was let in; see %s\n", log.c_str());
            stopRelay();
            return 1;
        }
    }
    // On a circle of 2 units: every speaker is within 4 units of every other.
    for (std::size_t index = 0; index < speakers; ++index) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(index) / static_cast<float>(speakers);
        clients[index].relay->Join("bench", {2.0f * std::cos(angle), 0.0f, 2.0f * std::sin(angle)}, {1, 0, 0, 0}, "0");
    }
    const auto allTracking = [&] {
        for (const VoicePeer::VoiceClient& client : clients) {
            const auto& members = client.relay->ClientInstances();
            if (members.size() != speakers ||
                !std::all_of(members.begin(), members.end(), [](const auto& m) { return m.second->IsTracking(); }))
                return false;
        }
        return true;
    };
    if (!StepUntil(allTracking, 60)) {
        std::fprintf(stderr, "bench_voice_relay: the speakers did not all see each other:");
        for (const VoicePeer::VoiceClient& client : clients) {
            const auto& members = client.relay->ClientInstances();
            std::fprintf(stderr, " %zu/%zu", members.size(),
                         static_cast<std::size_t>(std::count_if(members.begin(), members.end(),
                                                                [](const auto& m) { return m.second->IsTracking(); })));
        }
        std::fprintf(stderr, "\n");
        stopRelay();
        return 1;
    }
    StepUntil([] { return false; }, 2);

    const std::size_t framesBefore = FrameTimes(framesFile).size();
    const double processorBefore = ProcessorSeconds(relay);
    const Counts before = Count(clients);
    const Clock::time_point began = Clock::now();
    StepUntil([] { return false; }, options.seconds);
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    const Counts after = Count(clients);
    const double processor = ProcessorSeconds(relay) - processorBefore;
    // The relay writes its lines out every quarter of a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<double> times = FrameTimes(framesFile);
    stopRelay();
    times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(std::min(framesBefore, times.size())));

    const double perSpeakerBytes =
        static_cast<double>(after.bytes - before.bytes) / seconds / static_cast<double>(speakers);
    const double perSpeakerFrames =
        static_cast<double>(after.frames - before.frames) / seconds / static_cast<double>(speakers);
    const double heardShare = static_cast<double>(after.heard - before.heard) /
                              (perSpeakerFrames * seconds * static_cast<double>(speakers - 1));
    std::printf("voice relay, %zu speakers in one room for %.1f s\n", speakers, seconds);
    std::printf(
        "relay frames: %zu (%.1f a second), frame time median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
        times.size(), static_cast<double>(times.size()) / seconds, Percentile(times, 0.5), Percentile(times, 0.99),
        times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()));
    std::printf("relay processor time: %.1f%% of one core\n", 100.0 * processor / seconds);
    std::printf("per speaker: %.1f frames and %.0f bytes a second sent\n", perSpeakerFrames, perSpeakerBytes);
    std::printf("the listening speaker received %.1f%% of the others' frames\n", 100.0 * heardShare);
    fs::remove_all(work);
    return 0;
}

}  // namespace voice_relay_bench_cpp

int main(int argc, char** argv)
{
    using voice_relay_bench_cpp::Options;
    Options options;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    options.dravel = self.parent_path() / "dravel";
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string arg = argv[index];
        if (arg == "--dravel")
            options.dravel = argv[index + 1];
        else if (arg == "--content")
            options.content = argv[index + 1];
        else if (arg == "--speakers")
            options.speakers = std::max(2, std::atoi(argv[index + 1]));
        else if (arg == "--seconds")
            options.seconds = std::max(1.0, std::atof(argv[index + 1]));
    }
    return voice_relay_bench_cpp::Run(options);
}
