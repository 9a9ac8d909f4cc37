#include "engine/scene/transform.h"
#include "engine/base/worker_pool.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform_fetch.h"
#include "engine/scene/transform_jobs.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <thread>

namespace Engine::Testing {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

glm::quat Yaw(float degrees)
{
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

using TransformTest = SceneTest;

TEST_F(TransformTest, AxesFollowTheConventions)
{
    Transform& t = CreateObject("o").GetTransform();
    ExpectNear(t.Forward(), {0, 0, 1});
    ExpectNear(glm::cross(t.Up(), t.Forward()), {1, 0, 0});
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});  // yaw 90 faces +x
    t.SetEulerAngles({30, 0, 0});
    EXPECT_LT(t.Forward().y, 0.0f);  // positive pitch looks down
    t.SetLocalEulerAngles({-10, 370, 45});
    ExpectNear(t.LocalEulerAngles(), {350, 10, 45});  // read back in [0, 360)
    t.SetLocalEulerAngles({10, 20, 30});
    ExpectNear(t.LocalEulerAngles(), {10, 20, 30});
}

TEST_F(TransformTest, YawAloneIsTheEulerAnglesYToTheBit)
{
    // Random turns, the poles (where yaw and roll share an axis) and a turned parent: the state sends write the yaw
    // alone, and a peer must read the angle it was sent before.
    Transform& parent = CreateObject("p").GetTransform();
    parent.SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))));
    Transform& child = CreateObject("c", parent).GetTransform();
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f * 2.0f - 1.0f;
    };
    for (int i = 0; i < 20000; ++i) {
        glm::quat rotation(next(), next(), next(), next());
        if (i % 50 == 0)
            rotation = glm::quat(glm::vec3(glm::radians(i % 100 == 0 ? 90.0f : -90.0f), next() * 3.0f, next()));
        if (glm::length(rotation) < 1e-3f)
            continue;
        Transform& t = i % 2 == 0 ? parent : child;
        t.SetLocalRotation(rotation);
        const float expected = t.EulerAngles().y;
        const float yaw = t.EulerYaw();
        ASSERT_EQ(std::memcmp(&expected, &yaw, sizeof yaw), 0) << i << ": " << expected << " against " << yaw;
    }
}

TEST_F(TransformTest, WorldPoseAndPointConversionsThroughTheHierarchy)
{
    Transform& parent = CreateObject("p").GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Yaw(90));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = CreateObject("c", parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});

    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent.InverseTransformVector({2, 0, 0}), {0, 0, 1});

    child.SetPosition({10, 5, 0});
    ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
    parent.Translate({0, 0, 1});  // along its own forward, +x
    ExpectNear(parent.Position(), {11, 0, 0});
    ExpectNear(child.Position(), {11, 5, 0});  // cached world pose was invalidated
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalPose)
{
    Transform& parent = CreateObject("p").GetTransform();
    parent.SetPositionAndRotation({5, 0, 0}, Yaw(90));
    Transform& kept = CreateObject("kept").GetTransform();
    kept.SetLocalPosition({1, 2, 3});
    Transform& local = CreateObject("local").GetTransform();
    local.SetLocalPosition({1, 2, 3});

    ASSERT_TRUE(kept.SetParent(&parent, true));
    ExpectNear(kept.Position(), {1, 2, 3});
    ExpectNear(kept.Forward(), {0, 0, 1});
    ASSERT_TRUE(local.SetParent(&parent, false));
    ExpectNear(local.LocalPosition(), {1, 2, 3});
    ExpectNear(local.Position(), {5 + 3, 2, -1});
    EXPECT_EQ(parent.ChildCount(), 2u);
    EXPECT_EQ(&kept.Root(), &parent);

    ASSERT_TRUE(kept.SetParent(nullptr));
    ExpectNear(kept.LocalPosition(), {1, 2, 3});
    EXPECT_EQ(kept.Owner().GetScene().RootCount(), 2u);

    ExpectLoggedError("cannot be put under itself or an object below it");
    EXPECT_FALSE(parent.SetParent(&local));
    EXPECT_EQ(local.Parent(), &parent);
}

