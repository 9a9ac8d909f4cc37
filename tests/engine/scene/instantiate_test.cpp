/*
 * Tests how Instantiate copies object hierarchies. The fixture builds one sleeping template whose
 * Holder refers to things inside and outside it, and the tests copy that template or a live object
 * and compare the copy with its source. Callback order is read from the shared Journal, so entries
 * made while a live original is set up are cleared before its copy is made.
 */
#include "recorder.h"

#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine::Testing {

// No DESCRIBE entry exists for this class here, and Instantiate throws TypeError for an object
// that carries it.
class Undescribed : public Component {};

}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

class InstantiateTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Journal().clear();
        // prefab ─ part (Quiet)
        prefab = &CreateTemplate("prefab");
        part = &CreateObject("part", prefab->GetTransform());
        part->GetTransform().SetLocalPosition({0, 1, 0});
        Quiet& quiet = part->AddComponent<Quiet>();
        quiet.value = 5;
        holder = &prefab->AddComponent<Holder>();
        holder->target = Ref<Quiet>(quiet);
        holder->root = Ref<SceneObject>(*prefab);
        // A live object outside the prefab's hierarchy, so the copy must keep this very reference
        // instead of remapping it.
        holder->outside = Ref<Transform>(CreateObject("world").GetTransform());
        // The second entry is the holder itself, which makes the copy resolve a reference to a
        // component that is being copied too.
        holder->list = {Ref<Component>(quiet), Ref<Component>(*holder)};
        holder->count = 3;
        AddRecorder(*prefab, "t");
    }

    SceneObject* prefab = nullptr;
    SceneObject* part = nullptr;
    Holder* holder = nullptr;
};

TEST_F(InstantiateTest, CopyRemapsInnerReferencesAndWakesOnlyTheCopy)
{
    EXPECT_TRUE(Journal().empty());       // a template's components are never woken
    EXPECT_EQ(holder->target->value, 5);  // but can be read

    SceneObject& copy = Instantiate(*prefab);
    // The label is a described field, so reading "t" here shows that fields are copied before
    // Awake runs.
    EXPECT_THAT(Journal(), ElementsAre("t.Awake", "t.OnEnable"));
    EXPECT_EQ(copy.Name(), "prefab (Clone)");
    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_TRUE(copy.ActiveInHierarchy());
    Ref<Holder> copied = copy.GetComponent<Holder>();
    ASSERT_TRUE(copied);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
    SceneObject& copiedPart = copy.GetTransform().GetChild(0).Owner();
    EXPECT_EQ(copied->target.Get(), copiedPart.GetComponent<Quiet>().Get());
    EXPECT_EQ(copied->target->value, 5);
    EXPECT_EQ(copied->root.Get(), &copy);
    EXPECT_EQ(copied->outside, holder->outside);  // outside the hierarchy: kept
    ASSERT_EQ(copied->list.size(), 2u);
    EXPECT_EQ(copied->list[1].Get(), copied.Get());
    EXPECT_EQ(copied->count, 3);
    EXPECT_EQ(copy.IndexOf(*copied), prefab->IndexOf(*holder));  // same component order
}

TEST_F(InstantiateTest, CopyOfAComponentReturnsTheMatchingComponent)
{
    // glm::quat takes w first, so this is the identity rotation. The root lands at x = 4 and the
    // part keeps its local y of 1 above it.
    Holder& copied = Instantiate(*holder, glm::vec3(4, 0, 0), glm::quat(1, 0, 0, 0));
    EXPECT_NE(&copied, holder);
    EXPECT_EQ(copied.count, 3);
    EXPECT_FLOAT_EQ(copied.GetTransform().Position().x, 4.0f);
    EXPECT_FLOAT_EQ(copied.target->GetTransform().Position().y, 1.0f);
}

TEST_F(InstantiateTest, UnderAParentWithOrWithoutTheWorldPose)
{
    SceneObject& original = CreateObject("original");
    original.GetTransform().SetLocalPosition({1, 0, 0});
    Transform& parent = CreateObject("parent").GetTransform();
    parent.SetLocalPosition({10, 0, 0});

    SceneObject& local = Instantiate(original, parent, false);
    // Keeping the world pose means the local position absorbs the parent's offset: 1 - 10 = -9.
    // Without it the local x of 1 stays and the world x becomes 10 + 1 = 11.
    SceneObject& world = Instantiate(original, parent, true);
    EXPECT_EQ(&local.GetTransform().Root(), &parent);
    EXPECT_FLOAT_EQ(local.GetTransform().Position().x, 11.0f);
    EXPECT_FLOAT_EQ(world.GetTransform().Position().x, 1.0f);
    EXPECT_FLOAT_EQ(world.GetTransform().LocalPosition().x, -9.0f);
}

TEST_F(InstantiateTest, LiveCopyKeepsFlagsAndAnUncopyableClassLeavesNothing)
{
    SceneObject& original = CreateObject("original");
    Recorder& recorder = AddRecorder(original, "o");
    recorder.SetEnabled(false);
    SceneObject& hidden = CreateObject("hidden", original.GetTransform());
    // Deactivated before its recorder is added, so that recorder has not been woken when the copy
    // is made.
    hidden.SetActive(false);
    AddRecorder(hidden, "h");
    Journal().clear();

    SceneObject& copy = Instantiate(original);
    EXPECT_THAT(Journal(), ElementsAre("o.Awake"));  // disabled: no enable; inactive child: nothing
    EXPECT_FALSE(copy.GetComponent<Recorder>()->Enabled());
    EXPECT_FALSE(copy.GetTransform().GetChild(0).Owner().ActiveSelf());

    original.AddComponent<Undescribed>();
    // Counted just before the failing call, since a half-built copy left in the scene would raise
    // it.
    const std::size_t roots = SceneManager::ActiveScene().RootCount();
    EXPECT_THROW(Instantiate(original), TypeError);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), roots);
}

}  // namespace
}  // namespace Engine::Testing
