/*
 * Checks the HUD's respawn dialog and its message lines as a player's death, server answers and
 * game notices reach them. The fixture loads the HUD, puts a recording sender in place of the
 * network and makes a living player the playing character. Tests then change the player's hp or
 * call the client's receiving functions, step frames where the interface works over time, and read
 * the result from the dialog, the sender or the lines in the message container.
 */
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/ui_game_message_handler.h"
#include "client/ui/scenes/ui_respawn_dialog.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "game/data/items/usable_items.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/character_request_records.h"
#include "hud_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Korvane::respawn_and_messages_test {

/// The character requests the HUD sends, recorded; the respawn answer is given by the test.
class RecordingCharacterSender : public Engine::Component, public IClientCharacterHandlers {
public:
    // Holds one entry per request in the order sent, spelled as in the request table, such as
    // "Respawn".
    std::vector<std::string> sent;
    Engine::ResponseHandler<ResponseRespawnMessage> respawnCallback;

// Writes one override for each row of the request table, so a row added there is recorded here
// without further work. Each reports the request as sent and hands its callback to Keep, where
// overload resolution decides whether it is stored.
#define RECORDING_SENDER_ROW(id, Name, Operation, RequestRecord, ResponseRecord, Act)                   \
    bool Request##Name(const RequestRecord&, Engine::ResponseHandler<ResponseRecord> callback) override \
    {                                                                                                   \
        sent.emplace_back(#Name);                                                                       \
        Keep(std::move(callback));                                                                      \
        return true;                                                                                    \
    }
    DRAVEL_CHARACTER_REQUESTS(RECORDING_SENDER_ROW)
#undef RECORDING_SENDER_ROW
    template <class Response>
    void Keep(Engine::ResponseHandler<Response>)
    {}
    // For a respawn callback this plain overload wins over the template, which drops the callbacks
    // of all other requests.
    void Keep(Engine::ResponseHandler<ResponseRespawnMessage> callback) { respawnCallback = std::move(callback); }
    void SubscribePlayerCharacter(const Engine::Ref<IPlayerCharacterData>&) override {}
    void UnsubscribePlayerCharacter(const Engine::Ref<IPlayerCharacterData>&) override {}
    void ClearSubscribedPlayerCharacters() override {}

    void AnswerRespawn(Engine::ResponseCode code, UITextKeys key)
    {
        // A respawn request must have come first, since only that stores the handler. The handler
        // stays stored, so one request can be answered several times.
        Engine::ResponseHandlerData data;
        ResponseRespawnMessage response;
        response.message = key;
        respawnCallback(data, code, response);
    }
};

// Gives each test a loaded HUD with a living player, a recorded sender, and references to the
// dialog and the message handler.
class RespawnAndMessagesTest : public hud_fixture::HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // The global dialogs are loaded beside the HUD because a failed respawn is reported in the
        // shared message dialog.
        LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}])", {1280, 720});
        LoadHud();
        sender = Engine::Ref<RecordingCharacterSender>(
            Engine::CreateObject("Senders").AddComponent<RecordingCharacterSender>());
        GameInstance::SetClientCharacterHandlers(sender);
        player = MakePlayer("Survivor", {0, 0, 0});
        // Hp above zero keeps the respawn dialog shut until a test sets it to 0.
        player->SetCurrentHp(180);
        GameInstance::SetPlayingCharacterAsEntity(player);
        dialog = Engine::FindObjectOfType<UIRespawnDialog>(true);
        messages = Engine::FindObjectOfType<UIGameMessageHandler>(true);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(messages);
    }
    void TearDown() override
    {
        // The handlers are held globally and would otherwise outlast the test that made the
        // sender.
        GameInstance::SetClientCharacterHandlers({});
        HudTest::TearDown();
    }

    std::vector<Engine::Ref<TextWrapper>> Lines() const
    {
        // Read anew from the container at each call, oldest line first, so an index follows the
        // order of arrival and the last entry is the newest.
        return messages->messageContainer->Owner().GetComponentsInChildren<TextWrapper>();
    }

    Engine::Ref<RecordingCharacterSender> sender;
    Engine::Ref<hud_fixture::HudPlayer> player;
    Engine::Ref<UIRespawnDialog> dialog;
    Engine::Ref<UIGameMessageHandler> messages;
};

