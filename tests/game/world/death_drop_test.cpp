/*
 * Kills a player who carries two scrap stacks, 4 and 6, and checks where the ten pieces end up: in
 * one corpse container, or in separate ground drops when the mode asks for them or no corpse
 * template is set. The tests choose the mode on the game instance first, then call
 * KilledDropItems, then step the world until the spawned objects turn up in the server's list. The
 * map rule, the templates and the player come from the shared set-up.
 */
#include "world_fixture.h"

#include "game/data/world/map_info.h"
#include "game/entities/player/player_character_entity.h"
#include "game/network/base_game_network_manager.h"

namespace death_drop_test {

using namespace world_fixture;
using Korvane::CharacterItem;
using Korvane::DeadDropItemMode;

class DeathDropTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        content = std::make_unique<ContentCatalog>();
        Engine::SceneObject& playerTemplate = Template("player", 931);
        playerTemplate.AddComponent<Korvane::PlayerCharacterEntity>();
        server->RegisterSpawnable(playerTemplate);
        map = Engine::DataAsset::Create<Korvane::MapInfo>("wasteland");
        map->playerDeadDropsNonEquipItems = Korvane::PlayerItemDropMode::AlwaysDrop;
        // The current map is static state on the network manager, so TearDown has to clear it or
        // the next test would inherit this one.
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo(map);
        instance->remoteItemDropEntityPrefab = Korvane::AssetReferenceItemDropEntity("templates/world/item_drop.json");
        instance->remotePlayerCorpsePrefab =
            Korvane::AssetReferenceItemsContainerEntity("templates/world/player_corpse.json");
        player = Spawn<Korvane::PlayerCharacterEntity>(931, Engine::Vec3(3, 0.5f, 3));
        ASSERT_TRUE(player);
        player->SetCurrentHp(100);
        // Two separate stacks let the tests tell a count of stacks (2) from a count of pieces (4 +
        // 6 = 10).
        player->SetNonEquipItems({CharacterItem::Create(*scrap, 1, 4), CharacterItem::Create(*scrap, 1, 6)});
    }

    void TearDown() override
    {
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        WorldTest::TearDown();
        // Released after the base teardown, the reverse of SetUp, so the catalog outlives the
        // world that was using it.
        content.reset();
    }

    // Takes a fresh snapshot on every call, so it can be polled inside StepUntil; the result is
    // empty while nothing of that type is spawned.
    template <class T>
    std::vector<Engine::Ref<T>> SpawnedOf() const
    {
        std::vector<Engine::Ref<T>> found;
        for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects())
            if (Engine::Ref<T> entity = identity->GetComponent<T>())
                found.push_back(entity);
        return found;
    }

    std::unique_ptr<ContentCatalog> content;
    Engine::Ref<Korvane::MapInfo> map;
    Engine::Ref<Korvane::PlayerCharacterEntity> player;
};

TEST_F(DeathDropTest, TheDeadLeaveTheirItemsInACorpseAtThePoseOfTheDeath)
{
    instance->playerDeadDropItemMode = DeadDropItemMode::CorpseLooting;
    player->KilledDropItems(Korvane::EntityInfo{}, Korvane::DeadPunishmentType::Unspecified, 9);
    // The body is moved to its respawn point at once; the corpse stays where it died.
    player->GetTransform().SetPosition(Engine::Vec3(40, 0.5f, 40));
    // The corpse need not exist when KilledDropItems returns. Asserting here also guards the [0]
    // below, which is undefined on an empty vector.
    ASSERT_TRUE(StepUntil([&] { return !SpawnedOf<Korvane::ItemsContainerEntity>().empty(); }, 60));
    Engine::Ref<Korvane::ItemsContainerEntity> corpse = SpawnedOf<Korvane::ItemsContainerEntity>()[0];
    EXPECT_EQ(corpse->GetTransform().Position(), Engine::Vec3(3, 0.5f, 3));
    int32_t total = 0;
    for (const CharacterItem& item : corpse->Items())
        total += item.amount;
    EXPECT_EQ(total, 10);
    EXPECT_EQ(player->NonEquipItems().Count(), 0);
    EXPECT_EQ(corpse->GivenType, Korvane::RewardGivenType::PlayerDead);
    // Looters is dereferenced on the next line, so its presence has to be asserted first.
    ASSERT_TRUE(corpse->Looters);
    EXPECT_EQ(*corpse->Looters, std::vector<std::string>{player->Id()});
}

TEST_F(DeathDropTest, OnTheGroundEveryItemBecomesAPile)
{
    instance->playerDeadDropItemMode = DeadDropItemMode::DropOnGround;
    player->KilledDropItems(Korvane::EntityInfo{}, Korvane::DeadPunishmentType::Unspecified, 9);
    // One drop per stack: 4 and 6 stay apart and are not merged into a single pile of 10.
    ASSERT_TRUE(StepUntil([&] { return SpawnedOf<Korvane::ItemDropEntity>().size() == 2; }, 60));
    for (const Engine::Ref<Korvane::ItemDropEntity>& pile : SpawnedOf<Korvane::ItemDropEntity>()) {
        const Engine::Vec3 position = pile->GetTransform().Position();
        // The limit holds per axis, not as a radius: a pile may lie the full dropDistance away in
        // x and in z at once.
        EXPECT_LE(std::abs(position.x - 3.0f), instance->dropDistance);
        EXPECT_LE(std::abs(position.z - 3.0f), instance->dropDistance);
        EXPECT_EQ(pile->GivenType, Korvane::RewardGivenType::PlayerDead);
    }
    EXPECT_EQ(player->NonEquipItems().Count(), 0);
}

TEST_F(DeathDropTest, WithoutACorpseTemplateTheItemsFallToTheGroundInsteadOfVanishing)
{
    instance->playerDeadDropItemMode = DeadDropItemMode::CorpseLooting;
    // Overrides the reference from SetUp while the mode stays CorpseLooting, so the missing
    // template alone causes the fallback.
    instance->remotePlayerCorpsePrefab = Korvane::AssetReferenceItemsContainerEntity();
    player->KilledDropItems(Korvane::EntityInfo{}, Korvane::DeadPunishmentType::Unspecified, 9);
    // Moving the player away makes a pose read too late visible: the piles would then lie near 40
    // instead of 3.
    player->GetTransform().SetPosition(Engine::Vec3(40, 0.5f, 40));
    ASSERT_TRUE(StepUntil([&] { return SpawnedOf<Korvane::ItemDropEntity>().size() == 2; }, 60));
    int32_t total = 0;
    for (const Engine::Ref<Korvane::ItemDropEntity>& pile : SpawnedOf<Korvane::ItemDropEntity>()) {
        const Engine::Vec3 position = pile->GetTransform().Position();
        EXPECT_LE(std::abs(position.x - 3.0f), instance->dropDistance) << "at the place of the death";
        EXPECT_LE(std::abs(position.z - 3.0f), instance->dropDistance);
        for (const CharacterItem& item : pile->DropItems)
            total += item.amount;
    }
    EXPECT_EQ(total, 10);
    EXPECT_TRUE(SpawnedOf<Korvane::ItemsContainerEntity>().empty());
}

}  // namespace death_drop_test
