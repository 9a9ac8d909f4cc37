/*
 * Runs the event system set-up and the navigation switch against a live scene. SetUpEventSystem
 * finds or makes the scene's EventSystem, leaves it with the standard input module, switches its
 * navigation events off and raises the ready event. Enabled panels register in a static list that
 * switches navigation back on, so the order of set-up, panel creation and frame steps decides what
 * each check sees.
 */
#include "client/ui/framework/event_system_manager.h"
#include "client/ui/framework/on_enable_event_or_event_system_ready.h"
#include "client/ui/framework/ui_send_navigation_setup.h"
#include "engine/scene/find_objects.h"
#include "navigation_fixture.h"

#include <gtest/gtest.h>

namespace NavigationTest {

class EventSystemSetupTest : public NavigationFixture {
protected:
    Engine::SceneObject& MakePanel(const std::string& name)
    {
        Engine::SceneObject& panel = Engine::CreateObject(name);
        // The probe class is declared further down, which compiles because a member function's
        // body sees the whole class. The object is already active, so the panel counts as enabled
        // as soon as this returns.
        panel.AddComponent<UISendNavigationSetupProbe>();
        return panel;
    }

    /// Exposes the protected flag.
    class UISendNavigationSetupProbe : public Korvane::UISendNavigationSetup {
    public:
        bool CannotFind() const { return cannotFindEventSystem; }
    };
};

TEST_F(EventSystemSetupTest, ASceneWithoutOneGetsAnEventSystemWithTheStandardModuleAndNavigationOff)
{
    int ready = 0;
    // Added before the set-up because the announcement is raised inside that call, with no frame
    // in between.
    Korvane::EventSystemManager::onEventSystemReady().AddListener(*canvas, [&] { ++ready; });
    Korvane::EventSystemManager::SetUpEventSystem();

    const auto systems = Engine::FindObjectsOfType<Engine::EventSystem>();
    // An assertion rather than an expectation, since the lines below index the first element.
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0]->Owner().Name(), "EventSystem");
    EXPECT_EQ(Korvane::EventSystemManager::CurrentEventSystem(), systems[0]);
    EXPECT_TRUE(systems[0]->GetComponent<Engine::StandardInputModule>());
    EXPECT_FALSE(systems[0]->SendNavigationEvents());
    EXPECT_EQ(ready, 1);

    // A second set-up finds the same one rather than making another.
    Korvane::EventSystemManager::SetUpEventSystem();
    EXPECT_EQ(Engine::FindObjectsOfType<Engine::EventSystem>().size(), 1u);
    // The announcement is repeated even though nothing was created, so listeners must cope with
    // hearing it more than once.
    EXPECT_EQ(ready, 2);
}

TEST_F(EventSystemSetupTest, TheTouchOnlyModuleIsReplacedByTheStandardOne)
{
    Engine::SceneObject& object = Engine::CreateObject("Existing");
    object.AddComponent<Engine::EventSystem>();
    object.AddComponent<Engine::TouchInputModule>();
    Korvane::EventSystemManager::SetUpEventSystem();
    EXPECT_FALSE(object.GetComponent<Engine::TouchInputModule>());
    // Counting by the base type shows that the touch module was swapped out, not merely joined by
    // a second module. No frame is stepped, so the removal has to take effect at once.
    EXPECT_EQ(object.GetComponents<Engine::BaseInputModule>().size(), 1u);
    EXPECT_TRUE(object.GetComponent<Engine::StandardInputModule>());
}

TEST_F(EventSystemSetupTest, ASceneLoadRunsTheSetUpOnTheManagersObject)
{
    Engine::SceneObject& instance = Engine::CreateObject("GameInstance");
    instance.AddComponent<Korvane::EventSystemManager>();
    Engine::SceneManager::KeepAcrossLoads(instance);
    Engine::SceneManager::CreateScene("Next");
    // The load notification is raised by hand and no scene file is read. The test never calls
    // SetUpEventSystem itself, so a current system afterwards can only come from the manager's own
    // listener.
    Engine::SceneManager::SceneLoaded().Invoke(Engine::SceneManager::ActiveScene(), Engine::LoadSceneMode::Single);
    EXPECT_TRUE(Korvane::EventSystemManager::CurrentEventSystem());
    instance.GetComponent<Korvane::EventSystemManager>()->SetEnabled(false);
    // Set-up would switch this off again, so the flag surviving the second notification proves
    // that the disabled manager did nothing.
    Korvane::EventSystemManager::CurrentEventSystem()->SetSendNavigationEvents(true);
    Engine::SceneManager::SceneLoaded().Invoke(Engine::SceneManager::ActiveScene(), Engine::LoadSceneMode::Single);
    EXPECT_TRUE(Korvane::EventSystemManager::CurrentEventSystem()->SendNavigationEvents()) << "disabled: no set-up";
}

