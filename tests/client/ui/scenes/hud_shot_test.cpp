/*
 * Puts game state behind a loaded HUD, saves pictures of it and checks panel visibility, texts and
 * a few pixel colours. HudShotTest gives the test bodies loading, panel lookup and shooting; they
 * then drive the HUD through player setters, GameInstance and ClientGenericActions. Two components
 * answer as the server would: the mailbox calls back inside the request itself, while the cash
 * shop queues callbacks and answers from its Update, so a frame must step before its data can be
 * checked. Handlers and item tables sit in GameInstance and are shared state, which is why the
 * mail, cash and kill tests undo what they registered as their last step.
 */
#include "client/ui/character/ui_gage_value.h"
#include "client/ui/character/ui_kill_notify.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_message_dialog.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/items/ui_cash_packages.h"
#include "client/ui/items/ui_character_quests.h"
#include "client/ui/scenes/ui_current_building.h"
#include "client/ui/scenes/ui_playing_character_status.h"
#include "client/ui/scenes/ui_respawn_dialog.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "client/ui/social/ui_mail.h"
#include "client/ui/social/ui_mail_exchange.h"
#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/base/date_time.h"
#include "engine/base/time.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/character/character_quest.h"
#include "game/character/social_messages.h"
#include "game/data/items/cash_shop.h"
#include "game/data/items/weapon_item.h"
#include "game/data/world/quest.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/world/door_entity.h"
#include "hud_fixture.h"

#include "support/screen_shot_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace hud_shot_test {

/// The whole HUD drawn by the real renderer over a playing character's values, for a person to look at; the checks
/// keep to what the picture must show.
class HudShotTest : public Engine::Testing::ScreenShotFixture<hud_fixture::HudTest> {
protected:
    void SetUp() override
    {
        ScreenShotFixture::SetUp();
        // A skip raised inside the base SetUp returns from that function alone, so without this
        // check the HUD would still be loaded for a test that will not run.
        if (IsSkipped())
            return;
        LoadHud();
    }

    /// The gauge of the authored status row `name`, fed as its owner view feeds it.
    void Feed(const std::string& name, int32_t current, int32_t max)
    {
        const std::string path = "Screen/GameplayHUD/Status/" + name + "/";
        // The gauge is a local object that writes the row once and is then gone. A later change to
        // the player's value does not reach the row through it, so a caller has to feed again.
        Korvane::UIGageValue gauge;
        gauge.imageGage =
            Engine::Testing::UIDriver::FindByPath(path + "Bar/Fill")->GetComponent<Engine::ImageGraphic>();
        gauge.textValue = Engine::Testing::UIDriver::FindByPath(path + "Value")->GetComponent<Korvane::TextWrapper>();
        gauge.Update(current, max);
    }

    // Hides the base method of the same name and fixes its second argument at 2, so the tests pass
    // just a name and all their pictures are taken alike.
    Engine::Image Shot(const std::string& name) { return ScreenShotFixture::Shot(name, 2); }

    /// The HUD's panel whose object is called `name`, shown or not.
    static Engine::Ref<Korvane::UIBase> Panel(const std::string& name)
    {
        // The search takes in inactive objects and the first name match wins, so a second UIBase
        // object with the same name would go unnoticed.
        for (const Engine::Ref<Korvane::UIBase>& found : Engine::FindObjectsOfType<Korvane::UIBase>(true))
            if (found && found->Owner().Name() == name)
                return found;
        // ADD_FAILURE marks the test as failed but does not leave the function, as the ASSERT
        // forms cannot be used where a value is returned. The caller then gets an empty reference.
        ADD_FAILURE() << "no panel " << name;
        return Engine::Ref<Korvane::UIBase>();
    }
    /// The screen as it is, at 1280x720 and at 960x540.
    void ShootBoth(const std::string& name)
    {
        // The size becomes part of the picture's name: "hud_trade" gives hud_trade_1280x720 and
        // hud_trade_960x540.
        for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(960, 540)}) {
            ResizeScreen(size);
            Shot(name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y));
        }
        // The loop ends at the small size, so the large one is put back for whatever the test does
        // next.
        ResizeScreen({1280, 720});
    }
};

}  // namespace hud_shot_test

