/*
 * Runs 2D colliders and bodies through contacts, ignored pairs, spatial queries, shape bounds and
 * refused non-finite input. Scenes are built from small boxes and balls, then either stepped in
 * 0.02 s frames, with a recorder component logging the callbacks its object receives, or queried
 * directly without a step. Some tests change settings on Physics2D itself, such as ignored layers
 * or whether queries hit triggers, and these affect the calls that follow.
 */
#include "engine/physics/physics_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/find_objects.h"
#include "physics_fixture.h"
#include "support/logged_errors.h"

#include <array>
#include <set>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

/// Writes down the 2D contact callbacks its object receives, with the other object's name.
class Recorder2D : public Component {
public:
    std::vector<std::string> log;

protected:
    void OnTriggerEnter2D(Collider2D& other) override { log.push_back("enter " + other.Owner().Name()); }
    // Stays are only counted, which keeps the log short enough to compare whole against an exact
    // list of enters and exits.
    void OnTriggerStay2D(Collider2D& other) override { ++stays; }
    void OnTriggerExit2D(Collider2D& other) override { log.push_back("exit " + other.Owner().Name()); }
    void OnCollisionExit2D(const Collision2D& collision) override
    {
        log.push_back("left " + collision.collider->Owner().Name());
    }
    void OnCollisionEnter2D(const Collision2D& collision) override
    {
        log.push_back("hit " + collision.collider->Owner().Name());
        // A collision without contacts gives a zero normal instead of reading contact 0. Each new
        // hit overwrites the last one's normal.
        normal = collision.ContactCount() > 0 ? collision.GetContact(0).normal : Vec2(0.0f);
    }

public:
    int stays = 0;
    Vec2 normal{0.0f};
};

class Physics2DTest : public PhysicsTest {
protected:
    // The size is the full width and height, and the turn is about z, which keeps the box in the
    // 2D plane.
    static BoxCollider2D& Box2D(const std::string& name, Vec2 position, Vec2 size, float degrees = 0.0f)
    {
        SceneObject& object = CreateObject(name);
        object.GetTransform().SetPosition(Vec3(position, 0.0f));
        object.GetTransform().SetEulerAngles(Vec3(0.0f, 0.0f, degrees));
        BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }

    static Rigidbody2D& Ball(const std::string& name, Vec2 position, float radius = 0.5f)
    {
        SceneObject& object = CreateObject(name);
        object.GetTransform().SetPosition(Vec3(position, 0.0f));
        object.AddComponent<CircleCollider2D>().SetRadius(radius);
        return object.AddComponent<Rigidbody2D>();
    }
};

TEST_F(Physics2DTest, BodiesFallLandAndTakeImpulsesFreezesAndGravityScale)
{
    Box2D("floor", Vec2(0.0f, -0.5f), Vec2(40.0f, 1.0f));
    Rigidbody2D& ball = Ball("ball", Vec2(0.0f, 3.0f));
    Recorder2D& recorder = ball.Owner().AddComponent<Recorder2D>();
    Rigidbody2D& floating = Ball("floating", Vec2(5.0f, 3.0f));
    // Stays at its height without gravity, which also makes it the body for the impulse and freeze
    // checks below.
    floating.SetGravityScale(0.0f);
    // Two seconds: enough for the ball to drop 2.5, from 3 to its radius of 0.5 above the floor,
    // and settle.
    Frames(100, 0.02);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.03f) << "rests on the floor";
    EXPECT_NEAR(floating.GetTransform().Position().y, 3.0f, 1e-4f);
    ASSERT_FALSE(recorder.log.empty());
    EXPECT_EQ(recorder.log.front(), "hit floor");
    EXPECT_GT(recorder.normal.y, 0.9f) << "the contact normal points at the receiver";
    ball.AddForce(Vec2(0.0f, 10.0f), ForceMode2D::Impulse);
    Frames(10, 0.02);
    // The whole log is compared, so a bounce or flicker of contact while the ball was settling
    // would fail here as an extra entry.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"hit floor", "left floor"}));

    floating.AddForce(Vec2(2.0f, 0.0f), ForceMode2D::Impulse);
    // No frame has run since the call, so the velocity must already hold the change.
    EXPECT_NEAR(floating.Velocity().x, 2.0f / floating.Mass(), 1e-4f) << "an impulse acts at once";
    // The body already has x velocity from the first impulse, so the freeze has to hold back
    // existing motion as well as the new impulse. No frame has run since, so x is still 5.
    floating.SetConstraints(FreezePositionX2D | FreezeRotation2D);
    floating.AddForce(Vec2(2.0f, 1.0f), ForceMode2D::Impulse);
    floating.SetAngularVelocity(90.0f);
    Frames(10, 0.02);
    EXPECT_NEAR(floating.GetTransform().Position().x, 5.0f, 1e-3f) << "x frozen";
    EXPECT_GT(floating.GetTransform().Position().y, 3.1f) << "y free";
    EXPECT_NEAR(floating.GetTransform().EulerAngles().z, 0.0f, 1e-3f) << "rotation frozen";
}

