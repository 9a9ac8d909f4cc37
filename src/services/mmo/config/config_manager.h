#pragma once

#include "engine/base/task.h"
#include "services/mmo/config/configs.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Korvane::MMO {

/// Reads and caches the two configuration documents of the online layer. The client configuration comes from the
/// remote address (release or development, by build), else from "clientConfig.json" in the read-only data folder,
/// else defaults; only a document that was read is cached. The server configuration is "./Config/serverConfig.json".
/// Reads in flight share nothing: each completes on its own and replaces the cache when it read something.
/// Main thread only.
namespace ConfigManager {

inline constexpr std::string_view ServerConfigFolder = "./Config";
inline constexpr std::string_view ServerConfigFileName = "/serverConfig.json";
inline constexpr std::string_view ClientConfigFileName = "clientConfig.json";

/// Empties both addresses and both caches; runs at process start and with every process reset.
void Initialize();

const std::string& ClientConfigRemoteUrl();
void SetClientConfigRemoteUrl(std::string url);
const std::string& ClientConfigRemoteDevUrl();
void SetClientConfigRemoteDevUrl(std::string url);
/// The folder that holds the shipped copy of the client configuration (the content folder).
const std::filesystem::path& ReadOnlyDataFolder();
void SetReadOnlyDataFolder(std::filesystem::path folder);

/// From the cache unless `reRead`. Nothing when the remote answer could not be read (the cache is emptied then).
Engine::Task<std::optional<ClientConfig>> ReadClientConfig(bool reRead);
/// From the cache unless `reRead`; an empty, uncached configuration while the file is missing. A file that is no
/// JSON fails the call.
ServerConfig ReadServerConfig(bool reRead);
bool HasServerConfig();
/// Writes `config` (indented, nulls kept) only when no server configuration file exists, readable by its owner
/// only: an operator's file and its secrets are never replaced. False when a file was there or could not be written.
bool WriteServerConfigIfNotExisted(const ServerConfig& config);
std::filesystem::path ServerConfigPath();

/// The address asked for: `address`, then "?" or "&", then time, platform, version and engine_version.
std::string RemoteClientConfigAddress(const std::string& address);

}  // namespace ConfigManager

}  // namespace Korvane::MMO
