/*
 * Spawns a player on a test server, puts entries in its bag and calls UseItem on the item asset
 * itself, then reads the result back from the bag, the buffs, the summons, the recorded rewards
 * and the recorded messages. SetUp builds the game instance and registers the items before it
 * spawns the player. Each test replaces the whole bag with SetNonEquipItems and passes UseItem a
 * slot index together with the entry at that index, so the two must agree. The item registry, the
 * singleton and the message handlers are static, and TearDown empties them so that nothing carries
 * over into the next test.
 */
#include "entity_test_support.h"

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/character_summon.h"
#include "game/data/items/item_craft.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/legacy_item.h"
#include "game/data/items/usable_items.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server/default_server_game_message_handlers.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/rules/caches/record_caches.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_inventory_manager.h"
#include "game/rules/gameplay_rule_types.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"

#include <string>
#include <utility>
#include <vector>

// The consumables used on a server player: what each takes from the bag, what it gives, and what stops it.
namespace usable_items_test {

using namespace entity_test_support;
using Korvane::CharacterItem;
using Korvane::RewardGivenType;
using Korvane::UITextKeys;

// Notes each reward callback and then hands it on to the real player class, so recording does not
// replace the normal handling. Maximum health is fixed at 100, the same amount that SetUp gives
// the player.
class TestPlayer : public Korvane::PlayerCharacterEntity {
public:
    // The reason for the reward and the amount of the entry, in the order of the calls. It starts
    // empty for each test because SetUp spawns a new player.
    std::vector<std::pair<RewardGivenType, int32_t>> rewardedItems;
    std::vector<RewardGivenType> rewardedExp;

    int32_t MaxHp() const override { return 100; }
    void OnRewardItem(RewardGivenType givenType, const CharacterItem& item) override
    {
        rewardedItems.emplace_back(givenType, item.amount);
        Korvane::PlayerCharacterEntity::OnRewardItem(givenType, item);
    }
    void OnRewardExp(RewardGivenType givenType, int64_t exp, bool isLevelUp) override
    {
        rewardedExp.push_back(givenType);
        Korvane::PlayerCharacterEntity::OnRewardExp(givenType, exp, isLevelUp);
    }
};

// Keeps the message keys instead of passing them to the base handler. The connection id is
// dropped, so a test can tell what was said and how often, but not to whom.
class RecordingMessages : public Korvane::DefaultServerGameMessageHandlers {
public:
    std::vector<UITextKeys> messages;
    void SendGameMessage(Engine::ConnectionId, UITextKeys message) override { messages.push_back(message); }
};

// Ties the registered template to the Spawn call: both must use the same id.
constexpr int32_t PlayerAsset = 882;

class UsableItemsTest : public EntityNetTest {
protected:
    // The order matters: the template has to be registered before Spawn asks for it, and the
    // player comes last so that the managers, the rule and the items are already in place.
    void SetUp() override
    {
        EntityNetTest::SetUp();
        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("player");
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<TestPlayer>();
        playerTemplate.AddComponent<RecordingMovement>();
        server->RegisterSpawnable(playerTemplate);

        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        // With weight out of the way, the kit test can make the bag too small through its slot
        // limit alone.
        instance->noInventoryWeightLimit = true;
        Engine::SceneObject& handlers = Engine::CreateObject("handlers");
        messages = &handlers.AddComponent<RecordingMessages>();
        Korvane::GameInstance::SetServerGameMessageHandlers(
            Engine::Ref<Korvane::IServerGameMessageHandlers>(*messages, *messages));

        potion = Register(Engine::DataAsset::Create<Korvane::PotionItem>("bandage"));
        // Fields can be set after registration, because Register returns a reference to the same
        // asset that it added.
        potion->maxStack = 5;
        expPotion = Register(Engine::DataAsset::Create<Korvane::ExpPotionItem>("field_manual"));
        expPotion->exp = 50;
        pet = Register(Engine::DataAsset::Create<Korvane::PetItem>("dog_whistle"));
        nails = Register(Engine::DataAsset::Create<Korvane::PotionItem>("nails"));
        nails->maxStack = 10;
        kit = Register(Engine::DataAsset::Create<Korvane::SpecificRewardingItem>("repair_kit"));
        // The last number is the amount given: the kit test expects three nails in the bag.
        kit->rewardingItems = {Korvane::ItemAmount{nails.As<Korvane::BaseItem>(), 1, 3}};
        flare = Register(Engine::DataAsset::Create<Korvane::WarpToSafeAreaItem>("flare"));

        player = Spawn<TestPlayer>(PlayerAsset);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // player without checking it.
        ASSERT_TRUE(player);
        // A player with no health cannot use items, so each test starts from a living one.
        player->SetCurrentHp(100);
    }

