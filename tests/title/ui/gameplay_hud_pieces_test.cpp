/*
 * Puts the small pieces of the in-game display on a bare canvas and drives each with fixed frame
 * steps, so that durations can be checked by counting frames. Most tests call a component
 * directly, step past its duration and look at the alpha, scale or activity it leaves. The last
 * one joins pieces together: a health change on the playing character reaches the hurt controller,
 * which makes the blood controller add splats or pulse the frame. Global state such as the safe
 * area and the game instance is put back at the end of the test that sets it.
 */
#include "title/ui/gameplay_hud_pieces.h"
#include "client/ui/framework/ui_base.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_stats.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace gameplay_hud_pieces_test {

/// A plain panel.
class Panel : public Korvane::UIBase {};

// Gives each test a canvas of its own, made anew in SetUp, with elements placed under it.
class HudPiecesTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        canvas = &Engine::CreateObject("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    // Without a parent the element goes directly under the canvas. The fixed size of 100 by 40
    // saves tests that don't care about size from setting one.
    Engine::SceneObject& Element(const std::string& name, Engine::SceneObject* parent = nullptr)
    {
        Engine::SceneObject& object = Engine::CreateObject(name, (parent ? *parent : *canvas).GetTransform());
        object.AddComponent<Engine::RectTransform>().SetSizeDelta({100, 40});
        return object;
    }
    Engine::SceneObject* canvas = nullptr;
};

TEST_F(HudPiecesTest, APopupRunsTheLastRequestThatCameDuringItsClose)
{
    Engine::SceneObject& popup = Element("Popup");
    popup.SetActive(false);
    auto& ui = popup.AddComponent<Panel>();
    Engine::SceneObject& window = Element("Window", &popup);
    auto& animator = popup.AddComponent<Dravel::UIPopupAnimationController>();
    animator.windowPopup = window.GetComponent<Engine::RectTransform>();
    animator.duration = 0.2f;
    // Activating the popup for one frame lets its components start. It is then deactivated again,
    // so that Show begins from a closed popup.
    popup.SetActive(true);
    StepFrame();
    popup.SetActive(false);

    ui.Show();
    EXPECT_TRUE(popup.ActiveSelf());
    // The window starts 90 below its place and slides up, and this is read before any frame moves
    // it.
    EXPECT_EQ(window.GetComponent<Engine::RectTransform>()->AnchoredPosition(), glm::vec2(0, -90));
    EXPECT_FALSE(animator.IsProceeding()) << "an open ends at once";
    const int tweens = Engine::Tweens::ActiveCount();
    animator.AnimatePopup(true);
    // Equal counts before and after mean the repeated request started no tween. A second set would
    // fight with the first over the same position and alpha.
    EXPECT_EQ(Engine::Tweens::ActiveCount(), tweens) << "a second open animates nothing";
    // 12 frames of 0.02 s make 0.24 s, just past the duration of 0.2 s.
    StepFrames(12, 0.02);
    EXPECT_EQ(window.GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);

    ui.Hide();
    // Unlike an open, a close stays in progress until its animation ends. Requests made in that
    // time are kept for later.
    EXPECT_TRUE(animator.IsProceeding());
    EXPECT_FALSE(ui.IsVisible()) << "the requested state answers";
    // Three requests arrive during the close and the last one, an open, is the one that counts.
    // Had the middle one won, the popup would end up hidden.
    animator.AnimatePopup(true);
    animator.AnimatePopup(false);
    animator.AnimatePopup(true);
    // 0.3 s covers the close of 0.2 s and the start of the open that follows it.
    StepFrames(15, 0.02);
    EXPECT_TRUE(popup.ActiveSelf()) << "deactivated at the close's end, then opened again";
    EXPECT_TRUE(ui.IsVisible());
    EXPECT_FALSE(animator.IsProceeding());
}