TEST_F(Physics2DTest, AKinematicTriggerMovedAcrossStillCollidersReportsEnterStayAndExitOnceToBoth)
{
    // The wall spans x from 2.5 to 3.5, and it has no body of its own, yet its object is expected
    // to get the callbacks too.
    BoxCollider2D& wall = Box2D("wall", Vec2(3.0f, 0.0f), Vec2(1.0f, 4.0f));
    Recorder2D& wallLog = wall.Owner().AddComponent<Recorder2D>();
    SceneObject& probe = CreateObject("probe");
    probe.AddComponent<CircleCollider2D>().SetIsTrigger(true);
    probe.AddComponent<Rigidbody2D>().SetIsKinematic(true);
    Recorder2D& probeLog = probe.AddComponent<Recorder2D>();
    // Moves x from 0 to 6 in steps of 0.1 with a frame after each, so the probe is inside the 1
    // wide wall for many frames and cannot jump over it.
    for (int i = 0; i <= 60; ++i) {
        probe.GetTransform().SetPosition(Vec3(0.1f * static_cast<float>(i), 0.0f, 0.0f));
        Frame(0.02);
    }
    EXPECT_EQ(probeLog.log, (std::vector<std::string>{"enter wall", "exit wall"}));
    EXPECT_EQ(wallLog.log, (std::vector<std::string>{"enter probe", "exit probe"}));
    EXPECT_GT(probeLog.stays, 5);
    EXPECT_EQ(probeLog.stays, wallLog.stays);

    // Pairwise ignore: the same pass reports nothing.
    Physics2D::IgnoreCollision(*probe.GetComponent<CircleCollider2D>(), wall);
    // Asked with the two swapped: the ignored pair has no order.
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(wall, *probe.GetComponent<CircleCollider2D>()));
    probeLog.log.clear();
    // The way back starts at x = 6, clear of the wall, so no contact is open from the first pass
    // that could still report an exit.
    for (int i = 60; i >= 0; --i) {
        probe.GetTransform().SetPosition(Vec3(0.1f * static_cast<float>(i), 0.0f, 0.0f));
        Frame(0.02);
    }
    EXPECT_TRUE(probeLog.log.empty());
}

TEST_F(Physics2DTest, LayerPairsThatIgnoreEachOtherPassThrough)
{
    BoxCollider2D& floor = Box2D("floor", Vec2(0.0f, -0.5f), Vec2(40.0f, 1.0f));
    floor.Owner().SetLayer(8);
    Rigidbody2D& ball = Ball("ball", Vec2(0.0f, 2.0f));
    ball.Owner().SetLayer(9);
    Physics2D::IgnoreLayerCollision(8, 9);
    // Set as 8, 9 and asked as 9, 8, since the pair of layers has no order either.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    Frames(60, 0.02);
    // The floor fills y from -1 to 0, so a center below -1 has gone right through. A ball held by
    // it would rest at 0.5.
    EXPECT_LT(ball.GetTransform().Position().y, -1.0f);
}

