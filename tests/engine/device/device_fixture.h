#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <string>

namespace device_test {

/// A fresh folder under the system temporary folder for each test, removed afterwards.
class TempFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        _folder = std::filesystem::temp_directory_path() /
                  (std::string("device_test-") + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::filesystem::path _folder;
};

}  // namespace device_test
