/*
 * Tests the guild panel and its dialogs against a recording sender that logs each request as
 * readable text, such as "ChangeGuildRole:1/Quarter/20". The fixture builds a complete guild state
 * in GameInstance, led by the playing character, and shows the panel last. Tests then change that
 * shared guild object in place and call Notify, since the panel redraws on the announcement and
 * not on the change itself. Warnings are collected from before the screen loads, so tests can
 * check exact numbers of logged messages. Error texts and confirmations go through one global
 * dialog, which a test closes before moving on.
 */
#include "client/ui/character/ui_guild_icon.h"
#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "client/ui/social/ui_guild.h"
#include "client/ui/social/ui_guild_create.h"
#include "client/ui/social/ui_guild_list.h"
#include "client/ui/social/ui_guild_skill.h"
#include "engine/base/log.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"
#include "game/character/player_character_data.h"
#include "game/data/faction.h"
#include "game/data/skills/guild_skill.h"
#include "game/instance/game_instance.h"
#include "game/network/client_response_actions.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_system_setting.h"
#include "social_fakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Korvane::social_test {

namespace guild_panel_test {

// The level is the same for everyone; tests tell members apart by id and name.
SocialCharacterData Member(const std::string& id, const std::string& name)
{
    SocialCharacterData member;
    member.id = id;
    member.characterName = name;
    member.level = 7;
    return member;
}

// A role's position is its id in requests: 0 is the leader's role, 1 "Quartermaster" and 2
// "Recruit". The last number is the share of experience in percent.
std::vector<GuildRoleData> Roles()
{
    return {GuildRoleData{"Leader", true, true, true, 0}, GuildRoleData{"Quartermaster", true, false, true, 5},
            GuildRoleData{"Recruit", false, false, false, 0}};
}

/// The guild panel as the HUD places it, with the global dialogs, a guild sender the test answers, two registered
/// icons and two guild skills, and a playing character "me" who leads guild 3.
class GuildPanelTest : public ScreenTest::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The first icon registered, and so the one shown whenever a guild's options name no
        // usable icon.
        crowbar = Engine::DataAsset::Create<GuildIcon>("crowbar");
        radio = Engine::DataAsset::Create<GuildIcon>("radio");
        const std::vector<Engine::Ref<GuildIcon>> icons{crowbar, radio};
        GameInstance::AddGuildIcons(icons);
        rally = Engine::DataAsset::Create<GuildSkill>("rally");
        rally->maxLevel = 3;
        network = Engine::DataAsset::Create<GuildSkill>("network");
        // One passive and one other skill, because a passive skill can be raised but not used.
        network->skillType = GuildSkillType::Passive;
        network->maxLevel = 5;
        network->increaseExpGainPercentage.baseAmount = 5;
        const std::vector<Engine::Ref<GuildSkill>> skills{rally, network};
        GameInstance::AddGuildSkills(skills);
        // Added before the screen loads, so a warning during loading would count as well and upset
        // the exact totals some tests expect.
        warnings = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Warning)
                warned.emplace_back(text);
        });
        LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}, {"template": "ui/social/guild_panel.json"}])",
                   {1280, 720});
        panel = Engine::FindObjectOfType<UIGuild>(true);
        ASSERT_TRUE(panel);
        guilds = Engine::RefTo(Engine::CreateObject("Senders").AddComponent<RecordingGuildSender>());
        GameInstance::SetClientGuildHandlers(guilds);
        me = std::make_shared<PlayerCharacterData>();
        me->SetId("me");
        me->SetCharacterName("Me");
        // Matches the id of the guild built below; the panel treats the character as a member on
        // the strength of both the id and the joined guild.
        me->SetGuildId(3);
        GameInstance::SetPlayingCharacter(me);
        // "me" is passed in as the leader, which is what allows the panel's leader actions in the
        // tests. Bob is the ordinary member.
        auto joined = std::make_shared<GuildData>(3, "Scrappers", Member("me", "Me"), Roles());
        joined->AddMember(Member("b", "Bob"));
        joined->guildMessage = "Meet at the pharmacy";
        joined->skillPoint = 2;
        // Just rally is learned. The other skill is left out of the guild's levels and is expected
        // to show as level 0.
        joined->SetSkillLevel(rally->DataId(), 1);
        GameInstance::SetJoinedGuild(joined);
        // Shown last, with sender, character and guild in place, so the first drawing already has
        // the full state.
        panel->Show();
        StepFrame();
    }
    void TearDown() override
    {
        // Removed before anything else is taken down: the listener captures this fixture and
        // writes into its members.
        Engine::Log::RemoveListener(warnings);
        GameInstance::SetJoinedGuild({});
        GameInstance::SetPlayingCharacter({});
        GameInstance::SetClientGuildHandlers({});
        DialogFixture::TearDown();
    }

    // The live guild object, not a copy. Changes made through it reach the screen after Notify.
    const std::shared_ptr<GuildData>& Guild() { return GameInstance::JoinedGuild(); }
    // Announces the guild as updated and steps one frame for the panel to catch up. The same
    // update type is used whatever was changed, as the whole guild is passed along.
    void Notify()
    {
        ClientGuildActions::NotifyGuildUpdated(UpdateGuildMessage::UpdateType::Create, Guild());
        StepFrame();
    }
    // Finds the row by skill identity rather than by position. The result is empty when the skill
    // is not listed, so it has to be checked before use where that can happen.
    Engine::Ref<UIGuildSkill> SkillEntry(const Engine::Ref<GuildSkill>& skill)
    {
        for (const Engine::Ref<UIGuildSkill>& entry : panel->SkillSelectionManager()->GetAllUIs())
            if (entry && entry->GuildSkill() == skill)
                return entry;
        return {};
    }
    // Counts active children only, so inactive rows in the container do not add to the number of
    // members on display.
    int ActiveMemberRows()
    {
        int count = 0;
        for (std::size_t i = 0; i < panel->uiMemberContainer->ChildCount(); ++i)
            count += panel->uiMemberContainer->GetChild(i).Owner().ActiveSelf() ? 1 : 0;
        return count;
    }
    // One dialog is shared by all panels, so a message left open would still be there for the next
    // check.
    Engine::Ref<UIMessageDialog> Dialog() { return UISceneGlobal::Singleton()->uiMessageDialog; }

    Engine::Ref<GuildIcon> crowbar, radio;
    Engine::Ref<GuildSkill> rally, network;
    Engine::Ref<UIGuild> panel;
    Engine::Ref<RecordingGuildSender> guilds;
    std::shared_ptr<PlayerCharacterData> me;
    Engine::Log::ListenerId warnings{};
    std::vector<std::string> warned;
};

