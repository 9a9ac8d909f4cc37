/*
 * Turns the command line into an Arguments record and finds the folders the program works with.
 * ParseArguments walks the arguments once: a double-dash option is handled by OptionParser::Long,
 * a single-dash name is kept by OptionParser::Game for the game to look up later, and the first
 * bad argument ends the walk with a message. Everything taken from the process itself comes in
 * through ArgumentEnvironment, which FromProcess fills, so the parsing depends only on what it is
 * handed. LocateContent is a separate step for after a successful parse, since it reads the
 * content folder the parse may have set and checks the disk.
 */
#include "app/arguments.h"

#include "app/input_script.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace Dravel {

namespace arguments_cpp {

// A value may begin with a dash when it is a number ("-offset -5").
bool LooksLikeOption(std::string_view text)
{
    // An empty text and a lone "-" both count as values, as neither can name an option.
    if (text.size() < 2 || text[0] != '-') {
        return false;
    }
    const char second = text[1];
    // Only the character after the dash is looked at, so "-5", "-.5" and even "-5abc" are values,
    // while "-x" and "--dev" are options.
    return !((second >= '0' && second <= '9') || second == '.');
}

// Works on the text alone and never asks the disk, so the path need not exist, and "a/../b"
// becomes "b" even where "a" is a symbolic link. With no known working folder a relative path
// stays relative.
std::filesystem::path Absolute(const std::filesystem::path& path, const ArgumentEnvironment& environment)
{
    if (path.is_absolute() || environment.workingDir.empty()) {
        return path.lexically_normal();
    }
    return (environment.workingDir / path).lexically_normal();
}

// Keeps an unset variable (no value) apart from one set to an empty text. The text is copied
// because the pointer from getenv may stop being valid once the environment changes.
std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

// HOME wins when it holds something; when unset or empty, the user database is asked for the
// folder of the real user id.
std::optional<std::string> HomeOfUser()
{
    if (auto home = Environment("HOME"); home && !home->empty()) {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, and only the null `found` tells that
    // case. The strings of `entry` lie inside `buffer`, so the folder must be copied out before
    // the buffer goes. A record too large for the buffer is a failure like any other and gives no
    // home.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return std::string(found->pw_dir);
    }
    return std::nullopt;
}

// The overload with an error code makes a missing or unreachable path a plain false instead of an
// exception.
bool IsDirectory(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The state of one walk over the arguments. ParseArguments builds it as an aggregate from the span
// alone, so `args` must stay the first member. The span does not own the strings: they must
// outlive the parser.
struct OptionParser {
    std::span<const std::string> args;
    // Shared with the loop in ParseArguments. An option that takes the next argument as its value
    // moves this onto that value, and the loop's own step then passes it.
    size_t index = 0;
    Arguments result;
    std::string error;

    // "--name" or "--name=value"; a value is required only for the options that take one.
    bool Long(std::string_view arg, const ArgumentEnvironment& environment)
    {
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
        const std::optional<std::string_view> inlineValue =
            equals == std::string_view::npos ? std::nullopt : std::optional(arg.substr(equals + 1));

        if (name == "touch-controls") {
            if (inlineValue)
                return Fail("dravel: --touch-controls takes no value");
            result.touchControls = true;
            return true;
        }
        if (name == "dev") {
            if (inlineValue)
                return Fail("dravel: --dev takes no value");
            result.development = true;
            return true;
        }
        // These three share one check; the chained choice below yields a reference to the matching
        // flag, which is then set.
        if (name == "help" || name == "version" || name == "headless") {
            if (inlineValue) {
                return Fail("dravel: --" + std::string(name) + " takes no value");
            }
            (name == "help" ? result.help : name == "version" ? result.version : result.headless) = true;
            return true;
        }
        if (name == "online") {
            if (inlineValue)
                return Fail("dravel: --online takes no value");
            return SetPlayMode(PlayMode::Online);
        }
        if (name == "channel") {
            // An inline value wins, even an empty one, which is then refused without trying the
            // next argument. Otherwise the next argument is taken whatever it begins with, unlike
            // in Game, where an option-like text is left alone.
            std::string value = inlineValue ? std::string(*inlineValue) : index + 1 < args.size() ? args[++index] : "";
            if (value.empty())
                return Fail("dravel: --channel needs a channel's id (--channel ID)");
            result.channelId = std::move(value);
            return true;
        }
        if (name == "party-invite") {
            std::string value = inlineValue ? std::string(*inlineValue) : index + 1 < args.size() ? args[++index] : "";
            if (value.empty())
                return Fail("dravel: --party-invite needs a user's id (--party-invite USER)");
            result.partyInvite = std::move(value);
            return true;
        }
        // Records a flag only. It does not choose the Online mode, which still takes --online.
        if (name == "party-wait" || name == "read-mail") {
            if (inlineValue)
                return Fail("dravel: --" + std::string(name) + " takes no value");
            (name == "party-wait" ? result.partyWait : result.readMail) = true;
            return true;
        }
        if (name == "offline" || name == "host") {
            if (inlineValue) {
                return Fail("dravel: --" + std::string(name) + " takes no value");
            }
            return SetPlayMode(name == "offline" ? PlayMode::Offline : PlayMode::Host);
        }
        if (name == "voice-relay") {
            // Only as --voice-relay=FILE, so that a relay started bare never takes the next option as its file.
            if (inlineValue) {
                if (inlineValue->empty())
                    return Fail("dravel: --voice-relay=FILE needs a file");
                // An address is fetched as it stands; a file is found from the working folder.
                const std::string value(*inlineValue);
                result.voiceRelayConfig = value.find("://") != std::string::npos ? std::filesystem::path(value)
                                                                                 : Absolute(value, environment);
            }
            // The relay implies headless, wherever the option stands among the others. If the mode
            // below is refused, the whole result is dropped, so setting this first does no harm.
            result.headless = true;
            return SetPlayMode(PlayMode::VoiceRelay);
        }
        if (name == "join" || name == "character" || name == "scene" || name == "controller") {
            std::string value;
            if (inlineValue) {
                value = *inlineValue;
            } else if (index + 1 < args.size()) {
                value = args[++index];
            }
            // Covers a missing value as well as an empty one, since `value` starts empty and stays
            // so when no argument follows.
            if (value.empty()) {
                return Fail(name == "join"         ? "dravel: --join needs the host's address (--join ADDRESS)"
                            : name == "scene"      ? "dravel: --scene needs a scene's name (--scene NAME)"
                            : name == "controller" ? "dravel: --controller needs a template (--controller FILE)"
                                                   : "dravel: --character needs a name (--character NAME)");
            }
            if (name == "controller") {
                result.controllerTemplate = std::move(value);
                return true;
            }
            if (name == "scene") {
                result.firstScene = std::move(value);
                return true;
            }
            if (name == "character") {
                result.characterName = std::move(value);
                return true;
            }
            // Giving --join twice is accepted, as the mode is the same both times, and the last
            // address stays.
            result.joinAddress = std::move(value);
            return SetPlayMode(PlayMode::Join);
        }
        if (name == "guests") {
            const std::string value = inlineValue               ? std::string(*inlineValue)
                                      : index + 1 < args.size() ? args[++index]
                                                                : "";
            int count = -1;
            // from_chars skips no spaces and takes no plus sign, so " 4" and "+4" fail. It stops
            // quietly at the first foreign character: "12x" reads 12 with `end` at the "x", which
            // is why `end` must reach the end of the text. A number too large for an int comes
            // back as an error, and "-3" is read but falls to the range check.
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
            if (value.empty() || error != std::errc() || end != value.data() + value.size() || count < 0 || count > 64)
                return Fail("dravel: --guests needs a count from 0 to 64 (--guests N)");
            result.guests = count;
            return true;
        }
        if (name == "catalog") {
            std::string value = inlineValue ? std::string(*inlineValue) : index + 1 < args.size() ? args[++index] : "";
            // The comparison is case-sensitive, and a missing or empty value fails it too, so one
            // message serves all these cases.
            if (!value.starts_with("http://") && !value.starts_with("https://"))
                return Fail("dravel: --catalog needs an http or https address (--catalog URL)");
            result.catalogUrl = std::move(value);
            return true;
        }
        if (name == "input-script") {
            std::string value = inlineValue ? std::string(*inlineValue) : index + 1 < args.size() ? args[++index] : "";
            if (value.empty())
                return Fail("dravel: --input-script needs a file (--input-script FILE)");
            result.inputScript = Absolute(value, environment);
            return true;
        }
        if (name == "data-dir" || name == "content") {
            std::string value;
            if (inlineValue) {
                value = *inlineValue;
            } else if (index + 1 < args.size()) {
                value = args[++index];
            } else {
                return Fail("dravel: --" + std::string(name) + " needs a folder (--" + std::string(name) + " DIR)");
            }
            // Without this check an empty text would pass through Absolute and come out as the
            // working folder itself.
            if (value.empty()) {
                return Fail("dravel: --" + std::string(name) + " needs a folder, not an empty text");
            }
            if (name == "data-dir") {
                result.dataDir = Absolute(value, environment);
            } else {
                result.contentDir = Absolute(value, environment);
            }
            return true;
        }
        return Fail("dravel: unknown option '" + std::string(arg) + "' (see --help)");
    }

    // Keeps a single-dash argument under its name without the dash, checking neither name nor
    // value. In "-allocate -mapPort 6000" the first gets no value because an option follows, and
    // the second takes "6000"; in "-offset -5" the number is the value.
    void Game(std::string_view arg)
    {
        GameArgument game{std::string(arg.substr(1)), {}};
        if (index + 1 < args.size() && !LooksLikeOption(args[index + 1])) {
            game.value = args[++index];
        }
        result.gameArguments.push_back(std::move(game));
    }

    // Home stands for "no mode chosen yet", so the first choice always passes. Repeating the same
    // mode is fine, but "--host --offline" is refused whichever comes first.
    bool SetPlayMode(PlayMode mode)
    {
        if (result.playMode != PlayMode::Home && result.playMode != mode) {
            return Fail("dravel: choose one of --offline, --host, --join, --online and --voice-relay");
        }
        result.playMode = mode;
        return true;
    }

    // Returns false so that a caller can store the message and leave in one statement.
    bool Fail(std::string message)
    {
        error = std::move(message);
        return false;
    }
};

}  // namespace arguments_cpp

// The first argument of that name wins, so "-mapPort 1 -mapPort 2" gives "1", whereas a repeated
// double-dash option keeps its last value. The name is given without its dash and must match
// exactly.
std::optional<std::string> Arguments::GameValue(std::string_view name) const
{
    for (const GameArgument& argument : gameArguments) {
        if (argument.name == name) {
            return argument.value;
        }
    }
    return std::nullopt;
}

bool Arguments::HasGameArgument(std::string_view name) const
{
    return GameValue(name).has_value();
}

// Each part that cannot be found is left empty or unset rather than failing the whole, and the
// functions that use them skip or replace what is missing.
ArgumentEnvironment ArgumentEnvironment::FromProcess()
{
    ArgumentEnvironment environment;
    environment.xdgDataHome = arguments_cpp::Environment("XDG_DATA_HOME");
    environment.home = arguments_cpp::HomeOfUser();
    std::error_code error;
    // On Linux this link leads to the running binary itself, whatever name or folder it was
    // started from.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        environment.executableDir = executable.parent_path();
    }
    // The call resets `error` when it succeeds, so a failed link read above does not count against
    // the working folder.
    environment.workingDir = std::filesystem::current_path(error);
    if (error) {
        environment.workingDir.clear();
    }
    return environment;
}

