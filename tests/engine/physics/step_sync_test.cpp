#include "engine/physics/physics.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/trigger_layers.h"
#include "engine/scene/scene_changes.h"
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace Engine::Testing {
namespace {

/// Moves another object when something enters its trigger, as a switch that opens a door.
class MoveOnEnter : public Component {
public:
    Ref<Transform> target;
    Vec3 to{0.0f};
    int enters = 0;

protected:
    void OnTriggerEnter(Collider&) override
    {
        ++enters;
        if (target)
            target->SetPosition(to);
    }
};

/// Moves its object by `step` each fixed step.
class Stepper : public Component {
public:
    Vec3 step{0.0f};
    float turn = 0.0f;  ///< Degrees about the vertical, each fixed update.

protected:
    void FixedUpdate() override
    {
        GetTransform().SetPosition(GetTransform().Position() + step);
        if (turn != 0.0f)
            GetTransform().SetRotation(glm::angleAxis(glm::radians(turn), Vec3(0.0f, 1.0f, 0.0f)) *
                                       GetTransform().Rotation());
    }
};

/// Does one thing at its object's n-th fixed update.
class AtFixedUpdate : public Component {
public:
    int at = 2;
    int calls = 0;
    std::function<void()> act;

protected:
    void FixedUpdate() override
    {
        if (++calls == at && act)
            act();
    }
};

/// Counts trigger callbacks, caring only for colliders on layer 4.
class LayerFourCounter : public TriggerCounter, public TriggerLayerFilter {
public:
    std::uint32_t TriggerLayers() const override { return LayerMask::Of(4); }
};

class StepSyncTest : public PhysicsTest {
protected:
    static Rigidbody& KinematicSphere(const std::string& name, Vec3 position, bool trigger)
    {
        SceneObject& object = CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<SphereCollider>().SetIsTrigger(trigger);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        return body;
    }
};

TEST_F(StepSyncTest, AColliderMovedByAContactCallbackIsThereForQueriesBeforeTheNextStep)
{
    BoxCollider& plate = Box("plate", Vec3(2.0f, 0.0f, 0.0f), Vec3(1.0f));
    plate.SetIsTrigger(true);
    MoveOnEnter& opener = plate.Owner().AddComponent<MoveOnEnter>();
    BoxCollider& door = Box("door", Vec3(0.0f, 10.0f, 10.0f), Vec3(1.0f));
    opener.target = Ref<Transform>(door.GetTransform());
    opener.to = Vec3(0.0f, 0.0f, 10.0f);
    Rigidbody& walker = KinematicSphere("walker", Vec3(0.0f), true);
    walker.Owner().AddComponent<Stepper>().step = Vec3(0.1f, 0.0f, 0.0f);

    for (int i = 0; i < 40 && opener.enters == 0; ++i)
        Frame(0.02);
    ASSERT_EQ(opener.enters, 1);
    // No step has run since the callback moved the door: the world has it where it went, not where it was.
    EXPECT_TRUE(Physics::Raycast(Vec3(0.0f, 5.0f, 10.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f));
    EXPECT_FALSE(Physics::Raycast(Vec3(0.0f, 15.0f, 10.0f), Vec3(0.0f, -1.0f, 0.0f), 6.0f));
}

TEST_F(StepSyncTest, AKinematicBodyThatStopsAndGoesMeetsAndLeavesWhatItPassesEachTime)
{
    // Jumps in and out of a zone and rests there between jumps for more steps than the broadphase keeps
    // unmoved objects among the moving ones.
    BoxCollider& zone = Box("zone", Vec3(3.0f, 0.0f, 0.0f), Vec3(2.0f));
    zone.SetIsTrigger(true);
    TriggerCounter& counter = zone.Owner().AddComponent<TriggerCounter>();
    Rigidbody& body = KinematicSphere("body", Vec3(0.0f), true);
    const float places[] = {0.0f, 3.0f, 6.0f, 3.0f, 3.2f, 0.0f};
    const int inside[] = {0, 1, 0, 1, 1, 0};
    int enters = 0, exits = 0;
    for (std::size_t i = 0; i < std::size(places); ++i) {
        SCOPED_TRACE(i);
        body.GetTransform().SetPosition(Vec3(places[i], 0.0f, 0.0f));
        const int stays = counter.stays;
        Frames(5, 0.02);
        enters += inside[i] && (i == 0 || !inside[i - 1]);
        exits += !inside[i] && i > 0 && inside[i - 1];
        EXPECT_EQ(counter.enters, enters);
        EXPECT_EQ(counter.exits, exits);
        EXPECT_EQ(counter.stays - stays, inside[i] && i > 0 && inside[i - 1] ? 5 : inside[i] ? 4 : 0);
        // The queries find it where it stands, and not where it stood.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(places[i], 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit, 10.0f,
                                     LayerMask::everything, QueryTriggerInteraction::Collide));
        EXPECT_NEAR(hit.point.y, inside[i] ? 1.0f : 0.5f, 1e-3f);
    }
}

TEST_F(StepSyncTest, AKinematicBodysSpeedFollowsItsMovesAndItsStops)
{
    // A body of triggers has its speeds worked out only when they are read; they must come out the same.
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        Rigidbody& lift = KinematicSphere("lift", Vec3(0.0f), trigger);
        Stepper& stepper = lift.Owner().AddComponent<Stepper>();
        struct Phase {
            Vec3 step;
            float turn;
            Vec3 speed;  ///< After five steps of it.
            Vec3 spin;
            bool read = true;  ///< Else the speeds are not read after it.
        };
        const float spin = glm::radians(1.0f) / 0.02f;
        const Phase phases[] = {{Vec3(0.1f, 0.0f, 0.0f), 0.0f, Vec3(5.0f, 0.0f, 0.0f), Vec3(0.0f)},
                                {Vec3(0.0f), 0.0f, Vec3(0.0f), Vec3(0.0f)},
                                {Vec3(0.0f, 0.0f, -0.04f), 1.0f, Vec3(0.0f, 0.0f, -2.0f), Vec3(0.0f, spin, 0.0f)},
                                {Vec3(0.02f, 0.0f, 0.0f), 0.0f, Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f), false},
                                {Vec3(0.0f), 0.0f, Vec3(0.0f), Vec3(0.0f)}};
        for (const Phase& phase : phases) {
            stepper.step = phase.step;
            stepper.turn = phase.turn;
            Frames(5, 0.02);
            if (!phase.read)
                continue;
            EXPECT_NEAR(glm::length(lift.Velocity() - phase.speed), 0.0f, 1e-3f);
            EXPECT_NEAR(glm::length(lift.AngularVelocity() - phase.spin), 0.0f, 1e-3f);
        }
        // A speed set by hand on a kinematic body standing still is worked out again from its moves at the next step.
        lift.SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
        Frame(0.02);
        EXPECT_NEAR(glm::length(lift.Velocity()), 0.0f, 1e-3f);
        // Speeds owed when the body turns solid are those of its last move.
        stepper.step = Vec3(0.06f, 0.0f, 0.0f);
        Frames(2, 0.02);
        lift.Owner().GetComponent<SphereCollider>()->SetIsTrigger(false);
        EXPECT_NEAR(glm::length(lift.Velocity() - Vec3(3.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
        DestroyImmediate(lift.Owner());
    }
}

TEST_F(StepSyncTest, AColliderOnABodyGrowsWithItsObjectAndStandsOnItsOwnOnceTheBodyLeaves)
{
    Rigidbody& body = KinematicSphere("carried", Vec3(0.0f), true);  // radius 0.5
    auto topAt = [](float x) -> float {
        RaycastHit hit;
        if (!Physics::Raycast(Vec3(x, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit, 10.0f, LayerMask::everything,
                              QueryTriggerInteraction::Collide))
            return -1.0f;
        return hit.point.y;
    };
    struct Move {
        Vec3 position;
        float scale;
        bool dropBody;  ///< The body is disabled before the move.
    };
    const Move moves[] = {{Vec3(2.0f, 0.0f, 0.0f), 1.0f, false}, {Vec3(2.0f, 0.0f, 0.0f), 2.0f, false},
                          {Vec3(4.0f, 0.0f, 0.0f), 2.0f, false}, {Vec3(4.0f, 0.0f, 0.0f), 2.0f, true},
                          {Vec3(6.0f, 0.0f, 0.0f), 1.0f, false}, {Vec3(6.0f, 0.0f, 0.0f), 1.0f, true}};
    float was = 0.0f;
    for (const Move& move : moves) {
        SCOPED_TRACE(move.position.x + move.scale * 10.0f + (move.dropBody ? 100.0f : 0.0f));
        if (move.dropBody)
            body.SetEnabled(!body.Enabled());
        body.GetTransform().SetPosition(move.position);
        body.GetTransform().SetLocalScale(Vec3(move.scale));
        Frames(2, 0.02);
        EXPECT_NEAR(topAt(move.position.x), 0.5f * move.scale, 1e-3f);
        if (was != move.position.x)
            EXPECT_LT(topAt(was), 0.0f);
        was = move.position.x;
    }
}

TEST_F(StepSyncTest, AColliderOnABodyTakesTheScaleOfItsParentsAsTheyChangeAndAsItMovesUnderOthers)
{
    SceneObject& big = CreateObject("big");
    SceneObject& arm = CreateObject("arm", big.GetTransform());
    SceneObject& small = CreateObject("small");
    small.GetTransform().SetPosition(Vec3(20.0f, 0.0f, 0.0f));
    small.GetTransform().SetLocalScale(Vec3(0.5f));
    Rigidbody& box = KinematicSphere("hit box", Vec3(0.0f), false);  // radius 0.5
    box.GetTransform().SetParent(&arm.GetTransform(), false);
    const auto topAt = [](float x) -> float {
        RaycastHit hit;
        return Physics::Raycast(Vec3(x, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit, 10.0f) ? hit.point.y : -1.0f;
    };
    const auto walk = [&](Transform& transform, float x) {
        // Moves that change no scale come between, so that a scale taken earlier is used again.
        for (int i = 0; i < 3; ++i) {
            transform.SetPosition(Vec3(x + 0.1f * static_cast<float>(i), 0.0f, 0.0f));
            Frame(0.02);
        }
    };
    struct Change {
        const char* name;
        std::function<void()> make;
        float x;
        float radius;
    };
    const Change changes[] = {
        {"as made", [] {}, 0.2f, 0.5f},
        {"its parent's parent grows", [&] { big.GetTransform().SetLocalScale(Vec3(2.0f)); }, 0.2f, 1.0f},
        {"it goes under a smaller parent", [&] { box.GetTransform().SetParent(&small.GetTransform(), false); }, 20.2f,
         0.25f},
        {"it is made a root", [&] { box.GetTransform().SetParent(nullptr, false); }, 40.2f, 0.5f},
        {"it goes back under the grown arm", [&] { box.GetTransform().SetParent(&arm.GetTransform(), false); }, 60.2f,
         1.0f},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        walk(box.GetTransform(), change.x - 0.2f);
        EXPECT_NEAR(topAt(change.x), change.radius, 1e-3f);
    }
    // Copies and new objects woken under a scaled parent take its scale.
    SceneObject& copy = Instantiate(box.Owner(), small.GetTransform(), false);
    walk(copy.GetTransform(), 80.0f);
    EXPECT_NEAR(topAt(80.2f), 0.25f, 1e-3f);
    SceneObject& made = CreateObject("made", arm.GetTransform());
    made.AddComponent<SphereCollider>();
    made.AddComponent<Rigidbody>().SetIsKinematic(true);
    walk(made.GetTransform(), 100.0f);
    EXPECT_NEAR(topAt(100.2f), 1.0f, 1e-3f);
}

TEST_F(StepSyncTest, AColliderLeftByAFallingBodyStaysWhereTheBodyBroughtIt)
{
    SceneObject& ball = CreateObject("ball");
    ball.GetTransform().SetPosition(Vec3(0.0f, 10.0f, 0.0f));
    ball.AddComponent<SphereCollider>();  // radius 0.5
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    Frames(40, 0.02);
    const float y = ball.GetTransform().Position().y;
    ASSERT_LT(y, 8.0f);
    body.SetEnabled(false);
    Frames(2, 0.02);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f, 20.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit, 30.0f));
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
}

TEST_F(StepSyncTest, QueriesFindAWalkerWhereItIsAndNotWhereItsBroadphaseBoxReachesAhead)
{
    Rigidbody& walker = KinematicSphere("walker", Vec3(0.0f), false);  // radius 0.5
    walker.Owner().AddComponent<Stepper>().step = Vec3(0.1f, 0.0f, 0.0f);
    Frames(10, 0.02);
    const float front = walker.GetTransform().Position().x + 0.5f;
    std::array<Ref<Collider>, 4> found;
    for (float gap : {-0.05f, 0.1f, 0.2f}) {
        SCOPED_TRACE(gap);
        const bool meets = gap < 0.0f;
        EXPECT_EQ(Physics::CheckSphere(Vec3(front + gap + 0.04f, 0.0f, 0.0f), 0.04f), meets);
        EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vec3(front + gap + 0.04f, 0.0f, 0.0f), Vec3(0.04f), found,
                                              Quat(1.0f, 0.0f, 0.0f, 0.0f)),
                  meets ? 1 : 0);
        EXPECT_EQ(Physics::Raycast(Vec3(front + gap + 0.04f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f), meets);
        RaycastHit hit;
        EXPECT_EQ(
            Physics::SphereCast(Vec3(front + gap + 0.04f, 5.0f, 0.0f), 0.04f, Vec3(0.0f, -1.0f, 0.0f), hit, 10.0f),
            meets);
    }
}

TEST_F(StepSyncTest, WhatAFixedUpdateChangesBetweenTheStepsOfOneFrameCountsAtTheNextStep)
{
    // Nothing else moves: the steps before the change find nothing to sync.
    enum class Change { Move, Layer, Listener };
    struct Case {
        const char* name;
        Change change;
    };
    const Case cases[] = {
        {"the trigger moves into the box", Change::Move},
        {"the box changes to the layer listened for", Change::Layer},
        {"the trigger gains a listener", Change::Listener},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider& box = Box("box", Vec3(0.0f), Vec3(1.0f));
        box.Owner().SetLayer(c.change == Change::Layer ? 0 : 4);
        Rigidbody& sphere = KinematicSphere("sphere", Vec3(c.change == Change::Move ? 10.0f : 0.2f, 0.0f, 0.0f), true);
        TriggerCounter* counter = nullptr;
        if (c.change != Change::Listener)
            counter = &sphere.Owner().AddComponent<LayerFourCounter>();
        Frames(3, 0.02);
        AtFixedUpdate& changer = sphere.Owner().AddComponent<AtFixedUpdate>();
        changer.act = [&]() {
            switch (c.change) {
                case Change::Move:
                    sphere.GetTransform().SetPosition(Vec3(0.2f, 0.0f, 0.0f));
                    break;
                case Change::Layer:
                    box.Owner().SetLayer(4);
                    break;
                case Change::Listener:
                    counter = &sphere.Owner().AddComponent<LayerFourCounter>();
                    break;
            }
        };
        Frame(0.001);  // its first fixed update comes with the next step
        Frame(0.061);  // three steps; the change comes in the second
        ASSERT_EQ(changer.calls, 3);
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->enters, 1);
        EXPECT_EQ(counter->stays, 1);
        DestroyImmediate(box.Owner());
        DestroyImmediate(sphere.Owner());
    }
}

