// bench_load --players N --zombies M --seconds S [--bot-processes K] [--churn] [--stay-seconds T]
//            [--map-change-seconds T] [--flooders F] [--pets] [--record-seeds DIR] [--keep] [--parts] [--dravel PATH]
// Runs the real host (the dravel program, headless, hosting a LAN game) on its own loopback, from the checkout's
// content with the benchmark's changes laid over it: room for N guests, a flat field around the town sized so that a
// player sees about 30 moving entities, and the map's zombies replaced by M walkers spread over it in groups. N bots
// in K other processes join, each in its group's cell of the field, and walk and stay for S seconds while the host
// times every frame. Then the floor is measured in this process. The last line printed is one JSON object.
// With --churn the bots also leave (after at most --stay-seconds) and join again, die and respawn, and the host's
// player changes maps (taking them along) every --map-change-seconds, while the host writes its live objects and
// memory once a second. With --flooders F, F more bots send valid traffic as fast as they can. With --record-seeds
// DIR the sessions of the first bot and the first flooder are written to DIR as seeds of the network fuzz targets.
// With --pets every bot's character comes with the content's pet, which the host makes beside it and which follows it
// as in play; the host then counts the pets once a second, and how near they keep to their owners.
// --keep keeps the run's folder, which is otherwise kept only when something failed; --parts keeps it too, with the
// host's parts of every frame (frame_parts.txt) and the lines of the counted frames (counted_frames.txt). Where no
// network namespace can be made (or with --shared-loopback) the run shares the machine's loopback: the host then
// listens on 127.0.0.1 only, on a free port, and announces nothing.

#include "load/load_bots.h"
#include "load/load_field.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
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

/// How long after a zombie's body is taken away its spawn area brings another.
constexpr float RespawnSeconds = 1.0f;
/// The longest the bots are waited for to join before the counted time begins with those that did.
constexpr double JoinWaitSeconds = 90.0;
/// A bot process that has not been stopped this long after the counted time should have ended stops by itself.
constexpr double BotEndMarginSeconds = 30.0;

struct Options {
    int players = 4;
    int zombies = 20;
    double seconds = 5.0;
    int botProcesses = 4;
    int flooders = 0;
    bool keep = false;               ///< Keep the run's folder even when nothing failed.
    bool parts = false;              ///< Have the host write the parts of each frame; keeps the folder.
    bool sharedLoopback = false;     ///< Stay in the machine's network namespace, as where no other can be made.
    double mapChangeSeconds = 60.0;  ///< Churn: the host's character warps to the other map this often.
    fs::path dravel;
    fs::path content;
    bool bot = false;
    bool help = false;  ///< Print the usage and do nothing else.
    LoadBotOptions botOptions;
};

