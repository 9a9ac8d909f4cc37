#include "services/lanhost/save_file_writer.h"

#include "services/lanhost/save_file_commit.h"

#include "game/character/save_files.h"

#include "engine/base/log.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Korvane {

SaveFileWriter::SaveFileWriter(WriteFunction write)
    : _write(write ? std::move(write) : WriteFunction(&SaveFiles::Write)), _thread([this] { Run(); })
{}

SaveFileWriter::~SaveFileWriter()
{
    Flush();
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

bool SaveFileWriter::Submit(const std::filesystem::path& path, std::vector<uint8_t> bytes, std::vector<uint8_t> content,
                            std::function<void()> landed)
{
    if (content.empty())
        content = bytes;
    std::lock_guard lock(_mutex);
    auto written = _written.find(path);
    // While a round writes, what the disk will hold is not known yet: bytes equal to the last written may be about
    // to be written over by a newer change, so they wait like any other.
    if (!_writing && written != _written.end() && written->second == content) {
        // The disk already holds this; an older change that still waits is no longer wanted.
        _pending.erase(path);
        return false;
    }
    auto waiting = _pending.find(path);
    if (waiting != _pending.end() && waiting->second.content == content)
        return true;
    _pending[path] =
        Pending{std::move(bytes), std::move(content), std::chrono::steady_clock::now(), false, std::move(landed)};
    _wake.notify_all();
    return true;
}

bool SaveFileWriter::Flush()
{
    std::unique_lock lock(_mutex);
    if (_pending.empty() && !_writing)
        return true;
    // Two rounds: the one that may be running took its files before this call.
    const std::uint64_t until = _round + 2;
    ++_flushers;
    _wake.notify_all();
    _done.wait(lock, [&] { return (_pending.empty() && !_writing) || _round >= until; });
    --_flushers;
    return _pending.empty();
}

std::size_t SaveFileWriter::PendingCount() const
{
    std::lock_guard lock(_mutex);
    return _pending.size();
}

void SaveFileWriter::SetRetryDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(_mutex);
    _retryDelay = delay;
}

void SaveFileWriter::ForgetWritten()
{
    std::lock_guard lock(_mutex);
    _written.clear();
}

void SaveFileWriter::Hold()
{
    std::lock_guard lock(_mutex);
    ++_holds;
}

void SaveFileWriter::Release()
{
    {
        std::lock_guard lock(_mutex);
        if (_holds > 0)
            --_holds;
    }
    _wake.notify_all();
}

void SaveFileWriter::Run()
{
    std::unique_lock lock(_mutex);
    while (true) {
        const auto now = std::chrono::steady_clock::now();
        const bool forced = _flushers > 0 || _stop;
        // Everything that waits goes as one set, once the last of it is due: a file retried later on its own could
        // reach the disk without the file that it agrees with.
        std::vector<std::pair<std::filesystem::path, Pending>> batch;
        auto lastDue = std::chrono::steady_clock::time_point::min();
        for (const auto& [path, pending] : _pending)
            lastDue = std::max(lastDue, pending.due);
        const bool held = _holds > 0 && !forced;
        if (!_pending.empty() && !held && (forced || lastDue <= now))
            for (const auto& [path, pending] : _pending)
                batch.emplace_back(path, pending);
        if (batch.empty()) {
            if (_stop)
                return;
            if (_flushers > 0) {
                ++_round;
                _done.notify_all();
            }
            if (_pending.empty() || held)
                _wake.wait(lock);
            else
                _wake.wait_until(lock, lastDue);
            continue;
        }

        _writing = true;
        // A set is one folder's files (the save folder); files elsewhere make sets of their own.
        std::map<std::filesystem::path, std::vector<std::pair<std::filesystem::path, Pending>>> sets;
        for (auto& entry : batch)
            sets[entry.first.parent_path()].push_back(std::move(entry));
        for (auto& [folder, set] : sets) {
            lock.unlock();
            std::string failure;
            bool committed = false;
            try {
                std::vector<SaveFileCommit::File> files;
                for (const auto& [path, pending] : set)
                    files.emplace_back(path, pending.bytes);
                SaveFileCommit::WriteTogether(files, _write);
            } catch (const SaveFileCommit::NotInPlace& error) {
                failure = error.what();
                committed = true;
            } catch (const std::exception& error) {
                failure = error.what();
            }
            lock.lock();
            bool logged = false;
            for (auto& [path, pending] : set) {
                auto current = _pending.find(path);
                const bool replaced = current == _pending.end() || current->second.content != pending.content;
                if (failure.empty()) {
                    _written[path] = pending.content;
                    if (pending.landed)
                        pending.landed();
                    if (!replaced)
                        _pending.erase(current);
                    continue;
                }
                // A set that failed after its commit may be partly in place (its journal finishes it later): what
                // the disk holds of its files is no longer known, so the next save of each is written whatever it
                // holds. A set that failed before it left its files as they were.
                if (committed)
                    _written.erase(path);
                if (!logged && (!pending.failed || _flushers > 0)) {
                    Engine::Log::Error("SaveFiles", "Cannot write {}, the earlier file stays; trying again: {}",
                                       path.string(), failure);
                    logged = true;
                }
                if (!replaced) {
                    current->second.failed = true;
                    current->second.due = std::chrono::steady_clock::now() + _retryDelay;
                } else if (current != _pending.end()) {
                    // Handed over during the write: bytes equal to what the disk still holds need no write.
                    const auto known = _written.find(path);
                    if (known != _written.end() && known->second == current->second.content)
                        _pending.erase(current);
                }
            }
        }
        _writing = false;
        ++_round;
        _done.notify_all();
        if (_stop && _flushers == 0)
            return;
    }
}

}  // namespace Korvane
