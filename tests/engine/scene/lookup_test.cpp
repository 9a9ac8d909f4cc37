/*
 * Tests how components and objects are found: on one object, up and down a hierarchy, and across
 * the loaded scenes. Lookups match the exact class, a base class or an interface, and return Refs
 * that read as empty when nothing matches or the target has died. Inactive objects are skipped
 * unless the caller asks for them. Results follow the order of components on an object and
 * pre-order through children.
 */
#include "recorder.h"

#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

// Not derived from Component, so a lookup by this type has to reach it across the class hierarchy
// from the component found.
struct IDamageable {
    virtual ~IDamageable() = default;
    virtual int Health() const = 0;
};

class Unit : public Component, public IDamageable {
public:
    int hp = 10;
    int Health() const override { return hp; }
};

// Adds nothing of its own; it is there to be found through its base class Unit and, through that,
// IDamageable.
class Boss final : public Unit {};

class Wall : public Component, public IDamageable {
public:
    int Health() const override { return 99; }
};

// Reads where its object stands while it is being made.
class Marker : public Component {
public:
    // Works only if the component is already tied to its object when its constructor runs, because
    // the initializer calls GetTransform.
    Marker() : bornAt(GetTransform().Position()) {}
    glm::vec3 bornAt;
};

using SceneLookup = SceneTest;

TEST_F(SceneLookup, EveryComponentReachesItsObjectsTransform)
{
    SceneObject& object = CreateObject("o");
    object.GetTransform().SetPosition({1, 2, 3});
    Marker& marker = object.AddComponent<Marker>();
    EXPECT_EQ(marker.bornAt, glm::vec3(1, 2, 3));
    EXPECT_EQ(&marker.GetTransform(), &object.GetTransform());
    // A Transform is a component too, and asking it for its transform gives itself.
    EXPECT_EQ(&object.GetTransform().GetTransform(), &object.GetTransform());
    SceneObject& original = CreateObject("original");
    original.AddComponent<Quiet>();
    SceneObject& copy = Instantiate(original);
    EXPECT_EQ(&copy.GetComponent<Quiet>()->GetTransform(), &copy.GetTransform());
}

TEST_F(SceneLookup, ComponentsByClassBaseAndInterfaceInTheOrderAdded)
{
    SceneObject& object = CreateObject("o");
    Wall& wall = object.AddComponent<Wall>();
    Boss& boss = object.AddComponent<Boss>();
    object.AddComponent<Quiet>();

    EXPECT_EQ(object.GetComponent<Boss>().Get(), &boss);
    EXPECT_EQ(object.GetComponent<Unit>().Get(), &boss);
    EXPECT_EQ(object.GetComponent<IDamageable>()->Health(), 99);  // the wall comes first
    // Each object starts with its Transform at index 0, so a lookup by the common base finds that
    // first. Wall, Boss and Quiet follow at 1, 2 and 3, which the index checks below rely on.
    EXPECT_EQ(object.GetComponent<Component>().Get(), &object.GetTransform());
    EXPECT_FALSE(object.GetComponent<Recorder>());
    const std::vector<Ref<IDamageable>> damageable = object.GetComponents<IDamageable>();
    ASSERT_EQ(damageable.size(), 2u);
    EXPECT_EQ(damageable[0], Ref<IDamageable>(wall));
    EXPECT_EQ(damageable[1], Ref<IDamageable>(boss));
    Ref<Unit> unit;
    EXPECT_TRUE(boss.TryGetComponent(unit));
    EXPECT_EQ(object.IndexOf(boss), 2);
    EXPECT_EQ(&object.ComponentAt(3), object.GetComponent<Quiet>().Get());
}