/// Runs in a network namespace of its own where that is allowed, so that no traffic of the run meets anybody else's.
void OwnLoopback(bool shared)
{
    if (shared) {
        std::fprintf(stderr, "bench_load: using the shared loopback\n");
        return;
    }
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

/// Starts the program `arguments[0]` with its output in `output`. The child is killed when this process ends, however
/// it ends (a check's time-out kills it without a word), so that no host or bot outlives the run.
pid_t Spawn(const std::vector<std::string>& arguments, const fs::path& output,
            const std::vector<std::string>& environment = {})
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The signal is armed only from here on: a parent that died before it was is seen by the child having been
    // handed to another.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(127);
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

/// Replaces the linked scene `name` of the folder by the content's own, changed by `change`.
void RewriteScene(const Options& options, const fs::path& into, const std::string& name,
                  const std::function<void(nlohmann::json&)>& change)
{
    nlohmann::json scene = nlohmann::json::parse(ReadFile(options.content / "scenes" / name));
    change(scene);
    fs::remove(into / "scenes" / name);
    WriteJson(into / "scenes" / name, scene);
}

bool HasComponent(const nlohmann::json& object, std::string_view type)
{
    for (const auto& component : object.value("components", nlohmann::json::array()))
        if (component.value("$type", "") == type)
            return true;
    return false;
}

/// The host's network setting in the laid content: room for every bot, on `port` of 127.0.0.1 only, announced to
/// nobody.
void WriteNetworkSetting(const Options& options, const fs::path& into, std::uint16_t port)
{
    WriteJson(into / "settings" / "bench_network.json",
              {{"$type", "Korvane.NetworkSetting"},
               {"networkAddress", "127.0.0.1"},
               {"networkPort", port},
               {"bindAddress", "127.0.0.1"},
               {"announceOnLan", false},
               {"maxConnections", options.players + options.flooders + 8},
               // Every bot joins from 127.0.0.1, several at once.
               {"maxHalfOpenPerAddress", options.players + options.flooders + 8}});
}

/// A UDP port of 127.0.0.1 that nobody holds now (0 when none could be had). Another process may take it before the
/// host binds it, so a host that cannot is started again on another.
std::uint16_t FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

/// The local addresses of the process's UDP sockets that lie outside the loopback range ("0.0.0.0:7770"): a host
/// that listens on every address or has broadcast shows one.
std::vector<std::string> UdpSocketsOffLoopback(pid_t pid)
{
    std::set<std::string> inodes;
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fds, error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (target.rfind("socket:[", 0) == 0)
            inodes.insert(target.substr(8, target.size() - 9));
    }
    std::vector<std::string> off;
    for (const char* table : {"udp", "udp6"}) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/net/" + table);
        std::string line;
        std::getline(in, line);  // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            if (!inodes.contains(inode))
                continue;
            const std::size_t colon = local.find(':');
            const std::string host = local.substr(0, colon);
            const auto port = static_cast<unsigned>(std::strtoul(local.c_str() + colon + 1, nullptr, 16));
            // IPv4 in the kernel's order: its last two digits are the first byte of the address.
            if (host.size() == 8 && host.substr(6) == "7F")
                continue;
            if (host == "00000000000000000000000001000000")  // ::1
                continue;
            std::string shown = host;
            if (host.size() == 8) {
                in_addr address{};
                address.s_addr = static_cast<in_addr_t>(std::strtoul(host.c_str(), nullptr, 16));
                shown = inet_ntoa(address);
            }
            off.push_back(shown + ":" + std::to_string(port));
        }
    }
    return off;
}

