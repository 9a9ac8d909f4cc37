/*
 * Exercises the scene helpers against small hierarchies built in the test itself: walking,
 * removing and looking up objects and components, then random picks, shuffling and box geometry.
 * Removal comes in two kinds, one visible at once and one that takes effect only after StepFrame,
 * and the tests tell them apart by checking references before and after that step. A reference to
 * a destroyed object or component tests false, which is how destruction is observed here. Random
 * helpers are checked either by many draws or by replaying the same seed.
 */
#include "game/core/generic_utils_scene.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/object_lifetime.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <set>

namespace Korvane {
namespace {

using Engine::Testing::SceneTest;
class GenericUtilsSceneTest : public SceneTest {};

class Marker : public Engine::Component {};

// Not a Component itself, so a lookup by this interface needs a separate concrete type to create
// when nothing is found.
class IMarked {
public:
    virtual ~IMarked() = default;
};
class MarkedMarker final : public Marker, public IMarked {};

Engine::SceneObject& Child(Engine::SceneObject& parent, const std::string& name)
{
    return Engine::CreateObject(name, parent.GetTransform());
}

TEST_F(GenericUtilsSceneTest, HierarchyHelpers)
{
    Engine::SceneObject& root = Engine::CreateObject("root");
    Engine::SceneObject& a = Child(root, "a");
    Engine::SceneObject& a1 = Child(a, "a1");
    Engine::SceneObject& b = Child(root, "b");
    Engine::SceneObject& b1 = Child(b, "b1");
    // Only b is switched off by its own flag; b1 keeps its flag and is inactive through its
    // parent. The layer checks below depend on that difference.
    b.SetActive(false);

    std::vector<std::string> names;
    for (const auto& object : GenericUtils::GetAllChildGameObjects(root))
        names.push_back(object->Name());
    // The walk goes depth first with the parent ahead of its children, starts with the root itself
    // and includes the inactive branch.
    EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "a1", "b", "b1"}));
    EXPECT_EQ(GenericUtils::GetGameObjectsFromAllLoadedScenes().size(), 5u);

    GenericUtils::SetLayerRecursively(&root, 7, false);
    EXPECT_EQ(root.Layer(), 7);
    EXPECT_EQ(a1.Layer(), 7);
    EXPECT_EQ(b1.Layer(), 0) << "inactive ones only when asked";
    GenericUtils::SetLayerRecursively(&root, 8, true);
    EXPECT_EQ(b1.Layer(), 8);
    // A null root is accepted and does nothing; the test only has to get past this call.
    GenericUtils::SetLayerRecursively(nullptr, 3, true);

    GenericUtils::SetChildrenActive(&root.GetTransform(), false);
    EXPECT_FALSE(a.ActiveSelf());
    // ActiveSelf reads the object's own flag, so a1 still answers true although its parent a was
    // just switched off.
    EXPECT_TRUE(a1.ActiveSelf()) << "direct children only";

    // With true the children are gone when the call returns, so the count is read without a frame
    // step. The default form of removal is covered by the next test.
    GenericUtils::DestroyChildren(&root.GetTransform(), true);
    EXPECT_EQ(root.GetTransform().ChildCount(), 0u) << "walking from the last child skips none";
}

TEST_F(GenericUtilsSceneTest, DeferredChildRemovalWaitsForTheFrameEnd)
{
    Engine::SceneObject& root = Engine::CreateObject("root");
    Engine::Ref<Engine::SceneObject> child(Child(root, "child"));
    GenericUtils::RemoveChildren(&root.GetTransform());
    // The reference is still valid here because the removal is only queued; the frame step below
    // carries it out. Code that runs in the same frame can still reach the child.
    EXPECT_TRUE(child);
    StepFrame();
    EXPECT_FALSE(child);
}