TEST_F(RespawnAndMessagesTest, TheRespawnDialogCountsDownAndRefusesTheButtonUntilTheAllowDelay)
{
    StepFrame();
    EXPECT_FALSE(dialog->IsVisible()) << "alive";
    player->SetCurrentHp(0);
    // Both countdowns start from this moment: 60 s until the body is lost and 3 s until the player
    // may get up.
    player->SetLastDeadTime(Engine::Time::UnixSeconds());
    StepFrame();
    ASSERT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->CountDown(), 60);
    EXPECT_EQ(dialog->AllowCountDown(), 3);
    EXPECT_EQ(dialog->uiTextCountDown->Text(), "Your body is lost in 60 s");
    EXPECT_EQ(dialog->uiTextAllowCountDown->Text(), "You can get up in 3 s");
    EXPECT_FALSE(dialog->buttonRespawn->Owner().ActiveSelf()) << "shown only once respawn is allowed";
    // Called directly because the hidden button cannot be clicked. The dialog itself has to
    // refuse, not merely hide its button.
    dialog->OnClickRespawn();
    EXPECT_TRUE(sender->sent.empty()) << "refused before T + 3";

    // 150 frames of 0.02 s make 3 s, which takes the countdown from 60 to 57 and the allow delay
    // from 3 to 0.
    StepFrames(150, 0.02);
    EXPECT_EQ(dialog->CountDown(), 57);
    EXPECT_EQ(dialog->AllowCountDown(), 0);
    ASSERT_TRUE(dialog->buttonRespawn->Owner().ActiveSelf());
    int requested = 0;
    int succeeded = 0;
    // The first event counts requests sent, the second only answers that report success, so an
    // error must leave the second at 0.
    dialog->onRespawnRequest.AddListener(*player, [&] { ++requested; });
    dialog->onRespawnSuccess.AddListener(*player, [&] { ++succeeded; });
    ui.Click("Respawn");
    EXPECT_EQ(sender->sent, (std::vector<std::string>{"Respawn"}));
    EXPECT_EQ(requested, 1);

    sender->AnswerRespawn(Engine::ResponseCode::Error, UITextKeys::UI_ERROR_NOT_ALLOWED);
    EXPECT_EQ(succeeded, 0);
    EXPECT_TRUE(UISceneGlobal::Singleton()->uiMessageDialog->IsVisible()) << "the error is shown";
    EXPECT_EQ(UISceneGlobal::Singleton()->uiMessageDialog->Title(), "Error");
    // Answers the same stored handler a second time, now with success.
    sender->AnswerRespawn(Engine::ResponseCode::Success, UITextKeys::NONE);
    EXPECT_EQ(succeeded, 1);

    // Hp back above zero is what ends the death, and the dialog is read only after a frame has let
    // it notice.
    player->SetCurrentHp(250);
    StepFrame();
    EXPECT_FALSE(dialog->IsVisible());
}

TEST_F(RespawnAndMessagesTest, AtDeathTheListedPanelsCloseAndReopeningOneHidesTheRespawnDialog)
{
    hud->uiSettings->Show();
    player->SetCurrentHp(0);
    player->SetLastDeadTime(Engine::Time::UnixSeconds());
    StepFrame();
    EXPECT_FALSE(hud->uiSettings->IsVisible()) << "closed at the moment of death";
    EXPECT_TRUE(dialog->IsVisible());
    // Panels are closed once, at the moment of death. One opened later stays open, and the respawn
    // dialog gives way until it is hidden again.
    hud->uiSettings->Show();
    StepFrame();
    EXPECT_FALSE(dialog->IsVisible());
    hud->uiSettings->Hide();
    StepFrame();
    EXPECT_TRUE(dialog->IsVisible());
}