TEST_F(EventSystemSetupTest, NavigationIsOnWhileANavigablePanelIsEnabled)
{
    Korvane::EventSystemManager::SetUpEventSystem();
    const auto system = Korvane::EventSystemManager::CurrentEventSystem();
    Engine::SceneObject& first = MakePanel("First");
    Engine::SceneObject& second = MakePanel("Second");
    EXPECT_TRUE(system->SendNavigationEvents());
    EXPECT_EQ(Korvane::UISendNavigationSetup::EnabledComponents().size(), 2u);

    // One of the two panels remains in the list, so the switch stays on; only the last one to
    // leave turns it off.
    first.SetActive(false);
    EXPECT_TRUE(system->SendNavigationEvents());
    second.SetActive(false);
    EXPECT_FALSE(system->SendNavigationEvents());
    EXPECT_FALSE(Korvane::UISendNavigationSetup::IsBlockController());

    // Two on one object are listed twice: disabling one leaves navigation on.
    Engine::SceneObject& twice = MakePanel("Twice");
    auto& extra = twice.AddComponent<UISendNavigationSetupProbe>();
    EXPECT_EQ(Korvane::UISendNavigationSetup::EnabledComponents().size(), 2u);
    extra.SetEnabled(false);
    EXPECT_TRUE(system->SendNavigationEvents());
    EXPECT_TRUE(Korvane::UISendNavigationSetup::IsBlockController());

    // A set-up after a scene load switches navigation off until a panel updates again.
    Korvane::EventSystemManager::SetUpEventSystem();
    EXPECT_FALSE(system->SendNavigationEvents());
    twice.GetComponent<Korvane::UISendNavigationSetup>()->UpdateSendNavigationEvents();
    EXPECT_TRUE(system->SendNavigationEvents());
}

TEST_F(EventSystemSetupTest, DestroyedPanelsAreDroppedAndAMissingSystemIsRetriedEveryFrame)
{
    Engine::SceneObject& early = MakePanel("Early");
    // The lookup goes by the base type, and the downcast holds because MakePanel added a probe.
    auto* probe = static_cast<UISendNavigationSetupProbe*>(early.GetComponent<Korvane::UISendNavigationSetup>().Get());
    EXPECT_TRUE(probe->CannotFind());

    Korvane::EventSystemManager::SetUpEventSystem();
    const auto system = Korvane::EventSystemManager::CurrentEventSystem();
    // The panel was enabled before any system existed and does not react to the set-up itself; its
    // next frame update applies the switch.
    EXPECT_FALSE(system->SendNavigationEvents());
    StepFrame();
    EXPECT_TRUE(system->SendNavigationEvents()) << "the flag keeps the switch applied every frame";

    Engine::SceneObject& doomed = MakePanel("Doomed");
    // Both leave the list during the destroy calls, so the checks follow without a frame step.
    Engine::DestroyImmediate(early);
    Engine::DestroyImmediate(doomed);
    EXPECT_EQ(Korvane::UISendNavigationSetup::EnabledComponents().size(), 0u);
    EXPECT_FALSE(system->SendNavigationEvents());
}

TEST_F(EventSystemSetupTest, TheReadyAnnouncementRaisesTheOnEnableEventAgain)
{
    Engine::SceneObject& object = Engine::CreateObject("Screen");
    // Kept inactive while the delay and the listener are set, so that enabling it later starts
    // with both in place.
    object.SetActive(false);
    auto& trigger = object.AddComponent<Korvane::OnEnableEventOrEventSystemReady>();
    trigger.delay = 0.5f;
    int raised = 0;
    trigger.onEnable.AddListener(*canvas, [&] { ++raised; });
    object.SetActive(true);
    EXPECT_EQ(raised, 0) << "the base waits for its delay";
    Korvane::EventSystemManager::SetUpEventSystem();
    EXPECT_EQ(raised, 1) << "the announcement fires at once";
    // Forty frames must together cover the 0.5 second delay, so a step of at least 12.5 ms is
    // needed.
    StepFrames(40);
    EXPECT_EQ(raised, 2) << "and the delayed raise still comes";
    object.SetActive(false);
    // An inactive object ignores the announcement, so the count stays at two.
    Korvane::EventSystemManager::SetUpEventSystem();
    EXPECT_EQ(raised, 2);
}

}  // namespace NavigationTest
