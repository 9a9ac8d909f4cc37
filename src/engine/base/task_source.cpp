#include "engine/base/task_source.h"

namespace Engine::Detail {
namespace task_source_waits {

/// Every linked wait, in the order the routines began waiting. Main thread only, like the routines.
SourceWait* first = nullptr;
SourceWait* last = nullptr;
std::size_t count = 0;

void WithdrawPromise(PromiseBase& promise) noexcept
{
    if (promise.waitContext != nullptr)
        Withdraw(*static_cast<SourceWait*>(promise.waitContext));
}

}  // namespace task_source_waits

SourceState::~SourceState()
{
    // Waiting frames hold this state, so none can be linked now; unlink defensively rather than dangle.
    while (_first != nullptr)
        Withdraw(*_first);
}

bool SourceState::Suspend(SourceWait& wait, PromiseBase& promise) noexcept
{
    wait.promise = &promise;
    if (IsDone() || promise.cancelRequested)
        return false;
    wait.source = this;
    wait.previous = _last;
    wait.next = nullptr;
    (_last != nullptr ? _last->next : _first) = &wait;
    _last = &wait;

    namespace all = task_source_waits;
    wait.previousAll = all::last;
    wait.nextAll = nullptr;
    (all::last != nullptr ? all::last->nextAll : all::first) = &wait;
    all::last = &wait;
    ++all::count;

    promise.state = RoutineState::Waiting;
    promise.unschedule = &task_source_waits::WithdrawPromise;
    promise.waitContext = &wait;
    ++promise.waitSerial;
    return true;
}

void Withdraw(SourceWait& wait) noexcept
{
    SourceState* source = wait.source;
    if (source == nullptr)
        return;
    (wait.previous != nullptr ? wait.previous->next : source->_first) = wait.next;
    (wait.next != nullptr ? wait.next->previous : source->_last) = wait.previous;

    namespace all = task_source_waits;
    (wait.previousAll != nullptr ? wait.previousAll->nextAll : all::first) = wait.nextAll;
    (wait.nextAll != nullptr ? wait.nextAll->previousAll : all::last) = wait.previousAll;
    --all::count;

    wait.source = nullptr;
    wait.previous = wait.next = wait.previousAll = wait.nextAll = nullptr;
    if (wait.promise != nullptr && wait.promise->waitContext == &wait)
        wait.promise->waitContext = nullptr;
}

bool SourceState::Complete(SourceOutcome outcome, std::exception_ptr error) noexcept
{
    if (IsDone())
        return false;
    _outcome = outcome;
    _error = std::move(error);
    // Queued in the order they began waiting; each resumes later, from the ready queue.
    while (_first != nullptr) {
        PromiseBase& promise = *_first->promise;
        Withdraw(*_first);
        QueueReady(promise);
    }
    return true;
}

void SourceState::ThrowUnlessValue() const
{
    switch (_outcome) {
        case SourceOutcome::Value:
            return;
        case SourceOutcome::Error:
            std::rethrow_exception(_error);
        case SourceOutcome::Cancelled:
            throw Cancelled();
        case SourceOutcome::Pending:
            break;
    }
    throw std::logic_error("a task source resumed its routine before it was set");
}

bool CancelSourceWaits() noexcept
{
    namespace all = task_source_waits;
    const bool any = all::first != nullptr;
    while (all::first != nullptr) {
        SourceWait& wait = *all::first;
        PromiseBase& promise = *wait.promise;
        CancelRoutine(promise);     // withdraws the wait and queues the routine
        if (all::first == &wait) {  // already cancelled, so left as it was: never loop on it
            Withdraw(wait);
            QueueReady(promise);
        }
    }
    return any;
}

std::size_t SourceWaitCount() noexcept
{
    return task_source_waits::count;
}

}  // namespace Engine::Detail
