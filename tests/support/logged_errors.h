#pragma once

#include <string_view>

namespace Engine::Testing {

/// Every test fails when an error or exception was logged during it that it did not declare here: each logged error
/// must contain one of the declared substrings, and each declared substring must match at least one logged error.
/// Declare before the error happens or after; the check runs when the test ends.
void ExpectLoggedError(std::string_view substring);

/// Installed by the test main: watches the log and checks each test at its end.
void InstallLoggedErrorCheck();

}  // namespace Engine::Testing