TEST_F(GuildPanelTest, ShowsTheGuildAndAfterLeavingForgetsWhatItRemembered)
{
    EXPECT_EQ(panel->textGuildName->Text(), "Scrappers");
    EXPECT_EQ(panel->textLeaderName->Text(), "Leader: Me");
    // No rank has been set yet, which reads "N/A"; a rank of 1500 later reads "Rank: 1,500".
    EXPECT_EQ(panel->textRank->Text(), "N/A");
    EXPECT_EQ(panel->inputFieldMessage->Text(), "Meet at the pharmacy");
    EXPECT_EQ(panel->uiGuildIcon->ShownIcon(), crowbar) << "no options: the first registered icon";

    // Typed text survives an update that leaves the message as it was.
    panel->inputFieldMessage->SetText("Meet at the sch");
    Guild()->rank = 1500;
    Notify();
    EXPECT_EQ(panel->inputFieldMessage->Text(), "Meet at the sch");
    EXPECT_EQ(panel->textRank->Text(), "Rank: 1,500");

    // Out of the guild, then into one with the same message and auto-accept on: both show.
    Guild()->autoAcceptRequests = true;
    Notify();
    ASSERT_TRUE(panel->toggleAutoAcceptRequests->IsOn());
    // Keeps the guild alive while GameInstance has none, so that exactly the same state can be
    // joined again.
    const std::shared_ptr<GuildData> left = Guild();
    me->SetGuildId(0);
    GameInstance::SetJoinedGuild({});
    StepFrame();
    EXPECT_EQ(panel->textGuildName->Text(), "Unknow");
    EXPECT_EQ(panel->inputFieldMessage->Text(), "");
    EXPECT_FALSE(panel->toggleAutoAcceptRequests->IsOn());
    // The message is the same as before leaving. A panel that still remembered it would see no
    // change and leave the field empty.
    me->SetGuildId(3);
    GameInstance::SetJoinedGuild(left);
    Notify();
    EXPECT_EQ(panel->inputFieldMessage->Text(), "Meet at the pharmacy");
    EXPECT_TRUE(panel->toggleAutoAcceptRequests->IsOn());
    // Filling the field and the toggle from code must not be taken for input by the player, which
    // would echo the state back as a request.
    EXPECT_TRUE(guilds->sent.empty()) << "showing the state sends nothing";
}