TEST_F(TransformTest, ReparentingAcrossScenesAndIntoTemplatesMovesTheObject)
{
    Transform& home = CreateObject("home").GetTransform();
    Scene& first = SceneManager::ActiveScene();
    Scene& second = SceneManager::CreateScene("second");
    SceneManager::SetActiveScene(second);
    SceneObject& mover = CreateObject("mover");
    CreateObject("child", mover.GetTransform());
    ASSERT_TRUE(mover.GetTransform().SetParent(nullptr));  // already a root: nothing changes
    EXPECT_EQ(&mover.GetScene(), &second);

    ASSERT_TRUE(mover.GetTransform().SetParent(&home));
    EXPECT_EQ(&mover.GetScene(), &first);
    EXPECT_EQ(&mover.GetTransform().GetChild(0).Owner().GetScene(), &first);
    EXPECT_EQ(second.RootCount(), 0u);

    Transform& prefab = CreateTemplate("prefab").GetTransform();
    mover.GetTransform().SetParent(&prefab);
    EXPECT_TRUE(mover.IsTemplate());
    EXPECT_FALSE(mover.ActiveInHierarchy());
    mover.GetTransform().SetParent(nullptr);  // out of the template: a template of its own
    EXPECT_TRUE(mover.IsTemplate());
    mover.GetTransform().SetParent(&home);
    EXPECT_TRUE(mover.ActiveInHierarchy());
    EXPECT_EQ(home.ChildCount(), 1u);
}

TEST_F(TransformTest, SiblingIndexesClamp)
{
    Transform& parent = CreateObject("p").GetTransform();
    SceneObject& a = CreateObject("a", parent);
    SceneObject& b = CreateObject("b", parent);
    SceneObject& c = CreateObject("c", parent);
    struct Move {
        SceneObject* object;
        int to;
        const char* order;
    };
    for (const Move& move : {Move{&a, 99, "bca"}, Move{&a, -5, "abc"}, Move{&c, 1, "acb"}, Move{&a, 2, "cba"}}) {
        move.object->SetSiblingIndex(move.to);
        std::string order;
        for (const Ref<Transform>& child : parent.Children())
            order += child->Owner().Name();
        EXPECT_EQ(order, move.order) << "moving " << move.object->Name() << " to " << move.to;
    }
    EXPECT_EQ(b.SiblingIndex(), 1);
    EXPECT_EQ(parent.Find("b").Get(), &b.GetTransform());

    SceneObject& r1 = CreateObject("r1");
    r1.SetSiblingIndex(0);
    EXPECT_EQ(r1.SiblingIndex(), 0);
    EXPECT_EQ(parent.Owner().SiblingIndex(), 1);
}

// A long list of children keeps its order through growing, leaving, moving within it and shrinking, and a move of
// the parent reaches every child in it.
TEST_F(TransformTest, ManyChildrenKeepTheirOrderAndFollowTheirParent)
{
    Transform& parent = CreateObject("p").GetTransform();
    Transform& elsewhere = CreateObject("q").GetTransform();
    std::vector<SceneObject*> made;
    for (char name = 'a'; name <= 'i'; ++name)
        made.push_back(&CreateObject(std::string(1, name), parent));
    auto order = [&] {
        std::string names;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            names += parent.GetChild(i).Owner().Name();
        return names;
    };
    EXPECT_EQ(order(), "abcdefghi");
    struct Step {
        std::function<void()> apply;
        const char* order;
    };
    const std::vector<Step> steps{
        {[&] { made[0]->GetTransform().SetParent(&elsewhere); }, "bcdefghi"},
        {[&] { made[8]->SetSiblingIndex(0); }, "ibcdefgh"},
        {[&] { made[1]->SetSiblingIndex(6); }, "icdefgbh"},
        {[&] { made[0]->GetTransform().SetParent(&parent); }, "icdefgbha"},
        {[&] {
             for (int i = 2; i <= 6; ++i)
                 made[static_cast<std::size_t>(i)]->GetTransform().SetParent(&elsewhere);
         },
         "ibha"},
        {[&] { made[7]->SetSiblingIndex(0); }, "hiba"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].apply();
        EXPECT_EQ(order(), steps[i].order) << "step " << i;
        for (std::size_t child = 0; child < parent.ChildCount(); ++child)
            EXPECT_EQ(parent.GetChild(child).Owner().SiblingIndex(), static_cast<int>(child));
    }
    EXPECT_EQ(elsewhere.ChildCount(), 5u);
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        parent.GetChild(i).SetHasChanged(false);
    parent.SetLocalPosition({0, 5, 0});
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        EXPECT_TRUE(parent.GetChild(i).HasChanged()) << parent.GetChild(i).Owner().Name();
        EXPECT_NEAR(parent.GetChild(i).Position().y, 5.0f, 1e-6f);
    }
    parent.DetachChildren();
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(made[7]->GetTransform().Parent(), nullptr);
}

