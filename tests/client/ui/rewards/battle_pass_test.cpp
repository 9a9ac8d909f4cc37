/*
 * Plays through the battle pass panel, its level purchase dialog and its lobby button against the
 * fixture's test service. SetUp defines one season and wires the screens; a test then adds reward
 * rows, shows the panel, lets the traffic die down with Quiet and reads labels, buttons and the
 * request log. What the player holds is kept on the client in the playing character, while levels
 * and claims come from the service. A purchase therefore shows its effect only once the season has
 * been loaded again, and list entries have to be read anew after each load.
 */
#include "rewards_fixture.h"

#include "client/ui/framework/ui_list.h"
#include "client/ui/rewards/ui_battle_pass.h"
#include "engine/ui/slider.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "support/logged_errors.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace RewardScreensTest {

using Korvane::MMO::BattlePassManager;
using Korvane::MMO::UIBattlePass;
using Korvane::MMO::UIBattlePassLevel;
using Korvane::MMO::UIBattlePassLevels;
using Korvane::MMO::UIBattlePassRewardLevel;
using Korvane::MMO::UIDialogBuyLevelBattlePass;

class BattlePassTest : public RewardsFixture {
protected:
    // The season row goes in before any screen can ask for it. The panel is then wired while
    // inactive, since activating it runs its start-up code, which needs the references.
    void SetUp() override
    {
        RewardsFixture::SetUp();
        service.AddRow("battle-pass", R"({"tableId":"s1","maxExpLevel":1000,"title":"Season","remainingTime":90061,
            "currencyType":1,"currencyAmountPreLevel":100})");
        Engine::SceneObject& object = Engine::CreateObject("Battle pass");
        object.SetActive(false);
        panel = &object.AddComponent<UIBattlePassLevels>();
        // Keeps the panel hidden after activation, so that the season is requested by a test's own
        // Show, after its reward rows have been added.
        panel->hideOnAwake = true;
        panel->tableId = "s1";
        panel->textLevel = Label(object);
        panel->textExpProgress = Label(object);
        panel->textLevelProgress = Label(object);
        panel->progressBarExp = Child<Engine::Slider>(object);
        panel->uiContainer = Engine::RefTo(Engine::CreateObject("container", object.GetTransform()).GetTransform());
        panel->preloaderObject = Sign(object);
        panel->buttonClaimAll = Child<Engine::Button>(object);
        panel->uiRewarding = Rewarding(object);
        Engine::SceneObject& banner = Engine::CreateObject("banner", object.GetTransform());
        panel->uiBattlePass = Engine::RefTo(banner.AddComponent<UIBattlePass>());
        panel->uiBattlePass->textDateTimeSeason = Label(banner);
        // A root object of its own, kept inactive: it is only the pattern for the level entries
        // and must not show up as a level.
        Engine::SceneObject& prefab = Engine::CreateObject("level template");
        prefab.SetActive(false);
        panel->uiPrefab = Level(prefab);
        panel->uiLastLevelReward = Level(Engine::CreateObject("last level", object.GetTransform()));
        Engine::SceneObject& buy = Engine::CreateObject("buy dialog", object.GetTransform());
        // Starts inactive so that the dialog becomes visible through the panel's buy button, which
        // is what the tests check.
        buy.SetActive(false);
        dialogBuy = &buy.AddComponent<UIDialogBuyLevelBattlePass>();
        dialogBuy->textDiscription = Label(buy);
        dialogBuy->textPrice = Label(buy);
        dialogBuy->textLevelTarget = Label(buy);
        dialogBuy->buttonBuy = Child<Engine::Button>(buy);
        dialogBuy->uiRewarding = Rewarding(buy);
        panel->uiDialogBuyLevelBattlePass = Engine::RefTo(*dialogBuy);
        object.SetActive(true);
    }
    // Makes one reward cell with its own signs, label and claim button. The flag opens the track
    // without a premium benefit, so a cell made with false stays locked until the player has one.
    Engine::Ref<UIBattlePassRewardLevel> Reward(Engine::SceneObject& parent, bool premiumFlag)
    {
        Engine::SceneObject& object = Engine::CreateObject("reward", parent.GetTransform());
        UIBattlePassRewardLevel& reward = object.AddComponent<UIBattlePassRewardLevel>();
        reward.highlight = Sign(object);
        reward.tagClaim = Sign(object);
        reward.locked = Sign(object);
        reward.textDescription = Label(object);
        reward.buttonClaim = Child<Engine::Button>(object);
        reward.enablePremiumBattlePass = premiumFlag;
        return Engine::RefTo(reward);
    }
    Engine::Ref<UIBattlePassLevel> Level(Engine::SceneObject& object)
    {
        UIBattlePassLevel& level = object.AddComponent<UIBattlePassLevel>();
        // The normal track is open to all and the premium one is not, so the flags differ here on
        // purpose.
        level.rewardNormal = Reward(object, true);
        level.rewardPremium = Reward(object, false);
        level.textLevel = Label(object);
        level.uiClaimed = {Sign(object)};
        level.uiNormal = {Sign(object)};
        return Engine::RefTo(level);
    }
    // Derives the values from level and type so that sums can be checked by hand: level 3 of type
    // 1 is described as L3T1 and gives 30 soft and 1 hard currency. The extra text is pasted in
    // before the closing brace, so it has to begin with a comma. Doubled braces are literal ones
    // in the format string.
    void AddReward(int level, int type, const std::string& extra = {})
    {
        service.AddRow("battle-pass-reward",
                       fmt::format(R"({{"tableId":"s1","battlePassLevel":{0},"rewardType":{1},"description":"L{0}T{1}",
                                   "softCurrency":{2},"hardCurrency":{3}{4}}})",
                                   level, type, 10 * level, type, extra));
    }
    // Reads the entries from the list on each call instead of keeping them, so that a test sees
    // the current ones after a reload.
    std::vector<Engine::Ref<UIBattlePassLevel>> Levels() const
    {
        std::vector<Engine::Ref<UIBattlePassLevel>> levels;
        for (const Engine::Ref<Engine::SceneObject>& entry :
             panel->Owner().GetComponent<Korvane::UIList>()->VisibleUIs())
            levels.push_back(entry->GetComponent<UIBattlePassLevel>());
        return levels;
    }
    // Puts a new character with this balance in place of the current one. It changes what the
    // dialog believes the player can afford and touches nothing at the service.
    void GiveHardCurrency(std::int64_t amount)
    {
        auto character = std::make_shared<Korvane::PlayerCharacterData>();
        Korvane::UserCurrencies currencies;
        currencies.hardCurrency = amount;
        character->SetUserCurrencies(currencies);
        Korvane::GameInstance::SetPlayingCharacter(character);
    }

    // Both are plain pointers to components owned by their scene objects, valid for as long as the
    // objects made in SetUp exist.
    UIBattlePassLevels* panel = nullptr;
    UIDialogBuyLevelBattlePass* dialogBuy = nullptr;
};

