/*
 * Checks that guilds and the requests to join them survive being saved and read, and that
 * malformed bytes are refused. The first test goes through the save system and the disk, with a
 * second save system standing for the restart, while the others call GuildSaveData on bytes in
 * memory. The guilds all come from one helper and differ only in id, so a value changed there has
 * to be changed in the checks as well.
 */
#include "services/lanhost/default_game_save_system.h"
#include "services/lanhost/guild_save_data.h"

#include "engine/base/binary.h"
#include "game/character/player_character_data.h"
#include "game/character/save_file_format.h"
#include "game/character/save_files.h"
#include "game/rules/guild_data.h"
#include "save_folder_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace guild_save_test {

using namespace Korvane;
using SaveFolderTest = save_folder_fixture::SaveFolderTest;

// Fills the fields with values that differ from one another, such as level 3 and skill points 2,
// so that two fields swapped in the file would show.
std::shared_ptr<GuildData> Guild(std::int32_t id)
{
    SocialCharacterData leader;
    leader.id = "host";
    leader.characterName = "Host";
    auto guild =
        std::make_shared<GuildData>(id, "Wardens", leader,
                                    std::vector<GuildRoleData>{GuildRoleData{"Leader", true, true, true, 0},
                                                               GuildRoleData{"Quartermaster", true, false, true, 5},
                                                               GuildRoleData{"Recruit", false, false, false, 0}});
    SocialCharacterData guest;
    guest.id = "guest";
    guest.characterName = "Guest";
    // The role is an index into the list above, counted from 0: 1 is "Quartermaster", which the
    // restart test looks up again.
    guild->AddMember(guest, 1);
    guild->guildMessage = "Meet at the pharmacy";
    guild->options = R"({"iconDataId":42})";
    guild->level = 3;
    guild->skillPoint = 2;
    guild->SetSkillLevel(7, 2);
    return guild;
}

TEST_F(SaveFolderTest, GuildsComeBackAfterARestartWithTheirRolesOptionsAndSkills)
{
    PlayerCharacterData host;
    host.SetId("host");
    {
        auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
        saveSystem->OnServerStart();
        saveSystem->SaveGuilds(host, {Guild(4)});
        // Without the wait, the file could be absent merely because its write had not finished.
        saveSystem->WaitForWrites();
        EXPECT_FALSE(std::filesystem::exists(SaveFiles::PathOf(GuildSaveData::FileName("host"))))
            << "not saved before the world loaded";
        StorageItemsMap storages;
        EXPECT_TRUE(saveSystem->LoadGuilds(&host).empty()) << "a first start";
        // From here on the save system accepts saves; the same SaveGuilds call before it wrote
        // nothing.
        saveSystem->LoadWorld(&host, storages);
        SocialCharacterData drifter;
        drifter.id = "drifter";
        drifter.characterName = "Drifter";
        drifter.level = 7;
        // The request to guild 12 goes with it: that guild is not saved.
        saveSystem->SaveGuilds(host, {Guild(4), nullptr, Guild(9)},
                               {{4, drifter}, {12, drifter}, {9, SocialCharacterData{.id = "stray"}}});
    }
    auto restarted = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    std::vector<GuildJoinRequest> requests;
    const std::vector<std::shared_ptr<GuildData>> guilds = restarted->LoadGuilds(&host, &requests);
    // Three requests went in, for guilds 4, 12 and 9. The one for 12 is dropped and the others
    // keep their order.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].guildId, 4);
    EXPECT_EQ(requests[0].requester.characterName, "Drifter");
    EXPECT_EQ(requests[0].requester.level, 7);
    EXPECT_EQ(requests[1].guildId, 9);
    EXPECT_EQ(requests[1].requester.id, "stray");
    // The null entry between guilds 4 and 9 is skipped, so guild 9 comes back at index 1.
    ASSERT_EQ(guilds.size(), 2u);
    const GuildData& guild = *guilds[0];
    EXPECT_EQ(guild.id, 4);
    EXPECT_EQ(guild.guildName, "Wardens");
    EXPECT_EQ(guild.guildMessage, "Meet at the pharmacy");
    EXPECT_EQ(guild.options, R"({"iconDataId":42})");
    EXPECT_EQ(guild.GetRoles().size(), 3u);
    EXPECT_EQ(guild.GetRole(1).roleName, "Quartermaster");
    // Starts as 0, the leader's role, so the 1 expected below can only come from the lookup.
    std::uint8_t role = 0;
    ASSERT_TRUE(guild.TryGetMemberRole("guest", role));
    EXPECT_EQ(role, 1);
    EXPECT_EQ(guild.GetSkillLevel(7), 2);
    EXPECT_EQ(guild.level, 3);
    EXPECT_EQ(guilds[1]->id, 9);
}

TEST(GuildSaveDataTest, AFileOfGuildsAloneReadsAsHavingNoRequests)
{
    Engine::BinaryWriter writer;
    writer.PutInt(1);
    writer.PutInt(1);
    // Nothing is written after the guild, so the reader must take the end of the data here as an
    // empty list of requests, not as a file cut short.
    Guild(3)->Serialize(writer);
    const GuildSaveData::Saved saved = GuildSaveData::Deserialize(SaveFileFormat::Seal(writer.Data()));
    ASSERT_EQ(saved.guilds.size(), 1u);
    EXPECT_EQ(saved.guilds[0]->guildName, "Wardens");
    EXPECT_TRUE(saved.requests.empty());
}

TEST(GuildSaveDataTest, BytesThatAreNoGuildFileAreRefused)
{
    const std::vector<std::uint8_t> good = GuildSaveData::Serialize({Guild(2)}, {{2, {.id = "drifter"}}});
    // The unchanged bytes have to read well first; the cut and the lengthened variants below then
    // fail because of their change alone.
    EXPECT_EQ(GuildSaveData::Deserialize(good).guilds.size(), 1u);
    Engine::BinaryWriter huge;
    huge.PutInt(1);
    huge.PutInt(1'000'000'000);
    // Reading must use up the bytes exactly: three missing at the end or one too many is refused.
    // The last two entries are written by Serialize without complaint, so it is the reader that
    // turns down contents such as a guild of id 0.
    const std::vector<std::vector<std::uint8_t>> bad{
        {},
        std::vector<std::uint8_t>(good.begin(), good.end() - 3),
        [&] {
            // Works on a copy, since the lambda holds `good` by reference.
            std::vector<std::uint8_t> longer = good;
            longer.push_back(0);
            return longer;
        }(),
        huge.TakeData(),
        GuildSaveData::Serialize({Guild(0)}),
        GuildSaveData::Serialize({Guild(2)}, {{2, {.id = ""}}}),
    };
    // Counts by index so that a failure can name its entry; 0 is the empty input.
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_THROW(GuildSaveData::Deserialize(bad[i]), Engine::ReadError) << i;
}

}  // namespace guild_save_test