TEST_F(StepSyncTest, LayerAndListenerChangesOfManyObjectsReachTheWorldAsIfTheyHadBeenMadeSo)
{
    // A row of overlapping spheres, every other one a trigger on a kinematic body. Each round changes the layer or
    // the listener of a few of them between two steps; the pairs the world then tracks must be those of the same
    // row made afresh in that state.
    constexpr int count = 12;
    struct State {
        int layer = 0;
        bool listens = false;
    };
    std::vector<State> states(count);
    std::vector<SceneObject*> row(count, nullptr);
    const auto make = [&](int i) {
        SceneObject& object = CreateObject("sphere " + std::to_string(i));
        object.GetTransform().SetPosition(Vec3(0.6f * static_cast<float>(i), 0.0f, 0.0f));
        object.SetLayer(states[i].layer);
        // Listening before the collider joins, so that the row made afresh takes its state as it joins.
        if (states[i].listens)
            object.AddComponent<LayerFourCounter>();
        object.AddComponent<SphereCollider>().SetIsTrigger(i % 2 == 0);
        if (i % 2 == 0)
            object.AddComponent<Rigidbody>().SetIsKinematic(true);
        row[i] = &object;
    };
    const auto pairs = [&] { return PhysicsScene::Of(row[0]->GetScene()).World().OverlappingPairCount(); };
    for (int i = 0; i < count; ++i)
        make(i);
    Frames(2, 0.02);
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        for (int change = 0; change < 3; ++change) {
            const int i = static_cast<int>(random() % count);
            if (random() % 2 == 0) {
                states[i].layer = states[i].layer == 4 ? 0 : 4;
                row[i]->SetLayer(states[i].layer);
            } else if (states[i].listens) {
                states[i].listens = false;
                DestroyImmediate(*row[i]->GetComponent<LayerFourCounter>());
            } else {
                states[i].listens = true;
                row[i]->AddComponent<LayerFourCounter>();
            }
        }
        Frames(2, 0.02);
        const std::size_t changed = pairs();
        for (SceneObject* object : row)
            DestroyImmediate(*object);
        for (int i = 0; i < count; ++i)
            make(i);
        Frames(2, 0.02);
        EXPECT_EQ(changed, pairs());
    }
    for (SceneObject* object : row)
        DestroyImmediate(*object);
}

