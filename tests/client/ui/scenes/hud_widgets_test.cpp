/*
 * Runs two HUD widgets on stepped frames: the option that sets and stores the control mode, and
 * the label that shows the time of day. Each test builds its objects in code, fills in their
 * references, steps a frame so the components can react, and then reads the static mode or the
 * label's text. The fixture gives every test its own data folder, so a stored mode cannot reach
 * the next test.
 */
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_timer.h"
#include "client/ui/scenes/ui_control_mode_setting.h"
#include "client/ui/scenes/ui_day_night_time.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"
#include "game/instance/game_instance.h"
#include "game/network/day_night_time_updater.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace hud_widgets_test {

using Setting = Korvane::UIControlModeSetting::Setting;

/// The small HUD widgets on the real engine, with the preferences in a fresh data folder.
class HudWidgetsTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        folder =
            std::filesystem::temp_directory_path() / ("dravel-hud-widgets-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run could bring its stored
        // preferences along.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::DataFolder::SetPath(folder);
        // The preferences are dropped after the path is set, so that their next use finds this
        // test's folder.
        Engine::Preferences::ResetShared();
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        Engine::Preferences::ResetShared();
        Engine::DataFolder::SetPath({});
        std::error_code ignored;
        // With an error code the removal reports a failure instead of throwing, so a leftover file
        // does not fail the test.
        std::filesystem::remove_all(folder, ignored);
    }

    // The fields are set after the component is added, so the caller must step a frame only after
    // this returns.
    Korvane::UIControlModeSetting& Option(Setting setting, bool applyImmediately)
    {
        Engine::SceneObject& object = Engine::CreateObject("Option");
        Engine::Toggle& toggle = object.AddComponent<Engine::Toggle>();
        Korvane::UIControlModeSetting& option = object.AddComponent<Korvane::UIControlModeSetting>();
        option.setting = setting;
        option.applyImmediately = applyImmediately;
        option.toggle = Engine::Ref<Engine::Toggle>(toggle);
        return option;
    }

    std::filesystem::path folder;
};

/// An option applied later changes nothing when chosen; applying it sets this run's mode and stores it, and a later
/// run reads it back. The toggle of the current mode starts on.
TEST_F(HudWidgetsTest, AControlModeOptionIsStoredWhenAppliedAndReadBackByTheNextRun)
{
    Korvane::UIControlModeSetting& later = Option(Setting::NoMoveAndFloatingAttack, false);
    StepFrame();
    EXPECT_FALSE(later.toggle->IsOn()) << "not the current mode";
    later.toggle->SetIsOn(true);
    // The click alone must leave both the mode in force and the stored key untouched; only Apply
    // changes them.
    later.OnClick();
    EXPECT_EQ(Korvane::UIControlModeSetting::CurrentSetting(), Setting::NoMoveAndFixedAttack);
    EXPECT_FALSE(Engine::Preferences::Shared().HasKey(Korvane::UIControlModeSetting::SAVE_KEY));
    later.Apply();
    EXPECT_EQ(Korvane::UIControlModeSetting::CurrentSetting(), Setting::NoMoveAndFloatingAttack);

    Korvane::UIControlModeSetting& now = Option(Setting::HasFixedMoveAndFixedAttack, true);
    StepFrame();
    now.OnClick();
    EXPECT_EQ(Korvane::UIControlModeSetting::CurrentSetting(), Setting::HasFixedMoveAndFixedAttack);

    // Stands in for a new run: the preferences held in memory are dropped and the mode is set to
    // another value, so the mode seen after Load can only come from the stored one.
    Engine::Preferences::ResetShared();
    Korvane::UIControlModeSetting::SetCurrentSetting(Setting::NoMoveAndFixedAttack);
    Korvane::UIControlModeSetting::Load();
    EXPECT_EQ(Korvane::UIControlModeSetting::CurrentSetting(), Setting::HasFixedMoveAndFixedAttack);
    Korvane::UIControlModeSetting& shown = Option(Setting::HasFixedMoveAndFixedAttack, true);
    StepFrame();
    EXPECT_TRUE(shown.toggle->IsOn()) << "the option of the current mode starts on";
}

/// The world's hour becomes the seconds of the day on the timer: 18 h is 18:00:00; no clock shows midnight.
TEST_F(HudWidgetsTest, TheTimeOfDayShowsOnTheTimerAsTheSecondsOfTheDay)
{
    Engine::SceneObject& object = Engine::CreateObject("Time");
    Engine::SceneObject& label = Engine::CreateObject("All", object.GetTransform());
    Korvane::UITimer& timer = object.AddComponent<Korvane::UITimer>();
    timer.textAll = Engine::Ref<Korvane::TextWrapper>(label.AddComponent<Korvane::TextWrapper>());
    timer.allFormat = "{0}:{1}:{2}";
    Korvane::UIDayNightTime& widget = object.AddComponent<Korvane::UIDayNightTime>();
    widget.uiTimerDayNightTime = Engine::Ref<Korvane::UITimer>(timer);

    StepFrame();
    EXPECT_EQ(timer.textAll->Text(), "00:00:00") << "no game instance";

    const auto instance = Engine::MakeShared<Korvane::GameInstance>();
    Korvane::GameInstance::SetSingleton(instance);
    const auto clock = Engine::MakeShared<Korvane::DefaultDayNightTimeUpdater>();
    // 18.0 hours are 18 x 3600 = 64800 seconds, which the format splits into 18, 00 and 00.
    clock->SetTimeOfDay(18.0f);
    instance->dayNightTimeUpdater = clock;
    StepFrame();
    EXPECT_EQ(timer.textAll->Text(), "18:00:00");
    // The singleton is static and would otherwise carry this clock into later tests.
    Korvane::GameInstance::SetSingleton({});
}

}  // namespace hud_widgets_test
