/*
 * Tests the editor with which a player moves, scales and fades the touch controls, first on a
 * small layout written here and then on the game's own screens. A HUD control and its editor copy
 * are separate objects with the same save key: edits change the copy, saving writes them to the
 * preferences under that key, and the HUD's control reloads from there. The manager selects a
 * control when it is pressed in edit mode and connects the two sliders to it. Pointer input is
 * simulated at the controls' screen positions, so hit testing takes part as well.
 */
#include "client/control/input/mobile_input_button.h"
#include "client/control/input/mobile_input_config.h"
#include "client/control/input/mobile_input_config_manager.h"
#include "client/control/input/mobile_movement_joystick.h"
#include "client/ui/framework/ui_base.h"
#include "control_input_fixture.h"
#include "engine/device/platform.h"
#include "engine/scene/find_objects.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

namespace ControlInputTest {
namespace layout_editor_test {

using Korvane::MobileInputConfig;
using Korvane::MobileInputConfigManager;

/// A control of the given key, placed from the bottom left, with a button, as the HUD and the editor both carry it.
std::string Control(const std::string& name, const std::string& key, const char* at = "[200, 150]")
{
    // The save key is the prefix of the stored values: JUMP gives JUMP_X, JUMP_Y, JUMP_SCALE and
    // JUMP_ALPHA. The position is pasted in unquoted, so it has to be a JSON array. Both anchors
    // at 0 make it count from the parent's bottom left corner.
    return R"({"name": ")" + name + R"(", "components": [
        {"$type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [80, 80]},
        {"$type": "Engine.ImageGraphic", "sprite": "ui/theme/sprites/rounded.json", "color": [1, 1, 1, 1]},
        {"$type": "Engine.CanvasGroup"},
        {"$type": "Engine.Button"},
        {"$type": "Korvane.MobileInputConfig", "saveKey": ")" +
           key + R"(", "defaultPosition": )" + at + "}]}";
}

// The name given here is the one by which the manager's slider references and SliderOf find the
// slider below the panel.
std::string Slider(const std::string& name)
{
    return R"({"template": "ui/theme/slider.json", "name": ")" + name + R"("})";
}

/// The HUD's copy of JUMP and FIRE, and the editor's copy with its slider panel.
std::string Layout()
{
    // The HUD root is shifted 700 units to the right. Both Jump controls have the local place
    // (200, 150), so without the shift they would lie on top of each other and a press meant for
    // the editor's copy could hit the other one. The manager refers to the panel by its id, and to
    // the sliders by their path below it.
    return std::string("[") + R"({"name": "Hud", "components": [{"$type": "Engine.RectTransform", "anchorMin": [0, 0],
                   "anchorMax": [1, 1], "sizeDelta": [0, 0], "anchoredPosition": [700, 0]}], "children": [)" +
           Control("Jump", "JUMP") + "]}," +
           R"({"name": "Editor", "components": [{"$type": "Engine.RectTransform", "anchorMin": [0, 0],
                   "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"$type": "Korvane.MobileInputConfigManager", "uiRoot": "#panel", "turnOnEditModeOnEnable": true,
                  "scaleSlider": "#panel/Scale:Engine.Slider", "alphaSlider": "#panel/Alpha:Engine.Slider"}],
               "children": [)" +
           Control("Jump", "JUMP") + "," + Control("Fire", "FIRE", "[500, 150]") + R"(, {"name": "Panel", "id": "panel",
                 "components": [{"$type": "Engine.RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                 "anchoredPosition": [-200, -100], "sizeDelta": [300, 80]}],
                 "children": [)" +
           Slider("Scale") + "," + Slider("Alpha") + "]}]}]";
}

class LayoutEditor : public ControlInputFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since loading a screen needs its scene.
        ControlInputFixture::SetUp();
        LoadScreen(Layout());
    }

    static Engine::Ref<MobileInputConfig> Config(const std::string& path)
    {
        // A wrong path gives an empty reference and not a crash, so a test can assert on it. Paths
        // start below the screen's root.
        const Engine::Ref<Engine::SceneObject> object = Engine::Testing::UIDriver::FindByPath("Screen/" + path);
        return object ? object->GetComponent<MobileInputConfig>() : Engine::Ref<MobileInputConfig>();
    }
    static Engine::Ref<MobileInputConfigManager> Manager()
    {
        return Engine::FindObjectOfType<MobileInputConfigManager>();
    }
    static Engine::Ref<Engine::Slider> SliderOf(const char* name)
    {
        // Looks directly below the manager's panel and expects the slider to exist; a misspelt
        // name is not caught here.
        return Manager()->uiRoot->GetTransform().Find(name)->Owner().GetComponent<Engine::Slider>();
    }
};

