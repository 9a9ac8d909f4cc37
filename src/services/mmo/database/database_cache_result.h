#pragma once

#include <coroutine>
#include <utility>

namespace Korvane {

/// The answer of a cache look-up: the entry, or the miss (HasValue false and T's empty value).
template <class T>
struct DatabaseCacheResult {
    bool HasValue = false;
    T Value{};

    DatabaseCacheResult() = default;
    DatabaseCacheResult(T value) : HasValue(true), Value(std::move(value)) {}  // NOLINT(google-explicit-constructor)
};

/// A result that is complete when it is handed out. It can be awaited inside a routine (it never suspends) or read at
/// once with Get; it touches no scheduler, so any thread may make and read it.
template <class T>
class CompletedResult {
public:
    CompletedResult(T value) : _value(std::move(value)) {}  // NOLINT(google-explicit-constructor)

    const T& Get() const& { return _value; }
    T Get() && { return std::move(_value); }

    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    T await_resume() { return std::move(_value); }

private:
    T _value;
};

}  // namespace Korvane