TEST_F(TransformTest, FindWalksAPathOfNames)
{
    Transform& root = CreateObject("root").GetTransform();
    Transform& arm = CreateObject("arm", root).GetTransform();
    Transform& hand = CreateObject("hand", arm).GetTransform();
    EXPECT_EQ(root.Find("arm/hand").Get(), &hand);
    EXPECT_FALSE(root.Find("arm/foot"));
    EXPECT_FALSE(root.Find(""));
}

TEST_F(TransformTest, LookAtAndRotateSurviveDegenerateInput)
{
    Transform& t = CreateObject("o").GetTransform();
    t.LookAt({0, 0, 0});  // at its own position: nothing
    ExpectNear(t.Forward(), {0, 0, 1});
    t.LookAt({0, 10, 0});  // straight up, parallel to world up
    ExpectNear(t.Forward(), {0, 1, 0});
    t.LookAt({-3, 0, 0});
    ExpectNear(t.Forward(), {-1, 0, 0});
    ExpectNear(t.Up(), {0, 1, 0});
    t.SetRotation(glm::quat(1, 0, 0, 0));
    t.Rotate({0, 1, 0}, 90);
    ExpectNear(t.Forward(), {1, 0, 0});
    t.Rotate({0, 0, 0}, 90);  // no axis: nothing
    ExpectNear(t.Forward(), {1, 0, 0});
    t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(t.Forward(), {0, 0, -1});
}

TEST_F(TransformTest, ChangedFlagSeesMovesOfParentsUntilCleared)
{
    Transform& parent = CreateObject("p").GetTransform();
    Transform& child = CreateObject("c", parent).GetTransform();
    child.SetHasChanged(false);
    parent.SetHasChanged(false);
    (void)child.Position();
    EXPECT_FALSE(child.HasChanged());
    parent.SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(child.HasChanged());
    child.SetHasChanged(false);
    parent.SetLocalPosition({2, 0, 0});  // the cached world pose was not read in between
    EXPECT_TRUE(child.HasChanged());
    ExpectNear(child.Position(), {2, 0, 0});
}

// Moves stop early below a subtree that is already marked; every reader must still see each move: the physics that
// clears a bone's flag, a renderer that keeps the last pose version of a bone, and readers of world poses.
TEST_F(TransformTest, EveryReaderSeesEachMoveWhateverTheOrder)
{
    Transform& root = CreateObject("root").GetTransform();
    Transform& hips = CreateObject("hips", root).GetTransform();
    Transform& hand = CreateObject("hand", hips).GetTransform();
    Transform& leg = CreateObject("leg", hips).GetTransform();
    Transform& prop = CreateObject("prop", root).GetTransform();
    std::vector<Transform*> all{&root, &hips, &hand, &leg, &prop};
    std::vector<bool> changed(all.size(), true), moved(all.size(), true);
    std::vector<std::uint32_t> seen(all.size(), 0);
    auto below = [&](Transform& mover, auto&& mark) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i]->IsChildOf(mover))
                mark(i);
    };
    std::uint32_t random = 12345;
    for (int step = 0; step < 2000; ++step) {
        random = random * 1103515245u + 12345u;
        const std::size_t at = (random >> 8) % all.size();
        Transform& t = *all[at];
        switch ((random >> 16) % 8) {
            case 0:
                t.SetLocalPosition(t.LocalPosition() + glm::vec3(1, 0, 0));
                below(t, [&](std::size_t i) { changed[i] = moved[i] = true; });
                break;
            case 1:
                t.SetLocalPositionAndRotation(t.LocalPosition() + glm::vec3(1, 0, 0), t.LocalRotation());
                below(t, [&](std::size_t i) { changed[i] = moved[i] = true; });
                break;
            case 6:
                // The pose it already has: nothing moves, so nobody is told of a move.
                if ((random >> 24) % 2 == 0)
                    t.SetLocalPosition(t.LocalPosition());
                else
                    t.SetLocalPositionAndRotation(t.LocalPosition(), t.LocalRotation());
                t.SetLocalRotation(t.LocalRotation());
                t.SetLocalScale(t.LocalScale());
                break;
            case 2:
                t.SetHasChanged(false);
                changed[at] = false;
                break;
            case 3:
                EXPECT_EQ(t.PoseVersion() != seen[at], moved[at]) << "step " << step << " " << t.Owner().Name();
                seen[at] = t.PoseVersion();
                moved[at] = false;
                break;
            case 4: {
                glm::vec3 expected(0.0f);
                for (const Transform* up = &t; up != nullptr; up = up->Parent())
                    expected += up->LocalPosition();
                ASSERT_NEAR(t.Position().x, expected.x, 1e-3f) << "step " << step << " " << t.Owner().Name();
                break;
            }
            default:
                // The prop changes hands, keeping its local pose: a move of it and all below it.
                prop.SetParent(prop.Parent() == &root ? &hand : &root, false);
                below(prop, [&](std::size_t i) { changed[i] = moved[i] = true; });
                break;
        }
        for (std::size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(all[i]->HasChanged(), changed[i]) << "step " << step << " " << all[i]->Owner().Name();
    }
}

