/*
 * Brings up the one GameInstance that a process runs and chooses the scenes it opens. Awake claims
 * the singleton, fills each empty setting with a stock object and empties the data registries;
 * Start then holds the authored assets in the catalog and begins the database load.
 * OnGameDataLoaded tells the listeners first and then opens the home scene, unless the play flag
 * is off or a prevention holds it back. Home and lobby requests share one pending-load slot, so
 * the newest request cancels the one before it. The preventions, the event and the flags live in a
 * function-local static outside the instance, and Reset puts them back to their first values.
 */
#include "game/data/items/cash_shop.h"
#include "game/instance/game_instance.h"
#include "game/instance/scene_loading_view.h"
#include "game/rules/social_system_setting.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/device/platform.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference_utils.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/damage_element.h"
#include "game/data/equipment_model_bones_setup.h"
#include "game/data/game_data_consts.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/data/message_manager.h"
#include "game/data/settings/warp_portal_database.h"
#include "game/data/status_effect.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_database.h"
#include "game/network/day_night_time_updater.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_gm_commands.h"
#include "game/rules/default_inventory_manager.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace Korvane {

namespace game_instance_startup_cpp {

// Start-up state that belongs to the process and not to one instance, so static methods can reach
// it without a singleton. A field added here needs a matching line in Reset, or its value carries
// over a process reset.
struct StartupState {
    tsl::ordered_map<std::string, bool> loadHomeScenePreventions;
    Engine::Event<> onGameDataLoaded;
    bool playing = true;
    bool extensionsInitialised = false;
};

// The state is built at the first call, so code that runs during static initialisation in another
// translation unit can use it whatever the link order.
StartupState& State()
{
    static StartupState state;
    return state;
}

// Listeners are removed along with the flags, so a callback registered before the reset is not
// called afterwards. Clearing extensionsInitialised makes the next Awake run the extensions' Init
// hook again.
void Reset()
{
    State().loadHomeScenePreventions.clear();
    State().onGameDataLoaded.RemoveAllListeners();
    State().playing = true;
    State().extensionsInitialised = false;
}

// Constructing this static object hands Reset to the engine's process reset under a readable name;
// nothing in this namespace calls Reset directly.
const Engine::ProcessReset::Registration reset{"Korvane.GameInstance start-up", &Reset};

/// A new stock weapon of `weaponType`: the weapon a character without one fights with.
Engine::Ref<WeaponItem> MakeDefaultWeapon(const Engine::Ref<WeaponType>& weaponType)
{
    Engine::Ref<WeaponItem> weapon =
        Engine::DataAsset::Create<WeaponItem>(std::string(GameDataConst::DEFAULT_WEAPON_ID));
    weapon->defaultTitle = GameDataConst::DEFAULT_WEAPON_TITLE;
    weapon->weaponType = weaponType;
    return weapon;
}

// Null counts as no weapon, so one test covers both an empty slot and an item of another type.
bool IsWeapon(const Engine::Ref<BaseItem>& item)
{
    return item && item->ItemType() == ItemType::Weapon;
}

// Copies the plain scene only into an unset field. When both are unset the field stays unset, and
// PickScene later gives whatever SceneName() returns for it.
void FallBack(SceneAssetField& own, const SceneAssetField& plain)
{
    if (!own.IsSet())
        own = plain;
}

// Same rule for remote references, with validity in place of being set: a reference that holds
// something but fails IsDataValid is replaced too.
void FallBack(AssetReferenceScene& own, const AssetReferenceScene& plain)
{
    if (!AssetReferenceUtils::IsDataValid(own))
        own = plain;
}

/// The remote scene when it is valid (true), else the named one.
bool PickScene(const SceneAssetField& named, const AssetReferenceScene& remote, std::string& scene,
               AssetReferenceScene& remoteScene)
{
    // Just one output is written: a remote pick leaves `scene` alone and a named pick leaves
    // `remoteScene` alone. The caller must therefore clear both first and use the returned flag to
    // know which one to read.
    if (AssetReferenceUtils::IsDataValid(remote)) {
        remoteScene = remote;
        return true;
    }
    scene = named.SceneName();
    return false;
}

}  // namespace game_instance_startup_cpp

