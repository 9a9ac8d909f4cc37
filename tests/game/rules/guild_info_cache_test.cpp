/*
 * Checks when the guild cache sends a request, when it answers from memory and when it lets go of
 * a guild. The fixture replaces the network with a sender that stores each callback, so a test
 * decides when and how a request is answered by calling the entry in pending. The indexes in sent
 * and pending match, since both grow together with each request taken.
 */
#include "game/rules/guild_info_cache_manager.h"

#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace guild_info_cache_test {

using namespace Korvane;

// A sender that keeps the requests so that the test answers them; it refuses to send while `offline`.
class GuildInfoCacheTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        GuildInfoCacheManager::SetRequestSender(
            [this](std::int32_t guildId, GuildInfoCacheManager::GuildInfoResponse onResponse) {
                // Returning false tells the manager that nothing went out, and the callback is
                // dropped unanswered.
                if (offline)
                    return false;
                sent.push_back(guildId);
                pending.push_back(std::move(onResponse));
                return true;
            });
        GuildInfoCacheManager::OnSetGuildInfo().AddListener(&CountSet);
        // The counter is static because the listener is a plain function, so it outlives each test
        // and has to be reset here.
        stored = 0;
    }

    static void CountSet(const GuildListEntry&) { ++stored; }

    GuildListEntry Guild(std::int32_t id)
    {
        GuildListEntry guild;
        guild.Id = id;
        guild.GuildName = "Guild " + std::to_string(id);
        return guild;
    }

    bool offline = false;
    std::vector<std::int32_t> sent;
    std::vector<GuildInfoCacheManager::GuildInfoResponse> pending;
    static inline int stored = 0;
};

TEST_F(GuildInfoCacheTest, OneRequestPerGuildAndFreshEntriesAnswerAtOnce)
{
    int first = 0;
    int second = 0;
    GuildInfoCacheManager::LoadOrGetGuildInfoFromCache(7, [&](const GuildListEntry&) { ++first; });
    // A call made while the guild is loading sends nothing, and its callback is not queued: after
    // the answer first is 1 and second stays 0.
    GuildInfoCacheManager::LoadOrGetGuildInfoFromCache(7, [&](const GuildListEntry&) { ++second; });
    ASSERT_EQ(sent, std::vector<std::int32_t>{7});
    pending[0](true, Guild(7));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(stored, 1);

    // At 4.9 s the entry still answers at once. The next step brings its age to 5.05 s, which is
    // too old, so a second request goes out.
    StepFrame(4.9);
    std::string name;
    GuildInfoCacheManager::LoadOrGetGuildInfoFromCache(7, [&](const GuildListEntry& g) { name = g.GuildName; });
    EXPECT_EQ(name, "Guild 7");
    EXPECT_EQ(sent.size(), 1u);
    StepFrame(0.15);
    GuildInfoCacheManager::LoadOrGetGuildInfoFromCache(7, {});
    EXPECT_EQ(sent.size(), 2u);

    // A pushed update refreshes the entry and its time.
    pending[1](false, {});
    GuildListEntry renamed = Guild(7);
    renamed.GuildName = "Renamed";
    GuildInfoCacheManager::SetCache(renamed);
    GuildInfoCacheManager::LoadOrGetGuildInfoFromCache(7, [&](const GuildListEntry& g) { name = g.GuildName; });
    EXPECT_EQ(name, "Renamed");
    EXPECT_EQ(sent.size(), 2u);
}

// A failed answer, and a request that could not be sent at all, release the guild so that the next call asks again.
TEST_F(GuildInfoCacheTest, FailedOrUnsentRequestsReleaseTheGuild)
{
    int called = 0;
    GuildInfoCacheManager::LoadOrGetGuildInfoFromCache(7, [&](const GuildListEntry&) { ++called; });
    pending[0](false, {});
    EXPECT_FALSE(GuildInfoCacheManager::IsLoading(7));
    // A failed answer stores no entry, so nothing is mistaken for a cached guild afterwards.
    EXPECT_EQ(GuildInfoCacheManager::GetCached(7), nullptr);
    GuildInfoCacheManager::LoadOrGetGuildInfoFromCache(7, {});
    EXPECT_EQ(sent.size(), 2u);
    pending[1](false, {});

    offline = true;
    GuildInfoCacheManager::LoadOrGetGuildInfoFromCache(8, [&](const GuildListEntry&) { ++called; });
    EXPECT_FALSE(GuildInfoCacheManager::IsLoading(8));
    offline = false;
    GuildInfoCacheManager::LoadOrGetGuildInfoFromCache(8, [&](const GuildListEntry&) { ++called; });
    ASSERT_EQ(sent.back(), 8);
    pending.back()(true, Guild(8));
    // Just the last request succeeded, so the callbacks of the failed and the unsent one never
    // ran. The set event fired once for the same reason.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(stored, 1);
}

}  // namespace guild_info_cache_test
