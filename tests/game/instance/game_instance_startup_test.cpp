/*
 * Drives a GameInstance from waking, through the registration of its GameDatabase lists, to the
 * opening of the home scene, and compares what the registries hold at each stage. Recording hooks
 * append to one shared list, so a test can read the order of the steps and the registry sizes at
 * that moment. The fixture builds an instance on an inactive object, so that its settings are in
 * place before Awake; loading then waits for the next stepped frame. The registries are static on
 * GameInstance, as are the platform kind and the catalog in use, so tests must reset what they
 * change.
 */
#include "engine/assets/asset_catalog.h"
#include "engine/base/describe.h"
#include "engine/base/file_io.h"
#include "engine/base/time.h"
#include "engine/device/platform.h"
#include "engine/net/network_identity.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/assets/remote_assets_manager.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/attribute.h"
#include "game/data/character_appearance.h"
#include "game/data/currency.h"
#include "game/data/damage_element.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_item.h"
#include "game/data/items/cash_shop.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/data/message_manager.h"
#include "game/data/settings/network_setting.h"
#include "game/data/settings/warp_portal_database.h"
#include "game/data/world/map_info.h"
#include "game/data/world/npc_dialog.h"
#include "game/data/world/player_character.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_database.h"
#include "game/instance/game_instance.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace StartupFixture {

/// What the named hooks saw, in order.
std::vector<std::string> hookRuns;
// Id of the instance handed to the database hook. SetUp puts it back to 0, so a match with a live
// instance shows that the hook ran in this test.
std::int64_t hookInstanceId = 0;

void Awake_Record(Korvane::GameInstance&)
{
    hookRuns.push_back("Awake");
}
void OnDestroy_Record(Korvane::GameInstance&)
{
    hookRuns.push_back("OnDestroy");
}
// Writes the registry sizes into the entry itself, because the registries go on growing
// afterwards. One attribute and four items give "LoadDataImplement:1:4".
void LoadDataImplement_Record(Korvane::GameDatabase&, Engine::Ref<Korvane::GameInstance> instance)
{
    hookRuns.push_back("LoadDataImplement:" + std::to_string(Korvane::GameInstance::Attributes().size()) + ":" +
                       std::to_string(Korvane::GameInstance::Items().size()));
    hookInstanceId = instance.InstanceId();
}
// The item count tells whether this hook runs before or after the start items are registered: an
// unchanged count means before.
void LoadedGameData_Record(Korvane::GameInstance&)
{
    hookRuns.push_back("LoadedGameData:" + std::to_string(Korvane::GameInstance::Items().size()));
}

void Init_Record()
{
    hookRuns.push_back("Init");
}

// These registrations sit at namespace scope and are not removed by the tests, so the recorders
// run for every instance that wakes here. That is why the shared list has to be cleared between
// tests.
DEV_EXT_STATIC_HOOK("Korvane.GameExtensionInstance", "Init", &Init_Record);
DEV_EXT_INSTANCE_HOOK(Korvane::GameInstance, "Awake", &Awake_Record);
DEV_EXT_INSTANCE_HOOK(Korvane::GameInstance, "OnDestroy", &OnDestroy_Record);
DEV_EXT_INSTANCE_HOOK(Korvane::GameDatabase, "LoadDataImplement", &LoadDataImplement_Record);
DEV_EXT_INSTANCE_HOOK(Korvane::GameInstance, "LoadedGameData", &LoadedGameData_Record);

// An ammunition item with public fields, so a test can set the ammo type after creation. It joins
// the item base with the ammo interface, which is what lets it appear both among the items and in
// the table by ammo type.
class TestAmmo : public Korvane::BaseItem, public Korvane::IAmmoItem {
public:
    Engine::Ref<Korvane::AmmoType> ammoType;
    std::vector<Korvane::DamageIncremental> increaseDamages;

    std::string TypeTitle() const override { return "Ammo"; }
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Ammo; }
    // Hands out a reference to the member, so the item must outlive the use of the result.
    const Engine::Ref<Korvane::AmmoType>& AmmoType() const override { return ammoType; }
    const std::vector<Korvane::DamageIncremental>& IncreaseDamages() const override { return increaseDamages; }
    Engine::Task<Engine::Ref<Engine::SceneObject>> GetAmmoAttachModel() const override
    {
        // The asset reference is default-constructed: the ammo names no model, and the tests below
        // do not ask for one.
        return Korvane::RemoteAssetsManager::GetOrLoadAssetAsync(Korvane::AssetReferenceGameObject());
    }
};

