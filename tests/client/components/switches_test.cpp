/*
 * Checks settings and records that live outside any scene: start switches from the command line, a
 * cached processor count and the claim times kept in preferences. Since this state is static, the
 * tests set it explicitly, and they put the command line and the processor count reader back when
 * done. Time moves only through the fixture's clock, and a restart is imitated by dropping the
 * shared preferences and loading again.
 */
#include "client/components/platform_utils.h"
#include "client/components/reward_panel_prefs.h"
#include "engine/base/clock.h"
#include "engine/device/application.h"
#include "engine/device/command_line.h"
#include "engine/device/development_run.h"
#include "engine/device/preferences.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "game/core/build_settings_by_version.h"
#include "helpers_fixture.h"

namespace HelpersTest {
namespace {

class SwitchesTest : public HelpersFixture {};

TEST_F(SwitchesTest, StartSwitchesAreReadOnlyInADevelopmentRun)
{
    // Each row gives a kind of run, its arguments with the program name first, and the expected
    // answers. The second row passes both switches outside a development run, so both have to be
    // ignored.
    const struct {
        bool development;
        std::vector<std::string> arguments;
        bool offline, noSpawn;
    } cases[] = {
        {true, {"dravel", "--dev", "-offline"}, true, false},
        {false, {"dravel", "-offline", "-no-spawn"}, false, false},
        {true, {"dravel", "--dev", "-no-spawn"}, false, true},
        {true, {"dravel", "--dev", "-offline", "-no-spawn"}, true, true},
        {true, {"dravel", "--dev"}, false, false},
    };
    // One settings object serves all rows, so the switches have to be looked up at each query;
    // answers kept from the first row would fail the second.
    for (const auto& run : cases) {
        Engine::DevelopmentRun::Set(run.development);
        Engine::CommandLine::Set(run.arguments);
        EXPECT_EQ(Korvane::BuildSettingsByVersion::IsOffline(), run.offline) << run.arguments.back();
        EXPECT_EQ(Korvane::BuildSettingsByVersion::IsNoSpawn(), run.noSpawn) << run.arguments.back();
    }
    EXPECT_EQ(Engine::FindObjectsOfType<Korvane::BuildSettingsByVersion>().size(), 1u) << "made once, on first use";
    EXPECT_EQ(Korvane::BuildSettingsByVersion::Singleton()->Owner().Name(), "_BuildSettingsByVersion");
    Engine::CreateObject("Second").AddComponent<Korvane::BuildSettingsByVersion>();
    StepFrame();
    EXPECT_FALSE(Engine::FindObject("Second")) << "a second instance removes its own object";
    Engine::CommandLine::Reset();
}

// Kept at namespace scope because the reader is a plain function and cannot capture a local
// counter. The test sets it back to 0 before use.
int readCount = 0;
std::int32_t CountingReader()
{
    ++readCount;
    return 6;
}

TEST_F(SwitchesTest, TheProcessorCountIsReadOncePerThirtySeconds)
{
    readCount = 0;
    Korvane::PlatformUtils::Detail::SetProcessorCountReader(&CountingReader);
    Clock().Advance(5.0);
    EXPECT_EQ(Korvane::PlatformUtils::ProcessorCount(), 6);
    // The value is read once and then kept: 29 s later it is still the cached one, and 29 + 1.5 =
    // 30.5 s after the read the next query calls the reader again.
    Clock().Advance(29.0);
    EXPECT_EQ(Korvane::PlatformUtils::ProcessorCount(), 6);
    EXPECT_FALSE(Korvane::PlatformUtils::IsSingleProcessor());
    EXPECT_EQ(readCount, 1);
    Clock().Advance(1.5);
    Korvane::PlatformUtils::ProcessorCount();
    EXPECT_EQ(readCount, 2);
    // Takes the counting reader out again so that later tests do not call it.
    Korvane::PlatformUtils::Detail::SetProcessorCountReader(nullptr);
    EXPECT_GE(Korvane::PlatformUtils::ProcessorCount(), 1);
}

TEST_F(SwitchesTest, RewardPanelRecordsSurviveARestartAndNonsenseGivesNewOnes)
{
    EXPECT_EQ(Korvane::DailyDataPrefs::Load().lastTimeClaim, Engine::DateTime());
    Korvane::DailyDataPrefs daily;
    daily.lastTimeClaim = *Engine::DateTime::FromParts(2026, 12, 28, 18, 30);
    daily.lastTimeNotShow = *Engine::DateTime::FromParts(2026, 12, 29, 7, 5);
    daily.Save();
    Korvane::MonthlyDataPrefs monthly;
    monthly.lastTimeClaim = *Engine::DateTime::FromParts(2026, 12, 1);
    monthly.Save();
    // Drops the preferences held in memory, so the loads below can only find what Save has written
    // out.
    Engine::Preferences::ResetShared();
    const Korvane::DailyDataPrefs loaded = Korvane::DailyDataPrefs::Load();
    EXPECT_EQ(loaded.lastTimeClaim, daily.lastTimeClaim);
    EXPECT_EQ(loaded.lastTimeNotShow, daily.lastTimeNotShow);
    EXPECT_EQ(Korvane::MonthlyDataPrefs::Load().lastTimeClaim, monthly.lastTimeClaim);
    EXPECT_NE(Engine::Preferences::Shared().GetString("Daily").find("\"lastTimeClaim\":\"2026-12-28T18:30:00Z\""),
              std::string::npos);

    // The four texts fail in different ways: broken JSON, an array instead of an object, a number
    // where text belongs, and text that is not a date. Each must give a default record and not an
    // error.
    for (const char* nonsense : {"{", "[1, 2]", "{\"lastTimeClaim\": 5}", "{\"lastTimeClaim\": \"yesterday\"}"}) {
        Engine::Preferences::Shared().SetString("Daily", nonsense);
        Engine::Preferences::Shared().SetString("Monthly", nonsense);
        EXPECT_EQ(Korvane::DailyDataPrefs::Load().lastTimeClaim, Engine::DateTime()) << nonsense;
        EXPECT_EQ(Korvane::MonthlyDataPrefs::Load().lastTimeClaim, Engine::DateTime()) << nonsense;
    }
}

}  // namespace
}  // namespace HelpersTest
