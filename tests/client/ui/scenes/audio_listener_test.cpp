/*
 * Tests how a fallback audio listener takes turns with the listeners that scenes bring along. Each
 * test loads a small scene from a temporary folder, creates the manager and then checks the static
 * register and whether the default listener is enabled. The default one has to be on while no
 * scene listener is registered and off while there is one.
 */
#include "engine/audio/audio_listener.h"
#include "client/ui/scenes/audio_listener_manager.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace audio_listener_test {

using Korvane::AudioListenerManager;
using Korvane::AudioListenerRegister;

/// Scenes read from a folder of the test's own.
class AudioListeners : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The process id in the name keeps test runs at the same time from sharing a folder.
        folder = std::filesystem::temp_directory_path() / ("dravel-listeners-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "scenes");
        Engine::SceneManager::SetContentDirectory(folder.string());
        // One object has a plain listener and the other already carries a register component, so
        // the tests cover both adding a register and leaving an existing one alone.
        std::ofstream(folder / "scenes" / "camera.json") << R"({"objects": [
            {"name": "Camera", "components": [{"$type": "Engine.AudioListener"}]},
            {"name": "Registered", "components": [{"$type": "Engine.AudioListener"},
                                                  {"$type": "Korvane.AudioListenerRegister"}]}]})";
        std::ofstream(folder / "scenes" / "quiet.json") << R"({"objects": [{"name": "Nothing"}]})";
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        // The content directory is static state, so it is put back before the folder is deleted.
        Engine::SceneManager::SetContentDirectory("content");
        std::filesystem::remove_all(folder);
    }

    // Dereferences the default listener, so a manager has to exist before this is called.
    static bool DefaultOn() { return AudioListenerManager::DefaultListener()->Enabled(); }

    std::filesystem::path folder;
};

TEST_F(AudioListeners, AFirstSceneWithoutAListenerIsHeardThroughTheDefaultOne)
{
    Engine::SceneManager::LoadScene("quiet");
    Engine::CreateObject("Audio").AddComponent<AudioListenerManager>();
    ASSERT_TRUE(AudioListenerManager::DefaultListener());
    EXPECT_TRUE(DefaultOn());
    EXPECT_TRUE(AudioListenerManager::RegisteredListeners().empty());

    // Both calls have to be ignored: registering the default listener would count it as a scene
    // listener, and it would then switch itself off.
    AudioListenerManager::Register(AudioListenerManager::DefaultListener());
    AudioListenerManager::Unregister(AudioListenerManager::DefaultListener());
    EXPECT_TRUE(AudioListenerManager::RegisteredListeners().empty()) << "the default listener is never registered";
    EXPECT_TRUE(DefaultOn());
}

TEST_F(AudioListeners, AScenesListenersSwitchTheDefaultOffUntilTheyAreGone)
{
    Engine::SceneManager::LoadScene("quiet");
    Engine::CreateObject("Audio").AddComponent<AudioListenerManager>();
    StepFrame();
    Engine::SceneManager::LoadScene("camera");
    StepFrame();
    // Two entries mean that the plain Camera listener was registered as well, although its scene
    // gives it no register component.
    EXPECT_EQ(AudioListenerManager::RegisteredListeners().size(), 2u);
    EXPECT_FALSE(DefaultOn());
    const Engine::Ref<Engine::SceneObject> registered = Engine::FindObject("Registered");
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->GetComponents<AudioListenerRegister>().size(), 1u) << "no second register";

    Engine::SceneManager::LoadScene("quiet");  // the camera scene unloads; the manager survives
    // The frame lets the unloaded scene's listeners leave the register, after which the default
    // one has to be switched on again.
    StepFrame();
    EXPECT_TRUE(AudioListenerManager::RegisteredListeners().empty());
    ASSERT_TRUE(AudioListenerManager::DefaultListener());
    EXPECT_TRUE(DefaultOn());
}

}  // namespace audio_listener_test
