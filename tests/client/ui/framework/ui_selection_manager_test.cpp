/*
 * Exercises the manager that lists entries and decides which of them are selected, under its
 * single, toggle and multiple modes. The fixture listens to the manager's events and logs them,
 * the entry events together with a snapshot of the flags and of SelectedUI, so the log shows what
 * a listener can read at that moment. Tests make entries, add them, then select by click, index or
 * reference. An entry's selected flag and the manager's SelectedUI are separate state, and several
 * tests pin down where the two part.
 */
#include "framework_fixture.h"

#include <gtest/gtest.h>

namespace FrameworkTest {
namespace {

using Korvane::UISelectionMode;
using Strings = std::vector<std::string>;

class UISelectionManagerTest : public FrameworkFixture {
protected:
    // Sets the mode and attaches the listeners before an entry is added. The manager member is
    // pointed at the newest one, and Note and Flags read through it, so after a second call they
    // no longer describe the first manager.
    RecordManager& MakeManager(UISelectionMode mode)
    {
        RecordManager& made = Make<RecordManager>("Manager");
        made.selectionMode = mode;
        made.eventOnSelect.AddListener(made, [this](const Engine::Ref<RecordView>& ui) { Note("select", ui); });
        made.eventOnDataSelect.AddListener(made,
                                           [](const TestRecord& data) { Log().push_back("data select " + data.name); });
        made.eventOnSelected.AddListener(made, [this](const Engine::Ref<RecordView>& ui) { Note("selected", ui); });
        made.eventOnDataSelected.AddListener(
            made, [](const TestRecord& data) { Log().push_back("data selected " + data.name); });
        made.eventOnDeselect.AddListener(made, [this](const Engine::Ref<RecordView>& ui) { Note("deselect", ui); });
        made.eventOnDataDeselect.AddListener(
            made, [](const TestRecord& data) { Log().push_back("data deselect " + data.name); });
        made.eventOnDeselected.AddListener(made, [this](const Engine::Ref<RecordView>& ui) { Note("deselected", ui); });
        made.eventOnDataDeselected.AddListener(
            made, [](const TestRecord& data) { Log().push_back("data deselected " + data.name); });
        manager = Engine::Ref<RecordManager>(made);
        return made;
    }
    // The record carries the view's name, so data events and entry events can be matched in the
    // log. The entry is not listed yet; the test adds it.
    Engine::Ref<RecordView> Entry(const std::string& name, int id)
    {
        RecordView& view = Make<RecordView>(name);
        view.label = name;
        view.SetData(TestRecord{id, name});
        return Engine::Ref<RecordView>(view);
    }
    /// "select b [b] sel=a": the event, its entry, which entries read as selected, and SelectedUI.
    void Note(const std::string& event, const Engine::Ref<RecordView>& ui)
    {
        std::string flags;
        for (const Engine::Ref<RecordView>& entry : manager->GetAllUIs())
            if (entry->IsSelected())
                flags += entry->label;
        const Engine::Ref<RecordView>& selected = manager->SelectedUI();
        Log().push_back(event + " " + ui->label + " [" + flags + "] sel=" + (selected ? selected->label : "-"));
    }
    std::string Flags() const
    {
        // One digit per listed entry in list order: with a, b, c and only b selected the result is
        // "010".
        std::string flags;
        for (const Engine::Ref<RecordView>& entry : manager->GetAllUIs())
            flags += entry->IsSelected() ? '1' : '0';
        return flags;
    }

