/*
 * Pins down the numbers and choices of the survival rules: what a death costs, where companions
 * stand, what items sell for, when health recovers, and where a map puts arriving, dead and
 * fleeing characters. One fixture installs a new game instance as the singleton with the rule
 * asset attached; the other needs only a map asset. The rule tests build real player entities that
 * refer to their data by id, so assets are registered with the game instance before a rule is
 * asked.
 */
#include "title/gameplay/survival_gameplay_rule.h"
#include "title/gameplay/survival_map_info.h"

#include "game/character/character_buff.h"
#include "game/character/player_character_data.h"
#include "game/data/items/usable_items.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_instance.h"
#include "game/network/server/default_server_guild_handlers.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/guild_data.h"

#include "support/engine_test.h"

#include "engine/assets/data_asset.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>

namespace survival_rules_test {

using Dravel::SurvivalDeathExpLoss;

// The rows fit nextLevelExp x percentage / 100 x (1 - guildDecrease), never below zero: 1000 x
// 0.10 x 0.75 is 75, while a decrease of 40 would give 100 x -39 = -3900 without that floor. In
// the last row the largest 32-bit value must come back exactly; as a float it becomes 2147483648,
// one more than the result type holds.
TEST(SurvivalDeathExpLossTest, WorkedValuesAndAGuildReductionAboveOneLosesNothing)
{
    struct Case {
        float percentage, guildDecrease;
        std::int32_t nextLevelExp, expected;
    };
    const Case cases[] = {
        {10, 0, 1000, 100},
        {10.5f, 0, 999, 105},  // 104.895 rounds up
        {10, 0.25f, 1000, 75},
        {10, 1, 1000, 0},  // a full reduction removes the loss
        {10, 1.5f, 1000, 0},
        {10, 40, 1000, 0},  // above 1 it must not turn into a gain
        {2, 0, 0, 0},
        {100, 0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SurvivalDeathExpLoss(c.percentage, c.guildDecrease, c.nextLevelExp), c.expected)
            << c.percentage << " " << c.guildDecrease << " " << c.nextLevelExp;
}

class SurvivalRuleTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The instance must be the singleton before a test runs, since the registries and handlers
        // are reached through static calls. Attaching the rule lets code that goes through the
        // instance meet the same object the tests configure.
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        rule = Engine::DataAsset::Create<Dravel::SurvivalGameplayRule>("survival");
        instance->gameplayRule = rule;
    }

    void TearDown() override
    {
        // The handlers refer to a component in the test's scene and the skills were registered by
        // one test, so both are dropped before the base fixture is torn down.
        Korvane::GameInstance::SetServerGuildHandlers({});
        Korvane::GameInstance::GuildSkills().clear();
        Korvane::GameInstance::SetSingleton({});
        EngineTest::TearDown();
    }

    // GoogleTest builds a new fixture object for each test, so a percentage or rate set on the
    // rule in one test does not reach the next.
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Dravel::SurvivalGameplayRule> rule;
};

TEST_F(SurvivalRuleTest, EveryAttackHitsPlainlyWhateverTheInputs)
{
    auto& object = Engine::CreateObject("receiver");
    auto& receiver = object.AddComponent<Korvane::PlayerCharacterEntity>();
    for (std::int32_t seed : {0, 1, 77, -5}) {
        // Both flags start as true, the opposite of what is expected, so the checks also prove
        // that the rule writes them. The attacker is null and the weapon is the empty item, which
        // the rule has to accept.
        bool critical = true;
        bool blocked = true;
        EXPECT_TRUE(rule->RandomAttackHitOccurs({0, 0, 0}, nullptr, receiver, {}, Korvane::CharacterItem::Empty,
                                                nullptr, 0, seed, critical, blocked));
        EXPECT_FALSE(critical);
        EXPECT_FALSE(blocked);
    }
}

