// bench_load --players N --zombies M --seconds S [--bot-processes K] [--dravel PATH]
// Runs the real host (the dravel program, headless, hosting a LAN game) on its own loopback, from the checkout's
// content with the benchmark's changes laid over it: room for N guests, and the map's zombies replaced by M walkers
// spread over an area sized for them. N bots in K other processes join, walk and stay for S seconds while the host
// times every frame. Then the floor is measured in this process. The last line printed is one JSON object.

#include "load/load_bots.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace load_main {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
    int players = 4;
    int zombies = 20;
    double seconds = 5.0;
    int botProcesses = 4;
    fs::path dravel;
    fs::path content;
    bool bot = false;
    LoadBotOptions botOptions;
};

/// Half the side of the square that players and zombies share: about 30 of them within an interest range of
/// some 25 m of each, which is about 1 entity per 65 square metres. The town's ground reaches about 45 m from its
/// middle: a spawn point beyond it finds no ground and is only tried again later, so larger loads are packed denser.
float AreaHalfSide(int players, int zombies)
{
    const float wanted = 0.5f * std::sqrt(65.0f * static_cast<float>(players + zombies));
    return std::clamp(wanted, 15.0f, 45.0f);
}

/// Runs in a network namespace of its own where that is allowed, so that the host's fixed port meets nobody else's.
void OwnLoopback()
{
    if (unshare(CLONE_NEWNET) != 0) {
        std::fprintf(stderr, "bench_load: no network namespace of its own (%s); using the shared loopback\n",
                     std::strerror(errno));
        return;
    }
    const int socketFd = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    if (socketFd >= 0 && ioctl(socketFd, SIOCGIFFLAGS, &request) == 0) {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        ioctl(socketFd, SIOCSIFFLAGS, &request);
    }
    if (socketFd >= 0)
        close(socketFd);
}

pid_t Spawn(const std::vector<std::string>& arguments, const fs::path& output,
            const std::vector<std::string>& environment = {})
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
    }
    for (const std::string& variable : environment)
        putenv(const_cast<char*>(variable.c_str()));
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

/// Waits up to `seconds` for the process; kills it beyond that. Returns the exit code (128 + signal).
int Reap(pid_t pid, double seconds)
{
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return 137;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteJson(const fs::path& path, const nlohmann::json& json)
{
    std::ofstream(path) << json.dump(2) << "\n";
}

/// A folder whose entries link to the content's, except the files the benchmark changes.
void MakeContent(const Options& options, const fs::path& into)
{
    fs::create_directories(into);
    for (const auto& entry : fs::directory_iterator(options.content))
        if (entry.path().filename() != "scenes" && entry.path().filename() != "settings")
            fs::create_directory_symlink(fs::absolute(entry.path()), into / entry.path().filename());
    for (const char* folder : {"scenes", "settings"}) {
        fs::create_directories(into / folder);
        for (const auto& entry : fs::directory_iterator(options.content / folder))
            fs::create_symlink(fs::absolute(entry.path()), into / folder / entry.path().filename());
    }
    // Room for every bot on the host.
    WriteJson(into / "settings" / "bench_network.json", {{"$type", "Korvane.NetworkSetting"},
                                                         {"networkAddress", "127.0.0.1"},
                                                         {"networkPort", 7770},
                                                         {"maxConnections", options.players + 8}});
    nlohmann::json init = nlohmann::json::parse(ReadFile(options.content / "scenes" / "init.json"));
    for (auto& object : init["objects"])
        if (object.contains("components"))
            for (auto& component : object["components"])
                if (component.value("$type", "") == "Korvane.GameInstance")
                    component["networkSetting"] = "settings/bench_network.json";
    fs::remove(into / "scenes" / "init.json");
    WriteJson(into / "scenes" / "init.json", init);
    // The map's zombies: one area in the middle of the map holds them all.
    nlohmann::json world = nlohmann::json::parse(ReadFile(options.content / "scenes" / "test_town_world.json"));
    nlohmann::json kept = nlohmann::json::array();
    nlohmann::json area;
    for (auto& object : world["objects"]) {
        bool spawner = false;
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("$type", "") == "Korvane.MonsterSpawnArea")
                spawner = true;
        if (!spawner)
            kept.push_back(object);
        else if (area.is_null())
            area = object;
    }
    if (!area.is_null() && options.zombies > 0) {
        area["name"] = "Benchmark Zombie Spawn Area";
        // The middle of the town's ground, half a metre below it as the map's own areas are: a spot's search for
        // ground ends at the area's height, so an area level with the ground misses it at most spots.
        area["position"] = {5, -0.5, 22};
        for (auto& component : area["components"])
            if (component.value("$type", "") == "Korvane.MonsterSpawnArea") {
                component["randomRadius"] = AreaHalfSide(options.players, options.zombies);
                component["amount"] = options.zombies;
                component.erase("spawningPrefabs");
            }
        kept.push_back(area);
    }
    world["objects"] = kept;
    fs::remove(into / "scenes" / "test_town_world.json");
    WriteJson(into / "scenes" / "test_town_world.json", world);
}

