#include "services/lanhost/save_file_writer.h"

#include "game/character/save_files.h"

#include "engine/base/log.h"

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

bool SaveFileWriter::Submit(const std::filesystem::path& path, std::vector<uint8_t> bytes, std::vector<uint8_t> content)
{
    if (content.empty())
        content = bytes;
    std::lock_guard lock(_mutex);
    auto written = _written.find(path);
    if (written != _written.end() && written->second == content) {
        // The disk already holds this; an older change that still waits is no longer wanted.
        _pending.erase(path);
        return false;
    }
    auto waiting = _pending.find(path);
    if (waiting != _pending.end() && waiting->second.content == content)
        return true;
    _pending[path] = Pending{std::move(bytes), std::move(content), std::chrono::steady_clock::now(), false};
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

void SaveFileWriter::Run()
{
    std::unique_lock lock(_mutex);
    while (true) {
        const auto now = std::chrono::steady_clock::now();
        std::vector<std::pair<std::filesystem::path, Pending>> batch;
        auto nextDue = std::chrono::steady_clock::time_point::max();
        for (const auto& [path, pending] : _pending) {
            if (pending.due <= now || _flushers > 0 || _stop)
                batch.emplace_back(path, pending);
            else if (pending.due < nextDue)
                nextDue = pending.due;
        }
        if (batch.empty()) {
            if (_stop)
                return;
            if (_flushers > 0) {
                ++_round;
                _done.notify_all();
            }
            if (nextDue == std::chrono::steady_clock::time_point::max())
                _wake.wait(lock);
            else
                _wake.wait_until(lock, nextDue);
            continue;
        }

        _writing = true;
        for (auto& [path, pending] : batch) {
            lock.unlock();
            std::string failure;
            try {
                _write(path, pending.bytes);
            } catch (const std::exception& error) {
                failure = error.what();
            }
            lock.lock();
            auto current = _pending.find(path);
            const bool replaced = current == _pending.end() || current->second.content != pending.content;
            if (failure.empty()) {
                _written[path] = pending.content;
                if (!replaced)
                    _pending.erase(current);
                continue;
            }
            if (!pending.failed || _flushers > 0)
                Engine::Log::Error("SaveFiles", "Cannot write {}, the earlier file stays; trying again: {}",
                                   path.string(), failure);
            if (!replaced) {
                current->second.failed = true;
                current->second.due = std::chrono::steady_clock::now() + _retryDelay;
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
