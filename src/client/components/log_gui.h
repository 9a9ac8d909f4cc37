#pragma once

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/core/on_screen_log_view.h"

#include <glm/glm.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {
class ScrollRect;
class TextGraphic;
}  // namespace Engine

namespace Korvane {

/// One message as the viewer shows it.
struct LogData {
    std::string logText;
    glm::vec4 logColor{1.0f};
};

/// Shows the newest log lines of the process at the top of the screen, coloured by severity, and writes the log
/// files. Lines are collected only after SetupLogger; they may arrive on any thread and are drawn in LateUpdate.
/// The engine log writes every line to its file itself, once: the viewer's callback only collects it, so a
/// forwarded line can never come back through the callback.
/// Drawing: `area` is the scroll view (as wide as the screen, logAreaHeight high) whose content receives one copy
/// of `lineTemplate` per message.
class LogGUI : public Engine::Component, public IOnScreenLogView {
public:
    std::string logFolder = "log";
    std::string logExtension = "log";
    std::int32_t logAreaHeight = 100;
    std::int32_t showLogSize = 20;
    glm::vec2 scrollPosition{0.0f};
    Engine::Ref<Engine::ScrollRect> area;
    Engine::Ref<Engine::TextGraphic> lineTemplate;

    /// Opens <data folder>/logFolder/fileName.{info,err,warn}.logExtension and starts collecting lines.
    void SetupLogger(const std::string& fileName);
    void HandleLog(Engine::LogLevel severity, const std::string& logString);
    /// The messages held now, oldest first.
    std::vector<LogData> PrintingLogs() const;
    bool LoggingEnabled() const { return _loggingEnabled.load(); }
    /// Stops showing and collecting lines: the component is disabled.
    void SwitchOff() override { SetEnabled(false); }

    static glm::vec4 ColorOf(Engine::LogLevel severity);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Draw();

    struct Queue {
        std::mutex mutex;
        std::deque<LogData> logs;
        std::uint64_t version = 0;
    };
    /// Shared with the log callback, which may still be running on another thread while this component ends.
    std::shared_ptr<Queue> _queue = std::make_shared<Queue>();
    std::atomic<bool> _loggingEnabled{false};
    std::atomic<bool> _logScrollingToBottom{false};
    Engine::Log::ListenerId _listener = 0;
    std::uint64_t _drawnVersion = 0;
    std::vector<Engine::Ref<Engine::TextGraphic>> _lines;
};

}  // namespace Korvane