// The map is handed out by reference, so callers add and lift their own holds under a key. Awake
// of the surviving instance clears it, which drops holds that were added earlier.
tsl::ordered_map<std::string, bool>& GameInstance::LoadHomeScenePreventions()
{
    return game_instance_startup_cpp::State().loadHomeScenePreventions;
}

// One true entry is enough to hold the home scene back. With {"a": false, "b": true} the answer is
// true; after "b" is set to false it is false, even though both keys are still in the map.
bool GameInstance::DoNotLoadHomeScene()
{
    for (const auto& [key, holds] : LoadHomeScenePreventions())
        if (holds)
            return true;
    return false;
}

Engine::Event<>& GameInstance::OnGameDataLoadedEvent()
{
    return game_instance_startup_cpp::State().onGameDataLoaded;
}

bool GameInstance::IsPlaying()
{
    return game_instance_startup_cpp::State().playing;
}

void GameInstance::SetPlaying(bool playing)
{
    game_instance_startup_cpp::State().playing = playing;
}

std::int32_t GameInstance::ExecutionOrder() const
{
    return DefaultExecutionOrders::GAME_INSTANCE;
}

void GameInstance::Awake()
{
    // Extensions set the stats and buff delegates from this hook, once, before any game instance does its work.
    if (!std::exchange(game_instance_startup_cpp::State().extensionsInitialised, true))
        DevExtUtils::InvokeStaticDevExtMethods("Korvane.GameExtensionInstance", "Init");
    // A server has no graphics device, so there is no vertical sync to turn off; the engine keeps running while
    // the window is in the background.
    if (Engine::Platform::IsServer()) {
        // Only a server gets its frame rate set here; on other platforms this method leaves the
        // rate as it is.
        Engine::Time::SetTargetFrameRate(serverTargetFrameRate);
        Engine::Log::Info(LogTag, "No graphics device: frames run at {} a second", serverTargetFrameRate);
    }

    // The first instance to reach this point wins. A later one returns before it touches the
    // preventions or the registries, so the data that the running instance has loaded stays
    // intact.
    if (Singleton()) {
        Engine::Log::Info(LogTag, "A game instance runs already; this one removes itself");
        Engine::Destroy(Owner());
        return;
    }
    // The owner has to survive scene changes, since the registries, the pending load and the held
    // assets are all managed through this instance. The singleton is set before the rest of the
    // work, so another instance that wakes later finds it.
    Engine::SceneManager::KeepAcrossLoads(Owner());
    SetSingleton(Engine::Ref<GameInstance>(*this));

    ResetPlayState();
    LoadHomeScenePreventions().clear();

    // The stock types come before the weapons, because MakeDefaultWeapon stores _defaultWeaponType
    // in each weapon it makes.
    _defaultArmorType = Engine::DataAsset::Create<ArmorType>();
    _defaultArmorType->GenerateDefaultArmorType();
    _defaultWeaponType = Engine::DataAsset::Create<WeaponType>();
    _defaultWeaponType->GenerateDefaultWeaponType();

    _monsterWeaponItem = nullptr;
    // With no usable defaultWeaponItem, one stock weapon is made and serves both slots. With an
    // authored weapon, defaultWeaponItem keeps it and _monsterWeaponItem gets a stock weapon of
    // its own below, so the authored weapon does not end up in the monster slot.
    if (!game_instance_startup_cpp::IsWeapon(defaultWeaponItem)) {
        defaultWeaponItem = game_instance_startup_cpp::MakeDefaultWeapon(_defaultWeaponType);
        _monsterWeaponItem = defaultWeaponItem;
    }
    if (!_monsterWeaponItem)
        _monsterWeaponItem = game_instance_startup_cpp::MakeDefaultWeapon(_defaultWeaponType);

    // remoteDefaultDamageHitEffects is passed only to an element made here; an authored
    // defaultDamageElement keeps its own effects.
    if (!defaultDamageElement) {
        defaultDamageElement = Engine::DataAsset::Create<DamageElement>();
        defaultDamageElement->GenerateDefaultDamageElement(remoteDefaultDamageHitEffects);
    }

    MakeRuleObjects();

    // Rebuilt as a list without repeats that keeps the authored order: layers 8, 5, 8 give 8, 5.
    _ignoreRaycastLayersValues.clear();
    for (const LayerField& layer : ignoreRaycastLayers)
        if (std::find(_ignoreRaycastLayersValues.begin(), _ignoreRaycastLayersValues.end(), layer.layerIndex) ==
            _ignoreRaycastLayersValues.end())
            _ignoreRaycastLayersValues.push_back(layer.layerIndex);

    // The fallbacks must be in place before a home or lobby scene is picked, because GetHomeScene
    // and GetLobbyScene read the device fields without looking back at the plain ones.
    ApplySceneFallbacks();
    ClearData();
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "Awake");
}

