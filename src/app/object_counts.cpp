#include "app/object_counts.h"

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/live_objects.h"
#include "game/data/world/map_info.h"
#include "game/network/base_game_network_manager.h"

#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

namespace Dravel {
namespace object_counts_cpp {

using Clock = std::chrono::steady_clock;

struct Recorder {
    std::FILE* file = nullptr;
    Engine::Object owner;
    Clock::time_point began;
    Clock::time_point next;
};

std::unique_ptr<Recorder>& TheRecorder()
{
    static std::unique_ptr<Recorder> recorder;
    return recorder;
}

double ResidentMib()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0.0;
    long pages = 0, resident = 0;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

void WriteIfDue()
{
    Recorder& recorder = *TheRecorder();
    const Clock::time_point now = Clock::now();
    if (now < recorder.next)
        return;
    recorder.next = now + std::chrono::seconds(1);
    std::size_t spawned = 0;
    if (const Engine::Ref<Korvane::BaseGameNetworkManager> manager = Korvane::BaseGameNetworkManager::Singleton())
        spawned = manager->SpawnedObjects().size();
    const Engine::Ref<Korvane::BaseMapInfo>& map = Korvane::BaseGameNetworkManager::CurrentMapInfo();
    const std::string mapId = map && !map->Id().empty() ? map->Id() : "-";
    std::fprintf(recorder.file, "%.2f %" PRId64 " %" PRId64 " %zu %.1f %s\n",
                 std::chrono::duration<double>(now - recorder.began).count(), Engine::LiveObjects::SceneObjects(),
                 Engine::LiveObjects::Components(), spawned, ResidentMib(), mapId.c_str());
    std::fflush(recorder.file);
}

}  // namespace object_counts_cpp

void RecordObjectCounts(const std::filesystem::path& file)
{
    using namespace object_counts_cpp;
    if (TheRecorder())
        return;
    std::FILE* opened = std::fopen(file.c_str(), "w");
    if (!opened) {
        Engine::Log::Error("Dravel", "The object counts file '{}' cannot be written", file.string());
        return;
    }
    TheRecorder() = std::make_unique<Recorder>();
    Recorder& recorder = *TheRecorder();
    recorder.file = opened;
    recorder.began = Clock::now();
    recorder.next = recorder.began;
    Engine::FrameLoop::AddPhaseHandler(Engine::Phase::FrameEnd, recorder.owner, &WriteIfDue);
}

void StopRecordingObjectCounts()
{
    using namespace object_counts_cpp;
    if (!TheRecorder())
        return;
    Engine::FrameLoop::RemovePhaseHandlers(TheRecorder()->owner);
    std::fclose(TheRecorder()->file);
    TheRecorder().reset();
}

}  // namespace Dravel
