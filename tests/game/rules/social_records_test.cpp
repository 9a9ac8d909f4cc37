/*
 * Tests the party and guild records, the member summaries inside them and the settings they draw
 * on. The tests change a record through its own methods and read the result back, covering
 * membership, roles, guild experience and skill bonuses. Another group sends records through a
 * binary writer and reader to see which fields travel. The fixture installs a social setting in
 * the game instance before any record is used.
 */
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/character/unlockable_content.h"
#include "game/data/items/usable_items.h"
#include "game/data/skills/guild_skill.h"
#include "game/instance/exp_table.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"
#include "game/rules/social_system_setting.h"
#include "rules_fixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace social_records_test {

using namespace Korvane;

// Gives every member a non-zero guild id and HP, so a test can tell whether these fields were
// kept, overwritten or left out.
SocialCharacterData Member(const std::string& id, int32_t level = 1)
{
    SocialCharacterData member;
    member.id = id;
    member.userId = "user-" + id;
    member.characterName = "name-" + id;
    member.level = level;
    member.guildId = 4;
    member.currentHp = 50;
    return member;
}

// Reduces a member list to its ids, in the same order, so tests can compare order and content at
// once.
std::vector<std::string> Ids(const std::vector<SocialCharacterData>& members)
{
    std::vector<std::string> ids;
    for (const SocialCharacterData& member : members)
        ids.push_back(member.id);
    return ids;
}

// Writes a record and reads it into a default-built one. The AtEnd check catches a field that is
// written but not read, even if the test never compares that field.
template <class Record>
Record RoundTrip(const Record& record)
{
    Engine::BinaryWriter writer;
    record.Serialize(writer);
    Engine::BinaryReader reader(writer.Data());
    Record back;
    back.Deserialize(reader);
    EXPECT_TRUE(reader.AtEnd());
    return back;
}

class SocialRecords : public Testing::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        instance->socialSystemSetting = Make<SocialSystemSetting>("social");
    }
};

TEST_F(SocialRecords, AddingAgainTakesOnlyNameClassAndLevelAndUpdatesNeedAMember)
{
    // The constructor makes "a" both leader and member; party id 7 matters for the messages
    // further down.
    PartyData party(7, true, false, "a");
    party.AddMember(Member("b", 3));
    SocialCharacterData again = Member("b", 9);
    again.characterName = "renamed";
    again.userId = "other";
    again.currentHp = 1;
    again.guildId = 0;
    // The id is already present, so no second member appears: name and level are taken over, while
    // user id, HP and guild id keep their first values.
    party.AddMember(again);
    const SocialCharacterData& stored = party.GetMember("b");
    EXPECT_EQ(stored.level, 9);
    EXPECT_EQ(stored.characterName, "renamed");
    EXPECT_EQ(stored.userId, "user-b");
    EXPECT_EQ(stored.currentHp, 50);
    EXPECT_EQ(stored.guildId, 4);

    // Updating an unknown id does not add it, and an outsider cannot be made leader, so "a" stays.
    party.UpdateMember(Member("stranger"));
    EXPECT_FALSE(party.IsMember("stranger"));
    party.SetLeader("stranger");
    EXPECT_EQ(party.leaderId, "a");

    UpdateSocialMemberMessage message;
    message.type = UpdateSocialMemberMessage::UpdateType::Add;
    // The message is meant for group 8 and the party is 7, so it returns false and changes
    // nothing. With id 7 the same message adds the member.
    message.socialId = 8;
    message.character = Member("c");
    EXPECT_FALSE(party.UpdateSocialGroupMember(message));
    EXPECT_FALSE(party.IsMember("c"));
    message.socialId = 7;
    EXPECT_TRUE(party.UpdateSocialGroupMember(message));
    EXPECT_TRUE(party.IsMember("c"));
    message.type = UpdateSocialMemberMessage::UpdateType::Remove;
    EXPECT_TRUE(party.UpdateSocialGroupMember(message));
    EXPECT_FALSE(party.IsMember("c"));
}

