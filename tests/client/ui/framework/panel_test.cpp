/*
 * Exercises the panel framework on a test canvas: the close stack, the back history, tabs, groups,
 * key and button togglers, visibility followers and the timer. Most tests build visible panels,
 * connect a controlling component to them, act through simulated keys and clicks or direct calls,
 * and then read the panels' visibility. Components that need their references at activation are
 * filled in on an inactive object and switched on afterwards. The input axes and the stack's
 * entries are reached through static functions rather than through a scene object, so the fixture
 * removes its axes after each test, and one test checks that a new stack manager clears the
 * entries.
 */
#include "canvas_fixture.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_group.h"
#include "client/ui/framework/ui_history.h"
#include "client/ui/framework/ui_stack.h"
#include "client/ui/framework/ui_tab_manager.h"
#include "client/ui/framework/ui_timer.h"
#include "client/ui/framework/ui_toggler.h"
#include "engine/base/describe.h"
#include "engine/input/input_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

#include <gtest/gtest.h>

namespace ScreenTest {

// Adds nothing to UIBase, so the showing and hiding seen in these tests is the base class's own.
class TestPanel final : public Korvane::UIBase {};

class PanelTest : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // The first element spells out std::pair so that the list's element type can be deduced;
        // the plain braces after it then convert to that type.
        for (const auto& [name, key] : {std::pair{"CloseUI", "escape"}, {"TabLeft", "q"}, {"TabRight", "e"}}) {
            Engine::InputAxis axis;
            axis.name = name;
            axis.positiveButton = key;
            Engine::Input::AddAxis(axis);
        }
    }
    void TearDown() override
    {
        // The axes belong to Engine::Input and not to an object of the test scene, so they are
        // removed by the same names that SetUp registered.
        for (const char* name : {"CloseUI", "TabLeft", "TabRight"})
            Engine::Input::RemoveAxis(name);
        CanvasFixture::TearDown();
    }

    /// A panel on an object of its own; `build` runs while the object is still inactive.
    template <class T = TestPanel, class F>
    T& Panel(const std::string& name, const F& build)
    {
        Engine::RectTransform& rect = Rect(name, {100, 100});
        rect.Owner().SetActive(false);
        T& panel = rect.Owner().AddComponent<T>();
        build(panel);
        // Activation comes last, so code that runs when the panel is enabled finds the fields
        // `build` has filled in, such as the tab list or a group's members.
        rect.Owner().SetActive(true);
        return panel;
    }
    TestPanel& Panel(const std::string& name)
    {
        // A panel made this way is visible on return, which is why tests hide the ones that should
        // start closed.
        return Panel(name, [](TestPanel&) {});
    }
    static Engine::Ref<Korvane::UIBase> RefOf(Korvane::UIBase& panel) { return Engine::Ref<Korvane::UIBase>(panel); }
};

TEST_F(PanelTest, CloseButtonHidesTheTopLivePanelOnePerPress)
{
    Engine::CreateObject("Stack").AddComponent<Korvane::UIStackManager>();
    ui.PressKey(Engine::KeyCode::Escape);
    EXPECT_TRUE(Korvane::UIStackManager::Entries().empty()) << "a press on an empty stack does nothing";

    std::vector<TestPanel*> panels;
    // Each entry component puts its panel on the stack, so the order of creation makes Craft the
    // top and Bag the bottom.
    for (const char* name : {"Bag", "Map", "Craft"})
        panels.push_back(&Panel(name, [](TestPanel& panel) { panel.Owner().AddComponent<Korvane::UIStackEntry>(); }));
    ASSERT_EQ(Korvane::UIStackManager::Entries().size(), 3u);
    // Only Craft's entry component is destroyed, not the panel. The next press has to pass over
    // the dead entry and close Map, while Craft, no longer managed by the stack, stays visible.
    Engine::Destroy(*panels[2]->Owner().GetComponent<Korvane::UIStackEntry>());
    StepFrame();
    ui.PressKey(Engine::KeyCode::Escape);
    EXPECT_FALSE(panels[1]->IsVisible()) << "the destroyed top entry is skipped within the same press";
    EXPECT_TRUE(panels[0]->IsVisible());
    EXPECT_TRUE(panels[2]->IsVisible());

    // Hiding a panel directly leaves its entry on the stack, and showing it adds another. The
    // first press below takes the newer entry and hides Bag; the second takes the older one and
    // finds Bag already hidden.
    panels[0]->Hide();
    panels[0]->Show();
    EXPECT_EQ(Korvane::UIStackManager::Entries().size(), 2u) << "shown again: on the stack twice";
    ui.PressKey(Engine::KeyCode::Escape);
    EXPECT_FALSE(panels[0]->IsVisible());
    ui.PressKey(Engine::KeyCode::Escape);
    EXPECT_FALSE(panels[0]->IsVisible()) << "the older entry of a hidden panel closes nothing visible";
    EXPECT_TRUE(Korvane::UIStackManager::Entries().empty());

    // Map's entry was used up when the key closed it, so showing it again gives one entry, not
    // two.
    panels[1]->Show();
    ASSERT_EQ(Korvane::UIStackManager::Entries().size(), 1u);
    Engine::CreateObject("Next scene's stack").AddComponent<Korvane::UIStackManager>();
    EXPECT_TRUE(Korvane::UIStackManager::Entries().empty()) << "a new stack manager starts empty";
}

