#include "engine/base/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/trigger_layers.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "physics_fixture.h"
#include "support/scratch_folder.h"

#include <filesystem>
#include <fstream>

namespace Engine::Testing {
namespace {

/// Moves its object along +x at 4 units/s each fixed step; with a controller, through Move.
class Mover : public Component {
public:
    float growth = 0.0f;

protected:
    void FixedUpdate() override
    {
        Vec3 step(4.0f * Time::FixedDeltaTime(), 0.0f, 0.0f);
        if (Ref<CharacterController> controller = GetComponent<CharacterController>())
            controller->Move(step);
        else
            GetTransform().SetPosition(GetTransform().Position() + step);
        if (growth != 0.0f)
            if (Ref<SphereCollider> sphere = GetComponent<SphereCollider>())
                sphere->SetRadius(sphere->Radius() + growth);
    }
};

/// Has contact callbacks of none of its own.
class Quiet : public Component {};

/// Wants to hear only of a trigger pair's end.
class ExitOnly : public Component {
public:
    int exits = 0;

protected:
    void OnTriggerExit(Collider&) override { ++exits; }
};

enum class Mover3 { Controller, KinematicTrigger, DynamicTrigger };

struct PairCase {
    const char* name;
    Mover3 mover;
    bool targetIsTrigger;  ///< Else static solid geometry.
};

class TriggerPairTest : public PhysicsTest {};

TEST_F(TriggerPairTest, EachPairReportsEnterAndExitOnce)
{
    const PairCase cases[] = {
        {"trigger and controller", Mover3::Controller, true},
        {"trigger and kinematic trigger", Mover3::KinematicTrigger, true},
        {"trigger and dynamic trigger", Mover3::DynamicTrigger, true},
        {"kinematic trigger and static geometry", Mover3::KinematicTrigger, false},
        {"dynamic trigger and static geometry", Mover3::DynamicTrigger, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider& target = Box("target", Vec3(3.0f, 0.0f, 0.0f), Vec3(1.0f, 4.0f, 4.0f));
        target.SetIsTrigger(c.targetIsTrigger);
        TriggerCounter& targetCounter = target.Owner().AddComponent<TriggerCounter>();

        SceneObject& moving = CreateObject("moving");
        moving.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
        if (c.mover == Mover3::Controller) {
            CharacterController& controller = moving.AddComponent<CharacterController>();
            controller.SetCenter(Vec3(0.0f));
            controller.SetHeight(1.0f);
            controller.SetRadius(0.3f);
            moving.AddComponent<Mover>();
        } else {
            moving.AddComponent<SphereCollider>().SetIsTrigger(true);
            Rigidbody& body = moving.AddComponent<Rigidbody>();
            if (c.mover == Mover3::KinematicTrigger) {
                body.SetIsKinematic(true);
                moving.AddComponent<Mover>();
            } else {
                body.SetUseGravity(false);
                body.SetVelocity(Vec3(4.0f, 0.0f, 0.0f));
            }
        }
        TriggerCounter& movingCounter = moving.AddComponent<TriggerCounter>();
        Frames(100, 0.02);  // two seconds: from x 0 to 8, through the target at 3

        EXPECT_EQ(targetCounter.enters, 1);
        EXPECT_EQ(targetCounter.exits, 1);
        EXPECT_GT(targetCounter.stays, 0);
        EXPECT_EQ(movingCounter.enters, 1);
        EXPECT_EQ(movingCounter.exits, 1);
        DestroyImmediate(target.Owner());
        DestroyImmediate(moving);
    }
}

TEST_F(TriggerPairTest, OverlapsAtSpawnAndBodiesAtRestCountAndDestroyEndsWithoutExit)
{
    BoxCollider& zone = Box("zone", Vec3(0.0f), Vec3(4.0f));
    zone.SetIsTrigger(true);
    TriggerCounter& counter = zone.Owner().AddComponent<TriggerCounter>();
    Box("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f));
    SceneObject& crate = CreateObject("crate");
    crate.GetTransform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    Frames(200, 0.02);  // long enough for the crate to come to rest
    EXPECT_EQ(counter.enters, 1);
    int stays = counter.stays;
    Frames(10, 0.02);
    EXPECT_EQ(counter.stays, stays + 10);
    DestroyImmediate(crate);
    Frames(5, 0.02);
    EXPECT_EQ(counter.exits, 0);
}

TEST_F(TriggerPairTest, AGrowingKinematicSphereMeetsEveryCollider)
{
    // Off the sphere's path: only its growth lets it reach the later ones.
    for (int i = 0; i < 4; ++i)
        Box("static", Vec3(2.0f + 2.0f * static_cast<float>(i), 0.0f, i == 0 ? 0.5f : 1.0f), Vec3(0.5f));
    SceneObject& probe = CreateObject("probe");
    probe.AddComponent<SphereCollider>().SetIsTrigger(true);
    probe.AddComponent<Rigidbody>().SetIsKinematic(true);
    probe.AddComponent<Mover>().growth = 0.01f;
    TriggerCounter& counter = probe.AddComponent<TriggerCounter>();
    Frames(150, 0.02);  // to x 12 with a radius of 2: each box is met and left behind
    EXPECT_EQ(counter.enters, 4);
    EXPECT_EQ(counter.exits, 4);
}

TEST_F(TriggerPairTest, PairsOfObjectsWhoseClassesUseNoCallbackAreNotTracked)
{
    auto probe = [&](const std::string& name, float x) -> SceneObject& {
        SceneObject& object = CreateObject(name);
        object.GetTransform().SetPosition(Vec3(x, 0.0f, 0.0f));
        object.AddComponent<SphereCollider>().SetIsTrigger(true);
        object.AddComponent<Rigidbody>().SetIsKinematic(true);
        object.AddComponent<Quiet>();
        return object;
    };
    BoxCollider& wall = Box("wall", Vec3(3.0f, 0.0f, 0.0f), Vec3(1.0f, 4.0f, 4.0f));
    wall.Owner().AddComponent<Quiet>();
    PhysicsWorld& world = PhysicsScene::Of(wall.Owner().GetScene()).World();

    // The classes' declarations tell that they use no contact callback: even the first pass, before any contact
    // was delivered, costs no pair.
    SceneObject& first = probe("first", 0.0f);
    first.AddComponent<Mover>();
    Frames(35, 0.02);  // at x 2.8, inside the wall
    EXPECT_EQ(world.OverlappingPairCount(), 0u);
    Frames(65, 0.02);  // out beyond it
    DestroyImmediate(first);

    // So does a quiet probe resting inside the wall.
    SceneObject& second = probe("second", 3.0f);
    Frames(3, 0.02);
    EXPECT_EQ(world.OverlappingPairCount(), 0u);

    // A class that uses only the exit still hears it: its object listens again as soon as it is added.
    ExitOnly& listener = second.AddComponent<ExitOnly>();
    Frames(3, 0.02);
    EXPECT_EQ(world.OverlappingPairCount(), 1u);
    second.AddComponent<Mover>();
    Frames(80, 0.02);
    EXPECT_EQ(listener.exits, 1);
}

/// Counts trigger callbacks, caring only for colliders on layer 4.
class WaterCounter : public TriggerCounter, public TriggerLayerFilter {
public:
    std::uint32_t TriggerLayers() const override { return LayerMask::Of(4); }
};

TEST_F(TriggerPairTest, AListenerThatCaresForSomeLayersPairsOnlyWithThem)
{
    struct Case {
        const char* name;
        bool controller;  ///< Else a kinematic trigger body.
        int targetLayer;
        bool targetListens;
        int expectedEnters;
    };
    const Case cases[] = {
        {"controller, trigger on its layer", true, 4, false, 1},
        {"controller, trigger on another layer", true, 0, false, 0},
        {"kinematic trigger, solid on its layer", false, 4, false, 1},
        {"kinematic trigger, solid on another layer", false, 0, false, 0},
        // The other side's own listener keeps the pair, and both objects hear of it as before.
        {"controller, listening trigger on another layer", true, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider& target = Box("target", Vec3(3.0f, 0.0f, 0.0f), Vec3(1.0f, 4.0f, 4.0f));
        target.SetIsTrigger(c.controller);
        target.Owner().SetLayer(c.targetLayer);
        if (c.targetListens)
            target.Owner().AddComponent<TriggerCounter>();
        PhysicsWorld& world = PhysicsScene::Of(target.Owner().GetScene()).World();

        SceneObject& moving = CreateObject("moving");
        if (c.controller) {
            CharacterController& controller = moving.AddComponent<CharacterController>();
            controller.SetCenter(Vec3(0.0f));
            controller.SetHeight(1.0f);
            controller.SetRadius(0.3f);
        } else {
            moving.AddComponent<SphereCollider>().SetIsTrigger(true);
            moving.AddComponent<Rigidbody>().SetIsKinematic(true);
        }
        moving.AddComponent<Mover>();
        WaterCounter& counter = moving.AddComponent<WaterCounter>();
        Frames(40, 0.02);  // at x 3.2, inside the target
        EXPECT_EQ(world.OverlappingPairCount(), static_cast<std::size_t>(c.expectedEnters));
        Frames(60, 0.02);  // out beyond it
        EXPECT_EQ(counter.enters, c.expectedEnters);
        EXPECT_EQ(counter.exits, c.expectedEnters);
        DestroyImmediate(target.Owner());
        DestroyImmediate(moving);
    }
}

TEST_F(TriggerPairTest, AQuietMoverMeetsListenersAndDynamicBodiesHoweverManyThereAre)
{
    // A mover that listens to nothing looks for pairs among the listeners and dynamic bodies alone, unless there are
    // many of them; either way it meets the same ones.
    enum class Target { StaticListener, StillListeningBody, DynamicBody, QuietTrigger };
    struct Case {
        const char* name;
        Target target;
        bool moverIsTrigger;
        int expectedEnters;  ///< At the target; for the dynamic body, whether it was pushed.
    };
    const Case cases[] = {
        {"static listener", Target::StaticListener, true, 1},
        {"kinematic listener standing still", Target::StillListeningBody, true, 1},
        {"dynamic body in a solid's way", Target::DynamicBody, false, 1},
        {"quiet trigger", Target::QuietTrigger, true, 0},
    };
    for (const bool crowded : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (crowded ? ", many listeners far off" : ""));
            std::vector<Ref<SceneObject>> far;
            for (int i = 0; crowded && i < 80; ++i) {
                BoxCollider& box = Box("far", Vec3(0.0f, 0.0f, 50.0f + 3.0f * static_cast<float>(i)), Vec3(1.0f));
                box.SetIsTrigger(true);
                box.Owner().AddComponent<TriggerCounter>();
                far.emplace_back(box.Owner());
            }
            SceneObject& target = CreateObject("target");
            target.GetTransform().SetPosition(Vec3(3.0f, 0.0f, 0.0f));
            target.AddComponent<BoxCollider>().SetSize(Vec3(1.0f, 2.0f, 2.0f));
            Ref<TriggerCounter> counter;
            switch (c.target) {
                case Target::StaticListener:
                    target.GetComponent<BoxCollider>()->SetIsTrigger(true);
                    counter = Ref<TriggerCounter>(target.AddComponent<TriggerCounter>());
                    break;
                case Target::StillListeningBody:
                    target.GetComponent<BoxCollider>()->SetIsTrigger(true);
                    target.AddComponent<Rigidbody>().SetIsKinematic(true);
                    counter = Ref<TriggerCounter>(target.AddComponent<TriggerCounter>());
                    break;
                case Target::DynamicBody:
                    target.AddComponent<Rigidbody>().SetUseGravity(false);
                    break;
                case Target::QuietTrigger:
                    target.GetComponent<BoxCollider>()->SetIsTrigger(true);
                    target.AddComponent<Quiet>();
                    break;
            }
            PhysicsWorld& world = PhysicsScene::Of(target.GetScene()).World();
            Frames(5, 0.02);  // the target settles into the resting objects

            SceneObject& mover = CreateObject("mover");
            mover.AddComponent<SphereCollider>().SetIsTrigger(c.moverIsTrigger);
            mover.AddComponent<Rigidbody>().SetIsKinematic(true);
            mover.AddComponent<Quiet>();
            mover.AddComponent<Mover>();
            Frames(35, 0.02);  // at x 2.8, inside the target's box
            EXPECT_EQ(world.OverlappingPairCount(), static_cast<std::size_t>(c.expectedEnters));
            if (counter) {
                EXPECT_EQ(counter->enters, c.expectedEnters);
                Frames(60, 0.02);  // out beyond it
                EXPECT_EQ(counter->exits, c.expectedEnters);
            } else if (c.target == Target::DynamicBody) {
                EXPECT_GT(target.GetTransform().Position().x, 3.0f);
            }
            DestroyImmediate(target);
            DestroyImmediate(mover);
            for (const Ref<SceneObject>& object : far)
                DestroyImmediate(*object);
        }
}

/// A portal: whoever enters it is taken to the scene it names, its own scene going at once, inside the physics step.
class Portal : public Component {
public:
    std::string to;
    static int& Taken()
    {
        static int taken = 0;
        return taken;
    }

protected:
    void OnTriggerEnter(Collider&) override
    {
        ++Taken();
        SceneManager::LoadScene(to);
    }
};

TEST_F(PhysicsTest, ATriggerThatChangesTheSceneEndsTheStepOfTheSceneThatWent)
{
    const std::filesystem::path folder = Engine::Testing::ScratchFolder("dravel-portal");
    std::filesystem::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes/outskirts.json")
        << R"({"objects": [{"name": "Ground", "components": [{"$type": "Engine.BoxCollider", "size": [20, 1, 20]}]}]})";
    SceneManager::SetContentDirectory(folder.string());
    Portal::Taken() = 0;

    // Two portals side by side that the walker enters in the same step, with more pairs reported after them.
    for (float x : {-0.5f, 0.5f}) {
        BoxCollider& gate = Box("portal", Vec3(x, 0.0f, 0.0f), Vec3(1.0f, 2.0f, 1.0f));
        gate.SetIsTrigger(true);
        gate.Owner().AddComponent<Portal>().to = "outskirts";
    }
    for (int i = 0; i < 4; ++i)
        Box("crate", Vec3(0.0f, 0.0f, 0.2f * static_cast<float>(i)), Vec3(0.5f)).SetIsTrigger(true);
    SceneObject& walker = CreateObject("walker");
    walker.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    walker.AddComponent<SphereCollider>().SetRadius(0.4f);
    walker.AddComponent<Rigidbody>().SetIsKinematic(true);
    Frames(3, 1.0 / 50.0);

    EXPECT_EQ(Portal::Taken(), 1) << "the second portal went with the scene before its report";
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "outskirts");
    Frames(3, 1.0 / 50.0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace Engine::Testing
