/*
 * Runs the building rules on a real game server object in one process: placing from a kit, damage
 * and repair, previews, doors, storages and camp fires. The fixture registers the building
 * templates, starts the server, then swaps in handlers that record messages and keep storages in
 * memory. Tests either send a player's command through Commands and Construct, or make a building
 * straight from save data with Build. Time moves only when a test steps frames, so work that waits
 * or is done per frame needs a step before its result is checked. Results are read from the
 * spawned objects, the building registry, the storages and the recorded messages.
 */
#include "world_fixture.h"

#include "game/assets/remote_assets_manager.h"
#include "game/character/storage_ids.h"
#include "game/data/damage_element.h"
#include "game/data/items/weapon_item.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/player_character_building_component.h"
#include "game/entities/player/player_character_entity.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server/default_server_building_handlers.h"
#include "game/network/server/default_server_game_message_handlers.h"
#include "game/network/server/server_storage_handlers_extensions.h"
#include "game/network/server_handlers.h"
#include "game/world/building_area.h"
#include "game/world/building_material.h"
#include "game/world/camp_fire_entity.h"
#include "game/world/door_entity.h"
#include "game/world/physic_layers.h"
#include "game/world/safe_area.h"
#include "game/world/storage_entity.h"

#include "engine/base/describe.h"
#include "engine/base/task.h"
#include "engine/base/wait.h"

#include <cmath>
#include <limits>

namespace building_test {

using namespace world_fixture;
using Korvane::BuildingEntity;
using Korvane::CharacterItem;
using Korvane::StorageId;
using Korvane::StorageType;
using Korvane::UITextKeys;

/// Opens the server commands of the building component to the tests.
class TestBuildingComponent : public Korvane::PlayerCharacterBuildingComponent {
public:
    using PlayerCharacterBuildingComponent::CmdCloseDoor;
    using PlayerCharacterBuildingComponent::CmdDestroyBuilding;
    using PlayerCharacterBuildingComponent::CmdLockBuilding;
    using PlayerCharacterBuildingComponent::CmdOpenDoor;
    using PlayerCharacterBuildingComponent::CmdOpenStorage;
    using PlayerCharacterBuildingComponent::CmdSetBuildingPassword;
    using PlayerCharacterBuildingComponent::CmdTurnOnCampFire;
    using PlayerCharacterBuildingComponent::CmdUnlockBuilding;
};

// Keeps the message keys in the order they were sent and drops the connection, so messages to ana
// and to ben share one list. A test clears the list before an action when earlier messages would
// get in the way.
class RecordingMessages : public Korvane::DefaultServerGameMessageHandlers {
public:
    std::vector<UITextKeys> messages;
    void SendGameMessage(Engine::ConnectionId, UITextKeys message) override { messages.push_back(message); }
    void NotifyRewardItem(Engine::ConnectionId, Korvane::RewardGivenType, int32_t, int32_t) override {}
};

/// Storages in memory: the access rule of the shared storage extensions decides who opens one; conversions take
/// their input and give their output, refusing outputs beyond `slotLimit` entries.
class MemoryStorages : public Engine::Component, public Korvane::IServerStorageHandlers {
public:
    // Indexing with [] creates an empty storage for an unknown id, which the conversion below
    // relies on; plain reads go through find instead.
    Korvane::StorageItemsMap all;
    std::vector<std::string> opened;  ///< Character ids let in.
    std::vector<std::string> refused;
    std::size_t slotLimit = 100;
    int delayFrames = 0;  ///< How long a conversion takes, as a remote service would.

    Korvane::StorageItemsMap& GetAllStorageItems() override { return all; }
    void SetStorageItems(const StorageId& storageId, std::vector<CharacterItem> items) override
    {
        all[storageId] = std::move(items);
    }
    Engine::Task<> CloseAllStorages(Engine::ConnectionId) override { co_return; }
    void ClearStorage() override { all.clear(); }
    // Only notes who was let in or turned away. The lists take one entry per attempt, so the same
    // player may appear more than once.
    void OpenStorage(Engine::ConnectionId, Korvane::IPlayerCharacterData& player,
                     Engine::Ref<Korvane::IActivatableEntity>, const StorageId& storageId) override
    {
        if (Korvane::ServerStorageHandlersExtensions::CanAccessStorage(player, storageId))
            opened.push_back(player.Id());
        else
            refused.push_back(player.Id());
    }
    // A coroutine that may suspend, so its arguments are taken by value: references could point to
    // values that are gone by the time it resumes. The returned list holds the outputs that found
    // no slot.
    Engine::Task<std::vector<CharacterItem>> ConvertStorageItems(
        StorageId storageId, std::vector<Korvane::StorageConvertItemsEntry> convertItems) override
    {
        // The wait comes before the storage is looked up, so the conversion works on what lies
        // there when the delay ends, and no reference into the map is held while suspended.
        if (delayFrames > 0)
            co_await Engine::Wait::Frames(delayFrames);
        std::vector<CharacterItem> returned;
        std::vector<CharacterItem>& items = all[storageId];
        for (const Korvane::StorageConvertItemsEntry& entry : convertItems) {
            // Counts down over the slots, so the input may be spread out: 3 wood in slots of 2 and
            // 1 takes 2, leaves 1 to find, then takes that one from the next slot.
            int32_t left = entry.amount;
            for (CharacterItem& item : items) {
                if (item.dataId != entry.dataId || left <= 0)
                    continue;
                const int32_t taken = std::min(item.amount, left);
                item.amount -= taken;
                left -= taken;
            }
            // Emptied entries go before the output is placed, so a slot freed by the input can
            // take the output even in a full storage.
            std::erase_if(items, [](const CharacterItem& item) { return item.amount <= 0; });
            // No output follows when the input fell short or when the entry converts into nothing,
            // as fuel does.
            if (left > 0 || entry.convertedAmount <= 0)
                continue;
            const CharacterItem output = CharacterItem::Create(entry.convertedDataId, 1, entry.convertedAmount);
            // An output gets an entry of its own and is not merged with an equal one, so two
            // cooked steaks end up as two entries. At the limit it is handed back to the caller
            // instead.
            if (items.size() >= slotLimit)
                returned.push_back(output);
            else
                items.push_back(output);
        }
        co_return returned;
    }
    // Ignores which entity is asked about: once anyone was let in, the answer is yes, because
    // closing a storage does not remove anyone from the list.
    bool IsStorageEntityOpen(const Engine::Ref<Korvane::IActivatableEntity>&) const override { return !opened.empty(); }
    std::vector<CharacterItem> GetStorageEntityItems(const Engine::Ref<Korvane::IActivatableEntity>& entity) override
    {
        // Storages are keyed by building id here, so an entity that is not a building has no items
        // to show.
        const Engine::Ref<Korvane::BuildingEntity> storage = entity.As<Korvane::BuildingEntity>();
        if (!storage)
            return {};
        return GetStorageItems(StorageId(StorageType::Building, storage->Id()));
    }
    std::vector<CharacterItem> GetStorageItems(const StorageId& storageId) override
    {
        // Uses find so that asking about an unknown storage does not create it.
        auto found = all.find(storageId);
        return found == all.end() ? std::vector<CharacterItem>{} : found->second;
    }
    void CloseStorage(Engine::ConnectionId, const StorageId&) override {}
    bool CanAccessStorage(const Korvane::IPlayerCharacterData& player, const Engine::Ref<Korvane::IActivatableEntity>&,
                          const StorageId& storageId, Korvane::UITextKeys&) const override
    {
        // The same rule as in OpenStorage. The message key is left as the caller set it.
        return Korvane::ServerStorageHandlersExtensions::CanAccessStorage(player, storageId);
    }
    void NotifyStorageItemsUpdated(StorageType, const std::string&) override {}
};

// A manager that can be started in a test: entering the game and warping have empty bodies, and
// the map always counts as an ordinary one.
class GameServer : public Korvane::BaseGameNetworkManager {
public:
    void EnterGame(const Korvane::ResponseEnterGameMessage&) override {}
    void WarpCharacter(Korvane::BasePlayerCharacterEntity&, const std::string&, glm::vec3, bool, glm::vec3) override {}
    void WarpCharacterToInstance(Korvane::BasePlayerCharacterEntity&, const std::string&, glm::vec3, bool,
                                 glm::vec3) override
    {}
    bool IsInstanceMap() override { return false; }

protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        // The flag makes no difference: either way the server gets a local transport.
        return std::make_shared<Engine::LocalTransport>();
    }
};

