#pragma once

#include "engine/base/task.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine::Detail {

enum class TimeBase : std::uint8_t { Scaled, Unscaled };
enum class WaitPhase : std::uint8_t { Update, Physics };

/// Registrations with the scheduler; the routine must be suspended (Running -> Waiting) by the caller's awaiter.
void ScheduleFrames(PromiseBase& promise, int frames) noexcept;
void ScheduleTime(PromiseBase& promise, double seconds, TimeBase base, WaitPhase phase) noexcept;
/// `test(context)` is called at every update phase until it returns true or throws (the error then reaches the
/// routine). `context` lives in the suspended frame.
void ScheduleCondition(PromiseBase& promise, bool (*test)(void*), void* context, std::exception_ptr* error) noexcept;

/// Shared by the scheduler's waits: suspends unless the routine was cancelled; resumes by throwing Cancelled when
/// it was cancelled meanwhile.
class SchedulerAwaiter {
public:
    bool await_ready() const noexcept { return false; }
    void await_resume() const
    {
        if (_promise != nullptr && _promise->cancelRequested)
            throw Cancelled();
    }

protected:
    template <class P>
    bool Begin(std::coroutine_handle<P> handle) noexcept
    {
        static_assert(std::is_base_of_v<PromiseBase, P>, "Engine waits are for Task routines");
        _promise = &handle.promise();
        return !_promise->cancelRequested;
    }

    PromiseBase* _promise = nullptr;
};

class FramesAwaiter : public SchedulerAwaiter {
public:
    explicit FramesAwaiter(int frames) noexcept : _frames(frames < 1 ? 1 : frames) {}
    template <class P>
    bool await_suspend(std::coroutine_handle<P> handle) noexcept
    {
        if (!Begin(handle))
            return false;
        ScheduleFrames(*_promise, _frames);
        return true;
    }

private:
    int _frames;
};

class TimeAwaiter : public SchedulerAwaiter {
public:
    TimeAwaiter(double seconds, TimeBase base, WaitPhase phase) noexcept
        : _seconds(seconds > 0 ? seconds : 0), _base(base), _phase(phase)
    {
        if (!(_seconds == _seconds))  // NaN waits like 0
            _seconds = 0;
    }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> handle) noexcept
    {
        if (!Begin(handle))
            return false;
        ScheduleTime(*_promise, _seconds, _base, _phase);
        return true;
    }

private:
    double _seconds;
    TimeBase _base;
    WaitPhase _phase;
};

template <class F>
class UntilAwaiter : public SchedulerAwaiter {
public:
    explicit UntilAwaiter(F predicate) : _predicate(std::move(predicate)) {}
    template <class P>
    bool await_suspend(std::coroutine_handle<P> handle)
    {
        if (!Begin(handle))
            return false;
        if (static_cast<bool>(_predicate()))
            return false;  // already true: no yield
        ScheduleCondition(*_promise, &UntilAwaiter::Test, this, &_error);
        return true;
    }
    void await_resume() const
    {
        SchedulerAwaiter::await_resume();
        if (_error)
            std::rethrow_exception(_error);
    }

private:
    static bool Test(void* self) { return static_cast<bool>(static_cast<UntilAwaiter*>(self)->_predicate()); }

    F _predicate;
    std::exception_ptr _error;
};

template <class T>
using ResultSlot = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

/// Awaits `task` and stores its result in `*out`, which must outlive this routine unless it is cancelled (a
/// cancelled capture writes nothing).
template <class T>
Task<> CaptureInto(Task<T> task, std::optional<ResultSlot<T>>* out)
{
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        out->emplace();
    } else {
        out->emplace(co_await std::move(task));
    }
}

/// Awaits each in order; see Wait::All.
Task<> AllOf(std::vector<Task<>> tasks);

}  // namespace Engine::Detail