// A root's world pose is read without composing it; a move, a read and a turn of the root must still reach all below
// it, and what the root reports must be what its matrix holds.
TEST_F(TransformTest, ARootReadBetweenItsMovesHidesNoMove)
{
    Transform& root = CreateObject("root").GetTransform();
    Transform& child = CreateObject("child", root).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    std::uint32_t seen = child.PoseVersion();
    child.SetHasChanged(false);
    root.SetLocalPosition({2, 0, 0});
    EXPECT_EQ(root.Position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(root.Rotation(), glm::quat(1, 0, 0, 0));
    root.SetRotation(Yaw(90));
    EXPECT_EQ(root.Rotation(), root.LocalRotation());
    EXPECT_EQ(root.Position(), glm::vec3(root.LocalToWorldMatrix()[3]));
    EXPECT_TRUE(child.HasChanged());
    EXPECT_NE(child.PoseVersion(), seen);
    ExpectNear(child.Position(), {3, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
}

TEST_F(TransformTest, SettingThePoseItHasMarksNothingAndAnyChangeMarks)
{
    Transform& parent = CreateObject("p").GetTransform();
    Transform& child = CreateObject("c", parent).GetTransform();
    parent.SetLocalPositionAndRotation({1, 2, 3}, glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    child.SetLocalPosition({0, 0, 1});
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool moves;
    };
    const std::vector<Change> changes{
        {"same local position", [&] { parent.SetLocalPosition(parent.LocalPosition()); }, false},
        {"same local rotation", [&] { parent.SetLocalRotation(parent.LocalRotation()); }, false},
        {"same local scale", [&] { parent.SetLocalScale(parent.LocalScale()); }, false},
        {"same local pose", [&] { parent.SetLocalPositionAndRotation(parent.LocalPosition(), parent.LocalRotation()); },
         false},
        {"same world pose of a root", [&] { parent.SetPositionAndRotation(parent.Position(), parent.Rotation()); },
         false},
        {"new position, same rotation",
         [&] {
             parent.SetLocalPositionAndRotation(parent.LocalPosition() + glm::vec3(1, 0, 0), parent.LocalRotation());
         },
         true},
        {"same position, new rotation",
         [&] { parent.SetLocalPositionAndRotation(parent.LocalPosition(), glm::quat(1, 0, 0, 0)); }, true},
        {"new scale", [&] { parent.SetLocalScale({2, 2, 2}); }, true},
        {"new world pose", [&] { parent.SetPositionAndRotation({5, 0, 0}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0))); },
         true},
    };
    for (const Change& change : changes) {
        parent.SetHasChanged(false);
        child.SetHasChanged(false);
        const std::uint32_t version = child.PoseVersion();
        const glm::vec3 before = child.Position();
        change.apply();
        EXPECT_EQ(parent.HasChanged(), change.moves) << change.what;
        EXPECT_EQ(child.HasChanged(), change.moves) << change.what;
        EXPECT_EQ(child.PoseVersion() != version, change.moves) << change.what;
        glm::vec3 expected = parent.TransformPoint({0, 0, 1});
        ExpectNear(child.Position(), expected);
        if (!change.moves)
            ExpectNear(child.Position(), before);
    }
    ExpectNear(parent.Position(), {5, 0, 0});
}

// A chain deeper and a fan wider than a move's walk or a read's composition keeps at hand: every transform below a
// move is still marked, whatever was read or marked before, and every read composes its whole chain.
TEST_F(TransformTest, DeepAndWideHierarchiesMarkAndComposeWhole)
{
    std::vector<Transform*> all{&CreateObject("root").GetTransform()};
    for (int i = 1; i < 90; ++i)
        all.push_back(&CreateObject("link", *all.back()).GetTransform());
    Transform& hub = *all[45];
    for (int i = 0; i < 150; ++i)
        all.push_back(&CreateObject("leaf", hub).GetTransform());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i]->SetLocalPosition({1.0f, 0.0f, static_cast<float>(i % 7)});
    auto expected = [](const Transform& t) {
        glm::vec3 sum(0.0f);
        for (const Transform* up = &t; up != nullptr; up = up->Parent())
            sum += up->LocalPosition();
        return sum;
    };
    struct Case {
        const char* what;
        Transform* mover;
        std::vector<std::size_t> readFirst;  ///< Read before the move, so that part of the tree is clean.
    };
    const std::vector<Case> cases{
        {"root, all clean", all[0], {89, 90, 239}},
        {"root, nothing read", all[0], {}},
        {"middle of the chain, one leaf read", all[20], {200}},
        {"the hub, the deep end read", &hub, {89}},
        {"root, only the top read", all[0], {3}},
    };
    for (const Case& c : cases) {
        for (std::size_t at : c.readFirst)
            (void)all[at]->Position();
        std::vector<std::uint32_t> versions;
        for (Transform* t : all) {
            t->SetHasChanged(false);
            versions.push_back(t->PoseVersion());
        }
        const std::uint32_t moves = Detail::SceneChanges::moves;
        c.mover->SetLocalPosition(c.mover->LocalPosition() + glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_NE(Detail::SceneChanges::moves, moves) << c.what;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const bool below = all[i]->IsChildOf(*c.mover);
            ASSERT_EQ(all[i]->HasChanged(), below) << c.what << " " << i;
            ASSERT_EQ(all[i]->PoseVersion() != versions[i], below) << c.what << " " << i;
        }
        // Deepest first, so that each read composes a long chain of its own.
        for (std::size_t i = all.size(); i-- > 0;) {
            const glm::vec3 want = expected(*all[i]);
            ASSERT_NEAR(all[i]->Position().x, want.x, 1e-3f) << c.what << " " << i;
            ASSERT_NEAR(all[i]->Position().y, want.y, 1e-3f) << c.what << " " << i;
            ASSERT_NEAR(all[i]->Position().z, want.z, 1e-3f) << c.what << " " << i;
        }
    }
}

