/*
 * Raises real signals in the test process and checks that they set a process-wide flag, which has
 * to be reset before each check.
 */
#include "app/quit_request.h"

#include <gtest/gtest.h>

#include <csignal>

namespace quit_request_test {

TEST(QuitRequest, SignalsRaiseTheFlagAndTheProcessGoesOn)
{
    Dravel::InstallQuitSignals();
    for (int signal : {SIGINT, SIGTERM}) {
        Dravel::ResetQuitRequest();
        EXPECT_FALSE(Dravel::QuitRequested());
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(Dravel::QuitRequested()) << signal;
    }
    Dravel::ResetQuitRequest();
    Dravel::RequestQuit();
    EXPECT_TRUE(Dravel::QuitRequested());
    Dravel::ResetQuitRequest();
    // Restores the default handling, so that later tests can be interrupted again.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace quit_request_test
