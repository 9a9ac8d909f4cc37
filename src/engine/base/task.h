#pragma once

#include "engine/base/object.h"

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine {

/// What a cancelled routine's wait throws, and what its awaiter receives. Not an error: it is never logged.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override;
};

template <class T = void>
class Task;

namespace Detail {

enum class RoutineState : std::uint8_t {
    Running,       ///< On the stack now.
    Waiting,       ///< Registered with the scheduler or a task source.
    AwaitingTask,  ///< Suspended on another routine, which resumes it by way of the ready queue.
    Queued,        ///< In the scheduler's ready queue.
    Done,
};

void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

class PromiseBase;
template <class T, class... Args>
class CheckedPromise;
/// Ends a routine at its final suspension: queues its awaiter, logs an error nobody will see, frees a detached frame.
void FinishRoutine(PromiseBase& promise) noexcept;
void CancelRoutine(PromiseBase& promise) noexcept;
/// Logs an error that no one awaited (Cancelled is not logged).
void ReportUnobservedError(const PromiseBase& promise) noexcept;
/// Puts a suspended routine in the ready queue; it resumes in the next drain on the main loop.
void QueueReady(PromiseBase& promise) noexcept;
/// Ends one await of `child` by `parent`: unlinks them, and frees the child's frame when no Task holds it any more.
void ReleaseAwaited(PromiseBase* child, PromiseBase* parent) noexcept;

/// Checks the declared parameters of a Task coroutine (see the traits at the end of this file).
template <class T>
constexpr std::string_view TypeNameOf()
{
    return __PRETTY_FUNCTION__;
}
template <class T>
inline constexpr bool IsClosure = TypeNameOf<std::remove_cvref_t<T>>().find("(lambda at ") != std::string_view::npos;

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) noexcept
    {
        FinishRoutine(handle.promise());
    }
    void await_resume() const noexcept {}
};

/// The state of one routine, shared by all result types. Frames come from a recycling pool.
class PromiseBase {
public:
    PromiseBase() noexcept = default;
    /// A member coroutine of an Object receives the object first: its memory is pinned until the routine ends.
    template <class First, class... Rest>
    explicit PromiseBase(First& first, Rest&...) noexcept
    {
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<First>>) {
            ownerAnchor = first.AnchorOf();
            pin = Pin(first);
        }
    }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    static void* operator new(std::size_t size) { return AllocateFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FreeFrame(frame, size); }

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    bool IsDone() const noexcept { return state == RoutineState::Done; }
    bool IsCancelRequested() const noexcept { return cancelRequested; }
    /// True when the routine ended by Cancelled.
    bool EndedCancelled() const noexcept;

    // Owned by the routine machinery in task.cpp, scheduler.cpp and the awaiters; nobody else touches these.
    std::coroutine_handle<> handle;
    PromiseBase* continuation = nullptr;  ///< The routine awaiting this one.
    PromiseBase* awaited = nullptr;       ///< The routine this one awaits.
    std::shared_ptr<Anchor> ownerAnchor;  ///< The object of a member coroutine; tells whether it still lives.
    Pin pin;                              ///< Keeps that object's memory until the routine ends.
    std::exception_ptr error;
    void (*unschedule)(PromiseBase&) noexcept = nullptr;  ///< Withdraws the current wait, for cancelling.
    void* waitContext = nullptr;
    std::uint64_t waitSerial = 0;  ///< Bumped at every wait, so a stale registration is recognised.
    RoutineState state = RoutineState::Running;
    bool cancelRequested = false;
    bool hasHandle = true;  ///< A Task still refers to the frame; otherwise the frame frees itself at the end.
    bool errorSeen = false;
};

template <class T>
class Promise : public PromiseBase {
public:
    Promise() noexcept = default;
    template <class First, class... Rest>
    explicit Promise(First& first, Rest&... rest) noexcept : PromiseBase(first, rest...)
    {}
    template <class U>
        requires std::convertible_to<U&&, T>
    void return_value(U&& value)
    {
        result.emplace(std::forward<U>(value));
    }
    T TakeResult()
    {
        if (error) {
            errorSeen = true;
            std::rethrow_exception(error);
        }
        return std::move(*result);
    }

    std::optional<T> result;
};

