/*
 * Checks a gauge that turns a current and a maximum value into an image fill, a slider and a text,
 * and a combat text that shows a signed number and then removes itself. The gauge is a plain
 * member of the fixture, wired to components on separate scene objects. The parameterised cases
 * expect the result straight after Update, while the smoothing test steps frames to let a run move
 * the fill. The combat text is stepped the same way until its lifetime is over.
 */
#include "client/ui/character/ui_gage_value.h"
#include "client/ui/character/ui_combat_text.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/slider.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <string>

namespace ui_gage_value_test {

using Korvane::UIGageValue;

class UIGageValueTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        gauge.textValue =
            Engine::Ref<Korvane::TextWrapper>(Engine::CreateObject("Value").AddComponent<Korvane::TextWrapper>());
        gauge.imageGage =
            Engine::Ref<Engine::ImageGraphic>(Engine::CreateObject("Fill").AddComponent<Engine::ImageGraphic>());
        gauge.sliderGage = Engine::Ref<Engine::Slider>(Engine::CreateObject("Slider").AddComponent<Engine::Slider>());
        // Each callback appends its own word, so comparing the whole string shows which one ran
        // and also that it ran once.
        gauge.onCurrentReachedZero = [this] { log += "zero "; };
        gauge.onCurrentNotReachZero = [this] { log += "some "; };
    }

    UIGageValue gauge;
    std::string log;
};

// One call of Update and what it must leave behind: `rate` is expected from both the image and the
// slider, and `callback` is the whole log, trailing space included.
struct GaugeCase {
    float current;
    float max;
    UIGageValue::DisplayType display;
    float rate;
    const char* text;
    const char* callback;
};

class UIGageValueCases : public UIGageValueTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(UIGageValueCases, FillsWithTheClampedRatioAndWritesTheRawValues)
{
    const GaugeCase& c = GetParam();
    gauge.displayType = c.display;
    gauge.Update(c.current, c.max);
    EXPECT_FLOAT_EQ(gauge.imageGage->FillAmount(), c.rate);
    EXPECT_FLOAT_EQ(gauge.sliderGage->Value(), c.rate);
    // The slider is set to run up to 1, so its value is the ratio and not the raw amount.
    EXPECT_FLOAT_EQ(gauge.sliderGage->MaxValue(), 1.0f);
    EXPECT_EQ(gauge.textValue->Text(), c.text);
    EXPECT_EQ(log, c.callback);
}

// A maximum of 0 counts as full, yet a current of 0 still reports zero. The ratio is clamped, so
// -5/100 fills 0 and 150/100 fills 1, while the text keeps the raw numbers. 30/120 gives 0.25 and
// "25%"; 1234.4/2000 gives 0.6172, with the text rounded to "1,234".
INSTANTIATE_TEST_SUITE_P(
    Values, UIGageValueCases,
    ::testing::Values(GaugeCase{0, 0, UIGageValue::DisplayType::CurrentByMax, 1.0f, "0/0", "zero "},
                      GaugeCase{-5, 100, UIGageValue::DisplayType::CurrentByMax, 0.0f, "-5/100", "zero "},
                      GaugeCase{30, 120, UIGageValue::DisplayType::Percentage, 0.25f, "25%", "some "},
                      GaugeCase{1234.4f, 2000, UIGageValue::DisplayType::CurrentByMax, 0.6172f, "1,234/2,000", "some "},
                      GaugeCase{150, 100, UIGageValue::DisplayType::CurrentByMax, 1.0f, "150/100", "some "}));

TEST_F(UIGageValueTest, SmoothingMovesOverFramesAndANewUpdateLeavesOnlyItsOwnRun)
{
    // An empty slider is allowed, which leaves the image as the only thing to follow.
    gauge.sliderGage = {};
    gauge.smoothTransition = true;
    int before = 0;
    int after = 0;
    gauge.beforeAnimateValue = [&] { ++before; };
    gauge.afterAnimateValue = [&] { ++after; };
    // Starts full and heads for 50/100, so a run under way must lie strictly between 1.0 and 0.5.
    gauge.imageGage->SetFillAmount(1.0f);
    gauge.Update(50, 100);
    EXPECT_FLOAT_EQ(gauge.imageGage->FillAmount(), 1.0f) << "a run moves it, not the update";
    StepFrame(0.05);
    const float midway = gauge.imageGage->FillAmount();
    EXPECT_LT(midway, 1.0f);
    EXPECT_GT(midway, 0.5f);
    // Comes while the first run is still moving. Both runs count in `before`, but only the second
    // reaches its end and counts in `after`.
    gauge.Update(20, 100);
    // 200 frames of 0.05 s make 10 s, ample for the run to finish.
    StepFrames(200, 0.05);
    EXPECT_NEAR(gauge.imageGage->FillAmount(), 0.2f, 1e-5f);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1) << "the stopped run never finished";

    gauge.imageGage->Owner().SetActive(false);
    gauge.Update(90, 100);
    EXPECT_FLOAT_EQ(gauge.imageGage->FillAmount(), 0.9f) << "an inactive image jumps at once";
    EXPECT_EQ(before, 2) << "and no run starts";
}

TEST_F(UIGageValueTest, CombatTextFormatsOnceWithItsSignAndRemovesItselfAfterItsLifetime)
{
    Engine::SceneObject& prefab = Engine::CreateTemplate("combat text");
    Korvane::UICombatText& authored = prefab.AddComponent<Korvane::UICombatText>();
    // Sign and format are set on the template, and every instance made from it below takes them
    // over.
    authored.showPositiveSign = true;
    authored.format = "{0} HP";

    Korvane::UICombatText& heal = Engine::Instantiate(authored);
    // 1500 is grouped and signed to "+1,500" before it replaces {0}. A negative number brings its
    // own minus, and 0 gets no sign.
    heal.SetAmount(1500);
    EXPECT_EQ(heal.textComponent->Text(), "+1,500 HP");
    Korvane::UICombatText& hit = Engine::Instantiate(authored);
    hit.SetAmount(-20);
    EXPECT_EQ(hit.textComponent->Text(), "-20 HP");
    // A second amount on the same object replaces the text as a whole, so the format has to
    // survive the first use.
    hit.SetAmount(0);
    EXPECT_EQ(hit.textComponent->Text(), "0 HP");

    // This reference turns false once the object is destroyed, whereas `heal` must not be touched
    // after that.
    const Engine::Ref<Engine::SceneObject> healObject(heal.Owner());
    // 9 frames of 0.2 s make 1.8 s, just short of the lifetime; two more reach 2.2 s and pass it.
    StepFrames(9, 0.2);
    EXPECT_TRUE(healObject);
    StepFrames(2, 0.2);
    EXPECT_FALSE(healObject) << "gone after its lifetime of 2 s";
}

}  // namespace ui_gage_value_test