TEST_F(GuildPanelTest, HostileOptionsAndAnUnregisteredSkillShowWhatTheyCanAndLogOnce)
{
    // Four ways to be unusable: no JSON at all, an array where an object belongs, a text as the
    // id, and a number far beyond any 32-bit id.
    for (const char* options : {"not json {", "[1, 2]", R"({"iconDataId": "radio"})", R"({"iconDataId": 1e30})"}) {
        SCOPED_TRACE(options);
        Guild()->options = options;
        // Announced twice per text, so the total of four warnings below shows that a repeated
        // reading does not log again.
        Notify();
        Notify();
        EXPECT_EQ(panel->uiGuildIcon->ShownIcon(), crowbar);
    }
    EXPECT_EQ(warned.size(), 4u) << "each bad text once, however often it is read";
    // Valid options after the bad ones: the earlier failures must not keep the right icon from
    // showing.
    GuildOptions good;
    good.iconDataId = radio->DataId();
    Guild()->options = good.Write();
    Notify();
    EXPECT_EQ(panel->uiGuildIcon->ShownIcon(), radio);

    // The learned list of a guild that names a skill the game does not have.
    Engine::SceneObject& object = Engine::CreateObject("Learned", panel->Owner().GetTransform());
    // Inactive until the prefab and the container are assigned, so the list does not start without
    // them.
    object.SetActive(false);
    UIGuildSkills& learned = object.AddComponent<UIGuildSkills>();
    learned.uiPrefab = panel->uiSkillPrefab;
    learned.uiContainer = Engine::RefTo(Engine::CreateObject("List", object.GetTransform()).GetTransform());
    object.SetActive(true);
    // No registered skill has this id, but the guild holds it at level 2. The row must appear with
    // the level and without a skill.
    Guild()->SetSkillLevel(424242, 2);
    Notify();
    StepFrame(0.6);
    Engine::Ref<UIGuildSkill> unknown;
    for (const Engine::Ref<UIGuildSkill>& entry : learned.CacheSelectionManager()->GetAllUIs())
        if (entry && !entry->GuildSkill())
            unknown = entry;
    ASSERT_TRUE(unknown) << "the learned list follows the guild's updates";
    EXPECT_EQ(unknown->uiTextTitle->Text(), "Unknow");
    EXPECT_EQ(unknown->uiTextLevel->Text(), "Lv: 2");
    EXPECT_FALSE(unknown->uiTextSkillType->Owner().ActiveSelf());
    // Both buttons are pressed on the row that has no skill behind it, and the log must not grow.
    const std::size_t sent = guilds->sent.size();
    unknown->OnClickAdd();
    unknown->OnClickUse();
    EXPECT_EQ(guilds->sent.size(), sent) << "a skill of none is neither raised nor used";
}

