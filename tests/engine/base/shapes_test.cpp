/*
 * Checks the small value types for boxes, curves, gradients and colours, mostly at their edges:
 * empty values, exact limits and input out of range. Several tests build up one object step by
 * step, so the numbers expected later depend on the calls before them. Results are compared
 * exactly where the arithmetic is exact in floats, and within a tolerance where roots or
 * conversions take part.
 */
#include "engine/base/bounds.h"
#include "engine/base/color.h"
#include "engine/base/curve.h"
#include "engine/base/gradient.h"

#include <gtest/gtest.h>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace shapes_test {

using namespace Engine;

TEST(Bounds, EncapsulateIntersectContainClosest)
{
    // The second argument is the full size, not the half, so a size of 2 reaches from -1 to 1.
    Bounds box(Vec3(0.0f), Vec3(2.0f));
    EXPECT_EQ(box.Min(), Vec3(-1.0f));
    box.Encapsulate(Vec3(3, 0, 0));
    EXPECT_EQ(box.Min(), Vec3(-1, -1, -1));
    EXPECT_EQ(box.Max(), Vec3(3, 1, 1));
    EXPECT_EQ(box.center, Vec3(1, 0, 0));
    box.Encapsulate(Bounds(Vec3(0, 5, 0), Vec3(1.0f)));
    // The added box reaches half its size above its centre: 5 + 0.5. From here on the box spans -1
    // to 3 in x, -1 to 5.5 in y and -1 to 1 in z.
    EXPECT_EQ(box.Max().y, 5.5f);

    // Points on the surface count as inside, and boxes that merely touch count as intersecting.
    EXPECT_TRUE(box.Contains(Vec3(3, 1, 1)));
    EXPECT_FALSE(box.Contains(Vec3(3.01f, 0, 0)));
    EXPECT_TRUE(box.Intersects(Bounds(Vec3(4, 0, 0), Vec3(2.0f))));  // touching
    EXPECT_FALSE(box.Intersects(Bounds(Vec3(5, 0, 0), Vec3(2.0f))));
    // Each axis is clamped by itself: 10 becomes 3, 0 stays, and -10 becomes -1.
    EXPECT_EQ(box.ClosestPoint(Vec3(10, 0, -10)), Vec3(3, 0, -1));
    EXPECT_EQ(box.ClosestPoint(Vec3(0.5f)), Vec3(0.5f));
    EXPECT_EQ(box.SqrDistance(Vec3(5, 0, 0)), 4.0f);

    Bounds point(Vec3(2, 2, 2), Vec3(0.0f));
    point.Encapsulate(Vec3(4, 2, 2));
    EXPECT_EQ(point.Size(), Vec3(2, 0, 0));
    // The amount is added to the full size, 1 on each side, so even the flat axes grow to 2.
    point.Expand(2.0f);
    EXPECT_EQ(point.Size(), Vec3(4, 2, 2));
}

TEST(Bounds, EmptyHoldsNothingUntilTheFirstPointAndSurvivesTransforms)
{
    // Not the same as a box of size zero at the origin, which would contain the origin and pull it
    // into later growth.
    Bounds empty = Bounds::Empty();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.Contains(Vec3(0.0f)));
    EXPECT_FALSE(empty.Intersects(Bounds(Vec3(0.0f), Vec3(10.0f))));
    EXPECT_TRUE(empty.Transformed(glm::translate(Mat4(1.0f), Vec3(5, 0, 0))).IsEmpty());

    Bounds grown = Bounds::Empty();
    grown.Encapsulate(Vec3(4, 5, 6));
    grown.Encapsulate(Bounds::Empty());
    EXPECT_EQ(grown.Min(), Vec3(4, 5, 6));  // the origin stays out
    EXPECT_EQ(grown.Max(), Vec3(4, 5, 6));

    // A unit box turned 45 degrees about y grows to sqrt(2) wide and moves with the translation.
    Mat4 turn = glm::translate(Mat4(1.0f), Vec3(0, 2, 0)) * glm::rotate(Mat4(1.0f), glm::radians(45.0f), Vec3(0, 1, 0));
    Bounds turned = Bounds(Vec3(0.0f), Vec3(1.0f)).Transformed(turn);
    // The half width is 0.5 * (cos 45 + sin 45), about 0.707. Height is unchanged, as the turn is
    // about y.
    EXPECT_NEAR(turned.extents.x, std::sqrt(2.0f) * 0.5f, 1e-5f);
    EXPECT_NEAR(turned.extents.y, 0.5f, 1e-5f);
    EXPECT_EQ(turned.center, Vec3(0, 2, 0));
}

