#include "engine/net/net_log.h"

#include <fmt/core.h>
#include <spdlog/spdlog.h>

namespace Engine {

void NetLog(NetLogLevel level, std::string_view text)
{
    switch (level) {
        case NetLogLevel::Info:
            spdlog::info("net: {}", text);
            break;
        case NetLogLevel::Warning:
            spdlog::warn("net: {}", text);
            break;
        case NetLogLevel::Error:
            spdlog::error("net: {}", text);
            break;
    }
}

void RateLimitedLog::Write(std::int64_t nowMs, std::string_view key, NetLogLevel level, std::string_view text)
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