// With XDG_DATA_HOME at "/data" the result is "/data/dravel"; with it unset, empty or relative,
// the home folder decides. Nothing is created here.
std::filesystem::path DefaultDataDir(const ArgumentEnvironment& environment)
{
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (environment.xdgDataHome && std::filesystem::path(*environment.xdgDataHome).is_absolute()) {
        return std::filesystem::path(*environment.xdgDataHome).lexically_normal() / "dravel";
    }
    if (environment.home && !environment.home->empty()) {
        return std::filesystem::path(*environment.home).lexically_normal() / ".local/share/dravel";
    }
    // With no home either, the same relative path is placed under the working folder.
    return arguments_cpp::Absolute(".local/share/dravel", environment);
}

// Gives either the arguments or a message, never both. Parsing stops at the first bad argument,
// and what was read before it is dropped.
ParsedArguments ParseArguments(std::span<const std::string> args, const ArgumentEnvironment& environment)
{
    arguments_cpp::OptionParser parser{args};
    for (; parser.index < args.size(); ++parser.index) {
        const std::string_view arg = args[parser.index];
        if (arg.starts_with("--") && arg.size() > 2) {
            if (!parser.Long(arg, environment)) {
                return {std::nullopt, parser.error};
            }
        } else if (arg.starts_with("-") && arg.size() > 1 && arg != "--") {
            // One dash or two makes a real difference: "-offline" lands here and is passed on to
            // the game, while "--offline" sets the play mode. A lone "-" or "--" reaches neither
            // branch and is refused below.
            parser.Game(arg);
        } else {
            return {std::nullopt, "dravel: unexpected argument '" + std::string(arg) + "' (see --help)"};
        }
    }
    // An empty folder can only mean that --data-dir was not given, since Long refuses an empty
    // value. Filling in the default after the loop lets the option stand anywhere.
    if (parser.result.dataDir.empty()) {
        parser.result.dataDir = DefaultDataDir(environment);
    }
    return {std::move(parser.result), {}};
}

