#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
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

/// The last good copy of a save file: the same bytes, written beside it by the same set (its name does not end in
/// ".sav", so nothing lists it as a save of its own).
std::filesystem::path LastGoodCopyOf(const std::filesystem::path& path);
/// Writes the last good copy, then the file (each as Write does). A save that must reach the disk as one step goes
/// through the save writer instead, which puts both in its set.
void WriteWithCopy(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
/// Whether a file name is that of a last good copy.
bool IsLastGoodCopy(std::string_view fileName);
/// Whether there is a save file at `path` or its last good copy.
bool ExistsOrCopy(const std::filesystem::path& path);
/// Removes a save file and its last good copy; a missing one is no error, one that cannot be removed throws.
void RemoveWithCopy(const std::filesystem::path& path);

/// Reads a save file and checks it with `check` (which throws for a file it refuses). When the file is missing or
/// refused and its last good copy passes, that copy is used: the refusal is logged, the damaged file is kept aside
/// as "<name>.damaged" (then "-2" and on), and the file is written again from the copy. Nothing when neither is
/// there; the file's own failure is thrown when no copy helps.
std::optional<std::vector<uint8_t>> ReadChecked(const std::filesystem::path& path,
                                                const std::function<void(std::span<const uint8_t>)>& check);

}  // namespace SaveFiles

}  // namespace Korvane
