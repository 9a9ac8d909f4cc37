/*
 * Tests the client's singleton component in a stepped scene. A second instance must give way to
 * the first, a connection event must be passed on once whatever happens to the enabled state, and
 * a port out of range must leave the network manager as it was.
 */
#include "services/mmo/instances/mmo_client_instance.h"

#include "services/mmo/map/map_network_manager.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/network/client_generic_actions.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace Korvane::MMO {
namespace {

class MMOClientInstanceTest : public Engine::Testing::SceneTest {};

TEST_F(MMOClientInstanceTest, OneInstanceSurvivesAndForwardsEachClientEventOnceAcrossADisable)
{
    Engine::SceneObject& object = Engine::CreateObject("MMO client");
    MMOClientInstance& instance = object.AddComponent<MMOClientInstance>();
    Engine::SceneObject& second = Engine::CreateObject("MMO client again");
    // Taken before the step, because the plain reference may not be used once the object is gone,
    // while this one then tests false.
    const Engine::Ref<Engine::SceneObject> later = Engine::RefTo(second);
    second.AddComponent<MMOClientInstance>();
    StepFrame();
    EXPECT_EQ(MMOClientInstance::Singleton().Get(), &instance);
    EXPECT_FALSE(later) << "a later instance destroys its own object";
    EXPECT_TRUE(instance.PartyMatchMakingRoomManager());
    EXPECT_TRUE(instance.UserNotificationRoomManager());

    int connected = 0;
    MMOClientInstance::OnMapClientConnectedEvent().AddListener(object, [&connected] { ++connected; });
    instance.SetEnabled(false);
    ClientGenericActions::onClientConnected().Invoke();
    instance.SetEnabled(true);
    ClientGenericActions::onClientConnected().Invoke();
    // The event was raised twice, once while disabled. A count of 2 would mean that the disabled
    // instance still listened or that enabling subscribed it twice; 0 would mean that enabling did
    // not subscribe it again.
    EXPECT_EQ(connected, 1);
    // The event is static and outlives this test, while the listener refers to a local counter, so
    // it has to be removed here.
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
    // Usable ports run from 1 to 65535. Cut to 16 bits, 70000 would turn into 4464 and -1 into
    // 65535, both of which look valid, so the check has to see the full number.
    for (const std::int32_t port : {0, -1, 65536, 70000}) {
        Engine::Testing::ExpectLoggedError("No map server to connect to at 127.0.0.1:" + std::to_string(port));
        instance.StartMapClient("127.0.0.1", port);
        EXPECT_FALSE(manager.IsClient()) << port;
        EXPECT_EQ(manager.networkPort, before) << port;
        // The instance asks for web sockets, so false here shows that its setting was not copied
        // before the port was refused.
        EXPECT_FALSE(manager.useWebSocket) << port;
    }
}

}  // namespace
}  // namespace Korvane::MMO
