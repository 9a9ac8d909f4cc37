/*
 * Drives the stock controls with a simulated pointer and with their own setters, then reads back
 * state and events. Controls are built on the fixture's canvas, usually with a frame stepped
 * before the pointer is aimed at them. Toggles write to the log held by the fixture, while the
 * slider, scroll and dropdown tests collect events in locals. The order of steps inside a test
 * matters, because later checks start from the value, pointer position and recorded events that
 * the earlier ones leave behind.
 */
#include "controls_fixture.h"
#include "engine/render/texture.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_fixture.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_sprite.h"

#include <gtest/gtest.h>

namespace UITest {

using Strings = std::vector<std::string>;

// Toggles made here write "name:on" or "name:off" to one shared log, so a single comparison proves
// both which toggles changed and in what order.
class ControlsTest : public ControlsFixture {
protected:
    Engine::Toggle& MakeToggle(const std::string& name, glm::vec2 position, Engine::ToggleGroup* group)
    {
        // The group is joined before the listener is added, so anything that joining reports stays
        // out of the log.
        Engine::Toggle& toggle = Make<Engine::Toggle>(name, {60, 30}, position);
        if (group != nullptr)
            toggle.SetGroup(Engine::Ref<Engine::ToggleGroup>(*group));
        // The name is captured by value: callers pass literals, and the temporary string made from
        // one is gone before the toggle first changes.
        toggle.onValueChanged.AddListener(toggle,
                                          [this, name](bool on) { log->push_back(name + (on ? ":on" : ":off")); });
        return toggle;
    }