/// A folder whose entries link to the content's, except the files the benchmark changes.
void MakeContent(const Options& options, const LoadField& field, const fs::path& into)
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
    RewriteScene(options, into, "init.json", [](nlohmann::json& init) {
        for (auto& object : init["objects"])
            if (object.contains("components"))
                for (auto& component : object["components"])
                    if (component.value("$type", "") == "Korvane.GameInstance")
                        component["networkSetting"] = "settings/bench_network.json";
    });
    // The field: flat ground around the town, a little wider than the field so that a bot or zombie pushed past
    // its edge still stands on ground, as one box. Its top lies just below the town's ground, which stays as it is. The
    // walls at the town's edge go, so that everyone can walk the whole field.
    RewriteScene(options, into, "test_town.json", [&](nlohmann::json& town) {
        nlohmann::json kept = nlohmann::json::array();
        for (auto& object : town["objects"])
            if (object.value("name", "") != "World Edge")
                kept.push_back(object);
        const float side = 2.0f * field.halfSide + 40.0f;
        nlohmann::json ground = {
            {"$type", "Engine.BoxCollider"}, {"center", {0.0f, -0.55f, 0.0f}}, {"size", {side, 1.0f, side}}};
        kept.push_back({{"name", "Benchmark Field"},
                        {"position", {LoadField::Centre.x, 0.0f, LoadField::Centre.y}},
                        {"components", nlohmann::json::array({ground})}});
        town["objects"] = kept;
    });
    // The map's zombies: one square area over each cell of the field, so that every spot it draws lies in it and
    // the cells together spread the zombies evenly over the whole field, with an equal share of the zombies in each.
    // A killed zombie's area brings another a moment after its body is gone, so that the crowd stays as large all
    // through the counted time. In a churn run part of each cell's share stands in a pack at the cell's middle.
    RewriteScene(options, into, "test_town_world.json", [&](nlohmann::json& world) {
        nlohmann::json kept = nlohmann::json::array();
        nlohmann::json area;
        for (auto& object : world["objects"])
            if (!HasComponent(object, "Korvane.MonsterSpawnArea"))
                kept.push_back(object);
            else if (area.is_null())
                area = object;
        // A square area of `amount` zombies and side `side` at `centre`.
        auto place = [&](const std::string& name, glm::vec2 centre, float side, int amount) {
            nlohmann::json placed = area;
            placed["name"] = name;
            // Half a metre below the ground as the map's own areas are: a spot's search for ground ends at the
            // area's height, so an area level with the ground misses it at most spots.
            placed["position"] = {centre.x, -0.5f, centre.y};
            for (auto& component : placed["components"])
                if (component.value("$type", "") == "Korvane.MonsterSpawnArea") {
                    component["type"] = "Square";
                    component["squareSizeX"] = side;
                    component["squareSizeZ"] = side;
                    component.erase("randomRadius");
                    component["destroyRespawnDelay"] = load_main::RespawnSeconds;
                    component["amount"] = amount;
                    component.erase("spawningPrefabs");
                }
            kept.push_back(placed);
        };
        for (int cell = 0; !area.is_null() && cell < field.Cells(); ++cell) {
            int amount = options.zombies * (cell + 1) / field.Cells() - options.zombies * cell / field.Cells();
            const std::string number = std::to_string(cell + 1);
            // Churn: the pack that the bots walking into danger enter beside, out of the cell's share.
            if (options.botOptions.churn) {
                const int pack = std::min(LoadField::PackZombies, amount / 2);
                if (pack > 0)
                    place("Benchmark Zombie Pack " + number, field.CellCentre(cell), LoadField::PackSide, pack);
                amount -= pack;
            }
            if (amount > 0)
                place("Benchmark Zombie Spawn Area " + number, field.CellCentre(cell), 2.0f * field.CellHalfSide(),
                      amount);
        }
        world["objects"] = kept;
    });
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

