/*
 * Moves positions and players past streaming nodes and checks, frame by frame, what gets spawned,
 * loaded and unloaded. The fixture writes a small asset folder to disk, lends a catalog over it to
 * the scene manager, and counts scene loads and unloads. Some tests call a node's pass directly
 * with a position, while others let the manager run passes from a player's transform on a delay.
 * Loading finishes on later frames, so frames must be stepped before its result can be checked.
 */
#include "engine/assets/asset_catalog.h"
#include "engine/assets/asset_loader.h"
#include "engine/physics/collider.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_source.h"
#include "engine/scene/transform.h"
#include "game/assets/scene_streaming_fade_out.h"
#include "game/assets/scene_streaming_manager.h"
#include "game/assets/scene_streaming_node.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

namespace {

using Korvane::SceneStreamingNode;

// Owns the temporary asset folder, the catalog over it and the listeners that fill the two
// counters. Those counters use the name inside the scene file, such as AreaA, and not the key
// scenes/area_a.json.
class SceneStreamingTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        std::random_device random;
        _root = std::filesystem::temp_directory_path() / ("dravel-streaming-" + std::to_string(random()));
        Write("scenes/area_a.json", R"({"name": "AreaA", "objects": [{"name": "A Crate"}, {"name": "A Wall"}]})");
        Write("scenes/area_b.json", R"({"name": "AreaB", "objects": [{"name": "B Crate"}]})");
        Write("templates/rock.json",
              R"({"name": "Rock", "components": [{"$type": "Engine.BoxCollider"}], "children": [
                   {"name": "Pebble", "components": [{"$type": "Engine.SphereCollider"}]}]})");
        // A lone brace is not valid JSON, so loading this template fails.
        Write("templates/broken.json", "{");
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_root});
        Engine::SceneManager::UseAssetCatalog(catalog.get());
        Engine::SceneManager::CreateScene("Map");
        // The listener captures this fixture, so it has to be taken off again before the fixture
        // goes away.
        Engine::SceneManager::SceneLoaded().AddListener(
            _listener, [this](Engine::Scene& scene, Engine::LoadSceneMode) { ++loads[scene.Name()]; });
        Engine::SceneManager::SceneUnloaded().AddListener(_listener,
                                                          [this](Engine::Scene& scene) { ++unloads[scene.Name()]; });
    }
    void TearDown() override
    {
        // Nodes give back their sub-scenes while the map is still there.
        for (const Engine::Ref<SceneStreamingNode>& node : Engine::FindObjectsOfType<SceneStreamingNode>(true))
            Engine::Destroy(node->Owner());
        // Two frames let the destroyed nodes finish while the listeners and the catalog are still
        // in place.
        StepFrames(2);
        Engine::SceneManager::SceneLoaded().RemoveListeners(_listener);
        Engine::SceneManager::SceneUnloaded().RemoveListeners(_listener);
        // The scene manager was given a bare pointer, so it must let go before reset frees the
        // catalog.
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        std::filesystem::remove_all(_root);
        SceneTest::TearDown();
    }
    void Write(const std::string& key, const std::string& text)
    {
        const std::filesystem::path file = _root / key;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    /// A node at (x, 0, 0); it wakes with the given objects and sub-scenes.
    SceneStreamingNode& MakeNode(float x, std::vector<std::string> templates, std::vector<std::string> scenes)
    {
        // The node is filled in on a template and only then instantiated, so the returned
        // reference is the copy, whose lists are complete when it wakes.
        Engine::SceneObject& object = Engine::CreateTemplate("Node");
        object.GetTransform().SetPosition(glm::vec3(x, 0.0f, 0.0f));
        auto& node = object.AddComponent<SceneStreamingNode>();
        node.loadDistance = 20.0f;
        node.unloadDistance = 30.0f;
        for (std::size_t i = 0; i < templates.size(); ++i) {
            Korvane::ObjectSettings settings;
            settings.assetRef.SetAssetId(templates[i]);
            settings.position = glm::vec3(x, 0.0f, static_cast<float>(i));
            node.objectSettings.push_back(settings);
        }
        for (const std::string& scene : scenes) {
            Korvane::AssetReferenceScene reference;
            reference.SetAssetId(scene);
            node.loadingScenes.push_back(reference);
        }
        return Engine::Instantiate(node);
    }
    std::size_t Count(std::string_view name)
    {
        std::size_t count = 0;
        // Names must match in full, so a count of "Rock (Clone)" leaves out an object named just
        // "Rock".
        Engine::Detail::VisitLoadedObjects(true, [&](Engine::SceneObject& object) {
            count += object.Name() == name ? 1 : 0;
            return true;
        });
        return count;
    }

    std::unique_ptr<Engine::AssetCatalog> catalog;
    std::map<std::string, int> loads;
    std::map<std::string, int> unloads;

private:
    std::filesystem::path _root;
    Engine::Object _listener;
};