    // Drops the fixture's own references first, then the static state, and leaves the base class
    // for last, in the reverse order of SetUp.
    void TearDown() override
    {
        player = {};
        potion = {};
        expPotion = {};
        pet = {};
        nails = {};
        kit = {};
        flare = {};
        Korvane::GameInstance::SetServerGameMessageHandlers({});
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    // Adds the item through the instance's own registration call, which takes base items, and
    // returns it with its concrete type so that the caller can go on to set type-specific fields.
    template <class T>
    Engine::Ref<T> Register(Engine::Ref<T> item)
    {
        const Engine::Ref<Korvane::BaseItem> items[] = {item.template As<Korvane::BaseItem>()};
        Korvane::GameInstance::AddItems(items);
        return item;
    }

    // Adds up every bag entry with the item's data id, whatever its level: stacks of 2 and 3 give
    // 5, and an item that is not in the bag gives 0. Equipped items are not counted.
    int32_t AmountOf(const Korvane::BaseItem& item) const
    {
        int32_t amount = 0;
        for (int32_t i = 0; i < player->NonEquipItems().Count(); ++i) {
            const CharacterItem entry = player->NonEquipItems().Get(i);
            if (entry.dataId == item.DataId())
                amount += entry.amount;
        }
        return amount;
    }

    // Gives one type for each buff that came from the item, in list order. Comparing the result
    // with a list of one therefore also shows that the buff was not applied twice.
    std::vector<Korvane::BuffType> BuffsOf(const Korvane::BaseItem& item) const
    {
        std::vector<Korvane::BuffType> types;
        for (int32_t i = 0; i < player->Buffs().Count(); ++i)
            if (player->Buffs().Get(i).dataId == item.DataId())
                types.push_back(player->Buffs().Get(i).type);
        return types;
    }

    Engine::Ref<Korvane::GameInstance> instance;
    // Owned by the handlers object in the scene, not by the fixture.
    RecordingMessages* messages = nullptr;
    Engine::Ref<Korvane::PotionItem> potion;
    Engine::Ref<Korvane::ExpPotionItem> expPotion;
    Engine::Ref<Korvane::PetItem> pet;
    Engine::Ref<Korvane::PotionItem> nails;
    Engine::Ref<Korvane::SpecificRewardingItem> kit;
    Engine::Ref<Korvane::WarpToSafeAreaItem> flare;
    Engine::Ref<TestPlayer> player;
};

TEST_F(UsableItemsTest, PotionsTakeOneApplyTheirBuffAndOnlyTheExpPotionGivesExp)
{
    // Two potions are needed here: after one is used, slot 0 still holds the other, so the exp
    // potion is still at index 1 for the second call.
    player->SetNonEquipItems({CharacterItem::Create(*potion, 1, 2), CharacterItem::Create(*expPotion, 1, 1)});
    potion->UseItem(*player, 0, player->NonEquipItems().Get(0));
    EXPECT_EQ(AmountOf(*potion), 1);
    EXPECT_EQ(BuffsOf(*potion), std::vector<Korvane::BuffType>{Korvane::BuffType::PotionBuff});
    EXPECT_TRUE(player->rewardedExp.empty());

    expPotion->UseItem(*player, 1, player->NonEquipItems().Get(1));
    EXPECT_EQ(AmountOf(*expPotion), 0);
    EXPECT_EQ(BuffsOf(*expPotion), std::vector<Korvane::BuffType>{Korvane::BuffType::PotionBuff});
    // The reward arrives once, with None as its reason. The amount of 50 is not recorded.
    EXPECT_EQ(player->rewardedExp, std::vector<RewardGivenType>{RewardGivenType::None});
    EXPECT_EQ(player->NonEquipItems().Count(), 1) << "the emptied slot is tidied away";
}

TEST_F(UsableItemsTest, APotionsBuffCarriesThePotionsOwnDefinition)
{
    // The duration is set on the asset and read back at the end through the cached calculation for
    // the player's buff, which covers the whole way from item to buff entry to calculated value.
    potion->buff.duration.baseAmount = 7.0f;
    potion->autoUseSettingKey = "HpPotion";
    player->SetNonEquipItems({CharacterItem::Create(*potion, 1, 1)});
    const Engine::Ref<Korvane::IPotionItem> view = player->NonEquipItems().Get(0).GetPotionItem();
    ASSERT_TRUE(view) << "a potion item is a potion to its entries";
    EXPECT_EQ(view->AutoUseKey(), "HpPotion");
    potion->UseItem(*player, 0, player->NonEquipItems().Get(0));
    ASSERT_EQ(player->Buffs().Count(), 1);
    const Korvane::CalculatedBuff* calculated =
        Korvane::MemoryManager::CharacterBuffs().GetBuff(player->Buffs().Get(0));
    ASSERT_NE(calculated, nullptr);
    EXPECT_FLOAT_EQ(calculated->GetDuration(), 7.0f);
}

TEST_F(UsableItemsTest, NothingIsTakenOrGivenWhileTheUserCannotUseItems)
{
    player->SetNonEquipItems({CharacterItem::Create(*potion, 1, 1), CharacterItem::Create(*pet, 1, 1)});
    // Health is taken away after the bag is filled. The assert below confirms that this alone
    // stops item use; without it the later checks would not show why nothing happened.
    player->SetCurrentHp(0);
    ASSERT_FALSE(player->CanUseItem());
    // UseItem is called with no check in front of it, so the refusal has to come from the item's
    // own code.
    potion->UseItem(*player, 0, player->NonEquipItems().Get(0));
    pet->UseItem(*player, 1, player->NonEquipItems().Get(1));
    EXPECT_EQ(AmountOf(*potion), 1);
    EXPECT_EQ(AmountOf(*pet), 1);
    EXPECT_TRUE(player->Buffs().Empty());
    EXPECT_TRUE(player->Summons().Empty());
}

TEST_F(UsableItemsTest, ASecondPetReplacesThePetSummonAndKeepsOtherSummons)
{
    // The skill summon is there to survive; its data id of 77 only has to be some value.
    Korvane::CharacterSummon skillSummon = Korvane::CharacterSummon::Create(Korvane::SummonType::Skill, 77);
    Korvane::CharacterSummon oldPet = Korvane::CharacterSummon::Create(Korvane::SummonType::PetItem, pet->DataId());
    // The old pet stands in front of the skill summon. Once it is removed, the skill summon moves
    // from index 1 to 0 and the new pet is appended at index 1, which is the order checked below.
    player->SetSummons({oldPet, skillSummon});
    player->SetNonEquipItems({CharacterItem::Create(*pet, 3, 1)});
    pet->UseItem(*player, 0, player->NonEquipItems().Get(0));

    ASSERT_EQ(player->Summons().Count(), 2);
    EXPECT_EQ(player->Summons().Get(0).id, skillSummon.id);
    const Korvane::CharacterSummon newPet = player->Summons().Get(1);
    EXPECT_EQ(newPet.type, Korvane::SummonType::PetItem);
    EXPECT_EQ(newPet.dataId, pet->DataId());
    // Type and data id are the same for both pets, so only the id shows that the summon was really
    // replaced.
    EXPECT_NE(newPet.id, oldPet.id);
}

TEST_F(UsableItemsTest, AKitGivesItsItemsOrStaysAndTellsThePlayerWhenTheyDoNotFit)
{
    player->SetNonEquipItems({CharacterItem::Create(*kit, 1, 1)});
    // Nothing limits the bag yet, so the kit goes from 1 to 0 and the nails from 0 to 3.
    kit->UseItem(*player, 0, player->NonEquipItems().Get(0));
    EXPECT_EQ(AmountOf(*kit), 0);
    EXPECT_EQ(AmountOf(*nails), 3);
    EXPECT_TRUE(messages->messages.empty());

    instance->inventorySystem = Korvane::InventorySystem::LimitSlots;  // no slot at all without stats
    // This replaces the whole bag, including the three nails from the first half, so a count of 0
    // nails below means that the second use gave none.
    player->SetNonEquipItems({CharacterItem::Create(*kit, 1, 1)});
    kit->UseItem(*player, 0, player->NonEquipItems().Get(0));
    EXPECT_EQ(AmountOf(*kit), 1);
    EXPECT_EQ(AmountOf(*nails), 0);
    EXPECT_EQ(messages->messages, std::vector<UITextKeys>{UITextKeys::UI_ERROR_WILL_OVERWHELMING});
}

TEST_F(UsableItemsTest, AFlareWithNoSafeAreaInTheSceneIsKept)
{
    // The fixture puts no safe area in the scene, so there is nowhere to warp to and the flare
    // must not be spent.
    player->SetNonEquipItems({CharacterItem::Create(*flare, 1, 1)});
    flare->UseItem(*player, 0, player->NonEquipItems().Get(0));
    EXPECT_EQ(AmountOf(*flare), 1);
}

// One legacy class stands for many kinds of item, and itemType picks what a use does. The first
// half covers level 0 and a kind that is not consumed, the second half the same potion and pet at
// valid levels.
TEST_F(UsableItemsTest, ALegacyItemIsUsedAsItsSelectorSaysAndNotAtLevelZero)
{
    const auto legacyPotion = Register(Engine::DataAsset::Create<Korvane::Item>("old_tonic"));
    legacyPotion->itemType = Korvane::LegacyItemType::Potion;
    legacyPotion->maxStack = 5;
    const auto legacyPet = Register(Engine::DataAsset::Create<Korvane::Item>("old_whistle"));
    legacyPet->itemType = Korvane::LegacyItemType::Pet;
    const auto legacyRifle = Register(Engine::DataAsset::Create<Korvane::Item>("old_rifle"));
    legacyRifle->itemType = Korvane::LegacyItemType::Weapon;

    CharacterItem unlevelled = CharacterItem::Create(*legacyPotion, 1, 2);
    // Level 0 is written to the entry after Create, which was given level 1.
    unlevelled.level = 0;
    CharacterItem unlevelledPet = CharacterItem::Create(*legacyPet, 1, 1);
    unlevelledPet.level = 0;
    player->SetNonEquipItems({unlevelled, unlevelledPet, CharacterItem::Create(*legacyRifle, 1, 1)});
    // None of these three uses may remove an entry, so the indexes 0, 1 and 2 stay valid from one
    // call to the next.
    legacyPotion->UseItem(*player, 0, player->NonEquipItems().Get(0));
    legacyPet->UseItem(*player, 1, player->NonEquipItems().Get(1));
    legacyRifle->UseItem(*player, 2, player->NonEquipItems().Get(2));
    EXPECT_EQ(AmountOf(*legacyPotion), 2) << "level 0: not consumed";
    EXPECT_EQ(AmountOf(*legacyPet), 1);
    EXPECT_EQ(AmountOf(*legacyRifle), 1) << "a weapon is not used up";
    EXPECT_TRUE(player->Buffs().Empty());
    EXPECT_TRUE(player->Summons().Empty());

    // Fresh entries with levels 1 and 2 replace the level 0 ones. The potion stack of 2 keeps slot
    // 0 filled after one use, so the pet is still at index 1.
    player->SetNonEquipItems({CharacterItem::Create(*legacyPotion, 1, 2), CharacterItem::Create(*legacyPet, 2, 1)});
    legacyPotion->UseItem(*player, 0, player->NonEquipItems().Get(0));
    EXPECT_EQ(AmountOf(*legacyPotion), 1);
    EXPECT_EQ(BuffsOf(*legacyPotion), std::vector<Korvane::BuffType>{Korvane::BuffType::PotionBuff});
    legacyPet->UseItem(*player, 1, player->NonEquipItems().Get(1));
    EXPECT_EQ(AmountOf(*legacyPet), 0);
    ASSERT_EQ(player->Summons().Count(), 1);
    EXPECT_EQ(player->Summons().Get(0).type, Korvane::SummonType::PetItem);
    EXPECT_EQ(player->Summons().Get(0).dataId, legacyPet->DataId());
}

TEST_F(UsableItemsTest, CraftingReportsTheCraftedEntryAsACraftReward)
{
    Korvane::ItemCraft craft;
    craft.craftingItem = nails.As<Korvane::BaseItem>();
    craft.amount = 2;
    // Two nails fit in one stack of up to 10, and the reward is reported once with the full amount
    // of 2.
    craft.CraftItem(*player);
    EXPECT_EQ(AmountOf(*nails), 2);
    EXPECT_EQ(player->rewardedItems,
              (std::vector<std::pair<RewardGivenType, int32_t>>{{RewardGivenType::Crafting, 2}}));
}

}  // namespace usable_items_test
DESCRIBE(usable_items_test::TestPlayer, Korvane::PlayerCharacterEntity);
