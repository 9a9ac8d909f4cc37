#include "client/ui/framework/text_wrapper.h"
#include "client/ui/gacha/gacha_cut_scene.h"
#include "client/ui/gacha/ui_gacha_category.h"
#include "client/ui/gacha/ui_gacha_dialogs.h"
#include "client/ui/gacha/ui_gacha_reward.h"
#include "client/ui/gacha/ui_gachas.h"
#include "client/ui/scenes/scenes_fixture.h"
#include "engine/animation/timeline_director.h"
#include "engine/scene/object_lifetime.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/character/player_character_data.h"
#include "game/character/player_value_records.h"
#include "game/data/items/item_type.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/gacha_rest_client.h"
#include "services/rest/rest_client.h"
#include "support/logged_errors.h"
#include "support/services/user_service_stand_in.h"

#include <chrono>
#include <thread>

namespace ScenesTest {

using Korvane::MMO::UIGachas;

/// The authored lobby gacha page against the stand-in's gacha service: a signed-in player with 5000 hard currency
/// and one category of two boxes. The second box names a cut scene that was never authored.
class GachaScreenTest : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        service.Start();
        // Box 7 costs hard currency, 100 or 900, and has a guarantee after 10 draws; its one
        // reward is of rarity 2 and worth 500. Box 8 costs 10 or 90 in soft currency, gives a
        // reward of rarity 1, and has neither drop rates nor a guarantee.
        service.AddRow("gacha", R"({"id": 1, "name": "supply", "iconUrl": "", "gachas": [
          {"id": 7, "name": "Supply crate", "title": "Military supply crate", "currencyType": 1, "priceOne": 100,
           "priceTen": 900, "animationId": 0, "dropRateCommon": 60, "dropRateRare": 30, "dropRateLegendary": 10,
           "guaranteeItem": {"guarantee": 10, "title": "Rifle crate", "items": [{"rarity": 4, "hardCurrency": 50}]},
           "items": [{"rarity": 2, "softCurrency": 500}]},
          {"id": 8, "name": "Odd crate", "title": "Crate of another year", "currencyType": 0, "priceOne": 10,
           "priceTen": 90, "animationId": 5, "items": [{"rarity": 1, "softCurrency": 20}]}]})");
    }
    void TearDown() override
    {
        // The character, user id and token are static state that outlives the fixture; left set,
        // they would make the next test start signed in.
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        Korvane::GameInstance::SetUserId(std::nullopt);
        Korvane::GameInstance::SetAccessToken(std::nullopt);
        ScenesFixture::TearDown();
        service.Stop();
    }
    // The argument is the total since the service started, not the number still to come. The
    // result is false when it is not reached within 2000 rounds, so callers assert on it.
    bool Answered(std::size_t requests)
    {
        for (int i = 0; i < 2000; ++i) {
            StepFrame(1.0 / 30);
            // The request count alone says that a request arrived, not that its answer was read,
            // and a load count of 0 also holds before anything is sent. Only both together mean
            // the answer is in.
            if (service.Requests().size() >= requests && Korvane::RestClient::LoadCount() == 0) {
                // A few more frames let the page act on the answer before the test looks at it.
                StepFrames(3);
                return true;
            }
            // Stepping frames advances game time, but the service answers in real time, so each
            // round gives it a millisecond.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    /// Signed in and holding hard currency, on the gacha page with its list answered.
    void OpenPage()
    {
        MakeRenderer();
        StartGame();
        Engine::SceneObject& object = Engine::CreateObject("MMO client");
        // The client has to outlive the LoadScene call further down, which would otherwise remove
        // it with the scene it was made in.
        Engine::SceneManager::KeepAcrossLoads(object);
        kept.emplace_back(object);
        client = Engine::RefTo(object.AddComponent<Korvane::MMO::MMOClientInstance>());
        client->AuthRestClient()->apiUrl = service.Url();
        client->GachaRestClient()->apiUrl = service.Url();
        service.AddUser("marlow", "Secret1");
        auto login = client->AuthRestClient()->Login(Korvane::MMO::AuthRestClient::LoginDto{"marlow", "Secret1"});
        ASSERT_TRUE(StepUntil([&] { return login.IsDone(); }, 2000));
        const auto tokens = login.GetResult().Content();
        // Set before the page loads, because the page asks for its list as it opens and that
        // request carries the user id in its path.
        Korvane::GameInstance::SetUserId(tokens.userId);
        Korvane::GameInstance::SetAccessToken(tokens.accessToken);
        auto character = std::make_shared<Korvane::PlayerCharacterData>();
        Korvane::UserCurrencies currencies;
        // Plenty for box 7, where ten draws cost 900, while the 5 soft below is less than the 10
        // that box 8 asks. That shortfall brings up the shortage dialog in one of the tests.
        currencies.hardCurrency = 5000;
        currencies.softCurrency = 5;
        character->SetUserCurrencies(currencies);
        Korvane::GameInstance::SetPlayingCharacter(character);
        Engine::SceneManager::LoadScene("lobby_gacha");
        ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_gacha"; }));
        ASSERT_TRUE(Answered(2)) << "the sign-in and the gacha list";
        gacha = Engine::FindObjectOfType<UIGachas>();
        ASSERT_TRUE(gacha);
        category = gacha->uiGachaCategory;
    }
    void Press(const Engine::Ref<Engine::SceneObject>& widget)
    {
        // The click goes to the widget's centre through the UI driver and not to its handler, so
        // the widget has to be active along with its parents.
        ASSERT_TRUE(widget && widget->ActiveInHierarchy());
        ui.Click(Engine::Testing::UIDriver::CenterOf(*widget));
    }
    template <class T>
    void Press(const Engine::Ref<T>& component)
    {
        ASSERT_TRUE(component);
        Press(Engine::Ref<Engine::SceneObject>(component->Owner()));
    }
    /// `text` as a JSON string.
    static std::string JsonString(const std::string& text)
    {
        // Escapes quotes and backslashes, which is enough for the one-line bodies used here. Text
        // with line breaks or other control characters would not give valid JSON.
        std::string quoted = "\"";
        for (const char c : text) {
            if (c == '"' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        return quoted + "\"";
    }
    // A missing label reads as empty text, so a check on it fails as a comparison and does not
    // dereference null.
    static std::string TextOf(const Engine::Ref<Korvane::TextWrapper>& label) { return label ? label->Text() : ""; }
    /// Confirms a draw of the selected box and waits for its answer.
    void DrawAndConfirm(const Engine::Ref<Korvane::MMO::UIGachaButtonOpen>& open, std::size_t requests)
    {
        // The dialog has to close on the click itself, before the answer is in. The second
        // argument is again the running total that Answered takes.
        Press(open);
        const Engine::Ref<Korvane::MMO::UIGachaConfirm>& confirm = category->uiGachaConfirm;
        ASSERT_TRUE(confirm->IsVisible());
        Press(Engine::Testing::UIDriver::FindByText("Confirm"));
        ASSERT_FALSE(confirm->IsVisible());
        ASSERT_TRUE(Answered(requests));
    }

    Engine::Testing::UserServiceStandIn service;
    Engine::Ref<Korvane::MMO::MMOClientInstance> client;
    // This and the category below are empty until OpenPage has loaded the scene and found the
    // page.
    Engine::Ref<UIGachas> gacha;
    Engine::Ref<Korvane::MMO::UIGachaCategory> category;
};

TEST_F(GachaScreenTest, ATenDrawSkipsTheCutSceneRevealsAndBringsTheTopBarBack)
{
    OpenPage();
    // Nothing has been clicked yet: the page chose the first box, id 7, as it opened.
    ASSERT_TRUE(category->SelectedBox());
    EXPECT_EQ(category->SelectedBox()->id, 7);
    EXPECT_EQ(TextOf(category->textTitle), "Military supply crate");
    EXPECT_EQ(TextOf(category->gachaButtonOne->textPrice), "X 100");
    EXPECT_EQ(TextOf(category->gachaButtonTen->textPrice), "X 900");
    EXPECT_TRUE(category->gachaButtonTen->iconHardCurrency->ActiveSelf());
    // No draws are counted yet of the 10 the guarantee asks for, so the claim button is off.
    EXPECT_EQ(TextOf(category->textProgress), "0/10");
    EXPECT_FALSE(category->buttonClaim->IsInteractable());
    EXPECT_EQ(category->CacheSelectionManager().Count(), 2) << "both boxes listed once";
    Shots("gacha_page");

    Press(category->gachaButtonTen);
    // The message shows the price for ten, 900, so it follows the button pressed and not just the
    // box.
    EXPECT_EQ(TextOf(category->uiGachaConfirm->textMessage), "Spend <sprite name=zc> X 900 to open");
    Shots("gacha_confirm");
    Press(Engine::Testing::UIDriver::FindByText("Confirm"));
    ASSERT_TRUE(Answered(3));
    // Sign-in and list are at 0 and 1, so the draw is at index 2.
    EXPECT_EQ(service.Requests()[2].target, "/gacha/open");
    const Engine::Ref<Korvane::MMO::GachaCutScene>& cut = gacha->gachaCutScene;
    ASSERT_TRUE(cut->Owner().ActiveSelf());
    EXPECT_FALSE(gacha->transforms[0]->Owner().ActiveSelf()) << "the top bar hides during the draw";
    EXPECT_FALSE(gacha->IsVisible()) << "the cut scene hides the screen";
    // Box 7 names animation 0, which picks the first cut scene of the list.
    const Engine::Ref<Engine::TimelineDirector> director = cut->cutscenes[0]->playableDirector;
    EXPECT_TRUE(director->IsGroupMutedInPlay("Rarity_Common"));
    EXPECT_FALSE(director->IsGroupMutedInPlay("Rarity_Rare")) << "every reward is rare";
    StepFrames(10);
    Shots("gacha_cut_scene");
    Press(Engine::Testing::UIDriver::FindByText("Skip"));
    StepFrames(2);
    EXPECT_FALSE(cut->Owner().ActiveSelf());

    const Engine::Ref<Korvane::MMO::UIGachaReward>& reward = gacha->uiGachaReward;
    ASSERT_TRUE(reward->IsVisible());
    // The rewards appear over several frames, so the wait is for the tenth in reveal order. The
    // size is tested before the index, as the list may still be shorter.
    ASSERT_TRUE(StepUntil([&] {
        return Korvane::MMO::UIGachaReward::Pattern(std::vector<int>(10, 0)).size() == 10 &&
               reward->RevealOrder().size() == 10 && reward->RevealOrder()[9]->IsVisible();
    }));
    StepFrames(30);
    EXPECT_EQ(TextOf(reward->RevealOrder()[0]->textAmount), "X 500");
    // The button on the reveal offers the same kind of draw again, hence the price for ten and not
    // for one.
    EXPECT_EQ(TextOf(reward->uiGachaButtonOpen->textPrice), "X 900");
    Shots("gacha_reveal");
    Press(Engine::Testing::UIDriver::FindByText("Close"));
    StepFrames(3);
    EXPECT_FALSE(reward->IsVisible());
    EXPECT_TRUE(gacha->transforms[0]->Owner().ActiveSelf()) << "the top bar is back";
    EXPECT_TRUE(gacha->IsVisible());
    EXPECT_EQ(gacha->RunningDraws(), 0);
    // Ten draws of one box make a single counter of 10, which meets the guarantee: the bar stands
    // at 10/10 = 1 and the claim button comes on.
    ASSERT_EQ(gacha->userGachaCount.size(), 1u);
    EXPECT_EQ(gacha->userGachaCount[0].count, 10);
    EXPECT_EQ(TextOf(category->textProgress), "10/10") << "the counter as the service answered";
    EXPECT_FLOAT_EQ(category->progress->Value(), 1.0f);
    EXPECT_TRUE(category->buttonClaim->IsInteractable());
    EXPECT_TRUE(category->fx->ActiveSelf());

    // The guarantee is claimed: its reward shows, the counter starts again.
    Press(category->buttonClaim);
    ASSERT_TRUE(Answered(4));
    EXPECT_EQ(service.Requests()[3].target, "/gacha/claim-item");
    EXPECT_TRUE(category->uIGachaClaimGuarantee->IsVisible());
    EXPECT_EQ(TextOf(category->textProgress), "0/10");
    Shots("gacha_guarantee");
}

TEST_F(GachaScreenTest, AnUnknownCutSceneGoesStraightToTheRevealAndAnUnreadableAnswerFails)
{
    OpenPage();
    // The second box, priced in soft currency the player lacks: the shortage dialog instead of the confirmation.
    category->CacheSelectionManager().Select(1);
    EXPECT_EQ(category->SelectedBox()->id, 8);
    Press(category->gachaButtonOne);
    EXPECT_FALSE(category->uiGachaConfirm->IsVisible());
    ASSERT_TRUE(category->uiGachaInsufficient->IsVisible());
    EXPECT_EQ(TextOf(category->uiGachaInsufficient->textHeader), "NOT ENOUGH DOLLAR");
    // The offer covers the whole price of 10, not just the 5 the player is short of.
    EXPECT_EQ(TextOf(category->uiGachaInsufficient->textMessage),
              "Consume <sprite name=zc> X 1 for <sprite name=dollar> X 10 to open lucky box?");
    EXPECT_TRUE(category->uiGachaInsufficient->buttonGoToStore->Owner().ActiveSelf());
    Shots("gacha_insufficient");
    category->uiGachaInsufficient->Hide();
    // Hiding also puts the dialog back to its starting look, so the store button and the text
    // colour do not carry over to the next opening.
    EXPECT_FALSE(category->uiGachaInsufficient->buttonGoToStore->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(category->uiGachaInsufficient->textSubMessage->Color().y, 1.0f) << "white again";

    // With the money, the draw names cut scene 5, which was never authored: the reveal comes at once.
    auto character = std::make_shared<Korvane::PlayerCharacterData>();
    Korvane::UserCurrencies currencies;
    currencies.softCurrency = 1000;
    character->SetUserCurrencies(currencies);
    Korvane::GameInstance::SetPlayingCharacter(character);
    // Still the third request: the shortage dialog sent nothing to the service.
    DrawAndConfirm(category->gachaButtonOne, 3);
    EXPECT_FALSE(gacha->gachaCutScene->Owner().ActiveSelf());
    ASSERT_TRUE(gacha->uiGachaReward->IsVisible()) << "paid rewards are revealed";
    StepFrames(20);
    // A single draw gives one reward. Its rarity is 1, so the effect at index 1 is on and the one
    // at index 2 is off.
    ASSERT_EQ(gacha->uiGachaReward->RevealOrder().size(), 1u);
    EXPECT_TRUE(gacha->uiGachaReward->RevealOrder()[0]->fxRaritys[1]->ActiveSelf());
    EXPECT_FALSE(gacha->uiGachaReward->RevealOrder()[0]->fxRaritys[2]->ActiveSelf());
    gacha->uiGachaReward->Hide();
    StepFrames(3);
    // The top bar has to return on this path too, where no cut scene was shown.
    EXPECT_TRUE(gacha->transforms[0]->Owner().ActiveSelf());

    // A success whose body is not a reward list: the failure path, the overlay hidden, the screen usable.
    service.AddRow("broken", R"({"path": "/gacha/open", "body": "{\"rewardData\": [tru"})");
    // The error is part of the test and is announced before the draw that logs it.
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    // A copy and not a reference, so the counters after the failed draw can be compared with those
    // before it.
    const std::vector<Korvane::GachaRestClient::DropDto> before = gacha->userGachaCount;
    DrawAndConfirm(category->gachaButtonOne, 4);
    StepFrames(3);
    EXPECT_FALSE(gacha->preloaderObject->ActiveSelf());
    EXPECT_FALSE(gacha->uiGachaReward->IsVisible());
    EXPECT_EQ(gacha->RunningDraws(), 0);
    EXPECT_TRUE(gacha->transforms[0]->Owner().ActiveSelf());
    EXPECT_EQ(gacha->userGachaCount.size(), before.size());
    Press(category->gachaButtonOne);
    EXPECT_TRUE(category->uiGachaConfirm->IsVisible()) << "the open buttons work again";
}

TEST_F(GachaScreenTest, TheOddsListTheRaritiesBestFirst)
{
    OpenPage();
    Press(Engine::Testing::UIDriver::FindByText("Odds"));
    const Engine::Ref<Korvane::MMO::UIGachaInfos>& odds = category->uiGachaInfo;
    ASSERT_TRUE(odds->IsVisible());
    std::vector<std::string> titles;
    for (const Engine::Ref<Korvane::MMO::UIGachaInfo>& group : Engine::FindObjectsOfType<Korvane::MMO::UIGachaInfo>())
        if (group->Owner().ActiveInHierarchy())
            titles.push_back(TextOf(group->textTitle));
    // Box 7 has rates of 60 for Common and 10 for Legendary as well, but its only item is rare,
    // and rarities without items are not shown.
    EXPECT_EQ(titles, std::vector<std::string>{"CHANCE <color=#0074ff>Rare</color> 30%"});
    Shots("gacha_odds");
}

TEST_F(GachaScreenTest, HostileAnswersLeaveTheScreenUsable)
{
    OpenPage();
    // The list is requested under the user's id, so the path to break has to be put together after
    // sign-in.
    const std::string list = "/gacha/" + *Korvane::GameInstance::UserId();
    // Cut short, not JSON, and a category whose boxes are missing (last, as it leaves no box to claim for): each
    // answer shows what it can.
    for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{
             {list, R"({"gachaCategory": [{"gach)"},
             {list, "<html>"},
             {"/gacha/claim-item", "[1, 2"},
             {list, R"({"gachaCategory": [{"id": 2}], "userGachaCount": []})"}}) {
        SCOPED_TRACE(path + " " + body);
        // The body goes in as a JSON string and not as JSON, so even text that cannot be parsed
        // travels inside a valid row.
        service.AddRow("broken", R"({"path": ")" + path + R"(", "body": )" + JsonString(body) + "}");
        // Of the four bodies only the last is complete JSON, recognised here by its "id" key; the
        // other three have to log the error.
        if (body.find("\"id\"") == std::string::npos)
            Engine::Testing::ExpectLoggedError("Can't deserialize content");
        // Read again in each round, because the wait is for one request more than have come in so
        // far.
        const std::size_t before = service.Requests().size();
        if (path == list)
            gacha->Refresh();
        else
            category->OnClaimGuarantee();
        ASSERT_TRUE(Answered(before + 1));
        // Neither overlay may stay up after a bad answer, or the page would look busy for good.
        EXPECT_FALSE(gacha->preloaderObject->ActiveSelf());
        EXPECT_FALSE(category->preloaderObject->ActiveSelf());
        EXPECT_FALSE(category->uIGachaClaimGuarantee->IsVisible());
    }
    EXPECT_TRUE(gacha->userGachaCount.empty());
    EXPECT_EQ(gacha->CacheSelectionManager().Count(), 1) << "the category without boxes is listed";
    EXPECT_EQ(category->CacheSelectionManager().Count(), 0) << "with no tabs";
    for (const Engine::Ref<Korvane::MMO::UIGachaTap>& tab : Engine::FindObjectsOfType<Korvane::MMO::UIGachaTap>())
        EXPECT_FALSE(tab && tab->Owner().ActiveInHierarchy()) << "the last category's tabs are gone";
    EXPECT_EQ(TextOf(category->textTitle), "Military supply crate") << "and leaves the box panel as it was";
    // The panel still shows the old title, but no box is selected any more, so the press has to be
    // ignored and must not offer a draw of box 7.
    Press(category->gachaButtonOne);
    EXPECT_FALSE(category->uiGachaConfirm->IsVisible()) << "no box is chosen, so nothing opens";

    // A category with boxes brings tabs back, and with them a box to open.
    Korvane::GachaRestClient::GachaCategoryDto boxes;
    // Built in code and handed straight to the category, so no request is involved. Its price of
    // 20 in hard currency is well within the 5000 held, so the confirmation can open and not the
    // shortage dialog.
    boxes.gachas.resize(1);
    boxes.gachas[0].id = 9;
    boxes.gachas[0].title = "Medic crate";
    boxes.gachas[0].currencyType = 1;
    boxes.gachas[0].priceOne = 20;
    category->Refresh(boxes);
    StepFrames(2);
    EXPECT_EQ(category->CacheSelectionManager().Count(), 1);
    EXPECT_EQ(TextOf(category->textTitle), "Medic crate");
    Press(category->gachaButtonOne);
    EXPECT_TRUE(category->uiGachaConfirm->IsVisible()) << "the open buttons work again";
}

}  // namespace ScenesTest
