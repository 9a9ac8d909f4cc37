#pragma once

#include <filesystem>

namespace Dravel {

/// Appends the main thread's work in every frame (from the first frame-start handler to the last frame-end
/// handler, the idle sleep left out) to `file` as one line of milliseconds, for the load benchmark. Installed only
/// when asked for; the lines are flushed every quarter of a second, so a reader sees them while the program runs.
void RecordFrameTimes(const std::filesystem::path& file);

/// Flushes and closes the file; nothing when RecordFrameTimes was not called.
void StopRecordingFrameTimes();

}  // namespace Dravel
