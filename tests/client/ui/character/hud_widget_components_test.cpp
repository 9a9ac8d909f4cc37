/*
 * Tests small HUD components on objects built in code, with no authored screen: slider edge events
 * with held buttons, a scaler driven by a slider, and a looping text. The tests set the
 * components' public fields, then move the slider or step frames of a known length and read the
 * result. Where the object starts inactive, it is switched on once its fields are set, so the
 * component first wakes up with them in place.
 */
#include "client/ui/character/hud_widget_components.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/slider.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace HudWidgetComponentsTest {

namespace {

class HudWidgets : public Engine::Testing::SceneTest {};

TEST_F(HudWidgets, SliderEdgesAreRaisedOncePerArrivalAndHeldButtonsMoveIt)
{
    Engine::SceneObject& object = Engine::CreateObject("Zoom");
    object.SetActive(false);
    auto slider = Engine::Ref<Engine::Slider>(object.AddComponent<Engine::Slider>());
    slider->SetValueWithoutNotify(0.5f);
    auto& events = object.AddComponent<Korvane::ChangeSliderValueEvents>();
    events.slider = slider;
    // One list shared by the four events keeps their order, which separate counters would lose.
    std::vector<std::string> raised;
    events.onEnterMax.AddListener(object, [&] { raised.push_back("enter max"); });
    events.onExitMax.AddListener(object, [&] { raised.push_back("exit max"); });
    events.onEnterMin.AddListener(object, [&] { raised.push_back("enter min"); });
    events.onExitMin.AddListener(object, [&] { raised.push_back("exit min"); });
    object.SetActive(true);
    StepFrame();

    slider->SetValue(1.0f);
    events.OnValueChanged(1.0f);  // set to the maximum again
    slider->SetValue(0.4f);
    slider->SetValue(0.0f);
    slider->SetValue(1.0f);
    slider->SetValue(0.5f);
    // Each edge has its own entered state, and the exits come once the value lies between the
    // edges. Going from 0 to 1 therefore enters the maximum with the minimum still entered, and
    // 0.5 then raises both exits, the maximum's first.
    EXPECT_EQ(raised,
              (std::vector<std::string>{"enter max", "exit max", "enter min", "enter max", "exit max", "exit min"}))
        << "a jump from one end to the other enters without leaving; both exits follow in the middle";
    raised.clear();
    // A comparison with a tolerance would take this value for 0 and raise "enter min".
    slider->SetValue(5e-38f);
    EXPECT_TRUE(raised.empty()) << "a value a tiny step above the minimum still lies between the edges";
    slider->SetValue(0.5f);

    events.OnIncreaseButtonDown();
    events.OnDecreaseButtonDown();
    for (int i = 0; i < 20; ++i)
        StepFrame(0.1);
    // 20 frames of 0.1 s at 0.1 a second add 0.2 to 0.5. If the two held buttons cancelled each
    // other out, the value would stay at 0.5.
    EXPECT_NEAR(slider->Value(), 0.7f, 1e-4f) << "0.1 a second for two seconds; increase wins";
}

TEST_F(HudWidgets, AScaleSliderScalesOnlyItsChosenAxesAndOnlyOnChange)
{
    Engine::SceneObject& settings = Engine::CreateObject("Settings");
    auto slider = Engine::Ref<Engine::Slider>(settings.AddComponent<Engine::Slider>());
    slider->SetMaxValue(2.0f);
    slider->SetValueWithoutNotify(1.5f);
    Engine::SceneObject& map = Engine::CreateObject("Map");
    map.GetTransform().SetLocalScale({1.0f, 1.0f, 0.5f});
    auto& scaler = map.AddComponent<Korvane::SetScaleBySlider>();
    scaler.slider = slider;
    scaler.targetTransform = Engine::Ref<Engine::Transform>(map.GetTransform());
    scaler.changeScaleX = true;
    scaler.changeScaleY = true;
    StepFrame();
    EXPECT_EQ(map.GetTransform().LocalScale(), glm::vec3(1.0f, 1.0f, 0.5f)) << "the starting value is not applied";

    // The z axis was not chosen, so it keeps its 0.5 while x and y take the slider's value.
    slider->SetValue(1.25f);
    EXPECT_EQ(map.GetTransform().LocalScale(), glm::vec3(1.25f, 1.25f, 0.5f));
    Engine::Destroy(map);
    StepFrame();
    slider->SetValue(1.75f);  // a destroyed scaler has left the slider
    EXPECT_FLOAT_EQ(slider->Value(), 1.75f);
}

TEST_F(HudWidgets, ATextLoopShowsEachTextForItsDurationAndRestartsWhenEnabled)
{
    Engine::SceneObject& object = Engine::CreateObject("Tips");
    object.SetActive(false);
    auto& loop = object.AddComponent<Korvane::TextChangingLoop>();
    loop.uiText = Engine::Ref<Korvane::TextWrapper>(object.AddComponent<Korvane::TextWrapper>());
    for (const auto& [text, seconds] : std::vector<std::pair<std::string, float>>{{"a", 2}, {"b", 3}, {"c", 4}}) {
        Korvane::TextChangingLoop::Setting setting;
        setting.text.defaultText = text;
        setting.showDuration = seconds;
        loop.settings.push_back(setting);
    }
    object.SetActive(true);
    std::string shown;
    // 100 steps of 0.1 s cover 10 seconds: a until 2, b until 5, c until 9, then a for the last
    // second.
    for (int tenth = 0; tenth < 100; ++tenth) {
        StepFrame(0.1);
        // Comparing last letters is enough because the texts are one letter long; neighbouring
        // texts with the same ending would be recorded as one.
        if (shown.empty() || shown.back() != loop.uiText->Text().back())
            shown += loop.uiText->Text();
    }
    EXPECT_EQ(shown, "abca") << "2, 3 and 4 seconds, then around again";
    object.SetActive(false);
    object.SetActive(true);
    StepFrame(0.1);
    EXPECT_EQ(loop.uiText->Text(), "a");
}

}  // namespace

}  // namespace HudWidgetComponentsTest
