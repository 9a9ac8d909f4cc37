/*
 * Passes single jobs from one calling thread to a worker. A non-null _job means work is pending or
 * running; the worker clears it to report completion. _handedOver is the caller's own note that it
 * still has to wait.
 */
#include "engine/base/handoff_thread.h"

#include <system_error>
#include <utility>

namespace Engine {

bool HandOffThread::Begin(Job job, void* context)
{
    // What the job before threw stays for the next Wait.
    WaitDone();
    if (!_thread.joinable()) {
        try {
            _thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    {
        std::lock_guard lock(_mutex);
        _job = job;
        _context = context;
    }
    _handedOver = true;
    _wake.notify_one();
    return true;
}

void HandOffThread::WaitDone()
{
    if (!_handedOver)
        return;
    std::unique_lock lock(_mutex);
    _done.wait(lock, [this] { return _job == nullptr; });
    _handedOver = false;
}

std::exception_ptr HandOffThread::Wait()
{
    if (!_handedOver && !_error)
        return nullptr;
    WaitDone();
    std::lock_guard lock(_mutex);
    return std::exchange(_error, nullptr);
}

void HandOffThread::Stop()
{
    WaitDone();
    if (!_thread.joinable())
        return;
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
    std::lock_guard lock(_mutex);
    // Cleared after the join, or a thread started by a later Begin would exit as soon as it had no
    // job.
    _stop = false;
}

void HandOffThread::Run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _job != nullptr || _stop; });
        if (_job == nullptr)
            return;
        // Copied out so that the job runs without the mutex held.
        const Job job = _job;
        void* const context = _context;
        lock.unlock();
        std::exception_ptr error;
        try {
            job(context);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        // Keeps the first error until Wait collects it; stored before _job is cleared, so a waiter
        // that sees the job done also sees its error.
        if (!_error)
            _error = error;
        _job = nullptr;
        _context = nullptr;
        _done.notify_one();
    }
}

}  // namespace Engine
