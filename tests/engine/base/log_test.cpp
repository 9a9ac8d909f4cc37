/*
 * Tests how log lines reach listeners and files, how a rate limit thins them out, and how a
 * process reset runs its registered functions. A line goes to the listeners and, while files are
 * open, to the file of its severity, with control bytes and broken UTF-8 escaped on the way.
 * Listeners and reset functions are state of the whole process, so a test has to remove its
 * listener or rely on the reset before its locals go away. Errors that a test causes on purpose
 * are announced with ExpectLoggedError before they are logged.
 */
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/process_reset.h"

#include "support/engine_test.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class LogTest : public Engine::Testing::EngineTest {};

// The defaulted comparison lets a whole list of heard lines be checked at once.
struct Line {
    Engine::LogLevel level;
    std::string tag;
    std::string text;
    bool operator==(const Line&) const = default;
};

class Named : public Engine::Object {
public:
    // Log::Exception uses this name as the tag of the line when the object is its context.
    std::string DebugName() const override { return "Lantern#1"; }
};

TEST_F(LogTest, ListenersHearLevelTagAndTextFromAnyThread)
{
    std::mutex mutex;
    std::vector<Line> heard;
    const Engine::Log::ListenerId id =
        Engine::Log::AddListener([&](Engine::LogLevel level, std::string_view tag, std::string_view text) {
            // Lines are logged from two threads here, so the list is guarded.
            std::lock_guard lock(mutex);
            // The views are copied into strings because they need not stay valid after the call.
            heard.push_back({level, std::string(tag), std::string(text)});
        });
    Engine::Log::Info("net", "peer {} joined", 7);
    std::thread worker([] { Engine::Log::Warning("http", "slow: {} ms", 900); });
    // Joining before the next line is logged fixes the order: the warning is always the second
    // entry.
    worker.join();
    Named context;
    try {
        throw std::runtime_error("no fuel");
    } catch (...) {
        Engine::Testing::ExpectLoggedError("no fuel");
        // The exception is not passed in but taken from the one being handled, so this call
        // belongs inside the catch block.
        Engine::Log::Exception(&context, "Burn");
    }
    Engine::Log::RemoveListener(id);
    Engine::Log::Info("net", "unheard");

    const std::vector<Line> expected{{Engine::LogLevel::Info, "net", "peer 7 joined"},
                                     {Engine::LogLevel::Warning, "http", "slow: 900 ms"},
                                     {Engine::LogLevel::Exception, "Lantern#1", "exception in Burn: no fuel"}};
    EXPECT_EQ(heard, expected);
}

TEST_F(LogTest, TheResetRemovesListenersAndALineFromAListenerIsNotDeliveredAgain)
{
    int calls = 0;
    Engine::Log::AddListener([&](Engine::LogLevel, std::string_view, std::string_view) {
        ++calls;
        // If this line came back to the same listener it would call itself without end. It does
        // not, so calls goes from 0 to 1 for the outer line and stays there.
        Engine::Log::Info("inner", "from a listener");
    });
    Engine::Log::Info("outer", "once");
    EXPECT_EQ(calls, 1);
    Engine::ProcessReset::ResetAll();
    Engine::Log::Info("outer", "after reset");
    EXPECT_EQ(calls, 1);
}