TEST_F(PanelTest, HistoryGoesBackToThePreviousPanelAndFinallyToTheFirst)
{
    TestPanel& home = Panel("Home");
    TestPanel& shop = Panel("Shop");
    TestPanel& item = Panel("Item");
    // Panels start visible, so the two later pages are hidden to leave only the first one open.
    shop.Hide();
    item.Hide();
    auto& history = Engine::CreateObject("History").AddComponent<Korvane::UIHistory>();
    history.firstUI = RefOf(home);
    std::vector<std::pair<std::string, bool>> backs;
    // Inside these listeners the parameter `ui` hides the fixture's input driver of the same name.
    history.onBack.AddListener(
        history, [&](Engine::Ref<Korvane::UIBase> ui, bool first) { backs.emplace_back(ui->Owner().Name(), first); });
    std::vector<std::string> nexts;
    history.onNext.AddListener(history, [&](Engine::Ref<Korvane::UIBase> ui) { nexts.push_back(ui->Owner().Name()); });

    // An empty reference is ignored: no panel changes and onNext is not raised.
    history.Next({});
    EXPECT_TRUE(nexts.empty());
    history.Next(RefOf(shop));
    // Home was never passed to Next; it is closed because firstUI names it as the panel below the
    // history.
    EXPECT_FALSE(home.IsVisible());
    history.Next(RefOf(item));
    EXPECT_FALSE(shop.IsVisible());
    EXPECT_TRUE(item.IsVisible());
    history.Back();
    EXPECT_TRUE(shop.IsVisible());
    EXPECT_FALSE(item.IsVisible());
    history.Back();
    EXPECT_TRUE(home.IsVisible());
    history.Back();
    EXPECT_EQ(nexts, (std::vector<std::string>{"Shop", "Item"}));
    // The flag tells whether the panel reached is the first one. Item to Shop gives false, Shop to
    // Home gives true, and the third Back, with nothing left to leave, still reports Home with
    // true.
    EXPECT_EQ(backs, (std::vector<std::pair<std::string, bool>>{{"Shop", false}, {"Home", true}, {"Home", true}}));

    history.Next(RefOf(shop));
    history.Next(RefOf(item));
    history.ClearHistory();
    EXPECT_TRUE(home.IsVisible());
    EXPECT_FALSE(shop.IsVisible());
    EXPECT_FALSE(item.IsVisible());
    EXPECT_TRUE(history.Stack().empty());
    EXPECT_EQ(backs.size(), 3u) << "clearing raises nothing";
}

TEST_F(PanelTest, TabsWrapBothWaysAndEveryShowOpensTheFirstTab)
{
    std::vector<TestPanel*> contents;
    std::vector<Engine::Toggle*> toggles;
    for (int i = 0; i < 5; ++i) {
        contents.push_back(&Panel("Page" + std::to_string(i)));
        // The tabs stand at x = -200, -140, -80, -20 and 40. Being 40 wide they leave gaps of 20,
        // so a click at the centre of one cannot land on its neighbour.
        toggles.push_back(&Box("Tab" + std::to_string(i), {40, 40}, {-200.0f + 60.0f * i, 300})
                               .Owner()
                               .AddComponent<Engine::Toggle>());
    }
    // The five pages are all visible until this point; activating the manager must reduce them to
    // the first, which the first shownTab call confirms.
    auto& tabs = Panel<Korvane::UITabManager>("Tabs", [&](Korvane::UITabManager& manager) {
        manager.Owner().AddComponent<Engine::ToggleGroup>();
        for (int i = 0; i < 5; ++i)
            manager.tabs.push_back({RefOf(*contents[i]), Engine::Ref<Engine::Toggle>(*toggles[i])});
    });
    // Gives the index of the visible page, or -1 when none is. Every call also checks that no
    // second page is visible and that each toggle agrees with its page, so comparing the index
    // covers the whole tab state.
    const auto shownTab = [&] {
        int shown = -1;
        for (int i = 0; i < 5; ++i) {
            if (contents[i]->IsVisible()) {
                EXPECT_EQ(shown, -1) << "one page at a time";
                shown = i;
            }
            EXPECT_EQ(toggles[i]->IsOn(), contents[i]->IsVisible()) << i;
        }
        return shown;
    };
    EXPECT_EQ(shownTab(), 0);
    ui.PressKey(Engine::KeyCode::Q);
    EXPECT_EQ(shownTab(), 4) << "left from the first reaches the last";
    ui.PressKey(Engine::KeyCode::E);
    EXPECT_EQ(shownTab(), 0) << "right from the last reaches the first";
    // An index out of range goes to the opposite end and is not taken modulo the count. With five
    // tabs, -3 gives 4 where modulo would give 2, and 9 gives 0 where modulo would give 4.
    tabs.ShowTab(-3, false);
    EXPECT_EQ(shownTab(), 4);
    tabs.ShowTab(9, true);
    EXPECT_EQ(shownTab(), 0);
    ui.Click(Engine::Testing::UIDriver::CenterOf(toggles[2]->Owner()));
    EXPECT_EQ(shownTab(), 2) << "a click on a tab opens it";
    // The page shown is 2 while the index stays at 0 from the last ShowTab, so currentTabIndex
    // cannot be read as the page on screen after a click.
    EXPECT_EQ(tabs.currentTabIndex, 0) << "only stepping and ShowTab move the index";
    tabs.Hide();
    tabs.Show();
    EXPECT_EQ(shownTab(), 0);
}

