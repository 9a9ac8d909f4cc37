/*
 * Measures how long the main thread works in a frame and writes one line a frame to a file, and on
 * request a second line elsewhere that splits the frame into parts. RecordFrameTimes makes the
 * single Recorder and hands the callbacks to the frame loop, which then calls BeginFrame, EndPart
 * and EndFrame. They share the Recorder through TheRecorder and use it unchecked, so it must exist
 * before the marks are set and outlive them.
 */
#include "app/frame_times.h"

#include "engine/base/log.h"
#include "engine/scene/frame_loop.h"

#include <time.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

namespace Dravel {
namespace frame_times_cpp {

using Clock = std::chrono::steady_clock;

using Engine::FrameLoop::FramePart;

struct Recorder {
    std::FILE* file = nullptr;
    Clock::time_point began;
    bool inFrame = false;
    Clock::time_point flushed;
    // The parts of each frame, when asked for: the time each part took (the fixed steps summed) and the steps.
    std::FILE* partsFile = nullptr;
    double beganMonotonic = 0.0;
    Clock::time_point partBegan;
    std::array<double, static_cast<std::size_t>(FramePart::Count)> parts{};
    int steps = 0;
};

// Null means that nothing is being recorded; both public functions test this to tell whether they
// have work to do.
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
    if (recorder.partsFile != nullptr) {
        // The clock perf's samples can be taken on, so that a profile's samples can be matched to the slow frames.
        timespec monotonic{};
        clock_gettime(CLOCK_MONOTONIC, &monotonic);
        recorder.beganMonotonic = static_cast<double>(monotonic.tv_sec) + static_cast<double>(monotonic.tv_nsec) * 1e-9;
        recorder.partBegan = recorder.began;
        recorder.parts.fill(0.0);
        recorder.steps = 0;
    }
}

// A part runs from the previous mark to this one, so marks at 2 ms and 5 ms after the start give 2
// ms and 3 ms. Adding, not assigning, sums a part that ends several times in a frame.
void EndPart(FramePart part, int steps)
{
    Recorder& recorder = *TheRecorder();
    if (!recorder.inFrame || recorder.partsFile == nullptr)
        return;
    const Clock::time_point now = Clock::now();
    recorder.parts[static_cast<std::size_t>(part)] +=
        std::chrono::duration<double, std::milli>(now - recorder.partBegan).count();
    recorder.partBegan = now;
    recorder.steps = steps;
}

void EndFrame()
{
    Recorder& recorder = *TheRecorder();
    // An end without a begin has no start time to measure from and writes nothing.
    if (!recorder.inFrame)
        return;
    recorder.inFrame = false;
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - recorder.began).count();
    std::fprintf(recorder.file, "%.4f\n", ms);
    if (recorder.partsFile != nullptr) {
        std::fprintf(recorder.partsFile, "%.6f %.4f %d", recorder.beganMonotonic, ms, recorder.steps);
        for (const double part : recorder.parts)
            std::fprintf(recorder.partsFile, " %.4f", part);
        std::fputc('\n', recorder.partsFile);
    }
    // A reader sees the lines within a quarter of a second, however slow the frames are.
    if (now - recorder.flushed >= std::chrono::milliseconds(250)) {
        std::fflush(recorder.file);
        if (recorder.partsFile != nullptr)
            std::fflush(recorder.partsFile);
        recorder.flushed = now;
    }
}

}  // namespace frame_times_cpp

void RecordFrameTimes(const std::filesystem::path& file, const std::filesystem::path& partsFile)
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
    if (partsFile.empty())
        return;
    recorder.partsFile = std::fopen(partsFile.c_str(), "w");
    // Without the parts file the recording goes on with the frame times alone, as the work marks
    // are already set.
    if (!recorder.partsFile) {
        Engine::Log::Error("Dravel", "The frame parts file '{}' cannot be written", partsFile.string());
        return;
    }
    // The columns after `steps` must follow the order of FramePart, since EndFrame writes the
    // array by index.
    std::fprintf(recorder.partsFile,
                 "# start_s total_ms steps start_ms steps_ms update_ms timers_ms animation_ms late_ms destroy_ms "
                 "end_ms\n");
    Engine::FrameLoop::SetPartMarks(&EndPart);
}

void StopRecordingFrameTimes()
{
    using namespace frame_times_cpp;
    if (!TheRecorder())
        return;
    // The marks go first, so that no callback can reach a closed file or the freed Recorder.
    Engine::FrameLoop::SetWorkMarks(nullptr, nullptr);
    Engine::FrameLoop::SetPartMarks(nullptr);
    std::fclose(TheRecorder()->file);
    if (TheRecorder()->partsFile != nullptr)
        std::fclose(TheRecorder()->partsFile);
    TheRecorder().reset();
}

}  // namespace Dravel
