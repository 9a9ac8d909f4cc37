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

}  // namespace Engine
