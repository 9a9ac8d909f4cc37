#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Korvane::MMO {

/// The client's configuration, fetched from the remote address or read from the copy that ships with the game.
/// Read with names matched without case; missing keys stay empty, and every consumer applies only what is set.
struct ClientConfig {
    std::string userApiUrl;
    std::string realtimeServiceAddress;
    std::string voiceChatServerAddress;
    std::int32_t voiceChatServerPort = 0;
    std::string facebookSdkAppId;
    std::string facebookSdkAppSecret;
    std::string googleSignInWebClientId;
    std::string googleSignInClientSecret;
    std::string linkTermsOfService;
    std::string linkPrivacyPolicy;
    std::string linkFacebookFanpage;
    bool shouldUseWebSocket = false;
};

/// A server role's configuration file. Absent (null) members are not configured; each consumer takes a set,
/// non-empty value and then lets an environment variable of the member's own name win. The two secrets are read by
/// the roles that send them and never logged.
struct ServerConfig {
    std::optional<bool> useWebSocket;
    std::optional<bool> webSocketSecure;
    std::optional<std::string> webSocketCertPath;
    std::optional<std::string> webSocketCertPassword;
    std::optional<std::string> publicAddress;
    std::optional<std::int32_t> mapPort;
    std::optional<std::int32_t> mapMaxConnections;
    std::optional<std::string> dbApiUrl;
    std::optional<std::string> dbAppSecret;
    std::optional<std::string> userApiUrl;
    std::optional<std::string> userAppSecret;
    std::optional<std::string> realtimeServiceAddress;
};

/// The value a consumer takes for one key: `current`, replaced by a non-empty file value, then by a non-empty
/// environment variable named `key`.
std::string ConfiguredValue(const std::string& current, const std::optional<std::string>& fileValue,
                            std::string_view key);

}  // namespace Korvane::MMO