TEST_F(StepSyncTest, APairBeginsAndEndsWhenWhatStandsStillChangesLayerArrivesOrLeaves)
{
    // Nothing moves in the steps around each change, so only the change itself can start or end the pair.
    struct Case {
        const char* name;
        bool onBody;   ///< The target's collider is on a kinematic body.
        bool arrives;  ///< Else it stands there from the start, on another layer, and changes to the one listened for.
    };
    const Case cases[] = {
        {"a collider changes layer", false, false},
        {"a body's collider changes layer", true, false},
        {"a collider arrives", false, true},
        {"a body arrives", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& listener = KinematicSphere("listener", Vec3(0.0f), true);
        LayerFourCounter& counter = listener.Owner().AddComponent<LayerFourCounter>();
        auto target = [&]() -> SceneObject& {
            BoxCollider& box = Box("target", Vec3(0.2f, 0.0f, 0.0f), Vec3(1.0f));
            box.Owner().SetLayer(c.arrives ? 4 : 0);
            if (c.onBody)
                box.Owner().AddComponent<Rigidbody>().SetIsKinematic(true);
            return box.Owner();
        };
        SceneObject* standing = c.arrives ? nullptr : &target();
        Frames(5, 0.02);
        EXPECT_EQ(counter.enters, 0);
        if (c.arrives)
            standing = &target();
        else
            standing->SetLayer(4);
        Frames(5, 0.02);
        EXPECT_EQ(counter.enters, 1);
        EXPECT_EQ(counter.exits, 0);
        // Leaving by changing layer is an exit; a target destroyed is simply gone.
        if (c.arrives)
            DestroyImmediate(*standing);
        else
            standing->SetLayer(0);
        Frame(0.02);
        const int stays = counter.stays;
        Frames(5, 0.02);
        EXPECT_EQ(counter.enters, 1);
        EXPECT_EQ(counter.exits, c.arrives ? 0 : 1);
        EXPECT_EQ(counter.stays, stays);
        if (!c.arrives)
            DestroyImmediate(*standing);
        DestroyImmediate(listener.Owner());
    }
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

// A sync visits only the transforms listed as they moved; each case is a way a move could miss that list. Each
// case builds at its own place, far from the others, ends with a sync, and gives where its colliders must (and must
// not) be found then.
TEST_F(StepSyncTest, ASyncFindsEveryMovedColliderAndOnlyWhatIsLeft)
{
    struct Probe {
        Vec3 at;
        bool found;
    };
    struct Case {
        const char* what;
        std::function<std::vector<Probe>(Vec3 base)> run;
    };
    const auto sphere = [](SceneObject& object, Vec3 center = Vec3(0.0f)) -> SphereCollider& {
        SphereCollider& collider = object.AddComponent<SphereCollider>();
        collider.SetCenter(center);
        collider.SetRadius(0.5f);
        return collider;
    };
    const auto place = [](const char* name, Vec3 at) -> SceneObject& {
        SceneObject& object = CreateObject(name);
        object.GetTransform().SetPosition(at);
        return object;
    };
    const Vec3 right(5.0f, 0.0f, 0.0f);
    const std::vector<Case> cases{
        {"a child of a moved parent",
         [&](Vec3 base) -> std::vector<Probe> {
             SceneObject& parent = place("parent", base);
             SceneObject& child = CreateObject("child", parent.GetTransform());
             child.GetTransform().SetLocalPosition(Vec3(0.0f, 2.0f, 0.0f));
             sphere(child);
             Physics::SyncTransforms();
             parent.GetTransform().SetPosition(base + right);
             Physics::SyncTransforms();
             return {{base + right + Vec3(0.0f, 2.0f, 0.0f), true}, {base + Vec3(0.0f, 2.0f, 0.0f), false}};
         }},
        {"a body's child collider as the body moves",
         [&](Vec3 base) -> std::vector<Probe> {
             SceneObject& root = place("root", base);
             root.AddComponent<Rigidbody>().SetIsKinematic(true);
             SceneObject& child = CreateObject("box", root.GetTransform());
             child.GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, 2.0f));
             sphere(child);
             Physics::SyncTransforms();
             root.GetTransform().SetPosition(base + right);
             Physics::SyncTransforms();
             return {{base + right + Vec3(0.0f, 0.0f, 2.0f), true}, {base + Vec3(0.0f, 0.0f, 2.0f), false}};
         }},
        {"moved again after its sync",
         [&](Vec3 base) -> std::vector<Probe> {
             SceneObject& object = place("twice", base);
             sphere(object);
             object.GetTransform().SetPosition(base + right);
             Physics::SyncTransforms();
             object.GetTransform().SetPosition(base + 2.0f * right);
             Physics::SyncTransforms();
             return {{base + 2.0f * right, true}, {base + right, false}};
         }},
        {"moved before its collider joined",
         [&](Vec3 base) -> std::vector<Probe> {
             SceneObject& object = place("late", base);
             Physics::SyncTransforms();
             object.GetTransform().SetPosition(base + right);
             sphere(object);
             Physics::SyncTransforms();
             return {{base + right, true}, {base, false}};
         }},
        {"several colliders on one object",
         [&](Vec3 base) -> std::vector<Probe> {
             SceneObject& object = place("pair", base);
             sphere(object);
             sphere(object, Vec3(0.0f, 3.0f, 0.0f));
             Physics::SyncTransforms();
             object.GetTransform().SetPosition(base + right);
             Physics::SyncTransforms();
             return {{base + right, true}, {base + right + Vec3(0.0f, 3.0f, 0.0f), true}, {base, false}};
         }},
        {"a listed object destroyed, another moved",
         [&](Vec3 base) -> std::vector<Probe> {
             SceneObject& gone = place("gone", base);
             sphere(gone);
             SceneObject& kept = place("kept", base + Vec3(0.0f, 0.0f, 3.0f));
             sphere(kept);
             Physics::SyncTransforms();
             gone.GetTransform().SetPosition(base + right);
             kept.GetTransform().SetPosition(base + right + Vec3(0.0f, 0.0f, 3.0f));
             DestroyImmediate(gone);
             // The next object made takes up what the destroyed one left, and moves before the sync too.
             SceneObject& next = place("next", base + Vec3(0.0f, 0.0f, -3.0f));
             sphere(next);
             Physics::SyncTransforms();
             next.GetTransform().SetPosition(base + right + Vec3(0.0f, 0.0f, -3.0f));
             Physics::SyncTransforms();
             return {{base + right, false},
                     {base, false},
                     {base + right + Vec3(0.0f, 0.0f, 3.0f), true},
                     {base + right + Vec3(0.0f, 0.0f, -3.0f), true}};
         }},
        {"disabled while listed, enabled and moved",
         [&](Vec3 base) -> std::vector<Probe> {
             SceneObject& object = place("off", base);
             SphereCollider& collider = sphere(object);
             Physics::SyncTransforms();
             object.GetTransform().SetPosition(base + right);
             collider.SetEnabled(false);
             Physics::SyncTransforms();
             collider.SetEnabled(true);
             Physics::SyncTransforms();
             object.GetTransform().SetPosition(base + 2.0f * right);
             Physics::SyncTransforms();
             return {{base + 2.0f * right, true}, {base + right, false}};
         }},
        {"a body moved by hand after its collider left",
         [&](Vec3 base) -> std::vector<Probe> {
             SceneObject& object = place("bare", base);
             SphereCollider& collider = sphere(object);
             object.AddComponent<Rigidbody>().SetIsKinematic(true);
             Physics::SyncTransforms();
             DestroyImmediate(collider);
             object.GetTransform().SetPosition(base + right);
             sphere(object, Vec3(0.0f, 3.0f, 0.0f));
             Physics::SyncTransforms();
             object.GetTransform().SetPosition(base + 2.0f * right);
             Physics::SyncTransforms();
             return {{base + 2.0f * right + Vec3(0.0f, 3.0f, 0.0f), true},
                     {base + right + Vec3(0.0f, 3.0f, 0.0f), false}};
         }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Vec3 base(100.0f * static_cast<float>(i), 0.0f, 0.0f);
        for (const Probe& probe : cases[i].run(base))
            EXPECT_EQ(Physics::CheckSphere(probe.at, 0.1f), probe.found)
                << cases[i].what << " at " << probe.at.x << ", " << probe.at.y << ", " << probe.at.z;
    }
}

// What a user sees of HasChanged stays as it was: the sync clears it for the transforms it mirrors, and a flag set
// by hand is cleared by the next sync even when nothing moved.
TEST_F(StepSyncTest, TheSyncClearsTheChangedFlagOfWhatItMirrors)
{
    SceneObject& object = CreateObject("flagged");
    object.AddComponent<SphereCollider>();
    SceneObject& bare = CreateObject("bare");
    Physics::SyncTransforms();
    EXPECT_FALSE(object.GetTransform().HasChanged());
    EXPECT_TRUE(bare.GetTransform().HasChanged());
    object.GetTransform().SetHasChanged(true);
    Physics::SyncTransforms();
    EXPECT_FALSE(object.GetTransform().HasChanged());
    object.GetTransform().SetPosition(Vec3(1.0f, 0.0f, 0.0f));
    object.GetTransform().SetHasChanged(false);
    object.GetTransform().SetPosition(Vec3(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(object.GetTransform().HasChanged());
    Physics::SyncTransforms();
    EXPECT_FALSE(object.GetTransform().HasChanged());
    EXPECT_TRUE(Physics::CheckSphere(Vec3(2.0f, 0.0f, 0.0f), 0.1f));
}

// A physics scene can go while a transform it watched lives on (an object carried to another scene, destroyed in
// a step that unloaded the first): its moves must not reach the list that went.
TEST_F(StepSyncTest, ATransformMovesOnAfterTheListThatWatchedItHasGone)
{
    Transform& transform = CreateObject("carried").GetTransform();
    auto gone = std::make_unique<Detail::MovedList>();
    gone->Reserve(1);
    ASSERT_TRUE(gone->Watch(transform, 0));
    gone.reset();
    transform.SetPosition(Vec3(1.0f, 0.0f, 0.0f));
    Detail::MovedList next;
    next.Reserve(1);
    ASSERT_TRUE(next.Watch(transform, 0));
    transform.SetHasChanged(false);
    transform.SetPosition(Vec3(2.0f, 0.0f, 0.0f));
    ASSERT_EQ(next.Listed().size(), 1u);
    EXPECT_EQ(next.Listed()[0], &transform);
}

}  // namespace
}  // namespace Engine::Testing