// Fills only the empty slots, so an authored object takes precedence over its stock counterpart.
// After this call the slots handled here can be used without a null check.
void GameInstance::MakeRuleObjects()
{
    if (!messageManager)
        messageManager = Engine::DataAsset::Create<DefaultMessageManager>();
    // The stock save system's class lives with the LAN host (above this floor); the host fills an empty saveSystem
    // with it before its first save or load, and nothing else reads the slot.
    if (!gameplayRule)
        gameplayRule = Engine::DataAsset::Create<DefaultGameplayRule>();
    // Both rates go back to 1 on an authored rule as well as on a stock one, so a rate changed
    // during an earlier run does not carry into this one.
    gameplayRule->SetSoftCurrencyRate(1);
    gameplayRule->SetExpRate(1);
    if (!inventoryManager)
        inventoryManager = Engine::DataAsset::Create<DefaultInventoryManager>();
    if (!dayNightTimeUpdater)
        dayNightTimeUpdater = Engine::DataAsset::Create<DefaultDayNightTimeUpdater>();
    if (!gmCommands)
        gmCommands = Engine::DataAsset::Create<DefaultGMCommands>();
    if (!equipmentModelBonesSetupManager)
        equipmentModelBonesSetupManager = Engine::DataAsset::Create<EquipmentModelBonesSetupByHumanBodyBonesManager>();
    if (!networkSetting)
        networkSetting = Engine::DataAsset::Create<Korvane::NetworkSetting>();
    // expTree is used only to build a table when none is authored; with an authored expTable it is
    // not read here.
    if (!expTable) {
        expTable = Engine::DataAsset::Create<Korvane::ExpTable>();
        expTable->expTree = expTree;
    }
    // This has to follow the expTable step. Without a table of its own the user shares the same
    // object as the characters, so a change to one is a change to both.
    if (!userHandleExpTable)
        userHandleExpTable = expTable;
    if (!socialSystemSetting)
        socialSystemSetting = Engine::DataAsset::Create<Korvane::SocialSystemSetting>();
    socialSystemSetting->Migrate();
}

// Remote fields fall back to remote ones and named fields to named ones, each pair separately.
// PickScene tries the remote scene first, so a valid remoteHomeScene also serves phones that have
// only a named homeMobileScene.
void GameInstance::ApplySceneFallbacks()
{
    game_instance_startup_cpp::FallBack(remoteHomeMobileScene, remoteHomeScene);
    game_instance_startup_cpp::FallBack(remoteHomeConsoleScene, remoteHomeScene);
    game_instance_startup_cpp::FallBack(homeMobileScene, homeScene);
    game_instance_startup_cpp::FallBack(homeConsoleScene, homeScene);
    game_instance_startup_cpp::FallBack(remoteLobbyMobileScene, remoteLobbyScene);
    game_instance_startup_cpp::FallBack(remoteLobbyConsoleScene, remoteLobbyScene);
    game_instance_startup_cpp::FallBack(lobbyMobileScene, lobbyScene);
    game_instance_startup_cpp::FallBack(lobbyConsoleScene, lobbyScene);
}

