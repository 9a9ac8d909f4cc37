#pragma once

#include <filesystem>

namespace Dravel {

/// Appends the main thread's work in every frame (all of it, from before Time reads the clock to after the frame's
/// destroyed objects are freed; the wait for the next frame left out) to `file` as one line of milliseconds, for the
/// load benchmark. It takes the frame loop's work marks. Installed only when asked for; the lines are flushed every
/// quarter of a second, so a reader sees them while the program runs. With `partsFile`, each frame's parts go there
/// too, one line each: the frame's start on the monotonic clock in seconds, its time, its fixed steps and the time of
/// each part (Engine::FrameLoop::FramePart, the steps summed) in milliseconds.
void RecordFrameTimes(const std::filesystem::path& file, const std::filesystem::path& partsFile = {});

/// Flushes and closes the file; nothing when RecordFrameTimes was not called.
void StopRecordingFrameTimes();

}  // namespace Dravel