TEST_F(LogTest, FilesSplitBySeverity)
{
    // The process id keeps runs that go on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravel_log_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(Engine::Log::OpenFiles(folder.string(), "server"));
    Engine::Log::Info("a", "information line");
    Engine::Log::Warning("a", "warning line");
    Engine::Testing::ExpectLoggedError("error line");
    Engine::Log::Error("a", "error line");
    // The files are closed before they are read, so that no line is still waiting in a buffer.
    Engine::Log::CloseFiles();
    const auto read = [&](const char* name) {
        std::ifstream in(folder / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    struct Case {
        const char* file;
        const char* has;
        const char* hasNot;
    };
    // Each row looks for a line of its own severity and for one that belongs elsewhere. The
    // warning file must not hold the error line: a line goes to the file of its severity, not to
    // those of lower ones as well.
    for (const Case c : {Case{"server.info.log", "information line", "warning line"},
                         Case{"server.warn.log", "warning line", "error line"},
                         Case{"server.err.log", "error line", "information line"}}) {
        const std::string text = read(c.file);
        EXPECT_NE(text.find(c.has), std::string::npos) << c.file;
        EXPECT_EQ(text.find(c.hasNot), std::string::npos) << c.file;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(LogTest, RawBytesReachListenersAndFilesEscapedAndTextAsItIs)
{
    const struct {
        // The literals are split before the e because a hex escape takes in every hex digit that
        // follows. The explicit length of 10 keeps the two zero bytes at the end, which would
        // otherwise cut the string short.
        std::string raw;
        // Tab, newline and valid UTF-8 of two to four bytes stay as they are. Other control bytes,
        // DEL and each byte of a sequence that is cut off, overlong or a surrogate become a
        // backslash, an x and two hex digits. So a carriage return is escaped while the newline
        // after it is kept.
        std::string written;
    } cases[] = {
        {"plain text, line\nand\ttab", "plain text, line\nand\ttab"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x82\xac \xf0\x9f\x98\x80",
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x82\xac \xf0\x9f\x98\x80"},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "\\x89PNG\\x0d\n\\x1a\n\\x00\\x00"},
        {"bell\x07 escape\x1b[31m del\x7f", "bell\\x07 escape\\x1b[31m del\\x7f"},
        {"cut \xe2\x82 lone \x80 overlong \xc0\xaf surrogate \xed\xa0\x80",
         "cut \\xe2\\x82 lone \\x80 overlong \\xc0\\xaf surrogate \\xed\\xa0\\x80"},
    };
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravel_log_escape_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(Engine::Log::OpenFiles(folder.string(), "bytes"));
    std::vector<std::string> heard;
    const Engine::Log::ListenerId id = Engine::Log::AddListener(
        [&](Engine::LogLevel, std::string_view, std::string_view text) { heard.emplace_back(text); });
    // The tag ends in a control byte too, which shows in the file that tags are escaped like
    // texts.
    for (const auto& c : cases)
        Engine::Log::Info("model\x01", "{}", c.raw);
    Engine::Log::RemoveListener(id);
    Engine::Log::CloseFiles();
    // Checked before the loop, which pairs heard[i] with cases[i].
    ASSERT_EQ(heard.size(), std::size(cases));
    std::ifstream in(folder / "bytes.info.log", std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i], cases[i].written) << i;
        EXPECT_NE(file.str().find("[model\\x01] " + cases[i].written), std::string::npos) << i;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(LogTest, RateLimitLetsABurstThroughPerPeriodAndCountsTheRest)
{
    // A period of 1.0 on the test clock with at most 2 lines in it.
    Engine::LogRateLimit limit(1.0, 2);
    int suppressed = -1;
    EXPECT_TRUE(limit.Allow(suppressed));
    EXPECT_TRUE(limit.Allow(suppressed));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(limit.Allow());
    Clock().Advance(0.5);
    // Refused as well, since only half the period has passed. This makes six with the five above,
    // the number that the next allowed call reports.
    EXPECT_FALSE(limit.Allow());
    Clock().Advance(0.5);
    EXPECT_TRUE(limit.Allow(suppressed));
    EXPECT_EQ(suppressed, 6);

    std::vector<std::string> heard;
    Engine::Log::AddListener(
        [&](Engine::LogLevel, std::string_view, std::string_view text) { heard.emplace_back(text); });
    // The call allowed above used up part of its period; moving on by a whole one gives the loop a
    // full burst again.
    Clock().Advance(1);
    // Packets 0 and 1 pass, 2 and 3 are counted. The count is appended to the next line that
    // passes, packet 9, and starts anew from there.
    for (int i = 0; i < 4; ++i)
        limit.Warning("net", "bad packet {}", i);
    Clock().Advance(1);
    limit.Warning("net", "bad packet {}", 9);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"bad packet 0", "bad packet 1", "bad packet 9 (2 similar lines suppressed)"}));
}

std::vector<std::string> resetJournal;
bool resetBreaks = false;  // registrations last for the process: later tests must not see the failure
void ResetFirst()
{
    resetJournal.push_back("first");
}
void ResetSecond()
{
    resetJournal.push_back("second");
}
void ResetEarly()
{
    resetJournal.push_back("early");
}
void ResetBroken()
{
    if (resetBreaks)
        throw std::runtime_error("reset broke");
}

TEST(ProcessReset, RunsByOrderThenNewestFirstAndSurvivesAnError)
{
    Engine::ProcessReset::Register("first", &ResetFirst, 50);
    // Newest first puts this one after ResetSecond and before ResetFirst, so "first" in the
    // journal proves that the throw did not stop the rest.
    Engine::ProcessReset::Register("broken", &ResetBroken, 50);
    Engine::ProcessReset::Register("second", &ResetSecond, 50);
    // The same function under another name still runs once: the journal holds a single "second".
    Engine::ProcessReset::Register("second again", &ResetSecond, 50);
    // Registered last but with the lower order, so it runs before all those of order 50.
    Engine::ProcessReset::Register("early", &ResetEarly, 40);
    // The functions stay registered after this test, so a repeated run could find entries from an
    // earlier reset.
    resetJournal.clear();
    Engine::Testing::ExpectLoggedError("reset broke");
    resetBreaks = true;
    Engine::ProcessReset::ResetAll();
    resetBreaks = false;
    EXPECT_EQ(resetJournal, (std::vector<std::string>{"early", "second", "first"}));
}

}  // namespace
