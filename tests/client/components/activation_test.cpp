/*
 * Checks the components that show and hide other objects by number, by platform, by the state of
 * watched objects and by a toggle. Each test builds its objects in code, lets the component act
 * through a direct call, by being enabled or by a stepped frame, and then reads the active flags.
 * Platform kind and development flag are static state shared by the whole process, so the test
 * that changes them sets them back.
 */
#include "client/components/activate_object_by_number.h"
#include "client/components/activate_object_by_platform.h"
#include "client/components/activate_object_if_any.h"
#include "client/components/toggle_mirrors.h"
#include "engine/device/development_run.h"
#include "engine/device/platform.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace HelpersTest {
namespace {

using Objects = std::vector<Engine::Ref<Engine::SceneObject>>;

class ActivationTest : public Engine::Testing::SceneTest {
protected:
    // The starting state is chosen by the caller, often the opposite of the expected one, so that
    // a component which does nothing fails the test.
    static Engine::Ref<Engine::SceneObject> Make(const std::string& name, bool active)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.SetActive(active);
        return Engine::Ref<Engine::SceneObject>(object);
    }
};

TEST_F(ActivationTest, ByNumberShowsOnlyTheMatchingEntries)
{
    auto& byNumber = Engine::CreateObject("ByNumber").AddComponent<Korvane::ActivateObjectByNumber>();
    const auto one = Make("One", true), two = Make("Two", true), alsoTwo = Make("AlsoTwo", false);
    // Two entries share the number 2 and both must be shown, so the search may not stop at the
    // first match. Entry 3 has an empty reference, which has to be tolerated when the list is
    // walked.
    byNumber.list = {{1, one}, {2, two}, {2, alsoTwo}, {3, {}}};
    byNumber.Activate(2);
    EXPECT_FALSE(one->ActiveSelf());
    EXPECT_TRUE(two->ActiveSelf() && alsoTwo->ActiveSelf());
    byNumber.Activate(9);
    EXPECT_FALSE(one->ActiveSelf() || two->ActiveSelf() || alsoTwo->ActiveSelf()) << "an unknown number hides all";
}

TEST_F(ActivationTest, ByPlatformShowsTheEntriesOfThePlatformAndEverythingInADevelopmentRun)
{
    // Shared is listed for both platforms. On a phone the desktop entry does not match, yet it
    // must not hide what the phone entry has shown. A server matches neither entry and hides all
    // three, unless it is a development run.
    const struct {
        Engine::PlatformKind platform;
        bool development;
        bool phoneShown, desktopShown, sharedShown;
    } cases[] = {
        {Engine::PlatformKind::Phone, false, true, false, true},
        {Engine::PlatformKind::Desktop, false, false, true, true},
        {Engine::PlatformKind::Server, false, false, false, false},
        {Engine::PlatformKind::Server, true, true, true, true},
    };
    for (const auto& run : cases) {
        Engine::Platform::SetKind(run.platform);
        Engine::DevelopmentRun::Set(run.development);
        const auto phone = Make("Phone", false), desktop = Make("Desktop", true), shared = Make("Shared", false);
        Engine::SceneObject& holder = Engine::CreateObject("ByPlatform");
        // The holder is inactive while its list is filled, so that the component is first enabled
        // with the complete list.
        holder.SetActive(false);
        holder.AddComponent<Korvane::ActivateObjectByPlatform>().list = {
            {Engine::PlatformKind::Phone, {phone, shared}}, {Engine::PlatformKind::Desktop, {desktop, shared}}};
        holder.SetActive(true);
        StepFrame();
        EXPECT_EQ(phone->ActiveSelf(), run.phoneShown) << Engine::Platform::KindName(run.platform);
        EXPECT_EQ(desktop->ActiveSelf(), run.desktopShown) << Engine::Platform::KindName(run.platform);
        EXPECT_EQ(shared->ActiveSelf(), run.sharedShown) << Engine::Platform::KindName(run.platform);
        // Removed at once, so that the holder of this case is gone before the next case changes
        // the platform.
        for (auto* object : {phone.Get(), desktop.Get(), shared.Get(), &holder})
            Engine::DestroyImmediate(*object);
    }
    Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
    Engine::DevelopmentRun::Set(false);
}