// The fetches ahead of a move only start loads: a skeleton moved with them, and its trail noted, is marked and posed
// as one moved without them, and a trail that names transforms destroyed since is still only fetched.
TEST_F(TransformTest, FetchesAheadOfAMoveAndItsTrailChangeNothing)
{
    struct Skeleton {
        std::vector<Transform*> all;
    };
    auto build = [&] {
        // A root with more children than the fetch reaches, one of them a chain of its own.
        Skeleton s{{&CreateObject("root").GetTransform()}};
        for (int i = 0; i < 6; ++i)
            s.all.push_back(&CreateObject("child", *s.all[0]).GetTransform());
        for (int i = 0; i < 5; ++i)
            s.all.push_back(&CreateObject("link", *s.all.back()).GetTransform());
        for (std::size_t i = 0; i < s.all.size(); ++i)
            s.all[i]->SetLocalPositionAndRotation({0.5f, static_cast<float>(i), 0.0f},
                                                  Yaw(10.0f * static_cast<float>(i)));
        return s;
    };
    Skeleton plain = build();
    Skeleton fetched = build();
    MoveTrail trail;
    EXPECT_EQ(trail.Size(), 0u);
    trail.Prefetch();
    const std::vector<std::size_t> readFirst[] = {{}, {11}, {3, 11}, {1, 2, 3, 4, 5, 6}};
    for (int step = 0; step < 8; ++step) {
        const std::vector<std::size_t>& reads = readFirst[step % 4];
        for (Skeleton* s : {&plain, &fetched}) {
            for (std::size_t at : reads)
                (void)s->all[at]->Position();
            for (Transform* t : s->all)
                t->SetHasChanged(false);
        }
        std::vector<std::uint32_t> versions;
        for (Transform* t : plain.all)
            versions.push_back(t->PoseVersion());
        for (Transform* t : fetched.all)
            (void)t->PoseVersion();
        const glm::vec3 to(static_cast<float>(step), 0.0f, 1.0f);
        plain.all[0]->SetPositionAndRotation(to, Yaw(5.0f * step));
        PrefetchTransform(*fetched.all[0]);
        PrefetchMove(*fetched.all[0]);
        PrefetchMove(*fetched.all.back());  // no children
        trail.Prefetch();
        {
            const MoveTrail::Scope noting(trail);
            fetched.all[0]->SetPositionAndRotation(to, Yaw(5.0f * step));
        }
        // Every transform below the root was visited, as each one's version was read since its last mark.
        EXPECT_EQ(trail.Size(), 2u * 11u) << step;
        const std::size_t noted = trail.Size();
        {
            // Marked already: the walk stops at once, and the trail of the last one stays.
            const MoveTrail::Scope noting(trail);
            fetched.all[0]->SetLocalRotation(fetched.all[0]->LocalRotation() * Yaw(1.0f));
        }
        plain.all[0]->SetLocalRotation(plain.all[0]->LocalRotation() * Yaw(1.0f));
        EXPECT_EQ(trail.Size(), noted) << step;
        for (std::size_t i = 0; i < plain.all.size(); ++i) {
            const Transform& a = *plain.all[i];
            const Transform& b = *fetched.all[i];
            ASSERT_EQ(a.HasChanged(), b.HasChanged()) << step << " " << i;
            ASSERT_TRUE(a.HasChanged()) << step << " " << i;
            ASSERT_NE(a.PoseVersion(), versions[i]) << step << " " << i;
            ASSERT_EQ(0, std::memcmp(&a.LocalToWorldMatrix(), &b.LocalToWorldMatrix(), sizeof(glm::mat4)))
                << step << " " << i;
            ASSERT_EQ(a.Rotation(), b.Rotation()) << step << " " << i;
        }
    }
    DestroyImmediate(fetched.all[0]->Owner());
    trail.Prefetch();
    EXPECT_EQ(trail.Size(), 2u * 11u);
}