TEST_F(PanelTest, GroupsShowTogetherAndRadioGroupsShowOne)
{
    TestPanel& a = Panel("A");
    TestPanel& b = Panel("B");
    auto& group = Panel<Korvane::UIGroup>("Group", [&](Korvane::UIGroup& g) { g.subSet = {RefOf(a), RefOf(b)}; });
    group.Hide();
    EXPECT_FALSE(a.IsVisible());
    EXPECT_FALSE(b.IsVisible());
    // B is shown on its own while the group stays hidden, so the second Hide changes nothing for
    // the group itself but still has to reach its members.
    b.Show();
    group.Hide();
    EXPECT_FALSE(b.IsVisible()) << "members follow even when the group already is hidden";
    group.Show();
    EXPECT_TRUE(a.IsVisible() && b.IsVisible());

    auto& radio = Engine::CreateObject("Radio");
    radio.SetActive(false);
    // The members are assigned while the object is inactive, so they are in place when activation
    // connects the radio group to them.
    radio.AddComponent<Korvane::UIToggleGroup>().uis = {RefOf(a), RefOf(b)};
    radio.SetActive(true);
    // A is visible already; hiding it first makes the following Show a real change, which is what
    // the radio group reacts to by closing B.
    a.Hide();
    a.Show();
    EXPECT_FALSE(b.IsVisible());
    b.Show();
    EXPECT_FALSE(a.IsVisible());
    // B is visible and A hidden at this point, so showing A with the radio group off leaves both
    // visible.
    radio.SetActive(false);
    a.Show();
    EXPECT_TRUE(b.IsVisible()) << "a disabled radio group leaves the panels alone";
}

TEST_F(PanelTest, TogglerIgnoresKeysWhileAFieldHasTheFocus)
{
    TestPanel& bag = Panel("Bag");
    auto& toggler = Engine::CreateObject("Toggler").AddComponent<Korvane::UIToggler>();
    // The toggler is already active here, so its panel and key are set before the first press
    // rather than before activation.
    toggler.ui = RefOf(bag);
    toggler.keyCode = Engine::KeyCode::I;
    ui.PressKey(Engine::KeyCode::I);
    EXPECT_FALSE(bag.IsVisible());
    ui.PressKey(Engine::KeyCode::I);
    EXPECT_TRUE(bag.IsVisible());

    Engine::RectTransform& fieldRect = Box("Field", {300, 40}, {0, -200});
    auto& field = fieldRect.Owner().AddComponent<Engine::InputField>();
    Engine::RectTransform& text = Rect("Text", {300, 40}, {}, &fieldRect);
    field.SetTextComponent(Engine::Ref<Engine::TextGraphic>(text.Owner().AddComponent<Engine::Text>()));
    ui.Click(Engine::Testing::UIDriver::CenterOf(fieldRect.Owner()));
    ASSERT_TRUE(field.IsFocused());
    // The key press and the typed character are sent separately. The toggler has to ignore the
    // first, and the field's text shows that only the second added a letter.
    ui.PressKey(Engine::KeyCode::I);
    ui.Type("i");
    EXPECT_TRUE(bag.IsVisible()) << "typing into the field does not toggle";
    EXPECT_EQ(field.Text(), "i");
}

