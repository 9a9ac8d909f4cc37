/*
 * Pins down how a data-bound UI entry refreshes: the order of its steps, how data travels on to
 * its clones, when the timed refresh is due, and how selection shows on screen. The views write
 * lines to a shared log as they run and keep counters, and the tests read both. Creation and
 * enabling can leave lines behind too, so the log is cleared just before the action under test.
 * Time is advanced by explicit frame steps, which makes the timed checks exact.
 */
#include "client/ui/framework/ui_selection_entry_decorators.h"
#include "engine/ui/image_graphic.h"
#include "framework_fixture.h"
#include "game/instance/language_controls.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace FrameworkTest {
namespace {

using Strings = std::vector<std::string>;

class UISelectionEntryTest : public FrameworkFixture {
protected:
    // Makes the view switched off and labels it before switching it on, so lines logged while
    // enabling already carry the label. With active false the caller can add listeners or
    // decorators before the first enable.
    RecordView& View(const std::string& label, bool active = true)
    {
        RecordView& view = Make<RecordView>(label, false);
        view.label = label;
        if (active)
            view.Owner().SetActive(true);
        return view;
    }
    static int Count(const std::string& line) { return static_cast<int>(std::count(Log().begin(), Log().end(), line)); }
};

TEST_F(UISelectionEntryTest, FullRefreshRunsItsStepsInOrderThroughTheCloneChain)
{
    RecordView& a = View("A");
    RecordView& b = View("B");
    RecordView& c = View("C");
    // The null after B is an empty slot: the refresh has to pass over it and still finish A's own
    // callback and hook.
    a.clones = {Engine::Ref<Korvane::UISelectionEntry<TestRecord>>(b), nullptr};
    b.clones = {Engine::Ref<Korvane::UISelectionEntry<TestRecord>>(c)};
    a.onUpdateData.AddListener(a, [](const TestRecord& record) { Log().push_back("A:onUpdateData " + record.name); });
    Log().clear();

    a.SetData(TestRecord{1, "axe"});
    // An entry runs its own two updates before handing the record on, so these go A, B, C. The
    // hooks come as the calls return, C first, and A's listener waits until its clones are done.
    const Strings expected{"A:UpdateData axe",   "A:UpdateUI",       "B:UpdateData axe",  "B:UpdateUI",
                           "C:UpdateData axe",   "C:UpdateUI",       "C:hook UpdateData", "B:hook UpdateData",
                           "A:onUpdateData axe", "A:hook UpdateData"};
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(c.Data().name, "axe");

    // The same value again refreshes again.
    Log().clear();
    a.SetData(a.Data());
    EXPECT_EQ(Log().size(), expected.size());
}

// A clone cycle (A -> B -> A, and A -> A) must not refresh without end: an entry whose refresh is running is not
// copied into again.
TEST_F(UISelectionEntryTest, ACloneCycleRefreshesEachEntryOnce)
{
    RecordView& a = View("A");
    RecordView& b = View("B");
    using EntryRef = Engine::Ref<Korvane::UISelectionEntry<TestRecord>>;
    // A lists B and itself, B lists A. From A the record reaches B; B's way back and A's link to
    // itself both meet a refresh still running and stop there.
    a.clones = {EntryRef(b), EntryRef(a)};
    b.clones = {EntryRef(a)};
    Log().clear();

    a.SetData(TestRecord{2, "bow"});
    EXPECT_EQ(Count("A:UpdateData bow"), 1);
    EXPECT_EQ(Count("B:UpdateData bow"), 1);
    EXPECT_EQ(b.Data().name, "bow");

    // Starting from the other side, and again afterwards: the guard does not stick.
    Log().clear();
    // Now the record enters at B, so A has to accept one again. A guard left set by the first
    // round would leave A at "bow".
    b.SetData(TestRecord{3, "cap"});
    EXPECT_EQ(Count("A:UpdateData cap"), 1);
    EXPECT_EQ(Count("B:UpdateData cap"), 1);
    EXPECT_EQ(a.Data().name, "cap");
}

TEST_F(UISelectionEntryTest, PeriodicRefreshFollowsTheRepeatRateOnTheClock)
{
    RecordView& view = View("V", false);
    int callbacks = 0;
    // Attached while the view is still off, so the zero below proves that enabling skips the
    // callback and not that the listener came late.
    view.onUpdateUI.AddListener(view, [&] { ++callbacks; });
    view.Owner().SetActive(true);
    // Enabling runs UpdateUI once directly, without the callback or the hook.
    EXPECT_EQ(view.updateUICount, 1);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Count("V:hook UpdateUI"), 0);