    Engine::Text& MakeLabel(Engine::Component& parent, const std::string& text)
    {
        Engine::RectTransform& rect = MakeRect(parent, "Label", {0, 0}, {0, 0});
        rect.StretchToParent();
        auto& label = rect.Owner().AddComponent<Engine::Text>();
        label.SetFont(UiTextTest::GameFont());
        label.SetText(text);
        // The label covers its whole parent, so as a raycast target it would take the pointer hits
        // meant for the control underneath.
        label.SetRaycastTarget(false);
        return label;
    }
};

TEST_F(ControlsTest, AToggleGroupReportsTheOldOffBeforeTheNewOn)
{
    Engine::SceneObject& groupObject = Engine::CreateObject("Group", canvas->GetTransform());
    groupObject.AddComponent<Engine::RectTransform>();
    Engine::ToggleGroup& group = groupObject.AddComponent<Engine::ToggleGroup>();
    // The toggles are 60 wide and 100 apart (A covers x -130 to -70, B -30 to 30), so each click
    // below can land on one of them only.
    Engine::Toggle& a = MakeToggle("A", {-100, 0}, &group);
    Engine::Toggle& b = MakeToggle("B", {0, 0}, &group);
    MakeToggle("C", {100, 0}, &group);
    // A starts on silently: the group then has an old toggle to switch off, and the log is still
    // empty for the exact comparison after the click.
    a.SetIsOnWithoutNotify(true);
    StepFrame();
    EXPECT_TRUE(log->empty());

    ui.Click(At({0, 0}));
    EXPECT_EQ(*log, (Strings{"A:off", "B:on"}));
    EXPECT_FALSE(a.IsOn());
    EXPECT_EQ(group.GetFirstActiveToggle().Get(), &b);

    log->clear();
    ui.Click(At({0, 0}));
    EXPECT_TRUE(b.IsOn()) << "the one that is on stays on when switching off is not allowed";
    EXPECT_TRUE(log->empty());

    b.SetIsOn(true);
    EXPECT_TRUE(log->empty()) << "no change, no event";
    // B goes off as well, through the group, and that too is silent. A is now the one that is on,
    // which the switch-off click below needs.
    a.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(log->empty()) << "the silent setter tells nobody";
    EXPECT_TRUE(a.IsOn());
    EXPECT_FALSE(b.IsOn());

    // The same kind of click that left B on above now turns A off, with no other toggle coming on
    // in its place.
    group.SetAllowSwitchOff(true);
    ui.Click(At({-100, 0}));
    EXPECT_EQ(*log, (Strings{"A:off"}));
    EXPECT_FALSE(group.AnyTogglesOn());

    // A toggle alone notifies on every change made by code.
    log->clear();
    Engine::Toggle& alone = MakeToggle("Alone", {0, 100}, nullptr);
    // Three calls give two events, since the second one asks for the state the toggle already has.
    alone.SetIsOn(true);
    alone.SetIsOn(true);
    alone.SetIsOn(false);
    EXPECT_EQ(*log, (Strings{"Alone:on", "Alone:off"}));
}

TEST_F(ControlsTest, SpriteSwapShowsTheStateAndRestoresTheImagesOwnSprite)
{
    auto texture = std::make_shared<Engine::Texture>(4, 4, glm::vec4(1.0f), false);
    const Engine::Ref<Engine::UISprite> own = Engine::UISprite::Make(texture, "own");
    const Engine::Ref<Engine::UISprite> hover = Engine::UISprite::Make(texture, "hover");
    const Engine::Ref<Engine::UISprite> off = Engine::UISprite::Make(texture, "off");
    Engine::Button& button = Make<Engine::Button>("Swap", {100, 40}, {0, 0});
    Engine::Ref<Engine::ImageGraphic> image = button.TargetGraphic().As<Engine::ImageGraphic>();
    // The button's own sprite is set before the swap transition is chosen. Sprite() reads back
    // what is showing, so it changes with the state and has to return to this one.
    image->SetSprite(own);
    Engine::SpriteState sprites;
    sprites.highlightedSprite = hover;
    sprites.disabledSprite = off;
    button.SetSpriteState(sprites);
    button.SetTransition(Engine::SelectionTransition::SpriteSwap);
    StepFrame();

    ui.MoveTo(At({0, 0}));
    EXPECT_EQ(image->Sprite(), hover);
    // The point is well outside the button, which covers x -50 to 50 and y -20 to 20. The pointer
    // stays there, so enabling the button again below leads to the normal sprite and not to the
    // hover one.
    ui.MoveTo(At({300, 200}));
    EXPECT_EQ(image->Sprite(), own);
    button.SetInteractable(false);
    EXPECT_EQ(image->Sprite(), off);
    button.SetInteractable(true);
    EXPECT_EQ(image->Sprite(), own);
}

TEST_F(ControlsTest, ASliderClampsThenNotifiesAlsoWhenSetByCode)
{
    Engine::Slider& slider = Make<Engine::Slider>("Slider", {200, 20}, {0, 0});
    Engine::RectTransform& area = MakeRect(slider, "Fill Area", {0, 0});
    area.StretchToParent();
    // The fill lies in an area as wide as the slider, and its right anchor is a fraction of that
    // area. AnchorMax().x therefore reads as the slider's position between minimum and maximum.
    Engine::RectTransform& fill = MakeRect(area, "Fill", {0, 0});
    slider.SetFillRect(Engine::Ref<Engine::RectTransform>(fill));
    std::vector<float> values;
    slider.onValueChanged.AddListener(slider, [&](float value) { values.push_back(value); });
    slider.SetMaxValue(10.0f);

    // The cases run in order on one slider, and whether an event is due depends on the value the
    // case before left. 15 clamps to 10 and notifies; 10 is then no change. With whole numbers 4.4
    // becomes 4 and notifies; 4.2 also becomes 4 and is silent.
    struct Case {
        float set;
        bool whole;
        float expected;
        bool notified;
    };
    const Case cases[] = {
        {15.0f, false, 10.0f, true}, {10.0f, false, 10.0f, false}, {-3.0f, false, 0.0f, true},
        {2.5f, false, 2.5f, true},   {4.4f, true, 4.0f, true},     {4.2f, true, 4.0f, false},
    };
    for (const Case& c : cases) {
        slider.SetWholeNumbers(c.whole);
        // Cleared after the whole-number switch, not before: the slider holds 2.5 when the switch
        // first goes on, and an event from that must not count for SetValue.
        values.clear();
        slider.SetValue(c.set);
        EXPECT_EQ(slider.Value(), c.expected) << "set " << c.set;
        EXPECT_EQ(!values.empty(), c.notified) << "set " << c.set;
    }
    values.clear();
    // The exact list below proves two things at once: the silent 8 was not reported, and lowering
    // the maximum to 5 reported the clamped value once.
    slider.SetValueWithoutNotify(8.0f);
    EXPECT_EQ(slider.Value(), 8.0f);
    slider.SetMaxValue(5.0f);
    EXPECT_EQ(values, std::vector<float>{5.0f}) << "a lower maximum clamps and tells";
    EXPECT_EQ(fill.AnchorMax().x, 1.0f);

    // With whole numbers still on, the click below could not give 3.75.
    slider.SetWholeNumbers(false);
    StepFrame();
    // The slider runs from x -100 to 100, so x 50 is (50 + 100) / 200 = 0.75 of the way, and 0.75
    // of the maximum 5 is 3.75.
    ui.Click(At({50, 0}));
    EXPECT_FLOAT_EQ(slider.Value(), 3.75f) << "three quarters along";
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.75f);
    ui.Drag(At({50, 0}), At({-200, 0}), 2);
    EXPECT_EQ(slider.Value(), 0.0f) << "dragged past the left end";
}

