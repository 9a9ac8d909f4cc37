/*
 * Draws the party, guild, cosmetics and friends screens and takes a picture of each state through
 * Shot(), with a few checks that lists and labels are filled. SetUp() loads data files through the
 * catalog, puts a party and a guild into GameInstance and then loads the panels. The tests walk
 * through the screens in a fixed order, hiding one before the next is drawn and returning to
 * 1280x720 after a small shot. The order of the steps is therefore part of the result: what one
 * step leaves selected, visible or resized can show in later pictures.
 */
#include "client/ui/authored_screen_shots.h"
#include "client/ui/framework/event_system_manager.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_group.h"
#include "client/ui/social/ui_guild.h"
#include "client/ui/social/ui_guild_list.h"
#include "client/ui/social/ui_guild_roles.h"
#include "client/ui/social/ui_guild_skill.h"
#include "client/ui/social/ui_party.h"
#include "client/ui/social/ui_party_create.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "game/data/faction.h"
#include "game/data/skills/guild_skill.h"
#include "game/instance/game_instance.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"
#include "game/rules/social_system_setting.h"

#include "client/ui/social/ui_player_cosmetic_editing.h"
#include "game/data/player_cosmetics.h"
#include "services/lanhost/lan_rpg_user_content_handlers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SocialShotTest {

namespace {

Korvane::SocialCharacterData Member(const std::string& id, const std::string& name, int level)
{
    Korvane::SocialCharacterData member;
    member.id = id;
    member.characterName = name;
    member.level = level;
    return member;
}

/// The party and guild screens as the HUD places them, drawn with the game's own settings, emblems and guild skills,
/// for a person to check that nothing is cut off or overlaps.
class SocialShots : public authored_screen_shots::AuthoredScreenShots {
protected:
    SocialShots() : AuthoredScreenShots("social", "social") {}

    void SetUp() override
    {
        AuthoredScreenShots::SetUp();
        // A skip inside the base class leaves only its own SetUp(), so it has to be checked again
        // here before the catalog, the instance and the player are used.
        if (IsSkipped())
            return;
        // Loaded before the guild is made, because the guild takes its member roles from this
        // setting.
        instance->socialSystemSetting =
            catalog->Load<Korvane::SocialSystemSetting>("settings/social_system_setting.json");
        // SetUp() runs for each test. insert_or_assign replaces an icon left under the same id by
        // an earlier run, where a plain insert would keep the old one.
        for (const char* path : {"data/guild_icons/crowbar.json", "data/guild_icons/radio_mast.json"}) {
            const Engine::Ref<Korvane::GuildIcon> icon = catalog->Load<Korvane::GuildIcon>(path);
            Korvane::GameInstance::GuildIcons().insert_or_assign(icon->DataId(), icon);
        }
        for (const char* path : {"data/guild_skills/rallying_cry.json", "data/guild_skills/scavenger_network.json"}) {
            const Engine::Ref<Korvane::GuildSkill> skill = catalog->Load<Korvane::GuildSkill>(path);
            Korvane::GameInstance::GuildSkills().insert_or_assign(skill->DataId(), skill);
            // Kept in the order of the paths, so skills[0] is the rallying cry, which gets level 1
            // further down.
            skills.push_back(skill);
        }
        player->SetCharacterName("Warden");
        // The two ids match the party and the guild built below, 4 and 9, so that the player
        // belongs to both.
        player->SetPartyId(4);
        player->SetGuildId(9);
        auto party = std::make_shared<Korvane::PartyData>(4, true, false, Member("player-1", "Warden", 12));
        party->AddMember(Member("b", "Drifter", 9));
        // A name this long is what makes clipped or overlapping text show up in the pictures; the
        // guild list uses it again.
        party->AddMember(Member("c", "Marta Kowalczyk-Lindqvist", 31));
        Korvane::GameInstance::SetJoinedParty(party);
        auto guild =
            std::make_shared<Korvane::GuildData>(9, "Wardens of the Old Pharmacy", Member("player-1", "Warden", 12),
                                                 instance->socialSystemSetting->GuildMemberRoles());
        guild->AddMember(Member("b", "Bartholomew Ashcroft", 9), 1);
        guild->AddMember(Member("c", "Marta Kowalczyk-Lindqvist", 31), 3);
        guild->guildMessage = "Meet at the pharmacy before dark. Bring bandages and every round you can spare.";
        guild->level = 3;
        guild->exp = 1500;
        guild->skillPoint = 2;
        // Values of four and five digits also show how labels group thousands; the rank is checked
        // later as "Rank: 1,500".
        guild->rank = 1500;
        guild->score = 12345;
        guild->SetSkillLevel(skills[0]->DataId(), 1);
        Korvane::GameInstance::SetJoinedGuild(guild);
        Korvane::EventSystemManager::SetUpEventSystem();
        // Loaded last, when settings, party, guild and event system are in place, so the panels
        // can find their data from the start.
        LoadScreen(R"([{"template": "ui/social/party_panel.json"}, {"template": "ui/social/guild_panel.json"},
                       {"template": "ui/social/party_invitation.json"}])");
    }
    // Also runs when SetUp() returned early on a skip, so it only sets empty values and relies on
    // nothing that SetUp() made.
    void TearDown() override
    {
        Korvane::GameInstance::SetJoinedParty({});
        Korvane::GameInstance::SetJoinedGuild({});
        AuthoredScreenShots::TearDown();
    }

