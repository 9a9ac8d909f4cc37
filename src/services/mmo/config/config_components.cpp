#include "services/mmo/config/config_components.h"

#include "engine/base/describe.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"
#include "services/mmo/config/config_manager.h"

DESCRIBE(Korvane::MMO::RemoteClientConfigSetup, Engine::Component, FIELDS(url, devUrl));
DESCRIBE(Korvane::MMO::SetShouldUseWebSocketByConfig, Engine::Component);

namespace Korvane::MMO {

void RemoteClientConfigSetup::Awake()
{
    ConfigManager::SetClientConfigRemoteUrl(url);
    ConfigManager::SetClientConfigRemoteDevUrl(devUrl);
}

void SetShouldUseWebSocketByConfig::Awake()
{
    Apply().Forget();
}

Engine::Task<> SetShouldUseWebSocketByConfig::Apply()
{
    const Engine::Ref<Engine::NetworkManager> manager = Owner().GetComponent<Engine::NetworkManager>();
    const std::optional<ClientConfig> config = co_await ConfigManager::ReadClientConfig(false);
    if (config && manager)
        manager->useWebSocket = config->shouldUseWebSocket;
}

}  // namespace Korvane::MMO