TEST_F(BattlePassTest, TheSeasonShowsItsLevelsAndALevelBoughtOpensItsRewardToClaim)
{
    for (int level = 1; level <= 4; ++level) {
        AddReward(level, 0);
        // The third premium reward is the one that carries an unlockable, which the scale and the
        // preview below tell apart from the others.
        AddReward(level, 1, level == 3 ? R"(,"unlockableContents":"7:5:0:True;")" : "");
    }
    AddReward(2, 2);  // belongs to no track
    panel->Show();
    EXPECT_TRUE(panel->preloaderObject->ActiveSelf());
    Quiet();
    EXPECT_FALSE(panel->preloaderObject->ActiveSelf());
    ASSERT_EQ(Levels().size(), 4u);
    EXPECT_EQ(panel->MaxLevel(), 4);
    EXPECT_EQ(panel->textLevel->Text(), "1");
    EXPECT_EQ(panel->textExpProgress->Text(), "0/1000");
    EXPECT_EQ(panel->textLevelProgress->Text(), "1/4");
    // 90061 seconds are 86400 + 3600 + 60 + 1: one day, one hour and one minute, with the last
    // second dropped.
    EXPECT_EQ(panel->uiBattlePass->textDateTimeSeason->Text(), "SEASON END IN 1D 01H 01M");
    const auto first = Levels()[0];
    EXPECT_TRUE(first->rewardNormal->highlight->ActiveSelf());
    EXPECT_FALSE(first->rewardNormal->locked->ActiveSelf()) << "the authored flag keeps the normal track open";
    EXPECT_TRUE(first->rewardPremium->locked->ActiveSelf()) << "no premium benefit";
    EXPECT_EQ(first->rewardNormal->textDescription->Text(), "L1T0");
    // The cell with the unlockable is drawn at 1.3 times the size; its neighbour without one keeps
    // its scale.
    EXPECT_EQ(Levels()[2]->rewardPremium->Owner().GetTransform().LocalScale(), glm::vec3(1.3f));
    EXPECT_EQ(Levels()[1]->rewardPremium->Owner().GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(panel->uiLastLevelReward->textLevel->Text(), "4");
    EXPECT_TRUE(panel->buttonClaimAll->Interactable());

    // In the lobby no survivor has entered the game yet: the balance is the service's to judge, and it sells.
    Korvane::GameInstance::SetPlayingCharacter(nullptr);
    panel->OnClickBuyLevel();
    ASSERT_TRUE(dialogBuy->IsVisible());
    EXPECT_TRUE(dialogBuy->buttonBuy->Interactable());
    dialogBuy->Hide();
    // With too little of the season's currency the button is not offered.
    GiveHardCurrency(99);
    panel->OnClickBuyLevel();
    EXPECT_FALSE(dialogBuy->buttonBuy->Interactable());
    dialogBuy->Hide();

    // Three levels up for 300 hard currency: the preview sums the rewards of levels 2 to 4 on both tracks.
    GiveHardCurrency(300);
    panel->OnClickBuyLevel();
    ASSERT_TRUE(dialogBuy->IsVisible());
    dialogBuy->OnClickPlus();
    dialogBuy->OnClickPlus();
    // The dialog opens at one level, so two clicks reach three. From level 1 of 4 that is the
    // limit, and the third click must change nothing.
    dialogBuy->OnClickPlus();  // no fourth level to buy
    EXPECT_EQ(dialogBuy->CurLevelSelect(), 3);
    EXPECT_EQ(dialogBuy->textLevelTarget->Text(), "3");
    EXPECT_EQ(dialogBuy->textPrice->Text(), "Required <sprite name=zc> 300");
    EXPECT_EQ(dialogBuy->textDiscription->Text(),
              "Purchase to increase Lv. <color=#ff0000>3</color> and receive the following rewards");
    // A plain sum over the whole list: the reward on no track is one of the levels' rewards too.
    EXPECT_EQ(dialogBuy->uiRewarding->Data().rewardSoftCurrency, 2 * (20 + 30 + 40) + 20);
    // Hard currency equals the type: 1 for each of the three premium rewards and 2 for the one on
    // no track, five in all.
    EXPECT_EQ(dialogBuy->uiRewarding->Data().rewardHardCurrency, 3 + 2);
    EXPECT_EQ(dialogBuy->uiRewarding->Data().rewardUnlockables.size(), 1u);
    EXPECT_TRUE(dialogBuy->buttonBuy->Interactable());
    dialogBuy->OnClickMinus();
    EXPECT_EQ(dialogBuy->textPrice->Text(), "Required <sprite name=zc> 200");
    dialogBuy->OnClickBuyLevel();
    Quiet();
    // The body carries the number of levels to buy and not the level to reach. Two levels on top
    // of level 1 give the level 3 checked below.
    EXPECT_EQ(LastBody("POST /battle-pass/buy-Level"), R"({"level":2})");
    EXPECT_FALSE(dialogBuy->IsVisible());
    EXPECT_EQ(panel->UserLevel(), 3) << "the purchase reloaded the season";
    EXPECT_TRUE(Levels()[2]->rewardNormal->buttonClaim->Interactable());

    Levels()[2]->rewardNormal->OnClickClaim();
    Quiet();
    EXPECT_TRUE(panel->uiRewarding->IsVisible());
    EXPECT_EQ(panel->uiRewarding->Data().rewardSoftCurrency, 30);
    EXPECT_TRUE(Levels()[2]->rewardNormal->tagClaim->ActiveSelf());

    // Claim all walks the claimable rewards of the last listing, the one on no track too.
    panel->OnClickClaimAll();
    Quiet();
    EXPECT_EQ(Count("POST /battle-pass/claim"), 1u + 6u);
    for (const auto& level : Levels())
        EXPECT_FALSE(level->rewardNormal->buttonClaim->Interactable());
    EXPECT_FALSE(panel->buttonClaimAll->Interactable());
    EXPECT_TRUE(Levels()[0]->uiClaimed[0]->ActiveSelf());
    EXPECT_TRUE(Levels()[3]->uiNormal[0]->ActiveSelf()) << "not reached yet";
}

TEST_F(BattlePassTest, AShortPremiumListNoExperienceLevelAndBrokenAnswersKeepThePanelUsable)
{
    // A season answer as another service might write it: no experience per level, a premium list one short.
    const nlohmann::json season = {{"battlePass", {{"maxExpLevel", 0}}},
                                   {"userBattlePass", {{"battlePassLevel", 2}, {"battlePassExp", 5}}},
                                   {"battlePassRewards",
                                    {{{"battlePassLevel", 1}, {"rewardType", 0}, {"isClaimed", true}},
                                     {{"battlePassLevel", 1}, {"rewardType", 1}, {"isClaimed", true}},
                                     {{"battlePassLevel", 2}, {"rewardType", 0}, {"isClaimed", true}}}}};
    // The answer is stored as text inside the row, so the season is turned into text twice, and
    // the second pass escapes its quotes.
    service.AddRow("broken", nlohmann::json{{"path", "/battle-pass/seasonal"}, {"body", season.dump()}}.dump());
    panel->Show();
    Quiet();
    ASSERT_EQ(Levels().size(), 2u);
    // The progress would be 5 out of 0. The bar must stay at zero instead of taking an infinite
    // value.
    EXPECT_EQ(panel->progressBarExp->Value(), 0.0f);
    EXPECT_TRUE(Levels()[0]->uiClaimed[0]->ActiveSelf());
    EXPECT_TRUE(Levels()[0]->rewardPremium->Owner().ActiveSelf());
    EXPECT_FALSE(Levels()[1]->rewardPremium->Owner().ActiveSelf()) << "no premium reward at that position";
    EXPECT_TRUE(Levels()[1]->uiClaimed[0]->ActiveSelf()) << "judged by the normal reward alone";
    EXPECT_FALSE(panel->buttonClaimAll->Interactable());
    // Two normal rewards make two levels and the player is at level 2, so there is no level left
    // to sell.
    panel->OnClickBuyLevel();
    EXPECT_FALSE(dialogBuy->IsVisible()) << "at the last level";

    // The first body breaks off in the middle of an object and the second is no JSON from the
    // start. After either one the panel has to keep the two levels it already shows.
    for (const char* row : {R"({"path": "/battle-pass/seasonal", "body": "{\"battlePass\": {"})",
                            R"({"path": "/battle-pass/seasonal", "body": "not json at all"})"}) {
        service.AddRow("broken", row);
        Engine::Testing::ExpectLoggedError("Can't deserialize content");
        panel->Refresh();
        Quiet();
        EXPECT_FALSE(panel->preloaderObject->ActiveSelf());
        EXPECT_EQ(Levels().size(), 2u) << row;
    }
    // Covers the whole test: a season that cannot be read goes to the log and does not bother the
    // player with a dialog.
    EXPECT_TRUE(dialog->shown.empty());
}

