/*
 * Builds small scenes in code, runs the title's scene helpers on them and checks what they leave
 * behind: a tent-shaped collider mesh, materials on character parts, lists that step round,
 * rewritten names and a spawned copy. Each test makes its own objects, mostly through Child, and
 * shares none with the others. Where a helper should log an error, the message is announced before
 * the call that causes it.
 */
#include "title/gameplay/title_scene_tools.h"
#include "title/gameplay/mesh_collider_area_generator.h"

#include "engine/base/triangle_mesh.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using namespace Dravel;
using Points = std::vector<glm::vec3>;

using TitleSceneTools = Engine::Testing::SceneTest;

// The position is local, so coordinates stay relative to the parent wherever it stands. Returning
// the object lets calls nest.
Engine::SceneObject& Child(Engine::SceneObject& parent, const std::string& name, glm::vec3 position)
{
    Engine::SceneObject& child = Engine::CreateObject(name, parent.GetTransform());
    child.GetTransform().SetLocalPosition(position);
    return child;
}

TEST_F(TitleSceneTools, TheAreaIsATentOverTheHullOfTheChildren)
{
    Engine::SceneObject& area = Engine::CreateObject("Grass");
    // The offset shows that the mesh is built in the area's own space: the corners expected below
    // are the children's local positions.
    area.GetTransform().SetPosition({10, 2, -4});
    auto& collider = area.AddComponent<Engine::MeshCollider>();
    auto& generator = area.AddComponent<MeshColliderAreaGenerator>();
    for (const glm::vec3 corner : {glm::vec3{1, 0, -1}, glm::vec3{-1, 0, -1}, glm::vec3{1, 0, 1}, glm::vec3{-1, 0, 1},
                                   glm::vec3{0, 0, 0}, glm::vec3{1, 0, 0}})
        Child(area, "Tuft", corner);
    generator.GenerateMesh();
    EXPECT_TRUE(collider.Convex());
    EXPECT_TRUE(collider.IsTrigger());
    ASSERT_TRUE(collider.Mesh());
    const Engine::TriangleMesh& tent = *collider.Mesh();
    // Counter-clockwise from the first child of least x; the middle and the edge's midpoint are left out.
    const Points floor{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    ASSERT_EQ(tent.vertices.size(), 5u);
    EXPECT_EQ(Points(tent.vertices.begin(), tent.vertices.begin() + 4), floor);
    // The apex stands over the middle of the hull corners, whose mean x is 0; the mean of all six
    // children would be 1/6.
    EXPECT_FLOAT_EQ(tent.vertices[4].x, 0.0f);
    EXPECT_FLOAT_EQ(tent.vertices[4].y, 0.1f);
    EXPECT_FLOAT_EQ(tent.vertices[4].z, 0.0f);
    // Two triangles fan out from vertex 0 to close the floor, then each floor edge makes one side
    // with apex 4.
    EXPECT_EQ(tent.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}));

    // A child added is seen on the next run, at its own height, and lifts the apex.
    Child(area, "Tall", {3, 1, 0});
    generator.GenerateMesh();
    ASSERT_TRUE(collider.Mesh());
    // The child at x 3 lies outside the square and hides none of its corners: five hull points and
    // the apex, which is 0.1 above the highest child (1 + 0.1).
    EXPECT_EQ(collider.Mesh()->vertices.size(), 6u);
    EXPECT_FLOAT_EQ(collider.Mesh()->vertices.back().y, 1.1f);

    // With a mesh named the list stays as it is.
    area.GetTransform().GetChild(6).Owner().SetActive(false);
    generator.grassMeshFilter = area.AddComponent<Engine::MeshRenderer>();
    // Two points are one fewer than a floor needs. Without a renderer in grassMeshFilter the run
    // would gather the children again and undo this cut.
    generator.grassObjects.resize(2);
    Engine::Testing::ExpectLoggedError("Insufficient points to create a mesh.");
    Engine::Testing::ExpectLoggedError("a mesh collider needs at least one triangle");
    generator.GenerateMesh();
    EXPECT_FALSE(collider.Mesh()) << "two points make no area, and the old mesh is dropped";
}