TEST_F(GenericUtilsSceneTest, ComponentHelpers)
{
    Engine::SceneObject& object = Engine::CreateObject("holder");
    int added = 0;
    const std::function<void(Marker&)> count = [&](Marker&) { ++added; };
    Engine::Ref<Marker> first = GenericUtils::GetOrAddComponent<Marker>(&object, count);
    Engine::Ref<Marker> again = GenericUtils::GetOrAddComponent<Marker>(&object, count);
    EXPECT_EQ(first, again);
    EXPECT_EQ(added, 1) << "the callback sees only a newly added component";
    // A null holder gives back an empty reference, as there is nothing to add the component to.
    EXPECT_FALSE(GenericUtils::GetOrAddComponent<Marker>(nullptr));

    Engine::SceneObject& child = Child(object, "child");
    child.AddComponent<Marker>();
    Engine::SceneObject& plain = Engine::CreateObject("plain");
    const std::vector<Engine::Ref<Engine::SceneObject>> objects{Engine::Ref<Engine::SceneObject>(object),
                                                                Engine::Ref<Engine::SceneObject>(plain),
                                                                Engine::Ref<Engine::SceneObject>(child)};
    // Three objects go in and two components come out: plain carries no Marker and leaves no empty
    // entry in the result.
    EXPECT_EQ(GenericUtils::GetComponents<Marker>(objects).size(), 2u);
    EXPECT_EQ(GenericUtils::GetComponentsFromAllLoadedScenes<Marker>(false).size(), 2u);

    // The removal covers the object itself as well as its children, and it takes effect at once:
    // first lived on the holder and is already invalid on the next line, with no frame step.
    GenericUtils::RemoveComponentsInChildren<Marker>(&object, true);
    EXPECT_FALSE(first);
    EXPECT_EQ(GenericUtils::GetComponentsFromAllLoadedScenes<Marker>(true).size(), 0u);

    // The first type is what is looked up, the second is what is created when the lookup fails.
    // The repeated call below finds the existing component and adds no second one.
    Engine::Ref<IMarked> marked = GenericUtils::GetOrAddComponent<IMarked, MarkedMarker>(&plain);
    EXPECT_TRUE(marked);
    EXPECT_EQ((GenericUtils::GetOrAddComponent<IMarked, MarkedMarker>(&plain)), marked) << "found by its interface";
    // Refers to the same component as marked, but through its Marker base. After the call the list
    // entry is empty at once, while marked stays valid until the frame ends, so the two show
    // clearing and destruction separately.
    std::vector<Engine::Ref<Marker>> doomed{plain.GetComponent<Marker>()};
    GenericUtils::DestroyAndNulling(doomed);
    EXPECT_TRUE(doomed[0].IsEmpty());
    EXPECT_TRUE(marked) << "destroyed at the end of the frame";
    StepFrame();
    EXPECT_FALSE(marked);

    child.AddComponent<Marker>();
    Engine::Ref<Engine::SceneObject> childRef(child);
    // The holder lost its own Marker further up, so child is the only match. The whole object goes
    // here, not just the component, and it goes without a frame step.
    GenericUtils::RemoveObjectsByComponentInChildren<Marker>(&object, true);
    EXPECT_FALSE(childRef) << "the object that carries one goes";
    EXPECT_TRUE(object.IsAlive());
}

