/*
 * Puts lines into the engine log and thins out repeats in two ways, each keyed by a caller's
 * string and timed by the clock value the caller passes in.
 */
#include "engine/net/net_log.h"

#include <fmt/core.h>

namespace Engine {

void NetLog(LogLevel level, std::string_view text)
{
    Log::Write(level, "net", text);
}

void RateLimitedLog::Write(std::int64_t nowMs, std::string_view key, LogLevel level, std::string_view text)
{
    auto& window = _windows[std::string(key)];
    if (nowMs - window.startMs >= _windowMs) {
        // The count comes out with the first call after the window ends; until that key is written
        // again it stays unreported.
        if (window.suppressed > 0)
            NetLog(level, fmt::format("{} more like \"{}\" were not shown", window.suppressed, key));
        window = Window{nowMs, 0, 0};
    }
    if (window.lines < _linesPerWindow) {
        ++window.lines;
        NetLog(level, text);
        return;
    }
    ++window.suppressed;
    ++_suppressedTotal;
}

bool EpisodeLog::Write(std::int64_t nowMs, std::string_view key, LogLevel level, std::string_view text)
{
    auto [found, first] = _episodes.try_emplace(std::string(key));
    Episode& episode = found->second;
    // Quiet is measured from the latest event, kept back or not, so a steady trickle stays one
    // episode. A clock that went backwards begins a new one.
    const bool begins = first || nowMs - episode.lastMs > _quietMs || nowMs < episode.lastMs;
    episode.lastMs = nowMs;
    if (!begins) {
        ++episode.keptBack;
        return false;
    }
    if (episode.keptBack > 0)
        NetLog(level, fmt::format("{} ({} more like it followed the last such line)", text, episode.keptBack));
    else
        NetLog(level, text);
    episode.keptBack = 0;
    return true;
}

}  // namespace Engine