TEST_F(TitleSceneTools, BadPointsMakeNoTentAndQuickHullFindsTheCorners)
{
    MeshColliderAreaGenerator& generator = Engine::CreateObject("Area").AddComponent<MeshColliderAreaGenerator>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Engine::Testing::ExpectLoggedError("Invalid point detected at index 1");
    // One NaN coordinate rejects the whole list; no partial mesh comes back.
    EXPECT_FALSE(generator.CreateMeshWithApex({{0, 0, 0}, {nan, 0, 0}, {1, 0, 1}}));
    // The walk stops, however the points are.
    EXPECT_LE(MeshColliderAreaGenerator::GetConvexHull({{0, 0, 0}, {nan, 0, 0}, {1, 0, 1}}).size(), 3u);

    const Points square{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}, {1, 0, 1}};
    Points hull = MeshColliderAreaGenerator::QuickHull(square);
    ASSERT_EQ(hull.size(), 4u);
    // The order of the hull is left open, so each corner is looked up. With the size of four this
    // also rules out the centre and duplicates.
    for (const glm::vec3& corner : Points(square.begin(), square.begin() + 4))
        EXPECT_NE(std::find(hull.begin(), hull.end(), corner), hull.end()) << corner.x << "," << corner.z;
    EXPECT_EQ(MeshColliderAreaGenerator::QuickHull({{0, 0, 0}, {1, 0, 0}}).size(), 2u);
    hull.clear();
    Engine::Testing::ExpectLoggedError("points.Count: 5");
    // A call handles one side of the directed line, so the diagonal is run both ways to reach
    // corners 1 and 3. Both calls add to the same hull, and a total of four means the diagonal's
    // ends are not counted twice.
    MeshColliderAreaGenerator::QuickHullRecursive(square, square[0], square[2], hull, 0.0001f);
    MeshColliderAreaGenerator::QuickHullRecursive(square, square[2], square[0], hull, 0.0001f);
    EXPECT_EQ(hull.size(), 4u) << "the recursion finds the same corners";
    // Measured in the x-z plane: the height of 5 is ignored, otherwise the distance would be about
    // 5.83.
    EXPECT_FLOAT_EQ(MeshColliderAreaGenerator::PointLineDistance({0, 0, 0}, {2, 0, 0}, {1, 5, -3}), 3.0f);
    // The line's ends differ only in height, so it has no length on the ground. The result is then
    // 0, not a division by zero, though the point is about 4.24 away.
    EXPECT_FLOAT_EQ(MeshColliderAreaGenerator::PointLineDistance({1, 0, 1}, {1, 3, 1}, {4, 0, 4}), 0.0f);
}