// The two cash registries are moved out before ClearRegistry empties the registries and moved back
// afterwards. Moving them back before the clear would lose their contents.
void GameInstance::ClearData()
{
    // The cash shop survives: the purchase set-up fills it after loading, and nothing here refills the packages.
    DataRegistry<CashShopItem> cashShopItems = std::move(CashShopItems());
    DataRegistry<CashPackage> cashPackages = std::move(CashPackages());
    ClearRegistry();
    CashShopItems() = std::move(cashShopItems);
    CashPackages() = std::move(cashPackages);
}

void GameInstance::Start()
{
    if (!gameDatabase) {
        Engine::Log::Error(LogTag, "No game database is set, so no game data is loaded");
        return;
    }
    if (Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse()) {
        // Every authored asset the instance reads after its first scene: that scene's release would drop them.
        const std::initializer_list<const Engine::Object*> held = {gameDatabase.Get(),
                                                                   gameplayRule.Get(),
                                                                   messageManager.Get(),
                                                                   inventoryManager.Get(),
                                                                   gmCommands.Get(),
                                                                   dayNightTimeUpdater.Get(),
                                                                   saveSystem.Get(),
                                                                   npcDatabase.Get(),
                                                                   warpPortalDatabase.Get(),
                                                                   cashShopDatabase.Get(),
                                                                   networkSetting.Get(),
                                                                   socialSystemSetting.Get(),
                                                                   equipmentModelBonesSetupManager.Get(),
                                                                   expTable.Get(),
                                                                   userHandleExpTable.Get(),
                                                                   newCharacterSetting.Get(),
                                                                   defaultWeaponItem.Get(),
                                                                   defaultDamageElement.Get(),
                                                                   noRegenStatusEffect.Get()};
        // Each distinct key is loaded once, which adds one hold that OnDestroy releases. Null
        // slots and objects without a catalog key are skipped. When userHandleExpTable is the same
        // asset as expTable, the second pass finds the key already listed and takes no second
        // hold.
        for (const Engine::Object* asset : held) {
            std::string key = asset ? catalog->KeyOf(*asset) : std::string();
            if (key.empty() || std::find(_heldAssetKeys.begin(), _heldAssetKeys.end(), key) != _heldAssetKeys.end())
                continue;
            catalog->Load(key);
            _heldAssetKeys.push_back(std::move(key));
        }
    }
    // Start does not wait for the database. The assets are held before this call, so they stay
    // loaded while the task runs on across frames.
    gameDatabase->LoadData(Engine::Ref<GameInstance>(*this)).Forget();
}

// Releases one hold per key recorded in Start, then empties the list so that a key cannot be
// released twice.
void GameInstance::OnDestroy()
{
    if (Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse())
        for (const std::string& key : _heldAssetKeys)
            catalog->Release(key);
    _heldAssetKeys.clear();
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnDestroy");
}

// Listeners run before the check, so a listener can still add a prevention or switch the play flag
// off and keep the home scene from opening.
void GameInstance::OnGameDataLoaded()
{
    OnGameDataLoadedEvent().Invoke();
    if (IsPlaying() && !DoNotLoadHomeScene())
        LoadHomeScene();
}

void GameInstance::LoadHomeScene()
{
    StartRoutine(LoadSceneRoutine(true));
}

void GameInstance::LoadLobbyScene()
{
    StartRoutine(LoadSceneRoutine(false));
}