TEST_F(ControlsTest, AScrollViewMovesByWheelDragAndNormalisedPosition)
{
    // A 200 x 200 view on a 200 x 1000 column, anchored at the top.
    Engine::ScrollRect& scroll = Make<Engine::ScrollRect>("Scroll", {200, 200}, {0, 0});
    Engine::RectTransform& content = MakeRect(scroll, "Content", {200, 1000}, {0, 0}, {0.5f, 1.0f});
    // With anchor and pivot both at the top, the anchored y is the distance scrolled: 0 at the top
    // and 1000 - 200 = 800 at the bottom. The normalised position runs the other way, as 1 - y /
    // 800.
    content.SetPivot({0.5f, 1.0f});
    scroll.content = Engine::Ref<Engine::RectTransform>(content);
    scroll.horizontal = false;
    // Clamped movement without inertia puts the content exactly where the input sends it, so the
    // positions below can be compared exactly.
    scroll.movementType = Engine::MovementType::Clamped;
    scroll.inertia = false;
    Engine::Button& row = Make<Engine::Button>("Row", {200, 50}, {0, -25}, &content);
    // Anchored to the top centre of the content with its middle 25 below the edge, the row covers
    // y 50 to 100 of the view at rest. The drag below starts at y 75, its middle.
    row.GetRectTransform().Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -25}, {200, 50}, {0.5f, 0.5f});
    int clicks = 0;
    row.onClick.AddListener(row, [&] { ++clicks; });
    StepFrame();

    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f) << "the top shows";
    scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 800.0f) << "0 shows the bottom";
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 400.0f);
    scroll.SetVerticalNormalizedPosition(1.0f);

    // Two steps move the content by 40, so one step is 20. The ten steps back would reach 40 - 200
    // = -160 and are held at 0.
    ui.Scroll(At({0, 0}), {0, -2});
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 40.0f) << "two steps toward the user show what is below";
    ui.Scroll(At({0, 0}), {0, 10});
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 0.0f) << "clamped at the top";

    // A drag that starts on the row scrolls the view and does not click the row.
    ui.Drag(At({0, 75}), At({0, 175}), 4);
    // The pointer went up 100, so the content did too, which makes the normalised position 1 - 100
    // / 800 = 0.875.
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 100.0f);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.875f, 1e-5f);
    scroll.StopMovement();

    // A scroll bar follows and drives it.
    Engine::Scrollbar& bar = Make<Engine::Scrollbar>("Bar", {20, 200}, {150, 0});
    // Value 1 is then at the top, which agrees with the view's normalised position, so the bar can
    // show 0.875 unchanged.
    bar.SetDirection(Engine::SliderDirection::BottomToTop);
    Engine::RectTransform& handle = MakeRect(bar, "Handle", {0, 0});
    bar.SetHandleRect(Engine::Ref<Engine::RectTransform>(handle));
    scroll.verticalScrollbar = Engine::Ref<Engine::Scrollbar>(bar);
    StepFrame();
    StepFrame();
    EXPECT_NEAR(bar.Value(), 0.875f, 1e-5f);
    // The size is the visible share of the content, 200 / 1000.
    EXPECT_NEAR(bar.Size(), 0.2f, 1e-5f);
    // The other direction: setting the bar moves the content at once, with no frame stepped in
    // between.
    bar.SetValue(0.0f);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 800.0f);
}

