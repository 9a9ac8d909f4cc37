#pragma once

#include <cstddef>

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

}  // namespace Engine::WorkerPool