TEST_F(GuildPanelTest, AHugeMemberListListsWhatThePanelHoldsLogsOnceAndStaysUsable)
{
    // With "me" and Bob the guild has 10,002 members, far more than the panel lists.
    for (int i = 0; i < 10000; ++i)
        Guild()->AddMember(Member("m" + std::to_string(i), "Member " + std::to_string(i)));
    // Updated twice, so the single warning expected below covers repeated drawing too.
    Notify();
    Notify();
    // The rows stop at the panel's own limit while the amount text still gives the full count.
    EXPECT_EQ(ActiveMemberRows(), panel->maxListedMembers);
    EXPECT_EQ(warned.size(), 1u);
    EXPECT_EQ(panel->textMemberAmount->Text(), "Member: 10,002") << "the count tells the truth";
    // The capped list must remain a working one: a row can be selected, its dialog opens, and the
    // role setting opens from there.
    panel->MemberSelectionManager()->Get(1)->SelectByManager();
    EXPECT_TRUE(panel->uiMemberDialog->IsVisible());
    panel->OnClickSetMemberRole();
    EXPECT_TRUE(panel->uiGuildMemberRoleSetting->IsVisible());
}

TEST_F(GuildPanelTest, SkillsRoleEditsAndTheIconEditorSendWhatThePlayerChose)
{
    // Skills: every registered skill at the guild's level; the leader raises one.
    ASSERT_TRUE(SkillEntry(rally));
    EXPECT_EQ(SkillEntry(rally)->uiTextLevel->Text(), "Lv: 1");
    EXPECT_EQ(SkillEntry(network)->uiTextLevel->Text(), "Lv: 0");
    // Allowed because "me" leads the guild and it has 2 skill points. Level 0 is no obstacle to
    // raising a skill.
    SkillEntry(network)->OnClickAdd();
    EXPECT_EQ(guilds->sent.back(), "IncreaseGuildSkillLevel:" + std::to_string(network->DataId()));

    // Editing a role: an empty name is refused first, then a percentage that is no number, and 35 goes out as 20.
    panel->RoleSelectionManager()->Get(1)->SelectByManager();
    panel->OnClickSetRole();
    const Engine::Ref<UIGuildRoleSetting> role = panel->uiGuildRoleSetting;
    ASSERT_TRUE(role->IsVisible());
    EXPECT_EQ(role->inputFieldRoleName->Text(), "Quartermaster");
    struct Case {
        const char* name;
        const char* share;
        const char* error;
    };
    // The first case is wrong in both fields and must report the name, which fixes the order of
    // the checks. "300" is a number but gets the same refusal as "abc".
    for (const Case& c : {Case{"", "abc", "Guild role name is too short"},
                          Case{"Quarter", "abc", "Share exp percentage must be number"},
                          Case{"Quarter", "300", "Share exp percentage must be number"}}) {
        role->inputFieldRoleName->SetText(c.name);
        role->inputFieldShareExpPercentage->SetText(c.share);
        role->OnClickSetting();
        EXPECT_EQ(Dialog()->Description(), c.error);
        Dialog()->OnClickOkay();
    }
    // The name field still holds "Quarter" from the last case. Unlike 300, a value of 35 is taken
    // and lowered to 20, the maximum.
    role->inputFieldShareExpPercentage->SetText("35");
    role->OnClickSetting();
    EXPECT_EQ(guilds->sent.back(), "ChangeGuildRole:1/Quarter/20");

    // The icon editor with send-on-select: filling the list sends only the guild's own icon, a pick sends the pick.
    GuildOptions options;
    // The guild's own icon is the second in the list. If merely filling the list sent its first
    // entry, the log would show the crowbar.
    options.iconDataId = radio->DataId();
    Guild()->options = options.Write();
    Engine::SceneObject& editorObject = Engine::CreateObject("Editor", panel->Owner().GetTransform());
    editorObject.SetActive(false);
    UIGuildIconEditing& editor = editorObject.AddComponent<UIGuildIconEditing>();
    editor.uiPrefab = Engine::FindObjectOfType<UIGuildIconEditing>(true)->uiPrefab;
    editor.uiContainer = Engine::RefTo(Engine::CreateObject("List", editorObject.GetTransform()).GetTransform());
    editor.updateGuildOptionsOnSelect = true;
    // Counted before the editor becomes active, because filling the list is what may send too
    // much.
    const std::size_t before = guilds->sent.size();
    editorObject.SetActive(true);
    StepFrame();
    ASSERT_EQ(guilds->sent.size(), before + 1);
    EXPECT_EQ(guilds->sent.back(), "ChangeGuildOptions:" + options.Write());
    // The first entry is the crowbar, so this pick differs from the guild's icon and must go out
    // as the player's choice.
    editor.CacheSelectionManager()->Get(0)->OnClickSelect();
    options.iconDataId = crowbar->DataId();
    EXPECT_EQ(guilds->sent.back(), "ChangeGuildOptions:" + options.Write());
}

