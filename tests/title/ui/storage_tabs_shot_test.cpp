/*
 * Draws the storage window after two tab changes, at a desktop and at a phone-like size. Compose
 * loads the window, finds the toggler that links the tabs to the item list and switches the tabs;
 * each test then takes its shot. A test that wants another window size has to set it before
 * Compose, so that the screen is laid out at that size.
 */
#include "client/ui/authored_screen_shots.h"
#include "client/ui/items/ui_storage_items.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"
#include "title/gameplay/storage_items_filter_toggler.h"

namespace storage_tabs_shot_test {

/// The storage window with its category tabs as the HUD places it, drawn at both window sizes after the primary tab
/// and then the ammo tab were chosen.
class StorageTabsShot : public authored_screen_shots::AuthoredScreenShots {
protected:
    StorageTabsShot() : AuthoredScreenShots("storage_tabs", "storage_tabs") {}

    void Compose()
    {
        // The anchors and the pivot hold the window 16 units from the middle of the right edge.
        // With hideOnAwake off it is visible without being opened first. The toggler sits on the
        // window itself and finds its tabs by path, so the paths have to match the template's
        // hierarchy.
        LoadScreen(R"([{"template": "ui/items/storage.json", "id": "playerStorage", "anchorMin": [1, 0.5],
          "anchorMax": [1, 0.5], "pivot": [1, 0.5], "anchoredPosition": [-16, 0],
          "set": {"Korvane.UIStorageItems": {"hideOnAwake": false}},
          "components": [{"$type": "Dravel.UIStorageItemsFilterToggler",
            "uiStorageItems": "#playerStorage:Korvane.UIStorageItems",
            "highlightToggleImage": "#playerStorage/FilterTabs/Highlight:Engine.ImageGraphic",
            "inventoryCG": "#playerStorage/Grid:Engine.CanvasGroup",
            "allToggle": "#playerStorage/FilterTabs/Top/All:Engine.Toggle",
            "primaryToggle": "#playerStorage/FilterTabs/Top/Primary:Engine.Toggle",
            "pistolToggle": "#playerStorage/FilterTabs/Top/Pistol:Engine.Toggle",
            "ammoToggle": "#playerStorage/FilterTabs/Top/Ammo:Engine.Toggle",
            "meleeToggle": "#playerStorage/FilterTabs/Bottom/Melee:Engine.Toggle",
            "armorToggle": "#playerStorage/FilterTabs/Bottom/Armor:Engine.Toggle",
            "consumableToggle": "#playerStorage/FilterTabs/Bottom/Consumable:Engine.Toggle",
            "toolToggle": "#playerStorage/FilterTabs/Bottom/Tool:Engine.Toggle"}]}])");
        StepFrames(3, 0.02);
        tabs = Engine::FindObjectOfType<Dravel::UIStorageItemsFilterToggler>();
        ASSERT_TRUE(tabs);
        // From the primary tab to the ammo tab: the tab group switches the primary tab off first.
        tabs->primaryToggle->SetIsOn(true);
        // 20 frames of 0.02 s give each tab change 0.4 s before the next step.
        StepFrames(20, 0.02);
        tabs->ammoToggle->SetIsOn(true);
        StepFrames(20, 0.02);
    }

    Engine::Ref<Dravel::UIStorageItemsFilterToggler> tabs;
};

TEST_F(StorageTabsShot, AtTheDesktopWindow)
{
    if (IsSkipped())
        return;
    Compose();
    // The list holds "ammo" alone, so the later tab replaces the primary tab's categories and does
    // not add to them.
    EXPECT_EQ(tabs->uiStorageItems->filterCategories, std::vector<std::string>{"ammo"});
    EXPECT_FALSE(tabs->allToggle->IsOn()) << "one tab at a time";
    EXPECT_EQ(Shot("storage_tabs_1280x720").width, 1280);
}

TEST_F(StorageTabsShot, AtThePhoneSizedWindow)
{
    if (IsSkipped())
        return;
    SetWindowSize({960, 540});
    Compose();
    EXPECT_EQ(Shot("storage_tabs_960x540").width, 960);
}

}  // namespace storage_tabs_shot_test