TEST_F(SurvivalRuleTest, DeathCostsExpAndEveryDroppableItemNeverMoneyAndTheGuildCannotMakeItPay)
{
    auto survivor = Engine::DataAsset::Create<Korvane::PlayerCharacter>("survivor");
    survivor->expTable = Engine::DataAsset::Create<Korvane::ExpTable>("survivor_exp");
    // At level 1 the next level costs 1000 exp, so the 10 percent set below makes the full loss
    // 100.
    survivor->expTable->expTree = {1000, 1000};
    Korvane::GameInstance::AddCharacters(std::vector<Engine::Ref<Korvane::BaseCharacter>>{survivor});
    auto& object = Engine::CreateObject("player");
    auto& player = object.AddComponent<Korvane::PlayerCharacterEntity>();
    player.SetDataId(survivor->DataId());
    player.SetLevel(1);
    rule->expLostPercentageWhenDeath = 10;

    auto& handlersObject = Engine::CreateObject("guilds");
    auto& guilds = handlersObject.AddComponent<Korvane::DefaultServerGuildHandlers>();
    Korvane::GameInstance::SetServerGuildHandlers(Engine::Ref<Korvane::IServerGuildHandlers>(guilds, handlersObject));
    auto blessing = Engine::DataAsset::Create<Korvane::GuildSkill>("blessing");
    // The reduction is 0.5 at guild skill level 1 and grows by 0.5 with each further level, so
    // level 3 gives 0.5 + 2 x 0.5 = 1.5.
    blessing->decreaseExpLostPercentage.baseAmount = 0.5f;
    blessing->decreaseExpLostPercentage.amountIncreaseEachLevel = 0.5f;
    Korvane::GameInstance::GuildSkills().insert_or_assign(blessing->DataId(), blessing);

    // Returns the exp loss and checks the parts that must be the same for each kind of death. The
    // outputs start at -1 so that one left unwritten fails. The largest 32-bit value for items
    // means that their number is not capped.
    const auto punish = [&](Korvane::DeadPunishmentType type) {
        std::int32_t exp = -1, items = -1, pk = -1;
        std::int64_t money = -1;
        rule->GetPlayerDeadPunishment(type, player, &player, exp, money, items, pk);
        EXPECT_EQ(money, 0);
        EXPECT_EQ(pk, 0);
        EXPECT_EQ(items, std::numeric_limits<std::int32_t>::max());
        return exp;
    };
    EXPECT_EQ(punish(Korvane::DeadPunishmentType::Unspecified), 100) << "no guild: the full percentage";
    // The player now names guild 7 before the handlers hold it. The lookup finds nothing, and the
    // rule must fall back to the full loss instead of relying on a guild record.
    player.SetGuildId(7);
    EXPECT_EQ(punish(Korvane::DeadPunishmentType::PK), 100) << "a guild the server does not know";

    auto guild = std::make_shared<Korvane::GuildData>();
    guild->id = 7;
    guild->SetSkillLevel(blessing->DataId(), 1);
    guilds.SetGuild(7, guild);
    EXPECT_EQ(punish(Korvane::DeadPunishmentType::Duel), 50) << "a duel is punished like any death";

    // This record replaces the first one under id 7. The factor would be 1 - 1.5 = -0.5 and the
    // loss -50, which must come out as 0.
    auto stronger = std::make_shared<Korvane::GuildData>();
    stronger->id = 7;
    stronger->SetSkillLevel(blessing->DataId(), 3);  // a reduction of 1.5
    guilds.SetGuild(7, stronger);
    EXPECT_EQ(punish(Korvane::DeadPunishmentType::Unspecified), 0) << "a reduction above 1 never gives exp";
    guilds.ClearGuild();
}