TEST_F(RespawnAndMessagesTest, GameMessagesAreNotRepeatedWhileUpAndErrorKeysTakeTheErrorColour)
{
    // No frame is stepped between these calls and the reading of the lines: a message adds its
    // line at once.
    ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
    ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
    std::vector<Engine::Ref<TextWrapper>> lines = Lines();
    ASSERT_EQ(lines.size(), 1u) << "the same key while its line is up";
    EXPECT_EQ(lines[0]->Text(), "Character is too far");
    EXPECT_EQ(lines[0]->Color(), messages->errorMessageColor);

    ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_LABEL_DISCONNECTED);
    ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
    // The argument starts like an error key on purpose, so colouring by the finished text and not
    // by the key would show up here.
    ClientGenericActions::ClientReceiveGameMessage(UIFormatKeys::UI_FORMAT_LEVEL_UP, {"UI_ERROR 7"});
    lines = Lines();
    // Four lines are the first "too far", the disconnect, the second "too far" and the level-up.
    // Only the direct repeat was dropped.
    ASSERT_EQ(lines.size(), 4u) << "another key in between lets the first show again";
    EXPECT_EQ(lines[1]->Text(), "Disconnected");
    EXPECT_NE(lines[1]->Color(), messages->errorMessageColor);
    EXPECT_EQ(lines[3]->Text(), "Level is up to UI_ERROR 7!");
    EXPECT_NE(lines[3]->Color(), messages->errorMessageColor) << "formatted messages are never coloured";

    ClientGenericActions::NotifyRewardItem(RewardGivenType{}, 424242, 2);
    EXPECT_EQ(Lines().size(), 4u) << "an item the registry does not know shows nothing";
    auto bandage = Engine::DataAsset::Create<PotionItem>("bandage");
    bandage->defaultTitle = "Bandage";
    // The item registry is global, so the entry is erased again below. Lines already shown keep
    // their text without it.
    GameInstance::Items()[77] = bandage;
    ClientGenericActions::NotifyRewardItem(RewardGivenType{}, 77, 2);
    ClientGenericActions::NotifyRewardExp(RewardGivenType{}, 1250);
    lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4]->Text(), "Obtain Bandage x 2 ea");
    EXPECT_EQ(lines[5]->Text(), "Obtain 1,250 Exp");
    GameInstance::Items().erase(77);

    // 200 frames of 0.02 s make 4 s, which must cover the visible time of the newest line as well.
    StepFrames(200, 0.02);
    EXPECT_TRUE(Lines().empty()) << "every line goes after its visible time";
    ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
    EXPECT_EQ(Lines().size(), 1u) << "shown again once its line is gone";
}