/// Counts the hold outcomes.
class CountingHold : public Dravel::ButtonHoldInteract {
public:
    // The overrides count and don't call the base class, so the numbers show exactly how often
    // each outcome was raised.
    int downs = 0, fails = 0, successes = 0;
    void OnHoldDown() override { ++downs; }
    void OnHoldFail() override { ++fails; }
    void OnHoldSuccess() override { ++successes; }
};

TEST_F(HudPiecesTest, AHoldSucceedsOnceAtItsDurationAndEveryReleaseFails)
{
    auto& hold = Element("Hold").AddComponent<CountingHold>();
    Engine::PointerEventData pointer;
    hold.OnPointerDown(pointer);
    // 10 frames are 0.5 s and must not be enough. The 12 after that bring the hold to 1.1 s, so
    // the needed duration lies between the two.
    StepFrames(10, 0.05);
    EXPECT_EQ(hold.successes, 0);
    StepFrames(12, 0.05);
    EXPECT_EQ(hold.successes, 1);
    EXPECT_TRUE(hold.isLongPress);
    // Keeps holding for another 1.5 s, long enough for a timer that restarted to succeed again.
    StepFrames(30, 0.05);
    EXPECT_EQ(hold.successes, 1) << "once per press";
    hold.OnPointerUp(pointer);
    EXPECT_EQ(hold.fails, 1) << "a release after a success also fails";
    // The flag outlives the release for a moment, so code that handles the release can still tell
    // a long press from a tap.
    EXPECT_TRUE(hold.isLongPress);
    StepFrames(4, 0.05);
    EXPECT_FALSE(hold.isLongPress) << "cleared 0.1 s after the release";
    // The second press lasts 0.25 s, too short to succeed. It adds one down and one fail, which
    // gives 2, 2 and 1.
    hold.OnPointerDown(pointer);
    StepFrames(5, 0.05);
    hold.OnPointerUp(pointer);
    EXPECT_EQ((std::vector<int>{hold.downs, hold.fails, hold.successes}), (std::vector<int>{2, 2, 1}));
}

TEST_F(HudPiecesTest, SmallPiecesPlaceThemselves)
{
    // A line from the left element to the right one, whatever order they come in.
    Engine::SceneObject& left = Element("Left");
    left.GetTransform().SetLocalPosition({-30, 0, 0});
    Engine::SceneObject& right = Element("Right");
    right.GetTransform().SetLocalPosition({30, 60, 0});
    auto& line = Element("Line").AddComponent<Dravel::UIDrawLine>();
    // The right element is passed first on purpose. The line has to swap them, so that object1 is
    // the left one and the angle is measured from left to right.
    line.SetObjects(right.GetComponent<Engine::RectTransform>(), left.GetComponent<Engine::RectTransform>());
    EXPECT_EQ(&line.object1->Owner(), &left);
    StepFrame();
    // The line sits at the midpoint, ((-30 + 30) / 2, (0 + 60) / 2) = (0, 30). Its width is the
    // distance between the ends, about 84.85 for 60 across and 60 up, and that slope is 45
    // degrees.
    EXPECT_EQ(line.GetTransform().LocalPosition(), glm::vec3(0, 30, 0));
    EXPECT_NEAR(line.GetComponent<Engine::RectTransform>()->SizeDelta().x, std::sqrt(60.0f * 60.0f * 2.0f), 1e-3f);
    EXPECT_NEAR(line.GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);

    // A splat with the default range lands at x 0 to 50, y 50, and goes once faded.
    Engine::SceneObject& splat = Element("Splat");
    auto& blood = splat.AddComponent<Dravel::UIBloodDirectionAnimate>();
    blood._duration = 0.2f;
    // The reference is taken while the splat is alive. It turns false once the object is
    // destroyed, which a plain C++ reference could not show.
    const Engine::Ref<Engine::SceneObject> gone(splat);
    StepFrame();
    const glm::vec2 at = splat.GetComponent<Engine::RectTransform>()->AnchoredPosition();
    EXPECT_GE(at.x, 0.0f);
    EXPECT_LE(at.x, 50.0f);
    EXPECT_EQ(at.y, 50.0f);
    StepFrames(20, 0.02);
    EXPECT_FALSE(gone);

    // The safe area becomes the anchors; the hit threshold is set at start.
    Engine::UIScreen::SetSafeArea({64, 0, 1152, 720});
    Engine::SceneObject& safe = Element("Safe");
    safe.SetActive(false);
    safe.AddComponent<Dravel::MobileSafeArea>();
    auto& image = safe.AddComponent<Engine::ImageGraphic>();
    safe.AddComponent<Dravel::ButtonMinimumThreshold>();
    safe.SetActive(true);
    StepFrame();
    const glm::vec2 screen = Engine::UIScreen::Size();
    // Anchors are parts of the screen, so the pixels are divided by its width. The left edge is 64
    // and the right edge is 64 + 1152 = 1216.
    EXPECT_NEAR(safe.GetComponent<Engine::RectTransform>()->AnchorMin().x, 64.0f / screen.x, 1e-6f);
    EXPECT_NEAR(safe.GetComponent<Engine::RectTransform>()->AnchorMax().x, 1216.0f / screen.x, 1e-6f);
    EXPECT_EQ(image.AlphaHitTestMinimumThreshold(), 0.1f);
    // The safe area is static and would otherwise carry over into the next test.
    Engine::UIScreen::SetSafeArea({0, 0, 0, 0});
}