TEST_F(SurvivalRuleTest, CompanionsStandStraightBehindTheOwnerAtItsHeight)
{
    auto& object = Engine::CreateObject("owner");
    auto& owner = object.AddComponent<Korvane::PlayerCharacterEntity>();
    object.GetTransform().SetPosition({10, 0, 10});
    // With no rotation the owner faces +z, so a point two units behind (10, 0, 10) has z = 8.
    const Engine::Vec3 behind = rule->GetSummonPosition(owner);
    EXPECT_NEAR(behind.x, 10, 1e-5f);
    EXPECT_NEAR(behind.y, 0, 1e-5f);
    EXPECT_NEAR(behind.z, 8, 1e-5f);

    // Looking down a slope the point rises behind the owner by the same rule.
    object.GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), Engine::Vec3(1, 0, 0)));
    // A pitch of 30 degrees about x tips the forward direction down, so its opposite climbs by 2 x
    // sin 30 = 1. The distance stays 2 because the offset is turned, not stretched.
    const Engine::Vec3 up = rule->GetSummonPosition(owner);
    EXPECT_NEAR(up.y, 1, 1e-4f);
    EXPECT_NEAR(glm::distance(up, Engine::Vec3(10, 0, 10)), 2, 1e-4f);
}

TEST_F(SurvivalRuleTest, AmmunitionSellsPerUnitOfAFullStackAtFifteenPercent)
{
    auto rounds = Engine::DataAsset::Create<Korvane::AmmoItem>("rounds");
    rounds->sellPrice = 100;
    rounds->maxStack = 30;
    auto scrap = Engine::DataAsset::Create<Korvane::JunkItem>("scrap");
    scrap->sellPrice = 100;
    scrap->maxStack = 30;
    // Ammunition is priced per unit of a full stack, 100 / 30, which comes out as 3. Junk with the
    // same price and stack size keeps its whole 100. The 0.15 rate is reported separately and is
    // not part of either price, or the junk would give 15.
    EXPECT_EQ(rule->GetItemSellPrice(*rounds), 3);
    EXPECT_EQ(rule->GetItemSellPrice(*scrap), 100);
    EXPECT_FLOAT_EQ(rule->GetSellPriceRate(), 0.15f);
    EXPECT_FLOAT_EQ(rule->GetBuyPriceRate(), 1);
}

TEST_F(SurvivalRuleTest, ThirstAloneStopsHealthRegeneration)
{
    auto survivor = Engine::DataAsset::Create<Korvane::PlayerCharacter>("survivor");
    survivor->stats.baseStats.hp = 200;
    Korvane::GameInstance::AddCharacters(std::vector<Engine::Ref<Korvane::BaseCharacter>>{survivor});
    auto& object = Engine::CreateObject("player");
    auto& player = object.AddComponent<Korvane::PlayerCharacterEntity>();
    player.SetDataId(survivor->DataId());
    player.SetLevel(1);
    player.SetCurrentFood(100);
    player.SetCurrentWater(100);
    rule->hpRecoveryRatePerSeconds = 0.05f;
    // The mark comes after the data id and level are set, so that the cached stats are built from
    // the survivor's 200 HP. The food and water changes further down need no new mark to take
    // effect.
    Korvane::CharacterDataCacheManager::MarkToMakeCaches(player);
    EXPECT_FLOAT_EQ(rule->GetRecoveryHpPerSeconds(player), 10) << "5 % of 200 HP";
    player.SetCurrentWater(10);
    // Ruling out hunger first shows that the zero on the next line comes from thirst alone. Food
    // and water count as low at 10 and as sufficient at 100.
    EXPECT_FALSE(rule->IsHungry(player));
    EXPECT_FLOAT_EQ(rule->GetRecoveryHpPerSeconds(player), 0) << "thirsty, not hungry";
    player.SetCurrentWater(100);
    player.SetCurrentFood(10);
    EXPECT_FLOAT_EQ(rule->GetRecoveryHpPerSeconds(player), 0);
}

