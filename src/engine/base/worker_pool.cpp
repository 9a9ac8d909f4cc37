#include "engine/base/worker_pool.h"

#include "engine/base/process_reset.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine::WorkerPool {
namespace worker_pool {

/// Batches smaller than this run on the caller: waking the threads would cost more than they give.
constexpr std::size_t minimumShared = 8;
/// At most this many threads besides the caller; the machine keeps a few hardware threads for everyone else.
constexpr std::size_t maximumWorkers = 6;
constexpr std::size_t sparedThreads = 3;

std::size_t WorkerCount()
{
    const std::size_t hardware = std::thread::hardware_concurrency();
    return hardware > sparedThreads ? std::min(hardware - sparedThreads, maximumWorkers) : 0;
}

thread_local bool insideJob = false;

class Pool {
public:
    ~Pool() { Stop(); }

    void Run(std::size_t count, Job job, void* context, void (*alongside)(void*) = nullptr)
    {
        if (_workerCount == 0 || count < minimumShared || insideJob || _running) {
            if (alongside != nullptr)
                alongside(context);
            RunHere(count, job, context);
            return;
        }
        if (_threads.empty())
            Start();
        {
            std::lock_guard lock(_mutex);
            _job = job;
            _context = context;
            _count = count;
            // Runs of a few indices: short enough to even out, long enough that the counter is not fought over.
            _run = std::max<std::size_t>(1, count / (8 * (_threads.size() + 1)));
            _next.store(0, std::memory_order_relaxed);
            _error = nullptr;
            _open = true;
            _running = true;
            ++_generation;
        }
        _wake.notify_all();
        std::exception_ptr alongsideError;
        if (alongside != nullptr) {
            try {
                alongside(context);
            } catch (...) {
                alongsideError = std::current_exception();
            }
        }
        Work();
        std::exception_ptr error;
        {
            // Threads that have not woken yet would find nothing left: only those under way are waited for.
            std::unique_lock lock(_mutex);
            _open = false;
            _done.wait(lock, [this] { return _active == 0; });
            _running = false;
            _job = nullptr;
            _context = nullptr;
            error = std::exchange(_error, nullptr);
        }
        if (alongsideError)
            std::rethrow_exception(alongsideError);
        if (error)
            std::rethrow_exception(error);
    }

    bool BeginLoops(void (*loop)(void*), void* context)
    {
        if (_workerCount == 0 || insideJob || _running || loop == nullptr)
            return false;
        if (_threads.empty())
            Start();
        {
            std::lock_guard lock(_mutex);
            _job = nullptr;
            _loop = loop;
            _context = context;
            _open = true;
            _running = true;
            ++_generation;
        }
        // One thread is woken here; each that joins wakes the next, so that the caller pays for a single wake.
        _wake.notify_one();
        return true;
    }

    void EndLoops()
    {
        std::unique_lock lock(_mutex);
        if (!_running || _loop == nullptr)
            return;
        _open = false;
        _done.wait(lock, [this] { return _active == 0; });
        _running = false;
        _loop = nullptr;
        _context = nullptr;
    }

    void Stop()
    {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        for (std::thread& thread : _threads)
            thread.join();
        _threads.clear();
        std::lock_guard lock(_mutex);
        _stopping = false;
    }

    std::size_t Concurrency() const { return _workerCount + 1; }
    std::size_t RunningThreads() const { return _threads.size(); }

private:
    static void RunHere(std::size_t count, Job job, void* context)
    {
        for (std::size_t i = 0; i < count; ++i)
            job(context, i);
    }

    void Start()
    {
        _threads.reserve(_workerCount);
        for (std::size_t i = 0; i < _workerCount; ++i)
            _threads.emplace_back([this] { Loop(); });
    }

    void Loop()
    {
        std::uint64_t seen = 0;
        std::unique_lock lock(_mutex);
        for (;;) {
            ++_idle;
            _wake.wait(lock, [&] { return _stopping || _generation != seen; });
            --_idle;
            if (_stopping)
                return;
            seen = _generation;
            if (!_open)
                continue;
            ++_active;
            void (*const loop)(void*) = _loop;
            void* const context = _context;
            const bool othersAsleep = _idle > 0;
            lock.unlock();
            if (loop != nullptr && othersAsleep)
                _wake.notify_one();
            if (loop != nullptr) {
                insideJob = true;
                loop(context);
                insideJob = false;
            } else {
                Work();
            }
            lock.lock();
            if (--_active == 0 && !_open)
                _done.notify_one();
        }
    }

    /// Takes runs of indices until none is left. The job and its bounds were set under the lock before the wake.
    void Work()
    {
        insideJob = true;
        const std::size_t count = _count;
        const std::size_t run = _run;
        const Job job = _job;
        void* const context = _context;
        for (;;) {
            const std::size_t begin = _next.fetch_add(run, std::memory_order_relaxed);
            if (begin >= count)
                break;
            const std::size_t end = std::min(count, begin + run);
            try {
                for (std::size_t i = begin; i < end; ++i)
                    job(context, i);
            } catch (...) {
                _next.store(count, std::memory_order_relaxed);
                std::lock_guard lock(_mutex);
                if (!_error)
                    _error = std::current_exception();
                break;
            }
        }
        insideJob = false;
    }

    const std::size_t _workerCount = WorkerCount();
    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::uint64_t _generation = 0;
    std::size_t _active = 0;  ///< Threads working on the batch.
    std::size_t _idle = 0;    ///< Threads waiting for a batch.
    bool _open = false;       ///< While true, a thread that wakes joins the batch.
    bool _stopping = false;
    bool _running = false;
    Job _job = nullptr;
    void (*_loop)(void*) = nullptr;  ///< Instead of a job: what each thread runs once, taking its own work.
    void* _context = nullptr;
    std::size_t _count = 0;
    std::size_t _run = 1;
    std::atomic<std::size_t> _next{0};
    std::exception_ptr _error;
};

Pool& Get()
{
    static Pool pool;
    return pool;
}

const ProcessReset::Registration registration{"worker pool", &Shutdown, ProcessReset::LateOrder};

}  // namespace worker_pool

void ParallelFor(std::size_t count, Job job, void* context)
{
    if (count == 0 || job == nullptr)
        return;
    worker_pool::Get().Run(count, job, context);
}

bool BeginLoops(void (*loop)(void* context), void* context)
{
    return worker_pool::Get().BeginLoops(loop, context);
}

void EndLoops()
{
    worker_pool::Get().EndLoops();
}

namespace Detail {

void ParallelForAlongside(std::size_t count, Job job, void (*alongside)(void* context), void* context)
{
    if (job == nullptr)
        return;
    worker_pool::Get().Run(count, job, context, alongside);
}

}  // namespace Detail

std::size_t Concurrency()
{
    return worker_pool::Get().Concurrency();
}

std::size_t RunningThreads()
{
    return worker_pool::Get().RunningThreads();
}

void Shutdown()
{
    worker_pool::Get().Stop();
}

}  // namespace Engine::WorkerPool
