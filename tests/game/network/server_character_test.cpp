/*
 * Checks when a map server places its own local character: only as a dedicated server, drawing on
 * a device with graphics, with a template that holds a server character. Each test sets the device
 * through Draw, then the template if it has one, then runs the map's spawning and counts what is
 * in the scene. The two devices are made once for the suite, while the renderer, the templates and
 * the server belong to a single test. Tests that need graphics are skipped where no such device
 * can be made.
 */
#include "network_fixture.h"

#include "client/components/server_character.h"
#include "engine/net/network_identity.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>

namespace Korvane::Testing {

/// A map server with the game instance's server character template, drawing on a device with or without graphics.
class ServerCharacterTest : public NetworkTest {
protected:
    static void SetUpTestSuite()
    {
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = {320, 180};
        options.vsync = false;
        // A machine without graphics is no failure: the reason is kept for the skip message and
        // screen stays null.
        try {
            screen = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            screenFailure = error.what();
        }
        Engine::DeviceOptions none;
        none.kind = Engine::DeviceKind::Null;
        // Made outside the try, so a failure here is an error and not a skip.
        headless = Engine::GraphicsDevice::Create(none);
    }
    // The devices are static and would otherwise live on until the program ends.
    static void TearDownTestSuite()
    {
        screen.reset();
        headless.reset();
    }

    void SetUp() override
    {
        NetworkTest::SetUp();
        // Away from the origin, so a character left at a default position can't pass for one
        // placed at the start.
        field->startPosition = {3, 0, -7};
        Engine::SceneObject& camera = Engine::CreateTemplate("server camera character");
        camera.AddComponent<Engine::Rigidbody>();
        character = &camera.AddComponent<ServerCharacter>();
        // Has a component the prefab setting accepts, but no ServerCharacter.
        Engine::SceneObject& other = Engine::CreateTemplate("not a server character");
        notACharacter = &other.AddComponent<Engine::Rigidbody>();
    }

    void TearDown() override
    {
        // The render system got a plain pointer, so it must let go before the renderer is
        // destroyed.
        Engine::RenderSystem::SetRenderer(nullptr);
        renderer.reset();
        NetworkTest::TearDown();
    }

    // The fixture keeps the renderer alive because the render system is handed only a pointer.
    // Called before the server starts, so the device is known when spawning runs.
    void Draw(Engine::GraphicsDevice& device)
    {
        renderer = std::make_unique<Engine::Renderer>(device);
        Engine::RenderSystem::SetRenderer(renderer.get(), false);
    }

    /// Runs the map's spawning to its end, as a dedicated server or as a host.
    void RunSpawning(bool asHost)
    {
        TestNetworkManager& manager = MakeServer(GameServerType::Game);
        ASSERT_TRUE(asHost ? manager.StartHost() : manager.StartServer());
        manager.ServerSceneChange("");
        manager.SetMapInfo("field");
        ASSERT_TRUE(StepUntil([&] { return manager.IsServerReadyToInstantiatePlayers(); }));
        // The extra frames give a character time to appear, which matters most to the tests that
        // expect none.
        StepFrames(2);
    }

    static std::unique_ptr<Engine::GraphicsDevice> screen;
    static std::unique_ptr<Engine::GraphicsDevice> headless;
    // Stays empty when the device was made.
    static std::string screenFailure;
    std::unique_ptr<Engine::Renderer> renderer;
    // Both point into templates. SetUp doesn't assign either to the game instance, so a test that
    // does nothing more runs without a template.
    ServerCharacter* character = nullptr;
    Engine::Rigidbody* notACharacter = nullptr;
};

std::unique_ptr<Engine::GraphicsDevice> ServerCharacterTest::screen;
std::unique_ptr<Engine::GraphicsDevice> ServerCharacterTest::headless;
std::string ServerCharacterTest::screenFailure;

TEST_F(ServerCharacterTest, ADedicatedServerWithAScreenPlacesOneLocalCharacterAtTheMapsStart)
{
    if (!screen)
        GTEST_SKIP() << "no GL context can be made here: " << screenFailure;
    Draw(*screen);
    instance->serverCharacterPrefab = Engine::Ref<Engine::Component>(*character);
    RunSpawning(false);
    // A count of one also shows that the search passes over the template, which holds a
    // ServerCharacter too; the tests that expect none rely on that.
    const auto placed = Engine::FindObjectsOfType<ServerCharacter>();
    ASSERT_EQ(placed.size(), 1u);
    const Engine::Transform& transform = placed.front()->GetTransform();
    EXPECT_EQ(transform.Position(), glm::vec3(3, 0, -7));
    // glm's constructor takes w first, so this is no rotation.
    EXPECT_EQ(transform.Rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_NE(&placed.front()->Owner(), &character->Owner()) << "a copy, not the template";
    EXPECT_FALSE(placed.front()->GetComponent<Engine::NetworkIdentity>()) << "never networked";
    // A spawned reference can be empty, so it is tested before use.
    for (const Engine::Ref<Engine::NetworkIdentity>& spawned : server->SpawnedObjects())
        EXPECT_FALSE(spawned && spawned->GetComponent<ServerCharacter>());
}

// Has the same template and server kind as the test above; only the device differs. It needs no
// graphics and so is never skipped.
TEST_F(ServerCharacterTest, AHeadlessDedicatedServerPlacesNone)
{
    Draw(*headless);
    instance->serverCharacterPrefab = Engine::Ref<Engine::Component>(*character);
    RunSpawning(false);
    EXPECT_TRUE(Engine::FindObjectsOfType<ServerCharacter>().empty());
}

TEST_F(ServerCharacterTest, AHostPlacesNoneEvenWithAScreen)
{
    if (!screen)
        GTEST_SKIP() << "no GL context can be made here: " << screenFailure;
    Draw(*screen);
    instance->serverCharacterPrefab = Engine::Ref<Engine::Component>(*character);
    // Starting as a host is the only difference from the case that places a character.
    RunSpawning(true);
    EXPECT_TRUE(Engine::FindObjectsOfType<ServerCharacter>().empty()) << "a host's own player looks around";
}

TEST_F(ServerCharacterTest, AServerWithAScreenButNoTemplatePlacesNone)
{
    if (!screen)
        GTEST_SKIP() << "no GL context can be made here: " << screenFailure;
    Draw(*screen);
    RunSpawning(false);
    EXPECT_TRUE(Engine::FindObjectsOfType<ServerCharacter>().empty());
}

TEST_F(ServerCharacterTest, ATemplateWithoutAServerCharacterIsRefusedWithAnError)
{
    if (!screen)
        GTEST_SKIP() << "no GL context can be made here: " << screenFailure;
    Draw(*screen);
    // The expected error is announced before spawning runs, since that is when it is logged.
    Engine::Testing::ExpectLoggedError("has no server character");
    instance->serverCharacterPrefab = Engine::Ref<Engine::Component>(*notACharacter);
    RunSpawning(false);
    // The refused template holds a Rigidbody, so a copy made before the refusal would be found
    // here.
    EXPECT_TRUE(Engine::FindObjectsOfType<Engine::Rigidbody>().empty()) << "nothing of the template was made";
}

}  // namespace Korvane::Testing