// Ties the template to its spawns: SetUp registers the player template under this number and
// SpawnPlayer asks for it by the same one.
constexpr int32_t PlayerAsset = 941;

/// A game server with the building templates of the content, two players (the builder "ana" and "ben"), the
/// building registry, in-memory storages and recorded game messages.
class BuildingTest : public WorldTest {
protected:
    // The order matters. Templates are registered before the server starts, the test's handlers
    // are set after it, and the players come last because SpawnPlayer needs both the registered
    // template and playerCharacter.
    void SetUp() override
    {
        WorldTest::SetUp();
        content = std::make_unique<ContentCatalog>();
        instance->remoteItemDropEntityPrefab = Korvane::AssetReferenceItemDropEntity("templates/world/item_drop.json");
        game = &Engine::CreateObject("game").AddComponent<GameServer>();
        // One above the fixture's TestPort, so that the two numbers differ.
        game->networkPort = TestPort + 1;
        Engine::SceneObject& playerTemplate = Template("player", PlayerAsset);
        // The component with the opened commands is on the template, so spawned players carry it.
        // Commands depends on this when it casts player->Building to TestBuildingComponent.
        playerTemplate.AddComponent<TestBuildingComponent>();
        playerTemplate.AddComponent<Korvane::PlayerCharacterEntity>();
        game->RegisterSpawnable(playerTemplate);
        // Destroyed buildings leave their items in a drop entity, which must be spawnable as well.
        game->RegisterSpawnable(*dropTemplate);
        // A building is made known twice: its object as a spawnable, and its reference under
        // EntityId, the number by which save data names the kind of building.
        for (const char* path : {"templates/buildings/wooden_wall.json", "templates/buildings/wooden_door.json",
                                 "templates/buildings/storage_box.json", "templates/buildings/camp_fire.json"}) {
            Korvane::AssetReferenceBuildingEntity reference(path);
            Engine::Ref<BuildingEntity> loaded =
                Korvane::RemoteAssetsManager::GetOrLoadAsset<BuildingEntity>(reference);
            ASSERT_TRUE(loaded) << path;
            game->RegisterSpawnable(loaded->Owner());
            Korvane::GameInstance::RemoteBuildingEntities().insert_or_assign(loaded->EntityId(), reference);
        }
        ASSERT_TRUE(game->StartServer());
        // Installed after the start, which puts in the manager's own handlers.
        Engine::SceneObject& services = Engine::CreateObject("services");
        messages = &services.AddComponent<RecordingMessages>();
        Korvane::GameInstance::SetServerGameMessageHandlers(
            Engine::Ref<Korvane::IServerGameMessageHandlers>(*messages, *messages));
        registry = &services.AddComponent<Korvane::DefaultServerBuildingHandlers>();
        Korvane::GameInstance::SetServerBuildingHandlers(
            Engine::Ref<Korvane::IServerBuildingHandlers>(*registry, *registry));
        // GameInstance and the manager each hold a reference to the handlers; both must point to
        // the same registry, or buildings could be recorded in one and looked up in another.
        game->ServerBuildingHandlers = Engine::Ref<Korvane::IServerBuildingHandlers>(*registry, *registry);
        storages = &services.AddComponent<MemoryStorages>();
        Korvane::GameInstance::SetServerStorageHandlers(
            Engine::Ref<Korvane::IServerStorageHandlers>(*storages, *storages));

        kit = Engine::DataAsset::Create<Korvane::BuildingItem>("wall_kit");
        kit->maxStack = 5;
        // Using up one kit places one wooden wall. Tests compare the kit count with the number of
        // walls.
        kit->remoteBuildingEntity = Korvane::AssetReferenceBuildingEntity("templates/buildings/wooden_wall.json");
        Korvane::GameInstance::Items().insert_or_assign(kit->DataId(), kit);
        // The players' character: the recovery the frame loop runs keeps the HP within its maximum.
        playerCharacter = Engine::DataAsset::Create<Korvane::PlayerCharacter>("player_character");
        // Matches the HP that SpawnPlayer sets, so a player starts at full health.
        playerCharacter->stats.baseStats.hp = 100;
        Korvane::GameInstance::AddCharacters(std::vector<Engine::Ref<Korvane::BaseCharacter>>{playerCharacter});
        // ana stands at x = 0 and z = 0, so for a point on the x axis at her height, its x is its
        // distance from her. ben is one unit away, near enough to use the same doors and storages.
        ana = SpawnPlayer("ana", Engine::Vec3(0, 0.5f, 0));
        ben = SpawnPlayer("ben", Engine::Vec3(1, 0.5f, 0));
    }