Transform* putOffMover = nullptr;

// A trail notes what the walks of its own thread's moves visit while its scope is open, and nothing else: not the
// moves that another thread makes meanwhile (the animators' workers pose skeletons of their own), nor those put off
// before the scope opened, nor any made after it closed.
TEST_F(TransformTest, AMoveTrailNotesOnlyItsOwnThreadsMovesInItsScope)
{
    auto skeleton = [&](const char* name, int bones) {
        Transform& root = CreateObject(name).GetTransform();
        for (int i = 0; i < bones; ++i)
            CreateObject("bone", root);
        return &root;
    };
    Transform* mover = skeleton("mover", 2);
    Transform* posed = skeleton("posed", 5);
    putOffMover = skeleton("put off", 3);
    MoveTrail trail;
    Detail::PendingMoves::Put([]() noexcept { putOffMover->SetLocalPosition({1, 0, 0}); });
    {
        const MoveTrail::Scope noting(trail);
        Detail::MoveRecord record;
        std::thread worker([&] {
            const Detail::MoveRecord::Scope recording(record);
            posed->SetLocalPosition({2, 0, 0});
        });
        worker.join();
        record.Apply();
        EXPECT_EQ(trail.Size(), 0u);
        mover->SetLocalPosition({3, 0, 0});
    }
    EXPECT_EQ(trail.Size(), 2u * 2u);
    EXPECT_EQ(putOffMover->LocalPosition(), glm::vec3(1, 0, 0));
    ExpectNear(posed->GetChild(4).Position(), {2, 0, 0});

    (void)mover->PoseVersion();
    mover->SetLocalPosition({4, 0, 0});
    EXPECT_EQ(trail.Size(), 2u * 2u);
}

TEST_F(TransformTest, TransformJobsRunOverLiveTransforms)
{
    std::vector<Ref<Transform>> list;
    for (int i = 0; i < 3; ++i)
        list.emplace_back(CreateObject("o").GetTransform());
    DestroyImmediate(list[1]->Owner());
    TransformJobHandle handle = TransformJobs::Schedule(list, [](std::size_t index, Transform& transform) {
        transform.SetLocalPosition({static_cast<float>(index), 0, 0});
    });
    handle.Complete();
    EXPECT_TRUE(handle.IsCompleted());
    ExpectNear(list[2]->Position(), {2, 0, 0});
}

// A watched chain under a root of its own: root, then `length` transforms each below the one before.
struct WatchedChain {
    Transform* root = nullptr;
    std::vector<Transform*> links;
};

WatchedChain MakeWatchedChain(std::string_view name, std::size_t length, Detail::MovedList& list, std::uint32_t& slot)
{
    WatchedChain chain;
    chain.root = &CreateObject(std::string(name)).GetTransform();
    Transform* at = chain.root;
    for (std::size_t i = 0; i < length; ++i) {
        at = &CreateObject(std::string(name) + std::to_string(i), *at).GetTransform();
        at->SetLocalPosition({0.0f, 0.5f, 0.1f * static_cast<float>(i)});
        EXPECT_TRUE(list.Watch(*at, slot++));
        chain.links.push_back(at);
    }
    return chain;
}

