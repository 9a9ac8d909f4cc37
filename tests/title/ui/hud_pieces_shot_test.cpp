#include "client/ui/authored_screen_shots.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "title/ui/gameplay_hud_pieces.h"

namespace hud_pieces_shot_test {

/// The title's play-screen pieces as authored, drawn at the desktop and the phone-sized window.
class HudPiecesShot : public authored_screen_shots::AuthoredScreenShots {
protected:
    HudPiecesShot() : AuthoredScreenShots("hud_pieces", "hud_pieces") {}

    /// The pieces with the ability buttons shown (no playing character entity has them here) and the blood frame
    /// at full strength with three splats.
    void Compose()
    {
        LoadScreen(R"([{"template": "ui/hud/blood_frame.json"}, {"template": "ui/hud/ability_buttons.json"}])");
        for (const char* name : {"Flashlight", "NightVision"})
            if (auto toggle = FindToggle(name)) {
                toggle->Owner().SetActive(true);
                toggle->SetIsOnWithoutNotify(std::string(name) == "Flashlight");
            }
        const auto blood = Engine::FindObjectOfType<Dravel::UISplashBloodAnimationController>();
        ASSERT_TRUE(blood);
        for (int kind : {0, 1, 2})
            blood->Splat(kind);
        StepFrames(30, 0.02);
        blood->bloodFrame->GetComponent<Engine::CanvasGroup>()->SetAlpha(1.0f);
    }
    static Engine::Ref<Engine::Toggle> FindToggle(const std::string& name)
    {
        for (const auto& toggle : Engine::FindObjectsOfType<Engine::Toggle>(true))
            if (toggle->Owner().Name() == name)
                return toggle;
        return {};
    }
};

TEST_F(HudPiecesShot, AtTheDesktopWindow)
{
    if (IsSkipped())
        return;
    Compose();
    EXPECT_EQ(Shot("hud_pieces_1280x720").width, 1280);
}

TEST_F(HudPiecesShot, AtThePhoneSizedWindow)
{
    if (IsSkipped())
        return;
    SetWindowSize({960, 540});
    Compose();
    EXPECT_EQ(Shot("hud_pieces_960x540").width, 960);
}

}  // namespace hud_pieces_shot_test