    void TearDown() override
    {
        // GameInstance holds these entries statically, so they would outlast the test. They are
        // emptied while the components they refer to still exist, that is before the base class
        // tears down. The content is released last, after the objects made from its templates.
        registry->ClearBuildings();
        Korvane::GameInstance::RemoteBuildingEntities().clear();
        Korvane::GameInstance::SetServerGameMessageHandlers({});
        Korvane::GameInstance::SetServerBuildingHandlers({});
        Korvane::GameInstance::SetServerStorageHandlers({});
        WorldTest::TearDown();
        content.reset();
    }

    Engine::Ref<Korvane::PlayerCharacterEntity> SpawnPlayer(const std::string& id, Engine::Vec3 position)
    {
        Engine::Ref<Engine::NetworkIdentity> identity =
            game->InstantiateSpawnable(PlayerAsset, position, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(identity && game->Spawn(*identity));
        Engine::Ref<Korvane::PlayerCharacterEntity> player = identity->GetComponent<Korvane::PlayerCharacterEntity>();
        // The id is what a building records as its creator, so it must equal the creator name that
        // tests pass to Build.
        player->SetId(id);
        player->SetCharacterName(id);
        player->SetDataId(playerCharacter->DataId());
        player->SetLevel(1);
        player->SetCurrentHp(100);
        return player;
    }

    // Commands are called as plain methods on the server's own object, so a test decides who acts
    // simply by choosing the player.
    TestBuildingComponent& Commands(const Engine::Ref<Korvane::PlayerCharacterEntity>& player)
    {
        return *player->Building.As<TestBuildingComponent>();
    }

    /// A building of the content made from save data, as a construct or a load makes it.
    template <class T>
    Engine::Ref<T> Build(const std::string& path, const std::string& creator, Engine::Vec3 position)
    {
        // The building's id is the creator, an underscore and the path, for example
        // "ana_templates/buildings/wooden_wall.json". A creator can therefore have one building
        // per template through this helper; a second would carry the same id.
        Engine::Ref<BuildingEntity> prefab =
            Korvane::RemoteAssetsManager::GetOrLoadAsset<BuildingEntity>(Korvane::AssetReferenceBuildingEntity(path));
        Korvane::BuildingSaveData data;
        data.SetId(creator + "_" + path);
        data.SetEntityId(prefab->EntityId());
        data.SetCurrentHp(prefab->MaxHp());
        data.SetPosition(position);
        data.SetCreatorId(creator);
        Engine::Ref<BuildingEntity> made = game->CreateBuildingEntity(data, true);
        EXPECT_TRUE(made);
        // Gives the new building one frame before the test touches it.
        StepFrame(0.05);
        return made.As<T>();
    }

    // Reads the spawned objects afresh on each call. A building that was destroyed but waits for
    // its removal is still spawned and so still counted.
    std::vector<Engine::Ref<BuildingEntity>> Buildings() const
    {
        std::vector<Engine::Ref<BuildingEntity>> found;
        for (const Engine::Ref<Engine::NetworkIdentity>& identity : game->SpawnedObjects())
            if (Engine::Ref<BuildingEntity> building = identity->GetComponent<BuildingEntity>())
                found.push_back(building);
        return found;
    }

    // Adds up amounts over all entries, so it does not matter how the item is split into stacks.
    static int32_t Count(const Korvane::PlayerCharacterEntity& player, int32_t dataId)
    {
        int32_t total = 0;
        for (int i = 0; i < player.NonEquipItems().Count(); ++i)
            if (player.NonEquipItems().Get(i).dataId == dataId)
                total += player.NonEquipItems().Get(i).amount;
        return total;
    }
    int32_t KitCount(const Korvane::PlayerCharacterEntity& player) const { return Count(player, kit->DataId()); }

    void Construct(Engine::Vec3 position, int32_t index = 0)
    {
        // Always builds as ana. Forget starts the command without waiting for its end, and the
        // stepped 0.3 seconds let it finish before the caller looks. The 90 degree turn is there
        // so that a test can check that the rotation arrives.
        Commands(ana).CmdConstructBuildingBody(index, position, Engine::Vec3(0, 90, 0), 0).Forget();
        StepSeconds(0.3);
    }

    std::unique_ptr<ContentCatalog> content;
    // These plain pointers own nothing. The scene objects own the components, so the pointers are
    // of use only until the base class tears the world down.
    RecordingMessages* messages = nullptr;
    Korvane::DefaultServerBuildingHandlers* registry = nullptr;
    MemoryStorages* storages = nullptr;
    GameServer* game = nullptr;
    Engine::Ref<Korvane::BuildingItem> kit;
    Engine::Ref<Korvane::PlayerCharacter> playerCharacter;
    Engine::Ref<Korvane::PlayerCharacterEntity> ana;
    Engine::Ref<Korvane::PlayerCharacterEntity> ben;
};

TEST_F(BuildingTest, AKitBuildsWhereAllowedAndNowhereElse)
{
    // The kit is entry 0 and the scrap entry 1, so index 2 is the first one past the list.
    ana->SetNonEquipItems({CharacterItem::Create(*kit, 1, 5), CharacterItem::Create(*scrap, 1, 1)});
    Engine::SceneObject& refuge = Engine::CreateObject("refuge");
    refuge.GetTransform().SetPosition(Engine::Vec3(-3, 0.5f, 0));
    // A trigger box, so the refuge is an area to be found, not an obstacle to bump into. It lies
    // at x = -3, within ana's build distance, so distance cannot be the reason for that refusal.
    refuge.AddComponent<Engine::BoxCollider>().SetIsTrigger(true);
    refuge.AddComponent<Korvane::SafeArea>();
    StepFrame(0.05);

    // An empty list of messages means the request is dropped in silence, as for a bad index or a
    // point that is not a number.
    struct Refused {
        const char* what;
        Engine::Vec3 position;
        int32_t index;
        std::vector<UITextKeys> messages;
    };
    // Comparisons with NaN are false, so a test of the form "distance > limit" would not catch it.
    // That makes it a case of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Refused> refusals{
        {"an index past the list", {2, 0.5f, 0}, 2, {}},
        {"a negative index", {2, 0.5f, 0}, -1, {}},
        {"an item that builds nothing", {2, 0.5f, 0}, 1, {UITextKeys::UI_ERROR_INVALID_BUILDING_DATA}},
        {"a point that is not a number", {nan, 0.5f, 0}, 0, {}},
        {"a point by a safe area", {-3, 0.5f, 0.5f}, 0, {UITextKeys::UI_ERROR_CHARACTER_IS_IN_SAFE_AREA}},
        {"a point beyond the build distance + 1", {6.1f, 0.5f, 0}, 0, {UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR}},
    };
    for (const Refused& refused : refusals) {
        // Cleared per case, so that the keys compared belong to this attempt alone.
        messages->messages.clear();
        Construct(refused.position, refused.index);
        EXPECT_EQ(messages->messages, refused.messages) << refused.what;
        EXPECT_TRUE(Buildings().empty()) << refused.what;
        EXPECT_EQ(KitCount(*ana), 5) << refused.what;
    }

