/*
 * Replaces files whole and reads them back with a size limit, reporting failures as text made from
 * errno. A replacement is written under a temporary name in the target's folder, synced, closed
 * and only then renamed over the target, so a failure before the rename leaves the old file as it
 * was. A file that is already written joins the same path at the sync. Both ways end by syncing
 * the folder, since the rename itself is a change to the folder.
 */
#include "engine/base/file_io.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace Engine::FileIo {

namespace file_io {

std::string Describe(std::string_view what, const std::filesystem::path& path, int error)
{
    return fmt::format("{} '{}': {}", what, path.string(), std::strerror(error));
}

// Loops because write may take fewer bytes than asked: of 100 bytes with 60 taken, the next call
// starts at byte 60 with 40 left. Empty contents succeed without a call, and error is set only on
// failure.
bool WriteAll(int fd, std::string_view contents, int& error)
{
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

/// ".<name>.<pid>-<n>.tmp" beside the file. A name as long as the disk takes still gets one: the front of the name
/// gives way, and its ending, which says what kind of file is being written, stays.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path)
{
    // The counter keeps threads of one process apart, the pid keeps processes apart.
    static std::atomic<uint64_t> counter{0};
    std::string target = path.filename().string();
    const std::string tail = fmt::format(".{}-{}.tmp", static_cast<long>(::getpid()), counter.fetch_add(1));
    // One byte is for the leading dot. With NAME_MAX 255 and the tail ".1234-0.tmp" (11 bytes),
    // 243 remain, so a 250-byte name loses its first 7.
    const std::size_t room = NAME_MAX - 1 - tail.size();
    if (target.size() > room)
        target.erase(0, target.size() - room);
    return path.parent_path() / ("." + target + tail);
}

void SyncFolder(const std::filesystem::path& folder)
{
    // A bare file name has an empty parent path, which means the current folder. Failures here are
    // not reported: the rename has already taken effect.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace file_io

FileResult ReplaceFile(const std::filesystem::path& path, std::string_view contents, FileAccess access)
{
    if (path.empty() || !path.has_filename())
        return {false, fmt::format("cannot write '{}': not a file path", path.string())};
    std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code code;
        std::filesystem::create_directories(folder, code);
        if (code)
            return {false, file_io::Describe("cannot create folder", folder, code.value())};
    }

    std::filesystem::path temporary = file_io::TemporaryBeside(path);
    mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
    // O_EXCL makes an existing file of this name an error instead of writing into it.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return {false, file_io::Describe("cannot create", temporary, errno)};

    int error = 0;
    const char* step = nullptr;
    // The umask can alter the mode given to open; fchmod sets exactly 0600 before any content is
    // written.
    if (access == FileAccess::OwnerOnly && ::fchmod(fd, 0600) != 0)
        error = errno, step = "cannot restrict";
    else if (!file_io::WriteAll(fd, contents, error))
        step = "cannot write";
    else if (::fsync(fd) != 0)
        error = errno, step = "cannot sync";
    // Close runs even after a failed step, but its error counts only if no earlier one was
    // recorded.
    if (::close(fd) != 0 && !step)
        error = errno, step = "cannot close";
    if (step) {
        ::unlink(temporary.c_str());
        return {false, file_io::Describe(step, temporary, error)};
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved first, because unlink may overwrite errno.
        error = errno;
        ::unlink(temporary.c_str());
        return {false, file_io::Describe("cannot replace", path, error)};
    }
    file_io::SyncFolder(folder);
    return {true, {}};
}

FileResult MoveIntoPlace(const std::filesystem::path& written, const std::filesystem::path& path)
{
    std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code code;
        std::filesystem::create_directories(folder, code);
        if (code)
            return {false, file_io::Describe("cannot create folder", folder, code.value())};
    }
    const int fd = ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {false, file_io::Describe("cannot open", written, errno)};
    int error = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    if (error != 0)
        return {false, file_io::Describe("cannot sync", written, error)};
    if (::rename(written.c_str(), path.c_str()) != 0)
        return {false, file_io::Describe("cannot replace", path, errno)};
    file_io::SyncFolder(folder);
    return {true, {}};
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error, uint64_t maxBytes)
{
    auto fail = [&](std::string message) -> std::optional<std::string> {
        if (error)
            *error = std::move(message);
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(file_io::Describe("cannot open", path, errno));
    std::string contents;
    char buffer[64 * 1024];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            int code = errno;
            ::close(fd);
            return fail(file_io::Describe("cannot read", path, code));
        }
        if (got == 0)
            break;
        // Checked before appending, so a file of exactly maxBytes is accepted and one byte more
        // fails.
        if (contents.size() + static_cast<uint64_t>(got) > maxBytes) {
            ::close(fd);
            return fail(fmt::format("'{}' is larger than {} bytes", path.string(), maxBytes));
        }
        contents.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return contents;
}

}  // namespace Engine::FileIo
