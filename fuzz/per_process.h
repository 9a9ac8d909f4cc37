#pragma once
// What a fuzz program keeps for all its inputs rather than making for each: the game's clock, and the folder where
// an input's files are written.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/base/clock.h"

namespace fuzz_per_process {

/// The game's clock: it moves only when a frame is stepped, and every input starts it at the same reading. One serves
/// the whole process, as the engine keeps every clock ever installed: a new one for each input would be an allocation
/// that outlives it, which has the fuzzer look for a leak (running the input again and scanning the heap) every time.
class InputClock final : public Engine::Clock {
public:
    static const std::shared_ptr<InputClock>& Get()
    {
        static const std::shared_ptr<InputClock> clock = std::make_shared<InputClock>();
        return clock;
    }

    /// Back at the start and installed: what an input does first.
    static InputClock& Start()
    {
        const std::shared_ptr<InputClock>& clock = Get();
        clock->Rewind();
        Engine::InstallClock(clock);
        return *clock;
    }

    double MonotonicSeconds() const override { return _seconds.load(std::memory_order_relaxed); }
    /// Moves with the monotonic reading.
    std::int64_t UnixMilliseconds() const override
    {
        return StartMilliseconds +
               static_cast<std::int64_t>(std::floor(_seconds.load(std::memory_order_relaxed) * 1000.0 + 1e-6));
    }

    void Advance(double seconds) { _seconds.store(_seconds.load(std::memory_order_relaxed) + seconds); }
    /// Back to the start; only while no game runs, so that no reader sees the time go back.
    void Rewind() { _seconds.store(0.0); }

private:
    /// Where a hand-stepped clock's wall time starts (Engine::ManualClock's).
    static constexpr std::int64_t StartMilliseconds = 1'700'000'000'000;
    std::atomic<double> _seconds{0.0};
};

/// The process id that a folder named "<name>-<pid>" was made for, or 0 when the name is not of that form.
inline pid_t PidInFolderName(std::string_view folder, std::string_view name)
{
    if (folder.size() <= name.size() + 1 || !folder.starts_with(name) || folder[name.size()] != '-')
        return 0;
    long long pid = 0;
    for (const char digit : folder.substr(name.size() + 1)) {
        if (digit < '0' || digit > '9' || pid > 1'000'000'000)
            return 0;
        pid = pid * 10 + (digit - '0');
    }
    return static_cast<pid_t>(pid);
}

/// Removes the folders "<name>-<pid>" in `parent` that this user's earlier runs left: an input that aborts (a finding
/// or a time-out) ends its program at once, with no clearing up, and a run of many such programs would otherwise fill
/// the folder (in memory, for the network targets). A folder whose process still runs, or may (its id in use, or not
/// ours to ask about), is left alone, as is every folder of another name or owner.
inline void RemoveFoldersOfEndedRuns(const std::filesystem::path& parent, std::string_view name)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(parent, error), end; !error && entry != end;
         entry.increment(error)) {
        const pid_t pid = PidInFolderName(entry->path().filename().native(), name);
        if (pid <= 0 || pid == ::getpid())
            continue;
        struct stat status{};
        if (::lstat(entry->path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry->path(), ignored);
    }
}

/// A folder of this process for the game's files, "<name>-<pid>", after the folders of that name that ended runs left
/// are removed. It lies in memory where the system offers a folder there (else in the temporary folder): the save
/// system syncs every file it commits, and on a disk those syncs were a quarter of an input's time.
inline std::filesystem::path FolderOf(std::string_view name)
{
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path parent =
        std::filesystem::is_directory(memory, error) && ::access(memory.c_str(), W_OK) == 0
            ? memory
            : std::filesystem::temp_directory_path();
    RemoveFoldersOfEndedRuns(parent, name);
    return parent / (std::string(name) + "-" + std::to_string(::getpid()));
}

}  // namespace fuzz_per_process