TEST_F(GuildPanelTest, TheShareExpEntryClampsWithoutLoopingAndTheRoleListReadsNoGuildAsEmpty)
{
    Engine::SceneObject& object = Engine::CreateObject("Share", panel->Owner().GetTransform());
    UIGuildRoleShareExpSetting& entry = object.AddComponent<UIGuildRoleShareExpSetting>();
    // Starts two below the maximum of 20, so one step up would overshoot; 18 must become 20 and no
    // more.
    entry.SetData(GuildRoleData{"Scout", false, false, true, 18});
    EXPECT_EQ(entry.ShareExpPercentageSetting(), 18);
    entry.OnClickIncrease();
    EXPECT_EQ(entry.ShareExpPercentageSetting(), 20) << "stops at the maximum";
    EXPECT_EQ(entry.Data().shareExpPercentage, 20);
    // The same at the lower end: a step down from 3 would go below zero and stops at 0.
    entry.SetShareExpPercentageSetting(3);
    entry.OnClickDecrease();
    EXPECT_EQ(entry.ShareExpPercentageSetting(), 0);
    entry.OnInputFieldShareExpPercentageChange("7");
    EXPECT_EQ(entry.ShareExpPercentageSetting(), 7);
    // A text that is no number counts as 0, so the earlier 7 does not linger.
    entry.OnInputFieldShareExpPercentageChange("x");
    EXPECT_EQ(entry.ShareExpPercentageSetting(), 0);

    GameInstance::SetJoinedGuild({});
    Engine::SceneObject& listObject = Engine::CreateObject("Roles", panel->Owner().GetTransform());
    UIGuildRoles& roles = listObject.AddComponent<UIGuildRoles>();
    roles.listEmptyObject = Engine::RefTo(Engine::CreateObject("Empty", listObject.GetTransform()));
    // Hidden beforehand, so finding it active proves that the update without a guild switched it
    // on.
    roles.listEmptyObject->SetActive(false);
    roles.UpdateData();
    EXPECT_TRUE(roles.listEmptyObject->ActiveSelf());
}

