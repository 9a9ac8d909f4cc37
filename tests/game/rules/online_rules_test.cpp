/*
 * Runs GM commands and the default gameplay rule against a server started inside the test process,
 * and checks what they ask of the code around them. The fixture hangs recording handlers on the
 * network manager, so a warp, sanction, exp change, notice or chat line lands in a list that the
 * test reads back. Command tests send text through HandleGMCommand and compare both the reply and
 * those lists, while rule tests call the rule directly on a player. SetUp installs the game
 * instance, map and handlers before it registers the players, and TearDown drops the guilds, the
 * current map and the singleton again.
 */
#include "engine/assets/data_asset.h"
#include "engine/net/local_transport.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/social_messages.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server/default_server_game_message_handlers.h"
#include "game/network/server/default_server_guild_handlers.h"
#include "game/network/server/default_server_user_handlers.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_gm_commands.h"
#include "game/rules/gameplay_rule_types.h"
#include "game/rules/guild_data.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Korvane::Testing {
namespace online_rules_test {

// One recorded WarpCharacter call: who was moved, the map name exactly as the manager received it,
// and the target position.
struct Warp {
    std::string character;
    std::string map;
    Engine::Vec3 position;
};

// Stands in for the real network manager. A warp is written down and nobody moves, so a player's
// position stays what AddPlayer gave it and later commands in the same test still read that
// position.
class WarpRecordingManager : public BaseGameNetworkManager {
public:
    std::vector<Warp> warps;

    void EnterGame(const ResponseEnterGameMessage&) override {}
    // The two unnamed parameters, a flag and a second vector, are dropped, so the tests say
    // nothing about them.
    void WarpCharacter(BasePlayerCharacterEntity& character, const std::string& mapName, glm::vec3 position, bool,
                       glm::vec3) override
    {
        warps.push_back({character.CharacterName(), mapName, position});
    }
    void WarpCharacterToInstance(BasePlayerCharacterEntity&, const std::string&, glm::vec3, bool, glm::vec3) override {}
    bool IsInstanceMap() override { return false; }

protected:
    // Hands out a LocalTransport whichever way the flag is set.
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

/// The stock registry, with what it refuses to do written down instead.
class RecordingUsers : public DefaultServerUserHandlers {
public:
    // Holds all sanctions and exp changes in call order, one line each, such as "mute Bob 15".
    // Comparing the whole vector therefore checks the order and also that nothing extra was
    // called.
    std::vector<std::string> calls;

    void MuteCharacterByName(const std::string& name, std::int32_t minutes) override
    {
        calls.push_back("mute " + name + " " + std::to_string(minutes));
    }
    void UnmuteCharacterByName(const std::string& name) override { calls.push_back("unmute " + name); }
    void BanUserByCharacterName(const std::string& name, std::int32_t days) override
    {
        calls.push_back("ban " + name + " " + std::to_string(days));
    }
    void UnbanUserByCharacterName(const std::string& name) override { calls.push_back("unban " + name); }
    // Records the user id, not the character name: an exp reward for Bob shows up under "uBob".
    void ChangeUserExp(const std::string& userId, std::int32_t exp) override
    {
        calls.push_back("exp " + userId + " " + std::to_string(exp));
    }
};

class RecordingMessages : public DefaultServerGameMessageHandlers {
public:
    // Shared by the three kinds of notice and told apart by the first word. Enum values are stored
    // as plain integers, so an expected string depends on the numeric value of the enumerator.
    std::vector<std::string> notices;

