/*
 * Puts single components into small scenes, steps frames and checks what they leave behind:
 * objects shown or removed, events raised, mesh weights, obstacles, logged errors and body
 * velocities. Most tests share a fixture that clears the playing character afterwards, since
 * several components decide by that one global record. The obstacle tests use a second fixture
 * that builds a terrain from a tree template. Many checks come after a stepped frame, because that
 * is when the components react, while direct calls such as DoAction and FillBlendshapes are
 * checked at once.
 */
#include "client/components/character_select_preloader.h"
#include "client/components/create_playing_character_model.h"
#include "client/components/do_action_while_alive_only.h"
#include "client/components/server_character.h"
#include "client/components/simple_blendshape.h"
#include "client/components/terrain_tree_nav_mesh_obstacle_builder.h"
#include "client/components/test_nav_mesh_move.h"
#include "engine/base/rotation.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain.h"
#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace HelpersTest {
namespace {

class SceneHelpersTest : public Engine::Testing::SceneTest {
protected:
    void TearDown() override
    {
        // The playing character is held statically, not by the scene, so without this reset a
        // record set by one test would still be there in the next.
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        SceneTest::TearDown();
    }
};

TEST_F(SceneHelpersTest, PreloaderWaitsForACharacterWithAnId)
{
    Engine::SceneObject& overlay = Engine::CreateObject("Overlay");
    // The overlay starts hidden, so the first check can pass only if the preloader itself switched
    // it on.
    overlay.SetActive(false);
    Engine::CreateObject("Preloader").AddComponent<Korvane::CharacterSelectPreloader>().preloaders = {
        Engine::Ref<Engine::SceneObject>(overlay)};
    StepFrame();
    EXPECT_TRUE(overlay.ActiveSelf());
    auto record = std::make_shared<Korvane::PlayerCharacterData>();
    Korvane::GameInstance::SetPlayingCharacter(record);
    StepFrame();
    EXPECT_TRUE(overlay.ActiveSelf()) << "a character whose id is empty is not ready";
    // The game instance shares this same record, so the new id is seen at the next frame without
    // setting the character again.
    record->SetId("survivor-1");
    StepFrame();
    EXPECT_FALSE(overlay.ActiveSelf());
}

TEST_F(SceneHelpersTest, ActionsRunOnlyWhileTheCharacterLives)
{
    auto& action = Engine::CreateObject("Action").AddComponent<Korvane::DoActionWhileAliveOnly>();
    int done = 0, refused = 0;
    action.onAbleToDoAction.AddListener(action, [&done] { ++done; });
    action.onNotAbleToDoAction.AddListener(action, [&refused] { ++refused; });
    // No frame is stepped in this test: DoAction picks the event and raises it within the call.
    action.DoAction();
    EXPECT_EQ(refused, 1) << "no character playing";
    auto record = std::make_shared<Korvane::PlayerCharacterData>();
    // Health is set to 0 before the record is published, so the refusal comes from health and not
    // from a missing character.
    record->SetCurrentHp(0);
    Korvane::GameInstance::SetPlayingCharacter(record);
    action.DoAction();
    EXPECT_EQ(refused, 2) << "a dead character";
    record->SetCurrentHp(12);
    action.DoAction();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(refused, 2);
}

TEST_F(SceneHelpersTest, ACharacterModelHolderLeavesItsContainerAloneWithoutACharacter)
{
    Engine::SceneObject& container = Engine::CreateObject("Container");
    Engine::CreateObject("Kept", container.GetTransform());
    Engine::SceneObject& holderObject = Engine::CreateObject("Holder");
    // The object is inactive while the component is added, so the container is already assigned
    // when the component first becomes enabled. The child count of 1 after the frame then shows
    // that enabling without a character removes nothing.
    holderObject.SetActive(false);
    auto& holder = holderObject.AddComponent<Korvane::CreatePlayingCharacterModel>();
    holder.container = Engine::Ref<Engine::Transform>(container.GetTransform());
    holderObject.SetActive(true);
    StepFrame();
    EXPECT_EQ(container.GetTransform().ChildCount(), 1u);
    holder.SetEnabled(false);
    StepFrame();
    EXPECT_EQ(container.GetTransform().ChildCount(), 0u) << "disabling empties the container";
}

TEST_F(SceneHelpersTest, BlendShapeWeightsSkipNamesTheMeshLacks)
{
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    // A blend shape needs one offset per vertex, hence three entries. The order of adding fixes
    // the indices used below: blink is 0 and smile is 1.
    mesh->AddBlendShape({"blink", std::vector<glm::vec3>(3, glm::vec3(0, 0.1f, 0)), {}});
    mesh->AddBlendShape({"smile", std::vector<glm::vec3>(3, glm::vec3(0.1f, 0, 0)), {}});
    Engine::SceneObject& face = Engine::CreateObject("Face");
    auto& renderer = face.AddComponent<Engine::SkinnedMeshRenderer>();
    renderer.mesh = Engine::MeshAsset::Make(mesh);
    auto& changing = face.AddComponent<Korvane::SimpleBlendshapeWeightChanging>();
    changing.target = Engine::Ref<Engine::SkinnedMeshRenderer>(renderer);
    // Filling makes one entry per shape of the target mesh, in mesh order and switched off, so the
    // target has to be set first.
    changing.FillBlendshapes();
    ASSERT_EQ(changing.enablings.size(), 2u);
    EXPECT_EQ(changing.enablings[1].name, "smile");
    EXPECT_FALSE(changing.enablings[1].enable);
    changing.multiplier = 2;
    // The list is in another order than the mesh and names a shape the mesh lacks, so weights have
    // to be matched by name. With multiplier 2, smile becomes 0.25 * 2 = 0.5, frown is passed
    // over, and blink stays at 0 because its entry is off, although its weight is 1.
    changing.enablings = {{true, "frown", 1}, {true, "smile", 0.25f}, {false, "blink", 1}};
    StepFrame();
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 0.5f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(0), 0.0f);
}

