/*
 * Runs the GoogleTest suite with the logged-error check installed beforehand.
 */
#include "support/logged_errors.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    Engine::Testing::InstallLoggedErrorCheck();
    return RUN_ALL_TESTS();
}
