/*
 * Plays the gacha screen from the first press to the closed results, with a fake player whose gems
 * the test sets. The path goes from search to a price dialog, then a cutscene with a countdown,
 * then a drag to open, then the rewards. Presses change the stage's state at once, while panels
 * fade over some frames, which is why checks that something is hidden come after StepFrames. The
 * drag and border pieces are tested alone, without the stage.
 */
#include "title/ui/ui_gacha_game_stage.h"

#include "client/ui/framework/set_up_tween.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/character/player_character_data.h"
#include "game/character/player_value_records.h"
#include "game/instance/game_instance.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gacha_stage_test {

using Dravel::UIGachaGameStage;
using Korvane::SetUpTween;

/// The stage with a panel of its own for each part, faded by canvas groups, ten reward slots and a player whose
/// user currencies the test sets.
class GachaStage : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        player = std::make_shared<Korvane::PlayerCharacterData>();
        // The playing character is held globally, so it is set before the stage exists and cleared
        // again in TearDown. Otherwise the next test would start with this player.
        Korvane::GameInstance::SetPlayingCharacter(player);
        Engine::SceneObject& root = Engine::CreateObject("Gacha");
        // The root stays inactive until the fields, panels and slots are filled in, as the stage
        // uses them when it starts.
        root.SetActive(false);
        stage = Engine::RefTo(root.AddComponent<UIGachaGameStage>());
        // {0} takes a number of gems and {1} the number of searches, as in "190 gems x 1". In the
        // second text {0} is the shortfall and not the price.
        stage->strDilogNormal = "{0} gems x {1}";
        stage->strDilogNotEnough = "{0} gems missing";
        stage->maxCountCutscene = 3.0f;
        stage->aniDialog = Panel("Dialog", root);
        stage->txtShowDialog = Label("DialogText", stage->aniDialog->Owner());
        stage->aniCutScene = Panel("CutScene", root);
        stage->txtCountCutScene = Label("Count", stage->aniCutScene->Owner());
        stage->txtCountCutScene->Owner().AddComponent<Engine::CanvasGroup>();
        stage->txtCountCutScene->Owner().AddComponent<SetUpTween>();
        stage->aniDialogShowItem = Panel("Results", root);
        stage->aniGachaRecrive = Panel("Reward", root);
        stage->aniBtOK = Panel("OK", stage->aniDialogShowItem->Owner());
        stage->aniBtX1 = Panel("Again1", stage->aniDialogShowItem->Owner());
        stage->aniBtX10 = Panel("Again10", stage->aniDialogShowItem->Owner());
        stage->aniGroupDrag = Panel("Drag", root);
        stage->objPanelGacha = Engine::RefTo(Engine::CreateObject("Panel", root.GetTransform()));
        // Ten slots match the largest search, so each reward of a ten-fold draw has a place of its
        // own to land.
        for (int i = 0; i < 10; ++i)
            stage->trans.push_back(
                Engine::RefTo(Engine::CreateObject("Slot", stage->aniDialogShowItem->Owner().GetTransform()))
                    ->GetTransform());
        root.SetActive(true);
        // Gives the stage time to start and hide its panels, so each test begins from a settled
        // screen.
        StepFrames(30);
    }
    void TearDown() override
    {
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        SceneTest::TearDown();
    }
    static Engine::Ref<SetUpTween> Panel(const std::string& name, Engine::SceneObject& parent)
    {
        Engine::SceneObject& object = Engine::CreateObject(name, parent.GetTransform());
        object.AddComponent<Engine::CanvasGroup>();
        return Engine::RefTo(object.AddComponent<SetUpTween>());
    }
    static Engine::Ref<Korvane::TextWrapper> Label(const std::string& name, Engine::SceneObject& parent)
    {
        return Engine::RefTo(Engine::CreateObject(name, parent.GetTransform()).AddComponent<Korvane::TextWrapper>());
    }
    // Starts from a fresh currencies value and replaces the whole set, so nothing set by an
    // earlier call remains.
    void Have(std::int64_t hardCurrency)
    {
        Korvane::UserCurrencies currencies;
        currencies.hardCurrency = hardCurrency;
        player->SetUserCurrencies(currencies);
    }
    // Reads the object's own flag and ignores its parents. A button inside the hidden results
    // panel can therefore still count as shown.
    static bool Shown(const Engine::Ref<SetUpTween>& tween) { return tween->Owner().ActiveSelf(); }

    std::shared_ptr<Korvane::PlayerCharacterData> player;
    Engine::Ref<UIGachaGameStage> stage;
};

