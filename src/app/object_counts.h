#pragma once

#include <filesystem>

namespace Dravel {

/// Writes, once a second, a line to `file`: seconds since the call, the scene objects and components whose memory is
/// held, the objects the running network manager has spawned (0 without one), the resident memory in MiB, the pets
/// beside the spawned player characters, those of them near their owners (within the reach at which they would walk
/// after them), the metres all of them moved since the line before, and the id of the map being played ("-" for
/// none). For the load benchmark, which looks for growth and for pets that follow; installed only when asked for, and
/// flushed at every line.
void RecordObjectCounts(const std::filesystem::path& file);

/// Closes the file; nothing when RecordObjectCounts was not called.
void StopRecordingObjectCounts();

}  // namespace Dravel