// No fields are listed, so ammoType and increaseDamages are set from code here and not through the
// description.
DESCRIBE(TestAmmo, Korvane::BaseItem);

}  // namespace StartupFixture

namespace {

namespace Fixture = StartupFixture;
using Korvane::GameDatabase;
using Korvane::GameInstance;

// Gives each test a scratch content folder with a home scene, and a way to build an instance whose
// fields are set before it wakes. What it changes globally is the recorder state, the content
// directory and, on the way out, the platform kind.
class GameInstanceStartupTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The list is a global that outlives a test, and several tests compare it as a whole, so
        // entries of an earlier test would break them.
        Fixture::hookRuns.clear();
        Fixture::hookInstanceId = 0;
        _content = Engine::Testing::ScratchFolder("dravel-instance");
        std::filesystem::create_directories(_content / "scenes");
        // The file name and the scene name differ on purpose of the lookups: the scene is loaded
        // as "home", after its file, and found as "Home", after the name inside it.
        Engine::FileIo::ReplaceFile(_content / "scenes" / "home.json",
                                    R"({"name": "Home", "objects": [{"name": "Camera"}]})");
        Engine::SceneManager::SetContentDirectory(_content.string());
    }
    void TearDown() override
    {
        // The kind is global and some tests switch it to Server or Phone. Without this line the
        // next test would choose its scenes and frame rate for the wrong platform.
        Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
        SceneTest::TearDown();
        std::error_code error;
        // Removal comes after the base class has torn down the scene that was read from this
        // folder. The overload with an error code does not throw, so a file that cannot be removed
        // does not fail the test.
        std::filesystem::remove_all(_content, error);
    }

    /// A game instance on a new object, configured before it wakes.
    template <class Configure>
    GameInstance& MakeInstance(Configure&& configure)
    {
        Engine::SceneObject& object = Engine::CreateObject("Game");
        // An inactive object does not wake its components, which leaves room to fill the fields
        // between AddComponent and activation. Adding the component to an active object would run
        // Awake with nothing configured.
        object.SetActive(false);
        GameInstance& instance = object.AddComponent<GameInstance>();
        // Set before configure runs, so that a test can still replace the home scene.
        instance.homeScene.SetSceneName("home");
        configure(instance);
        // Awake runs inside this call, so its results can be checked as soon as MakeInstance
        // returns. Loading the database does not happen yet; it takes a stepped frame.
        object.SetActive(true);
        return instance;
    }
    GameInstance& MakeInstance()
    {
        return MakeInstance([](GameInstance&) {});
    }

    // Creates a data asset with an optional id of its own. With the id left empty the name serves
    // instead, so Make("fire") and Make("fire-copy", "fire") are two objects that share one data
    // id, which is how the tests build duplicates.
    template <class T>
    static Engine::Ref<T> Make(std::string name, std::string id = {})
    {
        Engine::Ref<T> data = Engine::DataAsset::Create<T>(std::move(name));
        data->id = std::move(id);
        return data;
    }

    // Root of the scratch content. It serves as the content directory for scenes and, in some
    // tests, as the root of an asset catalog, so catalog keys such as "scenes/remote_home.json"
    // are relative to it.
    std::filesystem::path _content;
};