namespace Korvane::hud_shot_mail {

/// A mailbox of three mails that answers at once; every read gives the same long mail with attachments.
class FilledMailbox : public Engine::Component, public Korvane::IClientMailHandlers {
public:
// Writes one request override for each row it is given. The callback runs before the method
// returns true, so the asking view gets its answer in the middle of its own call. Which Answer
// runs is settled by overload resolution on the request and response types together.
#define HUD_SHOT_MAIL_ROW(id, Name, Operation, RequestRecord, ResponseRecord, Act)                              \
    bool Request##Name(const RequestRecord& request, Engine::ResponseHandler<ResponseRecord> callback) override \
    {                                                                                                           \
        Engine::ResponseHandlerData data;                                                                       \
        callback(data, Engine::ResponseCode::Success, Answer(request, ResponseRecord{}));                       \
        return true;                                                                                            \
    }
    // The list macro applies the row macro to each mail request, so a request added to that list
    // gets an override here and falls to the generic Answer unless a specific one is written.
    DRAVEL_MAIL_REQUESTS(HUD_SHOT_MAIL_ROW)
#undef HUD_SHOT_MAIL_ROW

private:
    static Korvane::ResponseMailListMessage Answer(const Korvane::RequestMailListMessage&,
                                                   Korvane::ResponseMailListMessage response)
    {
        // Read once, so the three ages are measured from the same moment.
        const std::int64_t now = Engine::DateTime::UtcNow().Ticks();
        for (const auto& [id, title, sender, hours] :
             std::vector<std::tuple<const char*, const char*, const char*, int>>{
                 {"1", "Supplies for the camp", "Quartermaster", 2},
                 {"2", "Your share of the pharmacy run", "Marta Kowalczyk-Lindqvist", 30},
                 {"3", "Welcome", "Dravel", 200}}) {
            Korvane::MailListEntry row;
            row.Id = id;
            row.Title = title;
            row.SenderName = sender;
            // The age alone sets the flags and gives three different states: 2 hours is unread and
            // unclaimed, 30 hours is read but unclaimed, 200 hours is both read and claimed.
            row.IsClaim = hours > 100;
            row.IsRead = hours > 10;
            // Hours become seconds and then ticks, the unit of now: 2 hours is 7,200 seconds,
            // multiplied by TicksPerSecond and taken off.
            row.SentTimestamp = now - hours * 3600 * Engine::DateTime::TicksPerSecond;
            response.mails.push_back(row);
        }
        return response;
    }
    static Korvane::ResponseReadMailMessage Answer(const Korvane::RequestReadMailMessage& request,
                                                   Korvane::ResponseReadMailMessage response)
    {
        // The id follows the request, so the opened mail matches the row it was asked from. The
        // title, sender and age repeat those of the first row, and the mailbox test compares the
        // reader's title with this text.
        response.mail.Id = request.id;
        response.mail.SenderName = "Quartermaster";
        response.mail.Title = "Supplies for the camp";
        response.mail.Content =
            "The convoy made it through the night. Take what you need before the others wake "
            "up, and leave the rest at the pharmacy.";
        response.mail.UserCurrencies.softCurrency = 250;
        response.mail.SentTimestamp = Engine::DateTime::UtcNow().Ticks() - 2 * 3600 * Engine::DateTime::TicksPerSecond;
        return response;
    }
    static Korvane::ResponseMailNotificationMessage Answer(const Korvane::EmptyMessage&,
                                                           Korvane::ResponseMailNotificationMessage response)
    {
        // A fixed number that is not derived from the three listed mails, so changing the list
        // does not change the count.
        response.notificationCount = 12;
        return response;
    }
    // Takes the requests that have no overload of their own and hands back the default-built
    // response, still sent as a success. On an equal match a plain function is preferred over a
    // template, so the list, read and notification requests go to the overloads above.
    template <class Request, class Response>
    static Response Answer(const Request&, Response response)
    {
        return response;
    }
};

}  // namespace Korvane::hud_shot_mail

namespace Korvane::hud_shot_cash {

/// A cash shop that offers every registered package, answering on the next frame as a network does; it counts the
/// package lists asked for.
class FilledCashShop : public Engine::Component, public Korvane::IClientCashShopHandlers {
public:
    // Raised when a request arrives, not when it is answered. The test reads it to tell a
    // relisting after a purchase from none after a refusal.
    int packageInfoRequests = 0;
    // Read while answering, so a test can change it until the frame that delivers the answer.
    std::int64_t hardCurrency = 2500;

