/*
 * Loads the trade panel, the player menu and the duel panel from UI templates, calls their methods
 * directly, steps frames by hand and then checks the visible flags, texts and events. The menu
 * test also works through two GameInstance statics, the party handlers and the playing character,
 * which the fixture resets after each test. Party requests are recorded and answered by index, so
 * the state between a request and its answer can be checked.
 */
#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_timer.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "client/ui/social/ui_dealing.h"
#include "client/ui/social/ui_dueling.h"
#include "client/ui/social/ui_player_activate_menu.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/character/player_character_data.h"
#include "game/entities/player/player_character_dealing_component.h"
#include "game/instance/game_instance.h"
#include "social_fakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Korvane::social_test {

namespace trade_and_duel_test {

class TradeAndDuelTest : public ScreenTest::DialogFixture {
protected:
    void TearDown() override
    {
        // Both are static state that outlives a test, and the party handler is a component from
        // the test's own scene, so they are cleared before the base class tears down.
        GameInstance::SetClientPartyHandlers({});
        GameInstance::SetPlayingCharacter(nullptr);
        DialogFixture::TearDown();
    }

    // Reads the object's own flag, so a button counts as shown even while the panel around it is
    // closed, as it is during the layout checks of the trade test.
    static bool Shown(const Engine::Ref<Engine::Button>& button) { return button->Owner().ActiveSelf(); }
    static bool Shown(const Engine::Ref<Engine::SceneObject>& sign) { return sign->ActiveSelf(); }
};

TEST_F(TradeAndDuelTest, TheTradePanelOffersConfirmOnlyOnceBothSidesLocked)
{
    LoadScreen(R"([{"template": "ui/social/trade.json"}])", {1280, 720});
    const Engine::Ref<UIDealing> dealing = Engine::FindObjectOfType<UIDealing>(true);
    const Engine::Ref<ButtonsActivatorForUIDealing> buttons =
        Engine::FindObjectOfType<ButtonsActivatorForUIDealing>(true);
    ASSERT_TRUE(dealing);
    ASSERT_TRUE(buttons);
    dealing->Show();
    StepFrame();
    EXPECT_FALSE(dealing->IsVisible()) << "with no partner the panel closes itself";

    int bothLocked = 0;
    dealing->onBothStateChangeToLock.AddListener(*dealing, [&] { ++bothLocked; });
    dealing->ForceUpdate();
    struct Layout {
        bool lock, lockClickable, confirm, cancel, ownLock, otherLock, ownConfirm, otherConfirm;
    };
    const auto expect = [&](const Layout& layout, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Shown(buttons->buttonLock), layout.lock);
        EXPECT_EQ(buttons->buttonLock->Interactable(), layout.lockClickable);
        EXPECT_EQ(Shown(buttons->buttonConfirm), layout.confirm);
        EXPECT_EQ(Shown(buttons->buttonCancel), layout.cancel);
        EXPECT_EQ(Shown(buttons->owningLockSign), layout.ownLock);
        EXPECT_EQ(Shown(buttons->anotherLockSign), layout.otherLock);
        EXPECT_EQ(Shown(buttons->owningConfirmSign), layout.ownConfirm);
        EXPECT_EQ(Shown(buttons->anotherConfirmSign), layout.otherConfirm);
    };
    expect({true, true, false, true, false, false, false, false}, "offering");
    dealing->UpdateAnotherDealingState(DealingState::LockDealing);
    expect({true, true, false, true, false, true, false, false}, "the partner locked first");
    // The second lock completes the pair: the lock button goes, confirm appears and
    // onBothStateChangeToLock is raised once. The hidden lock button still reports itself as
    // interactable.
    dealing->UpdateDealingState(DealingState::LockDealing);
    expect({false, true, true, true, true, true, false, false}, "both locked");
    EXPECT_EQ(bothLocked, 1);
    dealing->UpdateDealingState(DealingState::LockDealing);
    EXPECT_EQ(bothLocked, 1) << "a repeated state raises nothing";
    dealing->UpdateAnotherDealingState(DealingState::ConfirmDealing);
    expect({false, true, true, true, true, true, false, true}, "the partner confirmed");
    dealing->UpdateDealingState(DealingState::ConfirmDealing);
    expect({false, true, true, true, true, true, true, true}, "both confirmed");

