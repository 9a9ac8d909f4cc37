#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Korvane {

/// A save file could not be written, or could not be opened or read from the disk. A damaged file is an
/// Engine::ReadError instead.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The files of the local saves: every one directly in the data folder, named from ids.
namespace SaveFiles {

/// Refuses an id that could leave the data folder or split the name: one holding "/", "\" or NUL. Logs the warning
/// "<what>: refused id" and gives false.
bool IsUsableId(std::string_view id, std::string_view what);
/// The data folder joined with a file name.
std::filesystem::path PathOf(std::string_view fileName);
/// Written to a temporary file beside the target (its name does not end in ".sav"), synced and renamed over it.
void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
/// Whether there is a file at `path`. Throws SaveFileError when the disk cannot tell (a name too long for it, a
/// folder that cannot be searched), so that a load never takes a file it could not see for one that is not there.
bool Exists(const std::filesystem::path& path);
/// The whole file; throws SaveFileError when it cannot be read (a missing file included: test first).
std::vector<uint8_t> Read(const std::filesystem::path& path);

}  // namespace SaveFiles

}  // namespace Korvane