    // The connection id is ignored here and in the two reward notices, so a test can see that a
    // notice went out but not which player it was for.
    void SendGameMessage(Engine::ConnectionId, UITextKeys message) override
    {
        notices.push_back("message " + std::to_string(static_cast<int>(message)));
    }
    void NotifyRewardSoftCurrency(Engine::ConnectionId, RewardGivenType type, std::int64_t amount) override
    {
        notices.push_back("sc " + std::to_string(static_cast<int>(type)) + " " + std::to_string(amount));
    }
    void NotifyRewardItem(Engine::ConnectionId, RewardGivenType type, std::int32_t dataId, std::int32_t amount) override
    {
        notices.push_back("item " + std::to_string(static_cast<int>(type)) + " " + std::to_string(dataId) + " " +
                          std::to_string(amount));
    }
};

class RecordingChat : public Engine::Component, public IServerChatHandlers {
public:
    std::vector<ChatMessage> received;
    // Keeps the message without running it. A command injected through chat has no effect until
    // the test passes its text to HandleGMCommand itself.
    void OnChatMessage(ChatMessage message, Engine::Ref<IPlayerCharacterData>) override
    {
        received.push_back(std::move(message));
    }
    bool CanSendSystemAnnounce(const std::string&, const Engine::Ref<IPlayerCharacterData>&) const override
    {
        return false;
    }
};

class OnlinePlayer : public PlayerCharacterEntity {
public:
    // A fixed maximum, so the hit points used in the tests do not depend on any character data or
    // level.
    int32_t MaxHp() const override { return 100; }
};

/// A running server on the map "Old Town" with two online players, Al at (4, 5, 6) and Bob in guild 3.
class OnlineRulesTest : public Engine::Testing::SceneTest {
protected:
    // The handlers are assigned before StartServer. If the ASSERT fails, SetUp stops there and
    // GoogleTest skips the test body, so no test runs with al and bob still null; TearDown runs
    // all the same.
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<GameInstance>();
        GameInstance::SetSingleton(instance);
        town = Engine::DataAsset::Create<MapInfo>("town");
        // The id differs from the asset name "town" and contains a space. This lets the tests tell
        // a lookup by name from one by id, and makes the typed form "Old_Town" differ from the
        // real id.
        town->SetId("Old Town");
        town->startPosition = Engine::Vec3(7, 8, 9);
        GameInstance::MapInfos().insert_or_assign("Old Town", town);
        rule = Engine::DataAsset::Create<DefaultGameplayRule>("rule");
        instance->gameplayRule = rule;

        Engine::SceneObject& object = Engine::CreateObject("server");
        users = &object.AddComponent<RecordingUsers>();
        messages = &object.AddComponent<RecordingMessages>();
        chat = &object.AddComponent<RecordingChat>();
        guilds = &object.AddComponent<DefaultServerGuildHandlers>();
        manager = &object.AddComponent<WarpRecordingManager>();
        manager->networkPort = 4391;
        manager->ServerUserHandlers = Engine::Ref<IServerUserHandlers>(*users, *users);
        manager->ServerGameMessageHandlers = Engine::Ref<IServerGameMessageHandlers>(*messages, *messages);
        manager->ServerChatHandlers = Engine::Ref<IServerChatHandlers>(*chat, *chat);
        manager->ServerGuildHandlers = Engine::Ref<IServerGuildHandlers>(*guilds, *guilds);
        ASSERT_TRUE(manager->StartServer());
        // Static state outside the fixture, which is why TearDown resets it.
        BaseGameNetworkManager::SetCurrentMapInfo(town);
        al = AddPlayer("Al", 1, {4, 5, 6});
        bob = AddPlayer("Bob", 2, {1, 1, 1});
        // Bob carries guild id 3 from the start, but no such guild exists until a test calls
        // MakeGuild. Until then he is rewarded and punished like a player without a guild.
        bob->SetGuildId(3);
    }

    void TearDown() override
    {
        // Must come before SceneTest::TearDown, because guilds points to a component of a scene
        // object.
        guilds->ClearGuild();
        BaseGameNetworkManager::SetCurrentMapInfo({});
        GameInstance::SetSingleton(nullptr);
        SceneTest::TearDown();
    }