    // Three billion is above 2,147,483,647, the largest signed 32-bit value, so an amount narrowed
    // on its way to the text would come out wrong.
    dealing->UpdateDealingSoftCurrency(3'000'000'000LL);
    EXPECT_EQ(dealing->uiTextDealingSoftCurrency->Text(), "Dollars: 3,000,000,000") << "64-bit amounts";
    dealing->UpdateTax(25);
    EXPECT_EQ(dealing->uiTextTax->Text(), "Tax: 25");

    // The panel closed itself at the first frame, so it is opened again. No frame is stepped
    // before the state changes, which leaves the state, and not the lack of a partner, as the
    // cause of the closing.
    dealing->Show();
    dealing->UpdateDealingState(DealingState::None);
    EXPECT_FALSE(dealing->IsVisible()) << "the end of the trade closes the panel";
}

TEST_F(TradeAndDuelTest, TheMenuOfAPlainRecordOffersNoTradeAndKeepsTheClickedTargetForTheParty)
{
    LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}, {"template": "ui/social/player_menu.json"},
                   {"template": "ui/social/player_menu.json"}])",
               {1280, 720});
    const std::vector<Engine::Ref<UIPlayerActivateMenu>> menus = Engine::FindObjectsOfType<UIPlayerActivateMenu>(true);
    ASSERT_EQ(menus.size(), 2u);
    const Engine::Ref<RecordingPartySender> party =
        Engine::RefTo(Engine::CreateObject("Senders").AddComponent<RecordingPartySender>());
    GameInstance::SetClientPartyHandlers(party);
    // A fresh record is in no party and no guild, hence the "CreateParty" request before an
    // invitation and the hidden guild entry.
    GameInstance::SetPlayingCharacter(std::make_shared<PlayerCharacterData>());

    const auto bob = std::make_shared<PlayerCharacterData>();
    bob->SetId("bob");
    bob->SetCharacterName("Bob");
    const Engine::Ref<UIPlayerActivateMenu> menu = menus[0];
    menu->SetData(PlayerActivateTarget{nullptr, bob});
    menu->Show();
    StepFrame();
    StepFrame(0.6);
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_TRUE(menu->partyInviteObjects[0]->ActiveSelf()) << "offered by default, creating a party first";
    EXPECT_FALSE(menu->guildInviteObjects[0]->ActiveSelf()) << "the player has no guild";
    EXPECT_FALSE(menu->dealObjects[0]->ActiveSelf()) << "a record from a list is no one nearby";
    EXPECT_FALSE(menu->duelObjects[0]->ActiveSelf());
    EXPECT_FALSE(menu->vendingObjects[0]->ActiveSelf());

    menu->OnClickSendPartyInvitation();
    ASSERT_EQ(party->sent, std::vector<std::string>{"CreateParty:"});
    // The target changes while the CreateParty request is still open, so the invitation sent on
    // its success shows which of the two players was kept.
    const auto cid = std::make_shared<PlayerCharacterData>();
    cid->SetId("cid");
    menu->SetData(PlayerActivateTarget{nullptr, cid});
    party->Answer(0, Engine::ResponseCode::Success);
    EXPECT_EQ(party->sent, (std::vector<std::string>{"CreateParty:", "SendPartyInvitation:bob"}))
        << "the invitation goes to the player clicked, not the menu's later target";
    EXPECT_TRUE(menu->IsVisible()) << "open until the invitation succeeds";
    party->Answer(1, Engine::ResponseCode::Success);
    EXPECT_FALSE(menu->IsVisible());

    menu->Show();
    menus[1]->SetData(PlayerActivateTarget{nullptr, bob});
    menus[1]->Show();
    StepFrame();
    EXPECT_FALSE(menu->IsVisible()) << "opening a second menu hides the first";
}

TEST_F(TradeAndDuelTest, TheDuelCountsDownWholeSecondsAndClosesAfterTheResult)
{
    LoadScreen(R"([{"template": "ui/social/duel.json"}])", {1280, 720});
    const Engine::Ref<UIDueling> duel = Engine::FindObjectOfType<UIDueling>(true);
    ASSERT_TRUE(duel);
    std::vector<int> announced;
    int started = 0;
    duel->onCountDown.AddListener(*duel, [&](int second) { announced.push_back(second); });
    duel->onStart.AddListener(*duel, [&] { ++started; });
    // Rounded up, 2.5 s reads 3 at the start, 2 after 0.5 s, 1 after 1.5 s and 0 after 2.5 s.
    // Thirty frames of 0.1 s make 3 s, which leaves about 0.5 s for DuelingTime to fall.
    duel->CountDown = 2.5f;
    duel->DuelingTime = 60.0f;
    duel->Show();
    for (int i = 0; i < 30; ++i)
        StepFrame(0.1);
    EXPECT_EQ(announced, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(started, 1);
    EXPECT_LT(duel->DuelingTime, 60.0f) << "the duel's time runs once the count-down is over";
    EXPECT_TRUE(duel->uiTimerDuelingTime->Owner().ActiveSelf());

    int wins = 0;
    duel->onWin.AddListener(*duel, [&] { ++wins; });
    duel->EndDueling({});
    EXPECT_EQ(wins, 0) << "a draw is neither";
    EXPECT_EQ(duel->CountDown, -1.0f);
    // At 2 s after the end the result still shows and at 3.5 s the panel is gone, so the delay has
    // to lie between the two.
    for (int i = 0; i < 20; ++i)
        StepFrame(0.1);
    EXPECT_TRUE(duel->IsVisible());
    for (int i = 0; i < 15; ++i)
        StepFrame(0.1);
    EXPECT_FALSE(duel->IsVisible()) << "closed after delayBeforeHideAfterEnd";

    // A rematch that starts while the last result is still shown keeps its panel when that result's time is up.
    duel->Show();
    duel->EndDueling({});
    StepFrame(1.0);
    // New times set 1 s after the end start the rematch. The 3 s that follow bring the total to 4
    // s, past the 3.5 s by which the panel had closed before, so the earlier wait must have been
    // dropped.
    duel->CountDown = 3.0f;
    duel->DuelingTime = 60.0f;
    for (int i = 0; i < 30; ++i)
        StepFrame(0.1);
    EXPECT_TRUE(duel->IsVisible()) << "the rematch runs on";

    // A panel that goes with its screen while a result is shown ends its wait quietly.
    duel->EndDueling({});
    // Four more seconds outlast the delay, and no assertion follows: the test passes when nothing
    // left behind acts on the destroyed panel.
    Engine::DestroyImmediate(duel->Owner());
    for (int i = 0; i < 40; ++i)
        StepFrame(0.1);
}

}  // namespace trade_and_duel_test

}  // namespace Korvane::social_test
