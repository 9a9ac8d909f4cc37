/*
 * Describes the test panels, views and managers to the engine so that scene files can name them,
 * and ties the logging hooks to the methods they follow. It also holds the one log into which
 * hooks, overrides and listeners write, so a test can compare their order.
 */
#include "framework_fixture.h"

#include "game/core/dev_ext_utils.h"

DESCRIBE(FrameworkTest::LoggingPanel, Korvane::UIBase, FIELDS(label));
DESCRIBE_UI_SELECTION_ENTRY(FrameworkTest::RecordView, FIELDS(label));
DESCRIBE_UI_SELECTION_MANAGER(FrameworkTest::RecordManager);
DESCRIBE_UI_SELECTION_ENTRY(FrameworkTest::ThingView);

DEV_EXT_INSTANCE_HOOK(FrameworkTest::LoggingPanel, "Show", &FrameworkTest::LoggingPanel::HookShow);
DEV_EXT_INSTANCE_HOOK(FrameworkTest::LoggingPanel, "Hide", &FrameworkTest::LoggingPanel::HookHide);
DEV_EXT_INSTANCE_HOOK(FrameworkTest::RecordView, "UpdateData", &FrameworkTest::RecordView::HookUpdateData);
DEV_EXT_INSTANCE_HOOK(FrameworkTest::RecordView, "UpdateUI", &FrameworkTest::RecordView::HookUpdateUI);

namespace FrameworkTest {

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

void LoggingPanel::Listen()
{
    // The label is read when the event fires, so it may be changed after Listen. Calling Listen
    // twice would log each event twice.
    onShow.AddListener(*this, [this] { Log().push_back(label + ":onShow"); });
    onHide.AddListener(*this, [this] { Log().push_back(label + ":onHide"); });
    onShowWithObject.AddListener(*this, [this](const Engine::Ref<Korvane::UIBase>& panel) {
        Log().push_back(label + (panel.Get() == this ? ":onShowWithObject" : ":onShowWithObject other"));
    });
    onHideWithObject.AddListener(*this, [this](const Engine::Ref<Korvane::UIBase>& panel) {
        Log().push_back(label + (panel.Get() == this ? ":onHideWithObject" : ":onHideWithObject other"));
    });
}

}  // namespace FrameworkTest
