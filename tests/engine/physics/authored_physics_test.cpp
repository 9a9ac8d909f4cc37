/*
 * Tests that physics components take their settings from JSON scene content: a scene is loaded and
 * stepped, then ray hits, resting places and getters are compared with numbers worked out from the
 * text. The AuthoredPhysics fixture gives a test a content folder of its own, where the test
 * writes a scene before loading it by its bare name and looking up objects by name. Ramp and
 * Walker are components that a scene refers to by object id and type, one supplying triangles to a
 * mesh collider, the other steering a kinematic motor. Further checks cover instantiated copies,
 * writing components back to values, and the error for a bad value.
 */
#include "physics_fixture.h"

#include "engine/base/describe.h"
#include "engine/base/object_io.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/kinematic_motor.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/terrain.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Engine::Testing {

/// A wedge rising along +z from y = 0 to y = 2 over 4 m, 4 m wide: the triangles a mesh collider is given by name.
class Ramp : public Component, public TriangleSource {
public:
    // Builds a new mesh on each call, so callers share nothing with one another. The points are in
    // the ramp's local space.
    std::shared_ptr<const TriangleMesh> Triangles() const override
    {
        auto mesh = std::make_shared<TriangleMesh>();
        mesh->vertices = {{-2, 0, 0}, {2, 0, 0}, {2, 2, 4}, {-2, 2, 4}};
        // Both triangles are wound so that their right-hand normals point up and back, along (0,
        // 2, -1); swapping two indices of one would turn it to face downwards.
        mesh->indices = {0, 2, 1, 0, 3, 2};
        return mesh;
    }
};

/// Drives its motor straight ahead.
class Walker : public Component, public KinematicMotorController {
public:
    float speed = 2.0f;

    // Leaves the rotation as the motor passes it in, so the walker keeps facing the way it was
    // placed.
    void UpdateRotation(Quat&, float) override {}
    // Sideways speed is cleared and forward speed set outright, while the vertical part carries
    // over and loses 0.5 per call whatever the step length. That growing downward pull stands in
    // for gravity.
    void UpdateVelocity(Vec3& velocity, float) override { velocity = Vec3(0.0f, velocity.y - 0.5f, speed); }
    void AfterUpdate(float) override {}
    void OnGroundHit(Collider&, Vec3, Vec3) override {}
};

}  // namespace Engine::Testing

DESCRIBE(Engine::Testing::Ramp, Engine::Component);
// Listing speed as a field is what lets yard.json replace the default of 2 with 1.5; the scene
// files write these type names with dots.
DESCRIBE(Engine::Testing::Walker, Engine::Component, FIELDS(speed));

