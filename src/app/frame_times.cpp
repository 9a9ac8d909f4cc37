#include "app/frame_times.h"

#include "engine/base/log.h"
#include "engine/scene/frame_loop.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace Dravel {
namespace frame_times_cpp {

using Clock = std::chrono::steady_clock;

struct Recorder {
    std::FILE* file = nullptr;
    Clock::time_point began;
    bool inFrame = false;
    Clock::time_point flushed;
};

std::unique_ptr<Recorder>& TheRecorder()
{
    static std::unique_ptr<Recorder> recorder;
    return recorder;
}

void BeginFrame()
{
    Recorder& recorder = *TheRecorder();
    recorder.began = Clock::now();
    recorder.inFrame = true;
}

void EndFrame()
{
    Recorder& recorder = *TheRecorder();
    if (!recorder.inFrame)
        return;
    recorder.inFrame = false;
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - recorder.began).count();
    std::fprintf(recorder.file, "%.4f\n", ms);
    // A reader sees the lines within a quarter of a second, however slow the frames are.
    if (now - recorder.flushed >= std::chrono::milliseconds(250)) {
        std::fflush(recorder.file);
        recorder.flushed = now;
    }
}

}  // namespace frame_times_cpp

void RecordFrameTimes(const std::filesystem::path& file)
{
    using namespace frame_times_cpp;
    if (TheRecorder())
        return;
    std::FILE* opened = std::fopen(file.c_str(), "w");
    if (!opened) {
        Engine::Log::Error("Dravel", "The frame times file '{}' cannot be written", file.string());
        return;
    }
    TheRecorder() = std::make_unique<Recorder>();
    Recorder& recorder = *TheRecorder();
    recorder.file = opened;
    Engine::FrameLoop::SetWorkMarks(&BeginFrame, &EndFrame);
}

void StopRecordingFrameTimes()
{
    using namespace frame_times_cpp;
    if (!TheRecorder())
        return;
    Engine::FrameLoop::SetWorkMarks(nullptr, nullptr);
    std::fclose(TheRecorder()->file);
    TheRecorder().reset();
}

}  // namespace Dravel