TEST_F(GenericUtilsSceneTest, RandomPicksByPosition)
{
    const std::vector<int> five{10, 11, 12, 13, 14};
    std::set<int> even;
    std::set<int> odd;
    // Collecting 400 draws in sets checks both directions: no value from a wrong position appears,
    // and none is left out. The chance of missing one of three values this often is negligible.
    for (int i = 0; i < 400; ++i) {
        even.insert(GenericUtils::GetRandomObjectInArrayByEvenOdd<int>(five, false));
        odd.insert(GenericUtils::GetRandomObjectInArrayByEvenOdd<int>(five, true));
    }
    // Parity refers to the position, counted from 0, not to the value: positions 0, 2 and 4 hold
    // 10, 12 and 14.
    EXPECT_EQ(even, (std::set<int>{10, 12, 14}));
    EXPECT_EQ(odd, (std::set<int>{11, 13}));

    // One element has no odd position: the zero value, never a read past the end.
    const std::vector<int> one{7};
    EXPECT_EQ(GenericUtils::GetRandomObjectInArrayByEvenOdd<int>(one, true), 0);
    EXPECT_EQ(GenericUtils::GetRandomObjectInArrayByEvenOdd<int>(one, false), 7);
    EXPECT_EQ(GenericUtils::GetRandomObjectInArrayByEvenOdd<int>(std::vector<int>{}, false), 0);

    // Starts at a value that is neither -1 nor a usable position, so the -1 below proves that the
    // call wrote it. The next call then replaces it with the position of the element it returned.
    int index = 5;
    EXPECT_EQ(GenericUtils::GetRandomObjectInArray<int>(std::vector<int>{}, index), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(GenericUtils::GetRandomObjectInArray<int>(five, index), five[static_cast<std::size_t>(index)]);
    // For an empty list this gives 0, where the index passed by reference above becomes -1. The
    // result alone therefore does not tell an empty list from a pick of the first element.
    EXPECT_EQ(GenericUtils::GetRandomIndexInArray<int>(std::vector<int>{}), 0);
}

TEST_F(GenericUtilsSceneTest, ShuffleIsAForwardFisherYates)
{
    // Two generators with the same seed stay in step only if the shuffle consumed nothing, so
    // comparing their next values counts the draws.
    std::vector<int> single{1};
    Engine::SeededRandom used(5);
    GenericUtils::Shuffle(single, used);
    Engine::SeededRandom fresh(5);
    EXPECT_EQ(used.Next(), fresh.Next()) << "a single element draws nothing";

    std::vector<int> list{0, 1, 2, 3, 4, 5};
    Engine::SeededRandom generator(99);
    GenericUtils::Shuffle(list, generator);
    std::vector<int> expected{0, 1, 2, 3, 4, 5};
    Engine::SeededRandom replay(99);
    // Replays the exact algorithm: position i swaps with a draw from i up to but not including 6,
    // for i from 0 to 4. The last position has no partner left and draws nothing. Another
    // direction, range or number of draws would give a different order for the same seed.
    for (int i = 0; i < 5; ++i)
        std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(replay.Next(i, 6))]);
    EXPECT_EQ(list, expected);

    std::vector<Engine::Ref<Engine::SceneObject>> refs{Engine::Ref<Engine::SceneObject>(Engine::CreateObject("x"))};
    // Empties the entries but keeps the list's length, so refs[0] is still there to be read.
    // Defaulting does the same for plain values, giving zeros.
    GenericUtils::Nulling(refs);
    EXPECT_TRUE(refs[0].IsEmpty());
    std::vector<int> values{3, 4};
    GenericUtils::Defaulting(values);
    EXPECT_EQ(values, (std::vector<int>{0, 0}));
}

