#include "client/ui/character/ui_combat_text.h"
#include "client/ui/framework/text_wrapper.h"
#include "game/character/character_buff.h"
#include "game/entities/character/character_recovery_data.h"
#include "game/entities/entity_info.h"
#include "game/entities/gameplay_screen.h"
#include "game/rules/caches/calculated_buff.h"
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
    StepFrames(7, 0.04);
    EXPECT_TRUE(Shown().empty());
    StepFrames(3, 0.04);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"6!"})) << "third in line, so about 0.3 s later";
}

/// Notes whether each HP and stamina recovery it receives would float its amount as combat text.
class RecordingPlayer : public hud_fixture::HudPlayer {
public:
    std::vector<std::pair<int32_t, bool>> recoveries;
    void OnBuffHpRecovery(const Korvane::EntityInfo& causer, int32_t amount) override
    {
        recoveries.emplace_back(amount, ShowsRecoveryAmounts());
        HudPlayer::OnBuffHpRecovery(causer, amount);
    }
    void OnBuffStaminaRecovery(const Korvane::EntityInfo& causer, int32_t amount) override
    {
        recoveries.emplace_back(amount, ShowsRecoveryAmounts());
        HudPlayer::OnBuffStaminaRecovery(causer, amount);
    }
};

TEST_F(CombatTextTest, TheCharactersOwnRegenerationFloatsNoNumberWhileABuffsOrAnItemsHealStillDoes)
{
    Engine::SceneObject& object = Engine::CreateObject("Recording");
    auto& recording = object.AddComponent<RecordingPlayer>();
    const Engine::Ref<Korvane::BaseCharacterEntity> character(recording);
    recording.SetCurrentHp(100);
    recording.SetCurrentStamina(40);
    Korvane::CharacterRecoveryData own{character};
    own.RecoveryingHp = 1;
    own.RecoveryingStamina = 10;
    own.Apply(1);
    EXPECT_EQ(recording.CurrentHp(), 101) << "the regeneration itself still runs";
    EXPECT_EQ(recording.CurrentStamina(), 50);

    Korvane::CalculatedBuff calculated;
    Korvane::CharacterRecoveryData bandage{character};
    bandage.SetupByBuff(Korvane::CharacterBuff::Create(Korvane::BuffType::PotionBuff, 7, 1), calculated);
    bandage.RecoveryingHp = 12;
    bandage.Apply(1);
    recording.OnBuffStaminaRecovery(Korvane::EntityInfo::Empty, 25);
    const std::vector<std::pair<int32_t, bool>> expected{{1, false}, {10, false}, {12, true}, {25, true}};
    EXPECT_EQ(recording.recoveries, expected) << "a tick of the own regeneration shows in the gauges only";
    EXPECT_TRUE(recording.ShowsRecoveryAmounts());
}

}  // namespace combat_text_test