TEST_F(ControlsTest, ElasticContentSpringsBackAndInertiaCarriesOn)
{
    Engine::ScrollRect& scroll = Make<Engine::ScrollRect>("Scroll", {200, 200}, {0, 0});
    Engine::RectTransform& content = MakeRect(scroll, "Content", {200, 1000}, {0, 0}, {0.5f, 1.0f});
    content.SetPivot({0.5f, 1.0f});
    scroll.content = Engine::Ref<Engine::RectTransform>(content);
    // Movement type and inertia are left as they come, so this test relies on elastic movement and
    // inertia being the defaults.
    scroll.horizontal = false;
    std::vector<glm::vec2> positions;
    scroll.onValueChanged.AddListener(scroll, [&](glm::vec2 position) { positions.push_back(position); });
    StepFrame();

    // Pulled 100 pixels down past the top: it gives less than the pull, then springs back.
    ui.MoveTo(At({0, 0}));
    // The button is pressed and released by separate calls because the stretch has to be measured
    // while it is still held; a whole drag would end with the release.
    ui.Injector().MouseDown(0);
    ui.Step();
    ui.Injector().MouseMove(At({0, -100}));
    ui.Step();
    const float stretched = content.AnchoredPosition().y;
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -100.0f) << "rubber band";
    ui.Injector().MouseUp(0);
    ui.Step();
    StepFrames(60);
    EXPECT_NEAR(content.AnchoredPosition().y, 0.0f, 0.5f) << "back at the top";
    EXPECT_FALSE(positions.empty()) << "moves are told";

    // A quick flick upward keeps the content moving after the release, slowing down.
    ui.Injector().MouseDown(0);
    ui.Step();
    for (int i = 1; i <= 3; ++i) {
        // The pointer is still at y -100 from the pull, so the three moves go to -60, -20 and 20,
        // one step each. That even speed is what the content carries on with after the release.
        ui.Injector().MouseMove(At({0, -100.0f + 40.0f * static_cast<float>(i)}));
        ui.Step();
    }
    ui.Injector().MouseUp(0);
    ui.Step();
    const float released = content.AnchoredPosition().y;
    StepFrame();
    const float first = content.AnchoredPosition().y - released;
    StepFrame();
    // Each difference is the distance covered in one frame; the earlier parts are taken off so
    // that the two can be compared.
    const float second = content.AnchoredPosition().y - released - first;
    EXPECT_GT(first, 0.0f) << "still moving up";
    EXPECT_LT(second, first) << "slowing down";
}

