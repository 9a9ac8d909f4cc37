/*
 * Takes one server-side player through rewards, a buff, quest steps and death, and checks the
 * lines each writes to the server log. A table pairs each action with its exact entries, and Take
 * empties the log after every row, so a row is compared with its own lines alone. The rows share
 * the player and run in order: the buff applied in one is still active when the death at the end
 * has to clear it.
 */
#include "entity_test_support.h"

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/small_records.h"
#include "game/data/buff_type.h"
#include "game/data/currency.h"
#include "game/data/items/usable_items.h"
#include "game/data/status_effect.h"
#include "game/data/world/map_info.h"
#include "game/data/world/quest.h"
#include "game/entities/entity_info.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/rules/default_inventory_manager.h"
#include "support/recording_server_log.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace player_server_log_test {

using namespace entity_test_support;
using Korvane::CharacterItem;
using Korvane::RewardGivenType;

class LoggedPlayer : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

// Links template and spawn: SetUp writes it into the template's identity and passes the same value
// to Spawn.
constexpr int32_t PlayerAsset = 822;

/// A server-side player whose rewards, buffs, quests and death go to a recording server log.
class PlayerServerLogTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("logged_player");
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<LoggedPlayer>();
        playerTemplate.AddComponent<RecordingMovement>();
        server->RegisterSpawnable(playerTemplate);
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        instance->noInventoryWeightLimit = true;
        map = Engine::DataAsset::Create<Korvane::MapInfo>("wasteland");
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo(map);
        scrap = Engine::DataAsset::Create<Korvane::JunkItem>("scrap");
        // Above the 3 and 4 that the reward rows pass, so each amount fits in one stack.
        scrap->maxStack = 10;
        Korvane::GameInstance::Items().insert_or_assign(scrap->DataId(), scrap);
        tokens = Engine::DataAsset::Create<Korvane::Currency>("tokens");
        bleed = Engine::DataAsset::Create<Korvane::StatusEffect>("bleed");
        // Long enough for the buff to outlast the test's single frame, so its removal comes from
        // the death and not from running out.
        bleed->buff.duration.baseAmount = 30;
        // ApplyBuff is given just a data id, so the status must be in this table to be found; the
        // same holds for the quest below. The currency is passed as an object and needs no entry.
        Korvane::GameInstance::StatusEffects().insert_or_assign(bleed->DataId(), bleed);
        errand = Engine::DataAsset::Create<Korvane::Quest>("errand");
        Korvane::GameInstance::Quests().insert_or_assign(errand->DataId(), errand);
        player = Spawn<LoggedPlayer>(PlayerAsset);
        ASSERT_TRUE(player);
        // This id opens the subject of every expected line, so it is set before the test starts
        // logging.
        player->SetId("survivor");
        player->SetCurrentHp(100);
    }

    // The player is released while the tables and the singleton still exist; the static state is
    // then cleared for the next test.
    void TearDown() override
    {
        player = {};
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::Quests().clear();
        Korvane::GameInstance::StatusEffects().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::MapInfo> map;
    Engine::Ref<Korvane::JunkItem> scrap;
    Engine::Ref<Korvane::Currency> tokens;
    Engine::Ref<Korvane::StatusEffect> bleed;
    Engine::Ref<Korvane::Quest> errand;
    Engine::Ref<LoggedPlayer> player;
};

