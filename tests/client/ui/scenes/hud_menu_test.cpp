/*
 * Runs the gameplay HUD from its template and checks how its pages, dialogs, pointer test and
 * timed effects respond to keys, clicks and direct calls. Every test starts with a freshly loaded
 * HUD and a counter fed by its page-change event. Tests that need a page the template may not
 * supply hang a small hidden one under the HUD and assign it to the matching field. Time moves
 * only when a test steps frames, so the fade and the countdown can be worked out from the step
 * lengths.
 */
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_group.h"
#include "client/ui/items/ui_crafting_queue_items.h"
#include "client/ui/items/ui_items_container.h"
#include "client/ui/items/ui_npc_dialog.h"
#include "client/ui/items/ui_refine_item.h"
#include "client/ui/items/ui_repair_item.h"
#include "client/ui/items/ui_storage_items.h"
#include "client/ui/scenes/ui_current_building.h"
#include "client/ui/scenes/ui_disconnect_count_down.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/ui/input_field.h"
#include "hud_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace hud_menu_test {

// Adds the loaded HUD and the page-change counter to the shared HUD fixture. The base setup must
// run first because it creates the game instance, and the HUD must be loaded before a listener can
// be attached to it.
class HudMenuTest : public hud_fixture::HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        LoadHud();
        hud->onChangePage.AddListener(hud->Owner(), [this] { ++pageChanges; });
    }

    /// A hidden page under the HUD.
    Engine::Ref<Korvane::UIBase> Page(const std::string& name)
    {
        // Parented to the HUD, so the page belongs to the same hierarchy as the HUD's own panels.
        Engine::SceneObject& object = Engine::CreateObject(name, hud->GetTransform());
        Korvane::UIGroup& page = object.AddComponent<Korvane::UIGroup>();
        page.Hide();
        return Engine::Ref<Korvane::UIBase>(page);
    }

    int pageChanges = 0;
};

TEST_F(HudMenuTest, OpeningAPageClosesTheOtherOneAndRunsTheNamedMessageAfterShowingIt)
{
    hud->uiInventory = Page("Inventory");
    hud->uiMap = Page("Map");
    hud->GoToInventory();
    EXPECT_TRUE(hud->uiInventory->IsVisible());
    EXPECT_EQ(pageChanges, 1);
    hud->GoToInventory();
    EXPECT_EQ(pageChanges, 1) << "an open page is left alone";
    // Shown directly and not through a GoTo call, so it is open beside the inventory without the
    // HUD having switched pages.
    hud->uiSettings->Show();
    hud->GoToInventory();
    EXPECT_TRUE(hud->uiSettings->IsVisible()) << "nothing happens for an open page, not even closing others";

    // The inventory and the settings are both open at this point, so one switch has to close two
    // pages while counting as a single change.
    hud->GoToMap();
    EXPECT_FALSE(hud->uiInventory->IsVisible());
    EXPECT_FALSE(hud->uiSettings->IsVisible()) << "also the one a key opened";
    EXPECT_TRUE(hud->uiMap->IsVisible());
    EXPECT_EQ(pageChanges, 2);

    // "Hide" is a message sent by name to the page. If it ran before the page was shown, the
    // inventory would end up visible, so a hidden page proves the order. The change is still
    // counted.
    hud->GoToInventory("Hide");
    EXPECT_FALSE(hud->uiInventory->IsVisible()) << "the message ran on the page after it was shown";
    EXPECT_EQ(pageChanges, 3);
    Korvane::UISceneGameplayEvents::UISceneGameplay()->GetComponent<Korvane::UISceneGameplayEvents>()->OnClickMap();
    EXPECT_TRUE(hud->uiMap->IsVisible()) << "the menu button reaches the HUD";
    EXPECT_EQ(pageChanges, 4);
}

