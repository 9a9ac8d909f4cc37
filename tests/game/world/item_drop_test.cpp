/*
 * Exercises dropped items on a running test server, from spawn and placement through looter
 * checks, pick-up and removal to respawn or reuse from a pool. Drops made straight from a template
 * are returned at once, while those made beside a dropper come back as a task that finishes only
 * as the world is stepped. Pick-ups report through a bool and a message key together. The tests
 * change settings on the shared game instance before the drop that depends on them, and use a Ref
 * turning false as the sign that an object is gone.
 */
#include "world_fixture.h"

#include "engine/base/time.h"
#include "engine/scene/find_objects.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_refine.h"
#include "game/data/items/weapon_item.h"
#include "game/entities/player/player_character_entity.h"
#include "game/rules/character_item_enhancement.h"
#include "support/scratch_folder.h"

#include <filesystem>
#include <fstream>

namespace item_drop_test {

using namespace world_fixture;
using Korvane::CharacterItem;
using Korvane::ItemDropEntity;
using Korvane::RewardGivenType;
using Korvane::UITextKeys;

class ItemDropTest : public WorldTest {
protected:
    // Starts the drop at height 2, above the floor, so grounding has something to do. The default
    // appear of -1 means no timed removal, which keeps a drop alive across long steps unless a
    // test asks otherwise.
    Engine::Ref<ItemDropEntity> DropScrap(int32_t amount, std::vector<std::string> looters, float appear = -1)
    {
        return ItemDropEntity::Drop(DropTemplate(), Engine::Vec3(0, 2, 0), Engine::Quat(1, 0, 0, 0),
                                    RewardGivenType::PlayerDrop, CharacterItem::Create(*scrap, 1, amount), looters,
                                    appear, true);
    }
};

TEST_F(ItemDropTest, LootersTakeAtOnceOthersOnlyAfterTheLockTime)
{
    Engine::Ref<TestCharacter> owner = SpawnCharacter("owner");
    Engine::Ref<TestCharacter> stranger = SpawnCharacter("stranger");
    Engine::Ref<ItemDropEntity> forOwner = DropScrap(3, {"owner"});
    // The stranger's drop names the owner as looter too, so the stranger can get it only by
    // outwaiting the lock.
    Engine::Ref<ItemDropEntity> forStranger = DropScrap(4, {"owner"});
    ASSERT_TRUE(forOwner && forStranger);
    EXPECT_NEAR(forOwner->GetTransform().Position().y, 0.5f, 1e-4f) << "grounded on the floor below";

    UITextKeys message = UITextKeys::NONE;
    EXPECT_TRUE(forOwner->ProceedPickingUpAtServer(*owner, message));
    EXPECT_EQ(ScrapCount(*owner), 3);
    // The drop still exists until the next step, so it must remember that it was taken; otherwise
    // the owner would end up with 6 scrap instead of 3.
    EXPECT_FALSE(forOwner->ProceedPickingUpAtServer(*owner, message)) << "a second pick-up in the same frame";
    EXPECT_EQ(message, UITextKeys::UI_ERROR_NOT_ABLE_TO_LOOT);
    EXPECT_EQ(ScrapCount(*owner), 3);

    EXPECT_FALSE(forStranger->ProceedPickingUpAtServer(*stranger, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_NOT_ABLE_TO_LOOT);
    StepSeconds(4.5);
    EXPECT_FALSE(forStranger->ProceedPickingUpAtServer(*stranger, message)) << "still within the 5 s lock";
    // 4.5 + 1.0 = 5.5 seconds since the drop, just past the 5 second lock.
    StepSeconds(1.0);
    EXPECT_TRUE(forStranger->ProceedPickingUpAtServer(*stranger, message));
    // The message still held the error of the refused attempts, so a successful pick-up has to
    // reset it.
    EXPECT_EQ(message, UITextKeys::NONE);
    EXPECT_EQ(ScrapCount(*stranger), 4);
    ASSERT_EQ(stranger->rewardedItems.size(), 1u);
    EXPECT_EQ(stranger->rewardedItems[0].amount, 4);

    StepFrame(0.1);
    EXPECT_FALSE(forOwner) << "a picked-up drop is removed after its destroy delay (0)";
}

TEST_F(ItemDropTest, AnOverwhelmingPickUpChangesNothing)
{
    // Slot limits have to be on for the refusal below; the picker is given no room for even one
    // stack.
    instance->inventorySystem = Korvane::InventorySystem::LimitSlots;
    Engine::Ref<TestCharacter> picker = SpawnCharacter("picker");
    picker->SetNonEquipItems({});
    // With no looters named, anybody may take the drop, so the refusal can come only from the lack
    // of room and not from the lock.
    Engine::Ref<ItemDropEntity> drop = DropScrap(5, {});
    ASSERT_TRUE(drop);
    UITextKeys message = UITextKeys::NONE;
    EXPECT_FALSE(drop->ProceedPickingUpAtServer(*picker, message)) << "a character with no slots";
    EXPECT_EQ(message, UITextKeys::UI_ERROR_WILL_OVERWHELMING);
    EXPECT_EQ(ScrapCount(*picker), 0);
    // A refused pick-up must leave the drop untaken, or the items would be lost to everybody.
    EXPECT_FALSE(drop->IsPickedUp());
}

TEST_F(ItemDropTest, AppearDurationRemovesTheDropUnlessNegative)
{
    Engine::Ref<ItemDropEntity> brief = DropScrap(1, {}, 2.0f);
    Engine::Ref<ItemDropEntity> lasting = DropScrap(1, {}, -1.0f);
    // 2.5 seconds is past the brief drop's 2.0, while the negative duration switches the timer
    // off.
    StepSeconds(2.5);
    EXPECT_FALSE(brief);
    EXPECT_TRUE(lasting);
}

TEST_F(ItemDropTest, ClientsSeeTheShownItemAndThePickUp)
{
    LocalManager* client = Join();
    Engine::Ref<ItemDropEntity> drop = DropScrap(2, {});
    ASSERT_TRUE(drop);
    Engine::Ref<ItemDropEntity> mirror;
    // The client's copy is a different object that shares the object id with the server's drop. It
    // arrives some steps later, so the lookup is repeated and an identity not found yet counts as
    // an empty Ref.
    ASSERT_TRUE(StepUntil([&] {
        Engine::Ref<Engine::NetworkIdentity> identity = client->FindSpawned(drop->GetObjectId());
        mirror = identity ? identity->GetComponent<ItemDropEntity>() : Engine::Ref<ItemDropEntity>();
        return static_cast<bool>(mirror);
    }));
    EXPECT_TRUE(mirror->GetItemDropData().putOnPlaceholder);
    EXPECT_EQ(mirror->GetItemDropData().characterItem.dataId, scrap->DataId());
    EXPECT_EQ(mirror->GetItemDropData().characterItem.amount, 2);
    EXPECT_EQ(mirror->EntityTitle(), scrap->Title()) << "a placeholder is named after its item";
    int pickedUp = 0;
    mirror->onPickedUp.AddListener(*mirror, [&pickedUp] { ++pickedUp; });
    Engine::Ref<TestCharacter> picker = SpawnCharacter("picker");
    UITextKeys message = UITextKeys::NONE;
    ASSERT_TRUE(drop->ProceedPickingUpAtServer(*picker, message));
    // Either sign will do: the event was raised on the client's copy, or the copy has already been
    // removed.
    EXPECT_TRUE(StepUntil([&] { return pickedUp == 1 || !mirror; }));
}

TEST_F(ItemDropTest, AScenePlacedDropDrawsItsItemsAndComesBackWithNewOnes)
{
    // A scene drop: a template-less object with its own drop settings, spawned under a scene id.
    Engine::SceneObject& placed = Engine::CreateObject("Placed Drop");
    placed.GetTransform().SetPosition(Engine::Vec3(3, 0.5f, 0));
    auto& identity = placed.AddComponent<Engine::NetworkIdentity>();
    identity.isSceneObject = true;
    identity.sceneObjectId = 7001;
    auto& drop = placed.AddComponent<ItemDropEntity>();
    // Timeline after the pick-up at 0: removed at 1, back at 1 + 2 = 3. The checks at 2.0 and 3.5
    // fall in the middle of the absence and after the return.
    drop.destroyDelay = 1;
    drop.destroyRespawnDelay = 2;
    // The single entry has a fixed yield of 2 scrap, so both lives of the drop can be checked
    // against exact numbers despite the random draw.
    drop.itemDropManager.randomItems.push_back(Korvane::ItemDrop{scrap, 1, 1, 2, 2, 1.0f});
    drop.itemDropManager.minDropItems = 1;
    drop.itemDropManager.maxDropItems = 2;
    // These looters belong to the first life; the respawn must clear them, or the second picker
    // would be held off by the lock.
    drop.Looters = {"somebody"};
    ASSERT_TRUE(server->Spawn(identity, identity.sceneObjectId));
    ASSERT_EQ(drop.DropItems.size(), 1u) << "drawn at set-up on the server";
    EXPECT_FALSE(drop.GetItemDropData().putOnPlaceholder) << "shows its own model";

    Engine::Ref<TestCharacter> somebody = SpawnCharacter("somebody");
    UITextKeys message = UITextKeys::NONE;
    ASSERT_TRUE(drop.ProceedPickingUpAtServer(*somebody, message));
    EXPECT_EQ(ScrapCount(*somebody), 2);
    StepSeconds(2.0);
    // The object itself survives being unspawned, which is why identity and drop can still be read
    // here and used again after the respawn.
    EXPECT_FALSE(identity.IsSpawned()) << "removed after its destroy delay";
    StepSeconds(1.5);
    EXPECT_TRUE(identity.IsSpawned()) << "back after destroy delay + respawn delay";
    // The scene id is kept as the object id across lives.
    EXPECT_EQ(identity.GetObjectId(), 7001u);
    EXPECT_FALSE(drop.IsPickedUp());
    EXPECT_TRUE(drop.Looters.empty()) << "a new life has no looters";
    Engine::Ref<TestCharacter> other = SpawnCharacter("other");
    EXPECT_TRUE(drop.ProceedPickingUpAtServer(*other, message)) << "and new items for anybody";
    EXPECT_EQ(ScrapCount(*other), 2);
}

TEST_F(ItemDropTest, EveryDropStartsAsANewOneWithObjectPoolingOn)
{
    server->objectPooling = true;
    Korvane::ItemDropEntity* templateDrop = dropTemplate->GetComponent<ItemDropEntity>().Get();
    // The pool size is read when the pools are built, so it has to be set before CreatePools.
    dropTemplate->GetComponent<Engine::NetworkIdentity>()->poolSize = 2;
    server->CreatePools();
    Engine::Ref<ItemDropEntity> first = DropScrap(1, {"a", "b"});
    ASSERT_TRUE(first);
    // Leaves the instance dirty on purpose: an extra stack of 9 and a changed level, on top of the
    // two looters, would show up in the next drop if the state were not reset.
    first->DropItems.push_back(CharacterItem::Create(*scrap, 1, 9));
    first->SpawnLevel = 4;
    Engine::Ref<TestCharacter> a = SpawnCharacter("a");
    UITextKeys message = UITextKeys::NONE;
    ASSERT_TRUE(first->ProceedPickingUpAtServer(*a, message));
    // One step lets the picked-up drop be removed before the next one is requested.
    StepFrame(0.1);
    Engine::Ref<ItemDropEntity> second = DropScrap(2, {});
    ASSERT_TRUE(second);
    EXPECT_NE(second.Get(), templateDrop);
    EXPECT_FALSE(second->IsPickedUp());
    EXPECT_TRUE(second->Looters.empty());
    ASSERT_EQ(second->DropItems.size(), 1u);
    // Neither the stack of 1 nor the added stack of 9 may survive; just the new stack of 2
    // remains.
    EXPECT_EQ(second->DropItems[0].amount, 2);
    EXPECT_FALSE(second->SpawnArea);
}

TEST_F(ItemDropTest, ADropperRemovedWhileTheTemplateLoadsStillLeavesItsDrop)
{
    // Has to stay alive until the wait below is over, since the template is loaded through it.
    ContentCatalog content;
    instance->remoteItemDropEntityPrefab = Korvane::AssetReferenceItemDropEntity("templates/world/item_drop.json");
    Engine::Ref<TestCharacter> dropper = SpawnCharacter("dropper", Engine::Vec3(5, 0.5f, 5));
    Engine::Task<Engine::Ref<ItemDropEntity>> pending =
        ItemDropEntity::Drop(dropper.As<Korvane::BaseGameEntity>(), RewardGivenType::PlayerDrop,
                             CharacterItem::Create(*scrap, 1, 1), {"dropper"});
    // Destroyed while the drop is still pending, so anything the task needs from the dropper must
    // have been copied before this point.
    server->NetworkDestroy(*dropper->Identity());
    ASSERT_TRUE(StepUntil([&] { return pending.IsDone(); }));
    Engine::Ref<ItemDropEntity> drop = pending.GetResult();
    ASSERT_TRUE(drop) << "the pose was read before the wait";
    const Engine::Vec3 position = drop->GetTransform().Position();
    EXPECT_LE(std::abs(position.x - 5.0f), instance->dropDistance);
    EXPECT_LE(std::abs(position.z - 5.0f), instance->dropDistance);
    EXPECT_EQ(drop->GivenType, RewardGivenType::PlayerDrop);
    EXPECT_EQ(drop->Looters, std::vector<std::string>{"dropper"});
}

TEST_F(ItemDropTest, RefineReturnsThatDoNotFitFallBesideTheRefinerForItAlone)
{
    ContentCatalog content;
    instance->remoteItemDropEntityPrefab = Korvane::AssetReferenceItemDropEntity("templates/world/item_drop.json");
    // Forces the returned scrap out of the bag and onto the ground.
    instance->inventorySystem = Korvane::InventorySystem::LimitSlots;  // no slot to spare
    auto sword = Engine::DataAsset::Create<Korvane::WeaponItem>("sword");
    sword->weaponType = Engine::DataAsset::Create<Korvane::WeaponType>("blade");
    Korvane::ItemRefineLevel level;
    // A success rate of 0 makes the refine fail every time, so the returning of 4 scrap below is
    // certain to apply.
    level.successRate = 0;
    level.failReturnings = {Korvane::ItemRefineFailReturning{1, {Korvane::ItemAmount{scrap, 1, 4}}, {}, 0}};
    auto refine = Engine::DataAsset::Create<Korvane::ItemRefine>("sword_refine");
    refine->levels = {level};
    sword->itemRefine = refine;
    // The item table is static and outlives the test, hence the erase at the end.
    Korvane::GameInstance::Items().insert_or_assign(sword->DataId(), sword);

    Engine::SceneObject& body = Engine::CreateObject("refiner");
    body.GetTransform().SetPosition(Engine::Vec3(6, 0.5f, -3));
    auto& refiner = body.AddComponent<Korvane::PlayerCharacterEntity>();
    refiner.SetId("refiner");
    refiner.NonEquipItems().Add(CharacterItem::Create(*sword));
    UITextKeys key = UITextKeys::NONE;
    // The call returns true although the refine fails: the bool says the attempt was carried out,
    // the key says how it ended.
    ASSERT_TRUE(
        Korvane::CharacterInventoryExtensions::RefineItem(refiner, Korvane::InventoryType::NonEquipItems, 0, {}, key));
    EXPECT_EQ(key, UITextKeys::UI_REFINE_FAIL);
    EXPECT_EQ(refiner.NonEquipItems().Count(), 1) << "the scrap did not go into the bag";
    // RefineItem hands back no drop, so the scene is searched for one. The IsSpawned check skips
    // drop components that merely exist, such as a template's.
    Engine::Ref<ItemDropEntity> drop;
    ASSERT_TRUE(StepUntil([&] {
        for (const Engine::Ref<ItemDropEntity>& found : Engine::FindObjectsOfType<ItemDropEntity>())
            if (found && found->IsSpawned())
                drop = found;
        return static_cast<bool>(drop);
    }));
    ASSERT_EQ(drop->DropItems.size(), 1u);
    EXPECT_EQ(drop->DropItems[0].dataId, scrap->DataId());
    EXPECT_EQ(drop->DropItems[0].amount, 4);
    EXPECT_EQ(drop->Looters, std::vector<std::string>{"refiner"});
    EXPECT_EQ(drop->GivenType, RewardGivenType::None);
    EXPECT_LE(std::abs(drop->GetTransform().Position().x - 6.0f), instance->dropDistance);
    Korvane::GameInstance::Items().erase(sword->DataId());
}

TEST_F(ItemDropTest, NoDropperOrNoTemplateDropsNothing)
{
    Engine::Task<Engine::Ref<ItemDropEntity>> orphan =
        ItemDropEntity::Drop({}, RewardGivenType::PlayerDrop, CharacterItem::Create(*scrap, 1, 1), {});
    // Without a dropper there is nothing to load or wait for, so the task is done before any step.
    ASSERT_TRUE(orphan.IsDone());
    EXPECT_FALSE(orphan.GetResult());
    EXPECT_FALSE(ItemDropEntity::Drop({}, Engine::Vec3(0), Engine::Quat(1, 0, 0, 0), RewardGivenType::None,
                                      CharacterItem::Create(*scrap, 1, 1), {}, -1, false));
}

TEST_F(ItemDropTest, PlacementAroundADropperStaysWithinTheDropDistance)
{
    instance->dropDistance = 2;
    // One placement could fall inside the limits by luck, so it is repeated. With distance 2
    // around (10, 3, -4), x must lie in 8 to 12 and z in -6 to -2, while the height stays 3.
    for (int i = 0; i < 50; ++i) {
        Engine::Vec3 position{0.0f};
        Engine::Quat rotation{1, 0, 0, 0};
        ItemDropEntity::PlaceAround(Engine::Vec3(10, 3, -4), position, rotation);
        EXPECT_LE(std::abs(position.x - 10.0f), 2.0f);
        EXPECT_LE(std::abs(position.z + 4.0f), 2.0f);
        EXPECT_EQ(position.y, 3.0f);
    }
    // In 2D the spread moves from the x-z plane to x-y, so z now has to stay at exactly -4.
    instance->dimensionType = Korvane::DimensionType::Dimension2D;
    for (int i = 0; i < 50; ++i) {
        Engine::Vec3 position{0.0f};
        // Starts from a rotation other than identity, so the check below proves that PlaceAround
        // writes it.
        Engine::Quat rotation{0, 1, 0, 0};
        ItemDropEntity::PlaceAround(Engine::Vec3(10, 3, -4), position, rotation);
        EXPECT_LE(std::abs(position.y - 3.0f), 2.0f);
        EXPECT_EQ(position.z, -4.0f);
        EXPECT_EQ(rotation, Engine::Quat(1, 0, 0, 0));
    }
}

// The game instance's gold template is loaded and dropped beside the dropper, carrying what the rule needs at pick-up.
TEST_F(ItemDropTest, AMonstersGoldFallsBesideItOnTheFloorWithItsLevelsAndLooters)
{
    const std::filesystem::path root = Engine::Testing::ScratchFolder("dravel-gold-drop");
    std::filesystem::create_directories(root / "templates");
    std::ofstream(root / "templates" / "gold_drop.json") << R"({"name": "GoldDrop", "components": [
        {"$type": "Engine.NetworkIdentity", "assetId": "templates/gold_drop.json"},
        {"$type": "Korvane.GoldDropEntity"}]})";
    {
        Engine::AssetCatalog catalog({root});
        // Declared after the catalog, so it is destroyed first and the scene manager never keeps a
        // pointer to a dead catalog, even when an assertion leaves the test early.
        struct InUse {
            explicit InUse(Engine::AssetCatalog& catalog) { Engine::SceneManager::UseAssetCatalog(&catalog); }
            ~InUse() { Engine::SceneManager::UseAssetCatalog(nullptr); }
        } inUse(catalog);
        instance->remoteGoldDropEntityPrefab = Korvane::AssetReferenceGoldDropEntity("templates/gold_drop.json");
        Engine::Ref<TestCharacter> dropper = SpawnCharacter("wolf", Engine::Vec3(5, 0.5f, 5));
        Engine::Task<Engine::Ref<Korvane::GoldDropEntity>> pending = Korvane::GoldDropEntity::Drop(
            dropper.As<Korvane::BaseGameEntity>(), 1.0f, RewardGivenType::KillMonster, 3, 3, 40, {"hunter"});
        ASSERT_TRUE(StepUntil([&] { return pending.IsDone(); }));
        Engine::Ref<Korvane::GoldDropEntity> gold = pending.GetResult();
        ASSERT_TRUE(gold);
        const Engine::Vec3 position = gold->GetTransform().Position();
        EXPECT_LE(std::abs(position.x - 5.0f), instance->dropDistance);
        EXPECT_LE(std::abs(position.z - 5.0f), instance->dropDistance);
        // The dropper stands at 0.5 too, so this height shows that the raise did not leave the
        // gold in the air.
        EXPECT_NEAR(position.y, 0.5f, 1e-3f) << "raised by 3, then grounded on the floor below";
        EXPECT_EQ(gold->Amount(), 40);
        EXPECT_EQ(gold->GiverLevel, 3);
        EXPECT_EQ(gold->Looters, std::vector<std::string>{"hunter"});
    }
    // Runs after the inner block, when the catalog reading from this folder is already gone.
    std::filesystem::remove_all(root);
}

}  // namespace item_drop_test
