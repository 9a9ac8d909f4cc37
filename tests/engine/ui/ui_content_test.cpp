/*
 * Loads a canvas with a sprite, a group and a layout from JSON text and checks that the components
 * and their computed sizes agree with the numbers in that text. The fixture makes a scratch folder
 * the content directory before the test body and deletes it afterwards. The test writes its files
 * there, puts an asset catalog over the same folder, loads the scene by name and steps a frame
 * before it reads any size. The catalog lives in the test body, so the scene manager has to let go
 * of it before the body ends.
 */
#include "engine/assets/asset_catalog.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_sprite.h"
#include "support/scratch_folder.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace UITest {

class UIContentTest : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        _folder = Engine::Testing::ScratchFolder("dravel-ui-content");
        std::filesystem::create_directories(_folder / "scenes");
        std::filesystem::create_directories(_folder / "sprites");
        // The scene files go under scenes/ in this folder, so LoadScene("menu") stands for
        // scenes/menu.json.
        Engine::SceneManager::SetContentDirectory(_folder.string());
    }
    void TearDown() override
    {
        // The base class ends the scene first, while the content folder is still on disk.
        UIFixture::TearDown();
        // With an error code remove_all reports a failure instead of throwing, so a file that
        // cannot be deleted does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    const std::filesystem::path& Folder() const { return _folder; }
    void Write(const std::string& path, const std::string& text) { std::ofstream(_folder / path) << text; }

private:
    std::filesystem::path _folder;
};

TEST_F(UIContentTest, AScreenLoadsFromContentWithItsSpritesAndLayout)
{
    // The expected sizes all follow from this screen. The panel is anchored to all four corners
    // with a sizeDelta of -40, giving 1280 - 40 = 1240 by 720 - 40 = 680.
    SetScreen(1280, 720);
    Write("sprites/panel.json", R"({"$type": "Engine.UISprite", "rect": [0, 0, 24, 24], "border": [8, 8, 8, 8]})");
    Write("scenes/menu.json", R"({
        "objects": [{"name": "Canvas", "components": [
            {"$type": "Engine.RectTransform"}, {"$type": "Engine.Canvas", "sortingOrder": 3}],
          "children": [{"name": "Panel", "components": [
              {"$type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]},
              {"$type": "Engine.CanvasGroup", "alpha": 0.5},
              {"$type": "Engine.ImageGraphic", "sprite": "sprites/panel.json", "type": "Sliced", "color": [0.1, 0.1, 0.1, 1]},
              {"$type": "Engine.VerticalLayoutGroup", "padding": {"left": 4, "right": 4, "top": 6, "bottom": 6},
               "spacing": 2, "childAlignment": "MiddleCenter", "childForceExpandHeight": false}],
            "children": [{"name": "Row", "components": [
                {"$type": "Engine.RectTransform"}, {"$type": "Engine.LayoutElement", "preferredHeight": 30}]}]}]}]
    })");
    Engine::AssetCatalog catalog({Folder()});
    Engine::SceneManager::UseAssetCatalog(&catalog);
    Write("scenes/empty.json", R"({"objects": []})");
    Engine::SceneManager::LoadScene("menu");
    StepFrame();
    Engine::Ref<Engine::SceneObject> panel = Engine::FindObject("Panel");
    ASSERT_TRUE(panel);
    Engine::Ref<Engine::ImageGraphic> image = panel->GetComponent<Engine::ImageGraphic>();
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->Sprite());
    EXPECT_EQ(image->Sprite()->border, glm::vec4(8.0f));
    EXPECT_EQ(image->Type(), Engine::ImageType::Sliced);
    EXPECT_FLOAT_EQ(panel->GetComponent<Engine::CanvasGroup>()->Alpha(), 0.5f);
    const Engine::RectTransform& rect = *panel->GetComponent<Engine::RectTransform>();
    EXPECT_NEAR(rect.Size().x, 1240.0f, 1e-3f);
    EXPECT_NEAR(rect.Size().y, 680.0f, 1e-3f);
    Engine::Ref<Engine::Transform> row = panel->GetTransform().Find("Row");
    ASSERT_TRUE(row);
    const Engine::RectTransform& rowRect = *row->Owner().GetComponent<Engine::RectTransform>();
    // The row fills the panel's width less the padding: 1240 - 4 - 4 = 1232. Its height is the
    // preferred 30, since the group does not force its children to expand.
    EXPECT_NEAR(rowRect.Size().x, 1232.0f, 1e-3f);
    EXPECT_NEAR(rowRect.Size().y, 30.0f, 1e-3f);
    // The panel is centred on the screen and its top and bottom padding are both 6, so the middle
    // of the content area is at 720 / 2 = 360.
    EXPECT_NEAR(row->Position().y, 360.0f, 1e-3f) << "centred by the group's alignment";
    // Leaving for an empty scene ends the menu's objects while the catalog they were loaded from
    // still exists.
    Engine::SceneManager::LoadScene("empty");
    // The catalog is a local variable; the scene manager would otherwise keep a pointer to it
    // after this body returns.
    Engine::SceneManager::UseAssetCatalog(nullptr);
}

}  // namespace UITest