    // The pair to the refused 6.1: with a build distance of 5 the server allows 5 + 1 = 6, so 5.9
    // passes.
    Construct(Engine::Vec3(5.9f, 0.5f, 0));
    ASSERT_EQ(Buildings().size(), 1u) << "within the build distance + 1";
    Engine::Ref<BuildingEntity> wall = Buildings()[0];
    EXPECT_EQ(KitCount(*ana), 4);
    EXPECT_EQ(wall->CreatorId(), "ana");
    EXPECT_EQ(wall->CurrentHp(), 300);
    EXPECT_TRUE(wall->ParentId().empty());
    EXPECT_NEAR(wall->Rotation().y, 90.0f, 1e-3f);
    Engine::Ref<Korvane::IBuildingSaveData> listed;
    EXPECT_TRUE(registry->TryGetBuilding(wall->Id(), listed)) << "a constructed building is registered";

    Engine::Ref<BuildingEntity> prefab =
        Korvane::RemoteAssetsManager::GetOrLoadAsset<BuildingEntity>(kit->remoteBuildingEntity);
    // Set on the loaded template, not on a wall already placed, because the limit is looked up for
    // the kind of building.
    prefab->buildLimit = 2;
    // This point and the next are equally far from ana, about 4.2, so the build limit alone can
    // tell them apart. Two walls have used two of the five kits and the refused third costs none,
    // hence 3 at the end.
    Construct(Engine::Vec3(3, 0.5f, 3));
    ASSERT_EQ(Buildings().size(), 2u);
    messages->messages.clear();
    Construct(Engine::Vec3(3, 0.5f, -3));
    EXPECT_EQ(messages->messages, std::vector<UITextKeys>{UITextKeys::UI_ERROR_REACHED_BUILD_LIMIT});
    EXPECT_EQ(Buildings().size(), 2u) << "the limit counts this builder's walls";
    EXPECT_EQ(KitCount(*ana), 3);
    // Put back because the template is a shared asset that may be handed out again.
    prefab->buildLimit = 0;
}

TEST_F(BuildingTest, ChildrenMadeToGoWithTheirParentGoAndLifeTimesRunOut)
{
    Engine::Ref<BuildingEntity> floor =
        Build<BuildingEntity>("templates/buildings/wooden_wall.json", "ana", {2, 0.5f, 0});
    // Filled once for both children. Only the id differs, so what happens to them later depends on
    // destroyWhenParentDestroyed alone.
    Korvane::BuildingSaveData data;
    data.SetEntityId(floor->EntityId());
    data.SetCurrentHp(10);
    data.SetParentId(floor->Id());
    data.SetCreatorId("ana");
    std::vector<Engine::Ref<BuildingEntity>> children;
    for (const char* id : {"bound", "free"}) {
        data.SetId(id);
        data.SetPosition(Engine::Vec3(2, 2.5f, 0));
        children.push_back(game->CreateBuildingEntity(data, true));
    }
    // Set on the one child after it was made; the other keeps the template's value.
    children[0]->destroyWhenParentDestroyed = true;
    StepFrame(0.05);
    ASSERT_EQ(floor->Children().size(), 2u) << "the children found their parent by its id";

    floor->Destroy();
    // Destroying does not remove at once, so the test steps until the reference reads as empty.
    ASSERT_TRUE(StepUntil([&] { return !floor; }, 90));
    // The child goes down after its parent and needs time for its own removal.
    StepSeconds(1.5);
    EXPECT_FALSE(children[0]) << "went down with its parent";
    ASSERT_TRUE(children[1]) << "stays";

    // A life time above zero and one second remaining: after 0.5 s the building still stands,
    // after 0.5 + 0.7 = 1.2 s it is destroyed. IsDestroyed is asked because the object itself
    // stays a little longer.
    children[1]->lifeTime = 10;
    children[1]->SetRemainsLifeTime(1);
    StepSeconds(0.5);
    EXPECT_FALSE(children[1]->IsDestroyed());
    StepSeconds(0.7);
    EXPECT_TRUE(children[1]->IsDestroyed()) << "its life ran out";
}

