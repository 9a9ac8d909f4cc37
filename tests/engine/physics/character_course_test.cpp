#include "engine/base/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "physics_fixture.h"

#include <cmath>

namespace Engine::Testing {
namespace {

/// Walks the way the game's movement does: a steady speed, gravity with a downward push of 9.6 units/s while
/// grounded, and riding whatever platform it stands on through the controller's contact callback.
class Walker : public Component {
public:
    Vec3 direction{0.0f, 0.0f, 1.0f};
    float speed = 4.0f;
    float fallSpeed = 0.0f;
    Ref<Transform> platform;
    Vec3 platformLast{0.0f};

    void OnHit(const ControllerColliderHit& hit)
    {
        if (hit.normal.y > 0.7f && hit.transform && hit.transform.Get() != platform.Get()) {
            platform = hit.transform;
            platformLast = hit.transform->Position();
        }
    }

protected:
    void Start() override { GetComponent<CharacterController>()->onColliderHit.AddListener(*this, &Walker::OnHit); }
    void Update() override
    {
        float dt = Time::DeltaTime();
        CharacterController& controller = *GetComponent<CharacterController>();
        Vec3 carried(0.0f);
        if (platform && controller.IsGrounded()) {
            carried = platform->Position() - platformLast;
            platformLast = platform->Position();
        }
        fallSpeed = controller.IsGrounded() ? 9.6f : fallSpeed + 9.81f * dt;
        Vec3 motion = direction * speed * dt + Vec3(0.0f, -fallSpeed * dt, 0.0f) + carried;
        controller.Move(motion);
    }
};

/// Moves a kinematic platform along +x at one unit a second.
class Conveyor : public Component {
public:
    bool running = false;

protected:
    void FixedUpdate() override
    {
        if (running)
            GetTransform().SetPosition(GetTransform().Position() + Vec3(Time::FixedDeltaTime(), 0.0f, 0.0f));
    }
};

struct Course {
    const char* name;
    Vec3 start;
    Vec3 direction;
    float seconds;
    Vec3 expected;
    float tolerance;
};

class CharacterCourseTest : public PhysicsTest, public ::testing::WithParamInterface<int> {
protected:
    void BuildLevel()
    {
        Box("floor", Vec3(0.0f, -0.5f, 20.0f), Vec3(60.0f, 1.0f, 80.0f));
        // Stairs along +z from z = 4: eight steps of 0.25 up and 0.5 deep, then a landing at 2 m.
        for (int i = 0; i < 8; ++i) {
            float top = 0.25f * static_cast<float>(i + 1);
            float depth = i < 7 ? 0.5f : 8.0f;
            Box("step", Vec3(0.0f, top * 0.5f, 4.0f + 0.5f * static_cast<float>(i) + depth * 0.5f),
                Vec3(4.0f, top, depth));
        }
        // A 30 degree ramp along +z at x = 10, rising to 3 m.
        float rise = 3.0f, run = rise / std::tan(glm::radians(30.0f));
        float ramp = std::sqrt(rise * rise + run * run);
        Box("ramp", Vec3(10.0f, rise * 0.5f - 0.1f, 4.0f + run * 0.5f), Vec3(4.0f, 0.2f, ramp),
            Vec3(-30.0f, 0.0f, 0.0f));
        Box("ramp top", Vec3(10.0f, rise - 0.5f, 4.0f + run + 5.0f), Vec3(4.0f, 1.0f, 10.0f));
        // A 60 degree slope along +z at x = 20.
        Box("steep", Vec3(20.0f, 2.0f, 4.0f + 2.0f), Vec3(4.0f, 0.2f, 8.0f), Vec3(-60.0f, 0.0f, 0.0f));
        // A corner at x = -10: walls meeting at (-12, z = 8).
        Box("corner wall x", Vec3(-10.0f, 1.5f, 8.1f), Vec3(4.2f, 3.0f, 0.2f));
        Box("corner wall z", Vec3(-12.1f, 1.5f, 6.0f), Vec3(0.2f, 3.0f, 4.2f));
        // A platform at x = -20 that moves along +x.
        BoxCollider& platform = Box("platform", Vec3(-20.0f, 0.5f, 0.0f), Vec3(3.0f, 1.0f, 3.0f));
        platform.Owner().AddComponent<Rigidbody>().SetIsKinematic(true);
        conveyor = Ref<Conveyor>(platform.Owner().AddComponent<Conveyor>());
    }

    Ref<Conveyor> conveyor;