namespace Engine::Testing {
namespace {

/// A scene written as content and loaded through the scene manager: every value comes from the file.
class AuthoredPhysics : public PhysicsTest {
protected:
    // The folder carries the running test's name, so two tests of this fixture do not write into
    // each other's scenes. The scenes directory has to exist before Write is called, since an
    // output stream creates a file but not its parent directory.
    void SetUp() override
    {
        PhysicsTest::SetUp();
        _folder = std::filesystem::temp_directory_path() /
                  ("dravel-physics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(_folder / "scenes");
        SceneManager::SetContentDirectory(_folder.string());
    }
    void TearDown() override
    {
        PhysicsTest::TearDown();
        std::error_code ignored;
        // The overload taking an error code does not throw on a file system error, so a leftover
        // folder cannot fail a test that has passed.
        std::filesystem::remove_all(_folder, ignored);
    }
    // The path is relative to the test's folder. The stream is a temporary that closes at the end
    // of the statement, so the text is on disk before a following LoadScene reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(_folder / path) << text; }

    // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a reference. The object's name is added to the message, as one test
    // looks up many.
    template <class T>
    static T& On(const std::string& name)
    {
        Ref<SceneObject> object = FindObject(name);
        EXPECT_TRUE(object) << name;
        Ref<T> component = object->GetComponent<T>();
        EXPECT_TRUE(component) << name;
        return *component;
    }

    // Height of the first surface straight below the point, within 100 m. A miss gives -1000, far
    // from any height expected here, so a missing collider shows up plainly in the failed
    // comparison.
    static float DownTo(Vec3 from)
    {
        RaycastHit hit;
        return Physics::Raycast(from, Vec3(0, -1, 0), hit, 100.0f) ? hit.point.y : -1000.0f;
    }

private:
    std::filesystem::path _folder;
};

TEST_F(AuthoredPhysics, ASceneFileSetsEvery3DColliderAndBody)
{
    Write("scenes/yard.json", R"({"objects": [
        {"name": "Ground", "position": [-10, 0, -10], "components": [
            {"$type": "Engine.TerrainCollider", "materialName": "grass",
             "heights": {"columns": 3, "rows": 3, "size": [20, 2, 20], "heights": [0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5]}}]},
        {"name": "Wall", "position": [0, 0, 5], "components": [
            {"$type": "Engine.BoxCollider", "center": [0, 2, 0], "size": [4, 2, 0.5]}]},
        {"name": "Sensor", "position": [0, 0, -5], "components": [
            {"$type": "Engine.BoxCollider", "isTrigger": true, "center": [0, 2, 0], "size": [2, 2, 2]}]},
        {"name": "Pond", "tag": "Water", "layer": 4, "position": [-5, 0.5, -5], "components": [
            {"$type": "Engine.BoxCollider", "isTrigger": true, "size": [3, 1, 3]}]},
        {"name": "Pole", "position": [5, 3, -5], "components": [
            {"$type": "Engine.CapsuleCollider", "direction": 0, "radius": 0.5, "height": 4}]},
        {"name": "Ramp", "id": "ramp", "position": [-6, 1, 0], "components": [
            {"$type": "Engine.Testing.Ramp"},
            {"$type": "Engine.MeshCollider", "mesh": "#ramp:Engine.Testing.Ramp"}]},
        {"name": "Ball", "position": [3, 5, 0], "components": [
            {"$type": "Engine.SphereCollider", "radius": 0.25},
            {"$type": "Engine.Rigidbody", "mass": 3, "bounciness": 0}]},
        {"name": "Floater", "position": [6, 5, 0], "components": [
            {"$type": "Engine.SphereCollider", "radius": 0.25},
            {"$type": "Engine.Rigidbody", "useGravity": false}]},
        {"name": "Player", "position": [0, 1.05, 0], "components": [
            {"$type": "Engine.CharacterController", "center": [0, 0.8, 0], "radius": 0.3, "height": 1.6,
             "stepOffset": 0.25, "slopeLimit": 50, "skinWidth": 0.02}]},
        {"name": "Bot", "id": "bot", "position": [3, 1.05, -8], "components": [
            {"$type": "Engine.Testing.Walker", "speed": 1.5}, {"$type": "Engine.Rigidbody"},
            {"$type": "Engine.CapsuleCollider"},
            {"$type": "Engine.KinematicMotor", "controller": "#bot:Engine.Testing.Walker", "capsuleRadius": 0.4,
             "capsuleHeight": 1.8, "capsuleYOffset": 0.9, "maxStepHeight": 0.3, "maxStableSlopeAngle": 55}]}
    ]})");
    SceneManager::LoadScene("yard");
    Frame(0.02);