TEST_F(GenericUtilsSceneTest, RectanglesAndFieldsOfView)
{
    const Engine::ViewRect rect{0.0f, 0.0f, 10.0f, 10.0f};
    // The last argument scales the inner rectangle. At 1 its far corner is (10, 10), which lies on
    // the outer rectangle's excluded upper edge, so a rectangle does not contain itself at full
    // size.
    EXPECT_FALSE(GenericUtils::ContainsRect(rect, rect, 1.0f)) << "upper edges are outside";
    EXPECT_TRUE(GenericUtils::ContainsRect(rect, rect, 0.5f));
    EXPECT_FALSE(GenericUtils::ContainsRect(rect, Engine::ViewRect{8.0f, 8.0f, 4.0f, 4.0f}, 0.5f));

    const Engine::Vec3 origin{0.0f};
    const Engine::Vec3 forward{0.0f, 0.0f, 1.0f};
    // The angle is the full opening, 45 degrees to either side. In the ground plane (1, 2) is
    // about 27 degrees off forward and (3, 2) about 56. Counting the height of 5 would push the
    // first point to about 69 degrees and out of view.
    EXPECT_TRUE(GenericUtils::IsPositionInFov3D(origin, 90.0f, {1.0f, 5.0f, 2.0f}, forward)) << "height ignored";
    EXPECT_FALSE(GenericUtils::IsPositionInFov3D(origin, 90.0f, {3.0f, 0.0f, 2.0f}, forward));
    // At zero distance there is no direction to measure an angle from, so this case is settled as
    // inside even for a 1 degree view.
    EXPECT_TRUE(GenericUtils::IsPositionInFov3D(origin, 1.0f, origin, forward)) << "the origin itself is inside";
    EXPECT_TRUE(GenericUtils::IsPositionInFov2D(origin, 90.0f, {0.3f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}));
    EXPECT_FALSE(GenericUtils::IsPositionInFov2D(origin, 90.0f, {1.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}));

    // Two perpendicular unit axes turned 45 degrees about up, so a test against the world axes
    // would not pass by accident.
    const Engine::Vec3 x = glm::normalize(Engine::Vec3(1.0f, 0.0f, 1.0f));
    const Engine::Vec3 z = glm::normalize(Engine::Vec3(-1.0f, 0.0f, 1.0f));
    // The sizes are half extents: 0.9 along x fits within 1, though it would lie outside a box of
    // full width 1. The same 0.9 along z exceeds 0.2.
    EXPECT_TRUE(GenericUtils::IsPointInBox(origin, {1.0f, 1.0f, 0.2f}, x, Engine::Axis::Up, z, x * 0.9f));
    EXPECT_FALSE(GenericUtils::IsPointInBox(origin, {1.0f, 1.0f, 0.2f}, x, Engine::Axis::Up, z, z * 0.9f));
    EXPECT_EQ(GenericUtils::GetXZ({1.0f, 2.0f, 3.0f}), Engine::Vec3(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(GenericUtils::SetAlpha(Engine::Color::Red(), 0.5f).a, 0.5f);
}

TEST_F(GenericUtilsSceneTest, ColliderBoxesAsIfUnturned)
{
    Engine::SceneObject& object = Engine::CreateObject("crate");
    object.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    object.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    Engine::BoxCollider& box = object.AddComponent<Engine::BoxCollider>();
    box.SetSize({4.0f, 2.0f, 1.0f});
    Engine::Vec3 size;
    std::array<Engine::Vec3, 8> points;
    // The size is measured as if the object were not turned, while the corner points carry the
    // turn. Points 0 and 7 are opposite corners, so their differences give the full extent along
    // each world axis.
    GenericUtils::GetActualSizeBoundsPoints(box, size, points);
    EXPECT_NEAR(size.x, 4.0f, 1e-4f);
    EXPECT_NEAR(size.z, 1.0f, 1e-4f);
    // Turned a quarter about up: the long side runs along z now.
    EXPECT_NEAR(std::abs(points[7].z - points[0].z), 4.0f, 1e-4f);
    EXPECT_NEAR(std::abs(points[7].x - points[0].x), 1.0f, 1e-4f);
    EXPECT_NEAR(object.GetTransform().EulerAngles().y, 90.0f, 1e-3f) << "the rotation is put back";

    Engine::SceneObject& other = Engine::CreateObject("near");
    other.GetTransform().SetPosition({5.0f, 0.0f, 1.5f});
    other.SetLayer(4);
    Engine::BoxCollider& near = other.AddComponent<Engine::BoxCollider>();
    StepFrame();
    // Turned, the crate reaches 2 units along z and passes the other box's centre at 1.5; unturned
    // it would stop at 0.5. At a rate of 0.2 its reach falls to 0.4.
    EXPECT_TRUE(GenericUtils::ColliderIntersect(box, near)) << "the long side, turned onto z, reaches it";
    EXPECT_FALSE(GenericUtils::ColliderIntersect(box, near, 0.2f)) << "the source box shrinks with its rate";
}

}  // namespace
}  // namespace Korvane