template <>
class Promise<void> : public PromiseBase {
public:
    Promise() noexcept = default;
    template <class First, class... Rest>
    explicit Promise(First& first, Rest&... rest) noexcept : PromiseBase(first, rest...)
    {}
    void return_void() const noexcept {}
    void TakeResult()
    {
        if (error) {
            errorSeen = true;
            std::rethrow_exception(error);
        }
    }
};

/// Awaits one routine. A finished one is taken without suspending; otherwise the awaiter resumes from the ready queue
/// on the main loop, never inside the call that finished the routine. A cancelled awaiter throws Cancelled.
template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(Promise<T>* child) noexcept : _child(child) {}

    bool await_ready() const noexcept { return false; }
    template <class P>
        requires std::is_base_of_v<PromiseBase, P>
    bool await_suspend(std::coroutine_handle<P> handle) noexcept
    {
        _parent = &handle.promise();
        if (_child == nullptr || _child->IsDone() || _parent->cancelRequested)
            return false;
        _child->continuation = _parent;
        _parent->awaited = _child;
        _parent->state = RoutineState::AwaitingTask;
        return true;
    }
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    /// The awaited routine may have been let go while it was awaited: its frame is then freed here.
    ~TaskAwaiter() { ReleaseAwaited(_child, _parent); }

    T await_resume()
    {
        if (_parent != nullptr) {
            _parent->awaited = nullptr;
            if (_parent->cancelRequested) {
                if (_child != nullptr && !_child->IsDone())
                    CancelRoutine(*_child);
                else if (_child != nullptr)
                    _child->errorSeen = true;
                throw Cancelled();
            }
        }
        if (_child == nullptr)
            throw std::logic_error("awaiting an empty task");
        return _child->TakeResult();
    }

private:
    Promise<T>* _child;
    PromiseBase* _parent = nullptr;
};

template <class T>
struct IsSpan : std::false_type {};
template <class E, std::size_t N>
struct IsSpan<std::span<E, N>> : std::true_type {};

template <class T>
inline constexpr bool IsView =
    std::is_same_v<std::remove_cvref_t<T>, std::string_view> ||
    std::is_same_v<std::remove_cvref_t<T>, std::wstring_view> ||
    std::is_same_v<std::remove_cvref_t<T>, std::u8string_view> ||
    std::is_same_v<std::remove_cvref_t<T>, std::u16string_view> ||
    std::is_same_v<std::remove_cvref_t<T>, std::u32string_view> || IsSpan<std::remove_cvref_t<T>>::value;

/// A parameter that a suspended routine may outlive.
template <class T>
inline constexpr bool IsUnsafeParameter = std::is_reference_v<T> || IsView<T> || IsClosure<T>;

/// The first parameter may be the implicit object of a member coroutine: an Object (pinned), or a closure (a
/// coroutine lambda; whether it captures can only be seen once its type is complete, so the promise checks that).
/// Closures are tested first: inside its own body a closure type is still incomplete.
template <class T>
struct IsClosureTrait : std::bool_constant<IsClosure<T>> {};
template <class T>
inline constexpr bool IsAcceptedObjectParameter =
    std::is_lvalue_reference_v<T> &&
    std::disjunction_v<IsClosureTrait<T>, std::is_base_of<Object, std::remove_cvref_t<T>>>;

template <class... Args>
struct ParametersAreSafe : std::true_type {};
template <class First, class... Rest>
struct ParametersAreSafe<First, Rest...>
    : std::bool_constant<(IsAcceptedObjectParameter<First> || !IsUnsafeParameter<First>) &&
                         (!IsUnsafeParameter<Rest> && ...)> {};

}  // namespace Detail

/// A routine: a C++20 coroutine that runs at once up to its first real wait, then resumes on the main loop.
///
/// Owns its coroutine frame together with the running routine: dropping a Task (or calling Forget) lets the routine
/// run on to its end, and an error it ends with is then logged. A Task outlives the object whose member it runs;
/// that object's memory stays valid until the routine ends, but it may be dead (its Refs read null), so test
/// handles after a wait. Parameters are taken by value: references, string views, spans and lambdas with captures
/// are refused at compile time, since the caller's values may be gone when the routine resumes. Member coroutines
/// are allowed on Engine::Object only. Main thread only; move-only; awaited at most once.
template <class T>
class [[nodiscard]] Task {
public:
    using Result = T;