    bool RequestCashPackageInfo(const EmptyMessage&,
                                Engine::ResponseHandler<ResponseCashPackageInfoMessage> callback) override
    {
        ++packageInfoRequests;
        // Keeping the callback and returning true accepts the request; the answer follows from
        // Update.
        _pending.push_back(std::move(callback));
        return true;
    }
    bool RequestCashShopInfo(const EmptyMessage&, Engine::ResponseHandler<ResponseCashShopInfoMessage>) override
    {
        // The callback is dropped unanswered, as in the two requests below. The cash test
        // therefore reports a purchase's outcome itself, through GameInstance::PurchaseResult.
        return false;
    }
    bool RequestCashShopBuy(const RequestCashShopBuyMessage&,
                            Engine::ResponseHandler<ResponseCashShopBuyMessage>) override
    {
        return false;
    }
    bool RequestCashPackageBuyValidation(const RequestCashPackageBuyValidationMessage&,
                                         Engine::ResponseHandler<ResponseCashPackageBuyValidationMessage>) override
    {
        return false;
    }

protected:
    void Update() override
    {
        std::vector<Engine::ResponseHandler<ResponseCashPackageInfoMessage>> due;
        // The queue is emptied before any callback runs. A callback that asks for the list again
        // would push into _pending, and doing so while looping over that vector would invalidate
        // the loop; this way the new request waits for the next Update.
        due.swap(_pending);
        for (const auto& callback : due) {
            ResponseCashPackageInfoMessage response;
            response.hardCurrency = hardCurrency;
            // The ids come from the table as it stands at this moment, so packages have to be
            // registered before the answering frame.
            for (const auto& [id, package] : GameInstance::CashPackages())
                response.cashPackageIds.push_back(id);
            Engine::ResponseHandlerData data;
            callback(data, Engine::ResponseCode::Success, response);
        }
    }

private:
    // Callbacks accepted and not yet answered. Each enters through RequestCashPackageInfo and
    // leaves by the swap in Update, so it is called once.
    std::vector<Engine::ResponseHandler<ResponseCashPackageInfoMessage>> _pending;
};

}  // namespace Korvane::hud_shot_cash

