/*
 * Sends each log line to the console, to one of three level files and to registered listeners.
 * Log::Write is where the paths meet: it escapes the text, takes the mutex, writes to the sinks
 * and then calls the listeners with the mutex still held. The state is one process-wide object
 * that the functions here change under that same mutex. Exceptions are turned into text and logged
 * as ordinary lines, and LogRateLimit sits in front of Write to thin out repeated ones.
 */
#include "engine/base/log.h"

#include "engine/base/clock.h"
#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/base/process_reset.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {
namespace log_state {

struct ListenerEntry {
    Log::ListenerId id;
    std::shared_ptr<const Log::Listener> listener;
};

struct State {
    // Recursive because listeners run with it held and may themselves log, or add and remove
    // listeners, on the same thread.
    std::recursive_mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    bool consoleEnabled = true;
    std::shared_ptr<spdlog::logger> infoFile;
    std::shared_ptr<spdlog::logger> warningFile;
    std::shared_ptr<spdlog::logger> errorFile;
    std::vector<ListenerEntry> listeners;
    // Not set back by Reset, so an id from before a reset never names a listener added later.
    Log::ListenerId nextId = 1;
};

State& Get()
{
    static State* state = [] {
        auto* made = new State;  // never freed: lines may be logged during static destruction
        // The _st sinks do no locking of their own; State's mutex keeps lines from different
        // threads apart.
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_st>();
        made->console = std::make_shared<spdlog::logger>("dravel", sink);
        made->console->set_pattern("%H:%M:%S.%e %^%-7l%$ %v");
        made->console->set_level(spdlog::level::trace);
        made->console->flush_on(spdlog::level::trace);
        return made;
    }();
    return *state;
}

// Set while this thread is calling listeners. A line logged from inside a listener still reaches
// console and file but is not delivered again, which would otherwise recurse without end.
thread_local bool delivering = false;

spdlog::level::level_enum LevelOf(LogLevel level)
{
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
        case LogLevel::Exception:
            return spdlog::level::err;
    }
    return spdlog::level::err;
}

std::shared_ptr<spdlog::logger> MakeFileLogger(const std::filesystem::path& path)
{
    // The false means the file is appended to, not truncated. The sink throws when the file cannot
    // be opened, which OpenFiles catches.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path.string(), false);
    auto logger = std::make_shared<spdlog::logger>(path.filename().string(), sink);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %-7l %v");
    logger->set_level(spdlog::level::trace);
    // Info lines may sit in the buffer until a warning or worse is logged or the file is closed;
    // CloseFilesLocked flushes for that reason.
    logger->flush_on(spdlog::level::warn);
    return logger;
}

// The caller must hold the state's mutex. Loggers that were never opened are skipped, so calling
// it twice does no harm.
void CloseFilesLocked(State& state)
{
    for (auto* file : {&state.infoFile, &state.warningFile, &state.errorFile}) {
        if (*file)
            (*file)->flush();
        file->reset();
    }
}

/// Listeners added to survive the reset (the test harness's) are kept; every other one goes.
std::vector<Log::ListenerId>& Persistent()
{
    static std::vector<Log::ListenerId> ids;
    return ids;
}

void Reset()
{
    State& state = Get();
    std::lock_guard lock(state.mutex);
    CloseFilesLocked(state);
    state.consoleEnabled = true;
    // Runs under the mutex, which also guards the Persistent list.
    std::erase_if(state.listeners, [](const ListenerEntry& entry) {
        return std::find(Persistent().begin(), Persistent().end(), entry.id) == Persistent().end();
    });
}

const ProcessReset::Registration registration{"log", &Reset, ProcessReset::LateOrder};

// Never lets a failing DebugName spoil the report: the object is then named by its id alone. A
// null context is reported as "engine".
std::string ContextName(const Object* context)
{
    if (context == nullptr)
        return "engine";
    try {
        if (context->IsAlive())
            return context->DebugName();
        return fmt::format("destroyed object #{}", context->InstanceId());
    } catch (...) {
        return fmt::format("object #{}", context->InstanceId());
    }
}

