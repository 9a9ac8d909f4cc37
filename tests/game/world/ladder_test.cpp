/*
 * Checks ladder geometry, the climb direction picked from a move, and the registry of ladder
 * entrances, on small scenes built in code. MakeLadder hangs two ends under a ladder object, and
 * the tests read the directions and closest points worked out from those ends. Entrances hang
 * under a ladder in the same way, and a frame is stepped after they are made or destroyed, before
 * their links and the registry are read.
 */
#include "game/world/ladder.h"
#include "game/core/gameplay_utils.h"
#include "game/world/ladder_entrance.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace ladder_test {

class LadderTest : public Engine::Testing::SceneTest {
protected:
    /// A ladder object with its two ends (and exits) as children.
    Korvane::Ladder& MakeLadder(Engine::Vec3 bottom, Engine::Vec3 top, float yAngleOffsets = 0)
    {
        Engine::SceneObject& object = Engine::CreateObject("ladder");
        auto& ladder = object.AddComponent<Korvane::Ladder>();
        ladder.bottomTransform = Child(object, "bottom", bottom);
        ladder.topTransform = Child(object, "top", top);
        ladder.yAngleOffsets = yAngleOffsets;
        return ladder;
    }

    // The parent is set before the position, and positions are in world space, so an end lands
    // where the caller says whatever the parent's transform is.
    static Engine::Ref<Engine::Transform> Child(Engine::SceneObject& parent, const char* name, Engine::Vec3 position)
    {
        Engine::SceneObject& child = Engine::CreateObject(name);
        child.GetTransform().SetParent(&parent.GetTransform());
        child.GetTransform().SetPosition(position);
        return Engine::Ref<Engine::Transform>(child.GetTransform());
    }

    static void ExpectNear(Engine::Vec3 actual, Engine::Vec3 expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }
};

TEST_F(LadderTest, ClosestPointAlongAVerticalLadder)
{
    Korvane::Ladder& ladder = MakeLadder({1, 0, 2}, {1, 4, 2});
    // The object's own rotation does not turn a vertical ladder's directions.
    ladder.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), Engine::Axis::Up));
    // Turning the parent carried both ends round with it, so they are put back and only the ladder
    // object itself stays turned.
    ladder.bottomTransform->SetPosition({1, 0, 2});
    ladder.topTransform->SetPosition({1, 4, 2});
    ExpectNear(ladder.Up(), {0, 1, 0});
    ExpectNear(ladder.Right(), {1, 0, 0});
    ExpectNear(ladder.Forward(), {0, 0, 1});

    struct Case {
        Engine::Vec3 from;
        Engine::Vec3 point;
        float state;
    };
    // Each point is the projection on the segment, clamped to its ends, then pushed 0.25 along
    // Forward, hence z 2.25. The state is the signed overshoot: 0 between the ends, negative below
    // the bottom, positive above the top (4.5 - 4 = 0.5).
    const Case cases[] = {
        {{3, 2, 5}, {1, 2, 2.25f}, 0.0f},
        {{1, -0.5f, 0}, {1, 0, 2.25f}, -0.5f},
        {{1, 4.5f, 0}, {1, 4, 2.25f}, 0.5f},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that leaves the state unwritten fails.
        float state = 99;
        ExpectNear(ladder.ClosestPointOnLadderSegment(c.from, 0.25f, state), c.point);
        EXPECT_NEAR(state, c.state, 1e-5f);
    }
}

TEST_F(LadderTest, YAngleOffsetsTurnTheFacingAndCoincidingEndsGiveTheBottom)
{
    Korvane::Ladder& turned = MakeLadder({0, 0, 0}, {0, 3, 0}, 90.0f);
    ExpectNear(turned.ForwardWithYAngleOffsets(), {1, 0, 0});
    ExpectNear(turned.RightWithYAngleOffsets(), {0, 0, -1});
    float state = 99;
    // Height 1 projects to {0, 1, 0}, and the push of 0.5 follows the turned facing +x, not the
    // plain forward +z.
    ExpectNear(turned.ClosestPointOnLadderSegment({5, 1, 0}, 0.5f, state), {0.5f, 1, 0});

    // With no length there is no direction to normalise: the vectors must come out zero, not NaN.
    // The push along a zero facing then adds nothing, and the state stays 0 although the query
    // lies 8 above.
    Korvane::Ladder& point = MakeLadder({2, 1, 2}, {2, 1, 2});
    ExpectNear(point.Up(), {0, 0, 0});
    ExpectNear(point.ForwardWithYAngleOffsets(), {0, 0, 0});
    ExpectNear(point.ClosestPointOnLadderSegment({7, 9, 7}, 0.5f, state), {2, 1, 2});
    EXPECT_EQ(state, 0.0f);
}