std::vector<double> ReadTicks(const fs::path& path)
{
    std::vector<double> ticks;
    std::ifstream in(path);
    double value = 0.0;
    while (in >> value)
        ticks.push_back(value);
    return ticks;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double ResidentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

/// Lines the host logged at error level or worse, and the monsters its map held once its spawn areas had placed
/// what they could at once (-1 when it did not say).
void ReadHostLog(const fs::path& path, int& errors, std::vector<std::string>& errorLines, int& placed)
{
    constexpr std::string_view placedTail = " monsters among them";
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string time, level;
        words >> time >> level;
        if (const std::size_t end = line.rfind(placedTail); end != std::string::npos && end > 0) {
            const std::size_t begin = line.rfind(' ', end - 1);
            if (begin != std::string::npos)
                placed = std::atoi(line.c_str() + begin + 1);
        }
        if (level == "error" || level == "critical") {
            ++errors;
            if (errorLines.size() < 5)
                errorLines.push_back(line);
        }
    }
}

bool WaitFor(const std::function<bool()>& done, double seconds)
{
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::optional<Options> Parse(int argc, char** argv)
{
    Options options;
    const fs::path self = fs::read_symlink("/proc/self/exe");
    options.dravel = self.parent_path() / "dravel";
    // The checkout's content, beside the build tree that holds this program (build/<preset>/bench_load).
    options.content = self.parent_path().parent_path().parent_path() / "content";
    if (!fs::is_directory(options.content))
        options.content = fs::current_path() / "content";
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto next = [&]() -> std::string {
            ++i;
            return value ? value : "";
        };
        if (name == "--bot") {
            options.bot = true;
        } else if (!value) {
            std::fprintf(stderr, "bench_load: %s needs a value\n", name.c_str());
            return std::nullopt;
        } else if (name == "--players") {
            options.players = std::atoi(next().c_str());
        } else if (name == "--zombies") {
            options.zombies = std::atoi(next().c_str());
        } else if (name == "--seconds") {
            options.seconds = std::atof(next().c_str());
        } else if (name == "--bot-processes") {
            options.botProcesses = std::max(1, std::atoi(next().c_str()));
        } else if (name == "--dravel") {
            options.dravel = next();
        } else if (name == "--content") {
            options.content = next();
        } else if (name == "--first") {
            options.botOptions.first = std::atoi(next().c_str());
        } else if (name == "--count") {
            options.botOptions.count = std::atoi(next().c_str());
        } else if (name == "--area") {
            options.botOptions.area = static_cast<float>(std::atof(next().c_str()));
        } else if (name == "--host-data") {
            options.botOptions.hostDataDir = next();
        } else if (name == "--ready-file") {
            options.botOptions.readyFile = next();
        } else if (name == "--result-file") {
            options.botOptions.resultFile = next();
        } else {
            std::fprintf(stderr, "bench_load: unknown argument %s\n", name.c_str());
            return std::nullopt;
        }
    }
    options.botOptions.seconds = options.seconds;
    options.botOptions.content = options.content;
    if (options.players < 1 || options.zombies < 0 || options.seconds <= 0.0) {
        std::fprintf(stderr, "bench_load: --players must be at least 1, --zombies 0 or more, --seconds above 0\n");
        return std::nullopt;
    }
    return options;
}

