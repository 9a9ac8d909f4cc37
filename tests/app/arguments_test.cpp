/*
 * Checks how a command line becomes settings, and where the data and content folders are found.
 * The parsing tests feed argument lists through one fixed environment, so relative paths and
 * defaults have predictable results on every machine. Options with two dashes belong to the
 * program, while those with one dash are collected for the game. The content tests work on a real
 * scratch tree instead, because locating content depends on which folders exist.
 */
#include "app/arguments.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace arguments_test {

using Dravel::ArgumentEnvironment;
using Dravel::ParseArguments;

// No XDG data folder is set here, so the default data folder comes from the home folder. Tests
// that need another setup change their own copy.
ArgumentEnvironment Environment()
{
    ArgumentEnvironment environment;
    environment.home = "/home/ann";
    environment.workingDir = "/work/here";
    return environment;
}

Dravel::Arguments Parse(std::vector<std::string> args)
{
    Dravel::ParsedArguments parsed = ParseArguments(args, Environment());
    // A failed parse is reported with its error text, and the default value returned below lets
    // the test go on without reading an empty optional.
    EXPECT_TRUE(parsed.arguments) << parsed.error;
    return parsed.arguments.value_or(Dravel::Arguments{});
}

TEST(Arguments, OptionsInBothSpellings)
{
    // Mixes "--name value" with "--name=value". The absolute data folder stays as given, while the
    // relative "assets" is resolved against the working folder.
    const Dravel::Arguments arguments =
        Parse({"--headless", "--data-dir", "/tmp/d", "--content=assets", "--version", "--help"});
    EXPECT_TRUE(arguments.headless);
    EXPECT_TRUE(arguments.version);
    EXPECT_TRUE(arguments.help);
    EXPECT_EQ(arguments.dataDir, "/tmp/d");
    EXPECT_EQ(arguments.contentDir, std::filesystem::path("/work/here/assets"));
    EXPECT_TRUE(arguments.gameArguments.empty());

    const Dravel::Arguments plain = Parse({});
    EXPECT_FALSE(plain.headless || plain.version || plain.help);
    EXPECT_FALSE(plain.contentDir);
    // The last of a repeated option wins, and the path is normalised: "b/../c" under /work/here
    // becomes /work/here/c.
    EXPECT_EQ(Parse({"--data-dir=a", "--data-dir", "b/../c"}).dataDir, "/work/here/c");

    const Dravel::Arguments scripted = Parse({"--input-script", "play/walk.txt", "--touch-controls"});
    EXPECT_EQ(scripted.inputScript, std::filesystem::path("/work/here/play/walk.txt"));
    EXPECT_TRUE(scripted.touchControls);
    EXPECT_FALSE(plain.inputScript || plain.touchControls || plain.development);

    // One dash makes a game argument, stored without its dash, so "-offline" is no play mode here,
    // unlike "--offline".
    const Dravel::Arguments development = Parse({"--dev", "-offline", "-no-spawn"});
    EXPECT_TRUE(development.development);
    EXPECT_TRUE(development.HasGameArgument("offline"));
    EXPECT_TRUE(development.HasGameArgument("no-spawn"));
    EXPECT_EQ(Parse({"--catalog", "https://cdn.example/dravel/catalog.json"}).catalogUrl,
              "https://cdn.example/dravel/catalog.json");
    EXPECT_TRUE(plain.catalogUrl.empty());
}

TEST(Arguments, GameArgumentsKeepOrderAndValues)
{
    const Dravel::Arguments arguments = Parse(
        {"-server", "eu", "-batchmode", "-offset", "-5", "--headless", "-port", "7777", "-server", "us", "-last"});
    // "-5" is taken as the value of "offset" despite its dash, whereas "-batchmode" is followed by
    // another name and gets an empty value. The program's own "--headless" is left out of the
    // list, and both "server" entries stay in their order.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"server", "eu"}, {"batchmode", ""}, {"offset", "-5"}, {"port", "7777"}, {"server", "us"}, {"last", ""}};
    // Stops the test on a wrong count, so the loop can't index past the end.
    ASSERT_EQ(arguments.gameArguments.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(arguments.gameArguments[i].name, expected[i].first) << i;
        EXPECT_EQ(arguments.gameArguments[i].value, expected[i].second) << i;
    }
    EXPECT_TRUE(arguments.headless);
    // The first of two equal names is returned, here "eu" and not "us".
    EXPECT_EQ(arguments.GameValue("server"), "eu");
    EXPECT_EQ(arguments.GameValue("batchmode"), "");
    EXPECT_TRUE(arguments.HasGameArgument("last"));
    // An absent argument gives no value at all, which differs from the empty string of one given
    // without a value.
    EXPECT_FALSE(arguments.GameValue("missing"));
}

