/*
 * Checks where configuration values come from and which source wins: a server file, a remote
 * address with a local copy behind it, environment variables, JSON dictionaries and command-line
 * arguments. The tests built on the folder fixture run with a scratch folder as the working
 * directory, because the server file has a relative path, and they collect log lines so that reads
 * can be counted. ConfigManager keeps what it has read between calls, so the order of reads within
 * a test matters. The reader tests need no folder and pass their sources in directly.
 */
#include "engine/device/development_run.h"
#include "services/mmo/config/config_components.h"
#include "services/mmo/config/config_manager.h"
#include "services/mmo/config/config_reader.h"

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/device/environment.h"

#include "support/engine_test.h"
#include "support/http/loopback_server.h"
#include "support/logged_errors.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace Korvane::MMO {
namespace {

using namespace std::chrono_literals;
using Engine::Testing::LoopbackReply;
using Engine::Testing::LoopbackServer;
using Engine::Testing::ReceivedRequest;

/// Sets a variable for one test and takes it away again.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::string& value) : _name(std::move(name))
    {
        Engine::ProcessEnvironment::Set(_name, value);
    }
    // Unsets and does not restore: a value the variable had before construction is lost, and with
    // two live objects for one name the first to go removes the variable for both.
    ~ScopedEnvironment() { Engine::ProcessEnvironment::Unset(_name); }

private:
    // An owned copy, since the destructor needs the name after the constructor's argument may be
    // gone.
    std::string _name;
};

/// Runs the test in a scratch folder, since the server configuration lies in "./Config".
class ConfigFolderTest : public Engine::Testing::EngineTest {
protected:
    // The old working directory is recorded before it is changed, and ConfigManager is initialised
    // once the process stands in the scratch folder. The listener comes last, so lines does not
    // hold what was logged during these steps.
    void SetUp() override
    {
        EngineTest::SetUp();
        _previous = std::filesystem::current_path();
        std::filesystem::current_path(_scratch.Path());
        ConfigManager::Initialize();
        // The text arrives as a view, so it is copied into an owned string. The lambda keeps a
        // pointer to the fixture and must be removed before the fixture is destroyed.
        _listener = Engine::Log::AddListener(
            [this](Engine::LogLevel, std::string_view, std::string_view text) { lines.emplace_back(text); });
    }
    // Undoes SetUp in reverse. The working directory is moved back here, while _scratch still
    // exists, because members are destroyed only after TearDown.
    void TearDown() override
    {
        Engine::Log::RemoveListener(_listener);
        std::filesystem::current_path(_previous);
        EngineTest::TearDown();
    }