// The player moves 0.25 units in each 0.02 second frame, so with a delay of 0.1 seconds about five
// frames, or 1.25 units, lie between two passes. The walk ends 60 units beyond the second node,
// far enough for both areas to be unloaded.
TEST_F(SceneStreamingTest, APlayerWalkedAcrossLoadsAndUnloadsEachAreaOnce)
{
    SceneStreamingNode& a = MakeNode(0.0f, {"templates/rock.json"}, {"scenes/area_a.json"});
    SceneStreamingNode& b = MakeNode(100.0f, {}, {"scenes/area_b.json"});
    Engine::SceneObject& player = Engine::CreateObject("Player");
    Engine::SceneObject& managerObject = Engine::CreateObject("Streaming");
    auto& manager = managerObject.AddComponent<Korvane::SceneStreamingManager>();
    manager.nodes = {Engine::RefTo(a), Engine::RefTo(b)};
    manager.playerTransform = Engine::RefTo(player.GetTransform());
    manager.updateDelay = 0.1f;
    // Set before the first step, since the first pass runs at once and must not find the player
    // beside the first node.
    player.GetTransform().SetPosition(glm::vec3(-60.0f, 3.0f, 0.0f));

    std::size_t mostRocks = 0;
    for (float x = -60.0f; x <= 160.0f; x += 0.25f) {
        player.GetTransform().SetPosition(glm::vec3(x, 3.0f, 1.0f));
        StepFrame(0.02);
        // The peak is kept because a short-lived second copy would not show in a count taken after
        // the walk.
        mostRocks = std::max(mostRocks, Count("Rock (Clone)"));
        if (x > 5.0f && x < 10.0f) {
            EXPECT_TRUE(a.IsLoaded());
            ASSERT_EQ(Count("Rock (Clone)"), 1u);
            EXPECT_EQ(Engine::FindObject("Rock (Clone)")->GetComponentsInChildren<Engine::Collider>(true).size(), 0u)
                << "spawned copies carry no colliders";
        }
    }
    EXPECT_EQ(loads, (std::map<std::string, int>{{"AreaA", 1}, {"AreaB", 1}}));
    EXPECT_EQ(unloads, (std::map<std::string, int>{{"AreaA", 1}, {"AreaB", 1}}));
    EXPECT_EQ(mostRocks, 1u);
    EXPECT_EQ(Count("Rock (Clone)"), 0u);
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_FALSE(b.IsLoaded());
    // 30 is already beyond the load distance of 20, so the node leaves the value as it was set.
    EXPECT_EQ(a.unloadDistance, 30.0f);
}

TEST_F(SceneStreamingTest, PassesWhileLoadingOrAfterAFailureStartNothingTwice)
{
    const glm::vec3 inside(0.0f, 0.0f, 0.0f);
    SceneStreamingNode& node = MakeNode(0.0f, {"templates/rock.json", "templates/broken.json"}, {"scenes/area_a.json"});
    Engine::Testing::ExpectLoggedError("broken.json");

    // Two passes before anything finished: one rock, one sub-scene.
    node.UpdateToLoadOrUnload(inside);
    node.UpdateToLoadOrUnload(inside);
    EXPECT_TRUE(node.IsSceneInProgress(0));
    StepFrames(10);
    EXPECT_EQ(Count("Rock (Clone)"), 1u);
    EXPECT_FALSE(node.IsLoaded()) << "the broken template keeps the node from counting as loaded";
    EXPECT_EQ(loads["AreaA"], 1);

    // The pass after the failure tries the broken template again, not the rock nor the scene.
    node.UpdateToLoadOrUnload(inside);
    StepFrames(10);
    EXPECT_EQ(Count("Rock (Clone)"), 1u);
    EXPECT_EQ(loads["AreaA"], 1);
    EXPECT_EQ(Count("A Crate"), 1u);
}

/// Stands for a model file: the catalog reads it on a later frame, and its copies are rocks.
class RockModel final : public Engine::Object, public Engine::TemplateSource {
public:
    // Hands out the rock template itself, which is why the model's copies are also called "Rock
    // (Clone)".
    const Engine::SceneObject& TemplateObject() const override
    {
        return Engine::SceneManager::LoadTemplateFile("templates/rock.json");
    }
};

class RockModelLoader final : public Engine::AssetLoader {
public:
    Engine::OwnedObject Load(const std::filesystem::path&, std::string_view) override
    {
        return Engine::OwnedObject(new RockModel());
    }
};

TEST_F(SceneStreamingTest, ANodeGoneWhileItsTemplatesLoadSpawnsNothingAfterwards)
{
    Write("models/rock.model", "rock");
    catalog->RegisterLoader(".model", std::make_shared<RockModelLoader>());
    SceneStreamingNode& node = MakeNode(0.0f, {"models/rock.model"}, {});
    node.UpdateToLoadOrUnload(glm::vec3(0.0f));
    ASSERT_EQ(Count("Rock (Clone)"), 0u) << "the template is still loading";
    // Destroyed at once and not through stepped frames, so the node is gone before the catalog
    // gets a frame to read the model.
    Engine::DestroyImmediate(node.Owner());
    StepFrames(10);
    EXPECT_EQ(Count("Rock (Clone)"), 0u);
    // A count of zero shows that the abandoned request leaves no load of the model behind in the
    // catalog.
    EXPECT_EQ(catalog->LoadCount("models/rock.model"), 0);

    // A node that stays spawns its rock once the model is read.
    SceneStreamingNode& kept = MakeNode(0.0f, {"models/rock.model"}, {});
    kept.UpdateToLoadOrUnload(glm::vec3(0.0f));
    StepFrames(10);
    EXPECT_EQ(Count("Rock (Clone)"), 1u);
    EXPECT_TRUE(kept.IsLoaded());
}

