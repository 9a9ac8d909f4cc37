#include "client/ui/authored_screen_shots.h"
#include "engine/base/time.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "title/ui/menu_click_effects.h"

#include <glm/glm.hpp>

namespace menu_effects_shot_test {

/// The home menu's press shadow and the LAN panel's click circle as the canvas draws them, at the desktop and the
/// phone-sized window: the effect's pixels must differ from the same button drawn at rest.
class MenuEffectsShot : public authored_screen_shots::AuthoredScreenShots {
protected:
    MenuEffectsShot() : AuthoredScreenShots("menu_effects", "menu_effects") {}

    static Engine::SceneObject& Named(const std::string& name)
    {
        for (const auto& rect : Engine::FindObjectsOfType<Engine::RectTransform>(true))
            if (rect->Owner().Name() == name)
                return rect->Owner();
        throw std::runtime_error("no object " + name);
    }
    /// A point of the button's rectangle in screen pixels, `along` 0..1 across it.
    static glm::vec2 PointOf(Engine::SceneObject& button, glm::vec2 along)
    {
        const auto rect = button.GetComponent<Engine::RectTransform>();
        const Engine::RectTransform::Rect local = rect->GetRect();
        const glm::vec2 at = local.Min() + along * local.Size();
        return glm::vec2(button.GetTransform().LocalToWorldMatrix() * glm::vec4(at, 0.0f, 1.0f));
    }
    static float Difference(const Engine::Image& a, const Engine::Image& b, glm::vec2 from, glm::vec2 to)
    {
        const glm::vec4 before = a.Average(int(from.x), int(from.y), int(to.x), int(to.y));
        const glm::vec4 after = b.Average(int(from.x), int(from.y), int(to.x), int(to.y));
        const glm::vec3 gap = glm::abs(glm::vec3(after) - glm::vec3(before));
        return gap.x + gap.y + gap.z;
    }

    /// The pictures of the home menu at rest, a fifth of a second after Single player was clicked left of its
    /// centre, and of the LAN panel just after Host was clicked.
    void Run(const std::string& size)
    {
        LoadScreen(R"([{"template": "ui/home/home_screen.json"}])");
        StepFrames(5, 0.02);
        Engine::SceneObject& single = Named("SinglePlayer");
        const Engine::Image rest = Shot("menu_rest_" + size);

        // What the button's click does, without entering the game: the press, then where it landed.
        const auto shadow = single.GetComponent<Dravel::ShadowScaler>();
        ASSERT_TRUE(shadow && shadow->shadowMaterial);
        EXPECT_EQ(shadow->AnimCurve.Length(), 2) << "the second ring's authored curve";
        Engine::PointerEventData click;
        click.position = PointOf(single, {0.3f, 0.5f});
        shadow->PressImage();
        shadow->OnPointerClick(click);
        StepFrames(7, 0.02);
        const Engine::Image pressed = Shot("menu_shadow_" + size);
        EXPECT_GT(Difference(rest, pressed, PointOf(single, {0.0f, 0.0f}), PointOf(single, {0.6f, 1.0f})), 0.01f)
            << "the shadow rings show around the click";
        StepFrames(60, 0.02);
        const Engine::Image ended = Shot("menu_shadow_ended_" + size);
        EXPECT_LT(Difference(rest, ended, PointOf(single, {0.0f, 0.0f}), PointOf(single, {1.0f, 1.0f})), 0.002f)
            << "no ring once the press has ended";

        Named("Menu").SetActive(false);
        Named("LanConnection").SetActive(true);
        StepFrames(5, 0.02);
        Engine::SceneObject& host = Named("Host");
        const Engine::Image hostRest = Shot("lan_rest_" + size);
        const auto circle = host.GetComponent<Dravel::DynamicCircleCenter>();
        ASSERT_TRUE(circle);
        click.position = PointOf(host, {0.5f, 0.5f});
        circle->OnPointerClick(click);
        StepFrames(5, 0.02);
        const Engine::Image spread = Shot("lan_circle_" + size);
        EXPECT_GT(Difference(hostRest, spread, PointOf(host, {0.3f, 0.0f}), PointOf(host, {0.7f, 1.0f})), 0.01f)
            << "the circle spreads from the click";
    }
};

TEST_F(MenuEffectsShot, AtTheDesktopWindow)
{
    if (IsSkipped())
        return;
    Run("1280x720");
}

TEST_F(MenuEffectsShot, AtThePhoneSizedWindow)
{
    if (IsSkipped())
        return;
    SetWindowSize({960, 540});
    Run("960x540");
}

}  // namespace menu_effects_shot_test