TEST_F(GameInstanceStartupTest, AwakeMakesTheStockObjectsAndClearsTheRegistry)
{
    const auto stale = Make<Korvane::Attribute>("stale");
    const Engine::Ref<Korvane::Attribute> stales[] = {stale};
    GameInstance::AddAttributes(stales);
    GameInstance::LoadHomeScenePreventions()["old"] = true;
    GameInstance::SetUserId("someone");
    GameInstance::SetSelectedChannelId("channel-2");

    // No ExpTable is given, only the plain tree, so the table checked below has to be made from
    // {10, 20}.
    GameInstance& instance = MakeInstance([](GameInstance& game) { game.expTree = {10, 20}; });

    EXPECT_EQ(GameInstance::Singleton().Get(), &instance);
    EXPECT_TRUE(GameInstance::Attributes().empty());
    EXPECT_TRUE(GameInstance::LoadHomeScenePreventions().empty());
    EXPECT_FALSE(GameInstance::UserId().has_value());
    // The selected channel is kept across start-up, unlike the user id set beside it. Code that
    // relies on a fresh channel must clear it itself.
    EXPECT_EQ(GameInstance::SelectedChannelId(), "channel-2");
    ASSERT_TRUE(instance.DefaultArmorType());
    // These ids are compared as text, so their spelling, odd as it is, is part of the behaviour.
    EXPECT_EQ(instance.DefaultArmorType()->Id(), "<UNKNOW_ARMOR>");
    EXPECT_EQ(instance.DefaultWeaponType()->Id(), "<UNKNOW_WEAPON>");
    ASSERT_TRUE(instance.DefaultWeaponItem());
    EXPECT_EQ(instance.DefaultWeaponItem()->Id(), "<DEFAULT_WEAPON>");
    EXPECT_EQ(instance.DefaultWeaponItem()->Title(), "Default Weapon");
    // The stock weapon points at the very weapon type object the instance made, not at an equal
    // second one.
    EXPECT_EQ(instance.DefaultWeaponItem()->weaponType, instance.DefaultWeaponType());
    // With no authored weapon the monster weapon is the same object.
    EXPECT_EQ(instance.MonsterWeaponItem(), instance.defaultWeaponItem);
    EXPECT_EQ(GameInstance::DefaultDamageElement()->Id(), "<DEFAULT_DAMAGE>");
    EXPECT_EQ(GameInstance::DefaultDamageElement()->Title(), "Physical");
    EXPECT_TRUE(instance.MessageManager().As<Korvane::DefaultMessageManager>());
    ASSERT_TRUE(instance.NetworkSetting());
    EXPECT_EQ(instance.NetworkSetting()->networkPort, 7770);
    ASSERT_TRUE(instance.ExpTable());
    EXPECT_EQ(instance.ExpTable()->expTree, (std::vector<std::int32_t>{10, 20}));
    // With no table of its own, the user handle falls back to the character table, as the same
    // object.
    EXPECT_EQ(instance.UserHandleExpTable(), instance.ExpTable());
    EXPECT_EQ(instance.IgnoreRaycastLayersValues(), std::vector<std::int32_t>{11});
    // The phone's home was left empty and takes over the plain home name. No lobby was given at
    // all, so the console lobby has nothing to take over and stays empty.
    EXPECT_EQ(instance.homeMobileScene.SceneName(), "home");
    EXPECT_EQ(instance.lobbyConsoleScene.SceneName(), "");
    // Init of the extensions comes before Awake. The two loading hooks are missing because no
    // frame has been stepped.
    EXPECT_EQ(Fixture::hookRuns, (std::vector<std::string>{"Init", "Awake"}));

    // No database: an error, and nothing loads.
    Engine::Testing::ExpectLoggedError("No game database");
    StepFrame();
}

// Counterpart to the case above: an authored default weapon is left alone, and the monster weapon
// becomes a separate stock weapon instead of sharing the object.
TEST_F(GameInstanceStartupTest, AnAuthoredWeaponIsKeptAndMonstersGetTheirOwn)
{
    const auto rifle = Make<Korvane::WeaponItem>("rifle");
    GameInstance& instance = MakeInstance([&](GameInstance& game) { game.defaultWeaponItem = rifle; });
    EXPECT_EQ(instance.defaultWeaponItem, rifle);
    ASSERT_TRUE(instance.MonsterWeaponItem());
    EXPECT_NE(instance.MonsterWeaponItem(), instance.defaultWeaponItem);
    EXPECT_EQ(instance.MonsterWeaponItem()->Id(), "<DEFAULT_WEAPON>");
    Engine::Testing::ExpectLoggedError("No game database");
    StepFrame();
}

TEST_F(GameInstanceStartupTest, ASecondInstanceDestroysItself)
{
    const auto database = Engine::DataAsset::Create<GameDatabase>("database");
    GameInstance& first = MakeInstance([&](GameInstance& game) { game.gameDatabase = database; });
    // Lets the first instance finish loading, so that its hooks are recorded before the list is
    // cleared and cannot be mistaken for those of the second.
    StepFrame();
    // A marker in the static registry. Had the second instance cleared the registries in its
    // Awake, this attribute would be gone.
    const auto kept = Make<Korvane::Attribute>("kept");
    const Engine::Ref<Korvane::Attribute> kepts[] = {kept};
    GameInstance::AddAttributes(kepts);
    Fixture::hookRuns.clear();

    GameInstance& second = MakeInstance([&](GameInstance& game) { game.gameDatabase = database; });
    // Taken while the object is alive, because the Ref turns empty on destruction whereas the
    // plain reference second would dangle. Do not use second after the frame below.
    const Engine::Ref<Engine::SceneObject> secondObject(second.Owner());
    StepFrame();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(GameInstance::Singleton().Get(), &first);
    // The database is empty, so the single attribute is the marker added above.
    EXPECT_EQ(GameInstance::Attributes().size(), 1u);
    // It neither woke the start-up hook nor loaded; its destruction still runs its hook.
    EXPECT_EQ(Fixture::hookRuns, std::vector<std::string>{"OnDestroy"});
}

