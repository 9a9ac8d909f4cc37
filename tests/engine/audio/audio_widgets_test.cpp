/*
 * Checks volume sliders, toggles and labels against what the manager holds and what reaches the
 * preferences file on disk. The fixture builds a canvas, an event system, a manager and a screen
 * object under which the helpers place their controls. Simulated pointer input reaches a control,
 * goes on to the audio component bound to it and from there to the manager, whose level events
 * land in one shared list. Bound components get their type while their object is inactive, because
 * activation is when they read the stored value.
 */
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_setting_manager.h"
#include "engine/audio/audio_slider.h"
#include "engine/audio/audio_text.h"
#include "engine/audio/audio_toggle.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/input_module.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/toggle.h"
#include "support/scene_test.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

/// A settings screen on an 800 x 600 canvas, over preferences kept in a fresh folder of their own, with a record of
/// every level-change event of the manager.
class AudioWidgets : public SceneTest {
protected:
    // The folder and the shared preferences are set up before the manager is created, so that it
    // starts from an empty store. Naming the folder after the test and deleting it first keeps out
    // values left by a run that was cut short.
    void SetUp() override
    {
        SceneTest::SetUp();
        _folder =
            std::filesystem::temp_directory_path() /
            ("dravel-audio-widgets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        DataFolder::SetPath(_folder);
        Preferences::ResetShared();

        Input::SetScreenSize({800, 600});
        canvas = Ref<Canvas>(CreateObject("Canvas").AddComponent<Canvas>());
        SceneObject& system = CreateObject("EventSystem");
        system.AddComponent<EventSystem>();
        system.AddComponent<StandardInputModule>();
        manager = Ref<AudioManager>(CreateObject("audio").AddComponent<AudioManager>());
        manager->onSetVolumeLevel.AddListener(
            *manager, [events = events](const std::string& id, float level) { events->emplace_back(id, level); });
        screen = Ref<SceneObject>(Rect(canvas->Owner(), "Settings", {800, 600}, {0, 0}).Owner());
    }
    void TearDown() override
    {
        // The scene goes first, while its objects still have a data folder; the folder is deleted
        // last, once the path no longer names it.
        SceneTest::TearDown();
        Preferences::ResetShared();
        DataFolder::SetPath({});
        std::filesystem::remove_all(_folder);
    }

    static RectTransform& Rect(SceneObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position)
    {
        SceneObject& object = CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto& rect = object.AddComponent<RectTransform>();
        rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, position, size, {0.5f, 0.5f});
        return rect;
    }
    template <class T>
    T& Control(SceneObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position)
    {
        RectTransform& rect = Rect(parent, name, size, position);
        auto& image = rect.Owner().AddComponent<ImageGraphic>();
        T& control = rect.Owner().AddComponent<T>();
        control.SetTargetGraphic(Ref<Graphic>(image));
        return control;
    }
    /// A 200 px wide slider at `position` with its fill, bound to `id`; the bound component is added while the object
    /// is off, so that its fields are set before it wakes (as when loaded).
    AudioSlider& MakeSlider(const std::string& id, glm::vec2 position, Button* increase = nullptr,
                            Button* decrease = nullptr)
    {
        Slider& slider = Control<Slider>(*screen, id + " slider", {200, 20}, position);
        RectTransform& area = Rect(slider.Owner(), "Fill Area", {0, 0}, {0, 0});
        area.StretchToParent();
        slider.SetFillRect(Ref<RectTransform>(Rect(area.Owner(), "Fill", {0, 0}, {0, 0})));
        slider.SetMaxValue(10.0f);  // The binding sets the range.
        slider.Owner().SetActive(false);
        AudioSlider& bound = slider.Owner().AddComponent<AudioSlider>();
        bound.type = AudioComponentSettingType::Other;
        bound.otherSettingId = id;
        bound.buttonIncrease = increase ? Ref<Button>(*increase) : Ref<Button>();
        bound.buttonDecrease = decrease ? Ref<Button>(*decrease) : Ref<Button>();
        slider.Owner().SetActive(true);
        return bound;
    }
    AudioToggle& MakeToggle(AudioComponentSettingType type, glm::vec2 position)
    {
        Toggle& toggle = Control<Toggle>(*screen, "toggle", {40, 40}, position);
        toggle.Owner().SetActive(false);
        AudioToggle& bound = toggle.Owner().AddComponent<AudioToggle>();
        bound.type = type;
        toggle.Owner().SetActive(true);
        return bound;
    }
    // Turns an offset from the centre of the 800 x 600 canvas into a screen point: {50, 0} becomes
    // (450, 300). It matches controls placed directly under the screen, which fills the canvas.
    static glm::vec2 At(glm::vec2 fromCentre) { return glm::vec2(400.0f, 300.0f) + fromCentre; }
    // Reads through a new Preferences object rather than the shared one, so it sees only what has
    // been written to the file. A missing key gives -1, which lies outside the 0 to 1 range of a
    // volume slider.
    float Stored(const std::string& key) { return Preferences(_folder / "preferences.json").GetFloat(key, -1.0f); }

