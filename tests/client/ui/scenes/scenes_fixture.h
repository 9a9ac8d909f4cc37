/*
 * Sets up a whole game environment for scene tests and takes it down again. SetUp makes a
 * temporary folder and points the global services (data folder, asset catalog, clip library,
 * screen size) at it and at the real content. StartGame then goes from the first scene to home
 * with a LAN manager, while StepUntil and the UI driver move time on. Pictures need MakeRenderer
 * first. TearDown undoes the global settings, since they outlive a single test.
 */
#pragma once

#include "client/ui/framework/event_system_manager.h"
#include "client/ui/scenes/loading_scene.h"
#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_clip.h"
#include "engine/device/data_folder.h"
#include "engine/input/input.h"
#include "engine/net/lan_discovery_component.h"
#include "engine/net/local_transport.h"
#include "engine/render/graphics_device.h"
#include "engine/render/image.h"
#include "engine/render/model_asset.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/font.h"
#include "game/instance/game_instance.h"
#include "services/lanhost/lan_rpg_network_manager.h"
#include "support/game_content.h"
#include "support/scene_test.h"
#include "support/screen_pictures.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace ScenesTest {

/// The LAN manager over the in-process transport, as the program makes it for the home screen.
class LocalLanManager : public Korvane::LanRpgNetworkManager {
protected:
    // The argument is ignored, so whichever value is passed, the manager gets an in-process
    // transport.
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

/// The game's own content (with the built art and a folder of test scenes) behind the scene manager, a fresh save
/// folder, and the UI driver at 1280 x 720. StartGame opens the first scene as the program does.
class ScenesFixture : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id keep tests running side by side in separate folders. A folder
        // left by an earlier process with the same id is removed first.
        folder = std::filesystem::temp_directory_path() /
                 (std::string("dravel-scenes-") + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "content" / "scenes");
        std::filesystem::create_directories(folder / "data");
        Engine::DataFolder::SetPath(folder / "data");
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        // Without the variable the content is looked for under the working directory.
        const std::filesystem::path root = source != nullptr ? source : ".";
        catalog = std::make_unique<Engine::AssetCatalog>(
            std::vector<std::filesystem::path>{folder / "content", root / "content", Engine::Testing::ArtRoot()});
        Engine::RenderAssets::RegisterLoaders(*catalog);
        Engine::Font::RegisterLoaders(*catalog);
        catalog->RegisterLoader(".wav", std::make_shared<Engine::WavLoader>());
        // Only a plain pointer is handed over. The fixture keeps ownership, so TearDown must
        // withdraw it before the catalog is destroyed.
        Engine::SceneManager::UseAssetCatalog(catalog.get());
        for (const std::filesystem::path& contentRoot : catalog->Roots())
            Engine::ClipLibrary::AddRoot(contentRoot);
        Engine::Input::SetScreenSize({1280, 720});
    }

    void TearDown() override
    {
        // The host stops first, and the frames after it let the shutdown run while the scene and
        // the catalog still exist.
        if (manager)
            manager->StopHost();
        StepFrames(3);
        // These objects survive scene loads, so they are destroyed by hand. Ones already gone test
        // false and are skipped.
        for (const Engine::Ref<Engine::SceneObject>& object : kept)
            if (object)
                Engine::DestroyImmediate(*object);
        renderer.reset();
        Engine::RenderSystem::SetRenderer(nullptr);
        Korvane::GameInstance::SetSingleton({});
        Engine::SceneManager::UseAssetCatalog(nullptr);
        Engine::ClipLibrary::Clear();
        catalog.reset();
        Engine::DataFolder::SetPath({});
        SceneTest::TearDown();
        // Removed last, after everything that could still use files in it has been taken down.
        std::filesystem::remove_all(folder);
    }

    /// A test scene file under the test content folder.
    void WriteScene(const std::string& name, const std::string& objects)
    {
        // The objects text goes in unchanged and must itself be valid JSON: a name of "a" with
        // "[]" gives {"name": "a", "objects": []}. The temporary stream closes at the end of the
        // statement, so the file is complete on return.
        std::ofstream(folder / "content" / "scenes" / (name + ".json"))
            << R"({"name": ")" << name << R"(", "objects": )" << objects << "}";
    }

    /// The first scene, then frames until the home scene is active; the LAN manager as the program makes it.
    void StartGame()
    {
        Engine::SceneManager::LoadScene("init");
        if (const auto instance = Engine::FindObjectOfType<Korvane::GameInstance>())
            instance->Owner().AddComponent<Korvane::EventSystemManager>();
        Korvane::EventSystemManager::SetUpEventSystem();
        Engine::SceneObject& object = Engine::CreateObject("LAN Network Manager");
        // Loading the home scene would otherwise destroy the manager's object. Being kept, it is
        // also listed for TearDown.
        Engine::SceneManager::KeepAcrossLoads(object);
        kept.emplace_back(object);
        manager = Engine::RefTo(object.AddComponent<LocalLanManager>());
        manager->doNotDestroyOnSceneChanges = true;
        manager->CacheDiscovery()->broadcastAddress = "127.0.0.1";
        // Spreads test processes over ports 4490 to 4989 to make clashes rarer: process 12345
        // gives 4490 + 345 = 4835.
        manager->CacheDiscovery()->port = static_cast<std::uint16_t>(4490 + ::getpid() % 500);
        // The home scene can be active while the loading screen still covers it, so both are
        // awaited. A failure here returns from StartGame only, and the calling test runs on unless
        // it checks for that.
        ASSERT_TRUE(StepUntil([] {
            const Engine::Ref<Korvane::UISceneLoading>& loading = Korvane::UISceneLoading::Singleton();
            return Engine::SceneManager::ActiveScene().Name() == "home" && loading && !loading->IsShowing();
        }));
        StepFrames(2);
    }

    bool StepUntil(const std::function<bool()>& done, int frames = 400)
    {
        // A frame is stepped before the condition is asked, so even one that already holds costs a
        // frame. The default 400 frames amount to about 13 s of game time.
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            if (done())
                return true;
        }
        return false;
    }

    /// The offscreen renderer for pictures; false (the test then skips its pictures) where no GL context can be made.
    bool MakeRenderer()
    {
        // Later calls reuse the renderer, so a test may ask for it before every picture.
        if (renderer)
            return true;
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = {1280, 720};
        options.vsync = false;
        try {
            device = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception&) {
            return false;
        }
        renderer = std::make_unique<Engine::Renderer>(*device);
        renderer->Settings().SetTargetFrameRate(0);
        Engine::RenderSystem::SetRenderer(renderer.get());
        return true;
    }

    /// Draws the frame into <build>/artifacts/ui/<name>_1280x720.png and returns it.
    Engine::Image Shot(const std::string& name)
    {
        // Uses the device and renderer without testing them, unlike Shots, so MakeRenderer must
        // have returned true before.
        Engine::Image image = Engine::Testing::SaveScreenPicture(*device, *renderer, name);
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        return image;
    }

    /// The frame at 1280 x 720 and at 960 x 540, kept beside the other screen pictures; nothing without a renderer.
    void Shots(const std::string& name)
    {
        if (!renderer)
            return;
        // The callback gives the layout three frames to settle whenever the helper asks for them.
        Engine::Testing::SaveBothWindowPictures(*device, *renderer, name, [this] { StepFrames(3); });
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine::AssetCatalog> catalog;
    // Declared before the renderer, which is built on it and therefore has to go first.
    std::unique_ptr<Engine::GraphicsDevice> device;
    std::unique_ptr<Engine::Renderer> renderer;
    Engine::Ref<LocalLanManager> manager;
    std::vector<Engine::Ref<Engine::SceneObject>> kept;
    // The driver moves the game on through this fixture, one frame of 1/30 s per call.
    Engine::Testing::UIDriver ui{[this] { StepFrame(1.0 / 30); }};
};

}  // namespace ScenesTest