// Shared by the home and lobby requests. It starts the new load, cancels the older one, and then
// waits for its own operation to finish or be dropped.
Engine::Task<void> GameInstance::LoadSceneRoutine(bool home)
{
    std::string scene;
    AssetReferenceScene remoteScene;
    const bool remote = home ? GetHomeScene(scene, remoteScene) : GetLobbyScene(scene, remoteScene);
    if (remote)
        scene = remoteScene.RuntimeKey();  // a remote scene is a scene file of the catalog, loaded by its key
    Engine::Log::Info(LogTag, "Opening the {} scene '{}'", home ? "home" : "lobby", scene);
    Engine::Ref<Engine::SceneOperation> operation = Engine::SceneManager::LoadSceneAsync(scene);
    // A newer request for the home or lobby scene overtakes this one.
    if (_pendingSceneLoad)
        Engine::SceneManager::CancelLoad(*_pendingSceneLoad);
    // The slot takes the new operation before the wait, and that is how an older routine learns
    // that it was overtaken. If home is pending and lobby is requested, home's routine wakes to
    // find lobby's operation here.
    _pendingSceneLoad = operation;
    if (const Engine::Ref<ISceneLoadingView>& view = CurrentSceneLoadingView())
        view->FollowSceneLoad(operation);
    co_await *operation;
    // An emptied slot counts as dropped too, which covers DropPendingSceneLoad. The slot is
    // cleared only by the routine that still owns it; otherwise an overtaken routine would wipe
    // the newer request. Testing `dropped` before Error() keeps a cancelled load from being logged
    // as a failure.
    const bool dropped = _pendingSceneLoad != operation;
    if (!dropped)
        _pendingSceneLoad = {};
    if (dropped)
        Engine::Log::Info(LogTag, "The {} scene '{}' was overtaken and does not open", home ? "home" : "lobby", scene);
    else if (!operation->Error().empty())
        Engine::Log::Error(LogTag, "The {} scene '{}' did not open: {}", home ? "home" : "lobby", scene,
                           operation->Error());
    else
        Engine::Log::Info(LogTag, "The {} scene '{}' is open", home ? "home" : "lobby", scene);
}

bool GameInstance::DropPendingSceneLoad()
{
    // The slot is emptied before the cancel, so the waiting LoadSceneRoutine sees itself as
    // dropped. The result is false when nothing was pending, otherwise whatever CancelLoad
    // reports.
    const Engine::Ref<Engine::SceneOperation> pending = std::exchange(_pendingSceneLoad, {});
    return pending && Engine::SceneManager::CancelLoad(*pending);
}

bool GameInstance::GetHomeScene(std::string& scene, AssetReferenceScene& remoteScene) const
{
    using game_instance_startup_cpp::PickScene;
    // Both outputs are cleared because PickScene writes only one of them; a value left from an
    // earlier call could otherwise be taken for the answer.
    scene.clear();
    remoteScene = AssetReferenceScene();
    if (UseMobileInput())
        return PickScene(homeMobileScene, remoteHomeMobileScene, scene, remoteScene);
    if (UseConsoleInput())
        return PickScene(homeConsoleScene, remoteHomeConsoleScene, scene, remoteScene);
    return PickScene(homeScene, remoteHomeScene, scene, remoteScene);
}

bool GameInstance::GetLobbyScene(std::string& scene, AssetReferenceScene& remoteScene) const
{
    using game_instance_startup_cpp::PickScene;
    scene.clear();
    remoteScene = AssetReferenceScene();
    if (UseMobileInput())
        return PickScene(lobbyMobileScene, remoteLobbyMobileScene, scene, remoteScene);
    if (UseConsoleInput())
        return PickScene(lobbyConsoleScene, remoteLobbyConsoleScene, scene, remoteScene);
    return PickScene(lobbyScene, remoteLobbyScene, scene, remoteScene);
}

// The fallback happens at each read here and not in ApplySceneFallbacks, so the device fields keep
// their authored values. The plain prefab is returned without a validity check, so the caller has
// to test it.
const AssetReferenceBaseUISceneGameplay& GameInstance::RemoteUISceneGameplayPrefab() const
{
    if (UseMobileInput() && AssetReferenceUtils::IsDataValid(remoteUiSceneGameplayMobilePrefab))
        return remoteUiSceneGameplayMobilePrefab;
    if (UseConsoleInput() && AssetReferenceUtils::IsDataValid(remoteUiSceneGameplayConsolePrefab))
        return remoteUiSceneGameplayConsolePrefab;
    return remoteUiSceneGameplayPrefab;
}

bool GameInstance::UseMobileInput()
{
    return Engine::Platform::IsPhone();
}

bool GameInstance::UseConsoleInput()
{
    // The platforms we ship on have no console kind.
    return false;
}

}  // namespace Korvane