TEST_F(SocialRecords, SummariesFromRecordsAndHandlesAndAPartyBuiltFromALeaderSummary)
{
    PlayerCharacterData record;
    record.SetId("c1");
    record.SetCharacterName("Mara");
    record.SetLevel(12);
    record.SetGuildId(3);
    record.SetGuildRole(2);
    record.SetCurrentHp(80);
    SocialCharacterData summary = SocialCharacterData::Create(record);
    EXPECT_EQ(summary.id, "c1");
    EXPECT_EQ(summary.userId, "");
    EXPECT_EQ(summary.guildRole, 2);
    EXPECT_EQ(summary.currentHp, 80);
    EXPECT_EQ(summary.maxHp, 0);
    EXPECT_FALSE(summary.isUserHandle);

    UserHandleData handle{"u9", "Handle", 4, 0, 1, 2, 3};
    SocialCharacterData fromHandle = SocialCharacterData::Create(handle);
    EXPECT_EQ(fromHandle.userId, "u9");
    EXPECT_EQ(fromHandle.characterName, "Handle");
    EXPECT_TRUE(fromHandle.isUserHandle);

    // A leader summary passes on its name and level only as far as the group needs them: the HP of
    // 80 and guild id 3 seen above arrive as 0.
    PartyData party(1, false, true, summary);
    const SocialCharacterData& leader = party.GetLeader();
    EXPECT_EQ(leader.characterName, "Mara");
    EXPECT_EQ(leader.level, 12);
    EXPECT_EQ(leader.currentHp, 0);
    EXPECT_EQ(leader.guildId, 0);
}

TEST_F(SocialRecords, SortedMembersPutTheLeaderFirstThenOnlineThenOfflineAndSurviveALostLeader)
{
    // Members are added with offline and online ids mixed, so the sorted result cannot come from
    // insertion order alone. Within the online and offline groups that order is kept.
    PartyData party(1, false, false, "lead");
    for (const char* id : {"off1", "on1", "off2", "on2"})
        party.AddMember(Member(id));
    const std::set<std::string> online{"on1", "on2", "lead"};
    auto isOnline = [&online](const std::string& id) { return online.contains(id); };
    std::vector<SocialCharacterData> sorted;
    party.GetSortedMembers(sorted, isOnline);
    EXPECT_EQ(Ids(sorted), (std::vector<std::string>{"lead", "on1", "on2", "off1", "off2"}));

    party.RemoveMember("lead");
    // The list still holds five members from the call before. The result has four, so the method
    // empties its output first, and a missing leader leaves no gap at the front.
    party.GetSortedMembers(sorted, isOnline);
    EXPECT_EQ(Ids(sorted), (std::vector<std::string>{"on1", "on2", "off1", "off2"}));
    party.ClearMembers();
    party.GetSortedMembers(sorted, isOnline);
    EXPECT_TRUE(sorted.empty());

    GuildData guild(2, "Crows", "lead", SocialSystemSetting::DefaultGuildMemberRoles());
    // Role 3 is given outright here. The next member is added without one and gets 5, the lowest
    // of the six default roles.
    guild.AddMember(Member("off1"), 3);
    guild.AddMember(Member("on1"));
    std::vector<uint8_t> roles;
    // The roles list runs parallel to the members: entry i is the role of sorted[i].
    guild.GetSortedMembers(sorted, roles, isOnline);
    EXPECT_EQ(Ids(sorted), (std::vector<std::string>{"lead", "on1", "off1"}));
    EXPECT_EQ(roles, (std::vector<uint8_t>{0, 5, 3}));
    guild.RemoveMember("lead");
    guild.GetSortedMembers(sorted, roles, isOnline);
    EXPECT_EQ(Ids(sorted), (std::vector<std::string>{"on1", "off1"}));
    EXPECT_EQ(roles, (std::vector<uint8_t>{5, 3}));
}

TEST_F(SocialRecords, GuildRolesKeepRoleZeroForTheLeaderAndFallBackToTheLowestRole)
{
    GuildData guild(2, "Crows", "lead", SocialSystemSetting::DefaultGuildMemberRoles());
    EXPECT_EQ(guild.GetMemberRole("lead"), 0);
    guild.AddMember(Member("m"));
    EXPECT_EQ(guild.GetMemberRole("m"), 5);
    // Role 0 belongs to the leader, so giving it to another member has no effect.
    guild.SetMemberRole("m", 0);
    EXPECT_EQ(guild.GetMemberRole("m"), 5);
    // There are only six roles, and 40 does not move the leader away from 0. The leader may still
    // be given a valid lower role, as the 2 below shows.
    guild.SetMemberRole("lead", 40);
    EXPECT_EQ(guild.GetMemberRole("lead"), 0);
    guild.SetMemberRole("lead", 2);
    EXPECT_EQ(guild.GetMemberRole("lead"), 2);
    guild.SetMemberRole("stranger", 1);
    EXPECT_FALSE(guild.memberRoles.contains("stranger"));

    // The new leader rises to role 0, and the former one drops to the lowest role, 5, rather than
    // keeping the 2 set above.
    guild.SetLeader("m");
    EXPECT_EQ(guild.leaderId, "m");
    EXPECT_EQ(guild.GetMemberRole("m"), 0);
    EXPECT_EQ(guild.GetMemberRole("lead"), 5);
    EXPECT_TRUE(guild.CanKick("m"));
    EXPECT_FALSE(guild.CanKick("lead"));

    // With a single role in the list, ordinary members get index 1, past its end. GetRole answers
    // with a built-in "Member" role that cannot invite, so role 0 is not handed out by default.
    GuildData single(3, "Solo", "lead", {GuildRoleData{"Boss", true, true, true, 10}});
    single.AddMember(Member("m"));
    EXPECT_EQ(single.GetMemberRole("m"), 1);
    EXPECT_EQ(single.GetRole(1).roleName, "Member");
    EXPECT_FALSE(single.CanInvite("m"));
    EXPECT_EQ(single.ShareExpPercentage("lead"), 10);
    // A guild without any roles still answers for role 0, with a built-in "Master".
    EXPECT_EQ(GuildData().GetRole(0).roleName, "Master");
}

