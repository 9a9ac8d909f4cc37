/*
 * Calls the use-item command directly on a server-side player and reads the inventory, the
 * messages and the cool-downs back at once, with no client and no frames in between. SetUp loads
 * the crate and its reward table from the content folder, enters the crate and every reward in the
 * game instance's item list, and then spawns the player. Tests may alter the loaded crate or the
 * game instance, since both are made anew for each test.
 */
#include "entity_test_support.h"

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/data/items/item_drop.h"
#include "game/data/items/usable_items.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server/default_server_game_message_handlers.h"
#include "game/rules/default_inventory_manager.h"

#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Opening the authored supply crate through the player's use command: the seeded rewards, the one crate taken, no
// cool-down, and the crate kept when its rewards do not fit.
namespace reward_box_test {

using namespace entity_test_support;
using Korvane::CharacterItem;
using Korvane::UITextKeys;

class TestPlayer : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
    // Gives the tests a way to the command's body, which runs in the call itself and does not
    // cross the network.
    void UseItemCommand(int32_t itemIndex) { CmdUseItem(itemIndex); }
};

class RecordingMessages : public Korvane::DefaultServerGameMessageHandlers {
public:
    std::vector<UITextKeys> messages;
    // The connection is ignored, as there is only one player to tell.
    void SendGameMessage(Engine::ConnectionId, UITextKeys message) override { messages.push_back(message); }
};

constexpr int32_t PlayerAsset = 881;

class RewardBoxTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        // Without the variable the set-up stops here and the test is skipped. TearDown still runs,
        // so it has to cope with members that were never set.
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        if (source == nullptr)
            GTEST_SKIP() << "needs DRAVEL_SOURCE_DIR, which ctest sets";
        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("player");
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<TestPlayer>();
        playerTemplate.AddComponent<RecordingMovement>();
        server->RegisterSpawnable(playerTemplate);

        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        // Leaves the slot limit as the one thing that can make rewards not fit, and only where a
        // test turns it on.
        instance->noInventoryWeightLimit = true;
        Engine::SceneObject& handlers = Engine::CreateObject("handlers");
        messages = &handlers.AddComponent<RecordingMessages>();
        Korvane::GameInstance::SetServerGameMessageHandlers(
            Engine::Ref<Korvane::IServerGameMessageHandlers>(*messages, *messages));

        // A new catalog for each test, so a crate changed by one test is loaded afresh for the
        // next.
        catalog = std::make_unique<Engine::AssetCatalog>(
            std::vector<std::filesystem::path>{std::filesystem::path(source) / "content"});
        crate = catalog->Load<Korvane::RandomRewardingItem>("data/items/supply_crate.json");
        ASSERT_TRUE(crate);
        ASSERT_TRUE(crate->rewardingItemsTable);
        const Engine::Ref<Korvane::BaseItem> items[] = {crate.As<Korvane::BaseItem>()};
        Korvane::GameInstance::AddItems(items);
        // The rewards must be in the item list as well: Held leaves out an entry whose item cannot
        // be found.
        Korvane::GameInstance::AddItems(crate->rewardingItemsTable->randomItems);

        player = Spawn<TestPlayer>(PlayerAsset);
        ASSERT_TRUE(player);
        player->SetCurrentHp(100);
    }

    void TearDown() override
    {
        player = {};
        crate = {};
        Korvane::GameInstance::SetServerGameMessageHandlers({});
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::SetSingleton({});
        // Let go only after the player, the crate and the item list, which all refer to assets
        // that it loaded.
        catalog.reset();
        EntityNetTest::TearDown();
    }

    /// A stack of crates under a fixed record id, so that its draws are known.
    CharacterItem Crates(int32_t amount) const
    {
        CharacterItem record = CharacterItem::Create(*crate, 1, amount);
        // Replaces the id that Create gave, since the id is what the draws are seeded from.
        record.id = "crate-record-7";
        return record;
    }

    /// Amount held per item id, crates included.
    std::map<std::string, int32_t> Held() const
    {
        std::map<std::string, int32_t> held;
        for (int32_t i = 0; i < player->NonEquipItems().Count(); ++i) {
            const CharacterItem entry = player->NonEquipItems().Get(i);
            // Amounts of the same item in several entries are added up.
            if (const Engine::Ref<Korvane::BaseItem> item = entry.GetItem())
                held[item->Id()] += entry.amount;
        }
        return held;
    }

    // Counts only cool-downs of used items; those of other kinds do not matter here.
    int32_t CoolDowns() const
    {
        int32_t count = 0;
        for (int32_t i = 0; i < player->SkillUsages().Count(); ++i)
            count += player->SkillUsages().Get(i).type == Korvane::SkillUsageType::UsableItem ? 1 : 0;
        return count;
    }

    std::unique_ptr<Engine::AssetCatalog> catalog;
    Engine::Ref<Korvane::GameInstance> instance;
    RecordingMessages* messages = nullptr;
    Engine::Ref<Korvane::RandomRewardingItem> crate;
    Engine::Ref<TestPlayer> player;
};

