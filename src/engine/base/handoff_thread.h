#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace Engine {

/// A thread of its own that runs one handed-over job at a time while the caller goes on with other work. It starts
/// with the first job, sleeps between jobs, and stops with Stop or its destructor. Only one thread hands jobs over
/// and waits for them; what the job touches is the caller's to leave alone until Wait returns.
class HandOffThread {
public:
    using Job = void (*)(void* context);

    HandOffThread() = default;
    HandOffThread(const HandOffThread&) = delete;
    HandOffThread& operator=(const HandOffThread&) = delete;
    ~HandOffThread() { Stop(); }

    /// Waits for the job before (what it threw stays for Wait), then runs `job(context)` on the thread. False, with
    /// nothing handed over, when no thread could be started: the caller then does the work itself.
    bool Begin(Job job, void* context);
    /// Until the job handed over, if any, is done; the first thing a job threw since the last Wait, or null. Costs no
    /// lock when nothing is handed over and nothing was thrown.
    std::exception_ptr Wait();
    /// Waits (keeping what was thrown), then stops and joins the thread; the next Begin starts it again.
    void Stop();

    /// A job is handed over and not yet waited for.
    bool Busy() const { return _handedOver; }

private:
    void WaitDone();
    void Run();

    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    Job _job = nullptr;  // the job under way or waiting to start; guarded by the mutex
    void* _context = nullptr;
    std::exception_ptr _error;  // guarded by the mutex; read without it only by the caller once no job is under way
    bool _stop = false;         // guarded by the mutex
    bool _handedOver = false;   // only the caller's thread reads or writes it
};

}  // namespace Engine