TEST_F(GachaStage, ThePriceIsCheckedAgainstTheHardCurrencyAndNothingIsCharged)
{
    EXPECT_FALSE(Shown(stage->aniDialog) || Shown(stage->aniCutScene) || Shown(stage->aniGroupDrag))
        << "everything starts hidden";
    // One search costs 190, so ten cost 1900. With 1000 gems the single search is affordable and
    // the ten-fold one is 900 short.
    Have(1000);
    stage->PressSearch(1);
    EXPECT_EQ(stage->popupMode, UIGachaGameStage::PopupMode::Normal);
    EXPECT_EQ(stage->txtShowDialog->Text(), "190 gems x 1");
    stage->PressSearch(10);
    EXPECT_EQ(stage->popupMode, UIGachaGameStage::PopupMode::GoldNotEnough);
    EXPECT_EQ(stage->txtShowDialog->Text(), "900 gems missing");
    // The same button confirms the dialog in both modes. When gems are missing it must not start
    // the cutscene, so both panels are checked after the fade.
    stage->PressCutScene();
    StepFrames(30);
    EXPECT_FALSE(Shown(stage->aniDialog)) << "too little only closes the dialog";
    EXPECT_FALSE(Shown(stage->aniCutScene));
    EXPECT_EQ(player->UserCurrencies().hardCurrency, 1000);

    stage->isTestMode = true;
    // The player's own gems are set to zero, so a normal dialog can only come from the test mode's
    // budget.
    Have(0);
    stage->PressSearch(10);
    EXPECT_EQ(stage->popupMode, UIGachaGameStage::PopupMode::Normal) << "test mode has 100000 of its own";
    EXPECT_EQ(stage->SumTimeGacha(), 10);
}

TEST_F(GachaStage, TheCountdownShowsTheSecondsLeftThenTheDoor)
{
    Have(5000);
    stage->PressSearch(1);
    stage->PressCutScene();
    // Begins with the text shown right after the press, since the loop records changes and would
    // miss a first "3".
    std::vector<std::string> shown{stage->txtCountCutScene->Text()};
    // The limit of 200 frames at 0.02 s is 4 s, longer than the 3 s countdown. A door that never
    // shows then fails the test instead of hanging it.
    for (int frame = 0; frame < 200 && !Shown(stage->aniGroupDrag); ++frame) {
        StepFrame(0.02);
        if (shown.back() != stage->txtCountCutScene->Text())
            shown.push_back(stage->txtCountCutScene->Text());
    }
    // The seconds left are rounded up, so 2.98 still reads "3" and 0.02 would read "1". The door
    // takes over before a "0" can appear.
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_TRUE(Shown(stage->aniGroupDrag));
    StepFrames(30);
    EXPECT_FALSE(Shown(stage->aniCutScene));

    stage->PressSkip();
    EXPECT_EQ(stage->CountCutScene(), 0.0f);
}