// Success is the empty result; a returned text is the error to show. On success
// `arguments.contentDir` names a folder that existed at the time of the check.
std::optional<std::string> LocateContent(Arguments& arguments, const ArgumentEnvironment& environment)
{
    if (arguments.contentDir) {
        // A folder the user named is never replaced by a found one: when it is missing, that is an
        // error.
        if (!arguments_cpp::IsDirectory(*arguments.contentDir)) {
            return "dravel: content folder not found: " + arguments.contentDir->string();
        }
        return std::nullopt;
    }
    // The binary sits in build/<preset>/ (or build/) of the checkout whose content/ it should read.
    std::vector<std::filesystem::path> candidates;
    if (!environment.executableDir.empty()) {
        // For a binary in /w/build/dev this is /w/build, and the candidates are /w/content, then
        // /w/build/content. For one directly in /w/build it is /w, and the second candidate is the
        // /w/content that is wanted.
        const std::filesystem::path buildTree = environment.executableDir.parent_path();
        candidates.push_back(buildTree.parent_path() / "content");
        candidates.push_back(buildTree / "content");
    }
    if (!environment.workingDir.empty()) {
        candidates.push_back(environment.workingDir / "content");
    }
    // The order decides: a content folder near the binary comes before the one in the working
    // folder.
    for (const std::filesystem::path& candidate : candidates) {
        if (arguments_cpp::IsDirectory(candidate)) {
            arguments.contentDir = candidate.lexically_normal();
            return std::nullopt;
        }
    }
    return "dravel: no content folder found beside the build tree or in ./content; use --content DIR";
}

