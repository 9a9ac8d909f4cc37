// The test peer: `dravel_peer [dravel arguments...]`, always headless. It plays as the program does (the same
// lobby walk into the game) and takes its moves from standard input instead of devices. `--port N` (the peer's own
// option) makes the host listen, or the guest connect, on that port instead of the game's setting, so that scenarios
// run side by side and a guest can go through a delaying relay.
#include "peer.h"

#include "app/arguments.h"
#include "app/quit_request.h"
#include "app/run.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/device/command_line.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/data/settings/network_setting.h"
#include "game/instance/game_instance.h"
#include "support/process/input_lines.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace peer_main_cpp {

int Main(int argc, char** argv)
{
    std::vector<std::string> args;
    int port = 0;
    for (int index = 1; index < argc; ++index) {
        const std::string arg = argv[index];
        if (arg == "--port" && index + 1 < argc)
            port = std::atoi(argv[++index]);
        else
            args.push_back(arg);
    }
    args.emplace_back("--headless");
    const Dravel::ArgumentEnvironment environment = Dravel::ArgumentEnvironment::FromProcess();
    Dravel::ParsedArguments parsed = Dravel::ParseArguments(args, environment);
    if (!parsed.arguments) {
        std::fprintf(stderr, "dravel_peer: %s\n", parsed.error.c_str());
        return 2;
    }
    Dravel::Arguments& arguments = *parsed.arguments;
    if (auto problem = Dravel::LocateContent(arguments, environment)) {
        std::fprintf(stderr, "dravel_peer: %s\n", problem->c_str());
        return 1;
    }
    Engine::CommandLine::Set(argc, argv);
    Dravel::InstallQuitSignals();

    Engine::Testing::InputLines input;

    Engine::Object owner;
    if (port > 0 && port <= 65535)
        Korvane::GameInstance::OnGameDataLoadedEvent().AddListener(owner, [port] {
            if (const Engine::Ref<Korvane::GameInstance> instance = Korvane::GameInstance::Singleton())
                if (instance->NetworkSetting())
                    instance->NetworkSetting()->networkPort = port;
        });
    // Which scenes come and go, for a failed scenario to be read from the log.
    Engine::SceneManager::SceneLoaded().AddListener(owner, [](Engine::Scene& scene, Engine::LoadSceneMode mode) {
        Engine::Log::Info("Peer", "Scene '{}' loaded{} with {} objects", scene.Name(),
                          mode == Engine::LoadSceneMode::Additive ? " beside" : "", scene.RootCount());
    });
    Engine::SceneManager::SceneUnloaded().AddListener(
        owner, [](Engine::Scene& scene) { Engine::Log::Info("Peer", "Scene '{}' unloaded", scene.Name()); });
    bool watching = false;
    Engine::FrameLoop::AddPhaseHandler(Engine::Phase::FrameEnd, owner, [&input, &watching] {
        if (!watching) {
            DravelPeer::WatchClientNotices();
            watching = true;
        }
        const Engine::Testing::InputLines::Taken taken = input.Take();
        for (const std::string& line : taken.lines)
            DravelPeer::RunCommand(line);
        // A scenario that goes away takes its peers with it.
        if (taken.ended && taken.lines.empty())
            Dravel::RequestQuit();
    });
    const int exitCode = Dravel::RunGame(arguments);
    Engine::FrameLoop::RemovePhaseHandlers(owner);
    DravelPeer::Say(R"({"event":"exit"})");
    return exitCode;
}

}  // namespace peer_main_cpp

int main(int argc, char** argv)
{
    try {
        return peer_main_cpp::Main(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dravel_peer: %s\n", error.what());
    }
    return 1;
}