TEST_F(SceneStreamingTest, ASceneStillLoadingWhenTheNodeUnloadsIsNotLoadedAgainOnReturn)
{
    const glm::vec3 inside(0.0f, 0.0f, 0.0f);
    const glm::vec3 far(500.0f, 0.0f, 0.0f);
    SceneStreamingNode& node = MakeNode(0.0f, {}, {"scenes/area_a.json"});
    node.UpdateToLoadOrUnload(inside);
    StepFrame();
    ASSERT_TRUE(node.IsLoaded()) << "a node with only sub-scenes counts as loaded at once";
    ASSERT_TRUE(node.IsSceneInProgress(0));
    // Out and in again with no frame between them: the scene is still loading during both passes,
    // so the second must take up the running load and not start another.
    node.UpdateToLoadOrUnload(far);
    node.UpdateToLoadOrUnload(inside);
    StepFrames(10);
    EXPECT_EQ(loads["AreaA"], 1);
    EXPECT_EQ(Count("A Crate"), 1u);
    node.UpdateToLoadOrUnload(far);
    StepFrames(3);
    EXPECT_EQ(unloads["AreaA"], 1);
    EXPECT_EQ(Count("A Crate"), 0u);
}

// Alpha stays at 1 for one second and then drops by about 0.2 a second, so a full fade takes about
// five seconds more.
TEST_F(SceneStreamingTest, TheFadeOutWaitsThenFadesAndHoldsWhileASceneLoads)
{
    SceneStreamingNode& node = MakeNode(0.0f, {}, {"scenes/area_a.json"});
    Engine::SceneObject& object = Engine::CreateObject("Fade");
    auto& fade = object.AddComponent<Korvane::SceneStreamingFadeOut>();
    StepFrames(40, 0.025);  // the one second of black
    EXPECT_EQ(fade.Alpha(), 1.0f);
    StepFrames(10, 0.1);
    // One second into the fade, 1.0 has become 0.8; the tolerance of 0.03 covers one 0.1 second
    // frame, which is worth 0.02.
    EXPECT_NEAR(fade.Alpha(), 0.8f, 0.03f);
    node.UpdateToLoadOrUnload(glm::vec3(0.0f));
    StepFrame(0.1);
    EXPECT_EQ(fade.Alpha(), 1.0f) << "held while a sub-scene loads";
    StepFrames(100, 0.1);
    EXPECT_EQ(fade.Alpha(), 0.0f);
    EXPECT_EQ(fade.DrawnAlpha(), 0.0f);
}

}  // namespace

namespace {

// The manager's own default delay is used. After the first pass, the frames up to the last move
// add up to 7.5 seconds, the next one makes 8, and the twelve after it make 14, by which time a
// pass must have run.
TEST_F(SceneStreamingTest, PassesRunAtOnceThenOncePerDelayAndOnlyAfterAMove)
{
    SceneStreamingNode& node = MakeNode(0.0f, {}, {});
    Engine::SceneObject& player = Engine::CreateObject("Player");
    player.GetTransform().SetPosition(glm::vec3(5.0f, 0.0f, 0.0f));
    auto& manager = Engine::CreateObject("Streaming").AddComponent<Korvane::SceneStreamingManager>();
    manager.nodes = {Engine::RefTo(node)};
    manager.playerTransform = Engine::RefTo(player.GetTransform());
    StepFrames(2);
    EXPECT_TRUE(node.IsLoaded()) << "the first pass runs at once";

    // Out and back within one delay: no pass saw it.
    player.GetTransform().SetPosition(glm::vec3(500.0f, 0.0f, 0.0f));
    StepFrames(10, 0.5);
    player.GetTransform().SetPosition(glm::vec3(5.0f, 0.0f, 0.0f));
    StepFrames(5, 0.5);
    EXPECT_TRUE(node.IsLoaded());
    // Moving out is seen by the first pass after the delay has run out.
    player.GetTransform().SetPosition(glm::vec3(500.0f, 0.0f, 0.0f));
    StepFrame(0.5);
    EXPECT_TRUE(node.IsLoaded()) << "the delay has not run out yet";
    StepFrames(12, 0.5);
    EXPECT_FALSE(node.IsLoaded());

    // Equal distances leave no gap between loading and unloading. Asking for the unload bounds
    // widens 100 to 110 and stores it in the field, so that call has to come before the second
    // check. The size equals the distance, which makes it the full edge of the box and not half.
    node.loadDistance = 100.0f;
    node.unloadDistance = 100.0f;
    EXPECT_EQ(node.GetUnloadBounds().Size().x, 110.0f);
    EXPECT_EQ(node.unloadDistance, 110.0f);
}

}  // namespace
