#include "engine/physics/physics.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "physics_fixture.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Engine::Testing {
namespace {

/// Counts the trigger enters its object receives.
class YardEnterCounter : public Component {
public:
    int enters = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++enters; }
};

/// Moves its object along +x at 4 units/s each fixed step.
class YardWalker : public Component {
protected:
    void FixedUpdate() override
    {
        GetTransform().SetPosition(GetTransform().Position() + Vec3(4.0f * 0.02f, 0.0f, 0.0f));
    }
};

/// A map whose ground and camp area come in a scene file loaded beside it.
class AdditivePhysicsTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        _folder = Engine::Testing::ScratchFolder("dravel-additive-physics");
        std::filesystem::create_directories(_folder / "scenes");
        std::ofstream(_folder / "scenes" / "yard.json") << R"({
            "name": "Yard",
            "objects": [
                {"name": "Ground", "position": [0, -0.5, 0],
                 "components": [{"$type": "Engine.BoxCollider", "size": [40, 1, 40]}]},
                {"name": "Camp", "position": [10, 1, 0],
                 "components": [{"$type": "Engine.BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]}
            ]})";
        SceneManager::SetContentDirectory(_folder.string());
    }

    void TearDown() override
    {
        PhysicsTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    static Rigidbody& Ball(Vec3 position)
    {
        SceneObject& object = CreateObject("ball");
        object.GetTransform().SetPosition(position);
        object.AddComponent<SphereCollider>().SetRadius(0.25f);
        return object.AddComponent<Rigidbody>();
    }

    static bool GroundBelow(Vec3 at, const Scene& scene)
    {
        RaycastHit hit;
        return Physics::Raycast(at + Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit, 20.0f) && hit.collider &&
               &hit.collider->Owner().GetScene() == &scene;
    }

private:
    std::filesystem::path _folder;
};

TEST_F(AdditivePhysicsTest, ASceneLoadedBesideTheMapSharesItsWorldUntilItUnloads)
{
    Scene& map = SceneManager::ActiveScene();
    Rigidbody& ball = Ball(Vec3(0.0f, 3.0f, 0.0f));
    SceneObject& walker = CreateObject("walker");
    walker.GetTransform().SetPosition(Vec3(6.0f, 1.0f, 0.0f));
    walker.AddComponent<SphereCollider>().SetRadius(0.4f);
    walker.AddComponent<Rigidbody>().SetIsKinematic(true);
    walker.AddComponent<YardWalker>();
    YardEnterCounter& counter = walker.AddComponent<YardEnterCounter>();
    const Ref<PhysicsScene> world(PhysicsScene::Of(map));

    Scene& yard = SceneManager::LoadScene("yard", LoadSceneMode::Additive);
    EXPECT_EQ(yard.LoadedBeside().Get(), &map);
    EXPECT_EQ(&SceneManager::ActiveScene(), &map);
    EXPECT_EQ(PhysicsScene::Find(&yard), world.Get());

    // The map's body lands on the yard's ground, its walker enters the yard's camp, queries see both scenes.
    Frames(50, 0.02);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.05f);
    EXPECT_EQ(counter.enters, 1);
    EXPECT_TRUE(GroundBelow(Vec3(-5.0f, 0.0f, 5.0f), yard));

    // The yard's colliders leave the world with it; the map keeps its world.
    Ref<SceneOperation> unload = SceneManager::UnloadSceneAsync(yard);
    Frames(25, 0.02);
    ASSERT_TRUE(unload->IsDone());
    EXPECT_TRUE(world);
    EXPECT_EQ(PhysicsScene::Find(&map), world.Get());
    EXPECT_FALSE(Physics::Raycast(Vec3(-5.0f, 10.0f, 5.0f), Vec3(0.0f, -1.0f, 0.0f), 20.0f));
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f);
}

TEST_F(AdditivePhysicsTest, TheWorldStaysWithTheSceneBesideWhenTheSceneItWasLoadedBesideGoesFirst)
{
    Scene& first = SceneManager::ActiveScene();
    Box("crate", Vec3(0.0f, 5.0f, 0.0f), Vec3(1.0f));
    Scene& yard = SceneManager::LoadScene("yard", LoadSceneMode::Additive);
    const Ref<PhysicsScene> world(PhysicsScene::Of(yard));
    EXPECT_EQ(PhysicsScene::Find(&first), world.Get());
    ASSERT_TRUE(SceneManager::SetActiveScene(yard));

    Ref<SceneOperation> unload = SceneManager::UnloadSceneAsync(first);
    Frame(0.02);
    ASSERT_TRUE(unload->IsDone());
    ASSERT_TRUE(world);
    EXPECT_FALSE(yard.LoadedBeside());
    EXPECT_TRUE(GroundBelow(Vec3(0.0f), yard));  // the crate above has gone with its scene

    // One world, stepped once a step: a body now made in the yard falls as far as gravity takes it in that time.
    Rigidbody& ball = Ball(Vec3(5.0f, 10.0f, 5.0f));
    Frame(0.02);
    const float start = ball.GetTransform().Position().y;
    Frames(25, 0.02);
    EXPECT_NEAR(start - ball.GetTransform().Position().y, 0.5f * 9.81f * 0.5f * 0.5f, 0.15f);
}

}  // namespace
}  // namespace Engine::Testing