// This text is kept by hand beside OptionParser::Long, so an option added, renamed or given
// another default must be changed here as well. The literals join into one before the help of the
// input script is appended, and that part must be a std::string for the plus to work.
std::string UsageText()
{
    return "Usage: dravel [options] [-name value ...]\n"
           "\n"
           "Options:\n"
           "  --help            Show this text and exit.\n"
           "  --version         Show the version and exit.\n"
           "  --data-dir DIR    Where saves, settings and downloads go\n"
           "                    (default: $XDG_DATA_HOME/dravel or ~/.local/share/dravel).\n"
           "  --content DIR     The content folder to play (default: the checkout's content/\n"
           "                    beside the build tree, or ./content).\n"
           "  --headless        Run without a window or sound.\n"
           "  --offline         Play an offline game on this machine.\n"
           "  --host            Host a LAN game that others on the network can join.\n"
           "  --join ADDRESS    Join the LAN game hosted at ADDRESS.\n"
           "  --voice-relay[=FILE]  Run the voice relay server alone, headless, with the\n"
           "                    settings of FILE, or of the http(s) address FILE (default:\n"
           "                    voiceRelayServerConfig.json of the content folder).\n"
           "  --character NAME  With the three above: the saved character to play, made when\n"
           "                    none has that name (default: Survivor). With --online and a\n"
           "                    party option: the new character shown to the party.\n"
           "  --guests N        With --host: wait in the lobby until N guests have chosen their\n"
           "                    characters, then enter the map with them.\n"
           "  --scene NAME      Start from the scene NAME of the content folder instead of\n"
           "                    init: the scene that holds the game instance, and with it\n"
           "                    the game data and maps (two_d_game: the small 2D game).\n"
           "  --controller FILE Play with the player controller template FILE of the content\n"
           "                    folder (templates/control/default_controller.json: move and\n"
           "                    attack by pointer) in place of the shooter controls.\n"
           "  --catalog URL     Download the remote catalog whose manifest is at URL before\n"
           "                    play, and use its files in place of the local ones.\n"
           "  --online          Play online: sign in as this device's guest on the user web\n"
           "                    service that the client configuration names, take a lobby\n"
           "                    from the gate and enter a game channel from there.\n"
           "  --channel ID      With --online: the game channel to enter (default: the first\n"
           "                    that the gate lists).\n"
           "  --party-invite USER  With --online: once in the game, open a party match-making\n"
           "                    room, invite USER into it and start it when USER has joined.\n"
           "  --party-wait      With --online: stay in the lobby until invited into a party\n"
           "                    match-making room, join it and enter the game when it starts.\n"
           "  --read-mail       With --online: on each new-mail notice read the mail list,\n"
           "                    then read and delete the newest mail.\n"
           "  --touch-controls  Show the on-screen touch controls, for a touch screen.\n"
           "  --dev             A development run: -offline skips the account flow, -no-spawn\n"
           "                    starts maps without spawning anything.\n"
           "  --input-script FILE  Play the device events that FILE lists, as if a player\n"
           "                    gave them (see below).\n"
           "\n"
           "Any other -name value pair is passed on to the game.\n"
           "\n"
           "Map servers (with --headless): -startMapServer runs one, configured by these\n"
           "arguments, then the environment variable of the same name without the dash,\n"
           "then ./Config/serverConfig.json (written with defaults, owner-only, when missing):\n"
           "  -mapServerType 0|1  A lobby (0, the default) or a game map server (1).\n"
           "  -mapName NAME       The map a game map server runs.\n"
           "  -mapPort N          The port it listens on (default 6000).\n"
           "  -mapMaxConnections N  Its connection limit.\n"
           "  -publicAddress ADDRESS  Where clients reach it.\n"
           "  -channelId ID, -channelTitle TEXT, -channelDescription TEXT, -channelTag TAG\n"
           "                      The channel it runs.\n"
           "  -channelPassword TEXT  Clients must enter with this password.\n"
           "  -instanceId ID, -allocate  An instance map, or a server started for allocation.\n"
           "\n" +
           std::string(InputScriptHelp());
}

}  // namespace Dravel
