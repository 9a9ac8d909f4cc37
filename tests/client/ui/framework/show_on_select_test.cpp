/*
 * Drives a binding that fills and shows one detail view when an entry of a selection manager is
 * selected, and hides it again on deselection. MakeAll builds the manager, the view and two
 * entries, then enables the binding, so a test calls it before touching any of those references.
 * The listeners it adds count into deselects and detailHides, and the tests compare these counts
 * around a step. The tests then cover the three selection modes, hiding from the view's side,
 * silent clearing, repeated enabling, and a binding that lacks one of its two ends.
 */
#include "client/ui/framework/ui_selection_manager_show_on_select.h"
#include "framework_fixture.h"

#include <gtest/gtest.h>

namespace FrameworkTest {

/// A manager that brings its own event types.
class OwnRecordManager : public Korvane::UISelectionManager<TestRecord, RecordView> {};

}  // namespace FrameworkTest

DESCRIBE_UI_SELECTION_MANAGER(FrameworkTest::OwnRecordManager);

namespace FrameworkTest {

using Korvane::UISelectionMode;
using Binding = Korvane::UISelectionManagerShowOnSelectEventManager<TestRecord, RecordView>;

class ShowOnSelectTest : public FrameworkFixture {
protected:
    void MakeAll(UISelectionMode mode)
    {
        OwnRecordManager& made = Make<OwnRecordManager>("Manager");
        made.selectionMode = mode;
        // The four deselect events share one counter, so deselecting a single entry adds 4.
        made.eventOnDeselect.AddListener(made, [this](const Engine::Ref<RecordView>&) { ++deselects; });
        made.eventOnDeselected.AddListener(made, [this](const Engine::Ref<RecordView>&) { ++deselects; });
        made.eventOnDataDeselect.AddListener(made, [this](const TestRecord&) { ++deselects; });
        made.eventOnDataDeselected.AddListener(made, [this](const TestRecord&) { ++deselects; });
        manager = Engine::Ref<OwnRecordManager>(made);
        detail = Engine::Ref<RecordView>(Make<RecordView>("Detail"));
        detail->label = "detail";
        // Hidden before the hide listener below is added, so this first hide does not count in
        // detailHides.
        detail->Hide();
        detail->onHide.AddListener(*detail, [this] { ++detailHides; });
        a = Entry("a", 1);
        b = Entry("b", 2);
        binding.Enable(manager, detail);
    }
    Engine::Ref<RecordView> Entry(const std::string& name, int id)
    {
        RecordView& view = Make<RecordView>(name);
        view.label = name;
        view.SetData(TestRecord{id, name});
        return Engine::Ref<RecordView>(view);
    }
    bool Shown() const { return detail->IsVisible(); }