    // Fatal googletest assertions work only in functions that return void, so this one uses EXPECT
    // and hands back an empty reference when nothing is found. A caller that must stop in that
    // case asserts the result itself.
    template <class T>
    static Engine::Ref<T> Find()
    {
        const Engine::Ref<T> found = Engine::FindObjectOfType<T>(true);
        EXPECT_TRUE(found);
        return found;
    }
    // Acts like a row of tabs: Page("SkillsPage") shows that page and hides the other groups whose
    // object names end in "Page". Groups with other names are left as they are, and a name that
    // matches no page hides all of them.
    static void Page(const std::string& name)
    {
        for (const Engine::Ref<Korvane::UIGroup>& group : Engine::FindObjectsOfType<Korvane::UIGroup>(true))
            if (group->Owner().Name().ends_with("Page"))
                group->SetVisible(group->Owner().Name() == name);
    }

    std::vector<Engine::Ref<Korvane::GuildSkill>> skills;
};

TEST_F(SocialShots, PartyAndGuildScreens)
{
    const auto party = Find<Korvane::UIParty>();
    ASSERT_TRUE(party);
    party->Show();
    // The frame gives the panel time to fill its list, because the next line picks an entry by
    // position. Positions start at 0, so Get(2) is the third row.
    StepFrame();
    party->MemberSelectionManager()->Get(2)->SelectByManager();
    Shot("party_panel");
    party->OnClickSettingParty();
    Shot("party_settings");
    party->Hide();

    const auto invitation = Find<Korvane::UIPartyInvitation>();
    // The ids stay unset, since the picture needs only the name and the level and no reply is sent
    // from the popup.
    Korvane::PartyInvitationData invited;
    invited.InviterName = "Drifter";
    invited.InviterLevel = 9;
    invitation->SetData(invited);
    invitation->Show();
    Shot("party_invitation");
    invitation->Hide();

    const auto guild = Find<Korvane::UIGuild>();
    ASSERT_TRUE(guild);
    guild->Show();
    StepFrame();
    guild->MemberSelectionManager()->Get(1)->SelectByManager();
    EXPECT_EQ(guild->textRank->Text(), "Rank: 1,500");
    Shot("guild_members");
    ResizeScreen({960, 540});
    Shot("guild_members_960x540");
    // The size stays in force until it is changed again, so it is put back before the next page is
    // drawn.
    ResizeScreen({1280, 720});
    Page("RolesPage");
    guild->RoleSelectionManager()->Get(1)->SelectByManager();
    Shot("guild_roles");
    const auto shares = Find<Korvane::UIGuildRolesShareExpSetting>();
    ASSERT_TRUE(shares);
    shares->Show();
    StepFrame();
    // Expects one row for each role of the guild. The number is read from the guild itself, so
    // adding a role to the settings file does not break the check.
    EXPECT_EQ(shares->CacheSelectionManager()->Count(),
              static_cast<int>(Korvane::GameInstance::JoinedGuild()->roles.size()));
    Shot("guild_share_exp");
    ResizeScreen({960, 540});
    Shot("guild_share_exp_960x540");
    ResizeScreen({1280, 720});
    // Closed before the page changes, so that it cannot appear in the pictures of the skills.
    shares->Hide();
    Page("SkillsPage");
    guild->SkillSelectionManager()->Get(0)->SelectByManager();
    Shot("guild_skills");
    ResizeScreen({960, 540});
    Shot("guild_skills_960x540");
    ResizeScreen({1280, 720});
    Page("MessagesPage");
    Shot("guild_messages");
    guild->OnClickSetMemberRole();
    Shot("guild_member_role");
    // The role dialog is closed first, so that the guild list is not drawn together with it.
    guild->uiGuildMemberRoleSetting->Hide();
    Find<Korvane::UIGuildList>()->Show();
    Shot("guild_list");
    ResizeScreen({960, 540});
    Shot("guild_list_960x540");
    ResizeScreen({1280, 720});
}

}  // namespace

