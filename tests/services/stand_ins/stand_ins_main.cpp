// Runs the user web service stand-in until standard input closes or a quit signal comes.
//   dravel_stand_ins [--port N] [--secret TEXT] [--channel lobby|game:ID:PORT[:MAP[:PASSWORD]]]...
// Prints "listening on http://127.0.0.1:PORT" once it answers. The secret defaults to the environment's
// userAppSecret, else the built-in default.

#include "support/services/user_service_stand_in.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace stand_ins_main_cpp {

std::atomic<bool> quit{false};

void OnSignal(int)
{
    quit = true;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

}  // namespace stand_ins_main_cpp

int main(int argc, char** argv)
{
    using namespace stand_ins_main_cpp;
    int port = 0;
    const char* environmentSecret = std::getenv("userAppSecret");
    std::string secret = environmentSecret != nullptr && *environmentSecret != '\0' ? environmentSecret : "plomby";
    std::vector<Engine::Testing::StandInChannel> channels;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--secret" && hasValue) {
            secret = argv[++i];
        } else if (arg == "--channel" && hasValue) {
            const std::vector<std::string> parts = Split(argv[++i], ':');
            if (parts.size() < 3 || (parts[0] != "lobby" && parts[0] != "game")) {
                std::fprintf(stderr, "dravel_stand_ins: --channel lobby|game:ID:PORT[:MAP[:PASSWORD]]\n");
                return 2;
            }
            Engine::Testing::StandInChannel channel;
            channel.type = parts[0] == "game" ? 1 : 0;
            channel.channelId = parts[1];
            channel.title = parts[1];
            channel.publicPort = std::atoi(parts[2].c_str());
            channel.maxPlayers = 100;
            if (parts.size() > 3)
                channel.mapId = parts[3];
            if (parts.size() > 4)
                channel.password = parts[4];
            channels.push_back(channel);
        } else {
            std::fprintf(stderr, "dravel_stand_ins: unknown argument '%s'\n", arg.c_str());
            return 2;
        }
    }
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    Engine::Testing::UserServiceStandIn service(secret);
    for (const Engine::Testing::StandInChannel& channel : channels)
        service.AddChannel(channel);
    service.Start(port);
    std::printf("listening on %s\n", service.Url().c_str());
    std::fflush(stdout);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (!quit) {
        if (poll(&input, 1, 200) > 0) {
            char buffer[256];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;  // standard input closed: the starter is gone
        }
    }
    service.Stop();
    return 0;
}