// What a sync does: every listed transform taken off, its flag cleared, the list emptied.
void Settle(Detail::MovedList& list, const std::vector<WatchedChain>& chains)
{
    for (Transform* listed : list.Listed())
        if (listed != nullptr)
            Detail::MovedList::TakeOff(*listed);
    list.Clear();
    for (const WatchedChain& chain : chains) {
        chain.root->SetHasChanged(false);
        for (Transform* link : chain.links) {
            (void)link->Position();
            link->SetHasChanged(false);
        }
    }
}

TEST_F(TransformTest, MovesMadeWhileRecordingReachTheListAndTheCountOnlyWhenAppliedInTheirOrder)
{
    Detail::MovedList list;
    list.Reserve(8);
    std::uint32_t slot = 0;
    const std::vector<WatchedChain> chains{MakeWatchedChain("a", 3, list, slot), MakeWatchedChain("b", 3, list, slot)};
    const WatchedChain& a = chains[0];
    const WatchedChain& b = chains[1];
    Settle(list, chains);

    a.links[2]->SetLocalPosition({1, 0, 0});  // listed before any record: a record leaves it where it is
    Detail::MoveRecord first;
    Detail::MoveRecord second;
    const std::uint32_t moves = Detail::SceneChanges::moves;
    {
        Detail::MoveRecord::Scope scope(second);
        b.links[1]->SetLocalPosition({2, 0, 0});  // lists b1 and b2
        b.links[2]->SetLocalPosition({3, 0, 0});  // b2 again: marked already, counts nothing
        b.links[0]->SetLocalPosition({4, 0, 0});  // b0, then b1 and b2 once more
    }
    {
        Detail::MoveRecord::Scope scope(first);
        a.links[0]->SetLocalPosition({5, 0, 0});
        a.links[1]->SetHasChanged(true);
    }
    EXPECT_EQ(Detail::SceneChanges::moves, moves) << "recorded moves count only when applied";
    ASSERT_EQ(list.Listed().size(), 1u);
    EXPECT_FALSE(first.Empty());
    first.Apply();
    second.Apply();
    EXPECT_TRUE(first.Empty());
    EXPECT_EQ(Detail::SceneChanges::moves, moves + 3);
    const std::vector<Transform*> want{a.links[2], a.links[0], a.links[1], b.links[1], b.links[2], b.links[0]};
    EXPECT_EQ(list.Listed(), want);
    ExpectNear(b.links[2]->Position(), {4 + 2 + 3, 0, 0});

    // A record cleared lists nothing, and its transforms are listed again by the next move that marks them; one
    // unwatched before its record is applied is left out.
    Settle(list, chains);
    Detail::MoveRecord dropped;
    Detail::MoveRecord unwatched;
    {
        Detail::MoveRecord::Scope scope(dropped);
        a.links[1]->SetLocalPosition({6, 0, 0});
    }
    {
        Detail::MoveRecord::Scope scope(unwatched);
        b.links[2]->SetLocalPosition({7, 0, 0});
    }
    dropped.Clear();
    list.Unwatch(*b.links[2]);
    unwatched.Apply();
    EXPECT_TRUE(list.Listed().empty());
    (void)a.links[2]->Position();  // the dropped move's marks go with a read, as any move's do
    a.links[1]->SetLocalPosition({8, 0, 0});
    EXPECT_EQ(list.Listed(), (std::vector<Transform*>{a.links[1], a.links[2]}));
}

// An inner record takes the moves only while it lives: after it the outer one records again, and after that the
// moves count and list at once.
TEST_F(TransformTest, ARecordWithinAnotherGivesTheMovesBackToTheOuterOneAtItsEnd)
{
    Detail::MovedList list;
    list.Reserve(8);
    std::uint32_t slot = 0;
    const std::vector<WatchedChain> chains{MakeWatchedChain("a", 2, list, slot), MakeWatchedChain("b", 2, list, slot)};
    const WatchedChain& a = chains[0];
    const WatchedChain& b = chains[1];
    Settle(list, chains);
    Detail::MoveRecord outer;
    Detail::MoveRecord inner;
    const std::uint32_t moves = Detail::SceneChanges::moves;
    {
        Detail::MoveRecord::Scope outerScope(outer);
        {
            Detail::MoveRecord::Scope innerScope(inner);
            b.links[1]->SetLocalPosition({1, 0, 0});
        }
        a.links[1]->SetLocalPosition({2, 0, 0});
        EXPECT_EQ(Detail::SceneChanges::moves, moves) << "the outer record's move counted at once";
        EXPECT_TRUE(list.Listed().empty());
    }
    EXPECT_FALSE(outer.Empty());
    EXPECT_FALSE(inner.Empty());
    outer.Apply();
    inner.Apply();
    EXPECT_EQ(list.Listed(), (std::vector<Transform*>{a.links[1], b.links[1]}));
    const std::uint32_t applied = Detail::SceneChanges::moves;
    Settle(list, chains);
    a.links[0]->SetLocalPosition({3, 0, 0});  // no record left: counted and listed now
    EXPECT_GT(Detail::SceneChanges::moves, applied);
    EXPECT_FALSE(list.Listed().empty());
}

