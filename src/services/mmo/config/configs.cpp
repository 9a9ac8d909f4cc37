/*
 * Describes the members of the two configuration records to the engine and picks, for one key, the
 * value that a consumer ends up with.
 */
#include "services/mmo/config/configs.h"

#include "engine/base/describe.h"
#include "engine/device/environment.h"

// A member added to the struct stays undescribed until it is named here too.
DESCRIBE_RECORD(Korvane::MMO::ClientConfig,
                FIELDS(userApiUrl, realtimeServiceAddress, voiceChatServerAddress, voiceChatServerPort,
                       facebookSdkAppId, facebookSdkAppSecret, googleSignInWebClientId, googleSignInClientSecret,
                       linkTermsOfService, linkPrivacyPolicy, linkFacebookFanpage, shouldUseWebSocket));
DESCRIBE_RECORD(Korvane::MMO::ServerConfig,
                FIELDS(useWebSocket, webSocketSecure, webSocketCertPath, webSocketCertPassword, publicAddress, mapPort,
                       mapMaxConnections, dbApiUrl, dbAppSecret, userApiUrl, userAppSecret, realtimeServiceAddress));

namespace Korvane::MMO {

std::string ConfiguredValue(const std::string& current, const std::optional<std::string>& fileValue,
                            std::string_view key)
{
    // Later sources overwrite earlier ones, so the order of these steps is the precedence: current
    // "a", file "b" and an empty variable give "b".
    std::string value = current;
    if (fileValue && !fileValue->empty())
        value = *fileValue;
    if (std::optional<std::string> environment = Engine::ProcessEnvironment::Get(key);
        environment && !environment->empty())
        value = std::move(*environment);
    return value;
}

}  // namespace Korvane::MMO
