/*
 * Checks that the lobby, guild and mail message handlers answer correctly when called directly as
 * components, with no network in between. The safe-area test fills the shared GameInstance map
 * table, then runs a table of cases through one lobby handler and compares the returned flag with
 * both output arguments. The second test calls two task-returning handlers and expects them to be
 * finished on return, since no frame is stepped. The fixture empties the map table after each
 * test.
 */
#include "services/mmo/server/mmo_server_message_handlers.h"

#include "engine/assets/data_asset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/player_value_records.h"
#include "game/character/social_messages.h"
#include "game/character/unlockable_content.h"
#include "game/data/world/map_info.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/records/mail_request_records.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_character_data.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace Korvane::MMO {
namespace {

/// A map whose safe area lies one step east of where a character stands.
class SafeMap : public MapInfo {
public:
    using MapInfo::TryGetSafeAreaPosition;
    bool TryGetSafeAreaPosition(const glm::vec3& origin, glm::vec3& position) const override
    {
        position = origin + glm::vec3(1, 0, 0);
        return true;
    }
};

class MMOServerMessageHandlersTest : public Engine::Testing::SceneTest {
protected:
    // The map table is static and outlives the test, so entries left here would be visible to the
    // next one. It is emptied before the base class tears the scene down.
    void TearDown() override
    {
        GameInstance::MapInfos().clear();
        SceneTest::TearDown();
    }
};

TEST_F(MMOServerMessageHandlersTest, ASafeAreaMoveNeedsTheBenefitAKnownMapAndAPlace)
{
    // Only "safe" and "plain" are registered; the "elsewhere" row depends on that name staying
    // absent.
    GameInstance::MapInfos().insert_or_assign("safe", Engine::DataAsset::Create<SafeMap>("safe"));
    GameInstance::MapInfos().insert_or_assign("plain", Engine::DataAsset::Create<MapInfo>("plain"));
    auto& lobby = Engine::CreateObject("lobby").AddComponent<MMOServerLobbyMessageHandlers>();
    const auto allowed = Engine::MakeShared<UserBenefits>();
    allowed->enableSafeAreaGameEntering = true;
    const auto refused = Engine::MakeShared<UserBenefits>();

    struct Row {
        const char* what;
        Engine::Ref<UserBenefits> benefits;
        std::string map;
        bool answer;
        UITextKeys key;
        glm::vec3 position;
    };
    // Each refusal breaks one condition and keeps the others met, so its key points to that
    // condition alone. In the last row the character at (2, 0, 5) is moved by SafeMap's (1, 0, 0)
    // to (3, 0, 5).
    const Row rows[] = {
        {"no benefits record", {}, "safe", false, UITextKeys::UI_ERROR_NOT_ALLOWED, {0, 0, 0}},
        {"benefits without safe entering", refused, "safe", false, UITextKeys::UI_ERROR_NOT_ALLOWED, {0, 0, 0}},
        {"a map the game does not hold", allowed, "elsewhere", false, UITextKeys::UI_ERROR_INVALID_DATA, {0, 0, 0}},
        {"a map without a safe area", allowed, "plain", false, UITextKeys::UI_ERROR_CONTENT_NOT_AVAILABLE, {0, 0, 0}},
        {"a safe area", allowed, "safe", true, UITextKeys::NONE, {3, 0, 5}},
    };
    for (const Row& row : rows) {
        PlayerCharacterData character;
        character.SetCurrentPosition({2, 0, 5});
        character.SetUserBenefits(row.benefits);
        // The key and position start with values that no row expects. A refusal must therefore
        // write its own key and reset the position to zero; leaving (9, 9, 9) in place fails the
        // row.
        UITextKeys key = UITextKeys::UI_ERROR_KICKED_FROM_SERVER;
        glm::vec3 position(9, 9, 9);
        EXPECT_EQ(lobby.TryMoveToSafeArea(character, row.map, key, position), row.answer) << row.what;
        EXPECT_EQ(key, row.key) << row.what;
        EXPECT_EQ(position, row.position) << row.what;
    }
}

TEST_F(MMOServerMessageHandlersTest, GuildMembersAndFashionExchangesAreLeftToTheirServices)
{
    auto& guilds = Engine::CreateObject("guilds").AddComponent<MMOServerGuildMessageHandlers>();
    auto& mail = Engine::CreateObject("mail").AddComponent<MMOServerMailMessageHandlers>();
    GuildData guild;
    SocialCharacterData member;
    member.id = "c1";
    Engine::Task<UITextKeys> added = guilds.CreateGuildMember(guild, member, 4);
    // A fatal check, because reading the result of an unfinished task would be meaningless.
    ASSERT_TRUE(added.IsDone());
    EXPECT_EQ(added.GetResult(), UITextKeys::NONE);
    // Success is reported although "c1" is not added to the guild record passed in.
    EXPECT_EQ(guild.CountMember(), 0);

    Engine::Task<std::optional<std::vector<MailExchangeUnlockable>>> exchanged =
        mail.HandleRequestExchangeUnlockableFashion(4, {MailRestClient::ClaimableMailDto{}}, UnlockableContentType{});
    ASSERT_TRUE(exchanged.IsDone());
    // The result is an empty optional, which differs from an optional holding an empty list.
    EXPECT_FALSE(exchanged.GetResult().has_value());
}

}  // namespace
}  // namespace Korvane::MMO