// Each thread moves a chain of its own and records; applied in the chains' order, the list, the count and the
// poses are those of the same moves made one chain after another on this thread.
TEST_F(TransformTest, ChainsMovedOnThePoolsThreadsAndAppliedInOrderMatchTheMovesMadeInTurn)
{
    constexpr std::size_t chainCount = 24;
    Detail::MovedList list;
    list.Reserve(chainCount * 6);
    std::uint32_t slot = 0;
    std::vector<WatchedChain> chains;
    for (std::size_t i = 0; i < chainCount; ++i)
        chains.push_back(MakeWatchedChain("c" + std::to_string(i), 6, list, slot));
    const auto move = [&](std::size_t index, int round) {
        const WatchedChain& chain = chains[index];
        const float step = static_cast<float>(round * 7 + static_cast<int>(index));
        // Reads compose, writes mark: one order of each per chain, different for each chain and round.
        for (std::size_t k = 0; k < chain.links.size(); ++k) {
            Transform& link = *chain.links[(k * 5 + index + round) % chain.links.size()];
            if ((k + index) % 3 == 0)
                (void)link.Position();
            link.SetLocalRotation(glm::angleAxis(0.01f * step + 0.1f * static_cast<float>(k), glm::vec3(0, 1, 0)));
            if ((k + round) % 4 == 1)
                link.SetPosition(link.Position() + glm::vec3(0.0f, 0.0f, 0.01f * step));
        }
    };
    struct Outcome {
        std::vector<Transform*> listed;
        std::uint32_t moves = 0;
        std::vector<glm::mat4> poses;
    };
    const auto outcome = [&](std::uint32_t movesBefore) {
        Outcome result{list.Listed(), Detail::SceneChanges::moves - movesBefore, {}};
        for (const WatchedChain& chain : chains)
            for (Transform* link : chain.links)
                result.poses.push_back(link->LocalToWorldMatrix());
        return result;
    };
    std::vector<std::unique_ptr<Detail::MoveRecord>> records;
    for (std::size_t i = 0; i < chainCount; ++i)
        records.push_back(std::make_unique<Detail::MoveRecord>());
    for (int round = 0; round < 3; ++round) {
        // The same start for both: the poses the round before left, settled.
        const std::vector<glm::mat4> start = outcome(0).poses;
        std::vector<std::pair<glm::vec3, glm::quat>> locals;
        for (const WatchedChain& chain : chains)
            for (Transform* link : chain.links)
                locals.emplace_back(link->LocalPosition(), link->LocalRotation());
        const auto restore = [&] {
            std::size_t at = 0;
            for (const WatchedChain& chain : chains)
                for (Transform* link : chain.links) {
                    link->SetLocalPositionAndRotation(locals[at].first, locals[at].second);
                    ++at;
                }
            Settle(list, chains);
        };

        restore();
        std::uint32_t before = Detail::SceneChanges::moves;
        for (std::size_t i = 0; i < chainCount; ++i)
            move(i, round);
        const Outcome serial = outcome(before);

        restore();
        EXPECT_EQ(outcome(0).poses, start);
        before = Detail::SceneChanges::moves;
        auto job = [&](std::size_t index) {
            Detail::MoveRecord::Scope scope(*records[index]);
            move(index, round);
        };
        WorkerPool::ParallelFor(chainCount, job);
        for (const std::unique_ptr<Detail::MoveRecord>& record : records)
            record->Apply();
        const Outcome pooled = outcome(before);
        EXPECT_EQ(pooled.listed, serial.listed) << "round " << round;
        EXPECT_EQ(pooled.moves, serial.moves) << "round " << round;
        EXPECT_EQ(pooled.poses, serial.poses) << "round " << round;
        EXPECT_GT(serial.moves, chainCount);
        Settle(list, chains);
    }
}

}  // namespace
}  // namespace Engine::Testing