    // The stored heights are fractions of the terrain's height: 0.5 of size y = 2 puts the ground
    // at y = 1. The ball, player and bot results below rest on that level.
    EXPECT_NEAR(DownTo({0, 10, -2}), 1.0f, 0.01f) << "the terrain's heights";
    RaycastHit hit;
    // Starts at z = 0.5 to be clear of the player, whose capsule has radius 0.3 around z = 0 and
    // spans y = 2. The wall is 0.5 thick about z = 5, so its near face is at 4.75.
    ASSERT_TRUE(Physics::Raycast({0, 2, 0.5f}, {0, 0, 1}, hit, 20.0f));
    EXPECT_EQ(hit.transform->Owner().Name(), "Wall");
    EXPECT_NEAR(hit.point.z, 4.75f, 0.01f) << "the wall's size and centre";
    // The sensor's near face is at z = -4, 2 m from the start and so within the 2.5 m reach. The
    // two casts differ only in how they treat triggers.
    EXPECT_FALSE(Physics::Raycast({0, 2, -2}, {0, 0, -1}, hit, 2.5f, Physics::defaultMask, Physics::Triggers::Ignore))
        << "the sensor is a trigger";
    EXPECT_TRUE(Physics::Raycast({0, 2, -2}, {0, 0, -1}, hit, 2.5f, Physics::defaultMask, Physics::Triggers::Collide));
    // Height 4 includes the caps, so along x the pole spans 3 to 7 and its straight part 3.5 to
    // 6.5. At x = 6.4 the top is 3 + 0.5.
    EXPECT_NEAR(DownTo({6.4f, 10, -5}), 3.5f, 0.01f) << "the pole lies along x";
    // 0.3 past the cap's centre at x = 6.5, the surface is sqrt(0.25 - 0.09) = 0.4 above the axis,
    // giving 3.4.
    EXPECT_NEAR(DownTo({6.8f, 10, -5}), 3.4f, 0.01f) << "on its cap";
    // The ramp stands at y = 1 and has risen 1 m at z = 2, half of its 4 m run.
    EXPECT_NEAR(DownTo({-6, 10, 2}), 2.0f, 0.02f) << "half way up the ramp";
    EXPECT_EQ(On<TerrainCollider>("Ground").MaterialName(), "grass");
    // The pond is water: layer 4, which a mask can leave out.
    EXPECT_TRUE(FindObject("Pond")->CompareTag("Water"));
    ASSERT_TRUE(
        Physics::Raycast({-5, 10, -5}, {0, -1, 0}, hit, 20.0f, Physics::defaultMask, Physics::Triggers::Collide));
    EXPECT_EQ(hit.transform->Owner().Name(), "Pond");
    // The same ray with layer 4's bit cleared from the mask passes the pond and reaches the
    // terrain.
    ASSERT_TRUE(Physics::Raycast({-5, 10, -5}, {0, -1, 0}, hit, 20.0f, Physics::defaultMask & ~LayerMask::Of(4),
                                 Physics::Triggers::Collide));
    EXPECT_EQ(hit.transform->Owner().Name(), "Ground");

    // Two seconds of steps. The ball needs about 0.9 s to fall from 5 to its resting centre at
    // 1.25, the ground plus its radius, which leaves time to settle.
    Frames(100, 0.02);
    EXPECT_NEAR(FindObject("Ball")->GetTransform().Position().y, 1.25f, 0.05f) << "the ball fell onto the ground";
    EXPECT_EQ(On<Rigidbody>("Ball").Mass(), 3.0f);
    EXPECT_NEAR(FindObject("Floater")->GetTransform().Position().y, 5.0f, 1e-3f) << "no gravity for the floater";

    CharacterController& player = On<CharacterController>("Player");
    EXPECT_EQ(player.Radius(), 0.3f);
    // The capsule's foot starts 0.05 above the ground, so a 0.5 push down must be stopped by the
    // terrain, and that contact makes the player grounded.
    player.Move({0, -0.5f, 0});
    EXPECT_TRUE(player.IsGrounded());