    Binding binding;
    Engine::Ref<OwnRecordManager> manager;
    Engine::Ref<RecordView> detail;
    Engine::Ref<RecordView> a;
    Engine::Ref<RecordView> b;
    int deselects = 0;
    int detailHides = 0;
};

TEST_F(ShowOnSelectTest, SelectingShowsTheEntryAndAnotherSelectionRefreshesIt)
{
    // Both modes run in one test on the same fixture, so MakeAll replaces the objects on the
    // second pass while the counters keep their values.
    for (const UISelectionMode mode : {UISelectionMode::SelectSingle, UISelectionMode::Toggle}) {
        SCOPED_TRACE(static_cast<int>(mode));
        MakeAll(mode);
        manager->Add(a);
        manager->Add(b);
        if (mode == UISelectionMode::Toggle) {
            EXPECT_TRUE(Shown()) << "the first entry into an empty manager is selected, and shown";
            EXPECT_EQ(detail->Data().name, "a");
        }
        // In Toggle mode entry 0 is already selected here, and selecting it again must leave it
        // selected rather than flip it.
        manager->Select(0);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(detail->Data().name, "a");
        EXPECT_EQ(detail->selectionManager.Get(), manager.Get()) << "the view's own requests go to the manager";

        // Taken afresh in each pass, because detailHides is not reset between modes.
        const int hidesBefore = detailHides;
        manager->Select(1);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(detail->Data().name, "b");
        EXPECT_EQ(detailHides, hidesBefore) << "the first entry is deselected without hiding the view";

        manager->Deselect(1);
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(b->IsSelected());
        binding.Disable();
    }
}

TEST_F(ShowOnSelectTest, InMultipleSelectionAnyDeselectionHidesTheView)
{
    MakeAll(UISelectionMode::SelectMultiple);
    manager->Add(a);
    manager->Add(b);
    manager->Select(0);
    manager->Select(1);
    EXPECT_EQ(detail->Data().name, "b") << "the entry selected last";
    // Entry b is still selected and is the one on display, yet deselecting a hides the view.
    manager->Deselect(0);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(b->IsSelected());
}

TEST_F(ShowOnSelectTest, HidingTheViewDeselectsOnceAndNeverHidesTwice)
{
    MakeAll(UISelectionMode::SelectSingle);
    manager->Add(a);
    manager->Select(0);
    const int hidesBefore = detailHides;
    // The hide travels from the view to the manager, which deselects a. That deselection reaches
    // the binding in turn, and must not raise onHide a second time.
    detail->Hide();
    EXPECT_EQ(deselects, 4) << "the four deselect events, once";
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(detailHides, hidesBefore + 1);

    // With nothing selected, or a manager that is not interactable, a hide changes nothing in the manager.
    detail->Show();
    detail->Hide();
    EXPECT_EQ(deselects, 4);
    // Select while the manager still reacts, then switch it off, so that the hide below meets a
    // selected entry it may not deselect.
    manager->Select(0);
    manager->interactable = false;
    detail->Hide();
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(deselects, 4);
    manager->Deselect(0);
    EXPECT_TRUE(a->IsSelected()) << "not interactable: selections change nothing, so the view is not touched";
}

TEST_F(ShowOnSelectTest, DeselectAllAndClearRaiseNothingAndLeaveTheView)
{
    MakeAll(UISelectionMode::SelectSingle);
    manager->Add(a);
    manager->Select(0);
    // None of the four deselect events is raised, so the view stays up although its entry is no
    // longer selected.
    manager->DeselectAll();
    EXPECT_TRUE(Shown());
    // Selected again so that Clear also starts from a selected entry.
    manager->Select(0);
    manager->Clear();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(deselects, 0);
}

TEST_F(ShowOnSelectTest, EnablingTwiceKeepsOneListenerAndDisablingDeselects)
{
    MakeAll(UISelectionMode::SelectSingle);
    // MakeAll has already enabled this binding, so this is the second Enable with the same pair.
    binding.Enable(manager, detail);
    EXPECT_EQ(manager->eventOnSelect.ListenerCount(), 1u);
    EXPECT_EQ(manager->eventOnDeselect.ListenerCount(), 2u) << "the binding's one and the test's";

    manager->Add(a);
    binding.Disable();
    EXPECT_EQ(deselects, 0) << "nothing selected: nothing changes";

    manager->Select(0);
    EXPECT_TRUE(Shown()) << "after Disable a selection still fills and shows the view";
    // The second Disable finds a selected, so it deselects it, which raises the four events and
    // hides the view.
    binding.Disable();
    EXPECT_EQ(deselects, 4);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(a->IsSelected());
}

TEST_F(ShowOnSelectTest, AMissingManagerOrViewIsSkipped)
{
    MakeAll(UISelectionMode::SelectSingle);
    Binding noManager;
    noManager.Enable({}, detail);
    detail->Show();
    detail->Hide();
    EXPECT_EQ(deselects, 0);

    Binding noView;
    // Shares the manager with the fixture's own binding, so the selections below pass through
    // both.
    noView.Enable(manager, {});
    manager->Add(a);
    manager->Select(0);
    manager->Deselect(0);
    noView.Disable();
    // The fixture's binding was enabled with this view, so the next select and deselect must cope
    // with a reference whose object is gone.
    Engine::DestroyImmediate(detail->Owner());
    manager->Select(0);
    manager->Deselect(0);
    binding.Disable();
    EXPECT_FALSE(a->IsSelected());
}

}  // namespace FrameworkTest