TEST_F(GameInstanceStartupTest, AServerIdlesAtItsTargetFrameRate)
{
    // A starting value that differs from the server's 30, so it shows whether Awake wrote the
    // rate: the desktop instance leaves -1 in place.
    Engine::Time::SetTargetFrameRate(-1);
    Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
    MakeInstance([](GameInstance& game) { game.gameDatabase = Engine::DataAsset::Create<GameDatabase>(); });
    EXPECT_EQ(Engine::Time::TargetFrameRate(), -1);
    // The desktop instance has to go first, or the server instance would find a singleton and
    // destroy itself as a second one. The singleton is also emptied by hand before the next one is
    // made.
    Engine::Destroy(GameInstance::Singleton()->Owner());
    StepFrame();
    GameInstance::SetSingleton(nullptr);

    Engine::Platform::SetKind(Engine::PlatformKind::Server);
    MakeInstance([](GameInstance& game) { game.gameDatabase = Engine::DataAsset::Create<GameDatabase>(); });
    // Checked without stepping a frame, so the rate must already be set during activation.
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 30);
}

// Follows one full load and pins the order: the database lists first, then the database hook, the
// instance hook, the stock weapon and start items, the loaded event and at last the home scene.
TEST_F(GameInstanceStartupTest, LoadingRegistersInOrderRunsTheHooksAndOpensTheHome)
{
    // The element listed among the damage elements is registered before the items that refer to a namesake.
    const auto listedFire = Make<Korvane::DamageElement>("fire");
    // Shares the data id of listedFire but is another object. Whichever is registered first keeps
    // the key, so the lookup below tells which list came first.
    const auto referredFire = Make<Korvane::DamageElement>("fire-copy", "fire");
    const auto knife = Make<Korvane::WeaponItem>("knife");
    knife->damageAmount.damageElement = referredFire;
    const auto bullets = Make<Korvane::AmmoType>("bullets");
    const auto rounds = Make<Fixture::TestAmmo>("rounds");
    rounds->ammoType = bullets;
    // Left out of the database, so it can reach the items only through the start items. It uses
    // the same ammo type as rounds, which makes its absence from the ammunition table meaningful.
    const auto startOnly = Make<Fixture::TestAmmo>("start-only");
    startOnly->ammoType = bullets;
    const auto strength = Make<Korvane::Attribute>("strength");

    const auto database = Engine::DataAsset::Create<GameDatabase>("database");
    // The empty entry is skipped: the hook below counts one attribute, not two.
    database->attributes = {strength, nullptr};
    database->items = {knife, rounds};
    database->damageElements = {listedFire};

    bool heldAtEvent = false;
    // Takes its snapshot inside the event, and stays false if the event is never raised. A size of
    // 1 also shows that the two fire elements ended up under one key.
    GameInstance::OnGameDataLoadedEvent().AddListener(
        *database, [&] { heldAtEvent = GameInstance::DamageElements().size() == 1 && !GameInstance::Items().empty(); });

    GameInstance& instance = MakeInstance([&](GameInstance& game) {
        game.gameDatabase = database;
        game.startItems = {Korvane::ItemAmount{startOnly, 1, 1}};
    });
    // Awake alone registers no items; the load starts with the next frame.
    EXPECT_TRUE(GameInstance::Items().empty());
    StepFrame();

    EXPECT_EQ(GameInstance::DamageElements().at(listedFire->DataId()), listedFire);
    // Init, Awake and the two loading hooks make four. The check has to stop the test on a
    // mismatch, since the lines below erase and index without looking at the size.
    ASSERT_EQ(Fixture::hookRuns.size(), 4u);
    Fixture::hookRuns.erase(Fixture::hookRuns.begin());  // the extensions' Init
    EXPECT_EQ(Fixture::hookRuns[0], "Awake");
    // The database hook sees its own lists registered (two items, each with its bound copy) and nothing of the
    // second phase.
    EXPECT_EQ(Fixture::hookRuns[1], "LoadDataImplement:1:4");
    EXPECT_EQ(Fixture::hookInstanceId, instance.InstanceId());
    // Still four items: this hook runs after the database lists and before the start items and the
    // stock weapon are added.
    EXPECT_EQ(Fixture::hookRuns[2], "LoadedGameData:4");
    // Then the stock weapon and the start items joined the items, after the ammunition table was built.
    EXPECT_TRUE(GameInstance::Items().contains(instance.defaultWeaponItem->DataId()));
    EXPECT_TRUE(GameInstance::Items().contains(startOnly->DataId()));
    // The outer key is the data id of the ammo type, the inner one that of the item. Just rounds
    // is in it: its bound copy is not listed, and startOnly joined the items too late.
    const auto& byAmmo = GameInstance::ItemsByAmmoType().at(bullets->DataId());
    EXPECT_EQ(byAmmo.size(), 1u);
    EXPECT_TRUE(byAmmo.contains(rounds->DataId()));
    EXPECT_TRUE(heldAtEvent);

    // Opening the home takes more frames than the load itself. The instance must still be the
    // singleton afterwards, so it outlives the scene change.
    StepFrames(3);
    EXPECT_TRUE(Engine::SceneManager::FindScene("Home"));
    EXPECT_EQ(GameInstance::Singleton().Get(), &instance);
}