    KinematicMotor& bot = On<KinematicMotor>("Bot");
    // Compares addresses: the "#bot:" reference must resolve to the very Walker on that object,
    // not to another instance of the type.
    EXPECT_EQ(bot.Controller().Get(), &On<Walker>("Bot"));
    EXPECT_EQ(bot.CapsuleRadius(), 0.4f);
    EXPECT_EQ(bot.CapsuleHeight(), 1.8f);
    // From z = -8 at 1.5 units/s, two seconds allow about 3 m; the bound asks for 2, leaving slack
    // for starting up and for contacts.
    EXPECT_GT(FindObject("Bot")->GetTransform().Position().z, -6.0f) << "the walker drove the motor";
}

// The floor's offset of -0.5 puts its top at y = 0, so the crate, 1 unit high, comes to rest with
// its centre at 0.5.
TEST_F(AuthoredPhysics, ASceneFileSets2DCollidersAndBodies)
{
    Write("scenes/flat.json", R"({"objects": [
        {"name": "Floor", "components": [{"$type": "Engine.BoxCollider2D", "size": [20, 1], "offset": [0, -0.5]}]},
        {"name": "Crate", "position": [0, 4, 0], "components": [
            {"$type": "Engine.BoxCollider2D", "size": [1, 1]},
            {"$type": "Engine.Rigidbody2D", "mass": 2, "gravityScale": 1}]},
        {"name": "Balloon", "position": [4, 4, 0], "components": [
            {"$type": "Engine.CircleCollider2D", "radius": 0.5},
            {"$type": "Engine.Rigidbody2D", "gravityScale": 0}]},
        {"name": "Log", "position": [-5, 2, 0], "components": [
            {"$type": "Engine.CapsuleCollider2D", "size": [3, 0.5], "direction": "Horizontal"}]},
        {"name": "Bricks", "position": [8, 0, 0], "components": [
            {"$type": "Engine.TilemapCollider2D", "tiles": {"cellSize": [0.5, 0.5], "cells": [[0, 0], [1, 0], [1, 1]]}}]},
        {"name": "Gate", "position": [-8, 1, 0], "components": [
            {"$type": "Engine.BoxCollider2D", "isTrigger": true, "size": [1, 2]}]}
    ]})");
    SceneManager::LoadScene("flat");
    Frames(100, 0.02);

    EXPECT_NEAR(FindObject("Crate")->GetTransform().Position().y, 0.5f, 0.05f) << "the crate fell onto the floor";
    EXPECT_NEAR(FindObject("Balloon")->GetTransform().Position().y, 4.0f, 1e-3f);
    EXPECT_EQ(On<Rigidbody2D>("Crate").Mass(), 2.0f);
    // Lying along x, the log spans -6.5 to -3.5 and is 0.5 thick. This point is near its left end,
    // while the next one is 0.5 above the axis and so outside the 0.25 half thickness.
    EXPECT_TRUE(Physics2D::OverlapPoint({-6.3f, 2.0f})) << "the log lies along x";
    EXPECT_FALSE(Physics2D::OverlapPoint({-5.0f, 2.5f}));
    // With 0.5 cells from x = 8, cell [1, 1] covers x 8.5 to 9 and y 0.5 to 1. The next point is
    // the centre of cell [0, 1], which the file does not list.
    EXPECT_TRUE(Physics2D::OverlapPoint({8.75f, 0.75f})) << "a tile";
    EXPECT_FALSE(Physics2D::OverlapPoint({8.25f, 0.75f})) << "no tile there";
    EXPECT_TRUE(On<BoxCollider2D>("Gate").IsTrigger());
}