    // Due at the first frame, whatever its length, then every 0.5 s; a step that reaches exactly 0 counts.
    StepFrame(0.001);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Count("V:hook UpdateUI"), 1);
    StepFrame(0.25);
    EXPECT_EQ(callbacks, 1);
    StepFrame(0.25);
    EXPECT_EQ(callbacks, 2);
    // Four steps of 0.125 make exactly 0.5, without rounding in binary floating point, so one more
    // refresh falls on the last step.
    StepFrames(4, 0.125);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(view.updateUICount, 4);

    // Disabling resets the countdown: the next enable runs UpdateUI directly and again at the next frame.
    view.SetEnabled(false);
    StepFrame(1.0);
    EXPECT_EQ(callbacks, 3);
    view.SetEnabled(true);
    EXPECT_EQ(view.updateUICount, 5);
    StepFrame(0.01);
    EXPECT_EQ(callbacks, 4);

    // A rate of 0 or below refreshes every frame, once the running countdown is spent.
    view.updateUIRepeatRate = 0.0f;
    // The refresh just before set the countdown to 0.5 with the old rate, so these two frames
    // bring a single callback, the fifth. With the rate at 0 each of the three short frames then
    // brings one, which makes eight.
    StepFrames(2, 0.25);
    EXPECT_EQ(callbacks, 5);
    StepFrames(3, 0.01);
    EXPECT_EQ(callbacks, 8);
    EXPECT_EQ(view.updateDataCount, 0) << "the periodic refresh never runs UpdateData";
}

TEST_F(UISelectionEntryTest, UntypedDataIsCheckedAndCopied)
{
    RecordView& view = View("V");
    view.SetData(TestRecord{4, "rope"});
    const int refreshes = view.updateDataCount;
    // An empty value and one of a foreign type are dropped without an error and without a refresh.
    view.SetData(std::any());
    view.SetData(std::any(42));
    EXPECT_EQ(view.updateDataCount, refreshes);
    view.SetData(std::any(TestRecord{5, "net"}));
    EXPECT_EQ(view.Data().name, "net");

    std::any copy = view.GetData();
    std::any_cast<TestRecord&>(copy).name = "changed";
    EXPECT_EQ(view.Data().name, "net");

    ThingView& things = Make<ThingView>("Things");
    const Engine::Ref<SharedThing> thing = Engine::MakeShared<SharedThing>();
    things.SetData(std::any(Engine::Ref<SharedThing>()));
    things.SetData(std::any(Engine::Ref<Engine::Object>(Engine::MakeShared<OtherThing>())));
    EXPECT_EQ(things.updateDataCount, 0) << "an empty or foreign reference is ignored";
    // A reference to the base type is accepted when the object behind it is of the view's own
    // type, so the check looks at the object and not at the declared type.
    things.SetData(std::any(Engine::Ref<Engine::Object>(thing)));
    EXPECT_EQ(things.Data(), thing);
    // any_cast wants the exact stored type, so this also shows that GetData wraps the view's own
    // reference type and not the base one.
    EXPECT_EQ(std::any_cast<Engine::Ref<SharedThing>>(things.GetData()), thing);
    // Through the interface, as the language switch does.
    Engine::Ref<Korvane::IUISelectionEntry> face = things.Owner().GetComponent<Korvane::IUISelectionEntry>();
    ASSERT_TRUE(face);
    face->ForceUpdate();
    EXPECT_EQ(things.updateDataCount, 2);
}