    using Events = std::vector<std::pair<std::string, float>>;
    std::filesystem::path _folder;
    Ref<Canvas> canvas;
    Ref<AudioManager> manager;
    Ref<SceneObject> screen;
    // The listener from SetUp holds this same list, so tests empty it with clear(); putting a new
    // list here would leave the listener filling the old one.
    std::shared_ptr<Events> events = std::make_shared<Events>();
    UIDriver ui{[this] { StepFrame(); }};
};

TEST_F(AudioWidgets, ASliderShowsTheStoredLevelAndTheDraggedOrSteppedLevelIsStored)
{
    manager->SetVolumeLevelSetting("MASTER", 0.4f);
    // Drops the event raised by the line above, so that the list shows only what the slider's own
    // activation raises.
    events->clear();
    Button& louder = Control<Button>(*screen, "Louder", {40, 40}, {150, 0});
    Button& softer = Control<Button>(*screen, "Softer", {40, 40}, {-150, 0});
    AudioSlider& bound = MakeSlider("MASTER", {0, 0}, &louder, &softer);
    // Set after the object woke, which works because the step is looked up at the time of a click:
    // the first press below goes from 0.25 to 0.5.
    bound.volumeChangeStepOnClick = 0.25f;
    Slider& slider = *bound.slider;
    EXPECT_EQ(slider.MaxValue(), 1.0f) << "a volume slider runs 0..1";
    EXPECT_FLOAT_EQ(slider.Value(), 0.4f) << "shows the stored level when enabled";
    EXPECT_TRUE(events->empty()) << "showing the level writes and announces nothing";
    StepFrame();

    // The bar runs from -100 to 100, so a point at x gives (x + 100) / 200: 50 gives 0.75, and the
    // drag that ends at -50 gives 0.25.
    ui.Click(At({50, 0}));  // Three quarters along the 200 px bar.
    EXPECT_FLOAT_EQ(manager->GetVolumeLevelSetting("MASTER"), 0.75f);
    ui.Drag(At({50, 0}), At({-50, 0}));
    EXPECT_FLOAT_EQ(manager->GetVolumeLevelSetting("MASTER"), 0.25f);
    EXPECT_FLOAT_EQ(Stored("SETTING_VOLUME_LEVEL_MASTER"), 0.25f) << "every change is saved at once";
    ASSERT_FALSE(events->empty());
    EXPECT_EQ(events->back(), (std::pair<std::string, float>{"MASTER", 0.25f}));

    ui.Click("Canvas/Settings/Louder");
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    EXPECT_FLOAT_EQ(manager->GetVolumeLevelSetting("MASTER"), 0.5f) << "a step goes through the slider";
    // Three steps down from 0.5 go to 0.25, then 0, and the third would reach -0.25 if the slider
    // did not clamp it.
    ui.Click("Canvas/Settings/Softer");
    ui.Click("Canvas/Settings/Softer");
    ui.Click("Canvas/Settings/Softer");
    EXPECT_FLOAT_EQ(manager->GetVolumeLevelSetting("MASTER"), 0.0f) << "the slider keeps the level at 0 or more";

    // Shown again each time the screen opens, also after a change made elsewhere.
    screen->SetActive(false);
    // The slider is inactive here and still holds 0, so 0.6 shows only if enabling reads the
    // manager again.
    manager->SetVolumeLevelSetting("MASTER", 0.6f);
    screen->SetActive(true);
    EXPECT_FLOAT_EQ(slider.Value(), 0.6f);

    // A destroyed binding leaves the buttons and the slider alone.
    Destroy(bound);
    StepFrame();
    events->clear();
    ui.Click("Canvas/Settings/Louder");
    EXPECT_FLOAT_EQ(manager->GetVolumeLevelSetting("MASTER"), 0.6f);
    EXPECT_TRUE(events->empty());
}