TEST_F(PanelTest, ShowAndHideButtonsWorkThePanelUntilTheyAreDestroyed)
{
    TestPanel& bag = Panel("Bag");
    Engine::RectTransform& showRect = Box("Show", {80, 40}, {-100, -250});
    Engine::RectTransform& hideRect = Box("Hide", {80, 40}, {100, -250});
    auto& show = showRect.Owner().AddComponent<Engine::Button>();
    auto& hide = hideRect.Owner().AddComponent<Engine::Button>();
    Engine::SceneObject& buttons = Engine::CreateObject("Buttons");
    // Kept inactive until the panel and both buttons are assigned, so the component has them when
    // it attaches its listeners.
    buttons.SetActive(false);
    auto& wiring = buttons.AddComponent<Korvane::UIShowHideButtons>();
    wiring.ui = RefOf(bag);
    wiring.btnShow = Engine::Ref<Engine::Button>(show);
    wiring.btnHide = Engine::Ref<Engine::Button>(hide);
    buttons.SetActive(true);
    StepFrame();

    ui.Click("Hide");
    EXPECT_FALSE(bag.IsVisible());
    ui.Click("Show");
    EXPECT_TRUE(bag.IsVisible());
    // Only the wiring object is destroyed. The two buttons remain clickable, so the last click
    // reaches Hide and finds no listener.
    Engine::Destroy(buttons);
    StepFrame();
    ui.Click("Hide");
    EXPECT_TRUE(bag.IsVisible()) << "the listeners go with the component";
    EXPECT_EQ(show.onClick.ListenerCount() + hide.onClick.ListenerCount(), 0u);
}

TEST_F(PanelTest, VisibleFollowShowsPanelsWhileAnyConditionIs)
{
    TestPanel& condition = Panel("Condition");
    TestPanel& follower = Panel("Follower");
    auto& follow = Engine::CreateObject("Follow").AddComponent<Korvane::UIVisibleFollowShownUIs>();
    follow.showingUIs = {RefOf(follower)};
    // The follower is updated once per frame and not when a panel changes, so every change here is
    // followed by a step before it is checked.
    StepFrame();
    EXPECT_FALSE(follower.IsVisible()) << "no conditions: hidden";
    follow.conditionUIs = {RefOf(condition)};
    StepFrame();
    EXPECT_TRUE(follower.IsVisible());
    condition.Hide();
    StepFrame();
    EXPECT_FALSE(follower.IsVisible());
}

TEST_F(PanelTest, TimerWritesTwoDigitPartsAndTheCombinedText)
{
    std::vector<Korvane::TextWrapper*> labels;
    for (const char* name : {"H", "M", "S", "C", "All"}) {
        Engine::RectTransform& rect = Rect(name, {80, 30});
        // The Text is added first so that the wrapper finds it on its object. The labels keep the
        // order hours, minutes, seconds, hundredths, combined, and the indices below depend on it.
        rect.Owner().AddComponent<Engine::Text>();
        labels.push_back(&rect.Owner().AddComponent<Korvane::TextWrapper>());
    }
    Engine::SceneObject& object = Engine::CreateObject("Timer");
    auto& timer = object.AddComponent<Korvane::UITimer>();
    timer.textHours = Engine::Ref<Korvane::TextWrapper>(*labels[0]);
    timer.textMinutes = Engine::Ref<Korvane::TextWrapper>(*labels[1]);
    timer.textSeconds = Engine::Ref<Korvane::TextWrapper>(*labels[2]);
    timer.textMilliseconds = Engine::Ref<Korvane::TextWrapper>(*labels[3]);
    timer.textAll = Engine::Ref<Korvane::TextWrapper>(*labels[4]);
    struct Case {
        float seconds;
        const char* all;
        const char* hundredths;
    };
    // 3725.5 s is 3600 + 120 + 5.5, so one hour, two minutes and 5.50 s.
    for (const Case& c :
         {Case{3725.5f, "01:02:05.50", "50"}, Case{0.996f, "00:00:00.100", "100"}, Case{59.0f, "00:00:59.00", "00"}}) {
        timer.UpdateTime(c.seconds);
        EXPECT_EQ(labels[4]->Text(), c.all);
        EXPECT_EQ(labels[3]->Text(), c.hundredths);
    }
    // The labels keep the last case, 59 s, so the hours are back at 00 after the 01 of the first
    // case.
    EXPECT_EQ(labels[0]->Text(), "00");
    // The labels are objects of their own and not children of the timer, so the timer must switch
    // them itself. Reading ActiveSelf shows that their own flag changed.
    object.SetActive(false);
    EXPECT_FALSE(labels[0]->Owner().ActiveSelf()) << "labels hide with the timer";
    object.SetActive(true);
    EXPECT_TRUE(labels[4]->Owner().ActiveSelf());
}

}  // namespace ScreenTest

DESCRIBE(ScreenTest::TestPanel, Korvane::UIBase);