TEST_F(GuildPanelTest, TheMemberRoleDialogAndTheShareExpBatchSendWhatTheyShow)
{
    // A stored role beyond the list shows the last role, and giving it sends that role; the leader's is not offered.
    const Engine::Ref<UIGuildMemberRoleSetting> memberRole = panel->uiGuildMemberRoleSetting;
    ASSERT_TRUE(memberRole);
    // Role 7 does not exist; the valid ids are 0 to 2. The dialog shows the last role and sends 2.
    // The count of 2 is the three roles without the leader's.
    memberRole->Show(Roles(), Member("b", "Bob"), 7);
    EXPECT_EQ(memberRole->uiTextGuildRole->Text(), "Recruit");
    EXPECT_EQ(memberRole->guildRoles->CacheSelectionManager()->Count(), 2);
    memberRole->OnClickSetting();
    EXPECT_EQ(guilds->sent.back(), "ChangeMemberGuildRole:b/2");
    // A stored role 0 is the leader's and not on offer, so the choice starts on role 1.
    memberRole->Show(Roles(), Member("b", "Bob"), 0);
    memberRole->OnClickSetting();
    EXPECT_EQ(guilds->sent.back(), "ChangeMemberGuildRole:b/1") << "the list starts on the first role it offers";
    // This dialog has no role list attached, so there is nothing to choose from: it reports an
    // invalid role and sends nothing.
    Engine::SceneObject& bare = Engine::CreateObject("BareMemberRole", panel->Owner().GetTransform());
    UIGuildMemberRoleSetting& noChoice = bare.AddComponent<UIGuildMemberRoleSetting>();
    noChoice.Show(Roles(), Member("b", "Bob"), 1);
    const std::size_t sentBefore = guilds->sent.size();
    noChoice.OnClickSetting();
    EXPECT_EQ(Dialog()->Description(), "Invalid role");
    Dialog()->OnClickOkay();
    EXPECT_EQ(guilds->sent.size(), sentBefore);

    // The share-exp list: a role above the maximum shows and sends the maximum; one batch at a time.
    Guild()->roles[1].shareExpPercentage = 35;
    Engine::SceneObject& listObject = Engine::CreateObject("ShareExp", panel->Owner().GetTransform());
    listObject.SetActive(false);
    UIGuildRolesShareExpSetting& list = listObject.AddComponent<UIGuildRolesShareExpSetting>();
    Engine::SceneObject& row = Engine::CreateObject("Row", listObject.GetTransform());
    row.SetActive(false);
    // The list takes its prefab as the base entry type, which is why the rows are cast back with
    // As before their share is read.
    list.uiPrefab = Engine::RefTo<UIGuildRole>(row.AddComponent<UIGuildRoleShareExpSetting>());
    list.uiContainer = Engine::RefTo(Engine::CreateObject("Rows", listObject.GetTransform()).GetTransform());
    listObject.SetActive(true);
    StepFrame();
    const Engine::Ref<UIGuildRoleSelectionManager> rows = list.CacheSelectionManager();
    ASSERT_EQ(rows->Count(), 3);
    EXPECT_EQ(rows->Get(1).As<UIGuildRoleShareExpSetting>()->ShareExpPercentageSetting(), 20);
    const std::size_t first = guilds->sent.size();
    // One click sends one request per role, in the order of the list, including roles whose share
    // is 0.
    list.OnClickSetting();
    ASSERT_EQ(guilds->sent.size(), first + 3);
    EXPECT_EQ(guilds->sent[first], "ChangeGuildRole:0/Leader/0");
    EXPECT_EQ(guilds->sent[first + 1], "ChangeGuildRole:1/Quartermaster/20");
    EXPECT_EQ(guilds->sent[first + 2], "ChangeGuildRole:2/Recruit/0");
    list.OnClickSetting();
    EXPECT_EQ(guilds->sent.size(), first + 3) << "answers are outstanding";
    // Answered out of order, the last request first. The list has to count the answers it still
    // waits for; hiding when the final request is answered would close it too early.
    guilds->Answer(first + 2, Engine::ResponseCode::Success);
    guilds->Answer(first, Engine::ResponseCode::Success);
    EXPECT_TRUE(list.IsVisible());
    guilds->Answer(first + 1, Engine::ResponseCode::Success);
    EXPECT_FALSE(list.IsVisible()) << "hidden after the last of the batch's answers";
}