    // Derives both ids from the name: "Bob" gets character id "cBob" and user id "uBob". They are
    // filled in before the player is registered, so the registry receives a complete character.
    // The scene object keeps the component and the returned pointer is borrowed. EXPECT is used
    // because GoogleTest's ASSERT macros need a function that returns void.
    OnlinePlayer* AddPlayer(const std::string& name, Engine::ConnectionId connection, Engine::Vec3 position)
    {
        Engine::SceneObject& body = Engine::CreateObject(name);
        OnlinePlayer& player = body.AddComponent<OnlinePlayer>();
        player.SetId("c" + name);
        player.SetUserId("u" + name);
        player.SetCharacterName(name);
        body.GetTransform().SetPosition(position);
        EXPECT_TRUE(users->AddPlayerCharacter(connection, Engine::Ref<IPlayerCharacterData>(player, player)));
        return &player;
    }

    /// Guild 3, whose one skill at level 1 gives the bonuses and the exp-loss reduction.
    void MakeGuild(float killBonus, float shareBonus, float scBonus, float expLostDecrease)
    {
        Engine::Ref<GuildSkill> skill = Engine::DataAsset::Create<GuildSkill>("tactics");
        // The units differ. The three gain bonuses are percentages, so 10 adds 10%, while
        // expLostDecrease is a fraction, so 0.25 takes off a quarter.
        skill->increaseExpGainPercentage.baseAmount = killBonus;
        skill->increaseShareExpGainPercentage.baseAmount = shareBonus;
        skill->increaseSoftCurrencyGainPercentage.baseAmount = scBonus;
        skill->decreaseExpLostPercentage.baseAmount = expLostDecrease;
        // Replaces the entry if a test calls MakeGuild twice and the data id is the same, so the
        // newer amounts count. The guild stores just the data id and a level, so the skill has to
        // be in this table to be found.
        GameInstance::GuildSkills().insert_or_assign(skill->DataId(), skill);
        auto guild = std::make_shared<GuildData>();
        guild->id = 3;
        guild->SetSkillLevel(skill->DataId(), 1);
        guilds->SetGuild(3, guild);
    }