TEST_F(LadderTest, AMoveIntoTheTurnedFaceClimbsUpAndAnyOtherClimbsDown)
{
    using Korvane::MovementState;
    Korvane::Ladder& turned = MakeLadder({0, 0, 0}, {0, 3, 0}, 90.0f);  // faces +x
    struct Case {
        Engine::Vec3 move;
        MovementState expected;
    };
    // The sign of the move against the facing decides. The second case is about 138 degrees off
    // +x, so a sideways part does not stop the climb.
    const Case cases[] = {
        {{-1, 0, 0}, MovementState::Up},     // into the face
        {{-1, 0, 0.9f}, MovementState::Up},  // still more than 90 degrees off the facing
        {{1, 0, 0}, MovementState::Down},    // away from it
        {{0, 0, 1}, MovementState::Down},    // exactly 90 degrees is down
        {{0, 0, 0}, MovementState::Down},    // no move
    };
    for (const Case& c : cases)
        EXPECT_EQ(Korvane::GameplayUtils::GetMovementStateByDirection(c.move, turned), c.expected)
            << c.move.x << "," << c.move.z;
}

TEST_F(LadderTest, EntrancesRegisterFindTheirLadderAndGiveTheirTip)
{
    EXPECT_FALSE(Korvane::LadderEntrance::FindNearest({0, 0, 0}));
    Korvane::Ladder& ladder = MakeLadder({0, 0, 0}, {0, 4, 0});
    // The entrance is parented before its component is added, and its ladder is never assigned
    // here: it has to find the ladder above it by itself.
    auto makeEntrance = [&](Korvane::LadderEntranceType type, Engine::Vec3 position) -> Korvane::LadderEntrance& {
        Engine::SceneObject& object = Engine::CreateObject("entrance");
        object.GetTransform().SetParent(&ladder.GetTransform());
        object.GetTransform().SetPosition(position);
        auto& entrance = object.AddComponent<Korvane::LadderEntrance>();
        entrance.type = type;
        return entrance;
    };
    Korvane::LadderEntrance& bottom = makeEntrance(Korvane::LadderEntranceType::Bottom, {0, 0, 1});
    Korvane::LadderEntrance& top = makeEntrance(Korvane::LadderEntranceType::Top, {0, 4, 1});
    Korvane::LadderEntrance& middle = makeEntrance(Korvane::LadderEntranceType::Middle, {0, 2, -1});
    Korvane::LadderEntrance& tied = makeEntrance(Korvane::LadderEntranceType::Middle, {0, 2, 1});
    StepFrame();

    EXPECT_EQ(bottom.ladder, Engine::Ref<Korvane::Ladder>(ladder));
    EXPECT_EQ(bottom.TipTransform(), ladder.bottomTransform);
    EXPECT_EQ(top.TipTransform(), ladder.topTransform);
    EXPECT_FALSE(middle.TipTransform());
    EXPECT_EQ(Korvane::LadderEntrance::FindNearest({0, 5, 1}), Engine::Ref<Korvane::LadderEntrance>(top));
    // Level with two entrances 1 away: the one that woke first wins.
    EXPECT_EQ(Korvane::LadderEntrance::FindNearest({0, 2, 0}), Engine::Ref<Korvane::LadderEntrance>(middle));

    // The frame lets the removal finish. The tie at {0, 2, 0} then falls to the other middle
    // entrance, which shows that the registry dropped the first.
    Engine::Destroy(middle.Owner());
    StepFrame();
    EXPECT_EQ(Korvane::LadderEntrance::FindNearest({0, 2, 0}), Engine::Ref<Korvane::LadderEntrance>(tied));
    EXPECT_EQ(Korvane::LadderEntrance::Entrances().size(), 3u);
}

}  // namespace ladder_test