TEST_F(PlayerServerLogTest, RewardsBuffsQuestsAndDeathWriteTheirEntries)
{
    // Expected lines are built from these ids, so the test does not depend on how an asset gets
    // its number.
    const int scrapId = scrap->DataId();
    const int tokensId = tokens->DataId();
    const int bleedId = bleed->DataId();
    const int questId = errand->DataId();
    // The log writes the reward type as a number, hence the cast.
    const int quest = static_cast<int>(RewardGivenType::Quest);
    // The expected strings are built with the table, while run is called later in the loop, so
    // they can use nothing that an action produces.
    struct Row {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"item rewards",
         [&] {
             // Three calls give two lines: an item passes as "item=", a finished CharacterItem as
             // "entry=", and the null item writes nothing.
             player->OnRewardItem(RewardGivenType::Quest, scrap, 3);
             player->OnRewardItem(RewardGivenType::Quest, CharacterItem::Create(*scrap, 1, 4));
             player->OnRewardItem(RewardGivenType::Quest, Engine::Ref<Korvane::BaseItem>(), 3);
         },
         {fmt::format("RewardItem survivor type={} item={}x3", quest, scrapId),
          fmt::format("RewardItem survivor type={} entry={}x4", quest, scrapId)}},
        {"currency and exp rewards, saturated to what the notices carry",
         [&] {
             player->OnRewardSoftCurrency(RewardGivenType::Quest, 25);
             // 2^40 is 1099511627776, beyond 32 bits, so the line shows 2147483647. The shift
             // starts from a 64-bit 1 because a 32-bit int cannot be shifted by 40.
             player->OnRewardSoftCurrency(RewardGivenType::Quest, std::int64_t{1} << 40);
             player->OnRewardExp(RewardGivenType::Quest, 90, true);
             // The negative side stops at -2147483648, so the sign survives; plain truncation
             // would have left 0.
             player->OnRewardExp(RewardGivenType::Quest, -(std::int64_t{1} << 40), false);
             player->OnRewardCurrency(RewardGivenType::Quest, tokens, 6);
             player->OnRewardCurrency(RewardGivenType::Quest, Korvane::CharacterCurrency::Create(*tokens, 2));
         },
         {fmt::format("RewardSoftCurrency survivor type={} 25", quest),
          fmt::format("RewardSoftCurrency survivor type={} {}", quest, std::numeric_limits<std::int32_t>::max()),
          fmt::format("RewardExp survivor type={} 90 levelUp=true", quest),
          fmt::format("RewardExp survivor type={} {} levelUp=false", quest, std::numeric_limits<std::int32_t>::min()),
          fmt::format("RewardCurrency survivor type={} currency={}x6", quest, tokensId),
          fmt::format("RewardCurrency survivor type={} entry={}x2", quest, tokensId)}},
        {"buff",
         [&] {
             player->ApplyBuff(bleedId, Korvane::BuffType::StatusEffect, 1, Korvane::EntityInfo::Empty,
                               CharacterItem::Empty);
         },
         {fmt::format("BuffApply survivor buff={} lv1", bleedId)}},
        {"quests",
         [&] {
             // An abandoned quest can be accepted again and is logged again. The 2 given to
             // CompleteQuest comes back as reward=2. Five calls make four lines.
             player->AcceptQuest(questId);
             player->AbandonQuest(questId);
             player->AcceptQuest(questId);
             player->CompleteQuest(questId, 2);
             player->AbandonQuest(questId);  // a completed quest is not abandoned
         },
         {fmt::format("QuestAccept survivor quest={}", questId), fmt::format("QuestAbandon survivor quest={}", questId),
          fmt::format("QuestAccept survivor quest={}", questId),
          fmt::format("QuestComplete survivor quest={} reward=2", questId)}},
    };
    // Created after SetUp has spawned the player, so lines from spawning cannot end up in the
    // first row.
    Korvane::ScopedServerLog log;
    for (const Row& row : rows) {
        row.run();
        // Comparing whole vectors also catches extra lines and a wrong order. A failed row is
        // named by its text and the later rows still run.
        EXPECT_EQ(log.Take(), row.expected) << row.what;
    }

    Korvane::EntityInfo attacker;
    attacker.Id = "raider";
    // Killed is called directly, with no damage before it, so the hit points are brought to zero
    // by hand.
    player->SetCurrentHp(0);
    player->Killed(attacker);
    // The log is read after one more frame, so lines written during that frame count as well.
    StepFrame();
    const std::vector<std::string> entries = log.Take();
    // Death may write several lines, so the test searches for the one it needs and ignores order
    // and neighbours.
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Killed survivor by=raider"), entries.end());
    // Compared as a prefix, since the removal line may carry more text after the level.
    const auto removed = fmt::format("BuffRemove survivor buff={} lv1", bleedId);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&removed](const std::string& entry) {
        return entry.starts_with(removed);
    })) << "death clears the buff, and the log hears of it";
}

}  // namespace player_server_log_test
// Stands outside the namespace, so the class is named in full.
DESCRIBE(player_server_log_test::LoggedPlayer, Korvane::PlayerCharacterEntity);
