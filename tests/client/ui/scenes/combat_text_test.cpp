/*
 * Checks how combat amounts reach the HUD: they are queued with PrepareCombatText, released by
 * stepping simulated frames, and read back as strings from the text components under the HUD's
 * layer. The fixture puts a player at the origin, one entity within display distance and one
 * beyond it. The expectations depend on exact frame counts, because each entity's queue lets out
 * one text at a time, about 0.1 s apart.
 */
#include "client/ui/character/ui_combat_text.h"
#include "client/ui/framework/text_wrapper.h"
#include "game/entities/gameplay_screen.h"
#include "game/rules/gameplay_rule_types.h"
#include "hud_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace combat_text_test {

using Korvane::CombatAmountType;

class CombatTextTest : public hud_fixture::HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        LoadHud();
        player = MakePlayer("Survivor", {0, 0, 0});
        // With the player at the origin, a text at 20 units is shown and one at 25 units is
        // dropped, so the HUD's distance limit has to stay between the two.
        near = MakePlayer("Near", {0, 0, 20});
        far = MakePlayer("Far", {25, 0, 0});
    }

    /// The texts under the HUD's combat text layer, oldest first.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const Engine::Ref<Korvane::UICombatText>& text :
             hud->combatTextTransform->Owner().GetComponentsInChildren<Korvane::UICombatText>())
            texts.push_back(text->textComponent->Text());
        return texts;
    }

    Engine::Ref<hud_fixture::HudPlayer> player;
    Engine::Ref<hud_fixture::HudPlayer> near;
    Engine::Ref<hud_fixture::HudPlayer> far;
};

TEST_F(CombatTextTest, WithoutAPlayingCharacterTheTextIsDroppedNotQueued)
{
    hud->PrepareCombatText(near, CombatAmountType::NormalDamage, 12);
    StepFrames(10, 0.05);
    EXPECT_TRUE(Shown().empty());

    // Half a second is stepped on each side of this call, well over the 0.1 s pacing, so a text
    // that had been kept would have appeared by the final check.
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    StepFrames(10, 0.05);
    EXPECT_TRUE(Shown().empty()) << "nothing was kept from before";
}

TEST_F(CombatTextTest, TextsBeyondTheDistanceAreDroppedAndEachEntityIsPacedOnItsOwn)
{
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    ASSERT_EQ(Korvane::GameplayScreen::Current().Get(), static_cast<Korvane::IGameplayScreen*>(hud.Get()))
        << "the entities reach the HUD";
    Korvane::GameplayScreen::Current()->PrepareCombatText(far, CombatAmountType::NormalDamage, 99);
    hud->PrepareCombatText(near, CombatAmountType::NormalDamage, 10);
    hud->PrepareCombatText(near, CombatAmountType::CriticalDamage, 1500);
    hud->PrepareCombatText(near, CombatAmountType::HpRecovery, 7);
    hud->PrepareCombatText(player, CombatAmountType::Miss, 0);

    // Frame 1 sees the queue and starts the clock. Frame 3 is 0.08 s later, still too early; frame
    // 4 reaches 0.12 s and releases.
    StepFrames(3, 0.04);
    EXPECT_TRUE(Shown().empty()) << "the first text of an entity waits 0.1 s from the frame that saw it";
    StepFrame(0.04);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"10", "Miss"})) << "one per entity, each on its own clock";
    StepFrames(3, 0.04);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"10", "Miss", "1,500!"}));
    StepFrames(3, 0.04);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"10", "Miss", "1,500!", "+7"})) << "the one 25 units away never comes";

    StepFrames(40, 0.04);
    EXPECT_TRUE(Shown().empty()) << "each text removes itself";
    hud->PrepareCombatText(near, CombatAmountType::NormalDamage, 3);
    StepFrame(0.02);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"3"})) << "after a pause the next text shows at once";
}

TEST_F(CombatTextTest, AnUnknownOrUntemplatedTypeShowsNothingButUsesTheSlot)
{
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    hud->uiCombatTextNormalDamage = {};
    hud->PrepareCombatText(near, CombatAmountType::NormalDamage, 5);
    hud->PrepareCombatText(near, static_cast<CombatAmountType>(42), 5);
    hud->PrepareCombatText(near, CombatAmountType::CriticalDamage, 6);
    // The turns fall on frames 4, 7 and 10. The first two yield no text yet still use their turn,
    // so seven frames show nothing and three more bring the third.
    StepFrames(7, 0.04);
    EXPECT_TRUE(Shown().empty());
    StepFrames(3, 0.04);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"6!"})) << "third in line, so about 0.3 s later";
}

}  // namespace combat_text_test