// Covers the registries filled from the side databases, and the lookups of unlockable content that
// go by type and data id.
TEST_F(GameInstanceStartupTest, PortalsNpcsMetaDataAndTheCashShopComeFromTheirDatabases)
{
    const auto desert = Make<Korvane::MapInfo>("desert");
    const auto greeting = Engine::DataAsset::Create<Korvane::NpcDialog>("greeting");
    const auto portals = Engine::DataAsset::Create<Korvane::WarpPortalDatabase>("portals");
    // Desert appears twice, with one and then two portals, which gives 1 + 2 = 3 under its key.
    // The portal of the entry without a map is dropped.
    portals->maps = {{desert, {Korvane::WarpPortal{}}},
                     {nullptr, {Korvane::WarpPortal{}}},
                     {desert, {Korvane::WarpPortal{}, Korvane::WarpPortal{}}}};
    const auto npcs = Engine::DataAsset::Create<Korvane::NpcDatabase>("npcs");
    Korvane::Npc trader;
    trader.title = "Trader";
    trader.startDialog = greeting;
    // Two entries of one npc each for the same map. They are joined in list order, so the trader
    // stays at index 0.
    npcs->maps = {{desert, {trader}}, {desert, {Korvane::Npc{}}}};
    const auto gems = Make<Korvane::CashShopItem>("gems");
    // Has the same id as gems, and so the same data id, to show which of two duplicates is kept.
    const auto gemsAgain = Make<Korvane::CashShopItem>("gems-again", "gems");
    const auto coins = Make<Korvane::CashShopItem>("coins");
    const auto shop = Engine::DataAsset::Create<Korvane::CashShopDatabase>("shop");
    shop->cashShopItems = {gems, nullptr, gemsAgain, coins};
    const auto soldier = Make<Korvane::PlayerCharacter>("soldier");
    soldier->unlockRequirement.progression = 4;
    const auto body = Make<Korvane::PlayerCharacterEntityMetaData>("body");
    body->unlockRequirement.softCurrency = 70;
    const auto database = Engine::DataAsset::Create<GameDatabase>("database");
    database->playerCharacters = {soldier};
    database->playerCharacterEntityMetaDataList = {body, nullptr};

    GameInstance& instance = MakeInstance([&](GameInstance& game) {
        game.gameDatabase = database;
        game.warpPortalDatabase = portals;
        game.npcDatabase = npcs;
        game.cashShopDatabase = shop;
    });
    StepFrame();

    // Every entry of a map adds to its list; an entry without map is skipped.
    ASSERT_EQ(GameInstance::MapWarpPortals().size(), 1u);
    EXPECT_EQ(GameInstance::MapWarpPortals().at("desert").size(), 3u);
    ASSERT_EQ(GameInstance::MapNpcs().at("desert").size(), 2u);
    EXPECT_EQ(GameInstance::MapNpcs().at("desert")[0].title, "Trader");
    // No list names the dialog; it is registered because the trader starts with it.
    EXPECT_EQ(GameInstance::NpcDialogs().at(greeting->DataId()), greeting);

    using Type = Korvane::UnlockableContentType;
    EXPECT_EQ(GameInstance::GetUnlockableGameData(Type::CharacterData, soldier->DataId()), soldier.Get());
    EXPECT_EQ(GameInstance::GetUnlockableGameData(Type::CharacterEntity, body->DataId()), body.Get());
    EXPECT_EQ(GameInstance::GetUnlockableContentRequirement(Type::CharacterEntity, body->DataId()).softCurrency, 70);
    const auto classes = GameInstance::GetUnlockableContentRequirements(Type::CharacterData);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes.at(soldier->DataId()).progression, 4);
    EXPECT_EQ(GameInstance::GetUnlockableContentRequirements(Type::CharacterEntity).size(), 1u);
    // A metadata without a usable template spawns nothing but still names itself; an unknown id names nothing.
    std::int32_t metaDataId = -1;
    EXPECT_EQ(GameInstance::GetPlayerCharacterEntityHashAssetId(body->DataId(), metaDataId), 0);
    EXPECT_EQ(metaDataId, body->DataId());
    EXPECT_EQ(GameInstance::GetPlayerCharacterEntityHashAssetId(777, metaDataId), 0);
    EXPECT_EQ(metaDataId, 0);
    // There is no entity to set up. The call has to return without touching it, and reaching the
    // next line is the whole check.
    GameInstance::SetupByMetaData(nullptr, body->DataId());

    // The first listed entry of a data id wins; a stale entry is emptied first.
    GameInstance::CashShopItems()[12345] = coins;
    instance.InitializePurchasing();
    ASSERT_EQ(GameInstance::CashShopItems().size(), 2u);
    EXPECT_EQ(GameInstance::CashShopItems().at(gems->DataId()), gems);
    EXPECT_EQ(GameInstance::CashShopItems().at(coins->DataId()), coins);
}

