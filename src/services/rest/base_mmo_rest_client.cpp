/*
 * Supplies the shared request groundwork for the user web service: where requests go, which
 * credential they carry and how ids become URL paths. The two configuration entry points differ in
 * timing. The server one has finished when it returns, while the client one only starts a
 * coroutine, so requests built before it completes still use the earlier address.
 */
#include "services/rest/base_mmo_rest_client.h"

#include "engine/base/describe.h"
#include "engine/http/http_request.h"
#include "game/instance/game_instance.h"
#include "services/mmo/config/config_manager.h"

DESCRIBE(Korvane::BaseMMORestClient, Korvane::RestClient, FIELDS(apiUrl, appSecret));

namespace Korvane {

void BaseMMORestClient::ReadAndApplyServerConfig()
{
    // The current values go in as fallbacks, and the built-in secret is used only while none is
    // set, so calling this again keeps what was already applied.
    const MMO::ServerConfig config = MMO::ConfigManager::ReadServerConfig(false);
    apiUrl = MMO::ConfiguredValue(apiUrl, config.userApiUrl, "userApiUrl");
    appSecret = MMO::ConfiguredValue(appSecret.empty() ? std::string(DefaultAppSecret) : appSecret,
                                     config.userAppSecret, "userAppSecret");
}

void BaseMMORestClient::ReadAndApplyClientConfig()
{
    ApplyClientConfig().Forget();
}

Engine::Task<> BaseMMORestClient::ApplyClientConfig()
{
    // The reference is taken before the suspension and tested after it, so nothing is written
    // through an object that has gone by the time the file is read.
    const Engine::Ref<BaseMMORestClient> self = Engine::RefTo(*this);
    const std::optional<MMO::ClientConfig> config = co_await MMO::ConfigManager::ReadClientConfig(false);
    if (self && config && !config->userApiUrl.empty())
        self->apiUrl = config->userApiUrl;
}

std::optional<std::string> BaseMMORestClient::PathParameter(std::string_view value)
{
    // Percent-encoding leaves dots unchanged, and URL handling may collapse these two segments, so
    // encoding alone would not be enough. Longer texts such as "..a" pass.
    if (value == "." || value == "..")
        return std::nullopt;
    return Engine::Http::PercentEncode(value);
}

BaseMMORestClient::PathTarget BaseMMORestClient::Path(std::string_view prefix,
                                                      std::initializer_list<std::string_view> parameters) const
{
    PathTarget target;
    std::string encoded(prefix);
    std::string raw(prefix);
    bool first = true;
    for (const std::string_view parameter : parameters) {
        // The prefix brings its own trailing slash, so a separator goes only between parameters:
        // "/x/" with "2" and "abc" gives "/x/2/abc".
        if (!first) {
            encoded += '/';
            raw += '/';
        }
        first = false;
        const std::optional<std::string> piece = PathParameter(parameter);
        // Once set, the flag stays set, whatever later parameters hold.
        target.refused = target.refused || !piece;
        encoded += piece.value_or(std::string());
        raw += parameter;
    }
    target.url = Url(target.refused ? raw : encoded);
    return target;
}

std::string BaseMMORestClient::UserToken()
{
    return GameInstance::AccessToken().value_or(std::string());
}

}  // namespace Korvane