TEST_F(GuildPanelTest, TheCreateDialogShowsItsCostAndKeepsANameThatFailed)
{
    const Engine::Ref<UIGuildCreate> create = panel->uiGuildCreate;
    ASSERT_TRUE(create);
    Engine::SceneObject& game = Engine::CreateObject("Game");
    game.SetActive(false);
    GameInstance& instance = game.AddComponent<GameInstance>();
    // The cost shown comes from this setting, which the dialog finds through the GameInstance
    // singleton. The object itself stays inactive throughout.
    instance.socialSystemSetting = Engine::DataAsset::Create<SocialSystemSetting>();
    GameInstance::SetSingleton(Engine::RefTo(instance));
    struct Case {
        std::int64_t owned;
        const char* cost;
    };
    // The price is 1,000. Owning 800 is too little and turns the amounts red; 1500 is enough and
    // shows them plain.
    for (const Case& c : {Case{800, "Dollars: <color=red>800/1,000</color>"}, Case{1500, "Dollars: 1,500/1,000"}}) {
        CharacterCurrencies currencies;
        currencies.softCurrency = c.owned;
        me->SetCharacterCurrencies(currencies);
        // Hidden and shown again so that the dialog reads the new amount of currency on opening.
        create->Hide();
        create->Show();
        EXPECT_EQ(create->uiTextRequireSoftCurrency->Text(), c.cost);
    }

    int created = 0;
    create->onGuildCreate.AddListener(create->Owner(), [&created] { ++created; });
    create->inputFieldGuildName->SetText("Rats");
    const std::size_t first = guilds->sent.size();
    create->OnClickCreate();
    ASSERT_EQ(guilds->sent.size(), first + 1);
    EXPECT_FALSE(create->inputFieldGuildName->Interactable()) << "no editing while the request is out";
    // A refused name is kept along with the open dialog, and the field can be edited again, so the
    // player need not start over.
    guilds->Answer(first, Engine::ResponseCode::Error, UITextKeys::UI_ERROR_GUILD_NAME_EXISTED);
    Dialog()->OnClickOkay();
    EXPECT_TRUE(create->inputFieldGuildName->Interactable());
    EXPECT_EQ(create->inputFieldGuildName->Text(), "Rats");
    EXPECT_TRUE(create->IsVisible());
    EXPECT_EQ(created, 0);
    // Sent again without retyping. Success clears the name, raises the event once and closes the
    // dialog.
    create->OnClickCreate();
    guilds->Answer(first + 1, Engine::ResponseCode::Success);
    EXPECT_EQ(create->inputFieldGuildName->Text(), "");
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(create->IsVisible());
    // The singleton belongs to this test's scene and is dropped so that later tests do not find
    // it.
    GameInstance::SetSingleton(nullptr);
}

