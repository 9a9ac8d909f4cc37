#include "services/rest/base_mmo_rest_client.h"

#include "engine/base/describe.h"
#include "engine/http/http_request.h"
#include "game/instance/game_instance.h"
#include "services/mmo/config/config_manager.h"

DESCRIBE(Korvane::BaseMMORestClient, Korvane::RestClient, FIELDS(apiUrl, appSecret));

namespace Korvane {

void BaseMMORestClient::ReadAndApplyServerConfig()
{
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
    const Engine::Ref<BaseMMORestClient> self = Engine::RefTo(*this);
    const std::optional<MMO::ClientConfig> config = co_await MMO::ConfigManager::ReadClientConfig(false);
    if (self && config && !config->userApiUrl.empty())
        self->apiUrl = config->userApiUrl;
}

std::optional<std::string> BaseMMORestClient::PathParameter(std::string_view value)
{
    if (value == "." || value == "..")
        return std::nullopt;
    return Engine::Http::PercentEncode(value);
}

std::string BaseMMORestClient::UserToken()
{
    return GameInstance::AccessToken().value_or(std::string());
}

}  // namespace Korvane