namespace hud_shot_test {

using Korvane::hud_shot_mail::FilledMailbox;

// Walks one character through several HUD states in order: alive, dead, alive again with the menu,
// then beside a door. Each part starts from what the one before left, so the steps cannot be
// reordered freely.
TEST_F(HudShotTest, TheWholeHudOverAPlayingCharacter)
{
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    player->SetCurrentHp(180);
    player->SetCurrentStamina(64);
    player->SetCurrentFood(41);
    player->SetCurrentWater(77);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    // Feed copies the numbers at the time of the call, so it has to come after the setters above.
    Feed("Health", player->CurrentHp(), player->MaxHp());
    Feed("Stamina", player->CurrentStamina(), player->MaxStamina());
    Feed("Food", player->CurrentFood(), player->MaxFood());
    Feed("Water", player->CurrentWater(), player->MaxWater());
    Korvane::ClientGenericActions::NotifyRewardExp(Korvane::RewardGivenType{}, 120);
    Korvane::ClientGenericActions::ClientReceiveGameMessage(Korvane::UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);

    const Engine::Image hud = Shot("hud_1280x720");
    // The point must lie inside the filled part of the bar, which is 180 of 250 or 72 percent, and
    // it belongs to the 1280x720 layout. Moving or resizing the Health row means choosing a new
    // point.
    const glm::vec4 healthFill = hud.At(150, 142);
    EXPECT_GT(healthFill.x, 0.6f) << "the health bar is red where it is filled";
    EXPECT_LT(healthFill.y, 0.4f);
    EXPECT_EQ(Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Status/Health/Value")
                  ->GetComponent<Korvane::TextWrapper>()
                  ->Text(),
              "180/250");

    player->SetCurrentHp(0);
    // Set before the frame steps, so the frame that first sees zero health also finds a current
    // time of death.
    player->SetLastDeadTime(Engine::Time::UnixSeconds());
    StepFrame();
    Shot("hud_dead_1280x720");
    EXPECT_TRUE(Engine::FindObjectOfType<Korvane::UIRespawnDialog>(true)->IsVisible());

    player->SetCurrentHp(180);
    StepFrame();
    ui.Click("Menu");
    Shot("hud_menu_1280x720");
    EXPECT_TRUE(hud_fixture::HudTest::hud->uiSettings->IsVisible());
    EXPECT_TRUE(hud_fixture::HudTest::hud->IsBlockController()) << "the open menu holds the controls";
    ui.Click("Resume");
    EXPECT_FALSE(hud_fixture::HudTest::hud->uiSettings->IsVisible());
    // Resume has just closed the menu, so this press must open it and the next one must close it.
    ui.PressKey(Engine::KeyCode::Escape);
    EXPECT_TRUE(hud_fixture::HudTest::hud->uiSettings->IsVisible()) << "Escape toggles the menu";
    ui.PressKey(Engine::KeyCode::Escape);
    EXPECT_FALSE(hud_fixture::HudTest::hud->uiSettings->IsVisible());

    // The same id is given to the door as its creator below, and that match is what makes this
    // character the door's owner.
    player->SetId("survivor-1");
    Engine::SceneObject& doorObject = Engine::CreateObject("Door");
    Korvane::DoorEntity& door = doorObject.AddComponent<Korvane::DoorEntity>();
    door.entityTitle = "Wooden door";
    door.lockable = true;
    door.SetCurrentHp(100);
    door.SetCreatorId("survivor-1");
    door.SetIsLocked(true);
    hud_fixture::HudTest::hud->ShowCurrentBuildingDialog(Engine::Ref<Korvane::BuildingEntity>(door));
    Shot("hud_building_1280x720");
    const Engine::Ref<Korvane::UICurrentBuilding>& panel = hud_fixture::HudTest::hud->uiCurrentBuilding;
    // A fatal check, because the button checks that follow mean nothing on a closed panel.
    ASSERT_TRUE(panel->IsVisible()) << "a door without a view of its own uses the general one";
    EXPECT_FALSE(panel->buttonLock->Owner().ActiveSelf()) << "locked already";
    EXPECT_TRUE(panel->buttonUnlock->Owner().ActiveSelf());
    EXPECT_TRUE(panel->buttonSetPassword->Owner().ActiveSelf()) << "the creator may set the code of a locked door";
    EXPECT_TRUE(panel->buttonDestroy->Owner().ActiveSelf());

    door.SetCreatorId("someone-else");
    // Shown again for the changed creator, and the checks follow without a frame between, so the
    // buttons must be settled within this call.
    hud_fixture::HudTest::hud->ShowCurrentBuildingDialog(Engine::Ref<Korvane::BuildingEntity>(door));
    EXPECT_FALSE(panel->buttonUnlock->Owner().ActiveSelf()) << "another player's door: no lock actions";
    EXPECT_FALSE(panel->buttonSetPassword->Owner().ActiveSelf());
    EXPECT_FALSE(panel->buttonDestroy->Owner().ActiveSelf());
    EXPECT_TRUE(panel->buttonActivate->Owner().ActiveSelf());
    // Nothing hides the panel by hand: it has to notice the zero health itself while the frame
    // steps.
    door.SetCurrentHp(0);
    StepFrame();
    EXPECT_FALSE(panel->IsVisible()) << "a broken door closes its panel";
}

/// Health stops recovering and falls once food is under the rule's hungry threshold; the Food row says so from
/// then on, not only when the gauge is empty, and the Water row likewise for thirst.
TEST_F(HudShotTest, HungerAndThirstShowOnTheirRowsFromTheRulesThresholds)
{
    using Engine::Testing::UIDriver;
    const Engine::Ref<Korvane::DefaultGameplayRule> rule =
        Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
    // The test keeps its own reference to the rule, so the change to it near the end reaches the
    // HUD through the game instance.
    instance->gameplayRule = rule;
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    player->SetCurrentHp(120);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    const Engine::Ref<Korvane::UIPlayingCharacterStatus> status =
        Engine::FindObjectOfType<Korvane::UIPlayingCharacterStatus>(true);
    ASSERT_TRUE(status && status->hungryWarning && status->thirstyWarning);
    const auto warning = [&](const char* row) {
        // The row is turned into a std::string because comparing two character pointers would
        // compare addresses. A name other than "Food" gives the thirst warning.
        return std::string(row) == "Food" ? status->hungryWarning : status->thirstyWarning;
    };
    struct Case {
        int32_t food;
        int32_t water;
        bool hungry;
        bool thirsty;
    };
    // The values sit close around the thresholds: food 41 is quiet and 38 warns, water 40 is quiet
    // and 39 warns, so a water level of exactly 40 still counts as enough. Cases with a single
    // warning, such as food 0 with water 40, would reveal two rows wired the wrong way round.
    for (const Case& c : {Case{41, 77, false, false}, Case{38, 77, true, false}, Case{38, 12, true, true},
                          Case{0, 40, true, false}, Case{100, 39, false, true}}) {
        player->SetCurrentFood(c.food);
        player->SetCurrentWater(c.water);
        StepFrames(2);
        EXPECT_EQ(warning("Food")->ActiveInHierarchy(), c.hungry) << "food " << c.food;
        EXPECT_EQ(warning("Water")->ActiveInHierarchy(), c.thirsty) << "water " << c.water;
    }

    // The loop ended on food 100 and water 39, so hunger without thirst is set up anew for the
    // picture.
    player->SetCurrentFood(38);
    player->SetCurrentWater(77);
    const Engine::Image hud = Shot("hud_hungry_1280x720");
    // An image of zero width has no pixels to read, so the colour checks are passed over; the
    // label's text is checked either way.
    if (hud.width > 0) {
        // The Food row's label, at the left of the third gauge, turns into a red badge.
        const glm::vec4 badge = hud.At(40, 73);
        EXPECT_GT(badge.x, 0.6f) << "the hungry badge is red";
        EXPECT_LT(badge.y, 0.3f);
    }
    EXPECT_EQ(UIDriver::FindByPath("Screen/GameplayHUD/Status/Food/Hungry/Label")
                  ->GetComponent<Engine::TextGraphic>()
                  ->GetText(),
              "Hungry");
    ResizeScreen({960, 540});
    Shot("hud_hungry_960x540");

    // Food is still 38, under the threshold, so the warning can go out only because the rule no
    // longer lowers food.
    rule->foodDecreasePerSeconds = 0;
    StepFrames(2);
    EXPECT_FALSE(warning("Food")->ActiveInHierarchy()) << "no hunger where food does not fall";
}

}  // namespace hud_shot_test