class ObstacleBuilderTest : public Engine::Testing::SceneTest {
protected:
    /// A terrain at (10, 0, 20), 100 x 100, with one tree template whose colliders are given, and `trees` trees.
    Engine::Terrain& Ground(Engine::SceneObject& tree, int trees)
    {
        Engine::SceneObject& ground = Engine::CreateObject("Ground");
        ground.GetTransform().SetPosition({10, 0, 20});
        auto& terrain = ground.AddComponent<Engine::Terrain>();
        auto data = std::make_shared<Engine::TerrainData>();
        data->size = {100, 30, 100};
        data->treePrototypes = {Engine::Ref<Engine::SceneObject>(tree)};
        // Tree positions are fractions of the terrain size. With the terrain at (10, 0, 20) and
        // 100 units wide and deep, (0.5, 0, 0.25) lands at x = 10 + 50 = 60 and z = 20 + 25 = 45.
        // The rotation is in radians, so pi / 2 turns the tree by 90 degrees. The leading 0
        // selects the first template.
        for (int i = 0; i < trees; ++i)
            data->treeInstances.push_back({0, {0.5f, 0, 0.25f}, std::numbers::pi_v<float> / 2, 1, 1});
        terrain.SetData(data);
        return terrain;
    }
};

TEST_F(ObstacleBuilderTest, OneObstaclePerColliderPlacedOnTheTreeAndRebuiltOnce)
{
    Engine::SceneObject& tree = Engine::CreateObject("Pine");
    // The template itself is inactive, yet its trunk and crown still give obstacles. Only a child
    // that is switched off on its own, like Hidden below, is left out, so the builder cannot
    // simply skip whatever is inactive in the hierarchy.
    tree.SetActive(false);
    tree.GetTransform().SetLocalScale({1, 2, 1});
    auto& trunk = tree.AddComponent<Engine::CapsuleCollider>();
    trunk.SetRadius(0.4f);
    trunk.SetHeight(3);
    Engine::SceneObject& crown = Engine::CreateObject("Crown", tree.GetTransform());
    crown.GetTransform().SetLocalPosition({0, 2, 0});
    crown.AddComponent<Engine::BoxCollider>().SetSize({2, 1, 2});
    Engine::CreateObject("Hidden", tree.GetTransform()).AddComponent<Engine::BoxCollider>();
    tree.GetTransform().Find("Hidden")->Owner().SetActive(false);
    Ground(tree, 1);
    auto& builder = Engine::CreateObject("Builder").AddComponent<Korvane::TerrainTreeNavMeshObstacleBuilder>();
    builder.Build();
    StepFrame();
    // Building again must replace the earlier group instead of adding to it: two colliders count,
    // so two builds that piled up would leave four obstacles.
    builder.Build();
    StepFrame();
    const auto obstacles = Engine::FindObjectsOfType<Engine::NavMeshObstacle>();
    ASSERT_EQ(obstacles.size(), 2u) << "the second build replaced the first; inactive children give none";
    // The group hangs under the builder and carries the name of the terrain's object. In the
    // obstacle names the last number tells the colliders apart, with the trunk's capsule at 0 and
    // the crown's box at 1.
    const Engine::Ref<Engine::Transform> group = builder.GetTransform().Find("TreeObstacles_Ground");
    ASSERT_TRUE(group);
    const Engine::Ref<Engine::Transform> capsule = group->Find("Obstacle_0_0");
    const Engine::Ref<Engine::Transform> box = group->Find("Obstacle_0_1");
    ASSERT_TRUE(capsule && box);
    EXPECT_EQ(capsule->Owner().GetComponent<Engine::NavMeshObstacle>()->Shape(), Engine::NavMeshObstacleShape::Capsule);
    EXPECT_EQ(capsule->Owner().GetComponent<Engine::NavMeshObstacle>()->Radius(), 0.4f);
    EXPECT_EQ(box->Owner().GetComponent<Engine::NavMeshObstacle>()->Size(), glm::vec3(2, 1, 2));
    EXPECT_NEAR(box->Position().x, 60.0f, 1e-4f);
    // The height is the crown's local offset of 2 on a terrain at height 0. The template's y scale
    // of 2 does not stretch this offset; it shows up in the obstacle's own scale, checked below.
    EXPECT_NEAR(box->Position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(box->Position().z, 45.0f, 1e-4f);
    // Adding 360 and taking the remainder brings the angle into one positive turn, so a result of
    // -270 would count as the same 90 degrees.
    EXPECT_NEAR(std::fmod(Engine::Rotation::EulerAngles(box->Rotation()).y + 360.0f, 360.0f), 90.0f, 1e-3f);
    EXPECT_EQ(box->LocalScale(), glm::vec3(1, 2, 1));
}

TEST_F(ObstacleBuilderTest, CollidersOfAnotherShapeStillGetAnObstacleEach)
{
    Engine::SceneObject& tree = Engine::CreateObject("Bush");
    tree.SetActive(false);
    tree.AddComponent<Engine::SphereCollider>();
    Engine::CreateObject("Ball", tree.GetTransform()).AddComponent<Engine::SphereCollider>();
    Engine::SceneObject& bare = Engine::CreateObject("Bare");
    bare.SetActive(false);
    Engine::Terrain& terrain = Ground(tree, 1);
    terrain.EditData().treePrototypes.push_back(Engine::Ref<Engine::SceneObject>(bare));
    // Template 1 is Bare, which has no collider, and the next instance asks for template 7 where
    // only 0 and 1 exist. Each of the two logs its own error and adds no obstacle.
    terrain.EditData().treeInstances.push_back({1, {0.1f, 0, 0.1f}, 0, 1, 1});
    terrain.EditData().treeInstances.push_back({7, {0.2f, 0, 0.2f}, 0, 1, 1});
    // The expected errors are announced before Build runs, because it logs them during the call.
    Engine::Testing::ExpectLoggedError("There is no capsule collider or box collider attached to 'Bush'");
    Engine::Testing::ExpectLoggedError("There is no colliders attached to 'Bare' please add one of them.");
    Engine::Testing::ExpectLoggedError("No tree prefab");
    Engine::CreateObject("Builder").AddComponent<Korvane::TerrainTreeNavMeshObstacleBuilder>().Build();
    // Both obstacles come from Bush, one for the sphere on its root and one for the sphere on its
    // child: a shape that is neither capsule nor box is reported but still gets an obstacle.
    EXPECT_EQ(Engine::FindObjectsOfType<Engine::NavMeshObstacle>().size(), 2u);
}

}  // namespace
}  // namespace HelpersTest