TEST_F(SocialRecords, GuildExpLevelsUpAlongTheTableAndAShortSkillPointTableGivesOne)
{
    const std::vector<int32_t> expTree{100, 200};
    const std::vector<int32_t> skillPoints{2, 3};
    GuildData guild;
    // Level 1 costs 100 and level 2 costs 200, so 350 reaches level 3 with 50 left over, and the
    // points are 2 + 3 = 5.
    EXPECT_TRUE(guild.IncreaseGuildExp(&expTree, &skillPoints, 350));
    EXPECT_EQ(guild.level, 3);
    EXPECT_EQ(guild.exp, 50);
    EXPECT_EQ(guild.skillPoint, 5);
    // The table has no cost for level 3, so the 40 simply adds to the 50 and the call returns
    // false: it reports a level gained, not exp gained.
    EXPECT_FALSE(guild.IncreaseGuildExp(&expTree, &skillPoints, 40));
    EXPECT_EQ(guild.level, 3);
    EXPECT_EQ(guild.exp, 90);

    const std::vector<int32_t> shortPoints{2};
    GuildData other;
    // 300 pays for both levels exactly. The first gives 2 points and the second, beyond the short
    // table, gives 1, for a total of 3.
    EXPECT_TRUE(other.IncreaseGuildExp(&expTree, &shortPoints, 300));
    EXPECT_EQ(other.level, 3);
    EXPECT_EQ(other.skillPoint, 3);
    EXPECT_EQ(GuildData::GetIncreaseSkillPoint(&shortPoints, 5), 1);
    EXPECT_EQ(GuildData::GetIncreaseSkillPoint(nullptr, 1), 1);

    // A cost of 0 ends levelling instead of granting a free level. All 500 exp stay with the guild
    // at level 1, although the next cost is only 10.
    const std::vector<int32_t> zeroTree{0, 10};
    GuildData stuck;
    EXPECT_FALSE(stuck.IncreaseGuildExp(&zeroTree, nullptr, 500));
    EXPECT_EQ(stuck.level, 1);
    EXPECT_EQ(stuck.exp, 500);
    EXPECT_FALSE(stuck.IncreaseGuildExp(nullptr, nullptr, 1));
}

TEST_F(SocialRecords, GuildSkillBonusesAreRecomputedOnTheNextReadAfterALevelChange)
{
    auto recruiting = Make<GuildSkill>("recruiting");
    // One entry for each skill level, added up: level 1 gives 2 more members and level 2 gives 2 +
    // 3 = 5.
    recruiting->increaseMaxMember = {2, 3};
    recruiting->maxLevel = 2;
    std::vector<Engine::Ref<GuildSkill>> skills{recruiting};
    GameInstance::AddGuildSkills(skills);

    GuildData guild;
    // This read happens before any skill is learned and fills the cached bonuses, so the 52 below
    // shows that a level change makes them be computed again.
    EXPECT_EQ(guild.MaxMember(), 50);
    guild.AddSkillLevel(recruiting->DataId());
    EXPECT_EQ(guild.skillPoint, -1);
    EXPECT_EQ(guild.MaxMember(), 52);
    EXPECT_FALSE(guild.IsSkillReachedMaxLevel(recruiting->DataId()));
    guild.SetSkillLevel(recruiting->DataId(), 2);
    EXPECT_EQ(guild.IncreaseMaxMember(), 5);
    EXPECT_TRUE(guild.IsSkillReachedMaxLevel(recruiting->DataId()));
    // An id that belongs to no guild skill counts as not at its maximum.
    EXPECT_FALSE(guild.IsSkillReachedMaxLevel(12345));

    // A client copy read again from the wire drops the bonuses of the levels it held before.
    GuildData unskilled;
    Engine::BinaryWriter writer;
    unskilled.Serialize(writer);
    Engine::BinaryReader reader(writer.Data());
    guild.Deserialize(reader);
    EXPECT_EQ(guild.IncreaseMaxMember(), 0);
}

