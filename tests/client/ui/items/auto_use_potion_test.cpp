/*
 * Checks the component that uses a potion by itself when HP falls below half. The tests set the
 * player's HP, step frames, and read the two bandage stacks and the remaining cool-down. The
 * cool-down starts when a use is sent, while the stack shrinks some frames later.
 */
#include "client/control/auto_use_potion.h"
#include "client/ui/items/hotkey_hud_fixture.h"
#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "game/character/character_data_queries.h"
#include "game/data/items/usable_items.h"
#include "game/instance/game_instance.h"

namespace auto_use_potion_test {

using hotkey_hud_fixture::HotkeyHudTest;
using Korvane::AutoUsePotion;

/// The host's own survivor with two stacks of bandages (automatic-use key "HpPotion", five seconds' cool-down) and
/// an automatic potion user watching HP.
class AutoUsePotionTest : public HotkeyHudTest {
protected:
    void SetUp() override
    {
        HotkeyHudTest::SetUp();
        if (HasFatalFailure())
            return;
        // The component works on the playing character, so the tests' changes to player reach it
        // only if both are the same entity.
        ASSERT_EQ(Korvane::GameInstance::PlayingCharacterEntity(), player);
        bandage.As<Korvane::PotionItem>()->autoUseSettingKey = "HpPotion";
        player->SetNonEquipItems(
            {Korvane::CharacterItem::Create(*bandage, 1, 3), Korvane::CharacterItem::Create(*bandage, 1, 2)});
        user = Engine::Ref<AutoUsePotion>(Engine::CreateObject("auto potion").AddComponent<AutoUsePotion>());
    }

    void TearDown() override
    {
        // The time scale is global and one test sets it to zero; it is restored here so that a
        // failed assertion cannot leave it frozen.
        Engine::Time::SetTimeScale(1.0f);
        HotkeyHudTest::TearDown();
    }

    int32_t Amount(int index) const { return player->NonEquipItems().Get(index).amount; }

    Engine::Ref<AutoUsePotion> user;
};

TEST_F(AutoUsePotionTest, BelowTheThresholdTheFirstMatchingPotionIsUsedThenTheCooldownIsWaited)
{
    player->SetCurrentHp(player->MaxHp() / 2);
    // With an odd maximum the integer half would already lie below the real half, as 50 does for
    // 101, and the check at exactly half would fail.
    ASSERT_EQ(player->MaxHp() % 2, 0);
    StepFrames(5);
    EXPECT_EQ(Amount(0), 3) << "exactly half is not below half";
    EXPECT_LE(user->useCooldown, 0.0f);

    player->SetCurrentHp(player->MaxHp() / 2 - 1);
    StepFrame();
    EXPECT_FLOAT_EQ(user->useCooldown, 5.0f) << "the potion's own cool-down";
    ASSERT_TRUE(StepUntil([&] { return Amount(0) == 2; }, 30, 0.02));
    EXPECT_EQ(Amount(1), 2) << "the lower index is used";

    player->SetCurrentHp(1);
    Engine::Time::SetTimeScale(0.0f);  // paused gameplay still counts down in real time
    // Ten frames of 0.1 make one second, so the cool-down drops from 5 to about 4, clearly under
    // 4.5 but far from over.
    StepFrames(10, 0.1);
    EXPECT_EQ(Amount(0), 2) << "no second use within the cool-down";
    EXPECT_LT(user->useCooldown, 4.5f);
}

TEST_F(AutoUsePotionTest, PotionsOfAnotherKeyAreNeverUsedAndAMissingPotionIsLookedForEveryFrame)
{
    user->key = "MpPotion";
    player->SetCurrentHp(1);
    StepFrames(5);
    EXPECT_EQ(Amount(0), 3);
    EXPECT_EQ(Amount(1), 2);
    EXPECT_LE(user->useCooldown, 0.0f) << "nothing was sent, so the check runs again";

    user->key = "HpPotion";
    StepFrame();
    EXPECT_FLOAT_EQ(user->useCooldown, 5.0f);
}

TEST_F(AutoUsePotionTest, WithoutAPlayingCharacterThePendingCooldownStays)
{
    user->useCooldown = 2.0f;
    Korvane::GameInstance::SetPlayingCharacter(nullptr);
    // Half a second passes, which would bring 2.0 down to 1.5 if the countdown ran without a
    // character.
    StepFrames(5, 0.1);
    EXPECT_FLOAT_EQ(user->useCooldown, 2.0f);
}

}  // namespace auto_use_potion_test