/// The most resident memory the live process has had, in MiB.
double PeakResidentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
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
        // The first map's: a churn run loads maps again and again.
        if (const std::size_t end = line.rfind(placedTail); placed < 0 && end != std::string::npos && end > 0) {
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

/// What `--help` prints: the options a run is given, and their defaults. Those with which a run starts its bot
/// processes (--bot, --flood, --first, --count, --port, --host-data, --ready-file, --result-file, --end-seconds) are
/// its own.
constexpr const char* Usage =
    "usage: bench_load [options]\n"
    "Starts a host, fills it with zombies and bots, and prints one line of JSON with what it measured.\n"
    "  --players N             bots that play (4)\n"
    "  --zombies N             zombies on the map (20)\n"
    "  --seconds S             play time (5)\n"
    "  --bot-processes N       processes the bots are spread over (4)\n"
    "  --flooders N            more bots that flood the host with valid traffic (0)\n"
    "  --pets                  every bot's character comes with the content's pet, which follows it\n"
    "  --churn                 bots leave and join, some walk into danger, and the game changes maps\n"
    "  --map-change-seconds S  churn: the game changes maps this often (a third of the run, 5 to 60)\n"
    "  --stay-seconds S        churn: a bot stays at most this long before it leaves (half the run, 6 to 60)\n"
    "  --field-half-side M     half the side of the field the bots play on\n"
    "  --cells-per-side N      cells per side of that field\n"
    "  --record-seeds DIR      keep what the first bot and flooder exchange with the host in DIR as fuzzing seeds\n"
    "  --dravel PATH           the game program (beside bench_load)\n"
    "  --content DIR           the game's content (the checkout's)\n"
    "  --keep                  keep the run's folder even when nothing failed\n"
    "  --parts                 have the host write where each frame's time went; keeps the folder\n"
    "  --shared-loopback       stay on the machine's loopback, as where no network namespace can be made\n"
    "  --help                  print this and exit\n";

std::optional<Options> Parse(int argc, char** argv)
{
    Options options;
    const fs::path self = fs::read_symlink("/proc/self/exe");
    options.dravel = self.parent_path() / "dravel";
    // The checkout's content, beside the build tree that holds this program (build/<preset>/bench_load).
    options.content = self.parent_path().parent_path().parent_path() / "content";
    if (!fs::is_directory(options.content))
        options.content = fs::current_path() / "content";
    bool mapChangeGiven = false, stayGiven = false, fieldGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto next = [&]() -> std::string {
            ++i;
            return value ? value : "";
        };
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        } else if (name == "--bot") {
            options.bot = true;
        } else if (name == "--keep") {
            options.keep = true;
        } else if (name == "--parts") {
            options.parts = true;
            options.keep = true;
        } else if (name == "--shared-loopback") {
            options.sharedLoopback = true;
        } else if (name == "--churn") {
            options.botOptions.churn = true;
        } else if (name == "--flood") {
            options.botOptions.flood = true;
        } else if (name == "--pets") {
            options.botOptions.pets = true;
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
        } else if (name == "--flooders") {
            options.flooders = std::max(0, std::atoi(next().c_str()));
        } else if (name == "--map-change-seconds") {
            options.mapChangeSeconds = std::max(1.0, std::atof(next().c_str()));
            mapChangeGiven = true;
        } else if (name == "--record-seeds") {
            options.botOptions.seedsDir = fs::absolute(next());
        } else if (name == "--stay-seconds") {
            options.botOptions.staySeconds = std::max(1.0, std::atof(next().c_str()));
            stayGiven = true;
        } else if (name == "--dravel") {
            options.dravel = next();
        } else if (name == "--content") {
            options.content = next();
        } else if (name == "--first") {
            options.botOptions.first = std::atoi(next().c_str());
        } else if (name == "--count") {
            options.botOptions.count = std::atoi(next().c_str());
        } else if (name == "--field-half-side") {
            options.botOptions.field.halfSide = static_cast<float>(std::atof(next().c_str()));
            fieldGiven = true;
        } else if (name == "--cells-per-side") {
            options.botOptions.field.cellsPerSide = std::max(1, std::atoi(next().c_str()));
        } else if (name == "--port") {
            options.botOptions.port = static_cast<std::uint16_t>(std::atoi(next().c_str()));
        } else if (name == "--host-data") {
            options.botOptions.hostDataDir = next();
        } else if (name == "--end-seconds") {
            options.botOptions.endSeconds = std::atof(next().c_str());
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
    // A few map changes in any churn run, one a minute in a long one.
    if (!mapChangeGiven)
        options.mapChangeSeconds = std::clamp(options.seconds / 3.0, 5.0, 60.0);
    // Every bot leaves a few times in a long run, and some in a short one.
    if (!stayGiven)
        options.botOptions.staySeconds = std::clamp(options.seconds / 2.0, 6.0, 60.0);
    options.botOptions.content = options.content;
    // The bots are told the field that their parent laid.
    if (!fieldGiven)
        options.botOptions.field = LoadField::For(options.players, options.zombies, ContentSightRange(options.content));
    if (options.players < 1 || options.zombies < 0 || options.seconds <= 0.0) {
        std::fprintf(stderr, "bench_load: --players must be at least 1, --zombies 0 or more, --seconds above 0\n");
        return std::nullopt;
    }
    return options;
}

/// The host's own player changes maps as a game master does, by the warp command, every `every` seconds from its
/// first appearance on: to the outskirts and back to the town, each time taking every guest along. Lines past the
/// run's end are never reached.
void WriteMapChangeScript(const fs::path& file, double every, double until)
{
    std::ofstream script(file);
    bool outskirts = true;
    for (double at = every; at < until; at += every, outskirts = !outskirts)
        script << at << " say /warp " << (outskirts ? "town_outskirts" : "abandoned_town") << "\n";
}

/// One line of the host's object counts: its time, then scene objects, components, spawned objects, RSS in MiB, the
/// pets, those near their owners, the metres the pets moved since the line before, and the map then played.
struct CountSample {
    double seconds = 0.0;
    std::array<double, 7> values{};
    std::string map;
};

/// Index of CountSample::values.
enum CountValue { Objects, Components, Entities, ResidentMb, Pets, PetsNear, PetMetres };

std::vector<CountSample> ReadCounts(const fs::path& path)
{
    std::vector<CountSample> samples;
    std::ifstream in(path);
    CountSample sample;
    while (in >> sample.seconds) {
        for (double& value : sample.values)
            in >> value;
        if (!(in >> sample.map))
            break;
        samples.push_back(sample);
    }
    return samples;
}

/// The pets over the counted time: the median count, the median count near their owners, and the metres a pet moved
/// a second on average.
void AddPets(nlohmann::json& result, const std::vector<CountSample>& samples)
{
    std::vector<double> pets, near;
    double metres = 0.0, petSeconds = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        pets.push_back(samples[i].values[Pets]);
        near.push_back(samples[i].values[PetsNear]);
        // A line's metres are those since the line before, about a second earlier.
        if (i > 0) {
            metres += samples[i].values[PetMetres];
            petSeconds += samples[i].values[Pets] * (samples[i].seconds - samples[i - 1].seconds);
        }
    }
    result["pets"] = Percentile(pets, 0.5);
    result["pets_near"] = Percentile(near, 0.5);
    result["pet_metres_per_s"] = petSeconds > 0.0 ? metres / petSeconds : 0.0;
}