TEST_F(SocialRecords, WireFormsCarryEverythingButTheCachedBonuses)
{
    GuildData guild(2, "Crows", "lead", SocialSystemSetting::DefaultGuildMemberRoles());
    guild.AddMember(Member("m", 4), 2);
    guild.level = 3;
    // Negative exp and the negative skill id below check that signs survive the trip.
    guild.exp = -5;
    // Larger than 32 bits can hold, so a narrower wire field would change it.
    guild.softCurrency = 5'000'000'000;
    guild.options = "{}";
    guild.autoAcceptRequests = true;
    guild.skillLevels = {{11, 2}, {-3, 1}};
    guild.guildMessage2 = "second";
    GuildData back = RoundTrip(guild);
    EXPECT_EQ(back.members, guild.members);
    EXPECT_EQ(back.leaderId, "lead");
    EXPECT_EQ(back.roles, guild.roles);
    EXPECT_EQ(back.memberRoles, guild.memberRoles);
    EXPECT_EQ(back.skillLevels, guild.skillLevels);
    EXPECT_EQ(back.softCurrency, guild.softCurrency);
    EXPECT_EQ(back.exp, -5);
    EXPECT_EQ(back.guildMessage2, "second");
    EXPECT_TRUE(back.autoAcceptRequests);
    // The bonuses are not computed while reading; the flag stays false until something asks for
    // them.
    EXPECT_FALSE(back.IsCached);

    PartyData party(9, true, false, "lead");
    party.AddMember(Member("m"));
    PartyData partyBack = RoundTrip(party);
    EXPECT_EQ(partyBack.members, party.members);
    EXPECT_TRUE(partyBack.shareExp);
    EXPECT_FALSE(partyBack.shareItem);

    SocialCharacterData full = Member("x");
    full.maxHp = 99;
    Engine::BinaryWriter writer;
    // HP and MP are left out of this form, so the reader's copy stays at 0 although the sender had
    // 50. Writer and reader must use the matching pair of methods or the fields shift.
    full.SerializeWithoutHpMp(writer);
    Engine::BinaryReader reader(writer.Data());
    SocialCharacterData partial;
    partial.DeserializeWithoutHpMp(reader);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(partial.currentHp, 0);
    EXPECT_EQ(partial.userId, full.userId);

    // A removal needs no more than the id to find its member, so the user id does not travel and
    // comes back empty.
    UpdateSocialMemberMessage removal;
    removal.type = UpdateSocialMemberMessage::UpdateType::Remove;
    removal.socialId = 3;
    removal.character = Member("gone");
    UpdateSocialMemberMessage removalBack = RoundTrip(removal);
    EXPECT_EQ(removalBack.character.id, "gone");
    EXPECT_EQ(removalBack.character.userId, "");

    GuildInvitationData invitation{"a", "Al", 3, 4, "Crows", 2};
    EXPECT_EQ(RoundTrip(invitation), invitation);
    PartyInvitationData partyInvitation{"a", "Al", 3, 4, true, false};
    EXPECT_EQ(RoundTrip(partyInvitation), partyInvitation);
}

TEST_F(SocialRecords, SettingsBuildTheirCostTablesOnceAndMigrateTheOlderExpList)
{
    auto setting = Make<SocialSystemSetting>("settings");
    ASSERT_EQ(setting->GuildMemberRoles().size(), 6u);
    EXPECT_EQ(setting->GuildMemberRoles()[0], (GuildRoleData{"Master", true, true, true, 0}));
    EXPECT_EQ(setting->GuildMemberRoles()[5].roleName, "Member 5");
    auto ammo = Make<AmmoItem>("ammo");
    // Entries for the same item are summed, 2 + 3 = 5, and the entry without an item is dropped.
    setting->createGuildRequireItems = {{ammo, 1, 2}, {ammo, 1, 3}, {{}, 1, 4}};
    EXPECT_EQ(setting->CreateGuildRequireItems().at(ammo), 5);
    // The table was built by the read above and is kept, so emptying its source list no longer
    // changes it. Edits to the list must come before the first read.
    setting->createGuildRequireItems.clear();
    EXPECT_EQ(setting->CreateGuildRequireItems().size(), 1u);

    EXPECT_EQ(setting->GuildExpTree(), nullptr);
    // Filling the older list is not enough by itself: GuildExpTree returns null until Migrate
    // turns that list into a table. Skill points have no such list here and stay null.
    setting->guildExpTree = {10, 20};
    setting->Migrate();
    ASSERT_NE(setting->GuildExpTree(), nullptr);
    EXPECT_EQ(*setting->GuildExpTree(), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(setting->GuildSkillPoints(), nullptr);
}

}  // namespace social_records_test