TEST_F(UISelectionEntryTest, SelectedObjectFollowsTheFlagAndDestructionEmptiesClones)
{
    RecordView& view = View("V", false);
    Engine::SceneObject& marker = Engine::CreateObject("Marker");
    view.objectSelected = Engine::Ref<Engine::SceneObject>(marker);
    RecordView& clone = View("C");
    view.clones = {Engine::Ref<Korvane::UISelectionEntry<TestRecord>>(clone)};
    // Selected before its creation step: ends unselected once created.
    view.Select();
    view.Owner().SetActive(true);
    EXPECT_FALSE(view.IsSelected());
    EXPECT_FALSE(marker.ActiveSelf());
    view.Select();
    EXPECT_TRUE(marker.ActiveSelf());
    view.Deselect();
    EXPECT_FALSE(marker.ActiveSelf());

    Engine::DestroyImmediate(view.Owner());
    StepFrame();
    EXPECT_EQ(clone.updateDataCount, 0);
}

TEST_F(UISelectionEntryTest, DecoratorsShowTheStateFromTheFrameAfterItChanges)
{
    RecordView& view = View("V", false);
    Engine::SceneObject& normal = Engine::CreateObject("Normal");
    Engine::SceneObject& chosen = Engine::CreateObject("Chosen");
    auto& objects = view.Owner().AddComponent<Korvane::UISelectionEntryActiveObject>();
    // A pair names the object for the unselected state first and the one for the selected state
    // second; the colours below follow the same order.
    objects.settings = {{Engine::Ref<Engine::SceneObject>(normal), Engine::Ref<Engine::SceneObject>(chosen)},
                        {}};  // a setting with nothing to switch is skipped
    auto& colors = view.Owner().AddComponent<Korvane::UISelectionEntryGraphicColors>();
    Engine::SceneObject& imageObject = Engine::CreateObject("Image");
    auto& image = imageObject.AddComponent<Engine::ImageGraphic>();
    colors.settings = {{Engine::Ref<Engine::Graphic>(image), glm::vec4(0.2f), glm::vec4(0.9f)}};
    view.Owner().SetActive(true);
    view.Select();
    EXPECT_TRUE(normal.ActiveSelf()) << "enabling shows the unselected state";
    EXPECT_FALSE(chosen.ActiveSelf());
    EXPECT_EQ(image.Color(), glm::vec4(0.2f));
    StepFrame();
    EXPECT_FALSE(normal.ActiveSelf());
    EXPECT_TRUE(chosen.ActiveSelf());
    EXPECT_EQ(image.Color(), glm::vec4(0.9f));

    // Between changes the decorator leaves what it switched alone.
    chosen.SetActive(false);
    // Switched off by hand while the view stays selected. A decorator that wrote its state every
    // frame would turn it back on here.
    StepFrame();
    EXPECT_FALSE(chosen.ActiveSelf());
    view.Deselect();
    StepFrame();
    EXPECT_TRUE(normal.ActiveSelf());
    EXPECT_EQ(image.Color(), glm::vec4(0.2f));
}

TEST_F(UISelectionEntryTest, TheLanguageSwitchRefreshesVisibleViewsOnly)
{
    RecordView& shown = View("Shown");
    RecordView& hidden = View("Hidden");
    hidden.Hide();
    const int shownBefore = shown.updateDataCount;
    const int hiddenBefore = hidden.updateDataCount;
    // The name matches no language, yet the refresh still runs, so the test depends on no
    // particular language data.
    Korvane::LanguageControls::ChangeLanguageAndRefresh("no such language");
    EXPECT_EQ(shown.updateDataCount, shownBefore + 1);
    EXPECT_EQ(hidden.updateDataCount, hiddenBefore);
}

}  // namespace
}  // namespace FrameworkTest
