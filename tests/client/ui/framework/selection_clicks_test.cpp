/*
 * Checks row selection from the mouse down to the manager. A pooled list makes rows from a
 * template, each row's button calls its view's click handler, and the view's manager applies the
 * selection mode and raises its event. SetUp builds the canvas, input and template once; Fill then
 * regenerates the three rows for a given mode and registers their views. Clicks address rows by
 * the names Fill gives them, and the result is read as a string of flags in the order of
 * registration.
 */
#include "client/ui/framework/ui_list.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/input_module.h"
#include "engine/ui/rect_transform.h"
#include "framework_fixture.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace FrameworkTest {
namespace {

using Korvane::UISelectionMode;

// Rows made by the pooled list, each a button bound in its template to its view's click handler, clicked through
// real input and hit testing.
class SelectionClicksTest : public FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        Engine::Input::SetScreenSize({800, 600});
        Engine::SceneObject& canvasObject = Engine::CreateObject("Canvas");
        canvasObject.AddComponent<Engine::Canvas>();
        Engine::SceneObject& systemObject = Engine::CreateObject("EventSystem");
        systemObject.AddComponent<Engine::EventSystem>();
        systemObject.AddComponent<Engine::StandardInputModule>();

        Engine::SceneObject& row = Engine::CreateTemplate("Row");
        row.AddComponent<Engine::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 40}, {0.5f, 0.5f});
        auto& image = row.AddComponent<Engine::ImageGraphic>();
        auto& button = row.AddComponent<Engine::Button>();
        button.SetTargetGraphic(Engine::Ref<Engine::Graphic>(image));
        auto& view = row.AddComponent<RecordView>();
        // The binding is made on the template, so it refers to the template's view by object and
        // method name. A generated row has to call its own view instead, which the flags per row
        // verify.
        button.onClick.Bind(Engine::EventBinding{Engine::Ref<Engine::Object>(view), "OnClickSelect", {}});

        Engine::SceneObject& column = Engine::CreateObject("Column", canvasObject.GetTransform());
        column.AddComponent<Engine::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}, {0.5f, 0.5f});
        list = Engine::Ref<Korvane::UIList>(column.AddComponent<Korvane::UIList>());
        list->uiPrefab = Engine::Ref<Engine::SceneObject>(row);
        list->uiContainer = Engine::Ref<Engine::Transform>(column.GetTransform());
        manager = Engine::Ref<RecordManager>(Make<RecordManager>("Manager"));
    }

    void Fill(UISelectionMode mode)
    {
        manager->selectionMode = mode;
        // Fill runs once for each mode with the same manager, so the views of the earlier round
        // are dropped before the new ones are added.
        manager->Clear();
        const std::vector<TestRecord> records{{1, "first"}, {2, "second"}, {3, "third"}};
        list->Generate(
            records, [&](int index, const TestRecord& record, const Engine::Ref<Engine::SceneObject>& entry) {
                entry->SetName(record.name);
                // Rows are centred at y = 60, 0 and -60. At a height of 40 they leave gaps of 20,
                // so each click hits exactly one.
                entry->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({0.0f, 60.0f - 60.0f * index});
                Engine::Ref<RecordView> view = entry->GetComponent<RecordView>();
                view->SetData(record);
                manager->Add(view);
            });
        StepFrame();
    }
    std::string Flags() const
    {
        std::string flags;
        // One character per view in the order added: "010" means that only the second row is
        // selected.
        for (const Engine::Ref<RecordView>& entry : manager->GetAllUIs())
            flags += entry->IsSelected() ? '1' : '0';
        return flags;
    }

    Engine::Ref<Korvane::UIList> list;
    Engine::Ref<RecordManager> manager;
    Engine::Testing::UIDriver ui{[this] { StepFrame(); }};
};

TEST_F(SelectionClicksTest, ClicksSelectByTheManagersMode)
{
    struct Case {
        UISelectionMode mode;
        const char* afterSecond;
        const char* afterThird;
        const char* afterThirdAgain;
    };
    // All modes agree on the first click. On the third row, SelectSingle and Toggle move the
    // selection while SelectMultiple adds to it. A second click on that row clears it in
    // SelectSingle and SelectMultiple, but leaves it selected in Toggle.
    const Case cases[] = {
        {UISelectionMode::SelectSingle, "010", "001", "000"},
        {UISelectionMode::Toggle, "010", "001", "001"},
        {UISelectionMode::SelectMultiple, "010", "011", "010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Fill(c.mode);
        manager->DeselectAll();
        int selections = 0;
        manager->eventOnDataSelected.AddListener(*manager, [&](const TestRecord&) { ++selections; });
        ui.Click("Canvas/Column/second");
        EXPECT_EQ(Flags(), c.afterSecond);
        ui.Click("Canvas/Column/third");
        EXPECT_EQ(Flags(), c.afterThird);
        ui.Click("Canvas/Column/third");
        EXPECT_EQ(Flags(), c.afterThirdAgain);
        // Three clicks raise two events: the last click selects nothing new in any of the modes,
        // and a deselection is not reported.
        EXPECT_EQ(selections, 2);
        // The listener holds a reference to this round's counter, so it must be gone before the
        // counter goes out of scope.
        manager->eventOnDataSelected.RemoveListeners(*manager);
    }
    // Three rounds of three rows still leave three visible, so generating again replaces the rows
    // instead of adding to them.
    EXPECT_EQ(list->VisibleUIs().size(), 3u);
}

}  // namespace
}  // namespace FrameworkTest