// Entries in the prevention table hold back the home scene. The load itself finishes, and the home
// can be opened later by hand.
TEST_F(GameInstanceStartupTest, AHoldKeepsTheHomeClosedUntilReleased)
{
    const auto database = Engine::DataAsset::Create<GameDatabase>("database");
    // The event is raised before the home is opened, so a hold placed by a listener still counts.
    GameInstance::OnGameDataLoadedEvent().AddListener(*database, [] {
        GameInstance::LoadHomeScenePreventions()["video"] = true;
        // An entry set to false holds nothing. It is still in the table after "video" is erased,
        // and the home may open all the same.
        GameInstance::LoadHomeScenePreventions()["harmless"] = false;
    });
    GameInstance& instance = MakeInstance([&](GameInstance& game) { game.gameDatabase = database; });
    StepFrames(4);
    EXPECT_TRUE(GameInstance::DoNotLoadHomeScene());
    EXPECT_FALSE(Engine::SceneManager::FindScene("Home"));

    GameInstance::LoadHomeScenePreventions().erase("video");
    EXPECT_FALSE(GameInstance::DoNotLoadHomeScene());
    instance.LoadHomeScene();
    StepFrames(4);
    EXPECT_TRUE(Engine::SceneManager::FindScene("Home"));
}

TEST_F(GameInstanceStartupTest, AValidRemoteSceneWinsAndOpensFromTheCatalog)
{
    Engine::FileIo::ReplaceFile(_content / "scenes" / "remote_home.json",
                                R"({"name": "RemoteHome", "objects": [{"name": "Camera"}]})");
    Engine::AssetCatalog catalog({_content});
    // Installs a pointer to a local catalog, so it has to be taken back before this test returns;
    // the last line does that.
    Engine::SceneManager::UseAssetCatalog(&catalog);
    Engine::Platform::SetKind(Engine::PlatformKind::Phone);
    GameInstance& instance = MakeInstance([](GameInstance& game) {
        // Just the general remote home is set, with no remote home for phones. The phone is
        // expected to use it in preference to its plain scene name.
        game.remoteHomeScene = Korvane::AssetReferenceScene("scenes/remote_home.json");
        game.remoteLobbyMobileScene = Korvane::AssetReferenceScene("scenes/missing.json");
        game.lobbyScene.SetSceneName("lobby");
    });
    std::string scene;
    Korvane::AssetReferenceScene remoteScene;
    // The return value tells which output counts: true fills remoteScene and empties scene, false
    // does the reverse. Callers can reuse both variables, as the lobby lookup below does with
    // values left from this one.
    EXPECT_TRUE(instance.GetHomeScene(scene, remoteScene)) << "the phone's remote home fell back to the plain one";
    EXPECT_EQ(remoteScene.RuntimeKey(), "scenes/remote_home.json");
    EXPECT_TRUE(scene.empty());
    EXPECT_FALSE(instance.GetLobbyScene(scene, remoteScene)) << "a remote scene the catalog lacks is not valid";
    EXPECT_EQ(scene, "lobby");
    EXPECT_TRUE(remoteScene.RuntimeKey().empty());

    instance.LoadHomeScene();
    StepFrames(3);
    EXPECT_TRUE(Engine::SceneManager::FindScene("RemoteHome"));
    Engine::Testing::ExpectLoggedError("No game database");
    Engine::SceneManager::UseAssetCatalog(nullptr);
}