    Engine::Ref<GameInstance> instance;
    Engine::Ref<MapInfo> town;
    Engine::Ref<DefaultGameplayRule> rule;
    // Created with the fixture object, which GoogleTest constructs before SetUp runs and thus
    // before the game instance is installed.
    Engine::Ref<DefaultGMCommands> commands = Engine::DataAsset::Create<DefaultGMCommands>("gm");
    // This and the raw pointers below are borrowed from scene objects and must not be used after
    // SceneTest::TearDown.
    RecordingUsers* users = nullptr;
    RecordingMessages* messages = nullptr;
    RecordingChat* chat = nullptr;
    DefaultServerGuildHandlers* guilds = nullptr;
    WarpRecordingManager* manager = nullptr;
    OnlinePlayer* al = nullptr;
    OnlinePlayer* bob = nullptr;
};

TEST_F(OnlineRulesTest, WarpsGoToTheFoundMapsIdWhileRepliesKeepTheTypedWord)
{
    // With no coordinates typed, the warp goes to the map's startPosition.
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/warp Old_Town"), "Warping to: Old_Town (7, 8, 9)");
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/warp_character Bob town 1 2 3"), "");  // found by asset name
    // An unknown character gives the same empty reply as a successful warp, so only the count of
    // two below shows that nothing happened.
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/warp_character Nobody Old_Town 1 2 3"), "");
    ASSERT_EQ(manager->warps.size(), 2u);
    EXPECT_EQ(manager->warps[0].character, "Al");
    EXPECT_EQ(manager->warps[0].map, "Old Town");
    EXPECT_EQ(manager->warps[0].position, Engine::Vec3(7, 8, 9));
    EXPECT_EQ(manager->warps[1].character, "Bob");
    EXPECT_EQ(manager->warps[1].map, "Old Town");
    EXPECT_EQ(manager->warps[1].position, Engine::Vec3(1, 2, 3));
}

TEST_F(OnlineRulesTest, SummonAndWarpToCharacterInjectAWarpThatReadsBack)
{
    // Summon brings Bob to Al's position (4, 5, 6); the next command sends Al to Bob's at (1, 1,
    // 1). Neither warps directly, each puts a /warp_character line into the chat.
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/summon Bob"), "");
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/warp_to_character Bob"), "");
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/warp_to_character Nobody"), "");
    EXPECT_EQ(commands->HandleGMCommand("Al", nullptr, "/summon Bob"), "");  // no sender character: nothing
    ASSERT_EQ(chat->received.size(), 2u);
    EXPECT_EQ(chat->received[0].senderName, "Al");
    EXPECT_EQ(chat->received[0].channel, ChatChannel::Local);
    // The space in the map id has become an underscore, which keeps the map a single word when the
    // line is split into arguments again.
    EXPECT_EQ(chat->received[0].message, "/warp_character Bob Old_Town 4 5 6");
    EXPECT_EQ(chat->received[1].message, "/warp_character Al Old_Town 1 1 1");
    // The injected line runs as a command of its own and warps by the map's id.
    EXPECT_EQ(commands->HandleGMCommand("Al", al, chat->received[0].message), "");
    // One warp in total, and it comes from the line just run by hand.
    ASSERT_EQ(manager->warps.size(), 1u);
    EXPECT_EQ(manager->warps[0].character, "Bob");
    EXPECT_EQ(manager->warps[0].map, "Old Town");
    EXPECT_EQ(manager->warps[0].position, Engine::Vec3(4, 5, 6));
}

TEST_F(OnlineRulesTest, OnlineCharactersAreFoundByNameForGiftsKillsAndSanctions)
{
    // The starting balance is read rather than assumed, so the check holds whatever a new
    // character owns.
    const std::int64_t before = PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*bob);
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/give_sc Bob 50"), "Add soft currency for character: Bob");
    EXPECT_EQ(PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*bob), before + 50);
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/give_sc Nobody 50"), "");
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/kick Bob"), "Kick character: Bob");
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/kick Nobody"), "Cannot find the character");
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/mute Bob 15"), "Mute character named: Bob");
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/unmute Bob"), "Unmute character named: Bob");
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/ban Bob 2"), "Ban user's who own character named: Bob");
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/unban Bob"), "Unban user's who own character named: Bob");
    EXPECT_EQ(users->calls, (std::vector<std::string>{"mute Bob 15", "unmute Bob", "ban Bob 2", "unban Bob"}));
    // One notice for the whole sequence: the gift to Nobody and the sanctions add none. 13 is the
    // integer value of the RewardGivenType that the command passes.
    EXPECT_EQ(messages->notices, (std::vector<std::string>{"sc 13 50"}));

    // Makes sure Bob is alive before the first kill; the second kill then finds him at 0 and is
    // refused.
    bob->SetCurrentHp(30);
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/kill Bob"), "Kill character: Bob");
    EXPECT_EQ(bob->CurrentHp(), 0);
    EXPECT_EQ(commands->HandleGMCommand("Al", al, "/kill Bob"), "Character is already dead");
}