TEST_F(LayoutEditor, ASavedLayoutMovesTheHudAtOnceAndIsThereAfterARestart)
{
    const Engine::Ref<MobileInputConfig> hud = Config("Hud/Jump");
    const Engine::Ref<MobileInputConfig> edited = Config("Editor/Jump");
    ASSERT_TRUE(hud && edited);
    // Position, scale and alpha fall back to the authored place, 1 and 1 when the preferences have
    // nothing under the key.
    EXPECT_EQ(hud->CurrentPosition(), glm::vec2(200, 150)) << "nothing stored: the default place";
    EXPECT_FLOAT_EQ(hud->CurrentScale(), 1.0f);
    EXPECT_FLOAT_EQ(hud->CurrentAlpha(), 1.0f);
    EXPECT_TRUE(edited->isEditMode);
    EXPECT_FALSE(hud->isEditMode) << "only the controls below the manager are edited";

    // Taken from the editor's copy, so the drag begins on that control and not on the HUD's.
    const glm::vec2 from = Engine::Testing::UIDriver::CenterOf(edited->Owner());
    ui.Drag(from, from + glm::vec2(120, 60));
    // The drag starts past the engine's drag threshold: the steps after it move the control.
    const glm::vec2 moved = edited->CurrentPosition();
    // The control follows four fifths of the drag: 200 + 96 and 150 + 48 for a pointer path of 120
    // by 60. The rest goes by before the drag begins.
    EXPECT_EQ(moved, glm::vec2(296, 198));
    // Both values lie outside the range on purpose. Scale stops at 2, and alpha stops at 0.1,
    // which keeps a control visible enough to be found again.
    edited->SetScale(5.0f);
    edited->SetAlpha(0.0f);
    EXPECT_FLOAT_EQ(edited->CurrentScale(), 2.0f) << "clamped to the control's range";
    EXPECT_FLOAT_EQ(edited->CurrentAlpha(), 0.1f);
    EXPECT_EQ(hud->CurrentPosition(), glm::vec2(200, 150)) << "unsaved edits stay in the editor";

    Manager()->SaveConfig();
    const Engine::Preferences& preferences = Engine::Preferences::Shared();
    // The clamped values are stored, not the 5 and 0 that were asked for.
    EXPECT_FLOAT_EQ(preferences.GetFloat("JUMP_X"), moved.x);
    EXPECT_FLOAT_EQ(preferences.GetFloat("JUMP_Y"), moved.y);
    EXPECT_FLOAT_EQ(preferences.GetFloat("JUMP_SCALE"), 2.0f);
    EXPECT_FLOAT_EQ(preferences.GetFloat("JUMP_ALPHA"), 0.1f);
    EXPECT_FALSE(preferences.HasUnsavedChanges()) << "every write reaches the disk at once";
    EXPECT_EQ(hud->CurrentPosition(), moved) << "the HUD's copy reloads on save";
    EXPECT_FLOAT_EQ(hud->CurrentScale(), 2.0f);

    Engine::Preferences::ResetShared();  // as a new run reads the file again
    // A new screen with one control and no manager: what it shows can come from the preferences
    // alone, as its default place is still (200, 150).
    LoadScreen("[" + Control("Jump", "JUMP") + "]");
    const Engine::Ref<MobileInputConfig> again = Config("Jump");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->CurrentPosition(), moved);
    EXPECT_FLOAT_EQ(again->CurrentScale(), 2.0f);
    EXPECT_FLOAT_EQ(again->CurrentAlpha(), 0.1f);
}

