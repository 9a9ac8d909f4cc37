#include "services/mmo/instances/mmo_client_instance.h"

#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/config/config_components.h"
#include "services/mmo/instances/mmo_server_instance.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/rest/battle_pass_rest_client.h"
#include "services/rest/daily_rewarding_rest_client.h"
#include "services/rest/exchange_rest_client.h"
#include "services/rest/gacha_rest_client.h"
#include "services/rest/gate_rest_client.h"
#include "services/rest/iap_shop_rest_client.h"
#include "services/rest/mail_rest_client.h"
#include "services/rest/mission_rest_client.h"
#include "services/rest/shop_rest_client.h"
#include "services/rest/subscription_rest_client.h"
#include "services/rest/user_rest_client.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/network/client_generic_actions.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Korvane::MMO {
namespace {

class MMOClientInstanceTest : public Engine::Testing::SceneTest {};

TEST_F(MMOClientInstanceTest, OneInstanceSurvivesAndForwardsEachClientEventOnceAcrossADisable)
{
    Engine::SceneObject& object = Engine::CreateObject("MMO client");
    MMOClientInstance& instance = object.AddComponent<MMOClientInstance>();
    Engine::SceneObject& second = Engine::CreateObject("MMO client again");
    const Engine::Ref<Engine::SceneObject> later = Engine::RefTo(second);
    second.AddComponent<MMOClientInstance>();
    StepFrame();
    EXPECT_EQ(MMOClientInstance::Singleton().Get(), &instance);
    EXPECT_FALSE(later) << "a later instance destroys its own object";
    // One client per user web service on the instance's own object; none holds the server secret.
    for (const BaseMMORestClient* client : std::initializer_list<const BaseMMORestClient*>{
             instance.AuthRestClient().Get(), instance.ExchangeRestClient().Get(), instance.GateRestClient().Get(),
             instance.MailRestClient().Get(), instance.ShopRestClient().Get(), instance.IAPShopRestClient().Get(),
             instance.GachaRestClient().Get(), instance.DailyRewardingRestClient().Get(),
             instance.SubscriptionRestClient().Get(), instance.BattlePassRestClient().Get(),
             instance.MissionRestClient().Get(), instance.UserRestClient().Get()}) {
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(&client->Owner(), &object);
        EXPECT_TRUE(client->appSecret.empty());
    }
    EXPECT_TRUE(instance.PartyMatchMakingRoomManager());
    EXPECT_TRUE(instance.UserNotificationRoomManager());

    int connected = 0;
    MMOClientInstance::OnMapClientConnectedEvent().AddListener(object, [&connected] { ++connected; });
    instance.SetEnabled(false);
    ClientGenericActions::onClientConnected().Invoke();
    instance.SetEnabled(true);
    ClientGenericActions::onClientConnected().Invoke();
    EXPECT_EQ(connected, 1);
    MMOClientInstance::OnMapClientConnectedEvent().RemoveListeners(object);
}

TEST_F(MMOClientInstanceTest, APortNoSocketCanHaveStartsNoConnection)
{
    Engine::SceneObject& object = Engine::CreateObject("MMO client");
    MapNetworkManager& manager = object.AddComponent<MapNetworkManager>();
    MMOClientInstance& instance = object.AddComponent<MMOClientInstance>();
    instance.useWebSocket = true;
    StepFrame();
    const std::uint16_t before = manager.networkPort;
    for (const std::int32_t port : {0, -1, 65536, 70000}) {
        Engine::Testing::ExpectLoggedError("No map server to connect to at 127.0.0.1:" + std::to_string(port));
        instance.StartMapClient("127.0.0.1", port);
        EXPECT_FALSE(manager.IsClient()) << port;
        EXPECT_EQ(manager.networkPort, before) << port;
        EXPECT_FALSE(manager.useWebSocket) << port;
    }
}

TEST_F(MMOClientInstanceTest, TheOnlineLayerRunsInItsSetUpOrder)
{
    // Lowest first: where the configuration lies, the server instance, the client instance, the map manager.
    Engine::SceneObject& object = Engine::CreateObject("online layer");
    const std::int32_t orders[] = {object.AddComponent<RemoteClientConfigSetup>().ExecutionOrder(),
                                   object.AddComponent<MMOServerInstance>().ExecutionOrder(),
                                   object.AddComponent<MMOClientInstance>().ExecutionOrder(),
                                   object.AddComponent<MapNetworkManager>().ExecutionOrder()};
    EXPECT_EQ(orders[0], std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ((std::vector<std::int32_t>(std::begin(orders) + 1, std::end(orders))),
              (std::vector<std::int32_t>{-899, -898, -895}));
}

}  // namespace
}  // namespace Korvane::MMO
