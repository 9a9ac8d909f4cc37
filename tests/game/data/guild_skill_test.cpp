/*
 * Tests when a guild skill may be levelled up or used, and how its values follow the level.
 * Levelling is checked first with the guild's points passed in, then with the points read from the
 * guild record held by the server handlers in GameInstance. Use depends on the level and on
 * cool-down records kept on the member.
 */
#include "data_fixtures.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/data/skills/guild_skill.h"
#include "game/network/server/default_server_guild_handlers.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_system_setting.h"

#include <gtest/gtest.h>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;

using GuildSkillTest = DataTest;

TEST_F(GuildSkillTest, LevellingNeedsAGuildPointAndRoomBelowTheMaximum)
{
    Engine::Ref<GuildSkill> skill = Make<GuildSkill>("supply_runs");
    PlayerCharacterData member;
    EXPECT_FALSE(skill->CanLevelUp(&member, 0, 0));
    // The arguments after the member are the current level and the guild's points. A new skill has
    // a maximum level of 1, so level 0 with one point passes and level 1 with one point does not.
    EXPECT_TRUE(skill->CanLevelUp(&member, 0, 1));
    EXPECT_FALSE(skill->CanLevelUp(&member, 1, 1));
    // Absent points are refused just as 0 points are.
    EXPECT_FALSE(skill->CanLevelUp(&member, 0, std::nullopt));
    EXPECT_FALSE(skill->CanLevelUp(nullptr, 0, 5));
}

TEST_F(GuildSkillTest, LevellingReadsTheServersRecordOfTheMembersGuild)
{
    Engine::Ref<GuildSkill> skill = Make<GuildSkill>("supply_runs");
    PlayerCharacterData member;
    member.SetGuildId(5);
    // From here one missing condition is supplied at a time, so each refusal has a single cause:
    // no handlers, no guild record, then no point.
    EXPECT_FALSE(skill->CanLevelUp(&member, 0)) << "no guild handlers: not the server";

    Engine::SceneObject& services = Engine::CreateObject("services");
    auto& guilds = services.AddComponent<DefaultServerGuildHandlers>();
    GameInstance::SetServerGuildHandlers(Engine::Ref<IServerGuildHandlers>(guilds, guilds));
    EXPECT_FALSE(skill->CanLevelUp(&member, 0)) << "the guild is unknown";
    auto guild = std::make_shared<GuildData>(5, "Wolves", "lead", SocialSystemSetting::DefaultGuildMemberRoles());
    // The handlers share this record with the test, so the point granted through the local pointer
    // below is seen by CanLevelUp().
    guilds.SetGuild(5, guild);
    EXPECT_FALSE(skill->CanLevelUp(&member, 0)) << "no skill point";
    guild->skillPoint = 1;
    EXPECT_TRUE(skill->CanLevelUp(&member, 0));
    EXPECT_FALSE(skill->CanLevelUp(&member, 1)) << "at the maximum";
    // Guild 6 has no record, so the point held by guild 5 must not count for this member.
    member.SetGuildId(6);
    EXPECT_FALSE(skill->CanLevelUp(&member, 0));
    guilds.ClearGuild();
    // The handlers are held statically and would otherwise stay registered for tests that run
    // later in the same process.
    GameInstance::SetServerGuildHandlers({});
}

TEST_F(GuildSkillTest, UseWaitsForItsOwnCoolDown)
{
    Engine::Ref<GuildSkill> skill = Make<GuildSkill>("rally");
    PlayerCharacterData member;
    EXPECT_TRUE(skill->CanUse(&member, 1));
    EXPECT_FALSE(skill->CanUse(&member, 0));
    EXPECT_FALSE(skill->CanUse(nullptr, 1));

    CharacterSkillUsage usage = CharacterSkillUsage::Create(SkillUsageType::GuildSkill, skill->DataId());
    usage.coolDownRemainsDuration = 0.5f;
    member.SkillUsages().Add(usage);
    EXPECT_FALSE(skill->CanUse(&member, 1));
    usage.coolDownRemainsDuration = 0;
    // Changing the local record does not alter the member's list, so it has to be written back by
    // index.
    member.SkillUsages().Set(0, usage);
    EXPECT_TRUE(skill->CanUse(&member, 1));

    // A character skill's usage under the same data id is another record.
    usage.type = SkillUsageType::Skill;
    usage.coolDownRemainsDuration = 9;
    member.SkillUsages().Set(0, usage);
    EXPECT_TRUE(skill->CanUse(&member, 1));
}

TEST_F(GuildSkillTest, ValuesAreReadAtTheLevel)
{
    Engine::Ref<GuildSkill> skill = Make<GuildSkill>("recruiting");
    skill->increaseMaxMember = {2, 1, {}};
    skill->increaseExpGainPercentage = {5, 2.5f, {}};
    skill->decreaseExpLostPercentage = {10, 0, {}};
    skill->coolDownDuration = {-5, 1, {}};
    // Values grow from level 1, as base + growth * (level - 1): 2 + 1 * 2 = 4 members and 5 + 2.5
    // * 2 = 10 percent at level 3.
    EXPECT_EQ(skill->GetIncreaseMaxMember(3), 4);
    EXPECT_FLOAT_EQ(skill->GetIncreaseExpGainPercentage(3), 10);
    EXPECT_FLOAT_EQ(skill->GetDecreaseExpLostPercentage(3), 10);
    // At level 1 the duration would be -5 and is held at 0; at level 9 it is -5 + 1 * 8 = 3.
    EXPECT_EQ(skill->GetCoolDownDuration(1), 0);
    EXPECT_FLOAT_EQ(skill->GetCoolDownDuration(9), 3);
    EXPECT_TRUE(skill->IsActive());
    skill->skillType = GuildSkillType::Passive;
    EXPECT_TRUE(skill->IsPassive());
}

}  // namespace