TEST_F(HudMenuTest, ToggleKeysAreDeafWhileATextFieldHasTheFocus)
{
    // This first press and the next show that Escape works as a toggle, so its silence later can
    // only come from the focused field.
    ui.PressKey(Engine::KeyCode::Escape);
    EXPECT_TRUE(hud->uiSettings->IsVisible());
    EXPECT_EQ(pageChanges, 0) << "toggling raises no page change";
    ui.PressKey(Engine::KeyCode::Escape);
    EXPECT_FALSE(hud->uiSettings->IsVisible());

    LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}])", {1280, 720});
    Korvane::UISceneGlobal::Singleton()->ShowInputDialog("Name", "Name your camp", [](const std::string&) {});
    StepFrame();
    ui.Click("Screen/GlobalDialogs/InputDialog/Window/Field");
    // Without this guard the last check could pass for the wrong reason, with the click having
    // missed the field.
    ASSERT_TRUE(Engine::InputFieldBase::IsAnyFieldFocused());
    ui.PressKey(Engine::KeyCode::Escape);
    EXPECT_FALSE(hud->uiSettings->IsVisible());
}

TEST_F(HudMenuTest, EscapeClosesTheOpenPanelFirstAndOpensTheMenuOnlyWhenNoneIsOpen)
{
    // The menu is the page Escape toggles; the settings screen is on the close stack, which the close button of the
    // game's input settings pops, and the same button ends a talk with an NPC.
    Engine::InputAxis close;
    // Binds the close button to the same key that toggles the menu, which creates the conflict
    // under test.
    close.name = "CloseUI";
    close.positiveButton = "escape";
    Engine::Input::AddAxis(close);
    // Removes the axis when the test ends, also when a failed ASSERT returns early, so that the
    // binding does not reach later tests.
    struct Unbind {
        ~Unbind() { Engine::Input::RemoveAxis("CloseUI"); }
    } unbind;
    const Engine::Ref<Korvane::UIBase> menu = hud->uiSettings;
    // Looks a panel up by its path below the HUD and gives null when the path is not found. The
    // ASSERT below turns that into a clear failure.
    const auto panel = [this](const std::string& path) {
        const Engine::Ref<Engine::Transform> found = hud->Owner().GetTransform().Find(path);
        return found ? Engine::Ref<Korvane::UIBase>(found->Owner().GetComponent<Korvane::UIBase>()) : nullptr;
    };
    const Engine::Ref<Korvane::UIBase> settings = panel("Settings");
    ASSERT_TRUE(menu && settings && hud->uiNpcDialog);
    int hidden = 0;
    hud->uiNpcDialog->onHide.AddListener(hud->Owner(), [&hidden] { ++hidden; });

    for (const Engine::Ref<Korvane::UIBase>& open : {settings, Engine::Ref<Korvane::UIBase>(hud->uiNpcDialog)}) {
        open->Show();
        // The NPC dialog also has to be on the HUD's own stack of opened dialogs, as the test
        // checks later that Escape empties it.
        if (open == hud->uiNpcDialog) {
            hud->PushNpcDialog(open);
            // Clears any hide raised while the dialog was being opened, so the final count of 1
            // covers only the closing.
            hidden = 0;
        }
        StepFrame();
        ui.PressKey(Engine::KeyCode::Escape);
        EXPECT_FALSE(open->IsVisible()) << open->Owner().Name() << ": Escape closes it";
        // One press must not both close the panel and open the menu, although both listen to the
        // same key.
        EXPECT_FALSE(menu->IsVisible()) << open->Owner().Name() << ": the same press opens no menu under it";
    }
    EXPECT_EQ(hidden, 1) << "the dialog hides once";
    EXPECT_TRUE(hud->OpenedNpcDialogs().empty()) << "the dialog closed by Escape ends the talk as its Close does";

    ui.PressKey(Engine::KeyCode::Escape);
    EXPECT_TRUE(menu->IsVisible()) << "with nothing open, Escape opens the menu";
    ui.PressKey(Engine::KeyCode::Escape);
    EXPECT_FALSE(menu->IsVisible());
}