namespace hud_shot_test {

/// The chat, the activate menu, the trade and duel panels and the quest screen as the HUD lays them out, at both
/// screen sizes, for a person to look at.
TEST_F(HudShotTest, TheSocialPanelsAtBothSizes)
{
    using Engine::Testing::UIDriver;
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    player->SetCurrentHp(200);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    const Engine::Ref<Korvane::Quest> quest = Engine::DataAsset::Create<Korvane::Quest>("water_run");
    quest->defaultTitle = "Water run";
    quest->defaultDescription = "Bring five bottles of water back to the camp.";
    quest->rewardExp = 50;
    quest->rewardSoftCurrency = 120;
    const std::vector<Engine::Ref<Korvane::Quest>> quests{quest};
    // The character's entry below is made from the quest's id alone, so the quest itself has to be
    // in GameInstance for its title and rewards to be found.
    Korvane::GameInstance::AddQuests(quests);
    player->Quests().Add(Korvane::CharacterQuest::Create(quest->DataId()));
    Engine::Ref<hud_fixture::HudPlayer> partner = MakePlayer("Bob", {2, 0, 0});
    partner->SetCharacterName("Bob");
    Korvane::ChatMessage line;
    line.senderName = "Bob";
    line.message = "Want to trade?";
    Korvane::ClientGenericActions::ClientReceiveChatMessage(line);
    // The message object is reused, so the whisper keeps Bob as its sender. Its colour tag should
    // appear as typed text; no check reads the chat, so this is judged from the pictures.
    line.channel = Korvane::ChatChannel::Whisper;
    line.message = "<color=red>this stays as typed</color>";
    Korvane::ClientGenericActions::ClientReceiveChatMessage(line);

    const auto panel = [](const std::string& name) { return Panel(name); };
    const auto shootBoth = [&](const std::string& name) { ShootBoth(name); };
    using PlayerPanel = Korvane::UISelectionEntry<Engine::Ref<Korvane::BasePlayerCharacterEntity>>;
    // Panel returns the plain UIBase, while SetData needs the component typed for players, so that
    // is fetched from the same object.
    const Engine::Ref<PlayerPanel> dealing = panel("Dealing")->Owner().GetComponent<PlayerPanel>();
    ASSERT_TRUE(dealing);
    dealing->SetData(Engine::Ref<Korvane::BasePlayerCharacterEntity>(partner));
    dealing->Show();
    shootBoth("hud_trade");
    // Checked after both shots, so the panel must also have stayed open through the resizing.
    EXPECT_TRUE(dealing->IsVisible()) << "open while the partner is there";
    dealing->Hide();

    const Engine::Ref<PlayerPanel> duel = panel("Duelling")->Owner().GetComponent<PlayerPanel>();
    ASSERT_TRUE(duel);
    duel->SetData(Engine::Ref<Korvane::BasePlayerCharacterEntity>(partner));
    duel->Show();
    // The duel panel is shown by hand, but the menu is not: making the partner the active
    // character has to open it.
    hud_fixture::HudTest::hud->SetActivePlayerCharacter(partner);
    shootBoth("hud_player_menu_duel");
    EXPECT_TRUE(panel("PlayerActivateMenu")->IsVisible()) << "activating another player opens the menu";
    // Each group is hidden before the next is shown, or it would remain in the following pictures.
    duel->Hide();
    panel("PlayerActivateMenu")->Hide();

    panel("Quests")->Show();
    shootBoth("hud_quests");
    EXPECT_TRUE(Engine::FindObjectOfType<Korvane::UICharacterQuests>(true)->uiDialog->IsVisible())
        << "the first quest is picked and shows in the detail view";
    panel("Quests")->Hide();

    panel("Menu")->Show();
    shootBoth("hud_pause_menu");
    panel("Menu")->Hide();
    panel("CashShop")->Show();
    panel("Bank")->Show();
    shootBoth("hud_cash_shop_and_bank");
    panel("Bank")->Hide();
    panel("CashShop")->Hide();
}

// Fills the mailbox from FilledMailbox and shoots the list, the writing form, the full-store
// dialog and the exchange dialog in turn. Each dialog is hidden again before the next opens, while
// the mailbox stays open behind them.
TEST_F(HudShotTest, TheMailboxAtBothSizes)
{
    const auto mailbox = Engine::RefTo(Engine::CreateObject("Mailbox senders").AddComponent<FilledMailbox>());
    Korvane::GameInstance::SetClientMailHandlers(mailbox);
    Engine::Ref<Engine::Button> mailButton;
    for (const Engine::Ref<Engine::Button>& button : Engine::FindObjectsOfType<Engine::Button>(true))
        if (button->Owner().Name() == "MailButton")
            mailButton = button;
    ASSERT_TRUE(mailButton);
    // Has to be checked before the next line turns the button on by hand for the pictures.
    EXPECT_FALSE(mailButton->Owner().ActiveSelf()) << "no mail service behind these handlers";
    mailButton->Owner().SetActive(true);
    const Engine::Ref<Korvane::UIBase> box = Panel("Mailbox");
    box->Show();
    StepFrame();
    // These answers come at once, before the reader first woke and hid itself; a refresh opens it again.
    Engine::FindObjectOfType<Korvane::UIMailList>(true)->Refresh();
    StepFrame();
    ShootBoth("hud_mailbox");
    const Engine::Ref<Korvane::UIMail> reader = Engine::FindObjectOfType<Korvane::UIMail>(true);
    // The title check below needs a mail in the reader, so the test stops here if the refresh
    // opened none.
    ASSERT_TRUE(reader->Mail());
    EXPECT_EQ(reader->textTitle->Text(), "Supplies for the camp");
    Panel("SendMail")->Show();
    ShootBoth("hud_mail_send");
    Panel("SendMail")->Hide();
    const Engine::Ref<Korvane::UIMailList> list = Engine::FindObjectOfType<Korvane::UIMailList>(true);
    list->uiMailSelectStore->ShowDialog([](bool) {});
    // The full state is called up directly, without a claim that runs out of room, and the
    // dialog's result is ignored by the empty callback.
    list->uiMailSelectStore->ItemsOverwhelming();
    ShootBoth("hud_mail_store_full");
    list->uiMailSelectStore->Hide();
    Korvane::MailExchangeUnlockable duplicate;
    duplicate.unlockable.type = Korvane::UnlockableContentType::Skin;
    duplicate.currencyType = Korvane::CurrencyType::SkinShard;
    duplicate.amount = 5;
    // The same entry is passed twice, so the dialog has two equal rows to lay out.
    list->uiMailDialogExchangeUnlockable->Show({duplicate, duplicate}, {});
    StepFrames(60);
    ShootBoth("hud_mail_exchange");
    list->uiMailDialogExchangeUnlockable->Hide();
    box->Hide();
    // GameInstance keeps the handlers beyond this test, so they are emptied to keep later tests
    // from reaching this mailbox.
    Korvane::GameInstance::SetClientMailHandlers({});
}

// Follows the package panel from its button through a successful purchase and a refused one, with
// the store's results supplied by the test.
TEST_F(HudShotTest, TheCashPackagesOpenFromTheirButtonAndWaitForTheStore)
{
    // The refusal at the end is shown in the message dialog of UISceneGlobal, so the global
    // dialogs have to be loaded as well.
    LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}])", {1280, 720});
    ASSERT_TRUE(Korvane::UISceneGlobal::Singleton());
    const auto shop =
        Engine::RefTo(Engine::CreateObject("Cash shop senders").AddComponent<Korvane::hud_shot_cash::FilledCashShop>());
    Korvane::GameInstance::SetClientCashShopHandlers(shop);
    for (const auto& [title, amount, product] : std::vector<std::tuple<const char*, int, const char*>>{
             {"Pouch of Cash", 500, "dravel.cash.500"}, {"Vault of Cash", 12000, "dravel.cash.12000"}}) {
        const auto package = Engine::DataAsset::Create<Korvane::CashPackage>(product);
        package->defaultTitle = title;
        package->defaultDescription = "Cash for the camp.";
        package->cashAmount = amount;
        package->productId = product;
        // The shop answers with the ids in this table, so both packages must be in it before the
        // panel opens. An entry with the same id is replaced, not kept.
        Korvane::GameInstance::CashPackages().insert_or_assign(package->DataId(), package);
    }
    Engine::Ref<Engine::Button> gateway;
    for (const Engine::Ref<Engine::Button>& button : Engine::FindObjectsOfType<Engine::Button>(true))
        if (button->Owner().Name() == "CashPackagesButton")
            gateway = button;
    ASSERT_TRUE(gateway);
    EXPECT_TRUE(gateway->Owner().ActiveInHierarchy()) << "beside the cash shop button";
    const Engine::Ref<Korvane::UIBase> panel = Panel("CashPackages");
    EXPECT_FALSE(panel->IsVisible());
    gateway->onClick.Invoke();
    // The request goes out on opening and is answered from the shop's Update, so the list and the
    // cash text can be checked only after frames have stepped.
    StepFrames(2);
    ASSERT_TRUE(panel->IsVisible()) << "this game shows its own panel on every platform";
    EXPECT_TRUE(hud_fixture::HudTest::hud->IsBlockController()) << "the open panel frees the pointer for its buttons";
    EXPECT_EQ(shop->packageInfoRequests, 1);
    const auto packages = panel->Owner().GetComponent<Korvane::UICashPackages>();
    ASSERT_TRUE(packages);
    EXPECT_EQ(packages->LoadedList().size(), 2u);
    // The shop's 2500, written with a thousands separator.
    EXPECT_EQ(packages->uiTextCash->Text(), "ZC: 2,500");
    const std::vector<Engine::Ref<Korvane::UICashPackage>> rows = packages->CacheSelectionManager().GetAllUIs();
    ASSERT_EQ(rows.size(), 2u);
    for (const Engine::Ref<Korvane::UICashPackage>& row : rows)
        EXPECT_EQ(row->uiTextSellPrice->Text(), "N/A") << "no store gives a price here";
    const Engine::Ref<Korvane::UICashPackage> detail = packages->uiDialog;
    ASSERT_TRUE(detail->IsVisible()) << "the first package is picked";
    // The detail view puts a label before the price, while the rows above show the bare "N/A".
    EXPECT_EQ(detail->uiTextSellPrice->Text(), "Sell Price: N/A");
    ShootBoth("hud_cash_packages");

    // The store answers through the game instance: a success lists anew with the new cash, a failure shows the
    // store's words and lists nothing.
    detail->OnClickBuy();
    // PurchaseResult reports through this callback, so the buy click must have set it before a
    // result is given.
    ASSERT_TRUE(Korvane::GameInstance::PurchaseCallback());
    // Changed before the result, because the success makes the panel ask again and the new answer
    // carries whatever the shop holds by then.
    shop->hardCurrency = 3000;
    Korvane::GameInstance::PurchaseResult(true, "");
    StepFrames(2);
    EXPECT_EQ(shop->packageInfoRequests, 2);
    EXPECT_EQ(packages->uiTextCash->Text(), "ZC: 3,000");
    EXPECT_FALSE(Korvane::GameInstance::PurchaseCallback()) << "a result is heard once";
    const Engine::Ref<Korvane::UIMessageDialog> message = Korvane::UISceneGlobal::Singleton()->uiMessageDialog;
    EXPECT_FALSE(message->IsVisible());
    // The first result used up the callback, so a second click is needed before another result can
    // be heard.
    detail->OnClickBuy();
    Korvane::GameInstance::PurchaseResult(false, "The store declined the card.");
    StepFrame();
    // Still 2 after a frame, which shows that the refusal did not ask for the list again.
    EXPECT_EQ(shop->packageInfoRequests, 2);
    ASSERT_TRUE(message->IsVisible());
    EXPECT_EQ(message->uiTextTitle->Text(), "Error");
    EXPECT_EQ(message->uiTextDescription->Text(), "The store declined the card.");
    ShootBoth("hud_cash_packages_refused");
    message->Hide();
    panel->Hide();
    // The table outlives the test, and packages left in it would change the row count for a later
    // one.
    Korvane::GameInstance::CashPackages().clear();
    Korvane::GameInstance::SetClientCashShopHandlers({});
}