TEST_F(GachaStage, TenRewardsFlyInByTheirDelaysThenOkAndAgainShow)
{
    // Delays count in sixtieths of a second: 20 for each place within a row of five, plus the
    // second argument. Index 5 starts the second row, so it gives 20 + 15 = 35, and index 9 gives
    // 5 * 20 + 15 = 115.
    EXPECT_FLOAT_EQ(UIGachaGameStage::RewardDelay(0, 0), 20.0f / 60.0f);
    EXPECT_FLOAT_EQ(UIGachaGameStage::RewardDelay(5, 15), 35.0f / 60.0f);
    EXPECT_FLOAT_EQ(UIGachaGameStage::RewardDelay(4, 0), 100.0f / 60.0f);
    EXPECT_FLOAT_EQ(UIGachaGameStage::RewardDelay(9, 15), 115.0f / 60.0f);

    Have(5000);
    stage->PressSearch(10);
    stage->PressCutScene();
    stage->PressSkip();
    stage->SetShowitem();
    ASSERT_EQ(stage->Rewards().size(), 10u);
    // No frame has passed since the rewards were made, so each still waits far to the side of its
    // slot. Position 0 means it has landed.
    EXPECT_FLOAT_EQ(stage->Rewards()[3]->GetTransform().LocalPosition().x, 1900.0f);
    StepFrames(40);
    EXPECT_FALSE(Shown(stage->aniBtOK)) << "not before the last has landed";
    StepFrames(100);
    EXPECT_FLOAT_EQ(stage->Rewards()[9]->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_TRUE(Shown(stage->aniBtOK));
    EXPECT_TRUE(Shown(stage->aniBtX10));
    // The again button follows the size of the last search, so after ten rewards the single one
    // stays hidden.
    EXPECT_FALSE(Shown(stage->aniBtX1));

    // Again from the results: the same ten, straight to the countdown.
    stage->PressSearch(10);
    // The list empties at the press while the reward objects are still fading. That is why the
    // slot's children are counted only after more frames.
    EXPECT_TRUE(stage->Rewards().empty());
    EXPECT_TRUE(Shown(stage->aniCutScene));
    StepFrames(30);
    EXPECT_EQ(stage->trans[0]->ChildCount(), 0u) << "the shown rewards fade out and go";

    stage->PressSkip();
    stage->SetShowitem();
    stage->PressClose();
    StepFrames(30);
    EXPECT_FALSE(Shown(stage->aniDialogShowItem));
    EXPECT_FALSE(Shown(stage->aniGroupDrag));
}

TEST_F(GachaStage, ADragIsMeasuredAsPartsOfTheScreenAndBordersAreDrawnByWeight)
{
    auto& drag = Engine::CreateObject("DragArea").AddComponent<Dravel::UIGachaPressDragController>();
    // The screen size is set by hand to round numbers, so 10 pixels across are 0.01 of the width.
    drag.screenSize = {1000, 500};
    struct Row {
        glm::vec2 to;
        float angle, rangeX;
        bool opens;
    };
    // Each drag starts at (100, 100). Moving 50 right is 0.05 and too short, 60 right is 0.06 and
    // opens, and 60 to the left or downwards doesn't open. Angles run counterclockwise from the
    // right with y pointing up, so down is 270.
    for (const Row& row : {Row{{150, 100}, 0, 0.05f, false}, Row{{160, 100}, 0, 0.06f, true},
                           Row{{100, 40}, 270, 0, false}, Row{{40, 100}, 180, -0.06f, false}}) {
        Engine::PointerEventData event;
        event.position = {100, 100};
        drag.OnPointerDown(event);
        event.position = row.to;
        drag.OnDrag(event);
        EXPECT_NEAR(drag.angle, row.angle, 1e-3) << row.to.x << "," << row.to.y;
        EXPECT_NEAR(drag.rangeXPercent, row.rangeX, 1e-5);
        // Success has to be read before the release, because OnPointerUp sets the range back to
        // zero.
        EXPECT_EQ(drag.IsDragSuccess(), row.opens);
        drag.OnPointerUp(event);
        EXPECT_FALSE(drag.isDrag);
        EXPECT_EQ(drag.rangeXPercent, 0.0f);
    }

    auto& level = Engine::CreateObject("Border").AddComponent<Dravel::UIGachaLevel>();
    // The index drawn is the level and the number its weight. Level 0 has weight 0 and must not
    // come up, while 1 and 2 are equally likely.
    level.numRate = {0, 1, 1};
    int counts[2] = {0, 0};
    for (int i = 0; i < 400; ++i) {
        const int drawn = level.GetNumRandom();
        // Stops before a wrong draw could index outside the two counters.
        ASSERT_TRUE(drawn == 1 || drawn == 2);
        ++counts[drawn - 1];
    }
    // About 200 of the 400 draws should fall on each level, with a standard deviation of 10. The
    // bound of 150 lies five deviations away, so a fair draw practically never fails here.
    EXPECT_GT(counts[0], 150);
    EXPECT_GT(counts[1], 150);
    level.numRate = {1, 0, 0};
    EXPECT_EQ(level.GetNumRandom(), 0) << "always the chance of no border";
    // Weights that add up to zero leave nothing to draw, and the answer is -1. SetGachaLevel takes
    // that same -1 and hides the border.
    level.numRate = {0, 0};
    EXPECT_EQ(level.GetNumRandom(), -1);
    level.ImBorder = Engine::RefTo(Engine::CreateObject("Frame").AddComponent<Engine::ImageGraphic>());
    level.SetGachaLevel(-1);
    EXPECT_FALSE(level.ImBorder->Owner().ActiveSelf());
}

}  // namespace gacha_stage_test