    Vec3 Walk(const Course& course, double frameSeconds)
    {
        SceneObject& body = CreateObject("walker");
        body.GetTransform().SetPosition(course.start);
        CharacterController& controller = body.AddComponent<CharacterController>();
        controller.SetRadius(0.4f);
        controller.SetHeight(1.8f);
        controller.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
        controller.SetStepOffset(0.3f);
        controller.SetSlopeLimit(45.0f);
        Walker& walker = body.AddComponent<Walker>();
        walker.direction = course.direction;
        walker.speed = glm::length(course.direction) > 0.0f ? 4.0f : 0.0f;
        if (glm::length(course.direction) > 0.0f)
            walker.direction = glm::normalize(course.direction);
        conveyor->running = std::string(course.name) == "platform";
        int frames = static_cast<int>(std::lround(course.seconds / frameSeconds));
        Frames(frames, frameSeconds);
        Vec3 end = body.GetTransform().Position();
        DestroyImmediate(body);
        return end;
    }
};

TEST_P(CharacterCourseTest, WalksTheCourseToTheExpectedPlaces)
{
    const double frameSeconds = 1.0 / GetParam();
    BuildLevel();
    Frame(frameSeconds);
    const Course courses[] = {
        {"stairs", Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f), 3.0f, Vec3(0.0f, 2.0f, 10.0f), 0.6f},
        {"ramp", Vec3(10.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f), 3.0f, Vec3(10.0f, 3.0f, 10.0f), 0.6f},
        {"too steep", Vec3(20.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f), 3.0f, Vec3(20.0f, 0.0f, 4.5f), 0.15f},
        {"corner", Vec3(-8.0f, 0.0f, 4.0f), Vec3(-1.0f, 0.0f, 1.0f), 3.0f, Vec3(-11.6f, 0.0f, 7.6f), 0.25f},
        {"platform", Vec3(-20.0f, 1.0f, 0.0f), Vec3(0.0f), 2.0f, Vec3(-18.0f, 1.0f, 0.0f), 0.1f},
    };
    for (const Course& course : courses) {
        SCOPED_TRACE(course.name);
        Vec3 end = Walk(course, frameSeconds);
        if (std::string(course.name) == "stairs" || std::string(course.name) == "ramp") {
            EXPECT_GE(end.z, course.expected.z);  // walked on past the top
            EXPECT_NEAR(end.y, course.expected.y, 0.05f);
            EXPECT_NEAR(end.x, course.expected.x, 0.05f);
        } else {
            EXPECT_NEAR(end.x, course.expected.x, course.tolerance);
            EXPECT_NEAR(end.y, course.expected.y, course.tolerance);
            EXPECT_NEAR(end.z, course.expected.z, course.tolerance);
        }
    }
}

TEST_P(CharacterCourseTest, StandsStillOnAWalkableSlopeUnderTheDownwardPushAndLeavesACorner)
{
    const double frameSeconds = 1.0 / GetParam();
    BuildLevel();
    Frame(frameSeconds);
    // Onto the ramp's middle, then stand there for two seconds.
    SceneObject& body = CreateObject("stander");
    body.GetTransform().SetPosition(Vec3(10.0f, 2.0f, 6.5f));
    CharacterController& controller = body.AddComponent<CharacterController>();
    Walker& walker = body.AddComponent<Walker>();
    walker.speed = 0.0f;
    Frames(static_cast<int>(0.5 * GetParam()), frameSeconds);
    ASSERT_TRUE(controller.IsGrounded());
    Vec3 settled = body.GetTransform().Position();
    Frames(static_cast<int>(2.0 * GetParam()), frameSeconds);
    Vec3 after = body.GetTransform().Position();
    EXPECT_NEAR(after.z, settled.z, 0.01f);
    EXPECT_NEAR(after.y, settled.y, 0.01f);

    // Into the corner, then back out: it does not stick.
    body.GetTransform().SetPosition(Vec3(-10.0f, 0.0f, 6.0f));
    walker.speed = 4.0f;
    walker.direction = glm::normalize(Vec3(-1.0f, 0.0f, 1.0f));
    Frames(static_cast<int>(1.5 * GetParam()), frameSeconds);
    Vec3 cornered = body.GetTransform().Position();
    EXPECT_LT(cornered.z, 8.0f - 0.39f);
    EXPECT_GT(cornered.x, -12.0f + 0.39f);
    walker.direction = Vec3(1.0f, 0.0f, -1.0f) / std::sqrt(2.0f);
    Frames(static_cast<int>(0.5 * GetParam()), frameSeconds);
    EXPECT_GT(glm::length(body.GetTransform().Position() - cornered), 1.5f);
}

/// Calls the controller's simple move each frame with a fixed speed.
class SimpleWalker : public Component {
public:
    Vec3 speed{0.0f};
    bool grounded = false;

protected:
    void Update() override { grounded = GetComponent<CharacterController>()->SimpleMove(speed); }
};

TEST_P(CharacterCourseTest, SimpleMoveWalksAtItsSpeedIgnoresUpAndFallsUnderGravity)
{
    const double frameSeconds = 1.0 / GetParam();
    BuildLevel();
    Frame(frameSeconds);
    // Dropped from 3 m above the floor at x = 25 while walking along +z at 2 units a second, with an upward part
    // that must not lift it: after two seconds it has landed and walked about 4 m.
    SceneObject& body = CreateObject("simple walker");
    body.GetTransform().SetPosition(Vec3(25.0f, 3.0f, 0.0f));
    body.AddComponent<CharacterController>();
    SimpleWalker& walker = body.AddComponent<SimpleWalker>();
    walker.speed = Vec3(0.0f, 50.0f, 2.0f);
    Frames(static_cast<int>(0.3 * GetParam()), frameSeconds);
    EXPECT_FALSE(walker.grounded);
    EXPECT_LT(body.GetTransform().Position().y, 3.0f);  // falling, not climbing
    Frames(static_cast<int>(1.7 * GetParam()), frameSeconds);
    Vec3 end = body.GetTransform().Position();
    EXPECT_TRUE(walker.grounded);
    EXPECT_NEAR(end.y, 0.0f, 0.05f);
    EXPECT_NEAR(end.z, 4.0f, 0.15f);
    EXPECT_NEAR(end.x, 25.0f, 1e-3f);
}

TEST_F(PhysicsTest, AControllerPassesWhatTheLayerTableKeepsApartAndIsBlockedByTheRest)
{
    // A wall on layer 9 across the path; the walker on layer 8 walks into it until the table parts the two layers.
    BoxCollider& wall = Box("wall", Vec3(0.0f, 1.0f, 2.0f), Vec3(4.0f, 2.0f, 0.2f));
    wall.Owner().SetLayer(9);
    Box("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
    Frame(1.0 / 30);
    SceneObject& body = CreateObject("walker");
    body.SetLayer(8);
    CharacterController& controller = body.AddComponent<CharacterController>();
    Frame(1.0 / 30);
    controller.Move(Vec3(0.0f, 0.0f, 4.0f));
    EXPECT_LT(body.GetTransform().Position().z, 2.0f - 0.1f);

    body.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    Physics::IgnoreLayerCollision(8, 9);
    Frame(1.0 / 30);
    controller.Move(Vec3(0.0f, 0.0f, 4.0f));
    EXPECT_NEAR(body.GetTransform().Position().z, 4.0f, 0.01f);
    Physics::IgnoreLayerCollision(8, 9, false);
}

TEST_F(PhysicsTest, ACharacterThatComesInInsideAnotherWalksOutOfItAndOneThatMeetsAStandingOneStopsAtIt)
{
    // Two players may come in at one start point, their bodies (a player's size) one inside the other: the one told
    // to walk leaves in whichever way it goes but straight through the other, and the one standing is not moved.
    // Walking up to a standing body still stops at it.
    Box("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(60.0f, 1.0f, 60.0f));
    const auto player = [](const char* name, Vec3 at) -> SceneObject& {
        SceneObject& body = CreateObject(name);
        body.GetTransform().SetPosition(at);
        CharacterController& controller = body.AddComponent<CharacterController>();
        controller.SetRadius(0.35f);
        controller.SetHeight(1.8f);
        controller.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
        return body;
    };
    struct Case {
        const char* name;
        Vec3 walkerStart;
        Vec3 direction;
        float along;  ///< At least this far on its way after two seconds at four units a second.
    };
    // Pushed out of the other to the west, one that then goes nearly east slides round it on the way.
    const Case cases[] = {
        {"same spot, north", Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 7.5f},
        {"same spot, west", Vec3(0.0f), Vec3(-1.0f, 0.0f, 0.0f), 7.5f},
        {"same spot, south-east", Vec3(0.0f), glm::normalize(Vec3(1.0f, 0.0f, -2.0f)), 7.0f},
        {"same spot, nearly east", Vec3(0.0f), glm::normalize(Vec3(1.0f, 0.0f, 0.1f)), 5.0f},
        {"half inside, away", Vec3(0.3f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 7.5f},
        {"half inside, along", Vec3(0.3f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, -1.0f), 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& stander = player("stander", Vec3(0.0f));
        SceneObject& walker = player("walker", c.walkerStart);
        Walker& walking = walker.AddComponent<Walker>();
        walking.direction = c.direction;
        Frames(60, 1.0 / 30);  // two seconds at four units a second
        const Vec3 end = walker.GetTransform().Position();
        EXPECT_GT(glm::dot(end - c.walkerStart, c.direction), c.along);
        EXPECT_NEAR(end.y, 0.0f, 0.05f);
        EXPECT_LT(glm::length(stander.GetTransform().Position()), 1e-4f);
        DestroyImmediate(walker);
        DestroyImmediate(stander);
    }

    SceneObject& stander = player("stander", Vec3(0.0f));
    SceneObject& walker = player("walker", Vec3(0.0f, 0.0f, -3.0f));
    walker.AddComponent<Walker>();
    Frames(60, 1.0 / 30);
    const Vec3 end = walker.GetTransform().Position();
    EXPECT_LT(end.z, -0.7f);
    EXPECT_GT(end.z, -0.8f);
    EXPECT_NEAR(end.x, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(stander.GetTransform().Position()), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CharacterCourseTest, ::testing::Values(20, 30, 144));

}  // namespace
}  // namespace Engine::Testing
