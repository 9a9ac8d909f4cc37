/*
 * Checks a gauge with a single bar through its width, its text and the events it raises. The
 * fixture wires the bar and the label before the gauge wakes, and its listeners write each event
 * into one list, so the tests see the order of the events as well as their number. Tests clear
 * that list between steps, and they move time by hand to look at an animation before and after its
 * end.
 */
#include "title/ui/ui_value_gauge.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace ui_value_gauge_test {

using Dravel::UIValueGauge;

class UIValueGaugeTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::SceneObject& canvas = Engine::CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        Engine::SceneObject& root = Engine::CreateObject("Gauge", canvas.GetTransform());
        // Kept inactive until the bar and the text are assigned: on waking the gauge takes its
        // full width, 300, from bar 0 and then collapses the empty bar. With no bar in the list
        // yet there would be nothing to measure.
        root.SetActive(false);
        root.AddComponent<Engine::RectTransform>();
        gauge = Engine::Ref<UIValueGauge>(root.AddComponent<UIValueGauge>());
        Engine::SceneObject& bar = Engine::CreateObject("Bar", root.GetTransform());
        auto& rect = bar.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({300, 20});
        bar.AddComponent<Engine::ImageGraphic>();
        Engine::SceneObject& tail = Engine::CreateObject("Tail", bar.GetTransform());
        Engine::SceneObject& label = Engine::CreateObject("Label", root.GetTransform());
        label.AddComponent<Engine::RectTransform>();
        gauge->currentValueText = label.AddComponent<Engine::Text>();
        Dravel::GaugeBody body;
        body.currentValueGauge = Engine::Ref<Engine::RectTransform>(rect);
        body.currentGaugeTail = Engine::Ref<Engine::SceneObject>(tail);
        // With 200 as the maximum over a width of 300, each unit is 1.5 wide, so a value of 50
        // gives 75.
        body.maxValue = 200;
        gauge->allGaugeBody.push_back(body);
        gauge->OnValueChanged.AddListener(*gauge, [this] { events.push_back("changed"); });
        gauge->OnMaxValueReached.AddListener(*gauge, [this] { events.push_back("max"); });
        // Carries the gauge's intData, which is 0 unless a test sets it; that is where the "0" in
        // a later list of events comes from.
        gauge->OnMaxValueReachedInt.AddListener(*gauge, [this](int data) { events.push_back(std::to_string(data)); });
        gauge->OnMinValueReached.AddListener(*gauge, [this] { events.push_back("min"); });
        root.SetActive(true);
    }
    float Width() const { return gauge->allGaugeBody[0].currentValueGauge->SizeDelta().x; }
    std::string Shown() const { return gauge->currentValueText->GetText(); }

    Engine::Ref<UIValueGauge> gauge;
    std::vector<std::string> events;
};

TEST_F(UIValueGaugeTest, ASetShowsTheValueByWidthAndText)
{
    EXPECT_EQ(gauge->MaxWidth(), 300.0f) << "the full width comes from bar 0";
    EXPECT_EQ(Width(), 0.0f) << "an empty bar is collapsed when it wakes";
    gauge->isShowMaxValue = true;
    gauge->SetGauge(50, 0);
    EXPECT_EQ(Width(), 75.0f);
    // The space at the end stands in front of the suffix and stays there when the suffix is empty.
    EXPECT_EQ(Shown(), "50/200 ");
    EXPECT_EQ(events, (std::vector<std::string>{"changed"}));

    events.clear();
    gauge->intData = 7;
    // The value is cut to the maximum of 200, and reaching it raises the plain event first and
    // then the one with the number.
    gauge->SetGauge(250, 0);
    EXPECT_EQ(gauge->allGaugeBody[0].currentValue, 200.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "max", "7"}));
    events.clear();
    // The value may now pass the maximum, but the width may not: 250 would give 375 and is held at
    // 300.
    gauge->isValueCanOverMax = true;
    gauge->SetGauge(250, 0);
    EXPECT_EQ(gauge->allGaugeBody[0].currentValue, 250.0f);
    EXPECT_EQ(Width(), 300.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "max", "7"}));

    gauge->allGaugeBody[0].disableEvent = true;
    events.clear();
    gauge->SetGauge(0, 0);
    gauge->AnimateGauge(0, 0);
    // 40 frames of 0.05 s are 2 s, longer than the 1.5 s of a full bar, so a late event would
    // still be caught.
    StepFrames(40, 0.05);
    EXPECT_TRUE(events.empty()) << "a bar without events stays silent";
}

TEST_F(UIValueGaugeTest, TheTextKeepsUpToThreeDecimalsInItsTags)
{
    // The third decimal is rounded, 12.3456 to 12.346, and zeros at the end are dropped together
    // with the point.
    const std::vector<std::pair<float, std::string>> rows{{12.3456f, "12.346"}, {12.5f, "12.5"}, {12.0f, "12"}};
    for (const auto& [value, text] : rows)
        EXPECT_EQ(UIValueGauge::FormatValue(value), text) << value;
    gauge->valuePrefix = "HP ";
    gauge->valueSuffix = "pts";
    gauge->isShowMaxValue = true;
    gauge->customValueTag = "<b>{0}</b>";
    gauge->customMaxTag = "[{0}]";
    gauge->SetGauge(12.5f, 0);
    // The tag for the maximum also encloses the slash, hence "[/200]".
    EXPECT_EQ(Shown(), "HP <b>12.5</b>[/200] pts");
    gauge->isCustomSetText = true;
    gauge->SetGauge(20, 0);
    EXPECT_EQ(Shown(), "HP <b>12.5</b>[/200] pts") << "a custom text is left alone";
}

TEST_F(UIValueGaugeTest, AnAnimationTakesItsTimeAndASecondOneCancelsTheFirst)
{
    gauge->canHideTail = true;
    gauge->AnimateGauge(200, 0);
    // 28 frames make 1.4 s, just short of the end; the next four bring it to 1.6 s.
    StepFrames(28, 0.05);
    EXPECT_LT(Width(), 300.0f) << "a full bar takes 1.5 s";
    StepFrames(4, 0.05);
    EXPECT_NEAR(Width(), 300.0f, 1e-3f);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "max", "0"}));

    events.clear();
    gauge->AnimateGauge(100, 0);
    StepFrames(3, 0.05);
    // Starts after 0.15 s of the first animation and takes 0.2 s itself, so the 0.4 s stepped
    // below are enough for it to end.
    gauge->AnimateGauge(0, 0, std::nullopt, 0.2f);
    StepFrames(8, 0.05);
    // Unlike on waking, where an empty bar has width 0, an animation down to 0 stops at MinWidth.
    EXPECT_NEAR(Width(), UIValueGauge::MinWidth, 1e-4f) << "an empty bar keeps a sliver";
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "min"})) << "the first animation's end never comes";
    EXPECT_FALSE(gauge->allGaugeBody[0].currentGaugeTail->ActiveSelf()) << "the tail hides at 0";
}

}  // namespace ui_value_gauge_test