/// Each item the draws name, with the least and the most that the draws may give of it.
struct Span {
    int32_t least = 0;
    int32_t most = 0;
};

TEST_F(RewardBoxTest, OpeningACrateGivesTheDrawsOfItsRecordTakesOneCrateAndStartsNoCoolDown)
{
    // Long enough that, if it were applied, the second crate would be refused.
    crate->useItemCooldown = 30;  // must not matter: crates never cool down
    const CharacterItem record = Crates(2);
    const std::vector<Korvane::ItemAmount> rewards = crate->GetRewards(record);
    ASSERT_EQ(rewards.size(), static_cast<std::size_t>(crate->maxDropAmount));
    // Only the size is compared, because the amounts may differ from call to call.
    EXPECT_EQ(crate->GetRewards(record).size(), rewards.size());
    // Only the item picks come from the record's seed; each pick's amount is drawn within its entry's range.
    std::map<std::string, Span> expected;
    // An item picked twice adds its range twice: a range of 1 to 3 becomes 2 to 6. The bounds
    // count on the table listing each item in one entry.
    for (const Korvane::ItemAmount& reward : rewards) {
        const Engine::Ref<Korvane::ItemRandomByWeightTable>& table = crate->rewardingItemsTable;
        for (const Korvane::ItemRandomByWeight& entry : table->randomItems) {
            if (entry.item == reward.item) {
                expected[reward.item->Id()].least += entry.minAmount;
                expected[reward.item->Id()].most += entry.maxAmount;
            }
        }
    }
    // Checks every expected item after the given number of openings and returns what is left over,
    // so that the caller can tell whether anything else was given. An item missing from the
    // inventory counts as 0.
    const auto expectWithin = [&](int times) {
        std::map<std::string, int32_t> held = Held();
        for (const auto& [id, span] : expected) {
            EXPECT_GE(held[id], span.least * times) << id;
            EXPECT_LE(held[id], span.most * times) << id;
            held.erase(id);
        }
        return held;
    };

    // Replaces the whole inventory, so the stack of two crates is at index 0.
    player->SetNonEquipItems({record});
    player->UseItemCommand(0);
    // Apart from the rewards, one crate of the two must be left and nothing more.
    EXPECT_EQ(expectWithin(1), (std::map<std::string, int32_t>{{"supply_crate", 1}}));
    EXPECT_EQ(CoolDowns(), 0);
    EXPECT_TRUE(messages->messages.empty());

    // The second crate of the stack shares the record id, so it picks the same items again, at once.
    int32_t crateIndex = -1;
    // Looks the crate up again, as the added rewards may have changed the order of the entries.
    for (int32_t i = 0; i < player->NonEquipItems().Count(); ++i)
        if (player->NonEquipItems().Get(i).dataId == crate->DataId())
            crateIndex = i;
    ASSERT_GE(crateIndex, 0);
    player->UseItemCommand(crateIndex);
    // The bounds double with the second opening: 2 to 6 becomes 4 to 12.
    EXPECT_TRUE(expectWithin(2).empty()) << "the crates are used up and nothing else was given";
    EXPECT_TRUE(messages->messages.empty()) << "no cool-down refusal for a crate";
}

TEST_F(RewardBoxTest, ACrateWithNoDropsIsTakenAndGivesNothing)
{
    // Changes the loaded crate itself, so the draw is empty and the crate still has to be used up.
    crate->maxDropAmount = 0;
    player->SetNonEquipItems({Crates(1)});
    player->UseItemCommand(0);
    EXPECT_TRUE(Held().empty());
    EXPECT_TRUE(messages->messages.empty());
}

TEST_F(RewardBoxTest, ACrateWhoseRewardsDoNotFitStaysAndTellsThePlayer)
{
    instance->inventorySystem = Korvane::InventorySystem::LimitSlots;  // no slot at all without stats
    player->SetNonEquipItems({Crates(1)});
    player->UseItemCommand(0);
    // Neither the crate nor any part of the rewards may have moved.
    EXPECT_EQ(Held(), (std::map<std::string, int32_t>{{"supply_crate", 1}}));
    // Exactly one message, and no other beside it.
    EXPECT_EQ(messages->messages, std::vector<UITextKeys>{UITextKeys::UI_ERROR_WILL_OVERWHELMING});
}

}  // namespace reward_box_test
DESCRIBE(reward_box_test::TestPlayer, Korvane::PlayerCharacterEntity);
