#include "services/mmo/map/map_character_store.h"

#include "services/mmo/database/database_rest_client.h"
#include "services/mmo/database/local_database_cache.h"

#include "engine/base/json.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_buff.h"
#include "game/character/player_character_data.h"

#include "support/engine_test.h"
#include "support/logged_errors.h"
#include "support/services/database_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Korvane::MMO {
namespace {

using namespace std::chrono_literals;
using Engine::Testing::LoopbackReply;

class MapCharacterStoreTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto& client = Engine::CreateObject("database").AddComponent<DatabaseRestClient>();
        client.apiUrl = service.ApiUrl();
        // Load and Save take the store as an argument, so both the database reference and the
        // cache have to be in place before the first call.
        store.database = Engine::RefTo(client).As<IDatabaseClient>();
        store.cache = std::make_shared<LocalDatabaseCache>();
        service.AddRow("characters", R"({"Id":"hero-1","UserId":"u1","CharacterName":"Ada","Level":4,)"
                                     R"("CharacterCurrencies":{"softCurrency":120},)"
                                     R"("NonEquipItems":[{"id":"i-1","dataId":7,"amount":3}]})");
        // The buffs are a row of their own under the character's id, so one load makes two
        // requests: one for the character and one for the buffs.
        service.AddRow("summonBuffs", R"({"CharacterId":"hero-1","SummonBuffs":[{"id":"0_0","dataId":9,"level":2}]})");
    }

    // Steps frames until the task is done or ten seconds of real time have passed. The short sleep
    // leaves the service time to reply between frames. GetResult is called in either case, so it
    // also runs for a task that missed the deadline.
    template <class T>
    T Finish(Engine::Task<T>&& task)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(1ms);
        }
        return task.GetResult();
    }
    MapCharacterStore::LoadResult Load(const std::string& userId, const std::string& characterId)
    {
        return Finish(MapCharacterStore::Load(store, userId, characterId));
    }
    /// The owner's character as a map server writes it back: moved on, with more money.
    StoredCharacter Moved(std::int32_t level)
    {
        StoredCharacter snapshot;
        // A new object and not the one Load handed out: the cache shares its record by pointer, so
        // changing that one would alter the cached level without any save.
        snapshot.character = std::make_shared<PlayerCharacterData>();
        snapshot.character->SetId("hero-1");
        snapshot.character->SetUserId("u1");
        snapshot.character->SetCharacterName("Ada");
        snapshot.character->SetLevel(level);
        snapshot.character->SetCurrentMapName("abandoned_town");
        snapshot.character->SetCurrentPosition({12.0f, 0.0f, -4.0f});
        CharacterBuff buff;
        buff.id = "0_0";
        buff.dataId = 11;
        snapshot.summonBuffs = std::make_shared<std::vector<CharacterBuff>>(std::vector<CharacterBuff>{buff});
        return snapshot;
    }

    Testing::DatabaseServiceStandIn service;
    MapCharacterStore store;
};

TEST_F(MapCharacterStoreTest, TheOwnerReadsTheCharacterOnceFromTheServiceThenFromTheCache)
{
    const MapCharacterStore::LoadResult first = Load("u1", "hero-1");
    ASSERT_EQ(first.status, MapCharacterStore::LoadStatus::Loaded) << first.error;
    EXPECT_EQ(first.stored.character->CharacterName(), "Ada");
    EXPECT_EQ(first.stored.character->CharacterCurrencies().softCurrency, 120);
    ASSERT_EQ(first.stored.character->NonEquipItems().Count(), 1);
    EXPECT_EQ(first.stored.character->NonEquipItems().Get(0).amount, 3);
    ASSERT_EQ(first.stored.summonBuffs->size(), 1u);
    EXPECT_EQ(first.stored.summonBuffs->front().dataId, 9);

    const MapCharacterStore::LoadResult second = Load("u1", "hero-1");
    ASSERT_EQ(second.status, MapCharacterStore::LoadStatus::Loaded);
    // Two shared pointers are compared here, so this checks for the same object and not for equal
    // contents. A caller that changes a loaded character changes what later loads return.
    EXPECT_EQ(second.stored.character, first.stored.character) << "the cached record is the one handed out";
    EXPECT_EQ(service.CountRequests("get-character"), 1u);
    EXPECT_EQ(service.CountRequests("get-summon-buffs"), 1u);
}