TEST_F(BuildingTest, DamageDestroysOnceAndADestroyedBuildingTakesNoRepair)
{
    Engine::Ref<BuildingEntity> wall =
        Build<BuildingEntity>("templates/buildings/wooden_wall.json", "ana", {2, 0.5f, 0});
    ASSERT_TRUE(wall);
    // The entry with amount 0 is there to show that it drops nothing, so the total must be 3.
    wall->droppingItems = {Korvane::ItemAmount{scrap, 1, 3}, Korvane::ItemAmount{scrap, 1, 0}};
    // Neither entry asks for items, so the refused repair below cannot be put down to a player who
    // is unable to pay.
    wall->repairs = {Korvane::BuildingRepairData{true, {}, 50, 0, {}, {}},
                     Korvane::BuildingRepairData{false, {}, 50, 0, {}, {}}};
    auto fire = Engine::DataAsset::Create<Korvane::DamageElement>("fire");
    Korvane::DamageMap damage;
    // Equal minimum and maximum make the damage certain: the wall goes from 300 to 180, to 60, and
    // then to 0 rather than -60.
    damage[fire] = Korvane::MinMaxFloat{120, 120};
    Engine::Ref<TestCharacter> raider = SpawnCharacter("raider", Engine::Vec3(3, 0.5f, 0));

    wall->ApplyDamage(Korvane::HitBoxPosition::None, {3, 0.5f, 0}, raider->GetInfo(), damage, CharacterItem{}, {}, 0,
                      7);
    EXPECT_EQ(wall->CurrentHp(), 180);
    // Starts as an error, so that the later check for NONE shows that the refused repair wrote the
    // key itself.
    UITextKeys key = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
    wall->canBeAttacked = false;
    wall->ApplyDamage(Korvane::HitBoxPosition::None, {3, 0.5f, 0}, raider->GetInfo(), damage, CharacterItem{}, {}, 0,
                      7);
    EXPECT_EQ(wall->CurrentHp(), 180) << "a building that cannot be attacked keeps its HP";
    wall->canBeAttacked = true;

    wall->ApplyDamage(Korvane::HitBoxPosition::None, {3, 0.5f, 0}, raider->GetInfo(), damage, CharacterItem{}, {}, 0,
                      7);
    wall->ApplyDamage(Korvane::HitBoxPosition::None, {3, 0.5f, 0}, raider->GetInfo(), damage, CharacterItem{}, {}, 0,
                      7);
    EXPECT_EQ(wall->CurrentHp(), 0);
    EXPECT_TRUE(wall->IsDestroyed());
    // A second call on a destroyed building must change nothing; if it started the destruction
    // again, the items could drop twice.
    wall->Destroy();
    EXPECT_FALSE(wall->Repair(*ana, key)) << "between destruction and removal nothing is repaired";
    EXPECT_EQ(key, UITextKeys::NONE);
    EXPECT_EQ(wall->CurrentHp(), 0);

    ASSERT_TRUE(StepUntil([&] { return !wall; }, 90)) << "removed after its destroy delay";
    // Sums over all drop entities in the world, so a second drop would show in the total wherever
    // it landed.
    int32_t dropped = 0;
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : game->SpawnedObjects())
        if (Engine::Ref<Korvane::ItemDropEntity> drop = identity->GetComponent<Korvane::ItemDropEntity>())
            for (const CharacterItem& item : drop->DropItems)
                dropped += item.amount;
    EXPECT_EQ(dropped, 3) << "dropped once, the empty entry not at all";
    Engine::Ref<Korvane::IBuildingSaveData> listed;
    // This is the id that Build composed. The wall itself is gone by now, so the id is written
    // out.
    EXPECT_FALSE(registry->TryGetBuilding("ana_templates/buildings/wooden_wall.json", listed));
}

TEST_F(BuildingTest, RepairsAreCutToWhatThePlayerCanPay)
{
    Engine::Ref<BuildingEntity> wall =
        Build<BuildingEntity>("templates/buildings/wooden_wall.json", "ana", {2, 0.5f, 0});
    ASSERT_TRUE(wall);
    // The sword entry costs nothing but belongs to repairs with that weapon. Were it used here,
    // the second Repair would succeed, as it needs no scrap.
    auto sword = Engine::DataAsset::Create<Korvane::WeaponItem>("sword");
    wall->repairs = {Korvane::BuildingRepairData{true, {}, 40, 0, {Korvane::ItemAmount{scrap, 1, 2}}, {}},
                     Korvane::BuildingRepairData{false, sword, 10, 0, {}, {}}};
    // 50 HP are missing, so the scrap sets the limit: 7 / 2 gives 3 HP, which cost 6 and leave 1.
    // A single scrap does not pay for another HP, so the next call is refused and the HP stays at
    // 253.
    wall->SetCurrentHp(250);
    ana->SetNonEquipItems({CharacterItem::Create(*scrap, 1, 7)});
    UITextKeys key = UITextKeys::NONE;
    ASSERT_TRUE(wall->CanRepairByMenu());
    EXPECT_TRUE(wall->Repair(*ana, key));
    EXPECT_EQ(wall->CurrentHp(), 253) << "seven scrap at two per HP pay for three";
    EXPECT_EQ(Count(*ana, scrap->DataId()), 1);
    EXPECT_FALSE(wall->Repair(*ana, key));
    EXPECT_EQ(key, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
    EXPECT_EQ(wall->CurrentHp(), 253);
}

TEST_F(BuildingTest, APreviewMayBePlacedOnlyWhereItsTestPasses)
{
    Engine::Ref<BuildingEntity> prefab = Korvane::RemoteAssetsManager::GetOrLoadAsset<BuildingEntity>(
        Korvane::AssetReferenceBuildingEntity("templates/buildings/wooden_wall.json"));
    // A preview is a plain copy of the template, made without the server's CreateBuildingEntity,
    // so it is not a building of the world.
    Engine::SceneObject& made = Engine::Instantiate(prefab->Owner());
    Engine::Ref<BuildingEntity> preview = made.GetComponent<BuildingEntity>();
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->CanBuild()) << "no builder";
    // Comes after the first check on purpose: this call gives the preview its builder.
    preview->SetupAsBuildMode(ana);
    EXPECT_TRUE(preview->IsBuildMode);
    // The test sets by hand what aiming would otherwise find.
    preview->HitSurface = true;
    // Offsets are taken from ana's own position, so the distance is exactly the x offset. The
    // limit itself is still allowed, 5.01 is not. The preview has no extra unit, unlike the
    // server's check, which passes 5.9.
    preview->GetTransform().SetPosition(ana->EntityTransform().Position() + Engine::Vec3(5.0f, 0, 0));
    EXPECT_TRUE(preview->CanBuild()) << "5.0 from the builder with a build distance of 5";
    preview->GetTransform().SetPosition(ana->EntityTransform().Position() + Engine::Vec3(5.01f, 0, 0));
    EXPECT_FALSE(preview->CanBuild());
    // Back well within reach, so that later refusals cannot come from the distance.
    preview->GetTransform().SetPosition(ana->EntityTransform().Position() + Engine::Vec3(2, 0, 0));
    preview->HitSurface = false;
    EXPECT_FALSE(preview->CanBuild()) << "no surface under the aim and no area";
    preview->HitSurface = true;

    // Pitch is the angle of the normal above the horizontal: straight up is 90, sideways along x
    // is 0. The check is switched off again below so that it does not affect the steps that
    // follow.
    preview->limitSurfaceHitNormalAngle = true;
    preview->HitSurfaceNormal = Engine::Vec3(0, 1, 0);
    EXPECT_TRUE(preview->CanBuild()) << "an upward normal has pitch 90";
    preview->HitSurfaceNormal = Engine::Vec3(1, 0, 0);
    EXPECT_FALSE(preview->CanBuild()) << "a wall's normal has pitch 0";
    preview->limitSurfaceHitNormalAngle = false;

    Engine::Ref<BuildingEntity> bensWall =
        Build<BuildingEntity>("templates/buildings/wooden_wall.json", "ben", {1, 0.5f, 1});
    Engine::SceneObject& socket = Engine::CreateObject("socket");
    // Without an entity the area belongs to the world, and only its type decides.
    Korvane::BuildingArea& area = socket.AddComponent<Korvane::BuildingArea>();
    area.buildingType = "Ground";
    preview->BuildingArea = Engine::Ref<Korvane::BuildingArea>(area);
    EXPECT_TRUE(preview->CanBuild()) << "an area of the world with a matching type";
    area.buildingType = "Roof";
    EXPECT_FALSE(preview->CanBuild()) << "a type the building does not take";
    area.buildingType = "Ground";
    // The type matches again, so the refusal comes solely from whose building the area sits on:
    // the wall is ben's, the builder is ana.
    area.entity = bensWall;
    EXPECT_FALSE(preview->CanBuild()) << "an area on another player's building";
    EXPECT_EQ(area.GetEntityObjectId(), bensWall->GetObjectId());
    // Without an area the preview is judged by the surface again, which is still set.
    preview->BuildingArea = nullptr;

    // Something touching the preview blocks it until a frame passes in which nothing reported it.
    Engine::SceneObject& crate = Engine::CreateObject("crate");
    EXPECT_FALSE(preview->AddTriggeredObject(nullptr));
    EXPECT_FALSE(preview->AddTriggeredEntity(preview)) << "the preview itself";
    // Reported by hand. The crate has no collider, so nothing reports it again, and a single frame
    // is enough for it to be forgotten.
    EXPECT_TRUE(preview->AddTriggeredObject(&crate));
    EXPECT_FALSE(preview->CanBuild());
    StepFrame(0.05);
    EXPECT_EQ(preview->TriggerObjectsCount(), 0u);
    EXPECT_TRUE(preview->CanBuild());
}

