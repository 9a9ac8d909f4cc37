/*
 * Writes a scene as JSON into a scratch folder, loads it through an asset catalog and checks that
 * the authored values arrive in the components. It covers plain fields, an enum given by name, and
 * references to objects and components by id.
 */
#include "client/ui/framework/ui_list.h"
#include "engine/assets/asset_catalog.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "framework_fixture.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace FrameworkTest {
namespace {

class FrameworkContentTest : public FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        folder = Engine::Testing::ScratchFolder("dravel-framework-content");
        std::filesystem::create_directories(folder / "scenes");
        Engine::SceneManager::SetContentDirectory(folder.string());
    }
    void TearDown() override
    {
        // The base fixture is torn down before the folder goes. The error code overload keeps a
        // failed removal from throwing out of the teardown.
        FrameworkFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
};

TEST_F(FrameworkContentTest, PanelsViewsManagersAndListsLoadTheirAuthoredFields)
{
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // load. A reference such as #body names an object by its id, while
    // #manager:FrameworkTest.RecordManager picks a component on it; targets may be listed after
    // the object that uses them.
    std::ofstream(folder / "scenes/screen.json") << R"({
        "objects": [
          {"name": "Screen", "components": [
             {"$type": "FrameworkTest.LoggingPanel", "hideOnAwake": true, "moveToLastSiblingOnShow": true,
              "root": "#body"},
             {"$type": "FrameworkTest.RecordManager", "selectionMode": "Toggle", "interactable": false},
             {"$type": "Korvane.UIList", "uiPrefab": "#row", "uiContainer": "#body:Engine.Transform",
              "doNotRemoveContainerChildren": true}]},
          {"id": "body", "name": "Body"},
          {"id": "row", "name": "Row", "components": [
             {"$type": "FrameworkTest.RecordView", "objectSelected": "#mark", "clones": ["#copy:FrameworkTest.RecordView"],
              "updateUIRepeatRate": 2, "selectionManager": "#manager:FrameworkTest.RecordManager"}],
           "children": [{"id": "mark", "name": "Mark"}]},
          {"id": "copy", "name": "Copy", "components": [{"$type": "FrameworkTest.RecordView"}]},
          {"id": "manager", "name": "OtherManager", "components": [{"$type": "FrameworkTest.RecordManager"}]}
        ]})";
    // The scene manager is given a pointer to this local, which therefore has to be unset before
    // the test ends.
    Engine::AssetCatalog catalog({folder});
    Engine::SceneManager::UseAssetCatalog(&catalog);
    std::ofstream(folder / "scenes/empty.json") << R"({"objects": []})";
    Engine::SceneManager::LoadScene("screen");
    StepFrame();

    Engine::Ref<Engine::SceneObject> screen = Engine::FindObject("Screen");
    ASSERT_TRUE(screen);
    Engine::Ref<LoggingPanel> panel = screen->GetComponent<LoggingPanel>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->hideOnAwake);
    EXPECT_EQ(panel->root->Name(), "Body");
    // Hiding acts on the panel's root, here Body, so Screen itself can still be found.
    EXPECT_FALSE(panel->root->ActiveSelf()) << "hidden at creation";
    Engine::Ref<RecordManager> manager = screen->GetComponent<RecordManager>();
    EXPECT_EQ(manager->selectionMode, Korvane::UISelectionMode::Toggle);
    EXPECT_FALSE(manager->interactable);
    Engine::Ref<Korvane::UIList> list = screen->GetComponent<Korvane::UIList>();
    EXPECT_EQ(list->uiPrefab->Name(), "Row");
    EXPECT_TRUE(list->doNotRemoveContainerChildren);

    Engine::Ref<RecordView> view = Engine::FindObject("Row")->GetComponent<RecordView>();
    EXPECT_EQ(view->objectSelected->Name(), "Mark");
    ASSERT_EQ(view->clones.size(), 1u);
    EXPECT_EQ(view->clones[0]->Owner().Name(), "Copy");
    // The file gives a whole number, which is read into a float field.
    EXPECT_EQ(view->updateUIRepeatRate, 2.0f);
    // Screen carries a RecordManager too, so this shows that the id decides which one is taken.
    EXPECT_EQ(view->selectionManager->Owner().Name(), "OtherManager");
    // Leaves the authored scene while the catalog is still alive, then clears the pointer before
    // the catalog goes out of scope.
    Engine::SceneManager::LoadScene("empty");
    Engine::SceneManager::UseAssetCatalog(nullptr);
}

}  // namespace
}  // namespace FrameworkTest