TEST_F(SceneLookup, ParentsAndChildrenInPreOrderInactiveOnlyOnRequest)
{
    // root ─ a ─ a1
    //      └ b (inactive) ─ b1
    SceneObject& root = CreateObject("root");
    SceneObject& a = CreateObject("a", root.GetTransform());
    SceneObject& a1 = CreateObject("a1", a.GetTransform());
    SceneObject& b = CreateObject("b", root.GetTransform());
    SceneObject& b1 = CreateObject("b1", b.GetTransform());
    b.SetActive(false);
    // Units are added in an order unlike the hierarchy's, so the results below cannot match by
    // following the order of creation.
    for (SceneObject* object : {&b1, &a1, &b, &a})
        object->AddComponent<Unit>().hp = static_cast<int>(object->Name().size() * 100 + object->Name()[0]);

    auto names = [](const std::vector<Ref<Unit>>& units) {
        std::string joined;
        for (const Ref<Unit>& unit : units)
            joined += unit->Owner().Name() + " ";
        return joined;
    };
    EXPECT_EQ(names(root.GetComponentsInChildren<Unit>()), "a a1 ");
    EXPECT_EQ(names(root.GetComponentsInChildren<Unit>(true)), "a a1 b b1 ");
    EXPECT_EQ(root.GetComponentInChildren<IDamageable>().Get(), a.GetComponent<IDamageable>().Get());
    // b1 was not deactivated itself, but its parent b was. A search starting at b1 still skips it,
    // since activity is judged through the hierarchy.
    EXPECT_FALSE(b1.GetComponentInChildren<Unit>());
    EXPECT_TRUE(b1.GetComponentInChildren<Unit>(true));

    EXPECT_EQ(a1.GetComponentInParent<Unit>()->Owner().Name(), "a1");  // itself first
    EXPECT_EQ(names(a1.GetComponentsInParent<Unit>()), "a1 a ");
    EXPECT_FALSE(b1.GetComponentInParent<Unit>());
    // Upward searches list the start object first and then its ancestors. root carries no Unit and
    // so adds no name.
    EXPECT_EQ(names(b1.GetComponentsInParent<Unit>(true)), "b1 b ");
}

TEST_F(SceneLookup, TemplateChildrenCanBeSearchedWithoutWaking)
{
    SceneObject& prefab = CreateTemplate("prefab");
    SceneObject& part = CreateObject("part", prefab.GetTransform());
    part.AddComponent<Unit>().hp = 7;
    EXPECT_TRUE(prefab.IsTemplate());
    EXPECT_FALSE(part.ActiveInHierarchy());
    // Found without asking for inactive objects, although the part is not active in its hierarchy.
    // Templates are searched by their own rule, unlike the inactive branch in the test above.
    ASSERT_TRUE(prefab.GetComponentInChildren<IDamageable>());
    EXPECT_EQ(prefab.GetComponentInChildren<IDamageable>()->Health(), 7);
    EXPECT_FALSE(part.GetComponent<Unit>()->IsActiveAndEnabled());
}

TEST_F(SceneLookup, FindAcrossLoadedScenes)
{
    SceneObject& player = CreateObject("player");
    player.SetTag("Player");
    SceneObject& hand = CreateObject("hand", player.GetTransform());
    hand.AddComponent<Unit>();
    SceneObject& hidden = CreateObject("hidden");
    hidden.SetTag("Player");
    hidden.AddComponent<Wall>();
    hidden.SetActive(false);
    // Shares its name with the live player and carries a second Unit. A lookup that reached
    // templates could return the wrong object, and the last search for Unit could not come back
    // empty.
    CreateTemplate("player").AddComponent<Unit>();  // templates are in no scene

    EXPECT_EQ(FindObject("player").Get(), &player);
    EXPECT_EQ(FindObject("player/hand").Get(), &hand);
    EXPECT_FALSE(FindObject("hidden"));
    EXPECT_EQ(FindWithTag("Player").Get(), &player);
    EXPECT_EQ(FindObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(FindObjectsOfType<IDamageable>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<IDamageable>(true).size(), 2u);
    // For a search by type a disabled component counts as inactive even though its object is
    // active, so the plain search finds no Unit.
    hand.GetComponent<Unit>()->SetEnabled(false);
    EXPECT_FALSE(FindObjectOfType<Unit>());
    EXPECT_TRUE(FindObjectOfType<Unit>(true));
}

TEST_F(SceneLookup, LayersOutsideTheRangeAreRefused)
{
    SceneObject& object = CreateObject("o");
    object.SetLayer(31);
    // Both messages are announced before the calls that log them. The refused values leave the
    // layer at 31.
    ExpectLoggedError("layer 32 is outside 0-31");
    ExpectLoggedError("layer -1 is outside 0-31");
    object.SetLayer(32);
    object.SetLayer(-1);
    EXPECT_EQ(object.Layer(), 31);
}

TEST_F(SceneLookup, DeadComponentsReadAsEmptyRefs)
{
    SceneObject& object = CreateObject("o");
    Ref<IDamageable> unit(object.AddComponent<Unit>());
    // Noted while the component lives, because the Ref must still report the same id after its
    // target is gone.
    const std::int64_t id = unit.InstanceId();
    DestroyImmediate(*object.GetComponent<Unit>());
    EXPECT_FALSE(unit);
    EXPECT_EQ(unit.InstanceId(), id);
    EXPECT_FALSE(object.GetComponent<IDamageable>());
    // Testing a dead Ref gives false, but going through it throws instead of reaching into the
    // destroyed component.
    EXPECT_THROW(unit->Health(), DeadReference);
}

}  // namespace
}  // namespace Engine::Testing