TEST_F(AuthoredPhysics, TerrainDataComesFromTheFileAndWritesBack)
{
    Write("scenes/meadow.json", R"({"objects": [
        {"id": "pine", "name": "Pine", "active": false},
        {"id": "oak", "name": "Oak", "active": false},
        {"name": "Ground", "position": [-50, 2, -50], "components": [
            {"$type": "Engine.Terrain", "data": {
                "size": [100, 30, 100],
                "treePrototypes": ["#pine", "#oak"],
                "treeInstances": [
                    {"prototypeIndex": 1, "position": [0.5, 0, 0.25], "rotation": 1.5, "heightScale": 2},
                    {"position": [0.1, 0, 0.9]}]}}]}
    ]})");
    SceneManager::LoadScene("meadow");

    Terrain& terrain = *FindObject("Ground")->GetComponent<Terrain>();
    const TerrainData& data = terrain.Data();
    EXPECT_EQ(data.size, Vec3(100.0f, 30.0f, 100.0f));
    ASSERT_EQ(data.treeInstances.size(), 2u);
    // Must hold before the next line dereferences the prototype.
    ASSERT_TRUE(terrain.TreePrototype(data.treeInstances[0]));
    EXPECT_EQ(terrain.TreePrototype(data.treeInstances[0])->Name(), "Oak");
    // The second tree writes no prototypeIndex, so it falls back to 0, the first entry in
    // treePrototypes.
    EXPECT_EQ(terrain.TreePrototype(data.treeInstances[1])->Name(), "Pine");
    EXPECT_EQ(data.treeInstances[0].position, Vec3(0.5f, 0.0f, 0.25f));
    EXPECT_FLOAT_EQ(data.treeInstances[0].rotation, 1.5f);
    EXPECT_FLOAT_EQ(data.treeInstances[0].heightScale, 2.0f);
    EXPECT_FLOAT_EQ(data.treeInstances[1].widthScale, 1.0f) << "an unwritten field keeps its default";

    // A copy holds the same ground in a record of its own.
    SceneObject& copy = Instantiate(terrain.Owner(), {200, 0, 0}, Quat(1, 0, 0, 0));
    Terrain& copied = *copy.GetComponent<Terrain>();
    EXPECT_NE(&copied.Data(), &data);
    EXPECT_EQ(copied.Data().treeInstances.size(), 2u);
    // Emptying the copy's list shows that the separation reaches the trees: with a shared list the
    // original would drop to 0 as well.
    copied.EditData().treeInstances.clear();
    EXPECT_EQ(terrain.Data().treeInstances.size(), 2u);

    WriteContext writing(ReadMode::Content);
    const Value written = WriteObject(terrain, writing);
    EXPECT_EQ(written.Find("data")->Find("treeInstances")->AsArray().size(), 2u);
    // Size was read from a three-number array but is written as a record with named parts, so it
    // is looked up by "y".
    EXPECT_EQ(written.Find("data")->Find("size")->Find("y")->TryDouble(), 30.0);
}

TEST_F(AuthoredPhysics, CopiesKeepAuthoredShapesAndBadValuesNameTheField)
{
    Write("scenes/copies.json", R"({"objects": [
        {"name": "Post", "position": [0, 0, 0], "components": [
            {"$type": "Engine.BoxCollider", "center": [0, 1, 0], "size": [0.5, 2, 0.5]}]},
        {"name": "Mound", "position": [10, 0, 0], "components": [
            {"$type": "Engine.TerrainCollider", "heights": {"columns": 2, "rows": 2, "size": [4, 1, 4], "heights": [0, 1, 0, 1]}}]}
    ]})");
    SceneManager::LoadScene("copies");
    SceneObject& copy = Instantiate(*FindObject("Post"), {4, 0, 0}, Quat(1, 0, 0, 0));
    Frame(0.02);
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->Size(), Vec3(0.5f, 2, 0.5f));
    // This scene has no ground, so 2.0 can only come from the copied post: centre 1 plus half of
    // its height 2.
    EXPECT_NEAR(DownTo({4, 10, 0}), 2.0f, 0.01f) << "the copy joined the world with its shape";

    // Heights are read once and shared by copies; written back they are the authored record.
    TerrainCollider& mound = *FindObject("Mound")->GetComponent<TerrainCollider>();
    SceneObject& moundCopy = Instantiate(mound.Owner(), {20, 0, 0}, Quat(1, 0, 0, 0));
    // Equal pointers mean one shared height record, unlike Terrain above, whose copy gets its own
    // data.
    EXPECT_EQ(moundCopy.GetComponent<TerrainCollider>()->Heights().get(), mound.Heights().get());
    WriteContext writing(ReadMode::Content);
    const Value written = WriteObject(mound, writing);
    EXPECT_EQ(written.Find("heights")->Find("heights")->AsArray().size(), 4u);
    EXPECT_EQ(written.Find("heights")->Find("columns")->AsInt64(), 2);

    Write("scenes/bad.json", R"({"objects": [{"name": "Log", "components": [
        {"$type": "Engine.CapsuleCollider2D", "direction": "Sideways"}]}]})");
    // Loading must throw: returning normally reaches ADD_FAILURE. The error gives the file
    // relative to the content folder, and a path with indices down to the single bad field.
    try {
        SceneManager::LoadScene("bad");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "scenes/bad.json");
        EXPECT_EQ(error.FieldPath(), "objects[0].components[0].direction");
    }
}

}  // namespace
}  // namespace Engine::Testing
