#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Korvane {

/// Writes save files on a thread of its own, so that a slow disk never holds up a frame. A file handed over is
/// written beside its target and renamed over it (the earlier file stays whole until then). Bytes equal to what
/// was last written to the same file are not written again (unless handed over while a round writes, or after a set
/// that failed once committed); newer bytes for a file that waits replace the older.
/// A failed write is logged and tried again after the retry delay until it succeeds or newer bytes replace it.
/// Whoever reads a file, or needs a save to be on the disk, calls Flush first. Submit and Flush may be called from
/// any thread; the destructor flushes once and stops the thread.
/// Files that wait together are committed together (SaveFileCommit): after a crash the disk holds all of them or
/// none. Hold keeps the thread from starting while one save hands over its files; a failure makes the whole set wait
/// for the retry.
class SaveFileWriter {
public:
    using WriteFunction = std::function<void(const std::filesystem::path&, const std::vector<uint8_t>&)>;

    /// `write` replaces a file whole and throws on failure; the default is SaveFiles::Write.
    explicit SaveFileWriter(WriteFunction write = {});
    ~SaveFileWriter();
    SaveFileWriter(const SaveFileWriter&) = delete;
    SaveFileWriter& operator=(const SaveFileWriter&) = delete;

    /// `content` is what decides whether the file changed (the bytes themselves when empty), so that a time stamp
    /// inside the bytes does not force a write. False when nothing needed writing. `landed`, when given, runs on the
    /// writer's thread once these bytes are on the disk (it must not call the writer).
    bool Submit(const std::filesystem::path& path, std::vector<uint8_t> bytes, std::vector<uint8_t> content = {},
                std::function<void()> landed = {});
    /// Waits until every file handed over before the call is written, or has failed once more since the call.
    /// True when nothing is left waiting.
    bool Flush();
    /// Files that wait for a (repeated) write.
    std::size_t PendingCount() const;
    void SetRetryDelay(std::chrono::milliseconds delay);
    /// Forgets what was written, so the next Submit of each file writes (after files were changed behind it).
    void ForgetWritten();
    /// While any hold lasts, no write starts (Flush still writes); one save's files are then handed over as a set.
    void Hold();
    void Release();

private:
    struct Pending {
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> content;
        std::chrono::steady_clock::time_point due;
        bool failed = false;
        std::function<void()> landed;
    };

    void Run();

    WriteFunction _write;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::map<std::filesystem::path, Pending> _pending;
    std::map<std::filesystem::path, std::vector<uint8_t>> _written;
    std::chrono::milliseconds _retryDelay{1000};
    std::uint64_t _round = 0;
    bool _writing = false;
    int _flushers = 0;
    int _holds = 0;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace Korvane