/// The samples taken on the map that most of them were taken on: the maps hold different numbers of objects, so
/// growth shows between like and like.
std::vector<CountSample> OnMostPlayedMap(const std::vector<CountSample>& samples, std::string& map)
{
    std::map<std::string, int> counts;
    for (const CountSample& sample : samples)
        ++counts[sample.map];
    map.clear();
    int most = 0;
    for (const auto& [name, count] : counts)
        if (count > most) {
            most = count;
            map = name;
        }
    std::vector<CountSample> kept;
    for (const CountSample& sample : samples)
        if (sample.map == map)
            kept.push_back(sample);
    return kept;
}

/// The start and end of one count over the counted time (medians of its first and last tenth) and its least-squares
/// slope per minute.
void AddTrend(nlohmann::json& result, const std::string& name, const std::vector<CountSample>& samples,
              std::size_t which)
{
    if (samples.size() < 2) {
        result[name + "_start"] = nullptr;
        result[name + "_end"] = nullptr;
        result[name + "_per_min"] = nullptr;
        return;
    }
    const std::size_t tenth = std::max<std::size_t>(1, samples.size() / 10);
    std::vector<double> first, last;
    for (std::size_t i = 0; i < tenth; ++i) {
        first.push_back(samples[i].values[which]);
        last.push_back(samples[samples.size() - 1 - i].values[which]);
    }
    double meanT = 0.0, meanV = 0.0;
    for (const CountSample& sample : samples) {
        meanT += sample.seconds;
        meanV += sample.values[which];
    }
    meanT /= static_cast<double>(samples.size());
    meanV /= static_cast<double>(samples.size());
    double covariance = 0.0, variance = 0.0;
    for (const CountSample& sample : samples) {
        covariance += (sample.seconds - meanT) * (sample.values[which] - meanV);
        variance += (sample.seconds - meanT) * (sample.seconds - meanT);
    }
    result[name + "_start"] = Percentile(first, 0.5);
    result[name + "_end"] = Percentile(last, 0.5);
    result[name + "_per_min"] = variance > 0.0 ? 60.0 * covariance / variance : 0.0;
}

