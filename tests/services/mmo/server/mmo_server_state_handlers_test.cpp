/*
 * Exercises the guild and storage handlers of the server against state that outlives a single
 * component. Guild tables are shared between handler instances, so the fixture clears them before
 * each test. Invitation expiry is driven by stepping frames, not by waiting in real time. The
 * storage test registers a guild handler and a network manager globally, runs a table of access
 * cases on one character, and unregisters both at the end.
 */
#include "services/mmo/server/mmo_server_state_handlers.h"

#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/records/server_info_records.h"
#include "game/rules/guild_data.h"
#include "services/mmo/map/map_network_manager.h"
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
    // Advances the scene in frames of 0.1 seconds. The small tolerance absorbs rounding: ten
    // additions of 0.1 give slightly less than 1.0, so without it Seconds(1) would run an eleventh
    // frame.
    void Seconds(double seconds)
    {
        for (double passed = 0; passed < seconds - 1e-9; passed += 0.1)
            StepFrame(0.1);
    }
    Engine::Ref<MMOServerGuildHandlers> guilds;
};

TEST_F(MMOServerGuildHandlersTest, OnlyTheLatestAppendEndsAnInvitation)
{
    // The id is the guild number, an underscore and the character id; a negative number keeps its
    // sign.
    EXPECT_EQ(MMOServerGuildHandlers::GetGuildInvitationId(-5, "x"), "-5_x");
    guilds->AppendGuildInvitation(12, "c1");
    EXPECT_TRUE(guilds->HasGuildInvitation(12, "c1"));
    Seconds(6);
    guilds->AppendGuildInvitation(12, "c1");  // renewed: the first timer no longer ends it
    // Now 10.5 seconds after the first append but only 4.5 after the renewal, so the invitation
    // must still be there.
    Seconds(4.5);
    EXPECT_TRUE(guilds->HasGuildInvitation(12, "c1"));
    // This brings the renewed invitation to 10.5 seconds of age, by which time its own timer must
    // have ended it.
    Seconds(6);
    EXPECT_FALSE(guilds->HasGuildInvitation(12, "c1"));

    // Cleared, then appended again: the timer from before the clear leaves the new one alone.
    guilds->AppendGuildInvitation(3, "c2");
    Seconds(5);
    guilds->ClearGuild();
    EXPECT_FALSE(guilds->HasGuildInvitation(3, "c2"));
    guilds->AppendGuildInvitation(3, "c2");
    // 11 seconds after the first append and 6 after the second. A timer surviving the clear would
    // have removed the new entry by now.
    Seconds(6);
    EXPECT_TRUE(guilds->HasGuildInvitation(3, "c2"));
    // The second append is now 11 seconds old and has to be gone.
    Seconds(5);
    EXPECT_FALSE(guilds->HasGuildInvitation(3, "c2"));
}

TEST_F(MMOServerGuildHandlersTest, AnEmptyRecordLeavesTheTableAndTablesAreShared)
{
    auto guild = std::make_shared<GuildData>();
    guilds->SetGuild(7, guild);
    // Setting a null record is ignored: it neither replaces nor removes the entry, so the lookup
    // below returns the same pointer.
    guilds->SetGuild(7, nullptr);
    std::shared_ptr<GuildData> found;
    ASSERT_TRUE(guilds->TryGetGuild(7, found));
    EXPECT_EQ(found, guild);
    auto& other = Engine::CreateObject("other").AddComponent<MMOServerGuildHandlers>();
    // The new component was given no guild, so the one it counts comes from the shared table. The
    // exact count relies on the clearing in SetUp.
    EXPECT_EQ(other.GuildsCount(), 1u);
    other.RemoveGuild(7);
    EXPECT_FALSE(guilds->ContainsGuild(7));
    EXPECT_FALSE(guilds->TryGetGuild(8, found));
}

/// A player's record with an identity, as the online registry holds it.
class Character : public Engine::Object, public PlayerCharacterData {};

