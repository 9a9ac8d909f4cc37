/*
 * Makes a test fail when the errors it logged and the errors it declared do not match. A log
 * listener and ExpectLoggedError fill two lists in one shared state under its mutex, and a
 * googletest listener clears them when a test starts and compares them when it ends.
 */
#include "support/logged_errors.h"

#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace logged_errors {

struct State {
    std::mutex mutex;
    std::vector<std::string> logged;
    std::vector<std::string> expected;
};

State& Get()
{
    static State state;
    return state;
}

/// Checks the test that just ended; runs before the result printer, so a failure shows on that test.
class Check final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // Drops whatever was logged or declared between tests, so an expectation has to be
        // declared while its test runs.
        State& state = Get();
        std::lock_guard lock(state.mutex);
        state.logged.clear();
        state.expected.clear();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        State& state = Get();
        // The lists are swapped out so that the lock is not held while failures are added.
        std::vector<std::string> logged, expected;
        {
            std::lock_guard lock(state.mutex);
            logged.swap(state.logged);
            expected.swap(state.expected);
        }
        std::vector<bool> used(expected.size(), false);
        for (const std::string& line : logged) {
            bool declared = false;
            // The search goes on after a match: the line "[Net] timed out" satisfies both "[Net]"
            // and "timed out". One substring may also cover several lines.
            for (std::size_t i = 0; i < expected.size(); ++i)
                if (line.find(expected[i]) != std::string::npos) {
                    used[i] = true;
                    declared = true;
                }
            if (!declared)
                ADD_FAILURE() << "an error was logged that the test did not expect: " << line;
        }
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!used[i])
                ADD_FAILURE() << "the test expected an error containing \"" << expected[i] << "\", but none was logged";
    }
};

}  // namespace logged_errors

void ExpectLoggedError(std::string_view substring)
{
    auto& state = logged_errors::Get();
    std::lock_guard lock(state.mutex);
    state.expected.emplace_back(substring);
}

// Call it once: a second call would record each error twice and add a second check.
void InstallLoggedErrorCheck()
{
    Log::Detail::AddPersistentListener([](LogLevel level, std::string_view tag, std::string_view text) {
        if (level != LogLevel::Error && level != LogLevel::Exception)
            return;
        auto& state = logged_errors::Get();
        std::lock_guard lock(state.mutex);
        // The tag is part of the stored line, so an expected substring may include it, as in
        // "[Net] timed".
        state.logged.push_back(std::string("[") + std::string(tag) + "] " + std::string(text));
    });
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    // Ours goes before the printer, so that the printer reports the failure it adds.
    ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new logged_errors::Check);
    if (printer != nullptr)
        listeners.Append(printer);
}

}  // namespace Engine::Testing