TEST_F(ControlsTest, ADropdownListsItsOptionsAndTellsTheChoice)
{
    Engine::Dropdown& dropdown = Make<Engine::Dropdown>("Dropdown", {160, 30}, {0, 100});
    dropdown.captionText = Engine::Ref<Engine::TextGraphic>(MakeLabel(dropdown, ""));
    // Template > Content > Item (toggle) > Item Label.
    Engine::RectTransform& templ = MakeRect(dropdown, "Template", {160, 90}, {0, -60});
    templ.Owner().AddComponent<Engine::ImageGraphic>();
    Engine::RectTransform& listContent = MakeRect(templ, "Content", {160, 90}, {0, 0}, {0.5f, 1.0f});
    listContent.SetPivot({0.5f, 1.0f});
    Engine::Toggle& item = Make<Engine::Toggle>("Item", {160, 30}, {0, 0}, &listContent);
    item.GetRectTransform().Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -15}, {160, 30}, {0.5f, 0.5f});
    dropdown.itemText = Engine::Ref<Engine::TextGraphic>(MakeLabel(item, "option"));
    dropdown.templateRect = Engine::Ref<Engine::RectTransform>(templ);
    dropdown.AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
    std::vector<int> chosen;
    dropdown.onValueChanged.AddListener(dropdown, [&](int index) { chosen.push_back(index); });
    StepFrame();
    EXPECT_FALSE(templ.Owner().ActiveSelf()) << "the template stays hidden";
    EXPECT_EQ(dropdown.captionText->GetText(), "Low");

    ui.Click(At({0, 100}));
    // The clicks that follow need an open list, so the test stops here if there is none.
    ASSERT_TRUE(dropdown.IsExpanded());
    StepFrame();
    ui.Click("High");
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(dropdown.captionText->GetText(), "High");
    EXPECT_FALSE(dropdown.IsExpanded());
    StepFrame();
    // The template's own label says "option", so "Medium" can only be found while an opened list
    // is there.
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByText("Medium")) << "the list is gone";

    // A click beside an open list closes it and chooses nothing.
    ui.Click(At({0, 100}));
    StepFrame();
    ui.Click(At({300, -250}));
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(chosen.size(), 1u);

    // Back to 0 silently, because 7 is clamped to 2 and the value was already 2. Starting from 0,
    // the clamped value is a change and is reported as the second 2.
    dropdown.SetValueWithoutNotify(0);
    dropdown.SetValue(7);
    EXPECT_EQ(dropdown.Value(), 2) << "clamped to the options";
    EXPECT_EQ(chosen, (std::vector<int>{2, 2}));
    dropdown.onValueChanged.RemoveAllListeners();
    dropdown.SetValue(1);
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(ControlsTest, StateTintsFadeOverTheFadeDurationAndSetUpIsInstant)
{
    Engine::Button& button = Make<Engine::Button>("Button", {100, 40}, {0, 0});
    Engine::ColorBlock colors;
    colors.normalColor = {1.0f, 1.0f, 1.0f, 1.0f};
    // Black against a white normal colour, so the red channel falls from 1 to 0 and shows how far
    // the fade has come.
    colors.highlightedColor = {0.0f, 0.0f, 0.0f, 1.0f};
    colors.fadeDuration = 0.1f;
    button.SetColors(colors);
    Engine::Graphic& target = *button.TargetGraphic();
    EXPECT_EQ(target.Color(), colors.normalColor) << "setting the colours shows them at once";

    ui.MoveTo(At({0, 0}));
    StepFrame(0.05);
    const float midway = target.Color().x;
    EXPECT_GT(midway, 0.0f) << "the highlight fades in";
    EXPECT_LT(midway, 1.0f);
    // The two frames add up to 0.15 s, past the 0.1 s fade. The comparison is exact, so the fade
    // has to end on the target colour itself and not merely near it.
    StepFrame(0.1);
    EXPECT_EQ(target.Color(), colors.highlightedColor) << "and arrives after the fade duration";

    colors.fadeDuration = 0.0f;
    button.SetColors(colors);
    ui.MoveTo(At({300, 250}));
    EXPECT_EQ(target.Color(), colors.normalColor) << "a duration of 0 changes at once";
}

TEST_F(ControlsTest, ADisabledButtonsLabelTakesTheDisabledTint)
{
    Engine::Button& button = Make<Engine::Button>("Button", {100, 40}, {0, 0});
    Engine::Text& label = MakeLabel(button, "Go");
    label.SetColor({0.9f, 0.9f, 0.9f, 1.0f});
    Engine::ColorBlock colors;
    colors.normalColor = {0.5f, 0.5f, 0.5f, 1.0f};
    // The label's tint is the disabled colour divided by the normal one, channel by channel: 0.25
    // / 0.5 = 0.5, 0.5 / 0.5 = 1 twice, and alpha 0.5 / 1 = 0.5.
    colors.disabledColor = {0.25f, 0.5f, 0.5f, 0.5f};
    button.SetColors(colors);
    StepFrame();
    EXPECT_EQ(label.StateTint(), glm::vec4(1.0f));

    // No frame is stepped before the checks, so the label's tint has to be in place as soon as the
    // call returns.
    button.SetInteractable(false);
    EXPECT_EQ(label.StateTint(), glm::vec4(0.5f, 1.0f, 1.0f, 0.5f)) << "the disabled tint relative to the normal";
    EXPECT_EQ(label.Color(), glm::vec4(0.9f, 0.9f, 0.9f, 1.0f)) << "the label's own colour stays for its view";
    EXPECT_EQ(button.TargetGraphic()->StateTint(), glm::vec4(1.0f)) << "the background is tinted by its colour";

    button.SetInteractable(true);
    EXPECT_EQ(label.StateTint(), glm::vec4(1.0f));
}

}  // namespace UITest
