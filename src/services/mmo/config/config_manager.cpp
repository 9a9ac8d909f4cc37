#include "services/mmo/config/config_manager.h"

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/object_io.h"
#include "engine/base/process_reset.h"
#include "engine/base/wait.h"
#include "engine/device/build_info.h"
#include "engine/http/http_request.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Korvane::MMO::ConfigManager {

namespace config_manager_cpp {

constexpr std::string_view LogTag = "Korvane.MMO.ConfigManager";

struct State {
    std::string remoteUrl;
    std::string remoteDevUrl;
    std::filesystem::path readOnlyDataFolder;
    std::optional<ServerConfig> server;
    std::optional<ClientConfig> client;
};

State& Current()
{
    static State state;
    return state;
}

const Engine::ProcessReset::Registration reset{"MMO configuration", &Initialize};

bool IsBlank(const std::string& text)
{
    for (unsigned char c : text)
        if (!std::isspace(c))
            return false;
    return true;
}

/// Local time in 100-nanosecond ticks since 0001-01-01, divided down to milliseconds.
std::int64_t LocalMillisecondsSinceYearOne()
{
    constexpr std::int64_t unixEpochMilliseconds = 62135596800000;
    const auto now = std::chrono::system_clock::now();
    const std::int64_t unixMilliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return unixEpochMilliseconds + unixMilliseconds + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

ClientConfig ReadClient(const std::string& text)
{
    const Engine::Value document = Engine::Json::Parse(text);
    Engine::ReadContext context(Engine::ReadMode::Lenient);
    ClientConfig config;
    Engine::ReadInto(config, document, context);
    return config;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WriteServer(const ServerConfig& config)
{
    // Every member in order, a null where nothing is configured, so the operator sees each key to fill in.
    Engine::WriteContext context(Engine::ReadMode::Lenient);
    const Engine::Value written = Engine::WriteOf(config, context);
    Engine::Value document = Engine::Value::MakeObject();
    for (const char* key :
         {"useWebSocket", "webSocketSecure", "webSocketCertPath", "webSocketCertPassword", "publicAddress", "mapPort",
          "mapMaxConnections", "dbApiUrl", "dbAppSecret", "userApiUrl", "userAppSecret", "realtimeServiceAddress"}) {
        const Engine::Value* member = written.IsObject() ? written.Find(key) : nullptr;
        document.Set(key, member ? *member : Engine::Value());
    }
    return Engine::Json::Write(document, Engine::Json::Style::Pretty);
}

}  // namespace config_manager_cpp

using config_manager_cpp::Current;
using config_manager_cpp::LogTag;

void Initialize()
{
    Current() = config_manager_cpp::State{};
}

const std::string& ClientConfigRemoteUrl()
{
    return Current().remoteUrl;
}

void SetClientConfigRemoteUrl(std::string url)
{
    Current().remoteUrl = std::move(url);
}

const std::string& ClientConfigRemoteDevUrl()
{
    return Current().remoteDevUrl;
}

void SetClientConfigRemoteDevUrl(std::string url)
{
    Current().remoteDevUrl = std::move(url);
}

const std::filesystem::path& ReadOnlyDataFolder()
{
    return Current().readOnlyDataFolder;
}

void SetReadOnlyDataFolder(std::filesystem::path folder)
{
    Current().readOnlyDataFolder = std::move(folder);
}

std::string RemoteClientConfigAddress(const std::string& address)
{
    return fmt::format("{}{}time={}&platform={}&version={}&engine_version={}", address,
                       address.find('?') == std::string::npos ? "?" : "&",
                       config_manager_cpp::LocalMillisecondsSinceYearOne(), Engine::BuildInfo::PlatformName(),
                       Engine::BuildInfo::ApplicationVersion(), Engine::BuildInfo::EngineVersion());
}

Engine::Task<std::optional<ClientConfig>> ReadClientConfig(bool reRead)
{
    if (Current().client && !reRead)
        co_return Current().client;
    Engine::Log::Info(LogTag, "Reading remote client config from: \"{}\", dev: \"{}\"", Current().remoteUrl,
                      Current().remoteDevUrl);
    // A build reads only its own kind of address.
    const std::string remote = Engine::BuildInfo::IsDevelopmentBuild() ? Current().remoteDevUrl : Current().remoteUrl;
    if (!config_manager_cpp::IsBlank(remote)) {
        Engine::Log::Info(LogTag, "Read config file from {}", remote);
        const std::string address = RemoteClientConfigAddress(remote);
        Engine::HttpRequest request(address, Engine::HttpMethod::Get);
        request.Send();
        co_await Engine::Wait::Until([&request] { return request.IsDone(); });
        if (request.Outcome() != Engine::HttpOutcome::Completed) {
            Engine::Log::Error(LogTag, "Unable to read remote client config from: \"{}\"", address);
        } else {
            try {
                ClientConfig config = config_manager_cpp::ReadClient(request.Body());
                Current().client = config;
                co_return config;
            } catch (const std::exception& error) {
                Engine::Log::Warning(LogTag, "The remote client config could not be read: {}", error.what());
                Current().client.reset();
                co_return std::nullopt;
            }
        }
    }
    const std::filesystem::path path = Current().readOnlyDataFolder / ClientConfigFileName;
    Engine::Log::Info(LogTag, "Reading client config file from {}", path.string());
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        co_return ClientConfig{};
    Engine::Log::Info(LogTag, "Found client config file.");
    ClientConfig config = config_manager_cpp::ReadClient(config_manager_cpp::ReadFile(path));
    Current().client = config;
    co_return config;
}

std::filesystem::path ServerConfigPath()
{
    return std::filesystem::path(std::string(ServerConfigFolder) + std::string(ServerConfigFileName));
}

bool HasServerConfig()
{
    std::error_code error;
    return std::filesystem::exists(ServerConfigPath(), error);
}

ServerConfig ReadServerConfig(bool reRead)
{
    if (Current().server && !reRead)
        return *Current().server;
    const std::filesystem::path path = ServerConfigPath();
    Engine::Log::Info(LogTag, "Reading server config file from {}", path.string());
    if (!HasServerConfig())
        return ServerConfig{};
    Engine::Log::Info(LogTag, "Found server config file.");
    const Engine::Value document = Engine::Json::Parse(config_manager_cpp::ReadFile(path));
    Engine::ReadContext context(Engine::ReadMode::Lenient);
    ServerConfig config;
    Engine::ReadInto(config, document, context);
    Current().server = config;
    return config;
}

bool WriteServerConfigIfNotExisted(const ServerConfig& config)
{
    if (HasServerConfig())
        return false;
    Engine::Log::Info(LogTag, "Not found server config file, creating a new one.\n{}", "Korvane.MMO.ServerConfig");
    std::error_code error;
    std::filesystem::create_directories(std::string(ServerConfigFolder), error);
    const std::string text = config_manager_cpp::WriteServer(config);
    const std::filesystem::path path = ServerConfigPath();
    const std::filesystem::path temporary = path.string() + ".new";
    std::filesystem::remove(temporary, error);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    bool written = fd >= 0;
    if (written) {
        written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
        ::close(fd);
    }
    // link() puts the whole file in place and fails when one appeared meanwhile, which is then kept.
    written = written && ::link(temporary.c_str(), path.c_str()) == 0;
    std::filesystem::remove(temporary, error);
    if (!written)
        Engine::Log::Warning(LogTag, "The server config file could not be created at {}", path.string());
    return written;
}

}  // namespace Korvane::MMO::ConfigManager