TEST_F(TitleSceneTools, ZombieLooksShowcaseSpawnerAndRenamer)
{
    // Glowing eyes on a shared body material, on every renderer below the parts.
    Engine::SceneObject& model = Engine::CreateObject("ZombieB");
    auto& look = model.AddComponent<ZombieB_Customization>();
    look.partsParent = Child(model, "Parts", {});
    auto& torso = Child(*look.partsParent, "Torso", {}).AddComponent<Engine::MeshRenderer>();
    auto& arm = Child(Child(*look.partsParent, "Arm", {}), "Hand", {}).AddComponent<Engine::MeshRenderer>();
    for (int i = 0; i < 4; ++i)
        look.BodyMaterials.push_back(Engine::MaterialAsset::Wrap(std::make_shared<Engine::Material>()));
    // The first number picks the body material by index, the second the eyes: 1 glows, 0 does not.
    // The material asset itself is changed, so every renderer sharing it follows.
    look.charCustomize(2, 1);
    const auto body = look.BodyMaterials[2];
    EXPECT_TRUE(body->Material()->IsKeywordEnabled("_EMISSION"));
    EXPECT_FLOAT_EQ(body->Material()->GetFloat("_EmissiveExposureWeight", -1), 0.0f);
    EXPECT_EQ(torso.materials.at(0), body);
    EXPECT_EQ(arm.materials.at(0), body);
    look.charCustomize(2, 0);
    EXPECT_FALSE(body->Material()->IsKeywordEnabled("_EMISSION"));
    EXPECT_FLOAT_EQ(body->Material()->GetFloat("_EmissiveExposureWeight", -1), 1.0f);

    // The showcase steps round its list both ways.
    auto& showcase = Engine::CreateObject("Showcase").AddComponent<SimpleShowcase>();
    for (const char* name : {"A", "B", "C"})
        showcase.showingObjects.push_back(Engine::CreateObject(name));
    // Joins the names of all active objects, so a single letter proves that the others are hidden.
    const auto shown = [&] {
        std::string active;
        for (const auto& object : showcase.showingObjects)
            active += object->ActiveSelf() ? object->Name() : "";
        return active;
    };
    // Starting on the last entry makes Next wrap from 2 to 0; the first Back then wraps from 0 to
    // 2.
    showcase.index = 2;
    showcase.Next();
    EXPECT_EQ(shown(), "A");
    showcase.Back();
    EXPECT_EQ(shown(), "C");
    showcase.Back();
    EXPECT_EQ(shown(), "B");

    auto& spawner = Engine::CreateObject("Spawner").AddComponent<TemplateSpawner>();
    spawner.templates = {Engine::CreateTemplate("Crate"), Engine::CreateTemplate("Barrel")};
    spawner.ChangeTemplateIntex(false);
    EXPECT_EQ(spawner.index, 1);
    EXPECT_EQ(spawner.nameOfTheTemplate, "Barrel");
    spawner.ChangeTemplateIntex(true);
    EXPECT_EQ(spawner.nameOfTheTemplate, "Crate");

    Engine::SceneObject& root = Engine::CreateObject("OldPart");
    Engine::SceneObject& crate = Child(root, "Crate_OldPart_OldPart", {});
    Engine::SceneObject& lid = Child(crate, "Lid_OldPart", {});
    Engine::SceneObject& plain = Child(root, "Plain", {});
    Engine::SceneObject& under = Child(plain, "OldPartBolt", {});
    // Every occurrence in a name is replaced, at any depth, even below a child such as Plain that
    // does not match. The root keeps its name although it would match.
    root.AddComponent<ReplaceObjectName>().BeginReplace();
    EXPECT_EQ(root.Name(), "OldPart");
    EXPECT_EQ(crate.Name(), "Crate_NewPart_NewPart");
    EXPECT_EQ(lid.Name(), "Lid_NewPart");
    EXPECT_EQ(under.Name(), "NewPartBolt");
}

TEST_F(TitleSceneTools, AZombieSpawnerPlacesACustomisedCopy)
{
    Engine::SceneObject& model = Engine::CreateObject("ZombieD");
    auto& look = model.AddComponent<ZombieD_Customization>();
    look.hairObject = Child(model, "Hair", {});
    look.hairObject->AddComponent<Engine::MeshRenderer>();
    look.HairMaterials = {Engine::MaterialAsset::Wrap(std::make_shared<Engine::Material>()),
                          Engine::MaterialAsset::Wrap(std::make_shared<Engine::Material>())};
    Engine::SceneObject& place = Engine::CreateObject("Spot");
    place.GetTransform().SetPosition({4, 0, 7});
    // Inactive until the fields are set, so that the spawner does not wake without its template
    // and looks.
    place.SetActive(false);
    auto& spawner = place.AddComponent<ZombieD_Instantiate>();
    spawner.templateObject = model;
    spawner.hairType = ZombieLook::HairType::V2;
    spawner.eyesGlow = ZombieLook::EyesGlow::Yes;
    place.SetActive(true);
    StepFrame();
    ASSERT_TRUE(spawner.Spawned());
    EXPECT_EQ(spawner.Spawned()->GetTransform().Position(), glm::vec3(4, 0, 7));
    const auto copy = spawner.Spawned()->GetComponent<ZombieD_Customization>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->hairTyp, 1);
    EXPECT_EQ(copy->eyesTyp, 1);
    const auto hair = copy->hairObject->GetComponent<Engine::MeshRenderer>();
    // Hair type V2 became index 1, which picks the second material. Reading it from the renderer
    // shows that the look was applied and not just stored.
    EXPECT_EQ(hair->materials.at(0), copy->HairMaterials[1]);
}

}  // namespace