TEST_F(LayoutEditor, OutsideEditModeADragMovesAndSavesNothingAndAResetWaitsForTheSave)
{
    const Engine::Ref<MobileInputConfig> edited = Config("Editor/Jump");
    Manager()->TurnOffEditMode();
    // With auto save on, a drag that did move the control would also write JUMP_X. The missing key
    // below therefore proves that the drag was ignored as a whole.
    edited->autoSave = true;
    const glm::vec2 from = Engine::Testing::UIDriver::CenterOf(edited->Owner());
    ui.Drag(from, from + glm::vec2(50, 0));
    EXPECT_EQ(edited->CurrentPosition(), glm::vec2(200, 150));
    EXPECT_FALSE(Engine::Preferences::Shared().HasKey("JUMP_X"));

    Manager()->TurnOnEditMode();
    // The same start point still hits the control, because the first drag left it in place.
    ui.Drag(from, from + glm::vec2(50, 0));
    const glm::vec2 moved = edited->CurrentPosition();
    EXPECT_GT(moved.x, 200.0f);
    EXPECT_FLOAT_EQ(Engine::Preferences::Shared().GetFloat("JUMP_X"), moved.x) << "auto save at the drag's end";

    // Reset changes what is shown but not what is stored, even with auto save on. That leaves a
    // way back: loading again returns the control to the stored place.
    Manager()->ResetConfig();
    EXPECT_EQ(edited->CurrentPosition(), glm::vec2(200, 150));
    EXPECT_FLOAT_EQ(Engine::Preferences::Shared().GetFloat("JUMP_X"), moved.x) << "stored until the next save";
    Manager()->LoadConfig();
    EXPECT_EQ(edited->CurrentPosition(), moved) << "leaving without saving shows the stored layout";
}

