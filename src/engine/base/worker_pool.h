#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

/// A few threads kept for pure arithmetic that the main thread hands out in batches (nothing that touches the scene,
/// logs or allocates shared state). They start with the first batch big enough to share, wait between batches
/// without spinning, and stop at exit and at a process reset.
namespace Engine::WorkerPool {

using Job = void (*)(void* context, std::size_t index);

namespace Detail {
void ParallelForAlongside(std::size_t count, Job job, void (*alongside)(void* context), void* context);
}  // namespace Detail

/// Calls `job(context, i)` for every i in [0, count) on the pool's threads and the calling thread, and returns once
/// all are done. Indices go out in order, in small runs. The first exception thrown by a call stops the handing
/// out of further indices and is thrown here once the calls under way are done. Called from inside a job, or with
/// a batch too small to share, it runs the calls on the calling thread.
void ParallelFor(std::size_t count, Job job, void* context);

/// The same with any callable taking the index.
template <class F>
void ParallelFor(std::size_t count, F& function)
{
    ParallelFor(count, [](void* context, std::size_t index) { (*static_cast<F*>(context))(index); }, &function);
}

/// As ParallelFor, but the calling thread first runs `alongside()` while the pool's threads start on the indices, and
/// then takes those still left. For work that the caller does in an order of its own as the jobs' results come in:
/// the jobs and `alongside` agree between themselves on who does what (a job may find its work done already).
/// An exception from `alongside` is thrown here once the calls under way are done.
template <class F, class G>
void ParallelFor(std::size_t count, F& function, G& alongside)
{
    struct Both {
        F& function;
        G& alongside;
    } both{function, alongside};
    Detail::ParallelForAlongside(
        count, [](void* context, std::size_t index) { static_cast<Both*>(context)->function(index); },
        [](void* context) { static_cast<Both*>(context)->alongside(); }, &both);
}

/// Has each of the pool's threads run `loop(context)` once and returns at once; false (nothing started) when the
/// pool has no threads or a batch is under way. For work that the caller hands out as it comes: the loops take it
/// and return once the caller tells them it is over; EndLoops then waits for those under way (a thread that wakes
/// after it runs nothing). `loop` must not throw.
bool BeginLoops(void (*loop)(void* context), void* context);
void EndLoops();

/// Threads that take part in a batch, the caller included (1 when the machine leaves none to spare).
std::size_t Concurrency();

/// Threads started and waiting for work (0 before the first shared batch and after Shutdown).
std::size_t RunningThreads();

/// Stops and joins the threads; the next batch starts them again.
void Shutdown();

/// Items that the main thread hands out one by one as it comes to them, to the pool's loops (BeginLoops) that take
/// them in order: the loops look a while for the next before they sleep. A wake costs the main thread more than the
/// work of one item, so it wakes one sleeping loop, and only when several items wait untaken (the loops awake are
/// behind, or all sleep); a loop that takes an item with more waiting behind it wakes the next.
template <class T>
class HandOut {
public:
    /// Items waiting untaken for which the main thread wakes a sleeping loop (it looks every so many items).
    static constexpr std::size_t group = 8;

    /// Room for `capacity` items, none handed out yet; before the loops begin.
    void Open(std::size_t capacity)
    {
        _items.assign(capacity, nullptr);
        _published.store(0, std::memory_order_relaxed);
        _next.store(0, std::memory_order_relaxed);
        _closed.store(false, std::memory_order_relaxed);
    }

    /// Hands `item` out; false when there is no room left (the caller then does its work itself).
    bool Publish(T* item) noexcept
    {
        const std::size_t at = _published.load(std::memory_order_relaxed);
        if (at >= _items.size())
            return false;
        _items[at] = item;
        _published.store(at + 1, std::memory_order_release);
        if ((at + 1) % group == 0) {
            // Against a loop going to sleep: either it sees the items or this sees it asleep.
            std::atomic_thread_fence(std::memory_order_seq_cst);
            if (_sleepers.load(std::memory_order_relaxed) > 0 &&
                at + 1 - _next.load(std::memory_order_relaxed) >= group)
                WakeOne();
        }
        return true;
    }

    /// No more items: the loops take what is handed out and return.
    void Close() noexcept
    {
        _closed.store(true, std::memory_order_release);
        _signal.fetch_add(1, std::memory_order_release);
        _signal.notify_all();
    }

    /// For a loop: the next item, waiting for it to be handed out; null once closed with none left. An index is
    /// claimed only once its item is there, so whichever loop is awake takes it.
    T* Take() noexcept
    {
        for (int round = 0;; ++round) {
            const std::uint32_t signal = _signal.load(std::memory_order_acquire);
            // Read before the items: once closed, the count of those handed out is final.
            const bool closed = _closed.load(std::memory_order_acquire);
            std::size_t index = _next.load(std::memory_order_relaxed);
            const std::size_t published = _published.load(std::memory_order_acquire);
            if (index < published) {
                if (!_next.compare_exchange_weak(index, index + 1, std::memory_order_relaxed))
                    continue;
                // More waiting than this loop takes soon: the next loop asleep takes part of it.
                if (index + 2 < published && _sleepers.load(std::memory_order_relaxed) > 0)
                    WakeOne();
                return _items[index];
            }
            if (closed)
                return nullptr;
            // The next item comes within microseconds: looked for a while before sleeping.
            if (round < lookRounds) {
                std::this_thread::yield();
                continue;
            }
            _sleepers.fetch_add(1, std::memory_order_seq_cst);
            if (_next.load(std::memory_order_seq_cst) >= _published.load(std::memory_order_seq_cst) &&
                !_closed.load(std::memory_order_seq_cst))
                _signal.wait(signal, std::memory_order_acquire);
            _sleepers.fetch_sub(1, std::memory_order_relaxed);
            round = 0;
        }
    }

private:
    static constexpr int lookRounds = 64;

    void WakeOne() noexcept
    {
        _signal.fetch_add(1, std::memory_order_release);
        _signal.notify_one();
    }

    /// Its size stays put while the loops read it.
    std::vector<T*> _items;
    std::atomic<std::size_t> _published{0};
    std::atomic<std::size_t> _next{0};
    std::atomic<bool> _closed{false};
    std::atomic<std::uint32_t> _signal{0};  ///< Bumped to wake the loops waiting for more.
    std::atomic<int> _sleepers{0};          ///< Loops asleep on `_signal`, or about to be.
};

}  // namespace Engine::WorkerPool
