#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Every file the program writes is replaced whole: the new bytes go to a temporary file beside the
// target, which is synced and renamed over it, and the folder is synced. A reader therefore sees the old
// file or the new one, never a mix, even after a crash or a failed write.
namespace Engine::FileIo {

struct FileResult {
    bool ok = false;
    std::string error;  ///< Says what failed and on which path; empty on success.

    explicit operator bool() const { return ok; }
};

enum class FileAccess {
    Shared,     ///< Readable by others (0644 before the umask).
    OwnerOnly,  ///< 0600, for anything private.
};

/// Writes contents to path atomically, creating missing parent folders. On failure the old file, if any,
/// is untouched and no temporary file is left behind.
FileResult ReplaceFile(const std::filesystem::path& path, std::string_view contents,
                       FileAccess access = FileAccess::Shared);

/// Puts a file already written on the same filesystem in place of `path`, creating
/// missing parent folders: synced again, renamed over the target, the folder synced. On failure `written` is left.
FileResult MoveIntoPlace(const std::filesystem::path& written, const std::filesystem::path& path);

/// The whole file, or nothing when it is missing, unreadable or larger than maxBytes (the reason goes to
/// `error` when given).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error = nullptr,
                                         uint64_t maxBytes = UINT64_MAX);

}  // namespace Engine::FileIo
