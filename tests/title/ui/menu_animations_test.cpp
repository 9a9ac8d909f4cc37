/*
 * Checks the menu animations by stepping short frames and reading the values they leave on
 * transforms, canvas groups and materials. Components are mostly added to inactive objects and
 * activated after their fields are set, so that their start sees the full setup. Checks partway
 * through an animation use loose bounds, while those after its end expect the resting value. The
 * last test shares one material between the shadow and the circle effect, so its steps depend on
 * the order in which they run.
 */
#include "title/ui/menu_animations.h"
#include "client/ui/framework/set_up_tween.h"
#include "engine/base/time.h"
#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_data.h"
#include "engine/ui/font.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/toggle.h"
#include "support/scene_test.h"
#include "title/ui/menu_click_effects.h"

#include <gtest/gtest.h>
#include <filesystem>

namespace menu_animations_test {

class MenuAnimationsTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        canvas = &Engine::CreateObject("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    // Without a parent the element goes straight under the canvas. The 400 x 40 size matters to
    // the click checks, which turn distances in the rect into fractions of it.
    Engine::SceneObject& Element(const std::string& name, Engine::SceneObject* parent = nullptr)
    {
        Engine::SceneObject& object = Engine::CreateObject(name, (parent ? *parent : *canvas).GetTransform());
        object.AddComponent<Engine::RectTransform>().SetSizeDelta({400, 40});
        return object;
    }
    /// The game's font, which the art scripts put beside the test programs.
    static Engine::Ref<Engine::Font> GameFont()
    {
        // Starts from the running program's real path and goes up two levels, so a program at
        // out/tests/name looks in out/art. This keeps the lookup independent of the working
        // directory; canonical throws if the path cannot be resolved.
        const auto art = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art";
        return Engine::Font::Load((art / "fonts" / "DejaVuSans.ttf").string());
    }
    // Not owned here: it points at a scene object and is set again by SetUp for each test.
    Engine::SceneObject* canvas = nullptr;
};

TEST_F(MenuAnimationsTest, TheTabHighlightSlidesToTheNewTab)
{
    Engine::SceneObject& bar = Element("Bar");
    bar.SetActive(false);
    auto& menu = bar.AddComponent<Dravel::GameMenuMove>();
    std::vector<Engine::Ref<Engine::Graphic>> highlights;
    for (int i = 0; i < 3; ++i) {
        Engine::SceneObject& tab = Element("Tab" + std::to_string(i), &bar);
        tab.GetTransform().SetLocalPosition({static_cast<float>(i) * 100.0f, 0, 0});
        auto& toggle = tab.AddComponent<Engine::Toggle>();
        Engine::SceneObject& highlight = Element("Highlight", &tab);
        // An offset of 5 makes the reset visible, since a highlight already at zero would pass
        // without one.
        highlight.GetTransform().SetLocalPosition({5, 5, 0});
        auto& image = highlight.AddComponent<Engine::ImageGraphic>();
        toggle.SetGraphic(Engine::Ref<Engine::Graphic>(image));
        // Set without notifying, so the menu has to find the active tab from the toggles when it
        // starts and not from a callback.
        toggle.SetIsOnWithoutNotify(i == 1);
        menu.ObjToggles.emplace_back(toggle);
        highlights.emplace_back(image);
    }
    bar.SetActive(true);
    StepFrame();
    EXPECT_EQ(menu.Index, 1);
    EXPECT_EQ(highlights[0]->GetTransform().LocalPosition(), glm::vec3(0.0f)) << "the highlights are reset";

    menu.PressToggle(1);
    menu.PressToggle(7);
    EXPECT_EQ(menu.Index, 1) << "the same index and one out of range change nothing";
    // The tabs stand 100 apart, so highlight 2 starts at about -100 in its own tab to match the
    // world position of highlight 1, then moves to 0.
    menu.PressToggle(2);
    EXPECT_EQ(menu.Index, 2);
    EXPECT_NEAR(highlights[2]->GetTransform().Position().x, highlights[1]->GetTransform().Position().x, 1e-3f)
        << "the new highlight starts where the old one stands";
    StepFrames(15, 0.02);
    EXPECT_NEAR(highlights[2]->GetTransform().LocalPosition().x, 0.0f, 1e-3f) << "and slides home in its own tab";
}

TEST_F(MenuAnimationsTest, TheTypewriterRevealsEveryVisibleCharacter)
{
    Engine::SceneObject& label = Element("Label");
    label.SetActive(false);
    auto& text = label.AddComponent<Engine::RichText>();
    text.SetFont(GameFont());
    // Five characters of which three are visible; the two spaces have nothing to fade in.
    text.SetText("ab  c");
    auto& typing = label.AddComponent<Dravel::TextAnimate>();
    typing.txtRead = Engine::Ref<Engine::RichText>(text);
    typing.speedText = 10.0f;
    typing.speedRunText = 30.0f;
    label.SetActive(true);
    // 0.15 seconds is too short for the whole text at this speed, while the 80 steps below add 4
    // seconds.
    StepFrames(3, 0.05);
    EXPECT_FALSE(typing.IsComplete());
    StepFrames(80, 0.05);
    EXPECT_TRUE(typing.IsComplete()) << "every visible character revealed and opaque";

    // A text that grows after the reset is revealed to its end.
    typing.vResetTxt();
    // Changed after the reset, so a length remembered from the old text would stop the reveal at 5
    // of the 14 characters.
    text.SetText("ab  c and more");
    StepFrames(200, 0.05);
    EXPECT_TRUE(typing.IsComplete());

    // Only spaces: complete once one character is revealed.
    Engine::SceneObject& blank = Element("Blank");
    blank.SetActive(false);
    auto& spaces = blank.AddComponent<Engine::RichText>();
    spaces.SetFont(GameFont());
    spaces.SetText("   ");
    auto& quiet = blank.AddComponent<Dravel::TextAnimate>();
    quiet.txtRead = Engine::Ref<Engine::RichText>(spaces);
    blank.SetActive(true);
    StepFrames(3, 0.05);
    EXPECT_TRUE(quiet.IsComplete());
}

TEST_F(MenuAnimationsTest, ACanvasGroupFadesInWheneverShown)
{
    Engine::SceneObject& panel = Element("Panel");
    panel.SetActive(false);
    auto& group = panel.AddComponent<Engine::CanvasGroup>();
    auto& fade = panel.AddComponent<Dravel::FadeInCanvasGroup>();
    // A linear ease ties alpha directly to elapsed time, which makes the bounds at 0.16 and 0.02
    // seconds meaningful.
    fade.Ease = Engine::Ease::Linear;
    panel.SetActive(true);
    StepFrames(8, 0.02);
    EXPECT_GT(group.Alpha(), 0.3f);
    panel.SetActive(false);
    // Checked with no frame in between, so hiding the panel must itself put alpha back to 0.
    // Otherwise the next showing would flash at the old value.
    EXPECT_EQ(group.Alpha(), 0.0f);
    panel.SetActive(true);
    StepFrame(0.02);
    EXPECT_LT(group.Alpha(), 0.2f) << "shown again, it fades from 0";
    StepFrames(20, 0.02);
    EXPECT_EQ(group.Alpha(), 1.0f);
}

TEST_F(MenuAnimationsTest, TheShadowGrowsAndFadesOnAPressAndAClickMovesItsCentre)
{
    Engine::SceneObject& button = Element("Button");
    button.SetActive(false);
    auto material = std::make_shared<Engine::Material>();
    // The alpha and the offset start away from zero so that the checks below can tell a reset from
    // a value that was never touched.
    material->SetColor("_ShadowColor1", {0.2f, 0.3f, 0.4f, 0.9f});
    material->SetVector("_ShadowOffset1", {0.3f, 0.3f, 0, 0});
    button.AddComponent<Engine::ImageGraphic>().material = Engine::MaterialAsset::Wrap(material);
    auto& shadow = button.AddComponent<Dravel::ShadowScaler>();
    shadow.IsSetPositionClick = true;
    button.SetActive(true);
    StepFrames(5, 0.02);
    ASSERT_TRUE(shadow.shadowMaterial);
    Engine::Material& own = *shadow.shadowMaterial;
    // Writing to the shared material would change whatever else draws with it, so the effect has
    // to work on a copy.
    EXPECT_NE(&own, material.get()) << "the image's own copy";
    const auto alpha1 = [&] { return own.GetColor("_ShadowColor1").w; };
    EXPECT_EQ(shadow.scale1, 1.0f) << "no shadow before a press";
    EXPECT_EQ(own.GetFloat("_ShadowScale2"), 1.0f);
    EXPECT_EQ(alpha1(), 0.0f);
    EXPECT_EQ(glm::vec3(own.GetColor("_ShadowColor1")), glm::vec3(0.2f, 0.3f, 0.4f)) << "its colour is kept";
    EXPECT_EQ(own.GetVector("_ShadowOffset1"), glm::vec4(0.0f));

    shadow.PressImage();
    // Half a second lands inside the first ring's growth, strictly between its resting scale 1 and
    // 3.
    StepFrames(25, 0.02);
    EXPECT_GT(shadow.scale1, 1.0f);
    EXPECT_LT(shadow.scale1, 3.0f);
    EXPECT_EQ(own.GetFloat("_ShadowScale1"), shadow.scale1);
    EXPECT_FLOAT_EQ(alpha1(), 2.0f * shadow.scale1 / (1.0f - 3.0f)) << "as computed, negative with these targets";
    // Together with the 25 steps above this makes 1.3 seconds, past the end of both rings.
    StepFrames(40, 0.02);
    EXPECT_EQ(shadow.scale1, 1.0f) << "both animations have ended";
    EXPECT_EQ(shadow.scale2, 1.0f);
    EXPECT_EQ(alpha1(), 0.0f);

    // A click three quarters along and up the 400 x 40 rect; one beyond its right edge is clamped. The offset holds
    // between frames only: the per-frame step clears it while no press animates.
    const glm::vec2 centre(button.GetTransform().Position());
    Engine::PointerEventData click;
    // The offset is the negated distance from the centre as a fraction of the rect: 100 / 400 and
    // 10 / 40 both give -0.25. 300 / 400 would be 0.75 and is held at 0.5.
    for (const auto& [at, offset] : {std::pair{glm::vec2(100, 10), glm::vec2(-0.25f, -0.25f)},
                                     std::pair{glm::vec2(300, 0), glm::vec2(-0.5f, 0.0f)}}) {
        click.position = centre + at;
        shadow.OnPointerClick(click);
        EXPECT_NEAR(own.GetVector("_ShadowOffset1").x, offset.x, 1e-4f);
        EXPECT_NEAR(own.GetVector("_ShadowOffset1").y, offset.y, 1e-4f);
    }
    shadow.IsSetPositionClick = false;
    // Clears what the last click left. The same click is sent again and would write -0.5 if it
    // were still obeyed.
    own.SetVector("_ShadowOffset1", glm::vec4(0.0f));
    shadow.OnPointerClick(click);
    EXPECT_EQ(own.GetVector("_ShadowOffset1"), glm::vec4(0.0f)) << "clicks move nothing unless asked to";

    // The circle centre is the click's place in the image's rect, unclamped, with the time of the click.
    Engine::SceneObject& holder = Element("Circle");
    auto& circle = holder.AddComponent<Dravel::DynamicCircleCenter>();
    // The image already carries the shadow's copy of the material, so the circle's values can be
    // read through the same reference.
    circle.targetImage = button.GetComponent<Engine::ImageGraphic>();
    StepFrame();
    // Here the rect runs from 0 to 1 with its centre at 0.5, so x is 300 / 400 + 0.5 = 1.25 and y
    // stays 0.5.
    click.position = centre + glm::vec2(300, 0);
    circle.OnPointerClick(click);
    EXPECT_NEAR(own.GetVector("_Center").x, 1.25f, 1e-4f);
    EXPECT_NEAR(own.GetVector("_Center").y, 0.5f, 1e-4f);
    // No frame is stepped after the click, so the current time is still the time that was stored.
    EXPECT_FLOAT_EQ(own.GetFloat("_TriggerTime"), static_cast<float>(Engine::Time::Seconds()));
}

}  // namespace menu_animations_test