// What touches a preview: marked ground and characters block on any touch, effects and sockets never, other solid
// things only by real overlap.
TEST_F(BuildingTest, WhatTouchesAPreviewBlocksItByItsKind)
{
    Engine::Ref<BuildingEntity> prefab = Korvane::RemoteAssetsManager::GetOrLoadAsset<BuildingEntity>(
        Korvane::AssetReferenceBuildingEntity("templates/buildings/wooden_wall.json"));
    Engine::SceneObject& made = Engine::Instantiate(prefab->Owner());
    Engine::Ref<BuildingEntity> preview = made.GetComponent<BuildingEntity>();
    ASSERT_TRUE(preview);
    // Added as a child before the preview enters build mode, so that its material is there to be
    // given a handler. Its box sits 2 above the preview's origin, away from the copied wall's own
    // position.
    Engine::SceneObject& part = Engine::CreateObject("part", made.GetTransform());
    part.AddComponent<Engine::BoxCollider>().SetCenter(Engine::Vec3(0, 2, 0));
    part.AddComponent<Korvane::BuildingMaterial>();
    preview->SetupAsBuildMode(ana);
    preview->HitSurface = true;
    const Engine::Vec3 place = ana->EntityTransform().Position() + Engine::Vec3(3, 0, 0);
    preview->GetTransform().SetPosition(place);
    // Two solid boxes inside the preview's part, one of them on the layer of effects.
    Engine::SceneObject& mist = Engine::CreateObject("mist");
    // Both boxes share the centre of the part's box, so position and size give no difference
    // between them; only the layer does.
    mist.GetTransform().SetPosition(place + Engine::Vec3(0, 2, 0));
    mist.AddComponent<Engine::BoxCollider>().SetSize(Engine::Vec3(0.2f));
    mist.SetLayer(Korvane::PhysicLayers::TransparentFX);
    Engine::SceneObject& nearRock = Engine::CreateObject("near rock");
    nearRock.GetTransform().SetPosition(place + Engine::Vec3(0, 2, 0));
    nearRock.AddComponent<Engine::BoxCollider>().SetSize(Engine::Vec3(0.2f));
    StepFrame(0.05);
    Engine::Ref<Korvane::BuildingMaterialBuildModeHandler> handler =
        part.GetComponent<Korvane::BuildingMaterialBuildModeHandler>();
    ASSERT_TRUE(handler) << "a preview's material listens for what touches it";
    // The handler was asserted before this frame, so the touches counted next are reported while
    // it is listening.
    StepFrame(0.05);
    // The physics step reports the two boxes; only the rock counts.
    ASSERT_EQ(preview->TriggerObjectsCount(), 1u);
    StepFrame(0.05);
    // An inactive object is no longer reported. The two frames after it let the last report run
    // out, which leaves a clean start for the direct calls below.
    nearRock.SetActive(false);
    StepFrame(0.05);
    StepFrame(0.05);
    ASSERT_TRUE(preview->CanBuild()) << "nothing touches it now";

    // The marked object and the socket have no collider, so physics does not report them; only the
    // calls to Examine bring them in.
    Engine::SceneObject& marked = Engine::CreateObject("marked");
    marked.AddComponent<Korvane::NoConstructionArea>();
    Engine::SceneObject& socket = Engine::CreateObject("socket");
    socket.AddComponent<Korvane::BuildingArea>();
    Engine::SceneObject& farRock = Engine::CreateObject("far rock");
    // Solid but some 40 units away, it stands for something reported as touching without any real
    // overlap.
    farRock.GetTransform().SetPosition(Engine::Vec3(40, 0.5f, 40));
    farRock.AddComponent<Engine::BoxCollider>();
    struct Case {
        Engine::SceneObject* other;
        bool isTrigger;
        bool blocks;
    };
    for (const Case& c : {Case{&mist, false, false}, Case{&marked, true, true}, Case{&socket, true, false},
                          Case{&ana->Owner(), true, true}, Case{&farRock, false, false}}) {
        // Calls the handler directly, so that each kind is judged alone. ana blocks even as a
        // trigger and the socket does not, so the trigger flag by itself does not decide.
        handler->Examine(*c.other, c.isTrigger);
        EXPECT_EQ(preview->TriggerObjectsCount() > 0, c.blocks) << c.other->Name();
        EXPECT_EQ(preview->CanBuild(), !c.blocks) << c.other->Name();
        // The steps must clear the count before the next case, or a blocking object would be
        // charged to its successor.
        StepFrame(0.05);
        StepFrame(0.05);
        EXPECT_EQ(preview->TriggerObjectsCount(), 0u) << "forgotten once a frame passes without it";
    }
}

