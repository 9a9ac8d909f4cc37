/*
 * Gives each test an empty folder and points the engine's data path at it, so files saved by one
 * test are not seen by the next.
 */
#pragma once

#include "engine/device/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace save_folder_fixture {

namespace fs = std::filesystem;

/// A data folder of the test's own, empty at the start and removed at the end.
class SaveFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run in parallel processes apart.
        folder = fs::temp_directory_path() /
                 (std::string("lanhost_save-") + info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Engine::DataFolder::SetPath(folder);
    }
    void TearDown() override
    {
        // Cleared first, so the data path does not name a removed folder.
        Engine::DataFolder::SetPath({});
        fs::remove_all(folder);
    }
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder;
};

}  // namespace save_folder_fixture