/// The length of the well-formed UTF-8 sequence at `at`, or 0 when the byte there starts none.
std::size_t SequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    // The lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms of
    // ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        // Keeps four-byte sequences at or below U+10FFFF, the last code point.
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    // The second byte has the narrowed range, the later ones the full 0x80 to 0xBF. So E2 82 AC
    // gives 3, while ED A0 80, a surrogate, gives 0. A sequence cut off by the end of the text
    // gives 0 as well.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

/// The text with control characters (other than line breaks and tabs) and bytes that are no UTF-8 written as
/// \xNN, so that a file's raw bytes quoted in a message reach no terminal or log file as they are.
std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t') {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (const std::size_t length = c >= 0x80 ? SequenceLength(text, i) : 0; length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // Only the one byte is escaped and the scan resumes at the next, so a broken sequence
            // does not swallow the good text after it. The escape byte 0x1B becomes the four
            // characters \x1b.
            out += fmt::format("\\x{:02x}", c);
            ++i;
        }
    }
    return out;
}

// A quick test that spares plain ASCII lines the copy. It also answers true for well-formed
// non-ASCII text, which Escaped then passes through unchanged.
bool NeedsEscaping(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x7F || (byte < 0x20 && byte != '\n' && byte != '\t');
    });
}

}  // namespace log_state

