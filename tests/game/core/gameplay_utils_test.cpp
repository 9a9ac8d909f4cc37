/*
 * Checks the geometry helpers with inputs whose results can be worked out by hand. Covered are
 * clamping around a centre, turning stick input into a direction, naming directions, distances and
 * pitch, and finding the world point under the cursor. Most cases are pure arithmetic; the camera
 * and cursor tests also build scene objects. Exact comparison is used where a value should pass
 * through untouched, and a small tolerance where rounding can enter.
 */
#include "game/core/gameplay_utils.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/object_lifetime.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Korvane {
namespace {

using Engine::Testing::SceneTest;
// Adds nothing of its own; the scene is there for the tests that create a camera or a collider.
class GameplayUtilsTest : public SceneTest {};

// A level unit vector, with 0 degrees along +z and 90 along +x, so positive angles turn to the
// right of the forward used below.
Engine::Vec3 Heading(float degrees)
{
    const float radians = degrees * 3.14159265358979f / 180.0f;
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

TEST_F(GameplayUtilsTest, ClampsKeepPositionsNearTheCentre)
{
    const Engine::Vec3 centre{1.0f, 2.0f, 3.0f};
    // A point exactly at the limit counts as inside and must come back unchanged.
    EXPECT_EQ(GameplayUtils::ClampPosition(centre, centre + Engine::Vec3(0.0f, 0.0f, 5.0f), 5.0f),
              centre + Engine::Vec3(0.0f, 0.0f, 5.0f));
    // The point lies 10 above the centre with a limit of 4, so its height becomes 2 + 4 = 6.
    const Engine::Vec3 pulled = GameplayUtils::ClampPosition(centre, centre + Engine::Vec3(0.0f, 10.0f, 0.0f), 4.0f);
    EXPECT_NEAR(pulled.y, 6.0f, 1e-5f);
    // Only the 10 units along z count: they are cut to 4, giving 3 + 4 = 7, and the height of 50
    // is dropped.
    const Engine::Vec3 flat = GameplayUtils::ClampPositionXZ(centre, {1.0f, 50.0f, 13.0f}, 4.0f);
    EXPECT_EQ(flat.y, 2.0f) << "the centre's height";
    EXPECT_NEAR(flat.z, 7.0f, 1e-5f);
    // One unit away along z is within the limit, so z stays at 4, yet the height is still replaced
    // by the centre's 2.
    EXPECT_EQ(GameplayUtils::ClampPositionXZ(centre, {1.0f, 50.0f, 4.0f}, 4.0f), Engine::Vec3(1.0f, 2.0f, 4.0f))
        << "height differences do not count";
}

TEST_F(GameplayUtilsTest, StickAxesFollowTheFlattenedCamera)
{
    Engine::SceneObject& camera = Engine::CreateObject("camera");
    // Pitched by 30 degrees and turned to face +x; the pitch must neither tilt the result nor
    // shorten it.
    camera.GetTransform().SetEulerAngles({30.0f, 90.0f, 0.0f});
    // Two full axes at right angles would add up to a length of about 1.41, which has to be
    // limited to 1.
    const Engine::Vec3 both = GameplayUtils::GetDirectionByAxes(camera.GetTransform(), 1.0f, 1.0f);
    EXPECT_NEAR(glm::length(both), 1.0f, 1e-5f);
    EXPECT_NEAR(both.y, 0.0f, 1e-6f);
    const Engine::Vec3 half = GameplayUtils::GetDirectionByAxes(camera.GetTransform(), 0.5f, 0.0f);
    EXPECT_NEAR(glm::length(half), 0.5f, 1e-5f) << "partial input keeps its length";
    EXPECT_NEAR(half.z, -0.5f, 1e-5f) << "the right of a camera facing +x is -z";

    camera.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    const Engine::Vec3 down = GameplayUtils::GetDirectionByAxes(camera.GetTransform(), 0.0f, 1.0f);
    EXPECT_NEAR(glm::length(down), 0.0f, 1e-5f) << "looking straight down, forward flattens to nothing";
    // In 2D the axes are used as x and y directly, so the camera, still looking straight down, has
    // no influence.
    EXPECT_EQ(GameplayUtils::GetDirectionByAxes(camera.GetTransform(), 0.3f, 0.4f, DimensionType::Dimension2D),
              Engine::Vec3(0.3f, 0.4f, 0.0f));
}

TEST_F(GameplayUtilsTest, EightScreenDirections)
{
    struct Case {
        Engine::Vec2 direction;
        DirectionType2D type;
    };
    // No input at all counts as Down. The last case leans slightly to the left but is still Down,
    // so a diagonal needs more than a small sideways share.
    const Case cases[] = {
        {{-1.0f, 0.0f}, DirectionType2D::Left},      {{1.0f, 0.0f}, DirectionType2D::Right},
        {{0.0f, 1.0f}, DirectionType2D::Up},         {{0.0f, -1.0f}, DirectionType2D::Down},
        {{0.0f, 0.0f}, DirectionType2D::Down},       {{-1.0f, -1.0f}, DirectionType2D::DownLeft},
        {{-1.0f, 1.0f}, DirectionType2D::UpLeft},    {{1.0f, 1.0f}, DirectionType2D::UpRight},
        {{1.0f, -1.0f}, DirectionType2D::DownRight}, {{-0.1f, -1.0f}, DirectionType2D::Down},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameplayUtils::GetDirectionTypeByVector2(c.direction), c.type)
            << c.direction.x << "," << c.direction.y;
}

// Each heading is checked twice: once with diagonals allowed, and once in the straight form that
// reduces a diagonal to its forward or backward part. At -50 degrees the first gives Forward and
// Left, the second Forward alone.
TEST_F(GameplayUtilsTest, MovementStatesRelativeToTheForward)
{
    using S = MovementState;
    struct Case {
        float degrees;  ///< The move's heading from the forward, clockwise seen from above (to the right).
        S state;
        S straight;
    };
    // Inside each band; the exact boundaries belong to the earlier row (checked below where they are exact).
    const Case cases[] = {
        {0, S::Forward, S::Forward},      {-20, S::Forward, S::Forward},   {-50, S::Forward | S::Left, S::Forward},
        {-70, S::Left, S::Left},          {-110, S::Left, S::Left},        {-140, S::Backward | S::Left, S::Backward},
        {-170, S::Backward, S::Backward}, {170, S::Backward, S::Backward}, {140, S::Backward | S::Right, S::Backward},
        {110, S::Right, S::Right},        {70, S::Right, S::Right},        {50, S::Forward | S::Right, S::Forward},
        {20, S::Forward, S::Forward},
    };
    const Engine::Vec3 forward{0.0f, 0.0f, 1.0f};
    for (const Case& c : cases) {
        EXPECT_EQ(GameplayUtils::GetMovementStateByDirection(Heading(c.degrees), forward), c.state) << c.degrees;
        EXPECT_EQ(GameplayUtils::GetStraightlyMovementStateByDirection(Heading(c.degrees), forward), c.straight)
            << c.degrees;
    }
    // Exactly sideways and exactly backward moves, given as plain vectors so that no rounding from
    // sine and cosine enters.
    EXPECT_EQ(GameplayUtils::GetMovementStateByDirection({-1.0f, 0.0f, 0.0f}, forward), S::Left);
    EXPECT_EQ(GameplayUtils::GetMovementStateByDirection({1.0f, 0.0f, 0.0f}, forward), S::Right)
        << "straight to the right of the forward";
    EXPECT_EQ(GameplayUtils::GetMovementStateByDirection({0.0f, 0.0f, -1.0f}, forward), S::Backward);
    EXPECT_EQ(GameplayUtils::GetStraightlyMovementStateByDirection({1.0f, 0.0f, 0.0f}, forward), S::Right);
    // The sign is the reverse of the table's: a left move is -90 as a heading there but +90 as a
    // signed angle.
    EXPECT_FLOAT_EQ(GameplayUtils::SignedAngle({-1.0f, 0.0f, 0.0f}, forward, Engine::Axis::Up), 90.0f)
        << "a positive angle is a move to the left";
    // A move of zero length has no direction and is reported as Forward.
    EXPECT_EQ(GameplayUtils::GetMovementStateByDirection(Engine::Vec3(0.0f), forward), S::Forward);
    // NaN compares false with everything, so such a move must end as None and not as some
    // direction.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(GameplayUtils::GetMovementStateByDirection({nan, 0.0f, 1.0f}, forward), S::None);
    EXPECT_EQ(GameplayUtils::GetStraightlyMovementStateByDirection({nan, 0.0f, 1.0f}, forward), S::None);

    // With the up axis passed in, the same function answers in Up and Down: a move against the
    // forward is Up, where the call without an axis gave Backward.
    EXPECT_EQ(GameplayUtils::GetMovementStateByDirection({0.0f, 0.0f, -1.0f}, forward, Engine::Axis::Up), S::Up);
    EXPECT_EQ(GameplayUtils::GetMovementStateByDirection({1.0f, 0.0f, 0.0f}, forward, Engine::Axis::Up), S::Down)
        << "exactly 90 degrees is down";
}

TEST_F(GameplayUtilsTest, DistancesAndPitch)
{
    // The second argument is the full size, so this box reaches from -1 to 1 and the other from 4
    // to 6 along x, leaving a gap of 3.
    const Engine::Bounds a({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    const Engine::Bounds b({5.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    EXPECT_FLOAT_EQ(GameplayUtils::BoundsDistance(a, b), 3.0f);
    // A point inside the box has distance 0, not a negative one.
    EXPECT_FLOAT_EQ(GameplayUtils::BoundsDistance(a, Engine::Vec3(0.5f)), 0.0f);
    // The top face is at height 1, so a point at height 4 is 3 away.
    EXPECT_FLOAT_EQ(GameplayUtils::BoundsDistance(a, Engine::Vec3(0.0f, 4.0f, 0.0f)), 3.0f);
    EXPECT_FLOAT_EQ(GameplayUtils::GetPitchByDirection({0.0f, 1.0f, 0.0f}), 90.0f);
    // The angle is taken in the x and y plane, so it depends on the sign of x and reaches 180; a
    // direction along z alone gives 0.
    EXPECT_NEAR(GameplayUtils::GetPitchByDirection({-1.0f, 0.0f, 0.0f}), 180.0f, 1e-4f);
    EXPECT_FLOAT_EQ(GameplayUtils::GetPitchByDirection({0.0f, 0.0f, 1.0f}), 0.0f);
    // Two equal points give a zero direction, and the result must still be a plain 0.
    EXPECT_FLOAT_EQ(GameplayUtils::GetPitchBetween({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}), 0.0f);
    EXPECT_NEAR(GameplayUtils::GetPitchBetween({0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 0.0f}), 45.0f, 1e-4f);
}

TEST_F(GameplayUtilsTest, TheCursorPointsIntoTheWorld)
{
    Engine::SceneObject& wall = Engine::CreateObject("wall");
    wall.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    // One unit thick around z = 10, so the face towards the camera is at 9.5, the value expected
    // below.
    wall.AddComponent<Engine::BoxCollider>().SetSize({50.0f, 50.0f, 1.0f});
    // Gives the new collider a frame before the cursor has to hit it.
    StepFrame();
    Engine::Camera& camera = Engine::CreateObject("camera").AddComponent<Engine::Camera>();
    // The middle of the screen, with 3 as the depth that is used when no hit decides the point.
    const Engine::Vec3 centre{static_cast<float>(camera.PixelWidth()) * 0.5f,
                              static_cast<float>(camera.PixelHeight()) * 0.5f, 3.0f};
    EXPECT_NEAR(GameplayUtils::CursorWorldPosition(camera, centre, 100.0f, 0xFFFFFFFFu, DimensionType::Dimension3D).z,
                9.5f, 1e-3f);
    EXPECT_NEAR(GameplayUtils::CursorWorldPosition(camera, centre, 100.0f, 0xFFFFFFFFu, DimensionType::Dimension2D).z,
                3.0f, 1e-3f)
        << "a 2D game takes the screen point at its own depth";
    // A reach of 5 ends before the wall at 9.5, so the result falls back to the depth of 3.
    EXPECT_NEAR(GameplayUtils::CursorWorldPosition(camera, centre, 5.0f, 0xFFFFFFFFu, DimensionType::Dimension3D).z,
                3.0f, 1e-3f)
        << "no hit within reach";
}

}  // namespace
}  // namespace Korvane
