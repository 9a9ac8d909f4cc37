/*
 * Checks rotations and vector maths against the conventions the engine relies on: which axis is
 * which, the order of the Euler angles, the ranges they read back in, and where results are
 * clamped. Rotations are mostly judged by what they do to a vector, since different angles or
 * quaternions can describe the same turn. Many cases feed in zero, parallel or opposite vectors,
 * for which the usual formulas have no answer. Quaternion angles are in degrees throughout,
 * whereas one vector function takes radians.
 */
#include "engine/base/rotation.h"
#include "engine/base/maths.h"
#include "engine/base/vector_maths.h"

#include <gtest/gtest.h>

namespace rotation_test {

using namespace Engine;

void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Rotation, AxesAndEulerConventions)
{
    // Fixes the handedness of the axes; with the operands swapped the result would be the opposite
    // of Right.
    ExpectVec(glm::cross(Axis::Up, Axis::Forward), Axis::Right);
    ExpectVec(Rotation::Euler(0, 90, 0) * Axis::Forward, Axis::Right);
    Vec3 pitched = Rotation::Euler(30, 0, 0) * Axis::Forward;
    EXPECT_LT(pitched.y, 0.0f);
    // A positive pitch tips the view down: y is -sin 30 = -0.5 and z is cos 30 = 0.866.
    ExpectVec(pitched, Vec3(0.0f, -0.5f, 0.8660254f));
    // z is applied first, then x, then y.
    Quat composed = Rotation::Euler(20, 40, 60);
    // A quaternion product applies its rightmost factor first, so this turns by 60 about Forward,
    // then 20 about Right, then 40 about Up.
    Quat ordered = Rotation::AngleAxis(40, Axis::Up) * Rotation::AngleAxis(20, Axis::Right) *
                   Rotation::AngleAxis(60, Axis::Forward);
    ExpectVec(composed * Vec3(0.3f, 0.5f, 0.7f), ordered * Vec3(0.3f, 0.5f, 0.7f));
}

