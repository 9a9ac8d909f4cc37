#pragma once

#include "engine/base/ref.h"

#include <memory>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

namespace Korvane {

class LogGUI;

/// Levels of the structured logging library's entries, in its order; `Off` stands for any level above critical.
enum class LogGUIEntryLevel { Trace, Debug, Information, Warning, Error, Critical, Off };

/// Takes structured log entries and shows them in a viewer: trace, debug, information and levels above critical as
/// information; warning and critical as warnings; errors as exceptions when they carry one, else as errors.
class LogGUIProcessor {
public:
    explicit LogGUIProcessor(Engine::Ref<LogGUI> logGUI) : _logGUI(std::move(logGUI)) {}

    void Post(LogGUIEntryLevel level, std::string_view text, bool hasException = false);

private:
    Engine::Ref<LogGUI> _logGUI;
};

/// Makes loggers of the structured logging library whose entries go to a viewer. The loggers share the provider's
/// processor and may be used from any thread; a dead viewer makes them drop entries.
class LogGUIProvider {
public:
    explicit LogGUIProvider(Engine::Ref<LogGUI> logGUI);

    std::shared_ptr<spdlog::logger> CreateLogger(const std::string& categoryName);
    void Dispose() {}

private:
    std::shared_ptr<LogGUIProcessor> _processor;
};

}  // namespace Korvane