TEST_F(BuildingTest, ADoorOpensForTheRightPasswordAndOnlyItsCreatorLocksIt)
{
    Engine::Ref<Korvane::DoorEntity> door =
        Build<Korvane::DoorEntity>("templates/buildings/wooden_door.json", "ana", {0.5f, 0.5f, 1});
    ASSERT_TRUE(door);
    const Engine::ObjectId id = door->GetObjectId();
    // ben acts here because he did not make the door; the empty password is enough while it is
    // unlocked.
    Commands(ben).CmdOpenDoor(id, "");
    EXPECT_TRUE(door->IsOpen()) << "an unlocked door opens for anyone";
    Commands(ben).CmdCloseDoor(id);
    EXPECT_FALSE(door->IsOpen());

    // Refused for ben without a message: the list checked further down holds only the key for the
    // wrong password.
    Commands(ben).CmdSetBuildingPassword(id, "000000");
    EXPECT_FALSE(door->IsLocked()) << "only the creator sets the password";
    // Setting a password also locks the door, with no separate lock command.
    Commands(ana).CmdSetBuildingPassword(id, "123456");
    EXPECT_TRUE(door->IsLocked());
    Commands(ben).CmdOpenDoor(id, "12345");
    EXPECT_FALSE(door->IsOpen());
    EXPECT_EQ(messages->messages, std::vector<UITextKeys>{UITextKeys::UI_ERROR_WRONG_BUILDING_PASSWORD});
    Commands(ben).CmdOpenDoor(id, "123456");
    EXPECT_TRUE(door->IsOpen());
    Commands(ben).CmdCloseDoor(id);
    EXPECT_FALSE(door->IsOpen()) << "closing needs no password";

    Commands(ben).CmdUnlockBuilding(id);
    EXPECT_TRUE(door->IsLocked());
    Commands(ana).CmdUnlockBuilding(id);
    EXPECT_FALSE(door->IsLocked());
    // Locks without giving a password, so the door must fall back on the one set before.
    Commands(ana).CmdLockBuilding(id);
    EXPECT_TRUE(door->IsLocked());
    EXPECT_EQ(door->LockPassword(), "123456") << "unlocking keeps the password";

    // The door is at z = 1, so ben is now 4.2 away along z. He gives the right password, which
    // leaves the distance as the only reason to refuse.
    ben->GetTransform().SetPosition(Engine::Vec3(0.5f, 0.5f, 5.2f));
    StepFrame(0.05);
    messages->messages.clear();
    Commands(ben).CmdOpenDoor(id, "123456");
    EXPECT_FALSE(door->IsOpen());
    EXPECT_EQ(messages->messages, std::vector<UITextKeys>{UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR});
}

TEST_F(BuildingTest, AStorageOpensForItsCreatorOnlyUnlessEveryoneMayUseIt)
{
    Engine::Ref<Korvane::StorageEntity> box =
        Build<Korvane::StorageEntity>("templates/buildings/storage_box.json", "ana", {0.5f, 0.5f, 1});
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->CanUseByEveryone()) << "the town's box is shared, behind its code";
    // Turned off on this box only, so that the creator rule decides. With no password set yet,
    // both players pass an empty one.
    box->canUseByEveryone = false;
    Commands(ana).CmdOpenStorage(box->GetObjectId(), "");
    Commands(ben).CmdOpenStorage(box->GetObjectId(), "");
    EXPECT_EQ(storages->opened, std::vector<std::string>{"ana"});
    EXPECT_EQ(storages->refused, std::vector<std::string>{"ben"});
    // The storages report an open entity as soon as someone was let in; the box is asked after a
    // frame in which it can take that up.
    StepFrame(0.05);
    EXPECT_TRUE(box->IsOpen()) << "someone has it open";

    // The password binds the creator too: ana gives 41 instead of 42 and is stopped before the
    // storage handler is asked, so the list of admitted players stays at one.
    Commands(ana).CmdSetBuildingPassword(box->GetObjectId(), "42");
    Commands(ana).CmdOpenStorage(box->GetObjectId(), "41");
    EXPECT_EQ(messages->messages, std::vector<UITextKeys>{UITextKeys::UI_ERROR_WRONG_BUILDING_PASSWORD});
    EXPECT_EQ(storages->opened.size(), 1u);

    // With sharing on and the right code, ben gets in as well, which shows that his earlier
    // refusal came from the access rule.
    box->canUseByEveryone = true;
    Commands(ben).CmdOpenStorage(box->GetObjectId(), "42");
    EXPECT_EQ(storages->opened, (std::vector<std::string>{"ana", "ben"}));
}

