/*
 * Turns the command line into one run of the game and an exit code. Main parses the arguments,
 * answers help and version at once, then finds the content, applies the process-wide switches and
 * loads the input script before it hands control to RunGame. A step that fails prints its reason
 * to stderr and returns, so RunGame starts only with arguments that parsed and content that was
 * located. main wraps this so that a standard exception ends as a message and exit code 1.
 */
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/arguments.h"
#include "app/input_script.h"
#include "app/quit_request.h"
#include "app/run.h"
#include "client/control/input/input_manager.h"
#include "engine/device/command_line.h"
#include "engine/device/development_run.h"
#include "engine/device/large_pages.h"

namespace main_cpp {

constexpr int badArguments = 2;
constexpr int badContent = 1;

int Main(int argc, char** argv)
{
    // Leaves out the program name: an argc of 3 gives two strings. With an argc of 0 the offset is
    // 0 as well, so the range is empty instead of running backwards.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Dravel::ArgumentEnvironment environment = Dravel::ArgumentEnvironment::FromProcess();
    Dravel::ParsedArguments parsed = Dravel::ParseArguments(args, environment);
    if (!parsed.arguments) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return badArguments;
    }
    Dravel::Arguments& arguments = *parsed.arguments;
    if (arguments.help) {
        std::fputs(Dravel::UsageText().c_str(), stdout);
        return 0;
    }
    if (arguments.version) {
        std::printf("dravel %s\n", DRAVEL_VERSION);
        return 0;
    }
    // A result here is the problem, not a success. Help and version have already returned, so they
    // need no content.
    if (auto problem = Dravel::LocateContent(arguments, environment)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return badContent;
    }
    if (arguments.touchControls)
        Korvane::InputManager::SetUseMobileInputOnNonMobile(true);
    Engine::DevelopmentRun::Set(arguments.development);
    if (arguments.inputScript) {
        const std::filesystem::path baseDir = environment.workingDir;
        Dravel::ParsedInputScript script = Dravel::LoadInputScript(*arguments.inputScript, baseDir);
        if (!script.error.empty()) {
            std::fprintf(stderr, "dravel: %s\n", script.error.c_str());
            return badArguments;
        }
        // A headless online client is a player's machine without a screen: the script's keys are its player's.
        Dravel::PlayInputScript(std::move(script.steps),
                                !arguments.headless || arguments.playMode == Dravel::PlayMode::Online);
    }
    Engine::CommandLine::Set(argc, argv);
    Dravel::InstallQuitSignals();
    const int exitCode = Dravel::RunGame(arguments);
    Dravel::StopInputScript();
    return exitCode;
}

}  // namespace main_cpp

int main(int argc, char** argv)
{
    Engine::LargePages::StartOnLargePagesIfUseful(argv);
    Engine::LargePages::PutCodeOnLargePages();
    try {
        return main_cpp::Main(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dravel: %s\n", error.what());
    }
    return 1;
}
