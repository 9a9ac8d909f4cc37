/*
 * Carries spdlog entries into a LogGUI viewer. A logger from CreateLogger owns a ProcessorSink,
 * which formats the entry, strips the line end and posts it to the processor shared by all loggers
 * of the provider. The processor maps the level to an engine severity and calls HandleLog, so
 * entries still show only after the viewer's SetupLogger.
 */
#include "client/components/log_gui_provider.h"

#include "client/components/log_gui.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include <mutex>

namespace Korvane {
namespace log_gui_provider {

LogGUIEntryLevel EntryLevelOf(spdlog::level::level_enum level)
{
    switch (level) {
        case spdlog::level::trace:
            return LogGUIEntryLevel::Trace;
        case spdlog::level::debug:
            return LogGUIEntryLevel::Debug;
        case spdlog::level::info:
            return LogGUIEntryLevel::Information;
        case spdlog::level::warn:
            return LogGUIEntryLevel::Warning;
        case spdlog::level::err:
            return LogGUIEntryLevel::Error;
        case spdlog::level::critical:
            return LogGUIEntryLevel::Critical;
        default:
            return LogGUIEntryLevel::Off;
    }
}

/// Formats each entry with the logger's pattern and posts it to the processor.
class ProcessorSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit ProcessorSink(std::shared_ptr<LogGUIProcessor> processor) : _processor(std::move(processor)) {}

protected:
    // The base sink calls this with its mutex held, so the formatter is not used by two threads at
    // once.
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        spdlog::memory_buf_t formatted;
        formatter_->format(message, formatted);
        std::string_view text(formatted.data(), formatted.size());
        // The spdlog formatter ends each entry with a line break, but the viewer gives each
        // message its own text object: "[Net] up\r\n" becomes "[Net] up".
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.remove_suffix(1);
        // The exception flag keeps its default of false, so errors coming through this sink are
        // shown as Error and not as Exception.
        _processor->Post(EntryLevelOf(message.level), text);
    }
    void flush_() override {}

private:
    std::shared_ptr<LogGUIProcessor> _processor;
};

}  // namespace log_gui_provider

void LogGUIProcessor::Post(LogGUIEntryLevel level, std::string_view text, bool hasException)
{
    if (!_logGUI)
        return;
    Engine::LogLevel severity = Engine::LogLevel::Info;
    switch (level) {
        case LogGUIEntryLevel::Warning:
        case LogGUIEntryLevel::Critical:
            severity = Engine::LogLevel::Warning;
            break;
        case LogGUIEntryLevel::Error:
            severity = hasException ? Engine::LogLevel::Exception : Engine::LogLevel::Error;
            break;
        case LogGUIEntryLevel::Trace:
        case LogGUIEntryLevel::Debug:
        case LogGUIEntryLevel::Information:
        case LogGUIEntryLevel::Off:
            break;
    }
    _logGUI->HandleLog(severity, std::string(text));
}

LogGUIProvider::LogGUIProvider(Engine::Ref<LogGUI> logGUI)
    : _processor(std::make_shared<LogGUIProcessor>(std::move(logGUI)))
{}

std::shared_ptr<spdlog::logger> LogGUIProvider::CreateLogger(const std::string& categoryName)
{
    auto sink = std::make_shared<log_gui_provider::ProcessorSink>(_processor);
    // Built directly, the logger is not entered in spdlog's registry; the caller's pointer keeps
    // it alive.
    auto logger = std::make_shared<spdlog::logger>(categoryName, std::move(sink));
    // %n is the logger's name and %v the message: category "Net" with "up" gives "[Net] up".
    logger->set_pattern("[%n] %v");
    // A new spdlog logger starts at info level, which would drop trace and debug entries before
    // they reach the sink.
    logger->set_level(spdlog::level::trace);
    return logger;
}

}  // namespace Korvane