TEST_F(LayoutEditor, SelectingAControlRewiresBothSlidersToIt)
{
    const Engine::Ref<MobileInputConfig> jump = Config("Editor/Jump");
    const Engine::Ref<MobileInputConfig> fire = Config("Editor/Fire");
    const Engine::Ref<Engine::SceneObject> panel = Manager()->uiRoot;
    EXPECT_FALSE(panel->ActiveSelf()) << "hidden while nothing is selected";

    // Gives the two controls different alphas, 1 for Jump and 0.5 for Fire, so the slider's value
    // tells which one it is connected to.
    fire->SetAlpha(0.5f);
    ui.Click(Engine::Testing::UIDriver::CenterOf(jump->Owner()));
    EXPECT_TRUE(panel->ActiveSelf());
    // The slider's range comes from the control, whose scale ends at 2.
    EXPECT_FLOAT_EQ(SliderOf("Scale")->MaxValue(), 2.0f);
    EXPECT_FLOAT_EQ(SliderOf("Alpha")->Value(), 1.0f);

    Manager()->SelectMobileInput(fire);
    EXPECT_FLOAT_EQ(SliderOf("Alpha")->Value(), 0.5f) << "the selection itself changes no control";
    // Selecting Fire moves the alpha slider from 1 to 0.5. If Jump were still connected at that
    // moment, it would fade along with it.
    EXPECT_FLOAT_EQ(jump->CurrentAlpha(), 1.0f);
    // Setting the value on the slider goes through its connection, as a player's drag would; it
    // must reach Fire and leave Jump at 1.
    SliderOf("Scale")->SetValue(1.5f);
    EXPECT_FLOAT_EQ(fire->CurrentScale(), 1.5f);
    EXPECT_FLOAT_EQ(jump->CurrentScale(), 1.0f) << "the first control no longer follows the slider";

    // An empty reference means no selection and hides the panel again.
    Manager()->SelectMobileInput({});
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(LayoutEditor, WithNoEditorOpenAPointerDownInEditModeSelectsNothing)
{
    const Engine::Ref<MobileInputConfig> jump = Config("Editor/Jump");
    const Engine::Ref<MobileInputConfigManager> manager = Manager();
    // Disabling the manager clears the instance but leaves the controls in edit mode. A press on
    // one then finds no manager to report to and has to do without.
    manager->SetEnabled(false);
    EXPECT_FALSE(MobileInputConfigManager::Instance());
    ui.Click(Engine::Testing::UIDriver::CenterOf(jump->Owner()));
    EXPECT_TRUE(jump->isEditMode);
    EXPECT_FALSE(manager->uiRoot->ActiveSelf());
}

TEST_F(LayoutEditor, TheEditorCopyLosesItsButtonsAndKeepsItsLooks)
{
    // The removal is checked with no frame in between, so the buttons must be gone when the call
    // returns. A copy in the editor is there to be moved and must not act when pressed.
    Manager()->DeleteAllChildsButtons();
    EXPECT_FALSE(Config("Editor/Jump")->GetComponent<Engine::Button>());
    EXPECT_FALSE(Config("Editor/Fire")->GetComponent<Engine::Button>());
    EXPECT_TRUE(Config("Editor/Jump")->GetComponent<Engine::ImageGraphic>());
    EXPECT_TRUE(Config("Hud/Jump")->GetComponent<Engine::Button>()) << "outside the editor nothing is removed";
}

/// The game's own screens: the touch HUD and the menu's layout editor, which carries a copy of it.
class GameLayoutEditor : public ControlInputFixture {
protected:
    // Called by the tests themselves and not in SetUp, so that a test can choose the platform and
    // store preferences before the controls wake.
    void Load()
    {
        LoadScreen(R"([{"template": "ui/control/mobile_controls.json", "name": "Hud"},
                       {"template": "ui/control/layout_editor.json"}])");
    }
    static Engine::Ref<Engine::SceneObject> Hud(const char* name)
    {
        return Engine::Testing::UIDriver::FindByPath(std::string("Screen/Hud/Layout/") + name);
    }
    static Engine::Ref<Engine::SceneObject> Copy(const char* name)
    {
        // The editor holds the whole touch layout below its own, which is why Layout occurs twice
        // in the path.
        return Engine::Testing::UIDriver::FindByPath(std::string("Screen/LayoutEditor/Layout/Controls/Layout/") + name);
    }
    static float Alpha(const Engine::Ref<Engine::SceneObject>& object)
    {
        // This is the opacity actually drawn, in which the player's stored value and the button's
        // own look are already multiplied.
        return object->GetComponent<Engine::CanvasGroup>()->Alpha();
    }
};

TEST_F(GameLayoutEditor, AStoredOpacityHoldsOnAHudButtonAtRestAndWhileHeld)
{
    Engine::Platform::SetKind(Engine::PlatformKind::Phone);
    // Written before loading, because the control reads its stored values when it wakes.
    Engine::Preferences::Shared().SetFloat("FIRE_ALPHA", 0.5f);
    Load();
    const Engine::Ref<Engine::SceneObject> fire = Hud("Fire");
    ASSERT_TRUE(fire);
    const Engine::Ref<Korvane::MobileInputButton> button = fire->GetComponent<Korvane::MobileInputButton>();
    EXPECT_FLOAT_EQ(Alpha(fire), 0.5f * button->alphaWhileIdling) << "the stored opacity times the resting look";
    const glm::vec2 at = Engine::Testing::UIDriver::CenterOf(*fire);
    // The button sets its opacity on press and on release. Each time it has to start from the
    // stored 0.5, or the player's choice would be lost at the first touch.
    inject.FingerDown(0, at);
    StepFrame();
    EXPECT_FLOAT_EQ(Alpha(fire), 0.5f * button->alphaWhilePressing);
    inject.FingerUp(0, at);
    StepFrame();
    EXPECT_FLOAT_EQ(Alpha(fire), 0.5f * button->alphaWhileIdling) << "a press does not lose the stored opacity";
    // Only the opacity is stored here, so the position still comes from the layout: 150 units left
    // of and 290 above the bottom right corner.
    EXPECT_EQ(fire->GetComponent<MobileInputConfig>()->CurrentPosition(), glm::vec2(-150, 290))
        << "nothing stored: the authored place";
}