// Loads the instance from a scene file instead of building it in code. Its settings are then
// assets named by that scene, and they must stay alive through the instance once the scene is
// replaced.
TEST_F(GameInstanceStartupTest, AuthoredSettingsOutliveTheFirstScene)
{
    // The first scene names its settings by file; the home scene that replaces it names none of them.
    std::filesystem::create_directories(_content / "settings");
    Engine::FileIo::ReplaceFile(_content / "settings" / "database.json", R"({"$type": "Korvane.GameDatabase"})");
    Engine::FileIo::ReplaceFile(
        _content / "settings" / "network.json",
        R"({"$type": "Korvane.NetworkSetting", "networkAddress": "10.0.0.7", "networkPort": 7786, "maxConnections": 6})");
    Engine::FileIo::ReplaceFile(_content / "settings" / "exp.json",
                                R"({"$type": "Korvane.ExpTable", "expTree": [10, 30]})");
    // This scene carries the instance and the paths of its settings. The paths are catalog keys
    // relative to the scratch folder.
    Engine::FileIo::ReplaceFile(_content / "scenes" / "init.json", R"({"name": "Init", "objects": [{"name": "Game",
        "components": [{"$type": "Korvane.GameInstance", "homeScene": {"sceneName": "home"},
                        "gameDatabase": "settings/database.json", "networkSetting": "settings/network.json",
                        "expTable": "settings/exp.json"}]}]})");
    Engine::AssetCatalog catalog({_content});
    Engine::SceneManager::UseAssetCatalog(&catalog);
    Engine::SceneManager::LoadScene("init");
    StepFrames(4);
    ASSERT_TRUE(Engine::SceneManager::FindScene("Home"));
    EXPECT_FALSE(Engine::SceneManager::FindScene("Init"));

    // The instance was made by the scene loader, so the singleton is the way to reach it.
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    ASSERT_TRUE(instance);
    ASSERT_TRUE(instance->NetworkSetting()) << "the network setting was dropped with the first scene";
    EXPECT_EQ(instance->NetworkSetting()->networkPort, 7786);
    EXPECT_EQ(instance->NetworkSetting()->networkAddress, "10.0.0.7");
    EXPECT_EQ(instance->NetworkSetting()->maxConnections, 6);
    ASSERT_TRUE(instance->expTable);
    EXPECT_EQ(instance->expTable->expTree, (std::vector<std::int32_t>{10, 30}));
    // The scene names no table for the user handle, so this one was filled in at start-up and kept
    // as well.
    EXPECT_TRUE(instance->userHandleExpTable);

    Engine::Destroy(instance->Owner());
    StepFrame();
    // Destroying the instance drops the last hold on the setting, after which the catalog no
    // longer counts it as loaded. The catalog itself does not keep it alive.
    EXPECT_FALSE(catalog.IsLoaded("settings/network.json")) << "the instance let go of what it held";
    Engine::SceneManager::UseAssetCatalog(nullptr);
}

// The choice is made scene by scene: the home has no phone version and falls back to "home", while
// the lobby has one and uses it.
TEST_F(GameInstanceStartupTest, APhoneUsesItsOwnSceneOrThePlainOne)
{
    Engine::Platform::SetKind(Engine::PlatformKind::Phone);
    GameInstance& instance =
        MakeInstance([](GameInstance& game) { game.lobbyMobileScene.SetSceneName("phone-lobby"); });
    std::string scene;
    Korvane::AssetReferenceScene remoteScene;
    EXPECT_FALSE(instance.GetHomeScene(scene, remoteScene));
    EXPECT_EQ(scene, "home");
    EXPECT_FALSE(instance.GetLobbyScene(scene, remoteScene));
    EXPECT_EQ(scene, "phone-lobby");
    EXPECT_TRUE(GameInstance::UseMobileInput());
    Engine::Testing::ExpectLoggedError("No game database");
    StepFrame();
}