TEST_F(SurvivalRuleTest, OneBuffThatForbidsRegenerationAmongManyStopsIt)
{
    auto survivor = Engine::DataAsset::Create<Korvane::PlayerCharacter>("survivor");
    survivor->stats.baseStats.hp = 200;
    Korvane::GameInstance::AddCharacters(std::vector<Engine::Ref<Korvane::BaseCharacter>>{survivor});
    auto bleeding = Engine::DataAsset::Create<Korvane::StatusEffect>("bleeding");
    bleeding->buff.disableHpRegen = true;
    auto tired = Engine::DataAsset::Create<Korvane::StatusEffect>("tired");
    // A buff carries only the data id of its effect, so both effects must be registered before a
    // buff's flags can be found.
    Korvane::GameInstance::StatusEffects().insert_or_assign(bleeding->DataId(), bleeding);
    Korvane::GameInstance::StatusEffects().insert_or_assign(tired->DataId(), tired);
    auto& object = Engine::CreateObject("player");
    auto& player = object.AddComponent<Korvane::PlayerCharacterEntity>();
    player.SetDataId(survivor->DataId());
    player.SetLevel(1);
    player.SetCurrentFood(100);
    player.SetCurrentWater(100);
    rule->hpRecoveryRatePerSeconds = 0.05f;
    player.Buffs().Add(Korvane::CharacterBuff::Create(Korvane::BuffType::StatusEffect, tired->DataId(), 1));
    Korvane::CharacterDataCacheManager::MarkToMakeCaches(player);
    // A recovery above zero with a harmless buff is the baseline; without it, the zero at the end
    // could have another cause.
    EXPECT_GT(rule->GetRecoveryHpPerSeconds(player), 0) << "a buff without the flag changes nothing";
    // The forbidding buff ends up second of three, between two harmless ones, so a rule that
    // looked only at the first or the last buff would miss it. The caches are marked again because
    // the buff list changed.
    player.Buffs().Add(Korvane::CharacterBuff::Create(Korvane::BuffType::StatusEffect, bleeding->DataId(), 1));
    player.Buffs().Add(Korvane::CharacterBuff::Create(Korvane::BuffType::StatusEffect, tired->DataId(), 1));
    Korvane::CharacterDataCacheManager::MarkToMakeCaches(player);
    EXPECT_FLOAT_EQ(rule->GetRecoveryHpPerSeconds(player), 0);
    // The fixture's TearDown does not empty this table, so the test does it itself.
    Korvane::GameInstance::StatusEffects().clear();
}

class SurvivalMapInfoTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        map = Engine::DataAsset::Create<Dravel::SurvivalMapInfo>("town");
        map->startPosition = {12, 0, -4};
    }

    // Builds a character saved at (3, 4, 5) with a yaw of 45. That place differs from the authored
    // start and from the spawn points used with it, so a result shows which source it came from.
    // The caller owns the character; one created inside a call's arguments lives until that call
    // returns.
    std::unique_ptr<Korvane::PlayerCharacterData> Saved(const std::string& mapName, const std::string& channel)
    {
        auto character = std::make_unique<Korvane::PlayerCharacterData>();
        character->SetCurrentMapName(mapName);
        character->SetCurrentChannel(channel);
        character->SetCurrentPosition({3, 4, 5});
        character->SetCurrentRotation({0, 45, 0});
        return character;
    }

    Engine::Ref<Dravel::SurvivalMapInfo> map;
};

TEST_F(SurvivalMapInfoTest, WithoutSpawnPointsTheStartIsTheAuthoredOne)
{
    EXPECT_EQ(map->StartPosition(), glm::vec3(12, 0, -4));
    std::string name;
    glm::vec3 position, rotation;
    // The character was saved on another map, so it counts as an arrival and its own position must
    // not be used.
    map->GetEnterMapPoint(*Saved("elsewhere", "1"), name, position, rotation);
    EXPECT_EQ(name, map->Id());
    EXPECT_EQ(position, glm::vec3(12, 0, -4)) << "an empty list must not be indexed";
}

