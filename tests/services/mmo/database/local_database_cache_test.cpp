/*
 * Pins down the behaviour callers can rely on from LocalDatabaseCache, with a fresh cache in each
 * test so that no state carries over. Operations return a result read at once through Get(): a
 * bool for changes, or a HasValue and Value pair for lookups. The single-threaded tests cover key
 * comparison, shared objects against copies, and which fields a whole-record store keeps. The last
 * test runs mixed calls from several threads, has each thread keep its own tally, and compares the
 * tallies with the cache after the threads are joined.
 */
#include "services/mmo/database/local_database_cache.h"

#include "game/character/building_save_data.h"
#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/character/storage_ids.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"
#include "game/rules/social_character_data.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Korvane {
namespace {

// Returns a fresh object on each call, so a test can tell by pointer whether the cache kept this
// instance or another one with the same id.
SharedPlayerCharacter Character(const std::string& id, std::int32_t partyId = 0)
{
    auto character = std::make_shared<PlayerCharacterData>();
    character->SetId(id);
    character->SetPartyId(partyId);
    return character;
}

SharedBuilding Building(const std::string& id)
{
    auto building = std::make_shared<BuildingSaveData>();
    building->SetId(id);
    return building;
}

SocialCharacterData Social(const std::string& id, std::int32_t level)
{
    SocialCharacterData social;
    social.id = id;
    social.level = level;
    return social;
}

TEST(LocalDatabaseCache, NameSetsIgnoreLetterCaseAndUserIdsDoNot)
{
    LocalDatabaseCache cache;
    // Add answers true when the name was new and false when an equal one was present, so the bool
    // doubles as the uniqueness check.
    EXPECT_TRUE(cache.AddCharacterName("Élodie").Get());
    EXPECT_FALSE(cache.AddCharacterName("éLODIE").Get());
    EXPECT_TRUE(cache.ContainsCharacterName("ÉLODIE").Get());
    EXPECT_FALSE(cache.ContainsGuildName("élodie").Get()) << "each name set is its own";
    EXPECT_TRUE(cache.RemoveCharacterName("élodie").Get());
    EXPECT_FALSE(cache.ContainsCharacterName("Élodie").Get());
    // Letter by letter: no letter stands for two, and bytes that are no text are compared as they are.
    EXPECT_TRUE(cache.AddGuildName("Straße").Get());
    // Full case folding would turn ß into "ss" and make this a duplicate of "Straße". The true
    // result shows that both names live side by side, while in the next check ß matches itself as
    // the other letters fold.
    EXPECT_TRUE(cache.AddGuildName("STRASSE").Get());
    EXPECT_TRUE(cache.ContainsGuildName("STRAßE").Get());
    // The byte 0xff never occurs in valid UTF-8. If bad bytes were all mapped to one replacement
    // character, "ab\xff" and "ab\xfe" would become the same name. The letters around such a byte
    // still ignore case.
    EXPECT_TRUE(cache.AddUsername("ab\xff").Get());
    EXPECT_FALSE(cache.ContainsUsername("ab\xfe").Get());
    EXPECT_TRUE(cache.ContainsUsername("AB\xff").Get());

    EXPECT_TRUE(cache.SetUserSoftCurrency("User1", 10).Get());
    // Set returns true for an overwrite as well as for a first store, and the later amount
    // replaces the earlier one: 25, not 35.
    EXPECT_TRUE(cache.SetUserSoftCurrency("User1", 25).Get());
    EXPECT_FALSE(cache.GetUserSoftCurrency("user1").Get().HasValue);
    EXPECT_FALSE(cache.GetUserHardCurrency("User1").Get().HasValue) << "each currency is its own table";
    EXPECT_EQ(cache.GetUserSoftCurrency("User1").Get().Value, 25);
    EXPECT_TRUE(cache.RemoveUserSoftCurrency("User1").Get());
    EXPECT_FALSE(cache.RemoveUserSoftCurrency("User1").Get());
    // A miss carries the value 0, which a stored balance could also be, so callers have to look at
    // HasValue to tell the two apart.
    const DatabaseCacheResult<std::int64_t> miss = cache.GetUserSoftCurrency("User1").Get();
    EXPECT_FALSE(miss.HasValue);
    EXPECT_EQ(miss.Value, 0);

    EXPECT_TRUE(cache.SetUserAccessToken("u", "token").Get());
    EXPECT_EQ(cache.GetUserAccessToken("u").Get().Value, "token");
    EXPECT_FALSE(cache.GetUserAccessToken("U").Get().HasValue);
}

TEST(LocalDatabaseCache, CharacterStoresKeepTheCachedPartyAndGuild)
{
    LocalDatabaseCache cache;
    SharedPlayerCharacter first = Character("c1", 3);
    first->SetGuildId(8);
    first->SetGuildRole(2);
    EXPECT_TRUE(cache.SetPlayerCharacter(first).Get());
    EXPECT_EQ(first->PartyId(), 3) << "a record not cached yet is stored unchanged";

    // Party 99 differs from the cached 3 on purpose, and the guild fields are left unset. After
    // the store, party 3, guild 8 and role 2 come from the cache, while level 12 comes from the
    // new record.
    SharedPlayerCharacter second = Character("c1", 99);
    second->SetLevel(12);
    EXPECT_TRUE(cache.SetPlayerCharacter(second).Get());
    EXPECT_EQ(second->PartyId(), 3) << "the given record carries the cached values afterwards";
    EXPECT_EQ(second->GuildId(), 8);
    EXPECT_EQ(second->GuildRole(), 2);
    SharedPlayerCharacter cached = cache.GetPlayerCharacter("c1").Get().Value;
    EXPECT_EQ(cached.get(), second.get()) << "the cache shares the object";
    EXPECT_EQ(cached->Level(), 12);

    EXPECT_FALSE(cache.SetPlayerCharacterGuildIdAndRole("nobody", 5, 1).Get());
    EXPECT_FALSE(cache.GetPlayerCharacter("nobody").Get().HasValue);
    // The dedicated setter is the way to change membership. It edits the cached object in place,
    // which is why the pointer fetched earlier shows guild 5 and role 1 without another lookup.
    EXPECT_TRUE(cache.SetPlayerCharacterGuildIdAndRole("c1", 5, 1).Get());
    EXPECT_EQ(cached->GuildId(), 5);
    EXPECT_EQ(cached->GuildRole(), 1);
    EXPECT_EQ(cached->PartyId(), 3);
    // Here the given record and the cached entry are one object, so carrying the kept fields over
    // must also work when source and target are the same.
    EXPECT_TRUE(cache.SetPlayerCharacter(cached).Get()) << "storing the cached object itself";
    EXPECT_EQ(cached->GuildId(), 5);

    cached->SetLevel(40);
    EXPECT_EQ(cache.GetPlayerCharacter("c1").Get().Value->Level(), 40) << "changing a shared record changes the entry";
}

TEST(LocalDatabaseCache, SocialSummariesAreCopies)
{
    LocalDatabaseCache cache;
    SocialCharacterData social = Social("s1", 4);
    social.partyId = 6;
    cache.SetSocialCharacter(social);
    SocialCharacterData update = Social("s1", 9);
    update.partyId = 77;
    // The cached party wins here too, as with player characters, but it is not written back to the
    // argument: the caller still sees 77 while the cache holds 6.
    EXPECT_TRUE(cache.SetSocialCharacter(update).Get());
    EXPECT_EQ(update.partyId, 77) << "the caller's copy stays as it was";
    SocialCharacterData read = cache.GetSocialCharacter("s1").Get().Value;
    EXPECT_EQ(read.partyId, 6);
    EXPECT_EQ(read.level, 9);

    // Unlike a player character, a summary that was read is detached, so changing it needs a store
    // or a setter to reach the cache.
    read.level = 100;
    EXPECT_EQ(cache.GetSocialCharacter("s1").Get().Value.level, 9);
    EXPECT_TRUE(cache.SetSocialCharacterPartyId("s1", 12).Get());
    EXPECT_EQ(cache.GetSocialCharacter("s1").Get().Value.partyId, 12);
    EXPECT_EQ(cache.GetSocialCharacter("s1").Get().Value.level, 9);
    EXPECT_FALSE(cache.SetSocialCharacterGuildId("s2", 1).Get());
}

TEST(LocalDatabaseCache, BuildingsLiveInOneTablePerChannelAndMap)
{
    LocalDatabaseCache cache;
    EXPECT_FALSE(cache.GetBuildings("c1", "m").Get().HasValue);
    EXPECT_FALSE(cache.RemoveBuilding("c1", "m", "b").Get());
    // Storing an empty collection still creates the table. That keeps "known to have no buildings"
    // (a hit with an empty list) apart from "not cached" (a miss).
    EXPECT_TRUE(cache.SetBuildings("c1", "m", {}).Get());
    EXPECT_TRUE(cache.GetBuildings("c1", "m").Get().HasValue);
    EXPECT_TRUE(cache.GetBuildings("c1", "m").Get().Value.empty());

    cache.SetBuildings("c1", "m", {Building("b1"), Building("b2")});
    cache.SetBuildings("c1", "m", {Building("b3")});
    EXPECT_EQ(cache.GetBuildings("c1", "m").Get().Value.size(), 3u) << "a collection merges into the table";
    // An id already in the table replaces its entry instead of adding one: b1, b2 and b3 stay
    // three, and b1 now points to the new object.
    SharedBuilding replacement = Building("b1");
    cache.SetBuildings("c1", "m", {replacement});
    EXPECT_EQ(cache.GetBuildings("c1", "m").Get().Value.size(), 3u);
    EXPECT_EQ(cache.GetBuilding("c1", "m", "b1").Get().Value.get(), replacement.get());

    EXPECT_FALSE(cache.GetBuildings("c2", "m").Get().HasValue) << "the same map on another channel";
    // Names joined with an underscore must not meet: ("a_b", "c") and ("a", "b_c").
    cache.SetBuilding("a_b", "c", Building("x"));
    EXPECT_FALSE(cache.GetBuildings("a", "b_c").Get().HasValue);
    EXPECT_FALSE(cache.GetBuilding("a", "b_c", "x").Get().HasValue);

    EXPECT_TRUE(cache.RemoveBuilding("a_b", "c", "x").Get());
    EXPECT_TRUE(cache.GetBuildings("a_b", "c").Get().HasValue) << "the emptied table stays";
    EXPECT_TRUE(cache.GetBuildings("a_b", "c").Get().Value.empty());
    // Removing the table itself, unlike removing its last building, turns later lookups into
    // misses, so the second call finds nothing to remove.
    EXPECT_TRUE(cache.RemoveBuildings("a_b", "c").Get());
    EXPECT_FALSE(cache.RemoveBuildings("a_b", "c").Get());
}

TEST(LocalDatabaseCache, GroupsStoragesAndBuffsAreSharedByKey)
{
    LocalDatabaseCache cache;
    EXPECT_FALSE(cache.GetParty(1).Get().HasValue);
    EXPECT_FALSE(cache.GetGuild(1).Get().HasValue);
    // Party and guild share the id 4 so that removing the party would also lose the guild if the
    // two were kept under one key space.
    auto party = std::make_shared<PartyData>();
    party->id = 4;
    auto guild = std::make_shared<GuildData>();
    guild->id = 4;
    cache.SetParty(party);
    cache.SetGuild(guild);
    EXPECT_EQ(cache.GetParty(4).Get().Value.get(), party.get());
    EXPECT_EQ(cache.GetGuild(4).Get().Value.get(), guild.get());
    EXPECT_TRUE(cache.RemoveParty(4).Get());
    EXPECT_TRUE(cache.GetGuild(4).Get().HasValue);

    auto items = std::make_shared<std::vector<CharacterItem>>(2);
    cache.SetStorageItems(StorageType::Player, "owner", items);
    EXPECT_FALSE(cache.GetStorageItems(StorageType::Guild, "owner").Get().HasValue);
    // The list is shared, not copied: an item appended through the caller's pointer takes the
    // cached list from 2 to 3 without another store.
    items->emplace_back();
    EXPECT_EQ(cache.GetStorageItems(StorageType::Player, "owner").Get().Value->size(), 3u);
    EXPECT_TRUE(cache.RemoveStorageItems(StorageType::Player, "owner").Get());
    EXPECT_FALSE(cache.RemoveStorageItems(StorageType::Player, "owner").Get());

    auto buffs = std::make_shared<std::vector<CharacterBuff>>(1);
    cache.SetSummonBuffs("c", buffs);
    EXPECT_EQ(cache.GetSummonBuffs("c").Get().Value.get(), buffs.get());
}

TEST(LocalDatabaseCache, AnOperationCanBeAwaitedOrReadAtOnce)
{
    LocalDatabaseCache cache;
    // await_ready being true means a coroutine awaiting the result goes on without suspending.
    // Calling the await functions directly checks this without needing a coroutine.
    CompletedResult<bool> added = cache.AddEmail("a@b");
    EXPECT_TRUE(added.await_ready());
    EXPECT_TRUE(added.await_resume());
}

/// Seconds of the mixed run: a short one by default, DRAVEL_CACHE_STRESS_SECONDS for the long one.
double StressSeconds()
{
    // Text that is not a number makes atof return 0, so the deadline is already reached when the
    // threads start.
    if (const char* seconds = std::getenv("DRAVEL_CACHE_STRESS_SECONDS"))
        return std::atof(seconds);
    return 1.0;
}

// Eight threads of mixed calls: each owns a few keys of its own, whose final state it knows, and all of them fight
// over shared characters, a shared map's building table and shared names.
TEST(LocalDatabaseCacheThreads, MixedCallsRaceNothingAndLoseNothing)
{
    constexpr int threadCount = 8;
    constexpr int sharedCharacters = 4;
    LocalDatabaseCache cache;
    for (int c = 0; c < sharedCharacters; ++c) {
        // Stored before any thread starts, with party 0, so that later whole-record stores meet a
        // cached entry whose party they must keep.
        cache.SetPlayerCharacter(Character("shared" + std::to_string(c)));
        cache.SetSocialCharacter(Social("shared" + std::to_string(c), 1));
    }

    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(StressSeconds());
    // Shared by all threads, hence atomic. The vectors below need no lock, because each thread
    // writes only its own index and they are read after the join.
    std::atomic<std::int64_t> nameAdds{0};
    std::atomic<std::int64_t> nameRemoves{0};
    std::vector<std::int64_t> lastAmounts(threadCount, 0);
    std::vector<int> buildingsStored(threadCount, 0);
    std::vector<std::int32_t> lastParties(threadCount, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The index is captured by value because the loop changes it while threads run. The rest
        // is captured by reference, which holds because the threads are joined before those locals
        // go away.
        threads.emplace_back([&, t] {
            // Each thread gets its own fixed seed, so its sequence of choices repeats between
            // runs, though the interleaving and the number of rounds do not.
            std::mt19937 random(static_cast<unsigned>(t) * 7919u + 1u);
            const std::string own = "user" + std::to_string(t);
            std::int64_t amount = 0;
            int building = 0;
            std::int32_t party = 0;
            while (std::chrono::steady_clock::now() < end) {
                const std::string shared = "shared" + std::to_string(random() % sharedCharacters);
                switch (random() % 9) {
                    case 0:
                        // No other thread writes this key, so the read right after the store must
                        // return exactly this amount.
                        cache.SetUserSoftCurrency(own, ++amount);
                        EXPECT_EQ(cache.GetUserSoftCurrency(own).Get().Value, amount);
                        break;
                    case 1:
                        // Added as "Name", removed as "NAME" and counted at the end as "name", so
                        // the tally balances only if the three calls fold case alike.
                        if (cache.AddCharacterName("Name" + std::to_string(random() % 16)).Get())
                            ++nameAdds;
                        break;
                    case 2:
                        if (cache.RemoveCharacterName("NAME" + std::to_string(random() % 16)).Get())
                            ++nameRemoves;
                        break;
                    case 3:
                        // The owner and a running number make each id unique, for example
                        // "user3_0", so no store replaces another and the table size must equal
                        // the sum of the counters.
                        cache.SetBuilding("ch", "map", Building(own + "_" + std::to_string(building++)));
                        break;
                    case 4:
                        // Buildings are never removed in this run, so once this thread has stored
                        // one the table must exist. Before that, a miss is allowed.
                        EXPECT_TRUE(cache.GetBuildings("ch", "map").Get().HasValue || building == 0);
                        break;
                    case 5:
                        // Party -1 is a marker: if a store ever overwrote the cached party, the
                        // final check would find -1 instead of 0.
                        cache.SetPlayerCharacter(Character(shared, -1));
                        break;
                    case 6:
                        // On the first pass the setter finds no character, so the record is stored
                        // with party 1. The next pass sets 2 in place. Checking and then storing
                        // is sound here because this thread alone uses the key.
                        cache.SetPlayerCharacterPartyId(own, ++party);
                        if (!cache.GetPlayerCharacter(own).Get().HasValue) {
                            cache.SetPlayerCharacter(Character(own, party));
                        }
                        break;
                    case 7:
                        cache.SetSocialCharacter(Social(shared, static_cast<std::int32_t>(random() % 50)));
                        break;
                    default:
                        // Guild and role are tied together, such as guild 4 with role 3 for thread
                        // 3, so a mix of two threads' writes would show up. Guild is never 0 here,
                        // which leaves 0 to mean that no thread set it.
                        cache.SetSocialCharacterGuildIdAndRole(shared, t + 1, static_cast<std::uint8_t>(t));
                        break;
                }
            }
            lastAmounts[t] = amount;
            buildingsStored[t] = building;
            lastParties[t] = party;
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::size_t totalBuildings = 0;
    for (int t = 0; t < threadCount; ++t) {
        const std::string own = "user" + std::to_string(t);
        EXPECT_EQ(cache.GetUserSoftCurrency(own).Get().Value, lastAmounts[t]);
        totalBuildings += static_cast<std::size_t>(buildingsStored[t]);
        // A thread that never drew the party case stored no character, so there would be no record
        // to read.
        if (lastParties[t] > 0)
            EXPECT_EQ(cache.GetPlayerCharacter(own).Get().Value->PartyId(), lastParties[t]);
    }
    EXPECT_EQ(cache.GetBuildings("ch", "map").Get().Value.size(), totalBuildings) << "no building lost";
    std::int64_t namesLeft = 0;
    for (int n = 0; n < 16; ++n)
        namesLeft += cache.ContainsCharacterName("name" + std::to_string(n)).Get() ? 1 : 0;
    // The set starts empty, and each successful add or remove changes its size by one: 40 adds and
    // 33 removes must leave 7 names.
    EXPECT_EQ(nameAdds - nameRemoves, namesLeft) << "every add and remove counted once";
    for (int c = 0; c < sharedCharacters; ++c) {
        const std::string shared = "shared" + std::to_string(c);
        EXPECT_EQ(cache.GetPlayerCharacter(shared).Get().Value->PartyId(), 0)
            << "a whole-record store never changes the cached party";
        const SocialCharacterData social = cache.GetSocialCharacter(shared).Get().Value;
        if (social.guildId != 0)
            EXPECT_EQ(social.guildRole + 1, social.guildId) << "guild and role are set together";
    }
}

}  // namespace
}  // namespace Korvane
