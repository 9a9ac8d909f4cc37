/*
 * Checks the server's rules for party and guild invitations, requests and kicks, without a server
 * or client. The party and guild handlers hold the groups and the open invitations, and the
 * extension functions read them to decide whether a character may act. Several tests set up a case
 * where more than one rule could apply, so the message key shows which check comes first. Time
 * passes only when a test steps frames.
 */
#include "network_fixture.h"

#include "engine/scene/object_lifetime.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server/default_server_guild_handlers.h"
#include "game/network/server/default_server_party_handlers.h"
#include "game/network/server/server_guild_handlers_extensions.h"
#include "game/network/server/server_party_handlers_extensions.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"
#include "game/rules/social_system_setting.h"

#include <gtest/gtest.h>

namespace Korvane::Testing {

namespace social_rules_test {

class SocialRulesTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        Engine::SceneObject& services = Engine::CreateObject("services");
        parties = &services.AddComponent<DefaultServerPartyHandlers>();
        guilds = &services.AddComponent<DefaultServerGuildHandlers>();
    }
    void TearDown() override
    {
        // The groups are cleared while the handlers still exist, before the base class tears down
        // the rest.
        parties->ClearParty();
        guilds->ClearGuild();
        NetworkTest::TearDown();
    }

    static Engine::Ref<TestCharacter> Character(std::string id, std::int32_t guildId = 0)
    {
        Engine::Ref<TestCharacter> character = Engine::MakeShared<TestCharacter>();
        character->SetId(std::move(id));
        character->SetGuildId(guildId);
        return character;
    }

    DefaultServerPartyHandlers* parties = nullptr;
    DefaultServerGuildHandlers* guilds = nullptr;
};

TEST_F(SocialRulesTest, ARenewedInvitationLastsItsOwnTimeOutNotTheFirstOne)
{
    // No party 3 or guild 12 is created: an invitation is stored under group id and character id
    // alone.
    parties->AppendPartyInvitation(3, "abc");
    guilds->AppendGuildInvitation(12, "abc");
    StepFrames(8 * 30, 1.0 / 30);  // 8 s later the invitations are sent again
    parties->AppendPartyInvitation(3, "abc");
    guilds->AppendGuildInvitation(12, "abc");
    StepFrames(4 * 30, 1.0 / 30);  // 12 s after the first, 4 s after the renewal
    // The last checks show that an invitation is gone after 11 s, so at 12 s the first one would
    // have run out. Only the renewal can keep it alive here.
    EXPECT_TRUE(parties->HasPartyInvitation(3, "abc"));
    EXPECT_TRUE(guilds->HasGuildInvitation(12, "abc"));
    StepFrames(7 * 30, 1.0 / 30);  // 11 s after the renewal
    EXPECT_FALSE(parties->HasPartyInvitation(3, "abc"));
    EXPECT_FALSE(guilds->HasGuildInvitation(12, "abc"));
}

TEST_F(SocialRulesTest, AFullGuildMayDeclineARequestButNotAcceptIt)
{
    auto guild = std::make_shared<GuildData>(5, "Wolves", "lead", SocialSystemSetting::DefaultGuildMemberRoles());
    // Fills the guild up to its own limit, whatever that is. Each new member gets a fresh id, so
    // that the count keeps growing.
    for (int index = 0; guild->CountMember() < guild->MaxMember(); ++index)
        guild->AddMember(SocialCharacterData{.id = "m" + std::to_string(index)});
    guilds->SetGuild(5, guild);
    Engine::Ref<TestCharacter> leader = Character("lead", 5);
    EXPECT_EQ(ServerGuildHandlersExtensions::CanAcceptGuildRequest(*guilds, *leader).GameMessage(),
              UITextKeys::UI_ERROR_GUILD_MEMBER_REACHED_LIMIT);
    // Same leader and same full guild as above: declining adds no member, so the limit does not
    // matter.
    ValidateGuildRequestResult decline = ServerGuildHandlersExtensions::CanDeclineGuildRequest(*guilds, *leader);
    EXPECT_TRUE(decline.IsSuccess());
    EXPECT_EQ(decline.Guild(), guild);
    // The leader check comes before the self-kick check.
    EXPECT_EQ(ServerGuildHandlersExtensions::CanKickMemberFromGuild(*guilds, *leader, "lead").GameMessage(),
              UITextKeys::UI_ERROR_CANNOT_KICK_GUILD_LEADER);
}

TEST_F(SocialRulesTest, PartyAcceptChecksTheGroupBeforeTheInvitation)
{
    Engine::Ref<TestCharacter> invitee = Character("new");
    // The invitation exists but party 4 does not, so the answer must name the missing party.
    parties->AppendPartyInvitation(4, "new");
    EXPECT_EQ(ServerPartyHandlersExtensions::CanAcceptPartyInvitation(*parties, 4, *invitee).GameMessage(),
              UITextKeys::UI_ERROR_PARTY_NOT_FOUND);
    auto party = std::make_shared<PartyData>(4, false, false, "lead");
    // The ids run from p1 and never include "x", so the stranger below is not a member.
    for (int index = 1; party->CountMember() < 8; ++index)
        party->AddMember(SocialCharacterData{.id = "p" + std::to_string(index)});
    parties->SetParty(4, party);
    Engine::Ref<TestCharacter> stranger = Character("x");
    // The party now exists, so the check moves on to the invitation. The one stored for "new" does
    // not serve "x".
    EXPECT_EQ(ServerPartyHandlersExtensions::CanAcceptPartyInvitation(*parties, 4, *stranger).GameMessage(),
              UITextKeys::UI_ERROR_PARTY_INVITATION_NOT_FOUND);
}

}  // namespace social_rules_test

}  // namespace Korvane::Testing