namespace HelpersTest {
namespace {

TEST_F(SceneHelpersTest, TheNavigationProbeSendsItsAgentOnceAndSaysWhatHappened)
{
    Engine::SceneObject& probe = Engine::CreateObject("Probe");
    probe.AddComponent<Engine::NavMeshAgent>();
    auto& move = probe.AddComponent<Korvane::TestNavMeshMove>();
    // The test never assigns the agent; the component has to find the one on its own object by the
    // end of this frame.
    StepFrame();
    ASSERT_TRUE(move.agent);
    move.destination = {1, 2.5f, -3.25f};
    // This flag is the request. The next frame sends the agent, logs the result and clears the
    // flag, so a caller has to set it again for another send.
    move.update = true;
    Engine::Testing::ExpectLoggedError("set dest (1.00, 2.50, -3.25) False False");
    StepFrame();
    EXPECT_FALSE(move.update) << "one send per request";
    StepFrame();
}

}  // namespace
}  // namespace HelpersTest

namespace HelpersTest {
namespace {

TEST_F(SceneHelpersTest, ThePhysicsCharacterKeepsItsSpeedInTheAirAndStopsOnTheGround)
{
    Engine::SceneObject& floor = Engine::CreateObject("Floor");
    // The box is 1 unit high and centred at -0.5, which puts the floor's surface at y = 0.
    // Starting at y = 20 leaves the character well in the air for the first checks.
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<Engine::BoxCollider>().SetSize({200, 1, 200});
    Engine::SceneObject& body = Engine::CreateObject("Character");
    body.GetTransform().SetPosition({0, 20, 0});
    body.AddComponent<Engine::CapsuleCollider>();
    auto& rigidbody = body.AddComponent<Engine::Rigidbody>();
    auto& character = body.AddComponent<Korvane::ServerCharacter>();
    EXPECT_FALSE(rigidbody.UseGravity()) << "it applies its own gravity";
    StepFrame();
    rigidbody.SetVelocity({3, 0, 0});
    StepFrames(5);
    EXPECT_FALSE(character.isGrounded);
    EXPECT_NEAR(rigidbody.Velocity().x, 3.0f, 0.05f) << "no input in the air keeps the horizontal speed";
    // Falling although the rigidbody's gravity is off shows that the component adds the downward
    // speed.
    EXPECT_LT(rigidbody.Velocity().y, 0.0f);

    // The frame limit turns a character that never lands into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 300 && !character.isGrounded; ++i)
        StepFrame();
    ASSERT_TRUE(character.isGrounded) << "a contact that pushes it up grounds it";
    // Only the horizontal speed is set anew and the vertical one is kept, so the test does not
    // lift the character off the ground. One frame without input then has to bring 3 down to about
    // 0.
    rigidbody.SetVelocity({3, rigidbody.Velocity().y, 0});
    StepFrame();
    EXPECT_NEAR(rigidbody.Velocity().x, 0.0f, 0.05f) << "no input on the ground stops it at once";
}

}  // namespace
}  // namespace HelpersTest