TEST_F(Physics2DTest, QueriesFindTheNearestHonourMasksAndTreatALineOfNoLengthAsAPoint)
{
    // Walls along +x at 2, 4, 6; the one at 4 a trigger, the one at 6 on layer 5.
    for (int i = 1; i <= 3; ++i)
        Box2D("wall" + std::to_string(i), Vec2(2.0f * static_cast<float>(i), 0.0f), Vec2(0.2f, 4.0f));
    Ref<SceneObject> second = FindObject("wall2");
    ASSERT_TRUE(second);
    second->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    Ref<SceneObject> third = FindObject("wall3");
    third->SetLayer(5);
    // This test runs no frames, so the poses set above are brought to the 2D world here, before
    // the queries.
    Physics2D::SyncTransforms();

    RaycastHit2D hit;
    ASSERT_TRUE(Physics2D::Raycast(Vec2(0.0f), Vec2(3.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "wall1");
    // The near face of wall1 is at 2 - 0.1 = 1.9. The direction has length 3, so the distance is
    // in world units and not in multiples of the direction.
    EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform.Get(), &hit.collider->GetTransform());
    // Starts between wall1 and wall2. Leaving out layer 0 skips wall2, and wall3 on layer 5 is the
    // first left.
    ASSERT_TRUE(Physics2D::Raycast(Vec2(2.5f, 0.0f), Vec2(1.0f, 0.0f), hit, 100.0f, ~LayerMask::Of(0)));
    EXPECT_EQ(hit.collider->Owner().Name(), "wall3") << "layer 0 masked out";
    Physics2D::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics2D::Raycast(Vec2(2.5f, 0.0f), Vec2(1.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "wall3") << "the trigger is passed";
    // Put back because later queries here count wall2, which is a trigger.
    Physics2D::SetQueriesHitTriggers(true);
    EXPECT_FALSE(Physics2D::Raycast(Vec2(0.0f), Vec2(0.0f), hit)) << "no direction, nothing";

    std::array<RaycastHit2D, 2> capped;
    ASSERT_EQ(Physics2D::RaycastNonAlloc(Vec2(0.0f), Vec2(1.0f, 0.0f), capped), 2);
    // A set, because the check is which two walls were kept out of three, not their order in the
    // buffer.
    std::set<std::string> nearest{capped[0].collider->Owner().Name(), capped[1].collider->Owner().Name()};
    EXPECT_EQ(nearest, (std::set<std::string>{"wall1", "wall2"})) << "a full buffer keeps the nearest";
    EXPECT_EQ(Physics2D::RaycastAll(Vec2(0.0f), Vec2(1.0f, 0.0f)).size(), 3u);

    ASSERT_TRUE(Physics2D::CircleCast(Vec2(0.0f), 0.5f, Vec2(1.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "wall1");
    // The circle's center stops its radius short of the face: 1.9 - 0.5 = 1.4. The box below has a
    // half width of 0.5 and gives the same.
    EXPECT_NEAR(hit.distance, 1.4f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    ASSERT_TRUE(Physics2D::BoxCast(Vec2(0.0f), Vec2(1.0f), 0.0f, Vec2(1.0f, 0.0f), hit));
    EXPECT_NEAR(hit.distance, 1.4f, 0.02f);
    // At y = 3 the box covers 2.5 to 3.5, while the walls end at 2.
    EXPECT_FALSE(Physics2D::BoxCast(Vec2(0.0f, 3.0f), Vec2(1.0f), 0.0f, Vec2(1.0f, 0.0f), hit)) << "passes above";

    ASSERT_TRUE(Physics2D::Linecast(Vec2(0.0f), Vec2(1.0f, 0.0f), hit) == false);
    ASSERT_TRUE(Physics2D::Linecast(Vec2(2.0f, 1.0f), Vec2(2.0f, 1.0f), hit)) << "a point inside wall1";
    EXPECT_EQ(hit.collider->Owner().Name(), "wall1");
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_FALSE(Physics2D::Linecast(Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f), hit));

    std::array<Ref<Collider2D>, 8> found;
    // The circle reaches x from 1.95 to 4.05, past the facing sides of wall1 at 2.1 and wall2 at
    // 3.9.
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc(Vec2(3.0f, 0.0f), 1.05f, found), 2);
    // A thin box turned upright fits between the walls; flat, it reaches both.
    EXPECT_EQ(Physics2D::OverlapBoxNonAlloc(Vec2(3.0f, 0.0f), Vec2(2.6f, 0.2f), 90.0f, found), 0);
    // Flat, it covers x from 1.7 to 4.3 and overlaps both walls. Turned by 90 degrees it covers
    // only 2.9 to 3.1.
    EXPECT_EQ(Physics2D::OverlapBoxNonAlloc(Vec2(3.0f, 0.0f), Vec2(2.6f, 0.2f), 0.0f, found), 2);

    // A ray from a collider passes through that collider.
    BoxCollider2D& first = *FindObject("wall1")->GetComponent<BoxCollider2D>();
    std::array<RaycastHit2D, 4> fromWall;
    int count = first.Raycast(Vec2(1.0f, 0.0f), fromWall);
    // At least one hit is required, or the loop below would pass without checking anything.
    ASSERT_GE(count, 1);
    for (int i = 0; i < count; ++i)
        EXPECT_NE(fromWall[static_cast<std::size_t>(i)].collider.Get(), &first);
}

TEST_F(Physics2DTest, CapsulesTileMapsAndBoundsFollowTheirShapes)
{
    SceneObject& upright = CreateObject("upright");
    CapsuleCollider2D& vertical = upright.AddComponent<CapsuleCollider2D>();
    vertical.SetSize(Vec2(1.0f, 3.0f));
    Bounds bounds = vertical.GetBounds();
    EXPECT_NEAR(bounds.extents.x, 0.5f, 0.01f);
    EXPECT_NEAR(bounds.extents.y, 1.5f, 0.01f);
    vertical.SetDirection(CapsuleDirection2D::Horizontal);
    // The long side moves to x together with the direction, so this is the same capsule lying
    // down, with half of 3 and half of 1 as its extents.
    vertical.SetSize(Vec2(3.0f, 1.0f));
    bounds = vertical.GetBounds();
    EXPECT_NEAR(bounds.extents.x, 1.5f, 0.01f);
    EXPECT_NEAR(bounds.extents.y, 0.5f, 0.01f);
    // Turning the lying capsule upright swaps its extents. No frame or sync comes before the
    // bounds are read.
    upright.GetTransform().SetEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
    bounds = vertical.GetBounds();
    EXPECT_NEAR(bounds.extents.y, 1.5f, 0.01f) << "current right after the turn";

    SceneObject& level = CreateObject("level");
    level.GetTransform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    TilemapCollider2D& tiles = level.AddComponent<TilemapCollider2D>();
    // Cells are 1 wide and placed relative to the object at x = 10, so columns 0 to 2 cover x from
    // 10 to 13. Only column 2 has a second row, which makes an L shape.
    tiles.SetTiles({Vec2(0.0f), Vec2(1.0f), {{0, 0}, {1, 0}, {2, 0}, {2, 1}}});
    bounds = tiles.GetBounds();
    EXPECT_NEAR(bounds.Min().x, 10.0f, 0.01f);
    EXPECT_NEAR(bounds.Max().x, 13.0f, 0.01f);
    EXPECT_NEAR(bounds.Max().y, 2.0f, 0.01f);
    RaycastHit2D hit;
    // Column 0 is one cell high, so the ray down stops at 1. At x = 12.5 it meets the upper cell
    // first, at 2.
    ASSERT_TRUE(Physics2D::Raycast(Vec2(10.5f, 5.0f), Vec2(0.0f, -1.0f), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    ASSERT_TRUE(Physics2D::Raycast(Vec2(12.5f, 5.0f), Vec2(0.0f, -1.0f), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_TRUE(tiles.OverlapPoint(Vec2(12.5f, 1.5f)));
    // Inside the bounds but above the single cell of column 0: the test is against the tiles, not
    // the box around them.
    EXPECT_FALSE(tiles.OverlapPoint(Vec2(10.5f, 1.5f)));
}

TEST_F(Physics2DTest, NonFiniteValuesAreRefusedAndNeverReachTheWorld)
{
    ExpectLoggedError("non-finite");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BoxCollider2D& box = Box2D("box", Vec2(0.0f), Vec2(1.0f));
    box.SetSize(Vec2(nan, 1.0f));
    // A refused size leaves the earlier one whole, including the y that was valid.
    EXPECT_EQ(box.Size(), Vec2(1.0f));
    Rigidbody2D& ball = Ball("ball", Vec2(5.0f, 0.0f));
    ball.SetVelocity(Vec2(std::numeric_limits<float>::infinity(), 0.0f));
    ball.AddForce(Vec2(nan), ForceMode2D::Impulse);
    RaycastHit2D hit;
    EXPECT_FALSE(Physics2D::Raycast(Vec2(nan), Vec2(1.0f, 0.0f), hit));
    // This value comes in through the transform and not a collider setter, so the frames below
    // have to cope with it.
    box.GetTransform().SetPosition(Vec3(nan, 0.0f, 0.0f));
    Frames(3, 0.02);
    // Had the infinite velocity or the NaN impulse been taken, the steps above would have carried
    // it into the position.
    EXPECT_TRUE(std::isfinite(ball.GetTransform().Position().x));
    EXPECT_TRUE(std::isfinite(box.GetBounds().center.y));
}

}  // namespace
}  // namespace Engine::Testing