TEST_F(BattlePassTest, ALevelPurchaseTheServiceTookIsDoneEvenWhenItsAnswerCannotBeRead)
{
    for (int level = 1; level <= 3; ++level)
        AddReward(level, 0);
    panel->Show();
    Quiet();
    // Exactly the price of one level, so the button is offered without anything to spare.
    GiveHardCurrency(100);
    panel->OnClickBuyLevel();
    ASSERT_TRUE(dialogBuy->IsVisible());
    // The service answers with success but no progression record: the purchase was made all the same, so the
    // dialog closes and the season reloads rather than offering the same level for a second payment.
    service.AddRow("broken", R"({"path": "/battle-pass/buy-Level", "body": ""})");
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    // Counted before the purchase, because showing the panel has already loaded the season once.
    const std::size_t seasons = Count("GET /battle-pass/seasonal?tableId=s1");
    dialogBuy->OnClickBuyLevel();
    Quiet();
    // The unreadable answer must not be taken for a failure and sent again, since each request is
    // a payment.
    EXPECT_EQ(Count("POST /battle-pass/buy-Level"), 1u);
    EXPECT_FALSE(dialogBuy->IsVisible());
    EXPECT_EQ(Count("GET /battle-pass/seasonal?tableId=s1"), seasons + 1) << "the panel reloaded the season";
}

TEST_F(BattlePassTest, TheEntryPointShowsOnlyWhileASeasonRuns)
{
    Engine::SceneObject& object = Engine::CreateObject("Battle pass button");
    object.SetActive(false);
    object.AddComponent<BattlePassManager>();
    object.SetActive(true);
    Quiet();
    EXPECT_TRUE(object.ActiveSelf());
    service.AddRow("broken", R"({"path": "/battle-pass", "body": "<html>"})");
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    Engine::SceneObject& second = Engine::CreateObject("Battle pass button");
    // Added to an object that is already active, so the manager starts at once and asks for the
    // season without a separate activation.
    second.AddComponent<BattlePassManager>();
    Quiet();
    EXPECT_TRUE(second.ActiveSelf()) << "an answer that is no season still means the service answered";

    // From here the client's requests reach no service at all. Unlike the unreadable answer above,
    // this gives no reply, and that is what hides the button.
    client->BattlePassRestClient()->apiUrl = "http://127.0.0.1:1";
    Engine::SceneObject& third = Engine::CreateObject("Battle pass button");
    third.AddComponent<BattlePassManager>();
    Quiet();
    EXPECT_FALSE(third.ActiveSelf()) << "the service is out of reach";
}

}  // namespace RewardScreensTest
