#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine::Testing {

/// A folder for the running test under the system's temporary folder, named by the process and the test, so
/// that tests run side by side (ctest -j, or two build folders at once) never share one. It is neither made nor
/// removed here.
inline std::filesystem::path ScratchFolder(std::string_view prefix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name(prefix);
    name += "-" + std::to_string(::getpid());
    if (test != nullptr)
        name += std::string("-") + test->test_suite_name() + "." + test->name();
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace Engine::Testing
