/*
 * Loads a scene of UI controls from JSON and checks that their settings and the links between them
 * survive the trip. The test writes two scene files to a scratch folder, points the scene manager
 * and an asset catalog at it, loads the first and clicks a button whose bound operations change a
 * toggle and a slider. The second, empty scene serves to clear the first away at the end.
 */
#include "engine/assets/asset_catalog.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "support/scratch_folder.h"
#include "support/ui_driver.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace UITest {

TEST_F(UIFixture, ControlsLoadFromContentWithTheirBindings)
{
    SetScreen(800, 600);
    const auto folder = Engine::Testing::ScratchFolder("dravel-ui-controls");
    std::filesystem::create_directories(folder / "scenes");
    Engine::SceneManager::SetContentDirectory(folder.string());
    // References have the form "#id:type" and use the `id` of an object, while the test looks
    // objects up by the path of their names. Max refers to Volume before it appears in the file,
    // so references must resolve whatever the order. The stream is a temporary, so the file is
    // closed and complete before loading starts.
    std::ofstream(folder / "scenes/options.json") << R"({
        "objects": [
          {"name": "EventSystem", "components": [
              {"$type": "Engine.EventSystem", "sendNavigationEvents": false},
              {"$type": "Engine.StandardInputModule"}]},
          {"name": "Canvas", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Canvas"}],
           "children": [
             {"id": "group", "name": "Group", "components": [
                 {"$type": "Engine.RectTransform"}, {"$type": "Engine.ToggleGroup", "allowSwitchOff": false}]},
             {"id": "low", "name": "Low", "components": [
                 {"$type": "Engine.RectTransform", "anchoredPosition": [-100, 0], "sizeDelta": [60, 30]},
                 {"$type": "Engine.ImageGraphic"},
                 {"$type": "Engine.Toggle", "isOn": true, "group": "#group:Engine.ToggleGroup"}]},
             {"id": "high", "name": "High", "components": [
                 {"$type": "Engine.RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [60, 30]},
                 {"$type": "Engine.ImageGraphic"},
                 {"$type": "Engine.Toggle", "group": "#group:Engine.ToggleGroup"}]},
             {"name": "Max", "components": [
                 {"$type": "Engine.RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [120, 40]},
                 {"$type": "Engine.ImageGraphic"},
                 {"$type": "Engine.Button", "navigation": {"mode": "None"},
                  "onClick": [{"target": "#high:Engine.Toggle", "operation": "SetIsOn", "value": true},
                              {"target": "#volume:Engine.Slider", "operation": "SetValue", "value": 99}]}]},
             {"id": "volume", "name": "Volume", "components": [
                 {"$type": "Engine.RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [200, 20]},
                 {"$type": "Engine.Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 4}]},
             {"name": "Pin", "components": [
                 {"$type": "Engine.RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [200, 30]},
                 {"$type": "Engine.InputField", "contentType": "Pin", "characterLimit": 4, "text": "12"}]}]}]
    })";
    std::ofstream(folder / "scenes/empty.json") << R"({"objects": []})";
    Engine::AssetCatalog catalog({folder});
    // The scene manager is given the address of a local, so it has to be detached again before
    // this function returns.
    Engine::SceneManager::UseAssetCatalog(&catalog);
    Engine::SceneManager::LoadScene("options");
    StepFrame();

    Engine::Ref<Engine::EventSystem> system = Engine::EventSystem::Current();
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->SendNavigationEvents());
    Engine::Ref<Engine::Toggle> low = Engine::FindObject("Canvas/Low")->GetComponent<Engine::Toggle>();
    Engine::Ref<Engine::Toggle> high = Engine::FindObject("Canvas/High")->GetComponent<Engine::Toggle>();
    Engine::Ref<Engine::Slider> volume = Engine::FindObject("Canvas/Volume")->GetComponent<Engine::Slider>();
    Engine::Ref<Engine::InputField> pin = Engine::FindObject("Canvas/Pin")->GetComponent<Engine::InputField>();
    EXPECT_TRUE(low->IsOn());
    EXPECT_EQ(volume->Value(), 4.0f);
    // The file names only the content type; the digit rule must follow from it.
    EXPECT_EQ(pin->GetCharacterValidation(), Engine::CharacterValidation::Digits);
    EXPECT_EQ(pin->Text(), "12");

    Engine::Testing::UIDriver ui([this] { StepFrame(); });
    // The click runs both bound operations. Setting High on makes the group turn Low off, as it
    // does not let two be on, and the slider is asked for 99 but stops at its maximum of 10.
    ui.Click("Canvas/Max");
    EXPECT_TRUE(high->IsOn()) << "the bound operation ran";
    EXPECT_FALSE(low->IsOn()) << "and the group switched the other off";
    EXPECT_EQ(volume->Value(), 10.0f) << "clamped";

    // The order matters: the empty scene is loaded while the catalog and its files still exist,
    // then the catalog is detached, then the folder goes. The error code overload keeps a failed
    // removal from throwing.
    Engine::SceneManager::LoadScene("empty");
    Engine::SceneManager::UseAssetCatalog(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace UITest