TEST_F(MapCharacterStoreTest, AnotherUsersOrAMissingCharacterIsNotHandedOutCachedOrNot)
{
    struct Case {
        const char* label;
        std::string userId;
        std::string characterId;
    };
    const std::vector<Case> cases = {
        {"another user's", "u2", "hero-1"},
        {"no such character", "u1", "hero-2"},
        {"no user", "", "hero-1"},
        {"no character", "u1", ""},
    };
    // The uncached pass has to come first, since the second pass begins by loading hero-1 as its
    // owner and leaves it in the cache. From then on, the request for u2 tests the ownership check
    // on a cached record.
    for (bool cached : {false, true}) {
        if (cached)
            ASSERT_EQ(Load("u1", "hero-1").status, MapCharacterStore::LoadStatus::Loaded);
        for (const Case& c : cases) {
            const MapCharacterStore::LoadResult result = Load(c.userId, c.characterId);
            // A missing character and somebody else's give the same status, so the caller cannot
            // tell from it whether the id exists.
            EXPECT_EQ(result.status, MapCharacterStore::LoadStatus::NotOwned) << c.label << (cached ? ", cached" : "");
            EXPECT_FALSE(result.stored.character) << c.label;
        }
    }
}

TEST_F(MapCharacterStoreTest, AFailedReadOrWriteIsAFailureAndTheCacheKeepsTheLastWrittenRecord)
{
    service.ReplaceReply("get-character", LoopbackReply{.status = 500, .body = R"({"error":"down"})"});
    Engine::Testing::ExpectLoggedError("GetCharacterAsync");
    const MapCharacterStore::LoadResult down = Load("u1", "hero-1");
    EXPECT_EQ(down.status, MapCharacterStore::LoadStatus::Failed);
    EXPECT_FALSE(down.error.empty());
    service.RestoreReply("get-character");
    // The failed read left nothing behind: the same request succeeds as soon as the service
    // answers again.
    ASSERT_EQ(Load("u1", "hero-1").status, MapCharacterStore::LoadStatus::Loaded);

    // A write the service refuses is no save: the row and the cache stay as they were.
    service.ReplaceReply("update-character", LoopbackReply{.status = 500, .body = R"({"error":"down"})"});
    Engine::Testing::ExpectLoggedError("UpdateCharacterAsync");
    Engine::Testing::ExpectLoggedError("Character 'hero-1' is not saved");
    EXPECT_FALSE(Finish(MapCharacterStore::Save(store, Moved(5))));
    // Level 4 is the seeded value. The refused save carried level 5, which must show up neither in
    // the row nor in the next load.
    EXPECT_EQ(Engine::Json::Parse(*service.Row("characters", "hero-1"))["Level"].AsInt64(), 4);
    EXPECT_EQ(Load("u1", "hero-1").stored.character->Level(), 4);

    // Tried again, it lands whole, and the cache answers with it.
    service.RestoreReply("update-character");
    EXPECT_TRUE(Finish(MapCharacterStore::Save(store, Moved(5))));
    const Engine::Value row = Engine::Json::Parse(*service.Row("characters", "hero-1"));
    EXPECT_EQ(row["Level"].AsInt64(), 5);
    EXPECT_EQ(row["CurrentMapName"].AsString(), "abandoned_town");
    EXPECT_EQ(Engine::Json::Parse(*service.Row("summonBuffs", "hero-1"))[0]["dataId"].AsInt64(), 11);
    // The count already includes the earlier loads, so it is taken as a baseline and only the
    // difference is checked.
    const std::size_t reads = service.CountRequests("get-character");
    const MapCharacterStore::LoadResult saved = Load("u1", "hero-1");
    EXPECT_EQ(saved.stored.character->Level(), 5);
    EXPECT_EQ(saved.stored.summonBuffs->front().dataId, 11);
    EXPECT_EQ(service.CountRequests("get-character"), reads);

    // Once it has left, the next read asks the service again.
    store.Forget("hero-1");
    // Level 5 now comes from the service's row, as the extra request below confirms, so the save
    // is shown to outlast the cache entry.
    EXPECT_EQ(Load("u1", "hero-1").stored.character->Level(), 5);
    EXPECT_EQ(service.CountRequests("get-character"), reads + 1);
}

}  // namespace
}  // namespace Korvane::MMO