TEST_F(BuildingTest, ACampFireBurnsItsFuelAndCooks)
{
    auto wood = Engine::DataAsset::Create<Korvane::JunkItem>("wood");
    wood->maxStack = 10;
    auto meat = Engine::DataAsset::Create<Korvane::JunkItem>("meat");
    meat->maxStack = 10;
    auto steak = Engine::DataAsset::Create<Korvane::JunkItem>("steak");
    steak->maxStack = 10;
    // Conversions name items by data id alone, so the templates must be registered for an item to
    // be made from such an id.
    for (const auto& item : {wood, meat, steak})
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
    Engine::Ref<Korvane::CampFireEntity> fire =
        Build<Korvane::CampFireEntity>("templates/buildings/camp_fire.json", "ana", {0.5f, 0.5f, 1});
    ASSERT_TRUE(fire);
    // Fuel first: 3 wood burn for 2 seconds and give nothing. Then cooking: 1 meat becomes 1 steak
    // in 1 second. Two pieces of meat therefore need the whole of one burn.
    fire->convertItems = {
        Korvane::ConvertItem{Korvane::ItemAmount{wood, 1, 3}, true, 2, {}},
        Korvane::ConvertItem{Korvane::ItemAmount{meat, 1, 1}, false, 1, Korvane::ItemAmount{steak, 1, 1}}};
    // The same key that GetStorageEntityItems builds from a building, so the fire and the test
    // look at one storage.
    const StorageId storage(StorageType::Building, fire->Id());
    storages->all[storage] = {CharacterItem::Create(*wood, 1, 2), CharacterItem::Create(*meat, 1, 2)};
    // Conversions prepared while one is on its way are applied in the next round, and none twice.
    storages->delayFrames = 5;

    Commands(ana).CmdTurnOnCampFire(fire->GetObjectId());
    EXPECT_FALSE(fire->IsTurnOn()) << "two wood do not cover a burn of three";
    // Added as a separate entry, so the fire has to sum over slots: neither 2 nor 1 alone reaches
    // the 3 it needs.
    storages->all[storage].push_back(CharacterItem::Create(*wood, 1, 1));
    Commands(ana).CmdTurnOnCampFire(fire->GetObjectId());
    EXPECT_TRUE(fire->IsTurnOn()) << "2 + 1 wood in two slots cover it";

    // Still inside the 2 second burn. After 4 seconds in total the burn is over, no wood is left
    // for another, and the delayed conversions have had time to arrive.
    StepSeconds(1.5);
    EXPECT_TRUE(fire->IsTurnOn());
    StepSeconds(2.5);
    int32_t steaks = 0;
    int32_t rest = 0;
    // Sums amounts instead of looking at single entries, because the steaks arrive as separate
    // ones. Anything that is not steak counts as left over.
    for (const CharacterItem& item : storages->all[storage])
        (item.dataId == steak->DataId() ? steaks : rest) += item.amount;
    EXPECT_EQ(steaks, 2) << "both pieces of meat were cooked, one a second";
    EXPECT_EQ(rest, 0) << "the burn ate the wood";
    EXPECT_FALSE(fire->IsTurnOn()) << "out of fuel";
    // One more frame with the fire out, after which the countdowns and the elapsed time must be
    // cleared.
    StepFrame(0.1);
    EXPECT_EQ(fire->ConvertRemainsDurationCount(), 0u);
    EXPECT_EQ(fire->TurnOnElapsed(), 0.0f);
}

TEST_F(BuildingTest, ACampFireCooksOnTheFrameItsIntervalRunsOut)
{
    auto meat = Engine::DataAsset::Create<Korvane::JunkItem>("meat");
    auto steak = Engine::DataAsset::Create<Korvane::JunkItem>("steak");
    for (const auto& item : {meat, steak})
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
    Engine::Ref<Korvane::CampFireEntity> fire =
        Build<Korvane::CampFireEntity>("templates/buildings/camp_fire.json", "ana", {0.5f, 0.5f, 1});
    ASSERT_TRUE(fire);
    fire->convertItems = {
        Korvane::ConvertItem{Korvane::ItemAmount{meat, 1, 1}, false, 1, Korvane::ItemAmount{steak, 1, 1}}};
    const StorageId storage(StorageType::Building, fire->Id());
    storages->all[storage] = {CharacterItem::Create(*meat, 1, 1)};
    // Turned on directly, without a player or a command, since only the timing matters here.
    fire->TurnOn();
    ASSERT_TRUE(fire->IsTurnOn()) << "a fire without fuel entries burns on nothing";
    // One second in four frames: the first frame that sees the meat already counts towards its interval.
    for (int i = 0; i < 4; ++i)
        StepFrame(0.25);
    // The steak replaced the meat: its entry was used up and removed before the output was added.
    ASSERT_EQ(storages->all[storage].size(), 1u);
    EXPECT_EQ(storages->all[storage][0].dataId, steak->DataId());
}

TEST_F(BuildingTest, ACampFireComesBackFromItsSavedText)
{
    Engine::Ref<Korvane::CampFireEntity> fire =
        Build<Korvane::CampFireEntity>("templates/buildings/camp_fire.json", "ana", {0.5f, 0.5f, 1});
    ASSERT_TRUE(fire);
    struct Case {
        const char* text;
        bool lit;
        float elapsed;
    };
    // The rows run on one fire and build on each other. Text is "lit:elapsed", where 255 and 1
    // both mean lit and 0 means out. In "x:3" the unreadable first part leaves the fire lit from
    // the row before, while the 3 is taken. Text without exactly two parts changes nothing, so the
    // last two rows still show lit and 3.
    const std::vector<Case> cases{{"255:12.5", true, 12.5f}, {"0:1", false, 1},  {"1:0", true, 0},
                                  {"x:3", true, 3},          {"0:4:5", true, 3}, {"", true, 3}};
    for (const Case& entry : cases) {
        fire->SetExtraData(entry.text);
        EXPECT_EQ(fire->IsTurnOn(), entry.lit) << entry.text;
        EXPECT_EQ(fire->TurnOnElapsed(), entry.elapsed) << entry.text;
    }
    // Written back, a lit fire is 255 whatever number lit it, so the text need not equal the one
    // that was read.
    EXPECT_EQ(fire->ExtraData(), "255:3");
}

}  // namespace building_test

// Each description names the component class that the type extends. For MemoryStorages this is
// Engine::Component; the handler interface it also implements is not named here.
DESCRIBE(building_test::TestBuildingComponent, Korvane::PlayerCharacterBuildingComponent);
DESCRIBE(building_test::RecordingMessages, Korvane::DefaultServerGameMessageHandlers);
DESCRIBE(building_test::MemoryStorages, Engine::Component);
DESCRIBE(building_test::GameServer, Korvane::BaseGameNetworkManager);