namespace Log {

void Write(LogLevel level, std::string_view rawTag, std::string_view rawText)
{
    // Declared outside the branches because tag and text may point into them until the listeners
    // have run.
    std::string escapedTag, escapedText;
    std::string_view tag = rawTag, text = rawText;
    if (log_state::NeedsEscaping(rawTag))
        tag = escapedTag = log_state::Escaped(rawTag);
    if (log_state::NeedsEscaping(rawText))
        text = escapedText = log_state::Escaped(rawText);
    log_state::State& state = log_state::Get();
    std::lock_guard lock(state.mutex);
    try {
        const spdlog::level::level_enum spdLevel = log_state::LevelOf(level);
        if (state.consoleEnabled)
            state.console->log(spdLevel, "[{}] {}", tag, text);
        // Errors and exceptions share the error file. A reference avoids copying the pointer and
        // is stable while the mutex is held.
        std::shared_ptr<spdlog::logger>& file = level == LogLevel::Info      ? state.infoFile
                                                : level == LogLevel::Warning ? state.warningFile
                                                                             : state.errorFile;
        if (file)
            file->log(spdLevel, "[{}] {}", tag, text);
    } catch (...) {
        // A full disk or a closed console must not take the caller down; the listeners still hear the line.
    }
    if (log_state::delivering || state.listeners.empty())
        return;
    // Copied before delivering is marked: a copy that fails must not leave this thread's lines unheard from then on.
    const std::vector<log_state::ListenerEntry> listeners = state.listeners;
    log_state::delivering = true;
    for (const log_state::ListenerEntry& entry : listeners) {
        // A listener called earlier in this loop may have removed a later one, which must then not
        // be called. The copy's shared_ptr keeps a listener alive even if it removes itself while
        // running. Listeners added during the loop hear the next line first.
        const bool stillThere = std::any_of(state.listeners.begin(), state.listeners.end(),
                                            [&](const log_state::ListenerEntry& e) { return e.id == entry.id; });
        if (!stillThere)
            continue;
        // One listener that throws must not keep the line from the others, nor leave delivering
        // set.
        try {
            (*entry.listener)(level, tag, text);
        } catch (...) {}
    }
    log_state::delivering = false;
}

std::string Describe(const std::exception_ptr& error)
{
    if (!error)
        return "no exception";
    try {
        // Rethrowing is the way to get at the type and message behind an exception_ptr.
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

void Exception(const Object* context, std::string_view where) noexcept
{
    // Meant for use inside a catch block; elsewhere current_exception is null and the line says
    // "no exception".
    Exception(std::current_exception(), context, where);
}

void Exception(const std::exception_ptr& error, const Object* context, std::string_view where) noexcept
{
    // Building the message can throw too, for instance when memory runs out, and in a noexcept
    // function that would end the process.
    try {
        Write(LogLevel::Exception, log_state::ContextName(context),
              fmt::format("exception in {}: {}", where, Describe(error)));
    } catch (...) {}
}

ListenerId AddListener(Listener listener)
{
    log_state::State& state = log_state::Get();
    std::lock_guard lock(state.mutex);
    const ListenerId id = state.nextId++;
    state.listeners.push_back({id, std::make_shared<const Listener>(std::move(listener))});
    return id;
}

void RemoveListener(ListenerId id)
{
    log_state::State& state = log_state::Get();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [id](const log_state::ListenerEntry& entry) { return entry.id == id; });
    // Drops the id from the persistent list as well, so it does not pile up there. An unknown id
    // changes nothing.
    std::erase(log_state::Persistent(), id);
}

ListenerId Detail::AddPersistentListener(Listener listener)
{
    const ListenerId id = AddListener(std::move(listener));
    log_state::State& state = log_state::Get();
    std::lock_guard lock(state.mutex);
    log_state::Persistent().push_back(id);
    return id;
}

bool OpenFiles(const std::string& folder, const std::string& name, const std::string& extension)
{
    log_state::State& state = log_state::Get();
    // All three files are opened before the current ones are closed, so a failure leaves logging
    // as it was.
    std::shared_ptr<spdlog::logger> info, warning, error;
    try {
        const std::filesystem::path base(folder);
        std::filesystem::create_directories(base);
        info = log_state::MakeFileLogger(base / (name + ".info." + extension));
        warning = log_state::MakeFileLogger(base / (name + ".warn." + extension));
        error = log_state::MakeFileLogger(base / (name + ".err." + extension));
    } catch (const std::exception& failure) {
        Log::Error("log", "cannot open the log files in {}: {}", folder, failure.what());
        return false;
    }
    std::lock_guard lock(state.mutex);
    log_state::CloseFilesLocked(state);
    state.infoFile = std::move(info);
    state.warningFile = std::move(warning);
    state.errorFile = std::move(error);
    return true;
}

void CloseFiles()
{
    log_state::State& state = log_state::Get();
    std::lock_guard lock(state.mutex);
    log_state::CloseFilesLocked(state);
}

void SetConsoleEnabled(bool enabled)
{
    log_state::State& state = log_state::Get();
    std::lock_guard lock(state.mutex);
    state.consoleEnabled = enabled;
}

}  // namespace Log

// Lets at most _burst lines through per window of _period seconds. With a burst of 2, five calls
// in one window give two lines and three suppressed; the first call of the next window returns
// true with suppressed set to 3.
bool LogRateLimit::Allow(int& suppressed)
{
    const double now = CurrentClock().MonotonicSeconds();
    std::lock_guard lock(_mutex);
    // A negative start means no window has begun. A new window starts with the first call after
    // the old one ran out, not at fixed intervals.
    if (_windowStart < 0 || now - _windowStart >= _period) {
        _windowStart = now;
        _inWindow = 0;
    }
    if (_inWindow >= _burst) {
        ++_suppressed;
        suppressed = 0;
        return false;
    }
    ++_inWindow;
    suppressed = _suppressed;
    // Cleared once handed to the caller, so each dropped line is reported once.
    _suppressed = 0;
    return true;
}

void LogRateLimit::Write(LogLevel level, std::string_view tag, std::string text)
{
    int suppressed = 0;
    if (!Allow(suppressed))
        return;
    if (suppressed > 0)
        text += fmt::format(" ({} similar lines suppressed)", suppressed);
    // Allow has released the limiter's mutex by now, so a listener may use the same limiter
    // without deadlock.
    Log::Write(level, tag, text);
}

namespace Detail {

void ReportListenerError(const Object* owner, std::string_view eventName) noexcept
{
    Log::Exception(owner, eventName);
}

}  // namespace Detail

}  // namespace Engine