TEST_F(HudMenuTest, HidingTheNpcDialogClosesItsStackLastOpenedFirst)
{
    std::vector<std::string> closed;
    std::vector<Engine::Ref<Korvane::UIBase>> panels{Page("Dialog"), Page("Storage"), Page("Workbench")};
    for (const Engine::Ref<Korvane::UIBase>& panel : panels) {
        // Every panel reports its own name when it hides, which turns the closing order into a
        // list that can be compared.
        panel->onHideWithObject.AddListener(
            hud->Owner(), [&closed](Engine::Ref<Korvane::UIBase> ui) { closed.push_back(ui->Owner().Name()); });
        panel->Show();
        hud->PushNpcDialog(panel);
    }
    // Pushing the first panel again must neither add an entry nor move it to the top, or the
    // closing order below would change.
    hud->PushNpcDialog(panels[0]);
    EXPECT_EQ(hud->OpenedNpcDialogs().size(), 3u) << "no duplicates";
    // Hides the middle panel by itself. Its name is then cleared from the log, so a second report
    // of "Storage" would show up in the comparison.
    panels[1]->Hide();
    closed.clear();
    hud->HideNpcDialog();
    // The panels were opened as Dialog, Storage, Workbench. Read from the end and without the one
    // already hidden, that leaves Workbench and then Dialog.
    EXPECT_EQ(closed, (std::vector<std::string>{"Workbench", "Dialog"}));
    EXPECT_TRUE(hud->OpenedNpcDialogs().empty());
}

TEST_F(HudMenuTest, ThePointerCountsAsOverTheUiUnlessTheHitIsIgnored)
{
    const glm::vec2 menuButton =
        Engine::Testing::UIDriver::CenterOf(*Engine::FindObject("Screen/GameplayHUD/MenuButton"));
    ui.MoveTo(menuButton);
    EXPECT_TRUE(hud->IsPointerOverUIObject());
    ui.MoveTo(ScreenTest::CanvasFixture::At({0, 100}));
    EXPECT_FALSE(hud->IsPointerOverUIObject()) << "open ground";

    // The pointer goes back over the button that counted as UI a moment ago, so only the ignore
    // lists can change the answer.
    ui.MoveTo(menuButton);
    hud->ignorePointerOverUIObjects.push_back(Engine::FindObject("Screen/GameplayHUD/MenuButton"));
    EXPECT_FALSE(hud->IsPointerOverUIObject());
    // The object list is emptied before the tag is tried, otherwise the button would still be
    // ignored through it and the tag would prove nothing.
    hud->ignorePointerOverUIObjects.clear();
    Engine::FindObject("Screen/GameplayHUD/MenuButton")->SetTag("NotUI");
    hud->ignorePointerOverUITags.emplace_back("NotUI");
    EXPECT_FALSE(hud->IsPointerOverUIObject());
}

/// A HUD whose panel fields are left empty takes the panels among its children, inactive ones too; the guild and
/// building storages share the player storage's panel unless they have their own.
TEST_F(HudMenuTest, EmptyPanelFieldsAreFilledFromTheHudsChildrenAtWakeUp)
{
    Engine::SceneObject& root = Engine::CreateObject("Bare HUD");
    const auto child = [&root](const std::string& name) -> Engine::SceneObject& {
        return Engine::CreateObject(name, root.GetTransform());
    };
    Korvane::UIRefineItem& refine = child("Refine").AddComponent<Korvane::UIRefineItem>();
    Engine::SceneObject& storageObject = child("Storage");
    // Switched off so that a search limited to active children would miss it.
    storageObject.SetActive(false);
    Korvane::UIStorageItems& storage = storageObject.AddComponent<Korvane::UIStorageItems>();
    Korvane::UIItemsContainer& container = child("Container").AddComponent<Korvane::UIItemsContainer>();
    Korvane::UICraftingQueueItems& queue = child("Queue").AddComponent<Korvane::UICraftingQueueItems>();

    // Added last on purpose: the fields are filled as the component wakes up, so the children have
    // to exist by then.
    Korvane::UISceneGameplay& bare = root.AddComponent<Korvane::UISceneGameplay>();
    EXPECT_EQ(bare.uiRefineItem.Get(), &refine);
    EXPECT_EQ(bare.uiPlayerStorageItems.Get(), &storage) << "inactive children count";
    EXPECT_EQ(bare.uiGuildStorageItems.Get(), &storage);
    EXPECT_EQ(bare.uiBuildingStorageItems.Get(), &storage);
    EXPECT_EQ(bare.uiItemsContainer.Get(), &container);
    EXPECT_EQ(bare.uiCraftingQueueItems.Get(), &queue);
    EXPECT_FALSE(bare.uiRepairItem) << "a panel that is nowhere stays empty";
    Engine::DestroyImmediate(root);
}

