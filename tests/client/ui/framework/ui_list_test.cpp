/*
 * Checks a list that turns records into scene objects made from a template, places them under a
 * container and reuses them by position. A shorter list deactivates the surplus entries, and a
 * longer one takes them back before creating more. SetUp builds the template and the list, Show
 * generates entries and binds a record to each view, and ActivePattern reads back which children
 * are active. The last test combines the list with a selection manager, where entries change their
 * records while the selection has to follow an id.
 */
#include "client/ui/framework/ui_list.h"
#include "framework_fixture.h"
#include "support/allocation_hook.h"

#include <gtest/gtest.h>

namespace FrameworkTest {
namespace {

class UIListTest : public FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        Engine::SceneObject& prefab = Engine::CreateTemplate("Row");
        prefab.AddComponent<RecordView>();
        container = &Engine::CreateObject("Container");
        list = &container->AddComponent<Korvane::UIList>();
        list->uiPrefab = Engine::Ref<Engine::SceneObject>(prefab);
        // The list sits on the container itself, so its entries become children of the list's own
        // object.
        list->uiContainer = Engine::Ref<Engine::Transform>(container->GetTransform());
    }
    static std::vector<TestRecord> Records(int count)
    {
        std::vector<TestRecord> records;
        // Ids start at 1, which leaves 0 free to mean that nothing is selected in the last test.
        for (int i = 0; i < count; ++i)
            records.push_back(TestRecord{i + 1, "item " + std::to_string(i + 1)});
        return records;
    }
    /// Generates the records and binds each to its entry's view.
    void Show(const std::vector<TestRecord>& records)
    {
        list->Generate(records, [](int, const TestRecord& record, const Engine::Ref<Engine::SceneObject>& entry) {
            // The entry is empty for a record that has no template.
            if (entry)
                entry->GetComponent<RecordView>()->SetData(record);
        });
    }
    // One character per child in sibling order, authored children included: "11000" means five
    // children with the first two active.
    std::string ActivePattern() const
    {
        std::string pattern;
        for (std::size_t i = 0; i < container->GetTransform().ChildCount(); ++i)
            pattern += container->GetTransform().GetChild(i).Owner().ActiveSelf() ? '1' : '0';
        return pattern;
    }

    Engine::SceneObject* container = nullptr;  // test-local: lives for the test's scene
    Korvane::UIList* list = nullptr;
};

TEST_F(UIListTest, PoolsEntriesByPositionAndNeverDestroysThem)
{
    Show(Records(5));
    // A copy, so the references to the five entries outlast the regenerations below.
    const std::vector<Engine::Ref<Engine::SceneObject>> firstFive = list->VisibleUIs();
    ASSERT_EQ(firstFive.size(), 5u);
    EXPECT_EQ(firstFive[4]->GetComponent<RecordView>()->Data().name, "item 5");

    Show(Records(2));
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_EQ(ActivePattern(), "11000");
    EXPECT_EQ(list->VisibleUIs()[1], firstFive[1]);

    // Moved while it is inactive in the pool, to show that reuse does not reset the position.
    firstFive[3]->GetTransform().SetLocalPosition({7, 0, 0});
    Show(Records(4));
    EXPECT_EQ(container->GetTransform().ChildCount(), 5u) << "a regeneration the pool covers creates nothing";
    EXPECT_EQ(ActivePattern(), "11110");
    EXPECT_EQ(list->VisibleUIs()[3], firstFive[3]);
    EXPECT_EQ(firstFive[3]->GetTransform().LocalPosition().x, 7.0f) << "a reused entry stays where it was moved";
    ASSERT_EQ(list->List<TestRecord>().size(), 4u);
    EXPECT_EQ(list->List<TestRecord>()[3].id, 4);

    // HideAll only deactivates the objects: the count and VisibleUIs still describe the four
    // generated entries.
    list->HideAll();
    EXPECT_EQ(ActivePattern(), "00000");
    EXPECT_EQ(list->ListCount(), 4);
    EXPECT_EQ(list->VisibleUIs().size(), 4u);

    int calls = 0;
    // An empty list runs no callback, but does reset the count and the visible entries.
    list->Generate(std::vector<TestRecord>{},
                   [&](int, const TestRecord&, const Engine::Ref<Engine::SceneObject>&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_TRUE(list->VisibleUIs().empty());
}

TEST_F(UIListTest, AuthoredChildrenAreCountedOnceAndEntriesFollowThem)
{
    // Both children exist before the first Generate, which counts them as 2, hides them and puts
    // its entries after them, from index 2.
    Engine::CreateObject("Header", container->GetTransform());
    Engine::SceneObject& note = Engine::CreateObject("Note", container->GetTransform());
    Show(Records(2));
    EXPECT_EQ(list->ChildPrefabsCount(), 2);
    EXPECT_EQ(ActivePattern(), "0011");
    EXPECT_EQ(list->VisibleUIs()[0]->SiblingIndex(), 2);

    // Something else takes an authored child away: the missing position is skipped.
    Engine::DestroyImmediate(note);
    // Switched on by hand so that the next Generate has to hide it again. The stored count stays 2
    // although one authored child is left.
    container->GetTransform().GetChild(0).Owner().SetActive(true);
    Show(Records(3));
    EXPECT_EQ(list->ChildPrefabsCount(), 2);
    EXPECT_EQ(container->GetTransform().GetChild(0).Owner().ActiveSelf(), false);

    Korvane::UIList& keep = Make<Korvane::UIList>("KeepList");
    Engine::SceneObject& box = Engine::CreateObject("Box");
    Engine::CreateObject("Authored", box.GetTransform());
    keep.uiPrefab = list->uiPrefab;
    keep.uiContainer = Engine::Ref<Engine::Transform>(box.GetTransform());
    // With this flag the authored child stays active, and the entry still goes after it.
    keep.doNotRemoveContainerChildren = true;
    keep.Generate(Records(1));
    EXPECT_TRUE(box.GetTransform().GetChild(0).Owner().ActiveSelf());
    EXPECT_EQ(keep.VisibleUIs()[0]->SiblingIndex(), 1);
}

TEST_F(UIListTest, AnItemWithoutATemplateGetsAnEmptyEntry)
{
    std::vector<Engine::Ref<Engine::SceneObject>> seen;
    int boxed = 0;
    list->onGenerateEntry = [&](int, const std::any& item, const Engine::Ref<Engine::SceneObject>&) {
        // The pointer form of any_cast gives null for another type, so this counts the calls that
        // received a TestRecord.
        boxed += std::any_cast<TestRecord>(&item) != nullptr ? 1 : 0;
    };
    // The last argument picks a template per record and returns none for id 2. The callback still
    // runs three times, but only two objects are made.
    list->Generate(
        Records(3),
        [&](int, const TestRecord&, const Engine::Ref<Engine::SceneObject>& entry) { seen.push_back(entry); },
        [&](const TestRecord& record) { return record.id == 2 ? Engine::Ref<Engine::SceneObject>() : list->uiPrefab; });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[1]);
    EXPECT_TRUE(seen[2]);
    EXPECT_EQ(boxed, 3);
    // ListCount counts records, while VisibleUIs leaves out the one without an object, hence 3 and
    // 2.
    EXPECT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->VisibleUIs().size(), 2u);
    EXPECT_EQ(container->GetTransform().ChildCount(), 2u);
}