TEST(Arguments, BadArgumentsGiveOneLine)
{
    // The cases cover missing and empty values, unknown options, values given to plain switches,
    // stray words, guest counts that are negative or not numbers, a catalog address with the file
    // scheme, and two different play modes together.
    const std::vector<std::vector<std::string>> cases = {
        {"--data-dir"},
        {"--content"},
        {"--data-dir="},
        {"--frobnicate"},
        {"--help=yes"},
        {"stray"},
        {"-"},
        {"--"},
        {"--headless", "x"},
        {"--content", "", "--headless"},
        {"--join"},
        {"--join="},
        {"--offline=1"},
        {"--character"},
        {"--scene"},
        {"--scene="},
        {"--controller"},
        {"--guests"},
        {"--guests", "two"},
        {"--guests=-1"},
        {"--offline", "--join", "10.0.0.2"},
        {"--host", "--offline"},
        {"--input-script"},
        {"--input-script="},
        {"--touch-controls=1"},
        {"--dev=1"},
        {"--catalog"},
        {"--catalog", "file:///etc/passwd"},
        {"--voice-relay="},
        {"--voice-relay", "--host"},
    };
    for (const std::vector<std::string>& args : cases) {
        const Dravel::ParsedArguments parsed = ParseArguments(args, Environment());
        EXPECT_FALSE(parsed.arguments) << args.front();
        EXPECT_TRUE(parsed.error.starts_with("dravel: ")) << parsed.error;
        // The message must stay on one line, so it is checked for line breaks as well as for its
        // prefix.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    }
    EXPECT_NE(ParseArguments(std::vector<std::string>{"--frobnicate"}, Environment()).error.find("--frobnicate"),
              std::string::npos);
}

TEST(Arguments, PlayModes)
{
    EXPECT_EQ(Parse({}).playMode, Dravel::PlayMode::Home);
    EXPECT_EQ(Parse({"--offline", "--headless"}).playMode, Dravel::PlayMode::Offline);
    // Repeating the same mode is accepted; only two different modes conflict, as the bad cases
    // above show.
    const Dravel::Arguments hosted = Parse({"--host", "--character", "Ash", "--host"});
    EXPECT_EQ(hosted.playMode, Dravel::PlayMode::Host);
    EXPECT_EQ(hosted.characterName, "Ash");
    EXPECT_EQ(hosted.firstScene, "init");
    EXPECT_EQ(Parse({"--host", "--scene", "two_d_game"}).firstScene, "two_d_game");
    EXPECT_EQ(hosted.controllerTemplate, "");
    EXPECT_EQ(Parse({"--offline", "--controller", "templates/control/default_controller.json"}).controllerTemplate,
              "templates/control/default_controller.json");
    EXPECT_EQ(hosted.guests, 0);
    EXPECT_EQ(Parse({"--host", "--guests=2"}).guests, 2);
    const Dravel::Arguments joined = Parse({"--join=192.168.1.20", "--character=Rook"});
    EXPECT_EQ(joined.playMode, Dravel::PlayMode::Join);
    EXPECT_EQ(joined.joinAddress, "192.168.1.20");
    EXPECT_EQ(joined.characterName, "Rook");
    // The relay runs headless; its file is taken only inline, so a bare relay leaves the next argument alone.
    const Dravel::Arguments relay = Parse({"--voice-relay", "-x"});
    EXPECT_EQ(relay.playMode, Dravel::PlayMode::VoiceRelay);
    EXPECT_TRUE(relay.headless);
    EXPECT_FALSE(relay.voiceRelayConfig);
    // The "-x" after the bare relay option ends up as a game argument, not as the relay's file.
    EXPECT_EQ(relay.gameArguments.size(), 1u);
    EXPECT_EQ(Parse({"--voice-relay=/etc/relay.json"}).voiceRelayConfig, std::filesystem::path("/etc/relay.json"));
    // An address stays as it was given, its double slash included.
    EXPECT_EQ(Parse({"--voice-relay=http://127.0.0.1:8080/relay.json"}).voiceRelayConfig->string(),
              "http://127.0.0.1:8080/relay.json");
}

TEST(Arguments, DataDirFollowsXdg)
{
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::filesystem::path expected;
    };
    // An empty or relative XDG folder is treated like an unset one and falls back to the home
    // folder. With no home either, the working folder takes its place.
    const std::vector<Case> cases = {
        {"/xdg/data", "/home/ann", "/xdg/data/dravel"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/dravel"},
        {"", "/home/ann", "/home/ann/.local/share/dravel"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/dravel"},
        {std::nullopt, std::nullopt, "/work/here/.local/share/dravel"},
    };
    for (const Case& c : cases) {
        ArgumentEnvironment environment = Environment();
        environment.xdgDataHome = c.xdg;
        environment.home = c.home;
        // The default is checked directly and again through the parser, so the two can't drift
        // apart.
        EXPECT_EQ(Dravel::DefaultDataDir(environment), c.expected) << c.xdg.value_or("(unset)");
        EXPECT_EQ(ParseArguments(std::vector<std::string>{}, environment).arguments->dataDir, c.expected);
    }
}

// Lays out a checkout with the executable two levels down in build/release, and a separate working
// folder. Neither holds a content folder at first; each test creates the ones it needs.
class ContentLocation : public testing::Test {
protected:
    void SetUp() override
    {
        _root = Engine::Testing::ScratchFolder("dravel-content");
        // Clears what an interrupted earlier run may have left, since a leftover content folder
        // would change the results.
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "checkout/build/release");
        std::filesystem::create_directories(_root / "elsewhere");
        _environment.executableDir = _root / "checkout/build/release";
        _environment.workingDir = _root / "elsewhere";
    }
    void TearDown() override { std::filesystem::remove_all(_root); }

    // The result is a problem text, so an empty optional means success. On success the folder
    // found is written into the arguments passed in.
    std::optional<std::string> Locate(Dravel::Arguments& arguments)
    {
        return Dravel::LocateContent(arguments, _environment);
    }

    std::filesystem::path _root;
    ArgumentEnvironment _environment;
};

TEST_F(ContentLocation, PrefersTheCheckoutThenTheWorkingFolder)
{
    Dravel::Arguments arguments;
    const std::optional<std::string> missing = Locate(arguments);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("--content"), std::string::npos);
    EXPECT_FALSE(arguments.contentDir);

    std::filesystem::create_directories(_root / "elsewhere/content");
    EXPECT_FALSE(Locate(arguments));
    EXPECT_EQ(arguments.contentDir, _root / "elsewhere/content");

    std::filesystem::create_directories(_root / "checkout/content");
    // The previous search filled this in, and a folder already set counts as given. Without the
    // reset the checkout would not be searched.
    arguments.contentDir.reset();
    EXPECT_FALSE(Locate(arguments));
    EXPECT_EQ(arguments.contentDir, _root / "checkout/content");
}

TEST_F(ContentLocation, GivenFolderMustExist)
{
    // A usable checkout folder exists on purpose: a given folder that is missing must be reported,
    // not quietly replaced by this one.
    std::filesystem::create_directories(_root / "checkout/content");
    Dravel::Arguments arguments;
    arguments.contentDir = _root / "nowhere";
    const std::optional<std::string> problem = Locate(arguments);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find((_root / "nowhere").string()), std::string::npos);
    EXPECT_EQ(arguments.contentDir, _root / "nowhere");

    std::filesystem::create_directories(_root / "mine");
    arguments.contentDir = _root / "mine";
    EXPECT_FALSE(Locate(arguments));
    EXPECT_EQ(arguments.contentDir, _root / "mine");

    // A file is not a content folder.
    {
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // the search looks at it.
        std::ofstream(_root / "file") << "x";
    }
    arguments.contentDir = _root / "file";
    EXPECT_TRUE(Locate(arguments));
}

}  // namespace arguments_test