TEST_F(ActivationTest, IfAnyKindsFollowShownObjectsAndTreatAnEmptyListAsNone)
{
    const auto parent = Make("Parent", true);
    const auto watched = Make("Watched", true);
    watched->GetTransform().SetParent(&parent->GetTransform());
    // These starting states are the ones the four kinds must arrive at with empty lists: the
    // activating kinds keep a and c hidden, the deactivating kinds keep b and d shown.
    const auto a = Make("A", false), b = Make("B", true), c = Make("C", false), d = Make("D", true);
    Engine::SceneObject& holder = Engine::CreateObject("IfAny");
    holder.AddComponent<Korvane::ActivateObjectIfAnyActivated>().activateObjects = {a};
    holder.AddComponent<Korvane::DeactivateObjectIfAnyActivated>().deactivateObjects = {b};
    holder.AddComponent<Korvane::ActivateObjectIfAnyDeactivated>().activateObjects = {c};
    holder.AddComponent<Korvane::DeactivateObjectIfAnyDeactivated>().deactivateObjects = {d};
    StepFrame();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf());
    EXPECT_TRUE(d->ActiveSelf()) << "empty lists: none shown, none hidden";

    for (auto& kind : holder.GetComponents<Korvane::ActivateObjectIfAnyActivated>())
        kind->anyObjects = {watched};
    holder.GetComponent<Korvane::DeactivateObjectIfAnyActivated>()->anyObjects = {watched};
    holder.GetComponent<Korvane::ActivateObjectIfAnyDeactivated>()->anyObjects = {watched};
    holder.GetComponent<Korvane::DeactivateObjectIfAnyDeactivated>()->anyObjects = {watched};
    // The watched object is shown now. "Any activated" holds, so a appears and b goes; "any
    // deactivated" does not, so c and d stay as they were.
    StepFrame();
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf());
    EXPECT_TRUE(d->ActiveSelf());

    parent->SetActive(false);  // the watched object is active itself but no longer shown
    // All four results flip although the watched object's own flag is unchanged: the state that
    // counts includes the parents.
    StepFrame();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_FALSE(d->ActiveSelf());
}

TEST_F(ActivationTest, ACanvasDisablerWithoutACanvasSaysSoOnce)
{
    Engine::Testing::ExpectLoggedError("[DisableCanvasIfAnyObjectsActivated] Lonely, canvas is empty");
    Engine::CreateObject("Lonely").AddComponent<Korvane::DisableCanvasIfAnyObjectsActivated>();
    // Three frames go by because the message must come once, not once a frame.
    StepFrames(3);
}

TEST_F(ActivationTest, AToggleOnAtEnablingShowsTheDefaultForOneFrame)
{
    Engine::SceneObject& object = Engine::CreateObject("Toggle");
    object.SetActive(false);
    // The toggle is already on before the object is enabled, and set without a notification, so no
    // change event tells the other component about it.
    object.AddComponent<Engine::Toggle>().SetIsOnWithoutNotify(true);
    const auto off = Make("Off", false), on = Make("On", true);
    // The first object of the pair is shown while the toggle is off, the second while it is on.
    object.AddComponent<Korvane::ToggleActiveObject>().settings = {{off, on}};
    object.SetActive(true);
    // Read before any frame is stepped: enabling shows the off state first, and the real state
    // follows with the next frame.
    EXPECT_TRUE(off->ActiveSelf());
    EXPECT_FALSE(on->ActiveSelf());
    StepFrame();
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_TRUE(on->ActiveSelf());
    object.GetComponent<Engine::Toggle>()->SetIsOn(false);
    StepFrame();
    EXPECT_TRUE(off->ActiveSelf());
    EXPECT_FALSE(on->ActiveSelf());
}

}  // namespace
}  // namespace HelpersTest