TEST_F(HudPiecesTest, TheBloodFramePulsesUntilStopped)
{
    Engine::SceneObject& holder = Element("Blood");
    auto& blood = holder.AddComponent<Dravel::UISplashBloodAnimationController>();
    Engine::SceneObject& frame = Element("Frame", &holder);
    blood.bloodFrame = frame.GetComponent<Engine::RectTransform>();
    StepFrame();
    EXPECT_EQ(frame.GetComponent<Engine::CanvasGroup>()->Alpha(), 0.0f);
    blood.AnimateLoopFrame(true);
    // After one second the frame is fully opaque and has grown to more than one and a half times
    // its size.
    StepFrames(50, 0.02);
    EXPECT_TRUE(blood.IsPulsing());
    EXPECT_EQ(frame.GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);
    EXPECT_GT(frame.GetTransform().LocalScale().x, 1.5f);
    // Two more seconds pass. A pulse that ran once and returned would be back at scale 1 by now.
    StepFrames(100, 0.02);
    EXPECT_GT(frame.GetTransform().LocalScale().x, 1.2f) << "it repeats";
    // Stopping takes effect inside the call: alpha and scale are reset with no frame in between,
    // so no half-grown frame stays on screen.
    blood.AnimateLoopFrame(false);
    EXPECT_FALSE(blood.IsPulsing());
    EXPECT_EQ(frame.GetComponent<Engine::CanvasGroup>()->Alpha(), 0.0f);
    EXPECT_EQ(frame.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(HudPiecesTest, WithoutAPlayingCharacterTheAbilityButtonsStayHidden)
{
    Engine::SceneObject& holder = Element("Abilities");
    // Both toggles are active by themselves, so if they end up inactive the component has hidden
    // them. It wakes only after both are assigned.
    holder.SetActive(false);
    auto& buttons = holder.AddComponent<Dravel::UIActivateFlashNightGameplay>();
    auto& flash = Element("Flash", &holder).AddComponent<Engine::Toggle>();
    auto& night = Element("Night", &holder).AddComponent<Engine::Toggle>();
    buttons.FlashLightToggle = Engine::Ref<Engine::Toggle>(flash);
    buttons.NightVisionToggle = Engine::Ref<Engine::Toggle>(night);
    holder.SetActive(true);
    StepFrame();
    EXPECT_FALSE(flash.Owner().ActiveSelf());
    EXPECT_FALSE(night.Owner().ActiveSelf());
}

TEST_F(HudPiecesTest, EveryLossOfThePlayersHealthSplatsAndALowBarPulsesTheFrame)
{
    // The game instance is created before a playing character is set and released at the end,
    // because both are global.
    Korvane::GameInstance::SetSingleton(Engine::MakeShared<Korvane::GameInstance>());
    auto player = Engine::Ref<Korvane::PlayerCharacterEntity>(
        Engine::CreateObject("player").AddComponent<Korvane::PlayerCharacterEntity>());
    Korvane::CharacterStats stats;
    // The stats put the full health at 100, so the health values in the steps read as percentages.
    stats.hp = 100;
    player->CachedData = Engine::MakeShared<Korvane::CharacterDataCache>();
    player->CachedData->SetStats(stats);
    player->SetCurrentHp(100);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player.As<Korvane::BasePlayerCharacterEntity>());

    Engine::SceneObject& holder = Element("Blood");
    auto& blood = holder.AddComponent<Dravel::UISplashBloodAnimationController>();
    blood.keyTriggers = false;
    Engine::SceneObject& splats = Element("Splats", &holder);
    Engine::SceneObject& frame = Element("Frame", &holder);
    Engine::SceneObject& kind = Element("Kind", &holder);
    // This is the pattern that splats are copied from. It stays inactive and outside Splats, so it
    // isn't counted as one.
    kind.SetActive(false);
    blood.canvasShake = splats.GetComponent<Engine::RectTransform>();
    blood.bloodFrame = frame.GetComponent<Engine::RectTransform>();
    blood.prefabDirection = {Engine::Ref<Engine::SceneObject>(kind)};
    auto& hurt = holder.AddComponent<Dravel::UIBloodHurtController>();
    hurt.blood = Engine::RefTo(blood);
    StepFrame();
    // Splats are counted as children of their holder. No frame is stepped while health changes, so
    // none fades away and the count can only grow.
    const auto splatCount = [&] { return splats.GetTransform().ChildCount(); };
    // The synchronised field of a networked entity raises the change; here the test does.
    const auto setHp = [&](int32_t hp) {
        // The value is stored before the event is raised, so a listener that reads the player sees
        // the new health.
        player->SetCurrentHp(hp);
        player->onCurrentHpChange.Invoke(hp);
    };
    EXPECT_EQ(splatCount(), 0u) << "a healthy player sees no blood";
    EXPECT_FALSE(blood.IsPulsing());

    struct Step {
        int32_t hp;
        std::size_t splats;
        bool pulsing;
    };
    // From 100, the drop to 80 splats and the rise to 90 doesn't. 30 splats and starts the pulse,
    // 20 splats and keeps it, and healing to 60 stops it. 0 is a loss and splats, yet a dead
    // player has no pulse.
    for (const Step& step : {Step{80, 1, false}, Step{90, 1, false}, Step{30, 2, true}, Step{20, 3, true},
                             Step{60, 3, false}, Step{0, 4, false}}) {
        setHp(step.hp);
        EXPECT_EQ(splatCount(), step.splats) << step.hp;
        EXPECT_EQ(blood.IsPulsing(), step.pulsing) << step.hp;
    }

    // Another playing character (here none) leaves the old one's health alone.
    setHp(25);
    // Going from 0 to 25 is a gain, so the count stays at 4, but 25 is low and the pulse returns.
    // It has to run here, or the check after the character is taken away would prove nothing.
    ASSERT_TRUE(blood.IsPulsing());
    Korvane::GameInstance::SetPlayingCharacterAsEntity({});
    EXPECT_FALSE(blood.IsPulsing());
    // For the character being played this would be a loss down to a low value, with both a splat
    // and a pulse. Neither may happen, which shows that the controller has let go of the old
    // player's event.
    setHp(10);
    EXPECT_EQ(splatCount(), 4u) << "coming back to life splats nothing, nor does a character no longer played";
    EXPECT_FALSE(blood.IsPulsing());
    Korvane::GameInstance::SetSingleton(nullptr);
}

}  // namespace gameplay_hud_pieces_test