// The cosmetics and the content handlers are registered before LoadScreen(), so the screens have
// something to list when they start.
TEST_F(SocialShots, LooksAndFriendsScreens)
{
    for (const char* path : {"data/player_cosmetics/scrap_frame.json", "data/player_cosmetics/barbed_frame.json"}) {
        const Engine::Ref<Korvane::PlayerFrame> frame = catalog->Load<Korvane::PlayerFrame>(path);
        Korvane::GameInstance::PlayerFrames().insert_or_assign(frame->DataId(), frame);
    }
    for (const char* path : {"data/player_cosmetics/gas_mask_icon.json", "data/player_cosmetics/survivor_icon.json"}) {
        const Engine::Ref<Korvane::PlayerIcon> icon = catalog->Load<Korvane::PlayerIcon>(path);
        Korvane::GameInstance::PlayerIcons().insert_or_assign(icon->DataId(), icon);
    }
    for (const char* path :
         {"data/player_cosmetics/first_night.json", "data/player_cosmetics/night_watch_title.json"}) {
        const Engine::Ref<Korvane::PlayerTitle> title = catalog->Load<Korvane::PlayerTitle>(path);
        Korvane::GameInstance::PlayerTitles().insert_or_assign(title->DataId(), title);
    }
    const Engine::Ref<Korvane::LanRpgClientUserContentHandlers> contents =
        Engine::RefTo(Engine::CreateObject("Contents").AddComponent<Korvane::LanRpgClientUserContentHandlers>());
    Korvane::GameInstance::SetClientUserContentHandlers(contents);
    LoadScreen(R"([{"template": "ui/social/player_cosmetics.json"}, {"template": "ui/social/friends.json"}])");
    for (const Engine::Ref<Korvane::UIGroup>& group : Engine::FindObjectsOfType<Korvane::UIGroup>(true))
        if (group->Owner().Name() == "PlayerCosmetics")
            group->Show();
    // The list is read only after three frames, which leaves time for its entries to be requested
    // and made.
    StepFrame();
    StepFrame();
    StepFrame();
    const auto frames = Find<Korvane::UIPlayerFrameEditing>();
    ASSERT_TRUE(frames);
    // One entry for each of the two frame files registered above.
    EXPECT_EQ(frames->CacheSelectionManager()->Count(), 2);
    // The size goes into the name of the picture, as in "looks_960x540", so the second pass does
    // not reuse the name of the first.
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(960, 540)}) {
        ResizeScreen(size);
        Shot("looks_" + std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    // Goes over all groups and not only pages: a group named "Friends" is shown and the others are
    // hidden, the cosmetics screen among them.
    for (const Engine::Ref<Korvane::UIGroup>& group : Engine::FindObjectsOfType<Korvane::UIGroup>(true))
        group->SetVisible(group->Owner().Name() == "Friends");
    StepFrame();
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(960, 540)}) {
        ResizeScreen(size);
        Shot("friends_" + std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    ResizeScreen({1280, 720});
    // The fixture's own TearDown() clears just the party and the guild, so the handlers set in
    // this test are taken back here.
    Korvane::GameInstance::SetClientUserContentHandlers({});
}

}  // namespace SocialShotTest
