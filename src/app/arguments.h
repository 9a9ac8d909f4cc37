#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Dravel {

/// An unknown `-name value` argument, kept in the order given for the game to read.
struct GameArgument {
    std::string name;   ///< Without the dash.
    std::string value;  ///< Empty when the name stood last or before another `-name`.
};

/// How the program starts play: at the home scene, or straight into an offline game, a hosted LAN game, a LAN
/// host's game at an address, or the online road (sign-in, gate, lobby, map servers); or runs the voice relay, with
/// no game at all.
enum class PlayMode { Home, Offline, Host, Join, Online, VoiceRelay };

/// What the command line asked for. Paths are as given or as defaulted; the content folder is
/// only checked by `LocateContent`, so that `--help` and `--version` work anywhere.
struct Arguments {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool touchControls = false;  ///< `--touch-controls`: the on-screen controls also off a phone.
    bool development = false;    ///< `--dev`: a development run, which reads the `-offline`/`-no-spawn` switches.
    PlayMode playMode = PlayMode::Home;
    std::string joinAddress;  ///< With PlayMode::Join.
    std::string channelId;    ///< `--channel`: with PlayMode::Online, the game channel to enter; empty: the first.
    std::string partyInvite;  ///< `--party-invite`: with PlayMode::Online, the user to invite into a match-making room.
    bool partyWait = false;   ///< `--party-wait`: with PlayMode::Online, wait in the lobby for an invitation.
    bool readMail = false;    ///< `--read-mail`: with PlayMode::Online, read and delete the newest mail on a notice.
    std::string characterName;  ///< The saved character to play, made when none has that name; empty: "Survivor".
    int guests = 0;  ///< `--guests`: with PlayMode::Host, the guests the lobby waits for before the map is entered.
    std::string firstScene = "init";  ///< `--scene`: the scene that holds the game instance, opened first.
    /// `--controller`: the content key of the player controller template to play with in place of the game
    /// instance's own (templates/control/default_controller.json: move and attack by pointer).
    std::string controllerTemplate;
    std::string catalogUrl;  ///< `--catalog`: the remote catalog's manifest; empty plays the local content alone.
    /// `--voice-relay=FILE`: the relay's configuration; unset reads the content folder's voiceRelayServerConfig.json.
    std::optional<std::filesystem::path> voiceRelayConfig;
    std::filesystem::path dataDir;
    std::optional<std::filesystem::path> contentDir;   ///< Set by `--content`, else by `LocateContent`.
    std::optional<std::filesystem::path> inputScript;  ///< `--input-script`: device events to play (absolute).
    std::vector<GameArgument> gameArguments;

    /// The value of the first `-name` given, if any.
    std::optional<std::string> GameValue(std::string_view name) const;
    bool HasGameArgument(std::string_view name) const;
};

/// Where defaults come from; `FromProcess` reads the real environment, tests make their own.
struct ArgumentEnvironment {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::filesystem::path executableDir;
    std::filesystem::path workingDir;

    static ArgumentEnvironment FromProcess();
};

/// The parse either gives arguments or one line that says what was wrong.
struct ParsedArguments {
    std::optional<Arguments> arguments;
    std::string error;
};

/// Parses everything after the program name.
ParsedArguments ParseArguments(std::span<const std::string> args, const ArgumentEnvironment& environment);

/// $XDG_DATA_HOME/dravel when that is an absolute path, else ~/.local/share/dravel.
std::filesystem::path DefaultDataDir(const ArgumentEnvironment& environment);

/// Checks `--content`, or finds the repository's content/ beside the build tree that holds the binary,
/// then ./content. Returns the problem in one line, or nothing when `arguments.contentDir` is usable.
std::optional<std::string> LocateContent(Arguments& arguments, const ArgumentEnvironment& environment);

/// The text that `--help` prints.
std::string UsageText();

}  // namespace Dravel
