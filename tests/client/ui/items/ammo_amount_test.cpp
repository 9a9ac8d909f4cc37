/*
 * Reads the labels and the gauge of the HUD's ammunition view while the fixture's player holds,
 * fires and reloads a rifle. The expected values come from the player's own magazine and bag, so
 * view and game state are checked against each other. A frame is stepped after a change before the
 * view is read.
 */
#include "client/ui/items/hotkey_hud_fixture.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/input/key_code.h"
#include "engine/ui/image_graphic.h"

namespace ammo_amount_test {

using hotkey_hud_fixture::HotkeyHudTest;

class AmmoAmountTest : public HotkeyHudTest {
protected:
    void SetUp() override
    {
        HotkeyHudTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the HUD is loaded.
        if (HasFatalFailure())
            return;
        LoadHud();
    }

    static Engine::Ref<Engine::SceneObject> Part(const std::string& path)
    {
        // Found from the view's object, since a hand's group may be inactive.
        const Engine::Ref<Engine::SceneObject> view =
            Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Ammunition");
        return Engine::Ref<Engine::SceneObject>(view->GetTransform().Find(path)->Owner());
    }
    static std::string Text(const std::string& path)
    {
        return Part(path)->GetComponent<Korvane::TextWrapper>()->Text();
    }
    static float Gauge(const std::string& hand)
    {
        return Part(hand + "/Gauge/Fill")->GetComponent<Engine::ImageGraphic>()->FillAmount();
    }
    // The spare rounds lie in the first bag slot, where the reload takes them from.
    int32_t Carried() const { return player->NonEquipItems().Get(0).amount; }
};

TEST_F(AmmoAmountTest, AnEmptyHandShowsNoAmmunitionAndTheRifleShowsItsMagazineAndTheRoundsCarried)
{
    EXPECT_FALSE(Part("RightHand")->ActiveSelf()) << "nothing in the hands";
    EXPECT_FALSE(Part("LeftHand")->ActiveSelf());

    HoldRifle(45);
    StepFrame();
    ASSERT_TRUE(Part("RightHand")->ActiveSelf());
    EXPECT_FALSE(Part("LeftHand")->ActiveSelf()) << "the hands are filled independently";
    EXPECT_EQ(Text("RightHand/Current"), "30");
    EXPECT_EQ(Text("RightHand/Reserve"), "45");
    EXPECT_FLOAT_EQ(Gauge("RightHand"), 1.0f);
}

TEST_F(AmmoAmountTest, TheViewFollowsTheShotsOfTheRifleAndItsReload)
{
    HoldRifle(45);
    input.MouseMove({640, 300});
    input.MouseDown(0);
    ASSERT_TRUE(StepUntil([&] { return Ammo() <= 25; })) << "the held trigger fires the automatic rifle";
    // More shots may fall before the release takes effect, so the count is taken a few frames
    // later and all later checks use it.
    input.MouseUp(0);
    StepFrames(5, 1.0 / 30);
    const int32_t left = Ammo();
    ASSERT_LT(left, 30);
    EXPECT_EQ(Text("RightHand/Current"), std::to_string(left)) << "every shot shows";
    EXPECT_EQ(Text("RightHand/Reserve"), "45");
    EXPECT_NEAR(Gauge("RightHand"), static_cast<float>(left) / 30.0f, 0.01f);

    input.Tap(Engine::KeyCode::R);
    ASSERT_TRUE(StepUntil([&] { return Ammo() == 30; }, 150)) << "the reload key fills the magazine";
    StepFrame();
    // The reload moves only the missing rounds: with 24 left, 6 leave the bag and 45 becomes 39.
    EXPECT_EQ(Carried(), 45 - (30 - left));
    EXPECT_EQ(Text("RightHand/Current"), "30");
    EXPECT_EQ(Text("RightHand/Reserve"), std::to_string(Carried()));
    EXPECT_FLOAT_EQ(Gauge("RightHand"), 1.0f);
}

}  // namespace ammo_amount_test