/// Starts one process of bots; its ready and result files are added to the lists.
pid_t SpawnBots(const Options& options, const fs::path& self, const fs::path& work, const std::string& name, int first,
                int count, const fs::path& data, bool flood, std::vector<fs::path>& readyFiles,
                std::vector<fs::path>& resultFiles)
{
    readyFiles.push_back(work / (name + ".ready"));
    resultFiles.push_back(work / (name + ".result"));
    std::vector<std::string> arguments{self.string(),       "--bot",
                                       "--first",           std::to_string(first),
                                       "--count",           std::to_string(count),
                                       "--field-half-side", std::to_string(options.botOptions.field.halfSide),
                                       "--cells-per-side",  std::to_string(options.botOptions.field.cellsPerSide),
                                       "--seconds",         std::to_string(options.seconds),
                                       "--host-data",       data.string(),
                                       "--content",         options.content.string(),
                                       "--ready-file",      readyFiles.back().string(),
                                       "--result-file",     resultFiles.back().string(),
                                       "--stay-seconds",    std::to_string(options.botOptions.staySeconds)};
    arguments.insert(arguments.end(), {"--port", std::to_string(options.botOptions.port)});
    // Joining, then the counted time, then the margin: the run stops the bots long before, unless it has gone.
    arguments.insert(arguments.end(),
                     {"--end-seconds", std::to_string(JoinWaitSeconds + options.seconds + BotEndMarginSeconds)});
    if (options.botOptions.churn && !flood)
        arguments.push_back("--churn");
    if (flood)
        arguments.push_back("--flood");
    if (options.botOptions.pets && !flood)
        arguments.push_back("--pets");
    // Two sessions are enough for seeds: the first player's and the first flooder's record their own.
    if (!options.botOptions.seedsDir.empty() && (first == 0 || flood)) {
        arguments.push_back("--record-seeds");
        arguments.push_back(options.botOptions.seedsDir.string());
    }
    return Spawn(arguments, work / (name + ".log"));
}

