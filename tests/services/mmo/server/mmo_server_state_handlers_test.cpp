#include "services/mmo/server/mmo_server_state_handlers.h"

#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/rules/guild_data.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace Korvane::MMO {
namespace {

class MMOServerGuildHandlersTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        guilds = Engine::RefTo(Engine::CreateObject("guilds").AddComponent<MMOServerGuildHandlers>());
        guilds->ClearGuild();
    }
    void Seconds(double seconds)
    {
        for (double passed = 0; passed < seconds - 1e-9; passed += 0.1)
            StepFrame(0.1);
    }
    Engine::Ref<MMOServerGuildHandlers> guilds;
};

TEST_F(MMOServerGuildHandlersTest, OnlyTheLatestAppendEndsAnInvitation)
{
    EXPECT_EQ(MMOServerGuildHandlers::GetGuildInvitationId(-5, "x"), "-5_x");
    guilds->AppendGuildInvitation(12, "c1");
    EXPECT_TRUE(guilds->HasGuildInvitation(12, "c1"));
    Seconds(6);
    guilds->AppendGuildInvitation(12, "c1");  // renewed: the first timer no longer ends it
    Seconds(4.5);
    EXPECT_TRUE(guilds->HasGuildInvitation(12, "c1"));
    Seconds(6);
    EXPECT_FALSE(guilds->HasGuildInvitation(12, "c1"));

    // Cleared, then appended again: the timer from before the clear leaves the new one alone.
    guilds->AppendGuildInvitation(3, "c2");
    Seconds(5);
    guilds->ClearGuild();
    EXPECT_FALSE(guilds->HasGuildInvitation(3, "c2"));
    guilds->AppendGuildInvitation(3, "c2");
    Seconds(6);
    EXPECT_TRUE(guilds->HasGuildInvitation(3, "c2"));
    Seconds(5);
    EXPECT_FALSE(guilds->HasGuildInvitation(3, "c2"));
}

TEST_F(MMOServerGuildHandlersTest, AnEmptyRecordLeavesTheTableAndTablesAreShared)
{
    auto guild = std::make_shared<GuildData>();
    guilds->SetGuild(7, guild);
    guilds->SetGuild(7, nullptr);
    std::shared_ptr<GuildData> found;
    ASSERT_TRUE(guilds->TryGetGuild(7, found));
    EXPECT_EQ(found, guild);
    auto& other = Engine::CreateObject("other").AddComponent<MMOServerGuildHandlers>();
    EXPECT_EQ(other.GuildsCount(), 1u);
    other.RemoveGuild(7);
    EXPECT_FALSE(guilds->ContainsGuild(7));
    EXPECT_FALSE(guilds->TryGetGuild(8, found));
}

}  // namespace
}  // namespace Korvane::MMO
