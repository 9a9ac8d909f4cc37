/*
 * Feeds log lines to a LogGUI viewer and checks the lines it keeps for display, their colours, and
 * the log files split by severity. SetupLogger has to come before the lines a test expects, since
 * earlier ones are not collected. The colour test posts through a LogGUIProcessor instead of the
 * engine log, which lets it set the entry level and exception flag directly.
 */
#include "client/components/log_gui.h"
#include "client/components/log_gui_provider.h"
#include "engine/base/log.h"
#include "engine/scene/object_lifetime.h"
#include "helpers_fixture.h"
#include "support/logged_errors.h"

#include <fstream>
#include <sstream>

namespace HelpersTest {
namespace {

class LogGUITest : public HelpersFixture {
protected:
    Korvane::LogGUI& MakeViewer() { return Engine::CreateObject("Viewer").AddComponent<Korvane::LogGUI>(); }

    std::string ReadLog(const std::string& suffix)
    {
        // Closing comes before reading so that buffered lines have reached the disk. A file that
        // cannot be opened yields an empty string, for which Count gives 0.
        Engine::Log::CloseFiles();
        std::stringstream text;
        text << std::ifstream(folder / "log" / ("game." + suffix + ".log")).rdbuf();
        return text.str();
    }
    static int Count(const std::string& text, const std::string& part)
    {
        int count = 0;
        // The search resumes one character after each match, so overlapping matches count too:
        // "aa" is found twice in "aaa".
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

TEST_F(LogGUITest, AForwardedLineReachesItsFileOnceAndTheViewerOnce)
{
    Korvane::LogGUI& viewer = MakeViewer();
    viewer.SetupLogger("game");
    // Has to precede the Error call below, which would otherwise be an unexpected logged error.
    Engine::Testing::ExpectLoggedError("the well is dry");
    Engine::Log::Info("camp", "the fire is lit");
    Engine::Log::Warning("camp", "the lantern is low");
    Engine::Log::Error("camp", "the well is dry");
    const std::vector<Korvane::LogData> logs = viewer.PrintingLogs();
    ASSERT_EQ(logs.size(), 3u) << "each line is collected once: the callback is not raised again";
    EXPECT_EQ(logs[0].logText, "the fire is lit");
    EXPECT_EQ(logs[2].logText, "the well is dry");

    const std::string info = ReadLog("info");
    const std::string warnings = ReadLog("warn");
    const std::string errors = ReadLog("err");
    EXPECT_EQ(Count(info, "the fire is lit"), 1);
    EXPECT_EQ(Count(warnings, "the lantern is low"), 1);
    EXPECT_EQ(Count(errors, "the well is dry"), 1);
    // Joining the two texts lets one search rule out both files.
    EXPECT_EQ(Count(info + errors, "the lantern is low"), 0) << "a warning goes to the warning file only";
}

TEST_F(LogGUITest, KeepsTheNewestLinesAndNothingFromBeforeSetup)
{
    Korvane::LogGUI& viewer = MakeViewer();
    Engine::Log::Info("camp", "too early");
    EXPECT_TRUE(viewer.PrintingLogs().empty());
    viewer.SetupLogger("game");
    for (int i = 1; i <= 25; ++i)
        Engine::Log::Info("camp", "line {}", i);
    const std::vector<Korvane::LogData> logs = viewer.PrintingLogs();
    ASSERT_EQ(logs.size(), 20u);
    EXPECT_EQ(logs.front().logText, "line 6");
    EXPECT_EQ(logs.back().logText, "line 25");

    viewer.SetEnabled(false);
    Engine::Log::Info("camp", "while disabled");
    EXPECT_EQ(viewer.PrintingLogs().back().logText, "line 25") << "disabling removes the callback";
}

TEST_F(LogGUITest, ColoursBySeverityAndStructuredEntriesByLevel)
{
    // The yellow is 235/255 green and 4/255 blue. Colours are compared exactly, so these literals
    // must give the same floats as the viewer's.
    const glm::vec4 white(1, 1, 1, 1), red(1, 0, 0, 1), yellow(1, 0.92156863f, 0.015686275f, 1), magenta(1, 0, 1, 1);
    Korvane::LogGUI& viewer = MakeViewer();
    viewer.SetupLogger("game");
    Korvane::LogGUIProcessor processor{Engine::Ref<Korvane::LogGUI>(viewer)};
    // Critical shares the warning yellow, not the error red, and the exception flag turns an Error
    // from red to magenta.
    const struct {
        Korvane::LogGUIEntryLevel level;
        bool hasException;
        glm::vec4 color;
    } cases[] = {
        {Korvane::LogGUIEntryLevel::Trace, false, white},       {Korvane::LogGUIEntryLevel::Debug, false, white},
        {Korvane::LogGUIEntryLevel::Information, false, white}, {Korvane::LogGUIEntryLevel::Off, false, white},
        {Korvane::LogGUIEntryLevel::Warning, false, yellow},    {Korvane::LogGUIEntryLevel::Critical, false, yellow},
        {Korvane::LogGUIEntryLevel::Error, false, red},         {Korvane::LogGUIEntryLevel::Error, true, magenta},
    };
    for (const auto& entry : cases) {
        processor.Post(entry.level, "entry", entry.hasException);
        // The newest line is last, so back() is the entry just posted.
        EXPECT_EQ(viewer.PrintingLogs().back().logColor, entry.color) << static_cast<int>(entry.level);
    }
    EXPECT_EQ(Korvane::LogGUI::ColorOf(Engine::LogLevel::Exception), magenta);

    Korvane::LogGUIProvider provider{Engine::Ref<Korvane::LogGUI>(viewer)};
    EXPECT_TRUE(provider.CreateLogger("camp"));
}

}  // namespace
}  // namespace HelpersTest