/// True once the process has ended; it is left to be reaped.
bool Ended(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

struct StartedHost {
    pid_t pid = -1;
    bool entered = false;  ///< It entered its map (and still runs).
};

/// Starts the host on a free port of 127.0.0.1, which becomes the bots', and waits until it has entered its map. When
/// another process took the port first the host is stopped and started again on another, a few times.
StartedHost StartHost(Options& options, const fs::path& content, const std::vector<std::string>& arguments,
                      const fs::path& log, const std::vector<std::string>& environment)
{
    constexpr int tries = 3;
    StartedHost host;
    for (int attempt = 1; attempt <= tries; ++attempt) {
        options.botOptions.port = FreeLoopbackPort();
        WriteNetworkSetting(options, content, options.botOptions.port);
        // The last try's log must not be read as this one's.
        fs::remove(log);
        host.pid = Spawn(arguments, log, environment);
        bool portTaken = false, ended = false;
        host.entered = WaitFor(
                           [&] {
                               const std::string text = ReadFile(log);
                               portTaken = text.find("could not be hosted on port") != std::string::npos;
                               ended = Ended(host.pid);
                               return portTaken || ended || text.find("Entering the game on map") != std::string::npos;
                           },
                           60.0) &&
                       !portTaken && !ended;
        if (!portTaken || attempt == tries)
            break;
        std::fprintf(stderr, "bench_load: port %u was taken before the host listened on it; trying another\n",
                     static_cast<unsigned>(options.botOptions.port));
        kill(host.pid, SIGKILL);
        Reap(host.pid, 10.0);
    }
    return host;
}

int Run(Options options, const fs::path& self)
{
    OwnLoopback(options.sharedLoopback);
    char pattern[] = "/tmp/bench_load.XXXXXX";
    const fs::path work = mkdtemp(pattern);
    const fs::path data = work / "data";
    fs::create_directories(data);
    MakeContent(options, options.botOptions.field, work / "content");
    const fs::path ticksFile = work / "frame_times.txt";
    const fs::path countsFile = work / "object_counts.txt";
    const fs::path hostLog = work / "host.log";
    const bool churn = options.botOptions.churn;

    nlohmann::json result;
    int errors = 0;
    std::vector<std::string> errorLines;
    std::vector<std::string> environment{"DRAVEL_FRAME_TIMES=" + ticksFile.string()};
    if (options.parts)
        environment.push_back("DRAVEL_FRAME_PARTS=" + (work / "frame_parts.txt").string());
    std::vector<std::string> hostArguments{
        options.dravel.string(),    "--headless", "--host", "--data-dir", data.string(), "--content",
        (work / "content").string()};
    if (churn || options.botOptions.pets)
        environment.push_back("DRAVEL_OBJECT_COUNTS=" + countsFile.string());
    if (churn) {
        // Joining takes up to a minute and a half, then the counted time, then stopping.
        WriteMapChangeScript(work / "map_changes.txt", options.mapChangeSeconds, options.seconds + 200.0);
        hostArguments.insert(hostArguments.end(), {"--input-script", (work / "map_changes.txt").string()});
    }
    const StartedHost started = StartHost(options, work / "content", hostArguments, hostLog, environment);
    const pid_t host = started.pid;
    const bool entered = started.entered;
    if (!entered) {
        std::fprintf(stderr, "bench_load: the host did not enter its map; see %s\n", hostLog.c_str());
        ++errors;
    }
    // Give the map's spawners a moment to fill it.
    std::this_thread::sleep_for(std::chrono::seconds(2));

    std::vector<pid_t> bots;
    std::vector<fs::path> readyFiles, resultFiles;
    const int processes = std::min(options.botProcesses, options.players);
    for (int p = 0; entered && p < processes; ++p) {
        const int first = options.players * p / processes;
        const int count = options.players * (p + 1) / processes - first;
        bots.push_back(SpawnBots(options, self, work, "bots_" + std::to_string(p), first, count, data, false,
                                 readyFiles, resultFiles));
    }
    // The flooders come last and in a process of their own, so that what the others meet can be told apart.
    const std::size_t playingProcesses = bots.size();
    if (entered && options.flooders > 0)
        bots.push_back(SpawnBots(options, self, work, "flooders", options.players, options.flooders, data, true,
                                 readyFiles, resultFiles));
    WaitFor(
        [&] {
            return std::all_of(readyFiles.begin(), readyFiles.end(), [](const fs::path& f) { return fs::exists(f); });
        },
        JoinWaitSeconds);
    // The bots sample what they see over the counted time only.
    for (pid_t bot : bots)
        kill(bot, SIGUSR1);
    const std::size_t tickFrom = ReadTicks(ticksFile).size();
    const std::size_t countsFrom = ReadCounts(countsFile).size();
    const auto playBegan = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    const double playSeconds = std::chrono::duration<double>(Clock::now() - playBegan).count();
    for (pid_t bot : bots)
        kill(bot, SIGUSR2);
    std::vector<double> ticks = ReadTicks(ticksFile);
    std::vector<CountSample> counts = ReadCounts(countsFile);
    const double rss = PeakResidentMb(host);
    for (const std::string& address : UdpSocketsOffLoopback(host)) {
        std::fprintf(stderr, "bench_load: the host has a socket off the loopback, on %s\n", address.c_str());
        ++errors;
    }
    ticks.erase(ticks.begin(), ticks.begin() + static_cast<std::ptrdiff_t>(std::min(tickFrom, ticks.size())));
    if (options.parts) {
        // The counted frames: the first one's line in frame_times.txt (and frame_parts.txt, after its heading), from
        // 0, and their count.
        std::ofstream counted(work / "counted_frames.txt");
        counted << tickFrom << ' ' << ticks.size() << '\n';
    }
    counts.erase(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(std::min(countsFrom, counts.size())));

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

    int spawned = 0, floodersSpawned = 0;
    // A zombie is killed once, whichever bots hit it.
    std::set<unsigned long> killed;
    double receivedBytes = 0.0, countedBytes = 0.0, movingSum = 0.0, inSightSum = 0.0;
    int inSightSamples = 0;
    nlohmann::json summed = nlohmann::json::object();
    const char* summedKeys[] = {"hits", "hit_reports", "pickups", "reloads", "joins", "leaves", "deaths", "respawns"};
    nlohmann::json flood = nlohmann::json::object();
    for (std::size_t p = 0; p < resultFiles.size(); ++p) {
        nlohmann::json botResult;
        try {
            botResult = nlohmann::json::parse(ReadFile(resultFiles[p]));
        } catch (const std::exception&) {
            std::fprintf(stderr, "bench_load: no result from %s\n", resultFiles[p].c_str());
            ++errors;
            continue;
        }
        errors += botResult.value("errors", 0);
        if (p >= playingProcesses) {
            floodersSpawned += botResult.value("spawned", 0);
            flood["flood_messages"] = botResult.value("flood_messages", 0);
            flood["flooders_lost"] = botResult.value("lost", 0);
            continue;
        }
        spawned += botResult.value("spawned", 0);
        receivedBytes += botResult.value("received", 0.0);
        countedBytes += botResult.value("counted_received", 0.0);
        movingSum += botResult.value("moving_sum", 0.0);
        inSightSum += botResult.value("in_sight_sum", 0.0);
        inSightSamples += botResult.value("in_sight_samples", 0);
        for (const char* key : summedKeys)
            summed[key] = summed.value(key, 0) + botResult.value(key, 0);
        // Every bot sees the same map changes (those it was there for).
        summed["map_changes"] = std::max(summed.value("map_changes", 0), botResult.value("map_changes", 0));
        for (unsigned long id : botResult.value("killed", std::vector<unsigned long>{}))
            killed.insert(id);
    }
    if (spawned < options.players) {
        std::fprintf(stderr, "bench_load: only %d of %d bots were spawned\n", spawned, options.players);
        errors += options.players - spawned;
    }
    if (floodersSpawned < options.flooders) {
        std::fprintf(stderr, "bench_load: only %d of %d flooders were spawned\n", floodersSpawned, options.flooders);
        errors += options.flooders - floodersSpawned;
    }
    int zombiesPlaced = -1;
    ReadHostLog(hostLog, errors, errorLines, zombiesPlaced);
    for (const std::string& line : errorLines)
        std::fprintf(stderr, "host: %s\n", line.c_str());

    // Everything a bot received over the whole of its run, over the play time: joining is a small share of it.
    const double bytesPerClientSecond =
        spawned > 0 ? receivedBytes / static_cast<double>(spawned) / std::max(1.0, playSeconds + 5.0) : 0.0;
    // The floor sends each of its peers, every tick, what the host sent a player in one of its frames of the counted
    // time, as the players received it: the host makes fewer frames than 30 a second under load, and bigger ones.
    const double bytesPerPeerFrame =
        ticks.empty() ? 0.0 : countedBytes / static_cast<double>(options.players) / static_cast<double>(ticks.size());
    const double floor =
        MeasureLoadFloor(options.players, options.zombies, static_cast<std::size_t>(std::max(1.0, bytesPerPeerFrame)),
                         450, options.botOptions.field.halfSide);
    if (floor < 0.0)
        ++errors;

    if (errors == 0 && !options.keep)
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
    result["bytes_per_client_frame"] = bytesPerPeerFrame;
    result["kills"] = killed.size();
    result["hits"] = summed.value("hits", 0);
    result["hit_reports"] = summed.value("hit_reports", 0);
    result["pickups"] = summed.value("pickups", 0);
    result["reloads"] = summed.value("reloads", 0);
    result["moving_in_sight"] = inSightSamples > 0 ? movingSum / inSightSamples : 0.0;
    result["in_sight"] = inSightSamples > 0 ? inSightSum / inSightSamples : 0.0;
    if (churn) {
        for (const char* key : {"joins", "leaves", "deaths", "respawns", "map_changes"})
            result[key] = summed.value(key, 0);
        std::string map;
        const std::vector<CountSample> onMap = OnMostPlayedMap(counts, map);
        result["counts_map"] = map;
        AddTrend(result, "objects", onMap, Objects);
        AddTrend(result, "components", onMap, Components);
        AddTrend(result, "entities", onMap, Entities);
        AddTrend(result, "host_rss_mb", counts, ResidentMb);
    }
    if (options.botOptions.pets)
        AddPets(result, counts);
    if (options.flooders > 0) {
        result["flooders"] = options.flooders;
        result.update(flood);
    }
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
    if (options->help) {
        std::fputs(load_main::Usage, stdout);
        return 0;
    }
    if (options->bot)
        return RunLoadBots(options->botOptions);
    return load_main::Run(*options, std::filesystem::read_symlink("/proc/self/exe"));
}