// CanAccessStorage is not handed the guild handler or the server type, so both are registered
// globally before the cases run.
TEST_F(MMOServerGuildHandlersTest, StorageAccessFollowsOwnershipServerTypeHealthAndSafeArea)
{
    guilds->SetGuild(5, std::make_shared<GuildData>());
    GameInstance::SetServerGuildHandlers(Engine::Ref<IServerGuildHandlers>(*guilds, *guilds));
    MapNetworkManager& manager = Engine::CreateObject("map server").AddComponent<MapNetworkManager>();
    BaseGameNetworkManager::SetSingleton(Engine::RefTo(manager));
    MMOServerStorageHandlers& storages = Engine::CreateObject("storages").AddComponent<MMOServerStorageHandlers>();
    const auto character = Engine::MakeShared<Character>();
    character->SetId("c1");
    character->SetUserId("u1");
    character->SetGuildId(5);

    using enum UITextKeys;
    // Owners are compared as text: "u1" matches the user id and "5" the guild id. Neighbouring
    // rows mostly change one input. In the lobby a safe area made only of spaces counts as none,
    // and 0 HP does not block guild storage. On a game server HP matters: guild storage in "camp"
    // is refused at 0 HP and opens at 10, while player storage outside a safe area opens at 0 HP
    // and is refused at 10.
    const struct {
        GameServerType server;
        StorageType storage;
        std::string owner;
        std::int32_t hp;
        std::string safeArea;
        bool allowed;
        UITextKeys key;
    } rows[] = {
        {GameServerType::Lobby, StorageType::Player, "u1", 10, "camp", true, NONE},
        {GameServerType::Lobby, StorageType::Player, "u1", 10, "  ", false, UI_ERROR_CANNOT_ACCESS_STORAGE},
        {GameServerType::Lobby, StorageType::Player, "u2", 10, "camp", false, UI_ERROR_CANNOT_ACCESS_STORAGE},
        {GameServerType::Lobby, StorageType::Guild, "5", 0, "camp", true, NONE},
        {GameServerType::Game, StorageType::Player, "u1", 0, "", true, NONE},
        {GameServerType::Game, StorageType::Player, "u1", 10, "", false, UI_ERROR_CANNOT_ACCESS_STORAGE},
        {GameServerType::Game, StorageType::Guild, "5", 0, "camp", false, UI_ERROR_CANNOT_ACCESS_STORAGE},
        {GameServerType::Game, StorageType::Guild, "5", 10, "camp", true, NONE},
        {GameServerType::Game, StorageType::Guild, "6", 10, "camp", false, UI_ERROR_CANNOT_ACCESS_STORAGE},
        {GameServerType::Game, StorageType::Protected, "u1", 10, "", true, NONE},
        {GameServerType::Game, StorageType::Building, "b1", 10, "camp", false, UI_ERROR_CANNOT_ACCESS_STORAGE},
    };
    for (const auto& row : rows) {
        // One manager and one character serve all rows, so server type, HP and safe area are set
        // anew each time and nothing carries over.
        manager.SetServerType(row.server);
        character->SetCurrentHp(row.hp);
        character->SetCurrentSafeArea(row.safeArea);
        // No row expects this starting key, so a granted access must write NONE itself.
        UITextKeys key = UI_ERROR_INTERNAL_SERVER_ERROR;
        const bool allowed = storages.CanAccessStorage(*character, {}, StorageId{row.storage, row.owner}, key);
        const std::string what =
            fmt::format("{} storage of {} with {} HP in '{}' on a {}", static_cast<int>(row.storage), row.owner, row.hp,
                        row.safeArea, static_cast<int>(row.server));
        EXPECT_EQ(allowed, row.allowed) << what;
        EXPECT_EQ(key, row.key) << what;
    }
    // Both registrations are global and would otherwise still refer to this test's objects after
    // it ends. The loop uses only non-fatal checks, so a failed row does not skip this cleanup.
    GameInstance::SetServerGuildHandlers({});
    BaseGameNetworkManager::SetSingleton({});
}

}  // namespace
}  // namespace Korvane::MMO
