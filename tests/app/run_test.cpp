/*
 * Runs the game headless on a scratch content folder and checks that a first scene which cannot be
 * opened is logged and gives a non-zero exit code.
 */
#include "app/run.h"

#include "support/engine_test.h"
#include "support/logged_errors.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace run_test {

class RunGameTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        root = Engine::Testing::ScratchFolder("dravel_run_test");
        // Clears whatever an earlier run left behind, so that only the files written by the test
        // are present; a folder that does not exist is no error here.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "content" / "scenes");
        std::filesystem::create_directories(root / "data");
        arguments.headless = true;
        arguments.contentDir = root / "content";
        arguments.dataDir = root / "data";
    }

    void TearDown() override
    {
        // The base teardown runs while the folder still exists; the files are deleted last.
        EngineTest::TearDown();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;
    Dravel::Arguments arguments;
};

TEST_F(RunGameTest, AFirstSceneThatCannotOpenEndsTheRunWithAFailingExitCode)
{
    // A scene that is missing, and one whose file is no scene (as when the art it names was never made).
    std::ofstream(root / "content" / "scenes" / "broken.json") << "{ this is not a scene";
    // "missing" has no file at all, while "broken" has one that is not valid JSON.
    for (const char* scene : {"missing", "broken"}) {
        SCOPED_TRACE(scene);
        arguments.firstScene = scene;
        Engine::Testing::ExpectLoggedError("The first scene did not open");
        EXPECT_NE(Dravel::RunGame(arguments), 0) << "the run ends at once, and says it failed";
    }
}

}  // namespace run_test