/// Lines that come together (a whole pile taken) stay in their strip under the compass, which clips the oldest away
/// and shows the newest whole, and the strip covers neither the compass, the gauges, the minimap, the top row's
/// buttons nor, with the inventory open, its panels and drop button, at either screen size.
TEST_F(RespawnAndMessagesTest, ManyLinesAtOnceCoverNoOtherPartOfTheHud)
{
    auto bandage = Engine::DataAsset::Create<PotionItem>("bandage");
    bandage->defaultTitle = "Bandage";
    GameInstance::Items()[77] = bandage;
    hud->uiInventory->Show();
    // Each amount differs, so the lines can be told apart and the newest is the one ending in "x 8
    // ea".
    for (int amount = 1; amount <= 8; ++amount)
        ClientGenericActions::NotifyRewardItem(RewardGivenType{}, 77, amount);
    GameInstance::Items().erase(77);

    struct Box {
        glm::vec2 low;
        glm::vec2 high;
        bool Apart(const Box& other) const
        {
            // Two boxes are apart when a gap separates them along at least one axis. Half a unit
            // of overlap is let through for rounding: a right edge at 100.4 against a left edge at
            // 100 still counts as apart.
            return high.x <= other.low.x + 0.5f || other.high.x <= low.x + 0.5f || high.y <= other.low.y + 0.5f ||
                   other.high.y <= low.y + 0.5f;
        }
    };
    const auto boxOf = [](const Engine::Transform& transform) {
        const auto corners = transform.Owner().GetComponent<Engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, low and high. They describe the whole box only
        // while the rectangle is not rotated.
        return Box{glm::vec2(corners[0]), glm::vec2(corners[2])};
    };
    ASSERT_TRUE(messages->messageContainer->Parent());
    // The container grows with its lines, so the strip is measured at its clipping parent. The
    // parent of that is the root from which the other parts are looked up.
    const Engine::Transform& clip = *messages->messageContainer->Parent();
    ASSERT_TRUE(clip.Parent());
    const Engine::Transform& root = *clip.Parent();
    EXPECT_TRUE(clip.Owner().GetComponent<Engine::RectMask2D>()) << "the strip clips its lines";
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(960, 540)}) {
        Engine::Input::SetScreenSize(size);
        // Frames are needed for the layout to follow the new size before any corner is read. The
        // four frames of both rounds take about 0.13 s, too short for the lines to expire.
        StepFrames(2, 1.0 / 30);
        const Box strip = boxOf(clip);
        for (const char* path : {"Compass", "Status", "Minimap", "MarkerLegend", "KillFeed", "MenuButton",
                                 "CharacterButton", "SkillsButton", "MailButton", "Clock", "InventoryScreen/DropArea",
                                 "InventoryScreen/Inventory", "InventoryScreen/Equipment"}) {
            const Engine::Ref<Engine::Transform> other = root.Find(path);
            // A renamed part fails here and cannot slip out of the check, while a part that is
            // merely inactive is passed over.
            ASSERT_TRUE(other) << path;
            if (other->Owner().ActiveInHierarchy())
                EXPECT_TRUE(strip.Apart(boxOf(*other))) << "the messages cover " << path << " at " << size.x;
        }
        // The loop skips inactive parts, so this proves that the inventory really was open and was
        // compared.
        ASSERT_TRUE(root.Find("InventoryScreen/DropArea")->Owner().ActiveInHierarchy());
        const std::vector<Engine::Ref<TextWrapper>> lines = Lines();
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines.back()->Text(), "Obtain Bandage x 8 ea");
        const Box newest = boxOf(lines.back()->Owner().GetTransform());
        // Only the newest line has to lie inside the strip from top to bottom; older ones may
        // reach past its edge and be clipped.
        EXPECT_GE(newest.low.y, strip.low.y - 0.5f) << size.x;
        EXPECT_LE(newest.high.y, strip.high.y + 0.5f) << size.x;
    }
}

/// The level-up line follows the playing character entity: a new one takes the listener from the old one, and
/// the line takes the message template when the HUD has no reward-currency template of its own.
TEST_F(RespawnAndMessagesTest, TheLevelUpLineFollowsThePlayingCharacterEntity)
{
    // The two templates being the same is the precondition for this test: the HUD brings no
    // reward-currency template, so the message template stands in.
    ASSERT_EQ(messages->rewardCurrencyPrefab, messages->messagePrefab);
    player->SetLevel(4);
    // The event is raised by hand after the level is set, because the line takes its number from
    // the character at that moment.
    player->onLevelUp.Invoke();
    std::vector<Engine::Ref<TextWrapper>> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->Text(), "Level is up to 4!");

    const Engine::Ref<hud_fixture::HudPlayer> next = MakePlayer("Next", {1, 0, 0});
    next->SetLevel(12);
    GameInstance::SetPlayingCharacterAsEntity(next);
    // The earlier character still exists and still raises its event, so an unchanged count shows
    // that the listener was removed. Had it stayed, a second line would appear.
    player->onLevelUp.Invoke();
    EXPECT_EQ(Lines().size(), 1u) << "the earlier character is no longer heard";
    next->onLevelUp.Invoke();
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]->Text(), "Level is up to 12!");
}

}  // namespace Korvane::respawn_and_messages_test