    Engine::Ref<RecordManager> manager;
};

TEST_F(UISelectionManagerTest, SelectAndDeselectRaiseTheirEventsAroundTheFlagChanges)
{
    RecordManager& m = MakeManager(UISelectionMode::SelectSingle);
    auto a = Entry("a", 1);
    auto b = Entry("b", 2);
    m.Add(a);
    m.Add(b);
    m.Select(0);
    Log().clear();

    b->OnClickSelect();
    // At "select" b's flag is already on while a keeps its own and is still SelectedUI, hence [ab]
    // and sel=a. By "selected" the old flag is gone and SelectedUI is b. Nothing is raised for a
    // losing the selection.
    const Strings selecting{"select b [ab] sel=a", "data select b", "selected b [b] sel=b", "data selected b"};
    EXPECT_EQ(Log(), selecting);
    Log().clear();
    b->OnClickSelect();
    // In this mode a click on the selected entry takes the selection away. The first two events
    // come with the flag still set, the last two after the flag and SelectedUI are cleared.
    const Strings deselecting{"deselect b [b] sel=b", "data deselect b", "deselected b [] sel=-", "data deselected b"};
    EXPECT_EQ(Log(), deselecting);

    // A deselection clears SelectedUI whichever entry it held.
    m.Select(0);
    // b is not selected here, yet deselecting it empties SelectedUI while a keeps its flag, so the
    // two can disagree.
    m.Deselect(Engine::Ref<Engine::Object>(b));
    EXPECT_FALSE(m.SelectedUI());
    EXPECT_TRUE(a->IsSelected());
}

TEST_F(UISelectionManagerTest, ModesDecideWhatClicksAndAddsDo)
{
    struct Case {
        UISelectionMode mode;
        std::string afterAdds;
        std::string afterClickB;
        std::string afterClickC;
        std::string afterClickBAgain;
    };
    // Toggle differs from single after the adds, where the first entry is selected at once.
    // Multiple differs from the second click on: c joins b as "011", and clicking b again removes
    // only b, leaving "001".
    const Case cases[] = {
        {UISelectionMode::SelectSingle, "000", "010", "001", "010"},
        {UISelectionMode::Toggle, "100", "010", "001", "010"},
        {UISelectionMode::SelectMultiple, "000", "010", "011", "001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RecordManager& m = MakeManager(c.mode);
        auto a = Entry("a", 1);
        auto b = Entry("b", 2);
        auto cc = Entry("c", 3);
        b->Select();  // arrives selected: Add clears it without events
        m.Add(a);
        m.Add(b);
        m.Add(cc);
        EXPECT_EQ(Flags(), c.afterAdds);
        b->OnClickSelect();
        EXPECT_EQ(Flags(), c.afterClickB);
        cc->OnClickSelect();
        EXPECT_EQ(Flags(), c.afterClickC);
        b->OnClickSelect();
        EXPECT_EQ(Flags(), c.afterClickBAgain);
    }
    // Toggle: clicking the selected entry keeps it.
    RecordManager& toggle = MakeManager(UISelectionMode::Toggle);
    auto only = Entry("only", 9);
    toggle.Add(only);
    only->OnClickSelect();
    EXPECT_TRUE(only->IsSelected());
    EXPECT_EQ(toggle.SelectedIndex(), 0);
}

TEST_F(UISelectionManagerTest, ToggleSelectsTheFirstEntryBeforeListingIt)
{
    RecordManager& m = MakeManager(UISelectionMode::Toggle);
    // Both variables start at values the checks do not expect, so the test fails if the listener
    // never runs.
    int countInListener = -1;
    int indexInListener = 5;
    m.eventOnSelected.AddListener(m, [&](const Engine::Ref<RecordView>&) {
        countInListener = m.Count();
        indexInListener = m.SelectedIndex();
    });
    auto a = Entry("a", 1);
    m.Add(a);
    // Toggle mode selects the first entry before appending it, so a listener sees an empty list
    // and index -1. It cannot look up the entry it was handed yet.
    EXPECT_EQ(countInListener, 0);
    EXPECT_EQ(indexInListener, -1);
    EXPECT_EQ(m.SelectedIndex(), 0);
    EXPECT_EQ(a->selectionManager, Engine::Ref<Korvane::UISelectionManager<>>(m));

    // Listed twice: the second Add deselects it, and SelectedUI still names it.
    Log().clear();
    // The second listing clears the flag without an event and toggle mode does not select the
    // entry again. IndexOf then reports the first of the two positions.
    m.Add(a);
    EXPECT_EQ(m.Count(), 2);
    EXPECT_EQ(m.IndexOf(a), 0);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(m.SelectedUI(), a);
    EXPECT_TRUE(Log().empty());

    m.Clear();
    EXPECT_FALSE(m.SelectedUI());
    auto b = Entry("b", 2);
    m.Add(b);
    EXPECT_TRUE(b->IsSelected()) << "after Clear the next Add is selected again";
}

TEST_F(UISelectionManagerTest, NotInteractableIgnoresSelectionButStillLists)
{
    RecordManager& m = MakeManager(UISelectionMode::Toggle);
    m.interactable = false;
    auto a = Entry("a", 1);
    auto b = Entry("b", 2);
    Log().clear();
    m.Add(a);
    m.Add(b);
    a->OnClickSelect();
    m.Select(1);
    m.DeselectSelectedUI();
    m.DeselectAll();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Flags(), "00");
    EXPECT_EQ(m.Count(), 2);

    m.interactable = true;
    m.Select(5);
    m.Select(-1);
    EXPECT_TRUE(Log().empty()) << "indexes out of range do nothing";
    // One selection by index and one by reference: the second replaces the first, giving "01".
    m.Select(0);
    m.Select(Engine::Ref<Engine::Object>(b));
    EXPECT_EQ(Flags(), "01");
    Log().clear();
    m.DeselectAll();
    EXPECT_EQ(Flags(), "00");
    EXPECT_FALSE(m.SelectedUI());
    EXPECT_TRUE(Log().empty()) << "DeselectAll raises nothing";
}

TEST_F(UISelectionManagerTest, WrongTypesAndAbsentEntriesAreRefused)
{
    RecordManager& m = MakeManager(UISelectionMode::SelectSingle);
    auto a = Entry("a", 1);
    m.Add(a);
    // A scene object converts to the common base reference but is no entry, so its type is found
    // out at run time. Select and Deselect throw before raising an event, while Contains just
    // answers false.
    Engine::SceneObject& stranger = Engine::CreateObject("Stranger");
    Log().clear();
    EXPECT_THROW(m.Select(Engine::Ref<Engine::Object>(stranger)), Korvane::UISelectionTypeError);
    EXPECT_THROW(m.Deselect(Engine::Ref<Engine::Object>(stranger)), Korvane::UISelectionTypeError);
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(m.Contains(Engine::Ref<Engine::Object>(stranger)));
    EXPECT_FALSE(m.Contains(nullptr));
    EXPECT_TRUE(m.Contains(Engine::Ref<Engine::Object>(a)));

    // Remove leaves the selection as it was; a destroyed entry counts as absent.
    m.Select(0);
    EXPECT_TRUE(m.Remove(a));
    EXPECT_EQ(m.SelectedUI(), a);
    EXPECT_EQ(m.SelectedIndex(), -1);
    EXPECT_TRUE(a->IsSelected());
    Engine::DestroyImmediate(a->Owner());
    // The reference is still held but its object is destroyed, so Add skips it and the deselection
    // further down raises nothing for it.
    m.Add(a);
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.IndexOf(a), -1);
    m.DeselectSelectedUI();
    // The four lines are select, data select, selected and data selected, all from Select(0) after
    // the log was cleared.
    EXPECT_TRUE(Log().size() == 4u) << "only the first Select raised events";
}

}  // namespace
}  // namespace FrameworkTest