    // Takes a reference, so the caller has to keep the task in a named variable. The result is
    // read even when the ten seconds run out first.
    template <class T>
    T Finish(Engine::Task<T>& task)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(1ms);
        }
        return task.GetResult();
    }
    // Counts lines and not occurrences: a line holding the text twice adds one.
    std::size_t LinesWith(std::string_view text) const
    {
        std::size_t count = 0;
        for (const std::string& line : lines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // Never cleared during a test, so LinesWith counts over everything logged since SetUp.
    std::vector<std::string> lines;

private:
    Engine::Testing::ScopedScratchFolder _scratch{"mmo-config"};
    std::filesystem::path _previous;
    Engine::Log::ListenerId _listener = 0;
};

TEST_F(ConfigFolderTest, AServerConfigIsWrittenOnceOwnerOnlyAndNeverReplaced)
{
    EXPECT_FALSE(ConfigManager::HasServerConfig());
    // Missing: an empty configuration that is not cached, so each read looks again.
    EXPECT_FALSE(ConfigManager::ReadServerConfig(false).userApiUrl);
    EXPECT_FALSE(ConfigManager::ReadServerConfig(false).mapPort);
    // One line for each of the two reads above shows that neither was answered from a cache, and
    // that HasServerConfig does not log a read.
    EXPECT_EQ(LinesWith("Reading server config file from ./Config/serverConfig.json"), 2u);

    ServerConfig defaults;
    defaults.mapPort = 6000;
    defaults.userAppSecret = "operator-secret";
    ASSERT_TRUE(ConfigManager::WriteServerConfigIfNotExisted(defaults));
    struct stat status{};
    ASSERT_EQ(::stat("Config/serverConfig.json", &status), 0);
    // The mask drops the file type bits and keeps the permissions; 0600 is read and write for the
    // owner and nothing for anyone else.
    EXPECT_EQ(status.st_mode & 0777, 0600);
    EXPECT_EQ(LinesWith("operator-secret"), 0u);

    // Parsed here without ConfigManager, to see the written form itself: twelve keys although just
    // two values were set, with useWebSocket present as null and in first place.
    const Engine::Value written = Engine::Json::Parse([] {
        std::ifstream in("Config/serverConfig.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    ASSERT_EQ(written.AsObject().size(), 12u);
    EXPECT_TRUE(written.Find("useWebSocket")->IsNull());
    EXPECT_EQ(written.Find("mapPort")->AsInt64(), 6000);
    EXPECT_EQ(written.AsObject().begin()->first, "useWebSocket");

    // The operator's file stays as it is.
    ServerConfig other;
    other.mapPort = 7000;
    EXPECT_FALSE(ConfigManager::WriteServerConfigIfNotExisted(other));
    // The first read that finds a file, and so the one that fills the cache tested below.
    const ServerConfig read = ConfigManager::ReadServerConfig(false);
    EXPECT_EQ(read.mapPort, 6000);
    EXPECT_EQ(read.userAppSecret, "operator-secret");
    // A value that was never set is still unset after the trip through the file, not an empty
    // text.
    EXPECT_FALSE(read.dbApiUrl);

    // Cached from now on, unless asked to read again.
    std::ofstream("Config/serverConfig.json", std::ios::trunc) << R"({"MAPPORT": 8000, "unknown": 1})";
    // The file now says 8000. The plain read still answers 6000 from the cache; the forced one
    // parses the file, matches MAPPORT whatever its case and passes over the unknown key.
    EXPECT_EQ(ConfigManager::ReadServerConfig(false).mapPort, 6000);
    EXPECT_EQ(ConfigManager::ReadServerConfig(true).mapPort, 8000);
}

TEST_F(ConfigFolderTest, TheEnvironmentBeatsTheFileAndEmptyValuesReplaceNothing)
{
    // Three sources in rising order: the default, the file's value, the environment. An absent
    // file value and an empty one both leave the default.
    EXPECT_EQ(ConfiguredValue("default", std::nullopt, "h48aKey"), "default");
    EXPECT_EQ(ConfiguredValue("default", std::string(), "h48aKey"), "default");
    EXPECT_EQ(ConfiguredValue("default", std::string("file"), "h48aKey"), "file");
    {
        // A variable that is set but empty counts as not set, so the file's value stays.
        const ScopedEnvironment empty("h48aKey", "");
        EXPECT_EQ(ConfiguredValue("default", std::string("file"), "h48aKey"), "file");
    }
    const ScopedEnvironment set("h48aKey", "environment");
    EXPECT_EQ(ConfiguredValue("default", std::string("file"), "h48aKey"), "environment");
}

TEST_F(ConfigFolderTest, TheClientConfigComesFromTheRemoteAddressThenTheLocalCopy)
{
    LoopbackServer server;
    // Counts requests that reach /config, to tell a cached answer from a second request that got
    // the same body.
    int answers = 0;
    server.Route("/config", [&answers](const ReceivedRequest&) {
        ++answers;
        return LoopbackReply{.body = R"({"USERAPIURL":"http://users","shouldUseWebSocket":true,"x":1})",
                             .contentType = "application/json"};
    });
    server.Route("/broken", [](const ReceivedRequest&) { return LoopbackReply{.body = "<html>"}; });
    server.Route("/missing", [](const ReceivedRequest&) { return LoopbackReply{.status = 404, .body = "{}"}; });
    server.Start();

    // A development run (every debug build is one): only the development address is asked.
    Engine::DevelopmentRun::Set(true);
    ConfigManager::SetClientConfigRemoteUrl(server.Url("/missing"));
    ConfigManager::SetClientConfigRemoteDevUrl(server.Url("/config?a=1"));
    Engine::Task<std::optional<ClientConfig>> first = ConfigManager::ReadClientConfig(false);
    const std::optional<ClientConfig> read = Finish(first);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->userApiUrl, "http://users");
    EXPECT_TRUE(read->shouldUseWebSocket);
    const ReceivedRequest asked = server.LastRequest();
    // The address already has a query, so the manager's own values must follow a=1 with an
    // ampersand and not with a second question mark.
    EXPECT_TRUE(asked.query.starts_with("a=1&time="));
    EXPECT_EQ(asked.QueryValues("platform"), std::vector<std::string>{"Linux"});
    EXPECT_EQ(asked.QueryValues("engine_version").size(), 1u);
    EXPECT_FALSE(asked.HasHeader("Authorization"));
    // Cached: no second request.
    Engine::Task<std::optional<ClientConfig>> cached = ConfigManager::ReadClientConfig(false);
    EXPECT_EQ(Finish(cached)->userApiUrl, "http://users");
    EXPECT_EQ(answers, 1);

    // An unreadable answer completes with none and empties the cache.
    ConfigManager::SetClientConfigRemoteDevUrl(server.Url("/broken"));
    // Forced, because the cache still holds the good answer. The request itself succeeds and only
    // its body cannot be read, which gives no value instead of falling back to the local copy.
    Engine::Task<std::optional<ClientConfig>> broken = ConfigManager::ReadClientConfig(true);
    EXPECT_FALSE(Finish(broken));

    // A failed request falls back to the local copy, and without one to defaults that are not cached.
    Engine::Testing::ExpectLoggedError("Unable to read remote client config from: \"" + server.Url("/missing?time="));
    ConfigManager::SetClientConfigRemoteDevUrl(server.Url("/missing"));
    // Not forced: the server is asked only because the unreadable answer emptied the cache.
    Engine::Task<std::optional<ClientConfig>> defaults = ConfigManager::ReadClientConfig(false);
    const std::optional<ClientConfig> empty = Finish(defaults);
    ASSERT_TRUE(empty);
    // The defaults are a configuration with empty texts, unlike the missing value that an
    // unreadable answer gives.
    EXPECT_EQ(empty->userApiUrl, "");
    // From here on a local copy can be found, in the same scratch folder; the read above had none.
    ConfigManager::SetReadOnlyDataFolder(std::filesystem::current_path());
    std::ofstream("clientConfig.json") << R"({"realtimeServiceAddress":"ws://rooms"})";
    Engine::Task<std::optional<ClientConfig>> local = ConfigManager::ReadClientConfig(false);
    EXPECT_EQ(Finish(local)->realtimeServiceAddress, "ws://rooms");
    // One request each for the first, the broken, the defaults and the local read; the cached read
    // sent none.
    EXPECT_EQ(server.Requests().size(), 4u);  // the defaults were not cached, so the local read asked again
    EXPECT_EQ(LinesWith("Found client config file."), 1u);
}

TEST(ConfigReaderTest, ConfigsReadTheEnvironmentFirstThenTheDictionary)
{
    // 4294967297 is 2 to the power of 32 plus 1, so cutting it to 32 bits leaves 1.
    const Engine::Value config = Engine::Json::Parse(
        R"({"big": 4294967297, "text": "t", "none": null, "flag": true, "ratio": 1.5, "list": ["a", 2, null]})");
    std::int32_t number = 9;
    EXPECT_TRUE(ConfigReader::ReadConfigs(&config, "big", number, 0));
    EXPECT_EQ(number, 1);  // the low 32 bits
    // The result tells whether a value was found; when the entry is absent, the default is still
    // written to the variable.
    EXPECT_FALSE(ConfigReader::ReadConfigs(&config, "absent", number, 5));
    EXPECT_EQ(number, 5);
    // A null dictionary counts as one without the entry and is not an error.
    EXPECT_FALSE(ConfigReader::ReadConfigs(nullptr, "absent", number, 6));
    EXPECT_EQ(number, 6);
    {
        // Letters in the environment give zero, and the missing entry leaves it there.
        const ScopedEnvironment letters("h48aNumber", "abc");
        EXPECT_FALSE(ConfigReader::ReadConfigs(&config, "h48aNumber", number, 5));
        EXPECT_EQ(number, 0);
        const ScopedEnvironment digits("big", "12");
        // The variable wins over the dictionary's entry of the same name, so the answer is 12 and
        // not 1.
        EXPECT_TRUE(ConfigReader::ReadConfigs(&config, "big", number, 5));
        EXPECT_EQ(number, 12);
    }
    std::string text;
    // A null entry counts as found and gives an empty text, so the default is not used. Asked for
    // as a number, the same entry throws, as checked below.
    EXPECT_TRUE(ConfigReader::ReadConfigs(&config, "none", text, "d"));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(ConfigReader::ReadConfigs(&config, "text", text, "d"));
    EXPECT_EQ(text, "t");
    {
        const ScopedEnvironment spaces("text", "   ");  // any non-empty value is taken here
        EXPECT_TRUE(ConfigReader::ReadConfigs(&config, "text", text, "d"));
        EXPECT_EQ(text, "   ");
    }
    bool flag = false;
    EXPECT_TRUE(ConfigReader::ReadConfigs(&config, "flag", flag, false));
    EXPECT_TRUE(flag);
    {
        const ScopedEnvironment upper("flag", "FALSE");
        // The word is read whatever its case, and it beats both the dictionary's true and the
        // default true.
        EXPECT_TRUE(ConfigReader::ReadConfigs(&config, "flag", flag, true));
        EXPECT_FALSE(flag);
    }
    float ratio = 0;
    EXPECT_TRUE(ConfigReader::ReadConfigs(&config, "ratio", ratio, 0.0f));
    EXPECT_EQ(ratio, 1.5f);
    std::vector<std::string> list;
    EXPECT_TRUE(ConfigReader::ReadConfigs(&config, "list", list, {}));
    // List entries are turned into text one by one. Null becomes the word "null" here, while a
    // null entry read as a single text is empty.
    EXPECT_EQ(list, (std::vector<std::string>{"a", "2", "null"}));

    // Entries of the wrong kind fail the read.
    EXPECT_THROW(ConfigReader::ReadConfigs(&config, "flag", text, "d"), ConfigTypeError);
    EXPECT_THROW(ConfigReader::ReadConfigs(&config, "none", number, 0), ConfigTypeError);
    EXPECT_THROW(ConfigReader::ReadConfigs(&config, "text", list, {}), ConfigTypeError);
}

TEST(ConfigReaderTest, ArgsTakeTheValueAfterTheFirstNameAndALastNameHasNone)
{
    const std::vector<std::string> args{"-mapPort", "6001",   "-mapPort", "6002",      "-list",
                                        "a||b",     "-ratio", "x",        "-channelId"};
    std::int32_t port = 0;
    EXPECT_TRUE(ConfigReader::ReadArgs(args, "-mapPort", port, 1));
    EXPECT_EQ(port, 6001);
    std::vector<std::string> list;
    EXPECT_TRUE(ConfigReader::ReadArgs(args, "-list", list, {}));
    // The empty piece between the two bars is kept, so "a||b" gives three entries.
    EXPECT_EQ(list, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_FALSE(ConfigReader::ReadArgs(args, "-other", list, {"d"}));
    EXPECT_EQ(list, std::vector<std::string>{"d"});
    float ratio = 3;
    // The name is there but "x" is no number: the call returns false and leaves 0, neither the
    // default 2 nor the earlier 3. An absent name does give the default, so false alone does not
    // tell which value was written.
    EXPECT_FALSE(ConfigReader::ReadArgs(args, "-ratio", ratio, 2.0f));
    EXPECT_EQ(ratio, 0.0f);
    std::string channel = "x";
    EXPECT_FALSE(ConfigReader::ReadArgs(args, "-channelId", channel, "default"));
    EXPECT_EQ(channel, "default");
    // Only the name is looked for, so this is true even where ReadArgs has no value to give. Case
    // counts.
    EXPECT_TRUE(ConfigReader::IsArgsProvided(args, "-channelId"));
    EXPECT_FALSE(ConfigReader::IsArgsProvided(args, "-channelid"));

    const ScopedEnvironment spaces("h48aSpaces", "   ");
    std::string value;
    // Blanks alone count as no value for ReadEnv, whereas ReadConfigs took the same three spaces
    // as a text.
    EXPECT_FALSE(ConfigReader::ReadEnv("h48aSpaces", value, "default"));
    EXPECT_EQ(value, "default");
    const ScopedEnvironment number("h48aNumber", " 42 ");
    std::int32_t read = 0;
    // Blanks around the digits do not spoil the number.
    EXPECT_TRUE(ConfigReader::ReadEnv("h48aNumber", read, 1));
    EXPECT_EQ(read, 42);
}

}  // namespace
}  // namespace Korvane::MMO