TEST_F(GameLayoutEditor, TheMenuEditorMovesAHudButtonAndShowsItsCopyOnADesktopToo)
{
    Load();
    // Passes when the button is not found as well as when it is found but inactive.
    EXPECT_FALSE(Hud("Fire") && Hud("Fire")->ActiveInHierarchy()) << "no touch controls on a desktop";
    // The editor starts hidden, so it is looked up through the transform of its parent.
    const Engine::Ref<Engine::Transform> hidden =
        Engine::Testing::UIDriver::FindByPath("Screen")->GetTransform().Find("LayoutEditor");
    ASSERT_TRUE(hidden);
    const Engine::Ref<Korvane::UIBase> editor = hidden->Owner().GetComponent<Korvane::UIBase>();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->IsVisible());
    editor->Show();
    StepFrame();
    const Engine::Ref<Engine::SceneObject> copy = Copy("Fire");
    ASSERT_TRUE(copy && copy->ActiveInHierarchy()) << "the editor's copy is shown whatever the device";
    // Showing the editor strips the copy of the components that react to touch, while the one that
    // stores the layout stays and is in edit mode.
    EXPECT_FALSE(copy->GetComponent<Korvane::MobileInputButton>()) << "the copy's controls no longer act";
    ASSERT_TRUE(Copy("Joystick"));
    EXPECT_FALSE(Copy("Joystick")->GetComponent<Korvane::MobileMovementJoystick>());
    EXPECT_TRUE(Copy("Joystick")->GetComponent<MobileInputConfig>()->isEditMode);

    const Engine::Ref<Korvane::MobileInputConfigManager> manager = MobileInputConfigManager::Instance();
    ASSERT_TRUE(manager);
    EXPECT_FALSE(manager->uiRoot->ActiveSelf()) << "the sliders wait for a selection";

    const glm::vec2 from = Engine::Testing::UIDriver::CenterOf(*copy);
    ui.Drag(from, from + glm::vec2(-200, 100));
    const glm::vec2 moved = copy->GetComponent<MobileInputConfig>()->CurrentPosition();
    // Limits and not exact numbers, since part of the pointer's path is used up before the drag
    // begins. From the authored (-150, 290) the button has to come more than 100 units to the left
    // and more than 10 up.
    EXPECT_LT(moved.x, -250.0f);
    EXPECT_GT(moved.y, 300.0f);
    EXPECT_TRUE(manager->uiRoot->ActiveInHierarchy()) << "the press that began the drag selected the button";
    // Nothing but the drag has selected a control so far, so the new scale shows that the press
    // connected the slider to Fire.
    manager->scaleSlider->SetValue(1.5f);
    EXPECT_FLOAT_EQ(copy->GetComponent<MobileInputConfig>()->CurrentScale(), 1.5f);
    // The real Save and Done buttons are clicked by name, which tests their connections in the
    // authored screen too.
    ui.Click("Save");
    EXPECT_FLOAT_EQ(Engine::Preferences::Shared().GetFloat("FIRE_SCALE"), 1.5f);
    EXPECT_FLOAT_EQ(Engine::Preferences::Shared().GetFloat("FIRE_X"), moved.x);
    EXPECT_FLOAT_EQ(Engine::Preferences::Shared().GetFloat("FIRE_Y"), moved.y);
    ui.Click("Done");
    EXPECT_FALSE(editor->IsVisible());
    // The HUD was loaded before the save and has been inactive on the desktop. Once the platform
    // is a phone it must appear at the saved place without loading the screen again.
    Engine::Platform::SetKind(Engine::PlatformKind::Phone);
    StepFrame();
    ASSERT_TRUE(Hud("Fire") && Hud("Fire")->ActiveInHierarchy());
    EXPECT_EQ(Hud("Fire")->GetComponent<MobileInputConfig>()->CurrentPosition(), moved)
        << "the HUD's button shows the saved place";
}

}  // namespace layout_editor_test
}  // namespace ControlInputTest
