#include "app/frame_times.h"

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/scene/frame_loop.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace Dravel {
namespace frame_times_cpp {

using Clock = std::chrono::steady_clock;

struct Recorder {
    std::FILE* file = nullptr;
    Engine::Object startOwner;
    Engine::Object endOwner;
    Clock::time_point began;
    bool inFrame = false;
    Clock::time_point flushed;
};

std::unique_ptr<Recorder>& TheRecorder()
{
    static std::unique_ptr<Recorder> recorder;
    return recorder;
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
    // Handlers run in the order they were added: this one is added before any other, so it opens every frame.
    // The frame-end handler is added again at every frame start so that it stays the last one, after the network
    // send of managers that started later.
    Engine::FrameLoop::AddPhaseHandler(Engine::Phase::FrameStart, recorder.startOwner, [&recorder] {
        recorder.began = Clock::now();
        recorder.inFrame = true;
        Engine::FrameLoop::RemovePhaseHandlers(recorder.endOwner);
        Engine::FrameLoop::AddPhaseHandler(Engine::Phase::FrameEnd, recorder.endOwner, &EndFrame);
    });
}

void StopRecordingFrameTimes()
{
    using namespace frame_times_cpp;
    if (!TheRecorder())
        return;
    Engine::FrameLoop::RemovePhaseHandlers(TheRecorder()->startOwner);
    Engine::FrameLoop::RemovePhaseHandlers(TheRecorder()->endOwner);
    std::fclose(TheRecorder()->file);
    TheRecorder().reset();
}

}  // namespace Dravel