TEST_F(SurvivalMapInfoTest, ArrivalsStartAtARandomSpawnPointAndReturnersStayWhereTheyWereSaved)
{
    map->spawnPoints = {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}};
    struct Case {
        std::string mapName, channel;
        bool arrives;
    };
    // The running server here has the empty channel id.
    const Case cases[] = {
        {"elsewhere", "ANY", true}, {map->Id(), "ANY", false}, {map->Id(), "", false},
        {map->Id(), "2", true},     {map->Id(), "any", true},  // case-sensitive
    };
    for (const Case& c : cases) {
        std::set<float> drawn;
        // With even draws from three points, the chance that 40 tries miss one is about 3 x
        // (2/3)^40, some 3 in ten million. The points differ in x, so collecting x alone is enough
        // to tell them apart.
        for (int i = 0; i < 40; ++i) {
            std::string name;
            glm::vec3 position, rotation;
            map->GetEnterMapPoint(*Saved(c.mapName, c.channel), name, position, rotation);
            EXPECT_EQ(name, map->Id());
            // Returners keep the saved position and rotation on all 40 tries, so the checks on
            // random draws do not apply to them.
            if (!c.arrives) {
                EXPECT_EQ(position, glm::vec3(3, 4, 5));
                EXPECT_EQ(rotation, glm::vec3(0, 45, 0));
                continue;
            }
            EXPECT_NE(std::find(map->spawnPoints.begin(), map->spawnPoints.end(), position), map->spawnPoints.end());
            drawn.insert(position.x);
            EXPECT_EQ(rotation.x, 0);
            EXPECT_EQ(rotation.z, 0);
            EXPECT_EQ(rotation.y, std::floor(rotation.y)) << "a whole number of degrees";
            EXPECT_GE(rotation.y, 0);
            EXPECT_LT(rotation.y, 360);
        }
        if (c.arrives)
            EXPECT_EQ(drawn.size(), 3u) << c.mapName << " " << c.channel << ": each read draws again";
    }
}

TEST_F(SurvivalMapInfoTest, TheDeadRespawnAtTheNearestSpawnPointTheFirstOfEquals)
{
    const auto dead = Saved(map->Id(), "1");
    Korvane::MapWarpPoint point = map->GetRespawnPoint(*dead);
    EXPECT_EQ(point.position, glm::vec3(3, 4, 5)) << "without spawn points where it fell";
    // The rotation is overridden even when the character gets up where it fell.
    EXPECT_TRUE(point.overrideRotation);
    EXPECT_EQ(point.mapName, map->Id());

    // From (3, 4, 5) the second and third points are 4 away and the last only 1, so the search has
    // to go through the whole list.
    map->spawnPoints = {{30, 0, 0}, {3, 4, 9}, {3, 4, 1}, {3, 5, 5}};
    point = map->GetRespawnPoint(*dead);
    EXPECT_EQ(point.position, glm::vec3(3, 5, 5));
    // With the nearest point gone two are equally far, and a later one may replace the best so far
    // only if it is strictly nearer.
    map->spawnPoints = {{30, 0, 0}, {3, 4, 9}, {3, 4, 1}};
    EXPECT_EQ(map->GetRespawnPoint(*dead).position, glm::vec3(3, 4, 9)) << "of two points 4 away the first wins";
}

TEST_F(SurvivalMapInfoTest, SafetyIsTheNearestSafePointAndAMapWithoutOneAnswersFalse)
{
    glm::vec3 position;
    // Even when the answer is false the output is written: it holds the position that was asked
    // about.
    EXPECT_FALSE(map->TryGetSafeAreaPosition(glm::vec3(7, 0, 7), position));
    EXPECT_EQ(position, glm::vec3(7, 0, 7));
    map->safeSpawnPoints = {{0, 0, 0}, {10, 0, 10}};
    EXPECT_TRUE(map->TryGetSafeAreaPosition(glm::vec3(7, 0, 7), position));
    // (10, 0, 10) is about 4.2 away from (7, 0, 7) and the origin about 9.9.
    EXPECT_EQ(position, glm::vec3(10, 0, 10));
    const auto character = Saved(map->Id(), "1");
    // The character overload measures from the character's own position. From (3, 4, 5) the origin
    // is about 7.1 away and (10, 0, 10) about 9.5, so the answer differs from the one above.
    EXPECT_TRUE(map->TryGetSafeAreaPosition(character.get(), position));
    EXPECT_EQ(position, glm::vec3(0, 0, 0));
}

}  // namespace survival_rules_test
