/*
 * Keeps a bounded queue of coloured log lines and mirrors it into text objects under a scroll
 * view. While the component is enabled, a listener passes engine log lines to HandleLog, which
 * queues them under the mutex and raises the version. LateUpdate runs Draw, which copies queue and
 * version under the same mutex and refills the text objects only when the version has moved. Lines
 * are refused until SetupLogger has set the flag.
 */
#include "client/components/log_gui.h"

#include "engine/base/describe.h"
#include "engine/device/data_folder.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text_graphic.h"

DESCRIBE(Korvane::LogGUI, Engine::Component,
         FIELDS(logFolder, logExtension, logAreaHeight, showLogSize, scrollPosition, area, lineTemplate),
         METHODS(SetupLogger));

namespace Korvane {

glm::vec4 LogGUI::ColorOf(Engine::LogLevel severity)
{
    switch (severity) {
        case Engine::LogLevel::Error:
            return {1.0f, 0.0f, 0.0f, 1.0f};
        case Engine::LogLevel::Warning:
            return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
        case Engine::LogLevel::Exception:
            return {1.0f, 0.0f, 1.0f, 1.0f};
        // Leaves the switch for the white below, which also serves a value outside the enum.
        case Engine::LogLevel::Info:
            break;
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void LogGUI::SetupLogger(const std::string& fileName)
{
    const std::filesystem::path folder = Engine::DataFolder::Path() / logFolder;
    Engine::Log::OpenFiles(folder.string(), fileName, logExtension);
    _loggingEnabled = true;
}

void LogGUI::HandleLog(Engine::LogLevel severity, const std::string& logString)
{
    if (!_loggingEnabled.load())
        return;
    {
        std::lock_guard lock(_queue->mutex);
        _queue->logs.push_back({logString, ColorOf(severity)});
        // Trims from the front, so the oldest line goes first: with showLogSize 20, the 21st
        // message pushes out the first. A negative size counts as 0 and empties the queue.
        while (_queue->logs.size() > static_cast<std::size_t>(std::max(showLogSize, 0)))
            _queue->logs.pop_front();
        ++_queue->version;
    }
    _logScrollingToBottom = true;
}

std::vector<LogData> LogGUI::PrintingLogs() const
{
    std::lock_guard lock(_queue->mutex);
    return {_queue->logs.begin(), _queue->logs.end()};
}

void LogGUI::OnEnable()
{
    // The engine has already written the line to the console and to its file when the listener hears it; the
    // listener must not write it again (a write from inside it would reach the file a second time).
    _listener = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view, std::string_view text) {
        HandleLog(level, std::string(text));
    });
}

void LogGUI::OnDisable()
{
    // 0 means that no listener is registered, so a repeated disable removes nothing.
    if (_listener != 0)
        Engine::Log::RemoveListener(_listener);
    _listener = 0;
}

void LogGUI::LateUpdate()
{
    Draw();
}

void LogGUI::Draw()
{
    if (!area || !area->content)
        return;
    Engine::RectTransform& areaRect = area->GetRectTransform();
    if (areaRect.SizeDelta().y != static_cast<float>(logAreaHeight))
        areaRect.SetSizeDelta({areaRect.SizeDelta().x, static_cast<float>(logAreaHeight)});
    std::uint64_t version = 0;
    // The copy keeps the lock short: text objects are changed after it is released, so logging
    // threads do not wait for the drawing.
    std::vector<LogData> logs;
    {
        std::lock_guard lock(_queue->mutex);
        version = _queue->version;
        logs.assign(_queue->logs.begin(), _queue->logs.end());
    }
    // Without a template the drawn version stays behind, so lines collected meanwhile appear once
    // a template is set.
    if (version != _drawnVersion && lineTemplate) {
        _drawnVersion = version;
        // Text objects destroyed elsewhere leave dead references, which must go before the loop
        // below dereferences each entry.
        std::erase_if(_lines, [](const Engine::Ref<Engine::TextGraphic>& line) { return !line; });
        while (_lines.size() < logs.size())
            _lines.emplace_back(Engine::Instantiate(*lineTemplate, area->content->GetTransform()));
        // Text objects are reused and never removed for being surplus: with 5 objects and 3
        // messages, the last two are only deactivated.
        for (std::size_t i = 0; i < _lines.size(); ++i) {
            Engine::TextGraphic& line = *_lines[i];
            const bool shown = i < logs.size();
            line.Owner().SetActive(shown);
            if (!shown)
                continue;
            line.SetText(logs[i].logText);
            line.SetColor(logs[i].logColor);
        }
    }
    // The exchange reads and clears the request in one step, so a line arriving on another thread
    // just afterwards sets it again for the next frame.
    if (_logScrollingToBottom.exchange(false))
        area->SetVerticalNormalizedPosition(0.0f);
    scrollPosition = area->content->AnchoredPosition();
}

}  // namespace Korvane