TEST_F(GuildPanelTest, AGuildSkillEntryTellsWhatItsHolderMayDoAndCountsDownItsCoolDown)
{
    Engine::SceneObject& object = Engine::CreateObject("Skill", panel->Owner().GetTransform());
    UIGuildSkill& entry = object.AddComponent<UIGuildSkill>();
    // Makes a text object below the entry, so each number the entry shows has a label of its own
    // to check.
    const auto label = [&](const char* name) {
        return Engine::RefTo(Engine::CreateObject(name, object.GetTransform()).AddComponent<TextWrapper>());
    };
    entry.uiTextIncreaseExpGainPercentage = label("Exp");
    entry.uiTextIncreaseMaxMember = label("Members");
    entry.uiTextCoolDownDuration = label("CoolDown");
    entry.uiTextCoolDownRemainsDuration = label("Remains");
    std::vector<std::string> states;
    // Turns each event into a short word. The name is captured by value, as the parameter is gone
    // by the time the event fires.
    const auto record = [&](Engine::AuthoredEvent<>& event, const char* name) {
        event.AddListener(object, [&states, name] { states.emplace_back(name); });
    };
    record(entry.onAbleToLevelUp, "raise");
    record(entry.onUnableToLevelUp, "no-raise");
    record(entry.onAbleToUse, "use");
    record(entry.onUnableToUse, "no-use");
    record(entry.onMaxedLevel, "max");
    record(entry.onNotMaxedLevel, "not-max");
    // Sets the skill and returns the events this raised, in order. Clearing first keeps the result
    // to one call, and each result has three words: raising, using and the maximum.
    const auto statesAt = [&](const Engine::Ref<GuildSkill>& skill, std::int32_t level) {
        states.clear();
        entry.SetData(UIGuildSkillData{skill, level});
        return states;
    };
    using States = std::vector<std::string>;
    // Level 1 of 5 with points left, so the leader may raise it.
    EXPECT_EQ(statesAt(network, 1), (States{"raise", "no-use", "not-max"})) << "a passive skill is never used";
    EXPECT_EQ(entry.uiTextIncreaseExpGainPercentage->Text(), "Exp Gain +5.00%");
    EXPECT_FALSE(entry.uiTextIncreaseMaxMember->Owner().ActiveSelf()) << "a bonus of 0 hides";
    // At level 0 rally can be raised but not yet used; from level 1 on it can be used as well.
    EXPECT_EQ(statesAt(rally, 0), (States{"raise", "no-use", "not-max"}));
    EXPECT_EQ(statesAt(rally, 1), (States{"raise", "use", "not-max"}));
    // Level 3 is rally's maximum, which rules out raising but not using.
    EXPECT_EQ(statesAt(rally, 3), (States{"no-raise", "use", "max"}));
    Guild()->skillPoint = 0;
    EXPECT_EQ(statesAt(rally, 1), (States{"no-raise", "use", "not-max"})) << "no points left";
    Guild()->skillPoint = 2;
    // The player becomes Bob while the guild is still led by "me". The id is restored afterwards
    // because the checks below go on with the leader.
    me->SetId("b");
    EXPECT_EQ(statesAt(rally, 1), (States{"no-raise", "use", "not-max"})) << "only the leader raises";
    me->SetId("me");

    // After a use with a 60-second cool-down the entry counts down on its own in whole seconds.
    rally->coolDownDuration.baseAmount = 60;
    CharacterSkillUsage usage = CharacterSkillUsage::Create(SkillUsageType::GuildSkill, rally->DataId());
    // The duration comes from the skill, the remaining time from this record on the character.
    // Both are set to 60 here.
    usage.coolDownRemainsDuration = 60;
    me->SetSkillUsages({usage});
    entry.SetData(UIGuildSkillData{rally, 1});
    StepFrame(0.1);
    EXPECT_EQ(entry.uiTextCoolDownDuration->Text(), "Cooldown: 60");
    // Advances in tenths of a second, so the countdown runs over many frames and not in one jump.
    const auto run = [&](int tenths) {
        for (int i = 0; i < tenths; ++i)
            StepFrame(0.1);
    };
    // Ten seconds on top of the first tenth leave about 49.9, which is shown as 50.
    run(100);
    EXPECT_TRUE(entry.uiTextCoolDownRemainsDuration->Owner().ActiveSelf());
    EXPECT_EQ(entry.uiTextCoolDownRemainsDuration->Text(), "50");
    // The record is changed behind the running countdown, and switching the object off and on
    // makes the entry read it afresh.
    usage.coolDownRemainsDuration = 30;
    me->SetSkillUsages({usage});
    object.SetActive(false);
    object.SetActive(true);
    StepFrame(0.1);
    EXPECT_EQ(entry.uiTextCoolDownRemainsDuration->Text(), "30") << "enabled again, it reads the character's records";
    // With the record gone the entry goes on counting by itself. 31 seconds are more than the 30
    // that were left, so the label ends up hidden.
    me->SetSkillUsages({});
    run(310);
    EXPECT_FALSE(entry.uiTextCoolDownRemainsDuration->Owner().ActiveSelf());
}

// Needs no fixture, as the text is computed by a static function from the number alone.
TEST(GuildRequestBadgeTest, CountsReadAsTheBadgeShowsThem)
{
    struct Case {
        int count;
        const char* text;
    };
    // The cases sit on the borders: 9 is the last exact count, 10 the first cut to tens, 98 still
    // reads "90+", and the cap begins at 99.
    for (const Case& c :
         {Case{0, "0"}, Case{9, "9"}, Case{10, "10+"}, Case{98, "90+"}, Case{99, "99+"}, Case{150, "99+"}})
        EXPECT_EQ(UIGuildRequestNotification::CountText(c.count), c.text) << c.count;
}

}  // namespace guild_panel_test

}  // namespace Korvane::social_test