TEST_F(GameInstanceStartupTest, AFailingHookIsLoggedAndLoadingGoesOn)
{
    const auto database = Engine::DataAsset::Create<GameDatabase>("database");
    const auto broken = Make<Korvane::Attribute>("broken");
    database->attributes = {broken};
    // The plus sign turns the lambda into a plain function pointer. This hook is registered in
    // addition to the recorder above, for the same method.
    const auto hook = Korvane::DevExtUtils::RegisterInstanceHook<GameDatabase>(
        "LoadDataImplement", +[](GameDatabase&, Engine::Ref<GameInstance>) { throw std::runtime_error("disk gone"); });
    int raised = 0;
    GameInstance::OnGameDataLoadedEvent().AddListener(*database, [&] { ++raised; });
    Engine::Testing::ExpectLoggedError("disk gone");
    MakeInstance([&](GameInstance& game) { game.gameDatabase = database; });
    StepFrames(2);
    // Hooks are registered globally, so leaving this one in place would make every later load
    // throw and log an error.
    Korvane::DevExtUtils::RemoveHook(hook);
    // A failing hook is logged and ends only the hooks; loading goes on.
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(GameInstance::Attributes().contains(broken->DataId()));
}

}  // namespace

namespace {

// Checks two effects of adding entity templates: the data they refer to is registered, and the
// template itself is stored under its hash asset id unless that id is taken or the entity is a
// scene object.
TEST_F(GameInstanceStartupTest, EntityTemplatesRegisterWhatTheyNameAndAreKeptByHashAssetId)
{
    const auto greeting = Engine::DataAsset::Create<Korvane::NpcDialog>("greeting");
    const auto farewell = Engine::DataAsset::Create<Korvane::NpcDialog>("farewell");
    const auto hat = Engine::DataAsset::Create<Korvane::CharacterAppearance>("hat");
    const auto coat = Engine::DataAsset::Create<Korvane::CharacterAppearance>("coat");
    const auto makeNpc = [](const char* name, std::int32_t hash, bool sceneObject,
                            const Engine::Ref<Korvane::BaseNpcDialog>& dialog) {
        Engine::SceneObject& object = Engine::CreateObject(name);
        // Made inactive before the components are added, so that they do not wake and the object
        // stays a mere template.
        object.SetActive(false);
        auto& identity = object.AddComponent<Engine::NetworkIdentity>();
        identity.hashAssetId = hash;
        identity.isSceneObject = sceneObject;
        auto& npc = object.AddComponent<Korvane::NpcEntity>();
        npc.startDialog = dialog;
        return Engine::Ref<Korvane::BaseGameEntity>(npc);
    };
    const Engine::Ref<Korvane::BaseGameEntity> trader = makeNpc("Trader", 71, false, greeting);
    Engine::SceneObject& model = Engine::CreateObject("Model");
    // The appearance component sits on a child object, so the options below are found only if the
    // preparation looks below the entity's own object.
    model.GetTransform().SetParent(&trader->Owner().GetTransform());
    auto& look = model.AddComponent<Korvane::PlayerCharacterAppearancesComponent>();
    look.headSettings.options = {hat};
    look.upperSettings.options = {coat};
    // Has the same hash 71 as the trader. The first one stored stays, so the table still returns
    // the trader.
    const Engine::Ref<Korvane::BaseGameEntity> twin = makeNpc("Twin", 71, false, farewell);
    const Engine::Ref<Korvane::BaseGameEntity> placed = makeNpc("Placed", 72, true, farewell);

    tsl::ordered_map<std::int32_t, Engine::Ref<Korvane::BaseGameEntity>> templates;
    // The leading empty Ref is passed over, and the entries after it are still handled.
    const Engine::Ref<Korvane::BaseGameEntity> list[] = {{}, trader, twin, placed};
    GameInstance::AddManyGameEntity(templates, list);
    ASSERT_EQ(templates.size(), 1u);  // the twin's id is taken, the placed one is a scene object
    EXPECT_EQ(templates[71].Get(), trader.Get());
    EXPECT_TRUE(GameInstance::NpcDialogs().contains(greeting->DataId()));
    EXPECT_TRUE(GameInstance::NpcDialogs().contains(farewell->DataId())) << "a scene object is still prepared";
    EXPECT_TRUE(GameInstance::CharacterAppearances().contains(hat->DataId()));
    EXPECT_TRUE(GameInstance::CharacterAppearances().contains(coat->DataId()));
    EXPECT_FALSE(GameInstance::AddGameEntity(templates, {}));
}

}  // namespace
