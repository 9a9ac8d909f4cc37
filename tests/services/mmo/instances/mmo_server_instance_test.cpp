/*
 * Stores a character through the instance's database client and reads it back, so that the address
 * and the secret from the environment are proven by a full round trip. The variables are set
 * before the instance exists and are removed in TearDown, as they belong to the whole process.
 */
#include "services/mmo/instances/mmo_server_instance.h"

#include "services/mmo/database/database_client.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"

#include "support/engine_test.h"
#include "support/services/database_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace Korvane::MMO {
namespace {

using namespace std::chrono_literals;

class MMOServerInstanceTest : public Engine::Testing::EngineTest {
protected:
    // Runs even when an ASSERT ends the test early, so the variables cannot leak into a later
    // test.
    void TearDown() override
    {
        ::unsetenv("dbApiUrl");
        ::unsetenv("dbAppSecret");
        EngineTest::TearDown();
    }
    // Steps the engine until the task is done, for at most ten seconds, since the replies come
    // over a socket.
    template <class T>
    T Finish(Engine::Task<T> task)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(1ms);
        }
        return task.GetResult();
    }
};

// The server role reaches the database service named by its environment, with that secret, through the instance.
TEST_F(MMOServerInstanceTest, TheDatabaseClientTakesTheConfiguredServiceAndSecret)
{
    // The service gets the same secret as the environment names below; a client using some other
    // one would fail the header check at the end.
    Testing::DatabaseServiceStandIn service("not-the-default");
    ::setenv("dbApiUrl", service.ApiUrl().c_str(), 1);
    ::setenv("dbAppSecret", "not-the-default", 1);
    auto& instance = Engine::CreateObject("MMO Server").AddComponent<MMOServerInstance>();
    const Engine::Ref<IDatabaseClient> database = instance.DatabaseClient();
    ASSERT_TRUE(database);

    auto character = std::make_shared<PlayerCharacterData>();
    character->SetId("hero-1");
    character->SetUserId("user-1");
    character->SetCharacterName("Ada");
    character->SetLevel(7);
    ASSERT_TRUE(Finish(database->CreateCharacterAsync({"user-1", character})).IsSuccess());
    const DatabaseApiResult<CharacterResp> loaded = Finish(database->GetCharacterAsync({"user-1", "hero-1"}));
    ASSERT_TRUE(loaded.IsSuccess());
    ASSERT_TRUE(loaded.Response.CharacterData);
    EXPECT_EQ(loaded.Response.CharacterData->Level(), 7);
    // The last request is the read, so the header is checked on a later call and not just on the
    // first.
    EXPECT_EQ(service.Requests().back().Header("Authorization"), "Bearer not-the-default");
    // The service is a local that ends with this body, before TearDown, so the instance using it
    // is destroyed first.
    Engine::Destroy(instance.Owner());
}

}  // namespace
}  // namespace Korvane::MMO
