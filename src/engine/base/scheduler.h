#pragma once

#include <cstddef>
#include <functional>

/// Resumes waiting routines. The frame loop drives it; tests step it by hand. Main thread only, except Post.
namespace Engine::Scheduler {

/// Once per frame, after the updates: work posted from other threads, then routines whose frame count is reached,
/// whose scaled or unscaled time has come, whose condition holds, and finally everything in the ready queue
/// (finished awaits, cancellations), drained until it is empty.
void RunUpdatePhase();
/// Once per physics step, inside it: routines waiting for physics time, then the ready queue.
void RunPhysicsPhase();
/// Resumes what is in the ready queue now; both phases end with this.
void DrainReady();

/// Routines suspended at a scheduler wait or on a task source, or queued (diagnostics and tests).
std::size_t WaitingCount();
/// Cancels every waiting routine and runs each to its end, so that its frame, locals and pins are released: the
/// end of the process, once its scenes are gone, and the process reset.
void CancelAllWaiting();

}  // namespace Engine::Scheduler

namespace Engine::MainThread {

/// Runs `work` on the main thread at the start of the next update phase. Safe from any thread. An exception from it
/// is logged. Work posted after the process reset began is dropped with the reset.
void Post(std::function<void()> work);
/// True on the thread that runs the frame loop (the one that first used the engine, or the one bound last).
bool IsCurrent() noexcept;
void BindToCurrentThread() noexcept;

}  // namespace Engine::MainThread
