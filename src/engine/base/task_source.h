#pragma once

#include "engine/base/task.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine {
namespace Detail {

class SourceState;

/// One routine suspended on a source. It lives in the suspended frame and is linked into its source and into the
/// list of every source wait, which the process reset walks.
struct SourceWait {
    SourceState* source = nullptr;
    PromiseBase* promise = nullptr;
    SourceWait* previous = nullptr;
    SourceWait* next = nullptr;
    SourceWait* previousAll = nullptr;
    SourceWait* nextAll = nullptr;
};

enum class SourceOutcome : std::uint8_t { Pending, Value, Error, Cancelled };

/// What a source shares with its tasks. Each awaiting frame holds it, so it outlives every wait linked into it.
class SourceState {
public:
    SourceState() noexcept = default;
    SourceState(const SourceState&) = delete;
    SourceState& operator=(const SourceState&) = delete;
    ~SourceState();

    bool IsDone() const noexcept { return _outcome != SourceOutcome::Pending; }
    /// Records the outcome and puts every waiting routine in the ready queue; false when it was done already.
    bool Complete(SourceOutcome outcome, std::exception_ptr error) noexcept;
    /// Links `wait` and suspends the routine; false (do not suspend) when done already or the routine is cancelled.
    bool Suspend(SourceWait& wait, PromiseBase& promise) noexcept;
    /// Throws the error or Cancelled that the source ended with; returns for a value.
    void ThrowUnlessValue() const;

private:
    friend void Withdraw(SourceWait& wait) noexcept;

    SourceWait* _first = nullptr;
    SourceWait* _last = nullptr;
    std::exception_ptr _error;
    SourceOutcome _outcome = SourceOutcome::Pending;
};

/// Unlinks a wait from its source and from the list of all waits; nothing when it is not linked.
void Withdraw(SourceWait& wait) noexcept;
/// Cancels every routine waiting on any source (the process reset); true when there was one.
bool CancelSourceWaits() noexcept;
std::size_t SourceWaitCount() noexcept;

template <class T>
class SourceValue : public SourceState {
public:
    std::optional<T> value;
};
template <>
class SourceValue<void> : public SourceState {};

class SourceAwaiter {
public:
    explicit SourceAwaiter(SourceState& source) noexcept : _source(source) {}
    SourceAwaiter(const SourceAwaiter&) = delete;
    SourceAwaiter& operator=(const SourceAwaiter&) = delete;
    ~SourceAwaiter() { Withdraw(_wait); }

    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> handle) noexcept
    {
        static_assert(std::is_base_of_v<PromiseBase, P>, "Engine waits are for Task routines");
        return _source.Suspend(_wait, handle.promise());
    }
    void await_resume() const
    {
        if (_wait.promise != nullptr && _wait.promise->cancelRequested)
            throw Cancelled();
        _source.ThrowUnlessValue();
    }

private:
    SourceState& _source;
    SourceWait _wait;
};

template <class T>
Task<T> AwaitSource(std::shared_ptr<SourceValue<T>> source)
{
    co_await SourceAwaiter(*source);
    if constexpr (!std::is_void_v<T>)
        co_return *source->value;
}

}  // namespace Detail

/// A result that code outside a routine delivers: routines await `GetTask()`, and whoever holds the source ends
/// them with SetResult, SetError or SetCancelled. Only the first of these counts; later ones return false.
///
/// Awaiters never resume inside the Set call, only from the ready queue on the main loop. Each GetTask makes its own
/// Task, so any number of routines may await one source; each receives a copy of the result (hence a copyable T),
/// and a Task taken after the end finishes at once. Cancelling an awaiting routine withdraws it from the source.
/// Dropping a source that was never set cancels its awaiters, so nothing waits forever; the process reset ends them
/// too. Pitfall: a routine pins its object's memory, so a source kept in that object is not dropped by disposing
/// it while the routine awaits the source: set or cancel it when the object goes.
/// Main thread only, like every routine; from another thread, complete it through MainThread::Post. Move-only.
template <class T = void>
class TaskSource {
    static_assert(std::is_void_v<T> || (std::is_object_v<T> && std::copy_constructible<T>),
                  "A task source hands every awaiter a copy of its result: T must be void or a copyable value");

public:
    using Result = T;

    TaskSource() : _source(std::make_shared<Detail::SourceValue<T>>()) {}
    TaskSource(TaskSource&& other) noexcept = default;
    TaskSource& operator=(TaskSource&& other) noexcept
    {
        if (this != &other) {
            Abandon();
            _source = std::move(other._source);
        }
        return *this;
    }
    TaskSource(const TaskSource&) = delete;
    TaskSource& operator=(const TaskSource&) = delete;
    ~TaskSource() { Abandon(); }

    /// A routine that ends with the source's outcome. Throws std::logic_error on a moved-from source.
    Task<T> GetTask() const
    {
        if (!_source)
            throw std::logic_error("a moved-from task source has no task");
        return Detail::AwaitSource<T>(_source);
    }

    template <class U = T>
        requires(!std::is_void_v<T> && std::constructible_from<T, U &&>)
    bool SetResult(U&& value)
    {
        if (!_source || _source->IsDone())
            return false;
        _source->value.emplace(std::forward<U>(value));
        return _source->Complete(Detail::SourceOutcome::Value, nullptr);
    }
    bool SetResult()
        requires std::is_void_v<T>
    {
        return _source && _source->Complete(Detail::SourceOutcome::Value, nullptr);
    }
    /// Awaiters rethrow `error`. Throws std::invalid_argument for an empty one.
    bool SetError(std::exception_ptr error)
    {
        if (!error)
            throw std::invalid_argument("a task source needs an error to fail with");
        return _source && _source->Complete(Detail::SourceOutcome::Error, std::move(error));
    }
    /// Awaiters receive Cancelled.
    bool SetCancelled() noexcept { return _source && _source->Complete(Detail::SourceOutcome::Cancelled, nullptr); }

    /// True once set in any way; false for a moved-from source.
    bool IsDone() const noexcept { return _source && _source->IsDone(); }

private:
    void Abandon() noexcept
    {
        if (_source)
            _source->Complete(Detail::SourceOutcome::Cancelled, nullptr);
    }

    std::shared_ptr<Detail::SourceValue<T>> _source;
};

}  // namespace Engine