TEST_F(AudioWidgets, APercentageShowsInThePlainAndTheRichLabelOfItsObject)
{
    manager->SetVolumeLevelSetting("SFX", 0.25f);
    struct Case {
        bool plain, rich;
    };
    // The cases are a plain label alone, a rich label alone and both together. With MASTER at its
    // starting level of 1, the SFX level of 0.25 shows as 25% in each.
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SceneObject& object = Rect(*screen, "percentage", {100, 20}, {0, 0}).Owner();
        Text* plain = c.plain ? &object.AddComponent<Text>() : nullptr;
        object.SetActive(false);
        // A second text graphic cannot share the object, so the rich label of the last case sits beside it.
        RichText* rich = nullptr;
        if (c.rich)
            rich = c.plain ? &Rect(*screen, "rich", {100, 20}, {0, 0}).Owner().AddComponent<RichText>()
                           : &object.AddComponent<RichText>();
        AudioText& label = object.AddComponent<AudioText>();
        label.type = AudioComponentSettingType::Sfx;
        // Only in the combined case is the rich label handed over by hand, as it lives on another
        // object; in the rich-only case the field stays unset and the component has to find the
        // label beside it.
        if (c.plain && c.rich)
            label.tmpText = Ref<RichText>(*rich);
        object.SetActive(true);
        StepFrame();
        if (plain)
            EXPECT_EQ(plain->GetText(), "25%");
        if (rich)
            EXPECT_EQ(rich->GetText(), "25%");
        Destroy(object);
    }
}

TEST_F(AudioWidgets, AToggleShowsAndStoresTheFlagWithoutALevelEvent)
{
    manager->SetVolumeIsOn("BGM", false);
    AudioToggle& bound = MakeToggle(AudioComponentSettingType::Bgm, {0, 0});
    EXPECT_FALSE(bound.toggle->IsOn()) << "shows the stored flag when enabled";
    EXPECT_FALSE(manager->GetVolumeIsOn("BGM"));
    StepFrame();

    ui.Click(At({0, 0}));
    EXPECT_TRUE(manager->GetVolumeIsOn("BGM"));
    EXPECT_FLOAT_EQ(manager->GetVolumeLevel("BGM"), 1.0f);
    ui.Click(At({0, 0}));
    EXPECT_FALSE(manager->GetVolumeIsOn("BGM"));
    // The fallback of 7 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Preferences(_folder / "preferences.json").GetInt("SETTING_VOLUME_ON_BGM", 7), 0);
    EXPECT_TRUE(events->empty());
}

TEST_F(AudioWidgets, TheResetShowsTheOpeningValuesOnEveryWidgetWithoutNotifying)
{
    manager->SetVolumeLevelSetting("SFX", 0.3f);
    AudioSlider& effects = MakeSlider("SFX", {0, 100});
    AudioToggle& effectsOn = MakeToggle(AudioComponentSettingType::Sfx, {0, -100});
    // A page of the screen that is not shown: its slider never woke.
    SceneObject& page = Rect(*screen, "Page", {800, 100}, {0, 200}).Owner();
    // Turned off before the slider is added, so that neither the slider nor its binding wakes up
    // with the screen.
    page.SetActive(false);
    Slider& hidden = Control<Slider>(page, "master slider", {200, 20}, {0, 0});
    AudioSlider& master = hidden.Owner().AddComponent<AudioSlider>();
    master.type = AudioComponentSettingType::Master;

    screen->SetActive(false);
    // The setting manager is added while the screen is off and takes its values when the screen
    // comes back on: SFX at 0.3 and on, MASTER at 1. The changes to be undone must come after this
    // point, or the reset would return to them.
    AudioSettingManager& settings = screen->AddComponent<AudioSettingManager>();
    screen->SetActive(true);
    StepFrame();

    // Ends at (80 + 100) / 200 = 0.9 for SFX; the click that follows switches the SFX toggle off.
    ui.Drag(At({-50, 100}), At({80, 100}));
    ui.Click(At({0, -100}));
    manager->SetVolumeLevelSetting("MASTER", 0.2f);
    ASSERT_FALSE(manager->GetVolumeIsOn("SFX"));
    ASSERT_NE(manager->GetVolumeLevelSetting("SFX"), 0.3f);
    // The slider on the hidden page is moved by hand, so that the reset has something to undo
    // there; the silent setter keeps this from raising a change.
    hidden.SetValueWithoutNotify(0.2f);
    events->clear();

    settings.ResetAudioSetting();
    EXPECT_FLOAT_EQ(effects.slider->Value(), 0.3f);
    EXPECT_TRUE(effectsOn.toggle->IsOn());
    EXPECT_FLOAT_EQ(hidden.Value(), 1.0f) << "inactive widgets are reset too";
    EXPECT_TRUE(events->empty()) << "neither the widgets nor the manager announce the reset";
    EXPECT_FLOAT_EQ(manager->GetVolumeLevelSetting("SFX"), 0.3f);
    EXPECT_TRUE(manager->GetVolumeIsOn("SFX"));
    EXPECT_FLOAT_EQ(manager->GetSoundEffectVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Stored("SETTING_VOLUME_LEVEL_MASTER"), 1.0f);
}

}  // namespace
}  // namespace Engine::Testing