/// What a routine can wait for. A wait of 0 (or less, or NaN) still suspends and resumes on the next frame (or
/// physics step); a cancelled routine's wait throws Cancelled instead of suspending.
namespace Engine::Wait {

/// Resumes in the update phase `count` frames from now (at least 1).
inline Detail::FramesAwaiter Frames(int count) noexcept
{
    return Detail::FramesAwaiter(count);
}
inline Detail::FramesAwaiter NextFrame() noexcept
{
    return Detail::FramesAwaiter(1);
}

/// Scaled time (stops while the time scale is 0), resumed at the update phase.
inline Detail::TimeAwaiter Seconds(double seconds) noexcept
{
    return {seconds, Detail::TimeBase::Scaled, Detail::WaitPhase::Update};
}
inline Detail::TimeAwaiter Milliseconds(double milliseconds) noexcept
{
    return Seconds(milliseconds / 1000.0);
}
inline Detail::TimeAwaiter SecondsUnscaled(double seconds) noexcept
{
    return {seconds, Detail::TimeBase::Unscaled, Detail::WaitPhase::Update};
}
inline Detail::TimeAwaiter MillisecondsUnscaled(double milliseconds) noexcept
{
    return SecondsUnscaled(milliseconds / 1000.0);
}

/// The same, resumed inside a physics step (after that step's simulation).
inline Detail::TimeAwaiter SecondsAtPhysicsStep(double seconds) noexcept
{
    return {seconds, Detail::TimeBase::Scaled, Detail::WaitPhase::Physics};
}
inline Detail::TimeAwaiter MillisecondsAtPhysicsStep(double milliseconds) noexcept
{
    return SecondsAtPhysicsStep(milliseconds / 1000.0);
}
inline Detail::TimeAwaiter SecondsUnscaledAtPhysicsStep(double seconds) noexcept
{
    return {seconds, Detail::TimeBase::Unscaled, Detail::WaitPhase::Physics};
}
inline Detail::TimeAwaiter MillisecondsUnscaledAtPhysicsStep(double milliseconds) noexcept
{
    return SecondsUnscaledAtPhysicsStep(milliseconds / 1000.0);
}
/// The next physics step.
inline Detail::TimeAwaiter NextPhysicsStep() noexcept
{
    return SecondsAtPhysicsStep(0);
}

/// Resumes at the first update phase where `predicate()` is true; does not suspend when it is true already.
/// The predicate is kept in the waiting frame, so it may capture the routine's locals by reference.
template <class F>
    requires std::is_invocable_v<F&>
Detail::UntilAwaiter<std::decay_t<F>> Until(F&& predicate)
{
    return Detail::UntilAwaiter<std::decay_t<F>>(std::forward<F>(predicate));
}

/// Waits for every task and gives their results in order (a void task gives std::monostate). When one fails, the
/// rest are still awaited and the first error (in order) is thrown; further errors are logged. When the waiting
/// routine is cancelled, all of them are cancelled.
template <class... T>
Task<std::tuple<Detail::ResultSlot<T>...>> All(Task<T>... tasks)
{
    std::tuple<std::optional<Detail::ResultSlot<T>>...> results;
    std::vector<Task<>> waits;
    waits.reserve(sizeof...(T));
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (waits.push_back(Detail::CaptureInto(std::move(tasks), &std::get<I>(results))), ...);
    }(std::index_sequence_for<T...>{});
    co_await Detail::AllOf(std::move(waits));
    co_return std::apply([](auto&... slot) { return std::tuple<Detail::ResultSlot<T>...>{std::move(*slot)...}; },
                         results);
}

template <class T>
Task<std::vector<T>> All(std::vector<Task<T>> tasks)
{
    std::vector<std::optional<T>> results(tasks.size());
    std::vector<Task<>> waits;
    waits.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i)
        waits.push_back(Detail::CaptureInto(std::move(tasks[i]), &results[i]));
    co_await Detail::AllOf(std::move(waits));
    std::vector<T> values;
    values.reserve(results.size());
    for (std::optional<T>& result : results)
        values.push_back(std::move(*result));
    co_return values;
}

Task<> All(std::vector<Task<>> tasks);

}  // namespace Engine::Wait