TEST(Rotation, EulerAnglesReadBackInRange)
{
    // Each row is the input and the angles expected back. Values wrap into 0 up to but not
    // including 360: -30 becomes 330, 370 becomes 10 and -20 becomes 340.
    const Vec3 rows[][2] = {
        {{30, 45, 60}, {30, 45, 60}},    {{-30, 0, 0}, {330, 0, 0}}, {{0, -90, 0}, {0, 270, 0}},
        {{10, 370, -20}, {10, 10, 340}}, {{0, 0, 0}, {0, 0, 0}},     {{89, 200, 5}, {89, 200, 5}},
    };
    for (const auto& row : rows) {
        Vec3 back = Rotation::EulerAngles(Rotation::Euler(row[0]));
        // Wider than the default tolerance, because angles in degrees near a pitch of 90, such as
        // the row with 89, lose precision when read back.
        ExpectVec(back, row[1], 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Straight down: yaw and roll share an axis; the rotation itself must survive.
    Quat down = Rotation::Euler(90, 30, 20);
    Quat again = Rotation::Euler(Rotation::EulerAngles(down));
    ExpectVec(again * Vec3(0.2f, 0.4f, 0.9f), down * Vec3(0.2f, 0.4f, 0.9f), 1e-3f);
}

TEST(Rotation, LookAndFromToSurviveDegenerateInput)
{
    ExpectVec(Rotation::Forward(Rotation::LookRotation(Axis::Right)), Axis::Right);
    // The direction is not of unit length; only where it points may matter.
    Quat look = Rotation::LookRotation(Vec3(1, 1, 0), Axis::Up);
    ExpectVec(Rotation::Forward(look), glm::normalize(Vec3(1, 1, 0)));
    EXPECT_GT(Rotation::Up(look).y, 0.0f);
    Quat zero = Rotation::LookRotation(Vec3(0.0f));
    // A zero direction gives the identity. The constructor takes w first, so this is w = 1 with no
    // axis part.
    EXPECT_EQ(zero, Quat(1, 0, 0, 0));
    // With the direction along the up hint, their cross product is zero and gives no sideways
    // axis. The result must still face the right way and have an up at right angles to it.
    for (Vec3 up : {Axis::Up, -Axis::Up}) {
        Quat parallel = Rotation::LookRotation(up, Axis::Up);
        ExpectVec(Rotation::Forward(parallel), up);
        EXPECT_NEAR(glm::dot(Rotation::Up(parallel), up), 0.0f, 1e-5f);
    }

    ExpectVec(Rotation::FromToRotation(Axis::Forward, Axis::Right) * Axis::Forward, Axis::Right);
    // Opposite vectors leave the axis of the half turn open, so one has to be picked; only the end
    // direction is checked.
    ExpectVec(Rotation::FromToRotation(Axis::Up, -Axis::Up) * Axis::Up, -Axis::Up);
    // The vectors differ only in length, so no turn is expected. Testing it on Right would also
    // reveal a stray twist about Up.
    ExpectVec(Rotation::FromToRotation(Axis::Up, Axis::Up * 3.0f) * Axis::Right, Axis::Right);
    EXPECT_EQ(Rotation::FromToRotation(Vec3(0.0f), Axis::Up), Quat(1, 0, 0, 0));
}

TEST(Rotation, InterpolationAndAngles)
{
    Quat a = Rotation::Euler(0, 0, 0);
    Quat b = Rotation::Euler(0, 90, 0);
    EXPECT_NEAR(Rotation::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Rotation::Angle(a, Rotation::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    // The factor is clamped to 1, so 2 ends at `b` and does not go beyond it.
    EXPECT_NEAR(Rotation::Angle(b, Rotation::Slerp(a, b, 2.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(Rotation::Angle(a, Rotation::RotateTowards(a, b, 30.0f)), 30.0f, 1e-3f);
    // The step is in degrees; 300 is more than the 90 between the two, and the turn stops at `b`.
    EXPECT_NEAR(Rotation::Angle(b, Rotation::RotateTowards(a, b, 300.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(Rotation::Angle(a, a), 0.0f);
}

TEST(VectorMaths, NormaliseEqualAndAngles)
{
    // A length of 1e-5 is still treated as zero, while twice that is normalised. Callers therefore
    // get a zero vector for tiny input, not a unit one.
    EXPECT_EQ(Maths::Normalize(Vec3(1e-5f, 0, 0)), Vec3(0.0f));
    ExpectVec(Maths::Normalize(Vec3(2e-5f, 0, 0)), Axis::Right);
    EXPECT_TRUE(Maths::Equal(Vec3(1, 2, 3), Vec3(1, 2, 3 + 9e-6f)));
    EXPECT_FALSE(Maths::Equal(Vec3(1, 2, 3), Vec3(1, 2, 3 + 2e-5f)));
    EXPECT_EQ(Maths::Angle(Vec3(0.0f), Axis::Up), 0.0f);
    EXPECT_NEAR(Maths::Angle(Axis::Up, Axis::Right), 90.0f, 1e-4f);
    // The sign depends on the axis: Forward to Right is positive about Up, and the way back is
    // negative.
    EXPECT_NEAR(Maths::SignedAngle(Axis::Forward, Axis::Right, Axis::Up), 90.0f, 1e-4f);
    EXPECT_NEAR(Maths::SignedAngle(Axis::Right, Axis::Forward, Axis::Up), -90.0f, 1e-4f);
    // Direction and length are blended separately: halfway between lengths 1 and 2 is 1.5, along
    // the diagonal.
    ExpectVec(Maths::Slerp(Axis::Forward, Axis::Right * 2.0f, 0.5f), glm::normalize(Vec3(1, 0, 1)) * 1.5f);
    ExpectVec(Maths::MoveTowards(Vec3(0.0f), Vec3(10, 0, 0), 3.0f), Vec3(3, 0, 0));
    ExpectVec(Maths::MoveTowards(Vec3(0.0f), Vec3(1, 0, 0), 3.0f), Vec3(1, 0, 0));
    // The angle here is in radians, unlike in Rotation::RotateTowards; a quarter of Pi is half of
    // the right angle between the two.
    ExpectVec(Maths::RotateTowards(Axis::Forward, Axis::Right, Maths::Pi / 4, 0.0f), glm::normalize(Vec3(1, 0, 1)));
    ExpectVec(Maths::Lerp(Vec3(0.0f), Vec3(2.0f), 1.5f), Vec3(2.0f));
}

TEST(VectorMaths, SmoothDampConvergesWithoutOvershoot)
{
    Vec3 position(0.0f), velocity(0.0f), target(10, 0, 0);
    float previous = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        // The velocity is passed in and updated by each call, so the same variable must be kept
        // from frame to frame. The 300 frames make 5 seconds, long against the smoothing time of
        // 0.3.
        position = Maths::SmoothDamp(position, target, velocity, 0.3f, 1000.0f, 1.0f / 60.0f);
        EXPECT_LE(position.x, 10.0f);
        EXPECT_GE(position.x, previous);
        previous = position.x;
    }
    EXPECT_NEAR(position.x, 10.0f, 1e-3f);
    // The speed limit holds.
    Vec3 slow(0.0f), slowVelocity(0.0f);
    slow = Maths::SmoothDamp(slow, target, slowVelocity, 0.1f, 1.0f, 0.5f);
    // A top speed of 1 over half a second allows a step of 0.5 at most, though the target is 10
    // away.
    EXPECT_LE(slow.x, 0.5f + 1e-4f);
}

}  // namespace rotation_test