TEST_F(HudMenuTest, TheBuildingDialogsCloseEveryViewAndTellTheirListeners)
{
    std::vector<std::string> log;
    hud->onHideCurrentBuildingDialog = [&] { log.push_back("hide current"); };
    hud->onShowCurrentBuildingDialog = [&](const Engine::Ref<Korvane::BuildingEntity>&) { log.push_back("show"); };
    // An empty reference stands for no building. The hide callback still runs, so that an old
    // dialog is closed, but the show callback must not.
    hud->ShowCurrentBuildingDialog({});
    EXPECT_EQ(log, (std::vector<std::string>{"hide current"})) << "no building: closed and stopped";
}

}  // namespace hud_menu_test

namespace hud_menu_test {

TEST_F(HudMenuTest, TheFlashFadesInToFullThenOutAgain)
{
    const Engine::Ref<Engine::ImageGraphic>& flash = hud->uiFlashBG;
    ASSERT_TRUE(flash);
    // No frame is stepped before the next check, so it sees the colour set by the call itself.
    hud->AnimateFlash(0.1f);
    EXPECT_FLOAT_EQ(flash->Color().w, 0.0f) << "starts from clear in the flash colour";
    float highest = 0.0f;
    // Eight frames of 0.02 s make 0.16 s, longer than the 0.1 s passed in. The peak is tracked
    // because the flash may already be fading again when the loop ends.
    for (int frame = 0; frame < 8; ++frame) {
        StepFrame(0.02);
        highest = std::max(highest, flash->Color().w);
    }
    EXPECT_FLOAT_EQ(highest, 1.0f);
    // Ten more frames bring the total to 0.36 s, enough for the fade back to clear.
    StepFrames(10, 0.02);
    EXPECT_FLOAT_EQ(flash->Color().w, 0.0f) << "and back to clear";
}

}  // namespace hud_menu_test

namespace hud_menu_test {

TEST_F(HudMenuTest, LeavingSafelyCountsDownFromItsDurationEachTimeThePageOpens)
{
    hud->GoToDisconnect();
    const Engine::Ref<Korvane::UIDisconnectCountDown> page = hud->uiDisconnect.As<Korvane::UIDisconnectCountDown>();
    ASSERT_TRUE(page);
    const Engine::Ref<Korvane::TextWrapper>& label = page->textCountDown;
    std::vector<std::string> shown;
    // Fifty steps of 0.25 s make 12.5 s, which outlasts the ten-second countdown and shows that
    // the label stays at "0" afterwards.
    for (int frame = 0; frame < 50; ++frame) {
        StepFrame(0.25);
        // Only changes are kept, so the four or so frames that share a number give one entry. With
        // rounding, 9.25 s left reads as "9" and 0.25 s as "0".
        if (shown.empty() || shown.back() != label->Text())
            shown.push_back(label->Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}))
        << "whole seconds, rounded";
    EXPECT_FALSE(page->DisconnectRequested()) << "no network manager: nothing to ask";
    // The page has to be closed first, because GoToDisconnect leaves an open page alone and the
    // count would stay at zero.
    page->Hide();
    hud->GoToDisconnect();
    EXPECT_FLOAT_EQ(page->CountDown(), 10.0f) << "restarts when opened again";
}

}  // namespace hud_menu_test