TEST_F(UIListTest, AnUnchangedRegenerationAllocatesNothing)
{
    const std::vector<TestRecord> records = Records(20);
    Show(records);
    // The first call creates the entries; the second goes through the reuse path before the
    // counter is read.
    Show(records);
    // Every allocation of the program counts.
    const std::uint64_t allocated = Engine::Testing::AllocationHook::ProgramAllocations();
    // This callback only activates the entry, since binding a record copies a string and could
    // allocate on its own account.
    list->Generate(
        records, [](int, const TestRecord&, const Engine::Ref<Engine::SceneObject>& entry) { entry->SetActive(true); });
    EXPECT_EQ(Engine::Testing::AllocationHook::ProgramAllocations() - allocated, 0u);
}

// What a list screen does: note the selected id, Clear, Add every generated entry, re-select the one holding it.
TEST_F(UIListTest, RegeneratingKeepsTheSelectionById)
{
    RecordManager& manager = Make<RecordManager>("Manager");
    int selectEvents = 0;
    manager.eventOnSelected.AddListener(manager, [&](const Engine::Ref<RecordView>&) { ++selectEvents; });
    auto regenerate = [&](const std::vector<TestRecord>& records) {
        const Engine::Ref<RecordView> selected = manager.SelectedUI();
        // The id is noted before generating, because the views are reused: SetData below may give
        // this same view another record.
        const int selectedId = selected ? selected->Data().id : 0;
        manager.Clear();
        Engine::Ref<RecordView> again;
        list->Generate(records, [&](int, const TestRecord& record, const Engine::Ref<Engine::SceneObject>& entry) {
            Engine::Ref<RecordView> view = entry->GetComponent<RecordView>();
            view->SetData(record);
            manager.Add(view);
            if (record.id == selectedId)
                again = view;
        });
        // The reference stays empty if no record carries the noted id, and then the old selection
        // is dropped instead of moving to another entry.
        if (again)
            again->SelectByManager();
        else
            manager.DeselectSelectedUI();
    };
    std::vector<TestRecord> records = Records(4);
    regenerate(records);
    // Index 2 holds the record with id 3.
    manager.Get(2)->OnClickSelect();
    ASSERT_EQ(manager.SelectedUI()->Data().id, 3);

    // The ids now run 3, 2, 1, 4, so the selection has to move from the third entry to the first.
    std::swap(records[0], records[2]);  // the selected item moves to the top
    regenerate(records);
    ASSERT_TRUE(manager.SelectedUI());
    EXPECT_EQ(manager.SelectedUI()->Data().id, 3);
    EXPECT_EQ(manager.SelectedIndex(), 0);
    EXPECT_EQ(manager.GetSelectedUIs().size(), 1u) << "the entry that held it before is deselected";

    records.erase(records.begin());  // the selected item goes away
    // Taken before the last regeneration, to show that losing the selected record selects nothing
    // in its place.
    const int before = selectEvents;
    regenerate(records);
    EXPECT_FALSE(manager.SelectedUI());
    EXPECT_TRUE(manager.GetSelectedUIs().empty());
    EXPECT_EQ(selectEvents, before);
}

}  // namespace
}  // namespace FrameworkTest