TEST_F(OnlineRulesTest, KillRewardsAddTheGuildBonusAndReachTheUserRegistry)
{
    rule->SetExpRate(1.5f);
    std::int32_t rewarded = 0;
    // 10 exp times the rate of 1.5 gives 15. The result parameter is overwritten by each call, not
    // added to.
    rule->RewardExp(*bob, 10, 1, RewardGivenType::KillMonster, 1, 1, rewarded);
    EXPECT_EQ(rewarded, 15);  // no guild found yet
    MakeGuild(10, 20, 30, 0);
    // 10% of 15 is 1.5, which is rounded up to 2.
    rule->RewardExp(*bob, 10, 1, RewardGivenType::KillMonster, 1, 1, rewarded);
    EXPECT_EQ(rewarded, 17);  // 15 + ceil(10% of 15)
    // A party share uses the share bonus of 20 instead of the kill bonus of 10: 15 + 3 = 18.
    rule->RewardExp(*bob, 10, 1, RewardGivenType::PartyShare, 1, 1, rewarded);
    EXPECT_EQ(rewarded, 18);  // 15 + 20% of 15
    rule->RewardExp(*bob, 10, 1, RewardGivenType::GM, 1, 1, rewarded);
    EXPECT_EQ(rewarded, 10);  // neither rates nor the guild
    rule->RewardExp(*al, 10, 1, RewardGivenType::KillMonster, 1, 1, rewarded);
    EXPECT_EQ(rewarded, 15);  // Al has no guild
    // The registry gets the final amounts, with rate and guild bonus already applied.
    EXPECT_EQ(users->calls,
              (std::vector<std::string>{"exp uBob 15", "exp uBob 17", "exp uBob 18", "exp uBob 10", "exp uAl 15"}));

    rule->SetSoftCurrencyRate(1);
    std::int64_t currency = 0;
    rule->RewardSoftCurrency(*bob, 10, 1, RewardGivenType::KillMonster, 1, 1, currency);
    EXPECT_EQ(currency, 13);  // 10 + 30% of 10
}

TEST_F(OnlineRulesTest, TheGuildShortensTheExpLossButNeverTurnsItIntoAGain)
{
    Engine::Ref<ExpTable> table = Engine::DataAsset::Create<ExpTable>("exp");
    // The first entry belongs to level 1, so Bob's loss is measured against 1000.
    table->expTree = {1000, 2000};
    Engine::Ref<PlayerCharacter> survivor = Engine::DataAsset::Create<PlayerCharacter>("survivor");
    survivor->expTable = table;
    std::vector<Engine::Ref<BaseCharacter>> characters{survivor};
    GameInstance::AddCharacters(characters);
    // Links Bob to the registered character by data id; the exp table is reached through it.
    bob->SetDataId(survivor->DataId());
    bob->SetLevel(1);
    rule->expLostPercentageWhenDeath = 10;
    // Starting at -1 makes an output that was not written stand out from a real result of 0. Just
    // exp is checked below.
    std::int32_t exp = -1, items = -1, pk = -1;
    std::int64_t currency = -1;
    const auto lose = [&] {
        rule->GetPlayerDeadPunishment(DeadPunishmentType::Unspecified, *bob, nullptr, exp, currency, items, pk);
        return exp;
    };
    EXPECT_EQ(lose(), 100);  // no guild: 10% of 1000
    MakeGuild(0, 0, 0, 0.25f);
    EXPECT_EQ(lose(), 75);  // a quarter of the loss taken off
    guilds->RemoveGuild(3);
    // A plain 100 * (1 - 3) would be -200, which taken from the player's exp would be a gain. The
    // loss has to stop at 0.
    MakeGuild(0, 0, 0, 3);  // more than the whole loss
    EXPECT_EQ(lose(), 0);
}

TEST_F(OnlineRulesTest, TurningPkOnTooEarlyTellsThePlayer)
{
    rule->minLevelToTurnPkOn = 5;
    bob->SetLevel(4);
    EXPECT_FALSE(rule->CanTurnPkOn(*bob));
    // The minimum itself is enough: 4 is refused and 5 is accepted. The single notice below comes
    // from the refusal.
    bob->SetLevel(5);
    EXPECT_TRUE(rule->CanTurnPkOn(*bob));
    EXPECT_EQ(messages->notices, (std::vector<std::string>{"message " + std::to_string(static_cast<int>(
                                                                            UITextKeys::UI_ERROR_NOT_ENOUGH_LEVEL))}));
}

}  // namespace online_rules_test
}  // namespace Korvane::Testing