int Run(const Options& options, const fs::path& self)
{
    OwnLoopback();
    char pattern[] = "/tmp/bench_load.XXXXXX";
    const fs::path work = mkdtemp(pattern);
    const fs::path data = work / "data";
    fs::create_directories(data);
    MakeContent(options, work / "content");
    const fs::path ticksFile = work / "frame_times.txt";
    const fs::path hostLog = work / "host.log";

    nlohmann::json result;
    int errors = 0;
    std::vector<std::string> errorLines;
    const pid_t host = Spawn({options.dravel.string(), "--headless", "--host", "--data-dir", data.string(), "--content",
                              (work / "content").string()},
                             hostLog, {"DRAVEL_FRAME_TIMES=" + ticksFile.string()});
    const bool entered = WaitFor(
        [&] {
            return ReadFile(hostLog).find("Entering the game on map") != std::string::npos &&
                   waitpid(host, nullptr, WNOHANG) == 0;
        },
        60.0);
    if (!entered) {
        std::fprintf(stderr, "bench_load: the host did not enter its map; see %s\n", hostLog.c_str());
        ++errors;
    }
    // Give the map's spawners a moment to fill it.
    std::this_thread::sleep_for(std::chrono::seconds(2));

    const float area = AreaHalfSide(options.players, options.zombies);
    std::vector<pid_t> bots;
    std::vector<fs::path> readyFiles, resultFiles;
    const int processes = std::min(options.botProcesses, options.players);
    for (int p = 0; entered && p < processes; ++p) {
        const int first = options.players * p / processes;
        const int count = options.players * (p + 1) / processes - first;
        readyFiles.push_back(work / ("bots_" + std::to_string(p) + ".ready"));
        resultFiles.push_back(work / ("bots_" + std::to_string(p) + ".result"));
        bots.push_back(
            Spawn({self.string(), "--bot", "--first", std::to_string(first), "--count", std::to_string(count), "--area",
                   std::to_string(area), "--seconds", std::to_string(options.seconds), "--host-data", data.string(),
                   "--content", options.content.string(), "--ready-file", readyFiles.back().string(), "--result-file",
                   resultFiles.back().string()},
                  work / ("bots_" + std::to_string(p) + ".log")));
    }
    WaitFor(
        [&] {
            return std::all_of(readyFiles.begin(), readyFiles.end(), [](const fs::path& f) { return fs::exists(f); });
        },
        90.0);
    const std::size_t tickFrom = ReadTicks(ticksFile).size();
    const auto playBegan = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    const double playSeconds = std::chrono::duration<double>(Clock::now() - playBegan).count();
    std::vector<double> ticks = ReadTicks(ticksFile);
    const double rss = ResidentMb(host);
    ticks.erase(ticks.begin(), ticks.begin() + static_cast<std::ptrdiff_t>(std::min(tickFrom, ticks.size())));

    for (pid_t bot : bots)
        kill(bot, SIGTERM);
    for (pid_t bot : bots)
        if (Reap(bot, 30.0) != 0)
            ++errors;
    kill(host, SIGTERM);
    if (const int code = Reap(host, 60.0); code != 0) {
        std::fprintf(stderr, "bench_load: the host ended with %d\n", code);
        ++errors;
    }

    int spawned = 0;
    // A zombie is killed once, whichever bots hit it.
    std::set<unsigned long> killed;
    double receivedBytes = 0.0;
    for (const fs::path& file : resultFiles) {
        std::ifstream in(file);
        int botsSpawned = 0, botErrors = 0;
        double received = 0.0, seconds = 0.0;
        if (!(in >> botsSpawned >> received >> seconds >> botErrors)) {
            ++errors;
            continue;
        }
        spawned += botsSpawned;
        receivedBytes += received;
        errors += botErrors;
        for (unsigned long id = 0; in >> id;)
            killed.insert(id);
    }
    if (spawned < options.players) {
        std::fprintf(stderr, "bench_load: only %d of %d bots were spawned\n", spawned, options.players);
        errors += options.players - spawned;
    }
    int zombiesPlaced = -1;
    ReadHostLog(hostLog, errors, errorLines, zombiesPlaced);
    for (const std::string& line : errorLines)
        std::fprintf(stderr, "host: %s\n", line.c_str());

    // Everything a bot received over the whole of its run, over the play time: joining is a small share of it.
    const double bytesPerClientSecond =
        spawned > 0 ? receivedBytes / static_cast<double>(spawned) / std::max(1.0, playSeconds + 5.0) : 0.0;
    const double floor = MeasureLoadFloor(options.players, options.zombies,
                                          static_cast<std::size_t>(std::max(1.0, bytesPerClientSecond / 30.0)), 150);
    if (floor < 0.0)
        ++errors;

    if (errors == 0)
        fs::remove_all(work);
    else
        std::fprintf(stderr, "bench_load: the run's files are kept in %s\n", work.c_str());
    result["players"] = options.players;
    result["zombies"] = options.zombies;
    result["zombies_placed_at_start"] = zombiesPlaced;
    result["ticks"] = ticks.size();
    result["tick_ms_p50"] = Percentile(ticks, 0.5);
    result["tick_ms_p99"] = Percentile(ticks, 0.99);
    result["floor_ms"] = floor;
    result["rss_mb"] = rss;
    result["bytes_per_client_s"] = bytesPerClientSecond;
    result["kills"] = killed.size();
    result["errors"] = errors;
    std::cout << result.dump() << std::endl;
    return errors == 0 ? 0 : 1;
}

}  // namespace load_main

int main(int argc, char** argv)
{
    const std::optional<load_main::Options> options = load_main::Parse(argc, argv);
    if (!options)
        return 2;
    if (options->bot)
        return RunLoadBots(options->botOptions);
    return load_main::Run(*options, std::filesystem::read_symlink("/proc/self/exe"));
}
