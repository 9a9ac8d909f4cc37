/*
 * Recycles the memory of coroutine frames, ends and cancels routines, and gathers the errors of
 * several tasks. A finished frame may still be held by a Task, by an awaiting routine or by both,
 * and the last to let go destroys it. Ending and cancelling wake routines through QueueReady,
 * never on the caller's stack.
 */
#include "engine/base/task.h"

#include "engine/base/log.h"
#include "engine/base/wait.h"

#include <array>
#include <new>

namespace Engine {
namespace task_frames {

// Frames are recycled by size class, so that starting and ending routines costs no allocation once warm. Under the
// sanitizers every frame is a plain allocation, so that a use after free is caught.
constexpr std::size_t Granule = 64;
// Pooled blocks go up to 32 * 64 = 2048 bytes; larger frames are plain allocations.
constexpr std::size_t ClassCount = 32;

struct FreeFrame {
    FreeFrame* next;
};

struct Pool {
    std::array<FreeFrame*, ClassCount> heads{};
    ~Pool()
    {
        for (FreeFrame* head : heads)
            while (head != nullptr)
                ::operator delete(std::exchange(head, head->next));
    }
};

// One pool per thread needs no lock; a frame joins the pool of the thread that frees it.
thread_local Pool pool;

// Sizes 1 to 64 give class 0, 65 gives 1 and 2048 gives 31.
std::size_t ClassOf(std::size_t size)
{
    return (size + Granule - 1) / Granule - 1;
}

// The error must not be null, as rethrowing a null pointer is undefined.
bool IsCancellation(const std::exception_ptr& error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace task_frames

const char* Cancelled::what() const noexcept
{
    return "the routine was cancelled";
}

namespace Detail {

void* AllocateFrame(std::size_t size)
{
#ifndef DRAVEL_SANITIZE
    const std::size_t sizeClass = task_frames::ClassOf(size);
    if (sizeClass < task_frames::ClassCount) {
        task_frames::FreeFrame*& head = task_frames::pool.heads[sizeClass];
        if (head != nullptr)
            return std::exchange(head, head->next);
        // Allocates the whole class, 128 bytes for a 100-byte frame, so the block fits whatever
        // later frame of that class reuses it.
        return ::operator new((sizeClass + 1) * task_frames::Granule);
    }
#endif
    return ::operator new(size);
}

void FreeFrame(void* frame, std::size_t size) noexcept
{
#ifndef DRAVEL_SANITIZE
    const std::size_t sizeClass = task_frames::ClassOf(size);
    if (sizeClass < task_frames::ClassCount) {
        auto* node = static_cast<task_frames::FreeFrame*>(frame);
        node->next = task_frames::pool.heads[sizeClass];
        task_frames::pool.heads[sizeClass] = node;
        return;
    }
#endif
    ::operator delete(frame);
}

bool PromiseBase::EndedCancelled() const noexcept
{
    return error && task_frames::IsCancellation(error);
}

void ReportUnobservedError(const PromiseBase& promise) noexcept
{
    if (!promise.error || promise.EndedCancelled())
        return;
    // An anchor without an object means the owner is destroyed, and its instanceId is what can
    // still be logged. No anchor at all means there was no owner.
    const Object* owner = promise.ownerAnchor ? promise.ownerAnchor->object : nullptr;
    if (owner != nullptr || !promise.ownerAnchor)
        Log::Exception(promise.error, owner, "a routine that nobody awaited");
    else
        Log::Exception(
            promise.error, nullptr,
            fmt::format("a routine of destroyed object #{} that nobody awaited", promise.ownerAnchor->instanceId));
}

void FinishRoutine(PromiseBase& promise) noexcept
{
    // The pin goes last: freeing the object may end the Task that holds this frame.
    Pin pin = std::move(promise.pin);
    promise.state = RoutineState::Done;
    promise.unschedule = nullptr;
    if (promise.continuation != nullptr) {
        // The awaiter still has to read the result, so the frame stays; ReleaseAwaited frees it if
        // no Task holds it by then.
        QueueReady(*promise.continuation);
        return;
    }
    if (!promise.hasHandle) {
        ReportUnobservedError(promise);
        promise.handle.destroy();
    }
}

void ReleaseAwaited(PromiseBase* child, PromiseBase* parent) noexcept
{
    if (child == nullptr || parent == nullptr || child->continuation != parent)
        return;
    child->continuation = nullptr;
    if (child->IsDone() && !child->hasHandle) {
        if (!child->errorSeen)
            ReportUnobservedError(*child);
        child->handle.destroy();
    }
}

void CancelRoutine(PromiseBase& promise) noexcept
{
    if (promise.state == RoutineState::Done || promise.cancelRequested)
        return;
    promise.cancelRequested = true;
    switch (promise.state) {
        case RoutineState::Waiting:
            if (promise.unschedule != nullptr)
                promise.unschedule(promise);
            promise.unschedule = nullptr;
            ++promise.waitSerial;
            QueueReady(promise);
            break;
        // The outer routine only gets its flag set; the innermost wait is the one queued, and each
        // awaiter wakes in turn as the routine it awaits ends.
        case RoutineState::AwaitingTask:
            if (promise.awaited != nullptr)
                CancelRoutine(*promise.awaited);
            break;
        case RoutineState::Running:
        case RoutineState::Queued:
        case RoutineState::Done:
            break;
    }
}

Task<> AllOf(std::vector<Task<>> tasks)
{
    std::exception_ptr first;
    // The tasks are already running, so waits of 1, 3 and 2 s take about 3 s in all. A failure
    // does not end the loop, and the error kept is the first in list order. If this routine is
    // cancelled, each remaining unfinished task is cancelled as the loop reaches it.
    for (Task<>& task : tasks) {
        std::exception_ptr error;
        try {
            co_await task;
        } catch (...) {
            error = std::current_exception();
        }
        if (!error)
            continue;
        if (!first)
            first = error;
        else if (!task_frames::IsCancellation(error))
            Log::Exception(error, nullptr, "one of several awaited routines");
    }
    if (first)
        std::rethrow_exception(first);
}

}  // namespace Detail

Task<> Wait::All(std::vector<Task<>> tasks)
{
    return Detail::AllOf(std::move(tasks));
}

}  // namespace Engine
