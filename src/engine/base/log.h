#pragma once

#include <fmt/core.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace Engine {

class Object;

enum class LogLevel : std::uint8_t { Info, Warning, Error, Exception };

/// The one logger. Every line has a level and a tag (the subsystem or class, e.g. "net", "Korvane.Inventory").
/// Safe to call from any thread.
namespace Log {

void Write(LogLevel level, std::string_view tag, std::string_view text);

template <class... Args>
void Info(std::string_view tag, fmt::format_string<Args...> format, Args&&... args)
{
    Write(LogLevel::Info, tag, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(std::string_view tag, fmt::format_string<Args...> format, Args&&... args)
{
    Write(LogLevel::Warning, tag, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(std::string_view tag, fmt::format_string<Args...> format, Args&&... args)
{
    Write(LogLevel::Error, tag, fmt::format(format, std::forward<Args>(args)...));
}

/// Logs the exception being handled (call inside a catch block) at level Exception, tagged with the context's
/// DebugName() while it lives, and saying where it was caught. `context` may be null; a disposed context is named
/// by its id only. The context's memory must still be valid.
void Exception(const Object* context, std::string_view where) noexcept;
void Exception(const std::exception_ptr& error, const Object* context, std::string_view where) noexcept;
/// What an exception says, also for ones not derived from std::exception.
std::string Describe(const std::exception_ptr& error);

/// Receives every line. Listeners run synchronously on the thread that logged, one at a time under the logger's
/// lock: keep them short, never block in them, and hand work to the main thread with MainThread::Post.
/// A line logged from inside a listener is written but not delivered again.
using Listener = std::function<void(LogLevel level, std::string_view tag, std::string_view text)>;
using ListenerId = std::uint64_t;
ListenerId AddListener(Listener listener);
/// Once this returns, the listener never runs again (a delivery on another thread is waited for).
void RemoveListener(ListenerId id);

/// Besides the console, writes lines to <folder>/<name>.info.<extension> (information), .warn.<extension>
/// (warnings) and .err.<extension> (errors and exceptions). The folder is created. Returns false, having logged
/// why, when a file cannot be opened. Opening again replaces the previous files.
bool OpenFiles(const std::string& folder, const std::string& name, const std::string& extension = "log");
void CloseFiles();

namespace Detail {
/// A listener that the process reset keeps (every other one is removed by it). For the test harness.
ListenerId AddPersistentListener(Listener listener);
}  // namespace Detail

/// Console output on or off (on by default; the process reset turns it back on).
void SetConsoleEnabled(bool enabled);

}  // namespace Log

/// Lets a repeated line through at most `burst` times per `periodSeconds` (measured on the installed clock) and
/// counts the rest, so a flood of bad packets cannot flood the log. Thread-safe.
class LogRateLimit {
public:
    explicit LogRateLimit(double periodSeconds = 1.0, int burst = 5) : _period(periodSeconds), _burst(burst) {}

    /// True when a line may be written now; `suppressed` receives how many were refused since the last one allowed.
    bool Allow(int& suppressed);
    bool Allow()
    {
        int suppressed = 0;
        return Allow(suppressed);
    }

    template <class... Args>
    void Warning(std::string_view tag, fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Warning, tag, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void Error(std::string_view tag, fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Error, tag, fmt::format(format, std::forward<Args>(args)...));
    }

private:
    void Write(LogLevel level, std::string_view tag, std::string text);

    std::mutex _mutex;
    double _period;
    int _burst;
    double _windowStart = -1.0;
    int _inWindow = 0;
    int _suppressed = 0;
};

}  // namespace Engine