    Task() noexcept = default;
    Task(Task&& other) noexcept : _promise(std::exchange(other._promise, nullptr)) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            Release();
            _promise = std::exchange(other._promise, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    /// False for a default-constructed or moved-from Task.
    bool IsValid() const noexcept { return _promise != nullptr; }
    bool IsDone() const noexcept { return _promise != nullptr && _promise->IsDone(); }
    /// Ended by cancellation.
    bool IsCancelled() const noexcept { return IsDone() && _promise->EndedCancelled(); }
    /// Ended with an error other than cancellation.
    bool IsFaulted() const noexcept { return IsDone() && _promise->error && !_promise->EndedCancelled(); }

    /// Asks the routine to stop: its current or next wait throws Cancelled, which unwinds it (a routine awaiting
    /// another cancels that one too). It never resumes inside this call, only later on the main loop.
    /// Does nothing once the routine has ended.
    void Cancel() noexcept
    {
        if (_promise != nullptr)
            Detail::CancelRoutine(*_promise);
    }

    /// Lets the routine run on unobserved; an error it ends with is logged.
    void Forget() noexcept { Release(); }

    /// For a finished routine: its result, or its error rethrown. Throws std::logic_error while it runs.
    T GetResult()
    {
        if (!IsDone())
            throw std::logic_error("the task has not finished");
        return _promise->TakeResult();
    }

    Detail::TaskAwaiter<T> operator co_await() & noexcept { return Detail::TaskAwaiter<T>(_promise); }
    Detail::TaskAwaiter<T> operator co_await() && noexcept { return Detail::TaskAwaiter<T>(_promise); }

private:
    template <class, class...>
    friend class Detail::CheckedPromise;
    explicit Task(Detail::Promise<T>* promise) noexcept : _promise(promise) {}

    void Release() noexcept
    {
        Detail::Promise<T>* promise = std::exchange(_promise, nullptr);
        if (promise == nullptr)
            return;
        promise->hasHandle = false;
        if (!promise->IsDone() || promise->continuation != nullptr)
            return;  // runs on and frees its frame at the end, or its awaiter frees it
        if (promise->error && !promise->errorSeen)
            Detail::ReportUnobservedError(*promise);
        promise->handle.destroy();
    }

    Detail::Promise<T>* _promise = nullptr;
};

namespace Detail {

template <class... Args>
struct FirstOf {
    using type = void;
};
template <class First, class... Rest>
struct FirstOf<First, Rest...> {
    using type = std::remove_cvref_t<First>;
};

/// The promise that the traits below select: Promise<T>, plus the checks that need complete types. A closure type
/// is complete only after its body, and this function's body is compiled at the end of the file.
template <class T, class... Args>
class CheckedPromise final : public Promise<T> {
public:
    CheckedPromise() noexcept = default;
    template <class First, class... Rest>
    explicit CheckedPromise(First& first, Rest&... rest) noexcept : Promise<T>(first, rest...)
    {}

    Task<T> get_return_object() noexcept
    {
        using First = typename FirstOf<Args...>::type;
        if constexpr (!std::is_void_v<First>)
            if constexpr (IsClosure<First>)
                static_assert(std::is_empty_v<First>,
                              "A coroutine lambda must not capture: its captures may be gone "
                              "when it resumes. Pass values as parameters instead.");
        this->handle = std::coroutine_handle<CheckedPromise>::from_promise(*this);
        return Task<T>(static_cast<Promise<T>*>(this));
    }
};

}  // namespace Detail

}  // namespace Engine

/// Every Task coroutine passes through here: its declared parameters are checked at compile time.
template <class T, class... Args>
struct std::coroutine_traits<Engine::Task<T>, Args...> {
    static_assert(Engine::Detail::ParametersAreSafe<Args...>::value,
                  "A Task coroutine must take its parameters by value: references, string views, spans and lambda "
                  "closures may be gone when it resumes (member coroutines are allowed on Engine::Object only, and "
                  "coroutine lambdas must not capture).");
    using promise_type = Engine::Detail::CheckedPromise<T, Args...>;
};

#include "engine/base/scheduler.h"
#include "engine/base/wait.h"