/// A kill by the content's pistol: the feed's line draws the pistol's icon between the two names, within the line.
TEST_F(HudShotTest, AKillLineShowsTheKillersWeaponAtBothSizes)
{
    const auto pistol =
        Engine::SceneManager::AssetCatalogInUse()->Load<Korvane::WeaponItem>("data/weapons/service_pistol.json");
    ASSERT_TRUE(pistol);
    // The kill below passes the weapon by id alone, so the pistol must be in the item table for
    // the line to find its icon.
    Korvane::GameInstance::Items().insert_or_assign(pistol->DataId(), Engine::Ref<Korvane::BaseItem>(pistol));
    const auto feed = Engine::FindObjectOfType<Korvane::UIKillNotifyManager>(true);
    ASSERT_TRUE(feed);
    feed->HandleKillNotify(1, "Gus", "g", 2, "Hana", "h", pistol->DataId(), 0, 0, Korvane::HitBoxPosition::Head);
    // Five frames of 0.1 each; the line must have appeared by then and not yet have gone.
    StepFrames(5, 0.1);
    // A fatal check, since the next line reads the first element.
    ASSERT_EQ(feed->ActiveKillNotifies().size(), 1u);
    const Engine::Ref<Korvane::UIKillNotify> line = feed->ActiveKillNotifies()[0];
    ASSERT_TRUE(line->weaponIcon->Owner().ActiveInHierarchy());
    ASSERT_TRUE(line->weaponIcon->Sprite() && line->weaponIcon->Sprite()->Texture());
    EXPECT_EQ(line->weaponIcon->Sprite()->Texture()->Name(), "pistol");
    const auto corners = [](const Engine::SceneObject& object) {
        return object.GetComponent<Engine::RectTransform>()->GetWorldCorners();
    };
    const auto icon = corners(line->weaponIcon->Owner());
    const auto row = corners(line->Owner());
    // Corner 0 of the row is taken as its lowest x and y and corner 2 as its highest, which holds
    // while the line is neither rotated nor mirrored. Each icon corner must fall between them, and
    // touching the edge is allowed.
    for (const glm::vec3& corner : icon) {
        EXPECT_GE(corner.x, row[0].x);
        EXPECT_LE(corner.x, row[2].x);
        EXPECT_GE(corner.y, row[0].y);
        EXPECT_LE(corner.y, row[2].y);
    }
    ShootBoth("hud_kill_line");
    // Takes the pistol out of the shared item table, so later tests do not find it there.
    Korvane::GameInstance::Items().erase(pistol->DataId());
}

}  // namespace hud_shot_test
