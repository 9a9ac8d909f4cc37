#pragma once

#include "engine/base/log.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

/// Writes one line through the engine log, tagged "net".
void NetLog(LogLevel level, std::string_view text);

/// Lets through a few lines per key and window, then counts the rest and reports the count once the
/// window has passed, so that a hostile peer cannot flood the log.
class RateLimitedLog {
public:
    explicit RateLimitedLog(int linesPerWindow = 5, std::int64_t windowMs = 10000)
        : _linesPerWindow(linesPerWindow), _windowMs(windowMs)
    {}

    void Write(std::int64_t nowMs, std::string_view key, LogLevel level, std::string_view text);
    std::int64_t SuppressedCount() const { return _suppressedTotal; }

private:
    struct Window {
        std::int64_t startMs = 0;
        int lines = 0;
        std::int64_t suppressed = 0;
    };
    int _linesPerWindow;
    std::int64_t _windowMs;
    std::int64_t _suppressedTotal = 0;
    std::unordered_map<std::string, Window> _windows;
};

/// Writes a line when a kind of event begins, and the next only once that kind has been quiet for a while, with the
/// count of those it kept back: a flood of one cause is one line, however many peers take part.
class EpisodeLog {
public:
    explicit EpisodeLog(std::int64_t quietMs = 60000) : _quietMs(quietMs) {}

    /// True when this call wrote its line.
    bool Write(std::int64_t nowMs, std::string_view key, LogLevel level, std::string_view text);

private:
    struct Episode {
        std::int64_t lastMs = 0;
        std::int64_t keptBack = 0;
    };
    std::int64_t _quietMs;
    std::unordered_map<std::string, Episode> _episodes;
};

}  // namespace Engine