TEST(AnimationCurve, HermiteKeysStepsAndWrapping)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(3.0f), 0.0f);

    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    // A quarter of the way from time 0 to 2 gives a quarter of 10. Outside the keys the nearest
    // end value holds.
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 2.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(5.0f), 10.0f);

    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);  // 3t^2 - 2t^3

    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.0f, 5.0f), 0);
    // AddKey returns the index in time order, so the earlier key takes 0 and pushes the first one
    // back. A second key at the same time is refused with -1, and the old value stays.
    EXPECT_EQ(curve.AddKey(0.0f, 1.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 9.0f), -1);
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Keys()[0].value, 1.0f);

    const float inf = std::numeric_limits<float>::infinity();
    // A key is time, value, incoming and outgoing tangent. An infinite tangent holds the value
    // until the next key, whose own value applies from its exact time.
    AnimationCurve step({{0, 1, 0, inf}, {1, 4, inf, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 4.0f);

    linear.SetPostWrap(CurveWrap::Loop);
    // The keys span 2, so 2.5 wraps to 0.5 and gives 2.5. PingPong runs back from the end instead,
    // to 1.5, which gives 7.5.
    EXPECT_FLOAT_EQ(linear.Evaluate(2.5f), 2.5f);
    linear.SetPostWrap(CurveWrap::PingPong);
    EXPECT_FLOAT_EQ(linear.Evaluate(2.5f), 7.5f);

    // Moving the key from time 0 to 3 places it after the one at time 1, so its index changes and
    // the new one is returned.
    EXPECT_EQ(curve.MoveKey(0, {3.0f, 2.0f, 0, 0}), 1);
    EXPECT_EQ(curve.Keys()[1].time, 3.0f);
    // An index out of range is ignored. The next call removes the key at time 1, and the single
    // key left gives 2 at any time.
    curve.RemoveKey(7);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.Length(), 1);
    EXPECT_EQ(curve.Evaluate(-4.0f), 2.0f);
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately)
{
    Gradient none;
    EXPECT_EQ(none.Evaluate(0.3f), Color::White());

    // Alpha falls to 0 by the middle while the colour blends to the end, so at 0.25 alpha is
    // already half gone.
    Gradient g({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    Color middle = g.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(middle.r, 0.5f);
    EXPECT_FLOAT_EQ(middle.b, 0.5f);
    EXPECT_FLOAT_EQ(middle.a, 0.0f);
    EXPECT_FLOAT_EQ(g.Evaluate(0.25f).a, 0.5f);
    EXPECT_EQ(g.Evaluate(-1.0f), Color(1, 0, 0, 1));
    EXPECT_EQ(g.Evaluate(2.0f), Color(0, 0, 1, 0));

    g.SetMode(GradientMode::Fixed);
    // Without blending, a time between two keys takes the later one: blue at 0.5, though red still
    // holds at exactly 0.
    EXPECT_EQ(g.Evaluate(0.5f).b, 1.0f);
    EXPECT_EQ(g.Evaluate(0.0f).r, 1.0f);
}

TEST(Color, BytesHsvAndHex)
{
    // Channels are clamped and rounded: 0.5 * 255 = 127.5 becomes 128, and an alpha of 2 becomes
    // 255.
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, 2.0f).ToColor32(), Color32(255, 128, 0, 255));
    EXPECT_EQ(Color32(255, 0, 51, 0).ToColor(), Color(1.0f, 0.0f, 0.2f, 0.0f));

    float h = 0, s = 0, v = 0;
    Color(1.0f, 0.5f, 0.0f).ToHsv(h, s, v);
    // Hue is a fraction of a full turn, not degrees.
    EXPECT_FLOAT_EQ(h, 30.0f / 360.0f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    // The second colour has more blue than green under a dominant red, so its hue wraps round from
    // below zero. The grey has no hue at all and must still come back unchanged.
    for (Color c : {Color(0.2f, 0.4f, 0.6f), Color(0.9f, 0.1f, 0.3f), Color(0.5f, 0.5f, 0.5f)}) {
        c.ToHsv(h, s, v);
        Color back = Color::FromHsv(h, s, v);
        EXPECT_NEAR(back.r, c.r, 1e-5f);
        EXPECT_NEAR(back.g, c.g, 1e-5f);
        EXPECT_NEAR(back.b, c.b, 1e-5f);
    }

    EXPECT_EQ(Color::FromHex("#FF8000")->ToColor32(), Color32(255, 128, 0, 255));
    EXPECT_EQ(Color::FromHex("ff800080")->ToColor32(), Color32(255, 128, 0, 128));
    // In the short form each digit is doubled, so 8 becomes 88 in hex, which is 136, not 128.
    EXPECT_EQ(Color::FromHex("#f80")->ToColor32(), Color32(255, 136, 0, 255));
    // A bad digit or an unsupported length gives an empty result, so callers must test it before
    // use.
    EXPECT_FALSE(Color::FromHex("#ff8g"));
    EXPECT_FALSE(Color::FromHex("#12345"));
    // 0.25 * 255 = 63.75 rounds to 64, which is 40 in hex.
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, 0.25f).ToHexRgba(), "FF800040");
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f).ToHexRgb(), "FF8000");
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
}

}  // namespace shapes_test
