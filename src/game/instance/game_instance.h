#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/typed_asset_references.h"
#include "game/character/storage_ids.h"
#include "game/character/unlockable_content.h"
#include "game/core/gameplay_utils.h"
#include "game/core/inspector_fields.h"
#include "game/data/amounts.h"
#include "game/data/game_data.h"
#include "game/data/items/enhancer_removal.h"
#include "game/data/items/item_type_filter.h"
#include "game/data/settings/network_setting.h"
#include "game/instance/game_instance_settings.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class DataAsset;
class SceneObject;
class SceneOperation;
}  // namespace Engine

namespace Korvane {

class IGameData;
class BaseEquipmentModelBonesSetupManager;
class Attribute;
class Currency;
class BaseItem;
class ItemCraftFormula;
class Harvestable;
class BaseCharacter;
class PlayerCharacter;
class PlayerCharacterEntityMetaData;
class BasePlayerCharacterEntity;
class MonsterCharacter;
class ArmorType;
class WeaponType;
class AmmoType;
class BaseSkill;
class BaseNpcDialog;
class Quest;
class CharacterAppearance;
class PlayerIcon;
class PlayerFrame;
class PlayerTitle;
class GuildSkill;
class GuildIcon;
class NpcQuestIndicator;
class Gacha;
class StatusEffect;
class WeaponItem;
class DamageElement;
class EquipmentSet;
struct EquipmentModel;
class BaseMapInfo;
class Faction;
class CashShopItem;
class CashPackage;
class ExpTable;
class BaseGameplayRule;
class BaseDayNightTimeUpdater;
class BaseInventoryManager;
class BaseGMCommands;
class BaseGameDatabase;
class BaseMessageManager;
class NetworkSetting;
class SocialSystemSetting;
class NewCharacterSetting;
class WarpPortalDatabase;
class NpcDatabase;
class CashShopDatabase;
class IPlayerCharacterData;
struct CharacterItem;
struct ItemDrop;
struct ItemRandomByWeight;
struct ItemDropForHarvestable;
struct WarpPortals;
struct WarpPortal;
struct Npcs;
struct Npc;
class IClientCashShopHandlers;
class IClientMailHandlers;
class IClientCharacterHandlers;
class IClientInventoryHandlers;
class IClientStorageHandlers;
class IClientPartyHandlers;
class IClientGuildHandlers;
class IClientGachaHandlers;
class IClientFriendHandlers;
class IClientBankHandlers;
class IClientOnlinePlayerHandlers;
class IClientLobbyHandlers;
class IClientUserContentHandlers;
class IClientChatHandlers;
class IServerMailHandlers;
class IServerUserHandlers;
class IServerBuildingHandlers;
class IServerGameMessageHandlers;
class IServerPlayerHandlers;
class IServerStorageHandlers;
class IServerPartyHandlers;
class IServerGuildHandlers;
class IServerChatHandlers;
class IServerLogHandlers;
class IItemUIVisibilityManager;
class IItemsContainerUIVisibilityManager;
class ICustomSummonManager;
class PartyData;
class GuildData;

/// A registry of one kind of data: data id to data object, in registration order.
template <class T>
using DataRegistry = tsl::ordered_map<std::int32_t, Engine::Ref<T>>;
/// Remote entity templates by hash asset id.
template <class R>
using RemoteEntityRegistry = tsl::ordered_map<std::int32_t, R>;

/// The process-wide game instance: the first component of the first scene, kept across scene loads. Awake paces the
/// frames of a server, makes the stock rule objects that the settings leave empty and clears the registry (a second
/// instance destroys its own object instead); Start loads the game database; when loading ends the game-data-loaded
/// event is raised and the home scene opened unless a listener holds it back.
/// It also holds the data registry: static tables of every data object by data id and of every map by map id, filled
/// by registration. The first object registered under an id wins; a new object is validated, stored, then asked to
/// register what it refers to, so registration is transitive and re-entrant (hold no iterator of a table across a
/// registration). The tables refer to objects that the asset catalog owns, except the bound item copies, which the
/// registry makes and keeps. The sign-in and play state are static too. Main thread only.
class GameInstance : public Engine::Component {
public:
    static constexpr std::string_view LogTag = "GameInstance";

    // Rule objects; the empty ones are made at Awake.
    Korvane::DimensionType dimensionType = Korvane::DimensionType::Dimension3D;
    Engine::Ref<BaseMessageManager> messageManager;
    /// The local save system of offline and LAN play. Its class lives with the LAN host, which fills this slot with
    /// its stock one when it is empty; nothing else reads it.
    Engine::Ref<Engine::DataAsset> saveSystem;
    Engine::Ref<BaseGameplayRule> gameplayRule;
    Engine::Ref<BaseInventoryManager> inventoryManager;
    Engine::Ref<BaseGMCommands> gmCommands;                    ///< A DefaultGMCommands when empty.
    Engine::Ref<BaseDayNightTimeUpdater> dayNightTimeUpdater;  ///< A DefaultDayNightTimeUpdater when empty.
    /// Binds worn skinned models that name no set-up of their own; a new human-body-bones one when empty.
    Engine::Ref<BaseEquipmentModelBonesSetupManager> equipmentModelBonesSetupManager;
    Engine::Ref<Korvane::NetworkSetting> networkSetting;
    // Templates of what no data object names, loaded when first needed (the cache of the remote assets keeps them).
    AssetReferenceItemDropEntity remoteItemDropEntityPrefab;
    AssetReferenceExpDropEntity remoteExpDropEntityPrefab;
    AssetReferenceGoldDropEntity remoteGoldDropEntityPrefab;
    AssetReferenceCurrencyDropEntity remoteCurrencyDropEntityPrefab;
    AssetReferenceWarpPortalEntity remoteWarpPortalEntityPrefab;  ///< Portals whose own template is not valid.
    AssetReferenceItemsContainerEntity remotePlayerCorpsePrefab;
    AssetReferenceItemsContainerEntity remoteMonsterCorpsePrefab;
    AssetReferenceBaseUISceneGameplay remoteUiSceneGameplayPrefab;
    AssetReferenceBaseUISceneGameplay remoteUiSceneGameplayMobilePrefab;
    AssetReferenceBaseUISceneGameplay remoteUiSceneGameplayConsolePrefab;
    AssetReferenceBasePlayerCharacterController remoteDefaultControllerPrefab;
    // Templates copied onto each entity kind on clients (missing entries are skipped), and their minimap markers.
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterObjects, owningCharacterMiniMapObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> nonOwningCharacterObjects, nonOwningCharacterMiniMapObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> monsterCharacterObjects, monsterCharacterMiniMapObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> npcObjects, npcMiniMapObjects;
    Engine::Ref<NpcQuestIndicator> npcQuestIndicator;  ///< The template of the quest mark above NPCs.
    // Nameplate templates: dormant objects carrying the character view (the NPC view for npcUI); empty: no plate.
    Engine::Ref<Engine::SceneObject> owningCharacterUI, nonOwningCharacterUI, monsterCharacterUI, npcUI;
    /// A ServerCharacter template (the free-moving character with its own camera, a client-side class) that a
    /// dedicated server with a graphics device places at the map's start; none: no such character.
    Engine::Ref<Engine::Component> serverCharacterPrefab;
    std::vector<AssetReferenceGameEffect> remoteLevelUpEffects;
    std::vector<AssetReferenceGameEffect> remoteStunEffects;
    std::vector<AssetReferenceGameEffect> remoteMuteEffects;
    std::vector<AssetReferenceGameEffect> remoteFreezeEffects;
    /// Hits whose source is neither a registered element nor a skill; also given to the stock damage element.
    std::vector<AssetReferenceGameEffect> remoteDefaultDamageHitEffects;
    std::vector<std::int32_t> expTree;        ///< The table of the stock experience table.
    Engine::Ref<Korvane::ExpTable> expTable;  ///< The default experience table of classes without one.
    Engine::Ref<Korvane::ExpTable> userHandleExpTable;
    Engine::Ref<BaseGameDatabase> gameDatabase;     ///< Required: the data to load.
    Engine::Ref<Korvane::NpcDatabase> npcDatabase;  ///< The NPCs of each map, registered after the warp portals.
    Engine::Ref<Korvane::WarpPortalDatabase> warpPortalDatabase;
    Engine::Ref<Korvane::SocialSystemSetting> socialSystemSetting;  ///< A new one when empty; migrated at Awake.
    Engine::Ref<BaseItem> defaultWeaponItem;
    Engine::Ref<DamageElement> defaultDamageElement;

    TagField playerTag{"PlayerTag"};
    TagField monsterTag{"MonsterTag"};
    TagField npcTag{"NpcTag"};
    TagField vehicleTag{"VehicleTag"};
    TagField itemDropTag{"ItemDropTag"};
    TagField buildingTag{"BuildingTag"};
    TagField harvestableTag{"HarvestableTag"};
    LayerField playerLayer{17};
    LayerField playingLayer{17};
    LayerField monsterLayer{18};
    LayerField npcLayer{19};
    LayerField vehicleLayer{20};
    LayerField itemDropLayer{9};
    LayerField buildingLayer{13};
    LayerField harvestableLayer{14};
    LayerField waterLayer{15};
    LayerField groundLayer{16};
    std::vector<LayerField> attackObstacleLayers{LayerField(0)};
    std::vector<LayerField> ignoreRaycastLayers{LayerField(11)};

    float itemAppearDuration = 60;
    float itemLootLockDuration = 5;
    bool itemLootRandomPartyMember = false;
    bool canPickupItemsWhichDropsByPlayersImmediately = false;
    float dealingRequestDuration = 5;
    std::int32_t dealingItemsLimit = 16;
    bool disableDealing = false;
    std::int32_t vendingItemsLimit = 16;
    bool disableVending = false;
    float duelingRequestDuration = 5;
    float duelingCountDownDuration = 3;
    float duelingDuration = 180;
    bool disableDueling = false;
    float pickUpItemDistance = 1;
    float dropDistance = 1;
    float conversationDistance = 1;
    float localChatDistance = 10;
    float combatTextDistance = 20;
    float partyShareExpDistance = 0;   ///< 0 or less: no range limit.
    float partyShareItemDistance = 0;  ///< 0 or less: no range limit.
    std::uint8_t maxEquipWeaponSet = 2;
    Korvane::CurrentPositionSaveMode currentPositionSaveMode = Korvane::CurrentPositionSaveMode::UseCurrentPosition;
    Korvane::PlayerDropItemMode playerDropItemMode = Korvane::PlayerDropItemMode::DropOnGround;
    Korvane::DeadDropItemMode playerDeadDropItemMode = Korvane::DeadDropItemMode::DropOnGround;
    float playerCorpseAppearDuration = 60;
    Korvane::RewardingItemMode monsterDeadDropItemMode = Korvane::RewardingItemMode::DropOnGround;
    Korvane::RewardingMode monsterExpRewardingMode = Korvane::RewardingMode::Immediately;
    Korvane::RewardingMode monsterSoftCurrencyRewardingMode = Korvane::RewardingMode::Immediately;
    Korvane::RewardingMode monsterCurrencyRewardingMode = Korvane::RewardingMode::Immediately;
    float monsterCorpseAppearDuration = 60;
    float returnMoveSpeedDelayAfterAction = 0.1f;
    float mountDelay = 1;
    float useItemDelay = 0.25f;
    bool clearSkillCooldownOnDead = true;
    Korvane::SoftCurrencyStoreMode softCurrencyStoreMode = Korvane::SoftCurrencyStoreMode::Default;
    ItemTypeFilter dismantleFilter;
    bool canRefineItemByPlayer = false;
    std::int32_t refineEnhancerItemsLimit = 16;  ///< 0 or less: no limit on enhancers per refine.
    bool canDismantleItemByPlayer = false;
    bool canRepairItemByPlayer = false;
    Korvane::InventorySystem inventorySystem = Korvane::InventorySystem::Simple;
    bool noInventoryWeightLimit = false;
    bool doNotFillEmptySlots = false;
    std::int32_t baseSlotLimit = 0;
    Storage playerStorage;
    Storage guildStorage;
    Korvane::EnhancerRemoval enhancerRemoval;
    float minSummonDistance = 2;
    float maxSummonDistance = 3;
    float minFollowSummonerDistance = 5;
    float maxFollowSummonerDistance = 10;
    float petDeadLockDuration = 60;
    float petUnSummonLockDuration = 30;
    float joinInstanceMapDistance = 20;
    Engine::Ref<Korvane::NewCharacterSetting> newCharacterSetting;
    std::int32_t startSoftCurrency = 0;
    std::vector<ItemAmount> startItems;
    Engine::Ref<Korvane::NewCharacterSetting> testingNewCharacterSetting;  ///< Authoring only; the game ignores it.
    bool updateAnimationAtServer = true;
    std::uint8_t characterPresetsEachPage = 5;
    std::uint8_t characterPresetPages = 3;
    std::vector<UnlockRequirement> characterPresetUnlockRequirements;
    std::int32_t respawnDuration = 60;
    std::int32_t respawnAllowDelay = 3;
    std::int32_t respawnPrice = 0;
    std::int32_t serverTargetFrameRate = 30;
    Engine::Ref<Korvane::CashShopDatabase> cashShopDatabase;  ///< The authored cash shop entries.

    // Scenes by platform; the phone and console ones fall back to the plain ones at Awake.
    // A valid remote (catalog) scene is preferred over the scene named beside it.
    SceneAssetField homeScene;
    AssetReferenceScene remoteHomeScene;
    SceneAssetField homeMobileScene;
    AssetReferenceScene remoteHomeMobileScene;
    SceneAssetField homeConsoleScene;
    AssetReferenceScene remoteHomeConsoleScene;
    SceneAssetField lobbyScene;
    AssetReferenceScene remoteLobbyScene;
    SceneAssetField lobbyMobileScene;
    AssetReferenceScene remoteLobbyMobileScene;
    SceneAssetField lobbyConsoleScene;
    AssetReferenceScene remoteLobbyConsoleScene;
    Engine::Ref<StatusEffect> noRegenStatusEffect;

    /// The live instance, empty before the first one wakes.
    /// Read in place: asked many times a frame, it makes no copy of the handle.
    static const Engine::Ref<GameInstance>& Singleton();
    static void SetSingleton(Engine::Ref<GameInstance> instance);
    /// The stand-in for an empty damage element, read at each call; empty without a game instance.
    static Engine::Ref<DamageElement> DefaultDamageElement();

    // Settings as the rest of the game reads them.
    Korvane::DimensionType DimensionType() const { return dimensionType; }
    const Engine::Ref<BaseMessageManager>& MessageManager() const { return messageManager; }
    const Engine::Ref<BaseGameplayRule>& GameplayRule() const { return gameplayRule; }
    const Engine::Ref<BaseGMCommands>& GMCommands() const { return gmCommands; }
    const Engine::Ref<BaseInventoryManager>& InventoryManager() const { return inventoryManager; }
    const Engine::Ref<BaseDayNightTimeUpdater>& DayNightTimeUpdater() const { return dayNightTimeUpdater; }
    const Engine::Ref<Korvane::NetworkSetting>& NetworkSetting() const { return networkSetting; }
    const Engine::Ref<BaseEquipmentModelBonesSetupManager>& EquipmentModelBonesSetupManager() const
    {
        return equipmentModelBonesSetupManager;
    }
    const Engine::Ref<BaseGameDatabase>& GameDatabase() const { return gameDatabase; }
    const Engine::Ref<Korvane::ExpTable>& ExpTable() const { return expTable; }
    const Engine::Ref<Korvane::ExpTable>& UserHandleExpTable() const { return userHandleExpTable; }
    const Engine::Ref<Korvane::SocialSystemSetting>& SocialSystemSetting() const { return socialSystemSetting; }
    const AssetReferenceItemDropEntity& RemoteItemDropEntityPrefab() const { return remoteItemDropEntityPrefab; }
    const AssetReferenceExpDropEntity& RemoteExpDropEntityPrefab() const { return remoteExpDropEntityPrefab; }
    const AssetReferenceGoldDropEntity& RemoteGoldDropEntityPrefab() const { return remoteGoldDropEntityPrefab; }
    const AssetReferenceCurrencyDropEntity& RemoteCurrencyDropEntityPrefab() const
    {
        return remoteCurrencyDropEntityPrefab;
    }
    const AssetReferenceWarpPortalEntity& RemoteWarpPortalEntityPrefab() const { return remoteWarpPortalEntityPrefab; }
    const AssetReferenceItemsContainerEntity& RemotePlayerCorpsePrefab() const { return remotePlayerCorpsePrefab; }
    const AssetReferenceItemsContainerEntity& RemoteMonsterCorpsePrefab() const { return remoteMonsterCorpsePrefab; }
    const AssetReferenceBaseUISceneGameplay& RemoteUiSceneGameplayPrefab() const { return remoteUiSceneGameplayPrefab; }
    const AssetReferenceBaseUISceneGameplay& RemoteUiSceneGameplayMobilePrefab() const
    {
        return remoteUiSceneGameplayMobilePrefab;
    }
    const AssetReferenceBaseUISceneGameplay& RemoteUiSceneGameplayConsolePrefab() const
    {
        return remoteUiSceneGameplayConsolePrefab;
    }
    const AssetReferenceBasePlayerCharacterController& RemoteDefaultControllerPrefab() const
    {
        return remoteDefaultControllerPrefab;
    }
    /// The gameplay screen of this platform: the phone one when valid on a phone, else the console one when valid on
    /// a console, else the plain one.
    const AssetReferenceBaseUISceneGameplay& RemoteUISceneGameplayPrefab() const;
    const std::vector<AssetReferenceGameEffect>& RemoteLevelUpEffects() const { return remoteLevelUpEffects; }
    const std::vector<AssetReferenceGameEffect>& RemoteStunEffects() const { return remoteStunEffects; }
    const std::vector<AssetReferenceGameEffect>& RemoteMuteEffects() const { return remoteMuteEffects; }
    const std::vector<AssetReferenceGameEffect>& RemoteFreezeEffects() const { return remoteFreezeEffects; }
    const std::vector<AssetReferenceGameEffect>& RemoteDefaultDamageHitEffects() const
    {
        return remoteDefaultDamageHitEffects;
    }
    // The templates above loaded through the cache of the remote assets, as their entity or screen component; none
    // when the reference names nothing. The drop, corpse and portal forms are defined with their classes
    // (game/world).
    // The default controller form is defined with the controller (client/control), the screen forms with the screen
    // (client/ui/scenes).
    Engine::Task<Engine::Ref<ItemDropEntity>> GetLoadedItemDropEntityPrefab() const;
    Engine::Task<Engine::Ref<ExpDropEntity>> GetLoadedExpDropEntityPrefab() const;
    Engine::Task<Engine::Ref<GoldDropEntity>> GetLoadedGoldDropEntityPrefab() const;
    Engine::Task<Engine::Ref<CurrencyDropEntity>> GetLoadedCurrencyDropEntityPrefab() const;
    Engine::Task<Engine::Ref<WarpPortalEntity>> GetLoadedWarpPortalEntityPrefab() const;
    Engine::Task<Engine::Ref<ItemsContainerEntity>> GetLoadedPlayerCorpsePrefab() const;
    Engine::Task<Engine::Ref<ItemsContainerEntity>> GetLoadedMonsterCorpsePrefab() const;
    Engine::Task<Engine::Ref<BaseUISceneGameplay>> GetLoadedUiSceneGameplayPrefab() const;
    Engine::Task<Engine::Ref<BaseUISceneGameplay>> GetLoadedUiSceneGameplayMobilePrefab() const;
    Engine::Task<Engine::Ref<BaseUISceneGameplay>> GetLoadedUiSceneGameplayConsolePrefab() const;
    Engine::Task<Engine::Ref<BasePlayerCharacterController>> GetLoadedDefaultControllerPrefab() const;
    /// `defaultWeaponItem` when it is a weapon, else empty.
    Engine::Ref<WeaponItem> DefaultWeaponItem() const;
    const Engine::Ref<Korvane::NewCharacterSetting>& NewCharacterSetting() const { return newCharacterSetting; }
    std::int32_t RespawnDuration() const { return respawnDuration; }
    std::int32_t RespawnAllowDelay() const { return respawnAllowDelay; }
    std::int32_t RespawnPrice() const { return respawnPrice; }
    bool IsLimitInventorySlot() const { return inventorySystem == Korvane::InventorySystem::LimitSlots; }
    bool IsLimitInventoryWeight() const { return !noInventoryWeightLimit; }
    bool HasNewCharacterSetting() const { return static_cast<bool>(newCharacterSetting); }

    // Made at Awake.
    const Engine::Ref<ArmorType>& DefaultArmorType() const { return _defaultArmorType; }
    void SetDefaultArmorType(Engine::Ref<ArmorType> value) { _defaultArmorType = std::move(value); }
    const Engine::Ref<WeaponType>& DefaultWeaponType() const { return _defaultWeaponType; }
    void SetDefaultWeaponType(Engine::Ref<WeaponType> value) { _defaultWeaponType = std::move(value); }
    const Engine::Ref<BaseItem>& MonsterWeaponItem() const { return _monsterWeaponItem; }
    void SetMonsterWeaponItem(Engine::Ref<BaseItem> value) { _monsterWeaponItem = std::move(value); }
    const std::vector<std::int32_t>& IgnoreRaycastLayersValues() const { return _ignoreRaycastLayersValues; }
    void SetIgnoreRaycastLayersValues(std::vector<std::int32_t> value)
    {
        _ignoreRaycastLayersValues = std::move(value);
    }

    // Layer masks, recomputed from the settings at every call.
    std::uint32_t GetAttackObstacleLayerMask() const;
    std::uint32_t MixWithAttackObstacleLayers(std::uint32_t layerMask) const;
    /// Layer 2 is always in it.
    std::uint32_t GetIgnoreRaycastLayerMask() const;
    std::uint32_t MixWithIgnoreRaycastLayers(std::uint32_t layerMask) const;
    bool IsDamageableLayer(std::int32_t layer) const;
    std::uint32_t GetDamageableLayerMask() const;
    std::uint32_t GetDamageEntityHitLayerMask() const;
    /// Never holds layers 1, 2 and 4.
    std::uint32_t GetBuildLayerMask() const;
    std::uint32_t GetItemDropGroundDetectionLayerMask() const;
    std::uint32_t GetGameEntityGroundDetectionLayerMask() const;
    std::uint32_t GetHarvestableSpawnGroundDetectionLayerMask() const;
    std::uint32_t GetTargetLayerMask() const;
    std::uint32_t GetAreaSkillGroundDetectionLayerMask() const;

    // Start-up and scenes.
    /// Named holds on opening the home scene after loading; a true value holds it.
    static tsl::ordered_map<std::string, bool>& LoadHomeScenePreventions();
    static bool DoNotLoadHomeScene();
    /// Raised once loading has ended, before the home scene is opened.
    static Engine::Event<>& OnGameDataLoadedEvent();
    /// Empties every data table but the cash shop's.
    static void ClearData();
    /// The second loading phase, after the database registered its lists: derived tables, the stock and start
    /// items, the per-map lists and the cash shop; then OnGameDataLoaded.
    void LoadedGameData();
    void OnGameDataLoaded();
    void LoadHomeScene();
    void LoadLobbyScene();
    /// Drops the home or lobby scene still loading, so that the online scene the network opened meanwhile is not
    /// replaced by it; true when there was one.
    bool DropPendingSceneLoad();
    /// The scene for this platform: true when it is the remote `remoteScene` (then `scene` is empty), else false with
    /// the scene name in `scene`.
    bool GetHomeScene(std::string& scene, AssetReferenceScene& remoteScene) const;
    bool GetLobbyScene(std::string& scene, AssetReferenceScene& remoteScene) const;
    static bool UseMobileInput();
    static bool UseConsoleInput();
    static bool IsMobileTestInEditor() { return false; }
    static bool IsConsoleTestInEditor() { return false; }
    /// Drives loading (Start does this); false while an authoring tool drives it: then no purchase set-up and no
    /// home scene follow.
    static bool IsPlaying();
    static void SetPlaying(bool playing);

    // Cash shop and map ids.
    void InitializePurchasing();
    static bool IsPurchasingInitialized() { return false; }
    /// Real-money purchases are not offered: logs a warning and answers nothing.
    void Purchase(const std::string& productId);
    using PurchaseCallbackType = std::function<void(bool success, const std::string& errorMessage)>;
    static PurchaseCallbackType& PurchaseCallback();
    static PurchaseCallbackType& RestoreCallback();
    static constexpr std::string_view TAG_INIT = "IAP_INIT";
    static constexpr std::string_view TAG_PURCHASE = "IAP_PURCHASE";
    /// Calls and clears a pending PurchaseCallback.
    static void PurchaseResult(bool success, const std::string& errorMessage);
    /// Each registered map id once, in registration order.
    std::vector<std::string> GetGameMapIds() const;

    // Sign-in, choice and play state; reset by the first instance's Awake without raising the events.
    static const std::optional<std::string>& UserId();
    static void SetUserId(std::optional<std::string> value);
    static const std::optional<std::string>& AccessToken();
    static void SetAccessToken(std::optional<std::string> value);
    /// Kept in the protected secret store, so it survives restarts; empty when nothing is stored.
    static std::string RefreshToken();
    static void SetRefreshToken(const std::string& value);
    static const UserHandleData& UserHandle();
    static void SetUserHandle(UserHandleData value);
    static Engine::Event<const UserHandleData&>& OnSetPlayingUserHandleEvent();
    static const std::string& SelectedChannelId();
    static void SetSelectedChannelId(std::string value);
    static const std::string& EnteringChannelPassword();
    static void SetEnteringChannelPassword(std::string value);
    /// The local player's record; may be shared with whoever else holds it.
    static const std::shared_ptr<IPlayerCharacterData>& PlayingCharacter();
    static void SetPlayingCharacter(std::shared_ptr<IPlayerCharacterData> value);
    /// The local player's own entity as the playing record. The record handed out does not keep the entity: once it
    /// is destroyed PlayingCharacter reads as none, so a copy of that pointer must not be kept.
    static void SetPlayingCharacterAsEntity(const Engine::Ref<BasePlayerCharacterEntity>& entity);
    static Engine::Event<const std::shared_ptr<IPlayerCharacterData>&>& OnSetPlayingCharacterEvent();
    /// The playing character when it was set as a player character entity; none otherwise.
    static Engine::Ref<BasePlayerCharacterEntity> PlayingCharacterEntity();
    /// The playing character's id, empty without one.
    static std::string SelectedCharacterId();
    /// The local player's party and guild as last received; none outside them.
    static const std::shared_ptr<PartyData>& JoinedParty();
    static void SetJoinedParty(std::shared_ptr<PartyData> value);
    static const std::shared_ptr<GuildData>& JoinedGuild();
    static void SetJoinedGuild(std::shared_ptr<GuildData> value);
    static tsl::ordered_map<std::string, std::pair<StorageId, std::vector<CharacterItem>>>& OpenedStorages();
    // Handlers that the network manager installs (the client ones when it starts as a client, the server ones when
    // it starts as a server), the item screens' visibility managers that the gameplay screen installs, and the
    // handler of custom summons that an extension installs. None until set; setters only store.
    static const Engine::Ref<IClientCashShopHandlers>& ClientCashShopHandlers();
    static void SetClientCashShopHandlers(Engine::Ref<IClientCashShopHandlers> value);
    static const Engine::Ref<IClientMailHandlers>& ClientMailHandlers();
    static void SetClientMailHandlers(Engine::Ref<IClientMailHandlers> value);
    static const Engine::Ref<IClientCharacterHandlers>& ClientCharacterHandlers();
    static void SetClientCharacterHandlers(Engine::Ref<IClientCharacterHandlers> value);
    static const Engine::Ref<IClientInventoryHandlers>& ClientInventoryHandlers();
    static void SetClientInventoryHandlers(Engine::Ref<IClientInventoryHandlers> value);
    static const Engine::Ref<IClientStorageHandlers>& ClientStorageHandlers();
    static void SetClientStorageHandlers(Engine::Ref<IClientStorageHandlers> value);
    static const Engine::Ref<IClientPartyHandlers>& ClientPartyHandlers();
    static void SetClientPartyHandlers(Engine::Ref<IClientPartyHandlers> value);
    static const Engine::Ref<IClientGuildHandlers>& ClientGuildHandlers();
    static void SetClientGuildHandlers(Engine::Ref<IClientGuildHandlers> value);
    static const Engine::Ref<IClientGachaHandlers>& ClientGachaHandlers();
    static void SetClientGachaHandlers(Engine::Ref<IClientGachaHandlers> value);
    static const Engine::Ref<IClientFriendHandlers>& ClientFriendHandlers();
    static void SetClientFriendHandlers(Engine::Ref<IClientFriendHandlers> value);
    static const Engine::Ref<IClientBankHandlers>& ClientBankHandlers();
    static void SetClientBankHandlers(Engine::Ref<IClientBankHandlers> value);
    static const Engine::Ref<IClientOnlinePlayerHandlers>& ClientOnlinePlayerHandlers();
    static void SetClientOnlinePlayerHandlers(Engine::Ref<IClientOnlinePlayerHandlers> value);
    static const Engine::Ref<IClientLobbyHandlers>& ClientLobbyHandlers();
    static void SetClientLobbyHandlers(Engine::Ref<IClientLobbyHandlers> value);
    static const Engine::Ref<IClientUserContentHandlers>& ClientUserContentHandlers();
    static void SetClientUserContentHandlers(Engine::Ref<IClientUserContentHandlers> value);
    static const Engine::Ref<IClientChatHandlers>& ClientChatHandlers();
    static void SetClientChatHandlers(Engine::Ref<IClientChatHandlers> value);
    static const Engine::Ref<IServerMailHandlers>& ServerMailHandlers();
    static void SetServerMailHandlers(Engine::Ref<IServerMailHandlers> value);
    static const Engine::Ref<IServerUserHandlers>& ServerUserHandlers();
    static void SetServerUserHandlers(Engine::Ref<IServerUserHandlers> value);
    static const Engine::Ref<IServerBuildingHandlers>& ServerBuildingHandlers();
    static void SetServerBuildingHandlers(Engine::Ref<IServerBuildingHandlers> value);
    static const Engine::Ref<IServerGameMessageHandlers>& ServerGameMessageHandlers();
    static void SetServerGameMessageHandlers(Engine::Ref<IServerGameMessageHandlers> value);
    static const Engine::Ref<IServerPlayerHandlers>& ServerPlayerHandlers();
    static void SetServerPlayerHandlers(Engine::Ref<IServerPlayerHandlers> value);
    static const Engine::Ref<IServerStorageHandlers>& ServerStorageHandlers();
    static void SetServerStorageHandlers(Engine::Ref<IServerStorageHandlers> value);
    static const Engine::Ref<IServerPartyHandlers>& ServerPartyHandlers();
    static void SetServerPartyHandlers(Engine::Ref<IServerPartyHandlers> value);
    static const Engine::Ref<IServerGuildHandlers>& ServerGuildHandlers();
    static void SetServerGuildHandlers(Engine::Ref<IServerGuildHandlers> value);
    static const Engine::Ref<IServerChatHandlers>& ServerChatHandlers();
    static void SetServerChatHandlers(Engine::Ref<IServerChatHandlers> value);
    static const Engine::Ref<IServerLogHandlers>& ServerLogHandlers();
    static void SetServerLogHandlers(Engine::Ref<IServerLogHandlers> value);
    static const Engine::Ref<IItemUIVisibilityManager>& ItemUIVisibilityManager();
    static void SetItemUIVisibilityManager(Engine::Ref<IItemUIVisibilityManager> value);
    static const Engine::Ref<IItemsContainerUIVisibilityManager>& ItemsContainerUIVisibilityManager();
    static void SetItemsContainerUIVisibilityManager(Engine::Ref<IItemsContainerUIVisibilityManager> value);
    static const Engine::Ref<ICustomSummonManager>& CustomSummonManager();
    static void SetCustomSummonManager(Engine::Ref<ICustomSummonManager> value);

    // Unlockable content.
    static const IUnlockableGameData* GetUnlockableGameData(UnlockableContentType type, std::int32_t dataId);
    static UnlockRequirement GetUnlockableContentRequirement(UnlockableContentType type, std::int32_t dataId);
    static tsl::ordered_map<std::int32_t, UnlockRequirement> GetUnlockableContentRequirements(
        UnlockableContentType type);
    /// The icon of the unlockable content of that type and data id; null when nothing matches.
    static Engine::Task<Engine::Ref<Engine::TextureAsset>> GetUnlockableContentIcon(UnlockableContentType type,
                                                                                    std::int32_t dataId);
    /// The hash asset id of the template to spawn for a character's entity id (0 when none): the template of the
    /// metadata under that id (its data id goes to `metaDataId`), else the id itself when a template holds it.
    static std::int32_t GetPlayerCharacterEntityHashAssetId(std::int32_t entityId, std::int32_t& metaDataId);
    /// Stamps a spawned player entity with its metadata id, then applies that metadata when it is registered.
    static void SetupByMetaData(BasePlayerCharacterEntity* playerCharacterEntity, std::int32_t metaDataId);

    static DataRegistry<Attribute>& Attributes();
    static DataRegistry<Currency>& Currencies();
    /// Items, the bound copies included.
    static DataRegistry<BaseItem>& Items();
    /// Ammo items by the data id of their ammo type; built once after loading.
    static tsl::ordered_map<std::int32_t, DataRegistry<BaseItem>>& ItemsByAmmoType();
    static DataRegistry<ItemCraftFormula>& ItemCraftFormulas();
    static DataRegistry<Harvestable>& Harvestables();
    /// Player and monster classes.
    static DataRegistry<BaseCharacter>& Characters();
    static DataRegistry<PlayerCharacter>& PlayerCharacters();
    static DataRegistry<PlayerCharacterEntityMetaData>& PlayerCharacterEntityMetaDataList();
    static DataRegistry<MonsterCharacter>& MonsterCharacters();
    static DataRegistry<ArmorType>& ArmorTypes();
    static DataRegistry<WeaponType>& WeaponTypes();
    static DataRegistry<AmmoType>& AmmoTypes();
    static DataRegistry<BaseSkill>& Skills();
    static DataRegistry<BaseNpcDialog>& NpcDialogs();
    static DataRegistry<Quest>& Quests();
    static DataRegistry<CharacterAppearance>& CharacterAppearances();
    static DataRegistry<PlayerIcon>& PlayerIcons();
    static DataRegistry<PlayerFrame>& PlayerFrames();
    static DataRegistry<PlayerTitle>& PlayerTitles();
    static DataRegistry<GuildSkill>& GuildSkills();
    static DataRegistry<GuildIcon>& GuildIcons();
    static DataRegistry<Gacha>& Gachas();
    static DataRegistry<StatusEffect>& StatusEffects();
    static DataRegistry<DamageElement>& DamageElements();
    static DataRegistry<EquipmentSet>& EquipmentSets();
    /// Warp portals by map id, merged over every registration of a map.
    static tsl::ordered_map<std::string, std::vector<WarpPortal>>& MapWarpPortals();
    /// NPC placements by map id, merged over every registration of a map.
    static tsl::ordered_map<std::string, std::vector<Npc>>& MapNpcs();
    /// Maps by map id; the first entry is the default start map of new characters.
    static tsl::ordered_map<std::string, Engine::Ref<BaseMapInfo>>& MapInfos();
    static DataRegistry<Faction>& Factions();
    static DataRegistry<CashShopItem>& CashShopItems();
    static DataRegistry<CashPackage>& CashPackages();
    // Entity templates of the remote catalog by hash asset id; the references are stored, the templates are not kept.
    static RemoteEntityRegistry<AssetReferenceBuildingEntity>& RemoteBuildingEntities();
    static RemoteEntityRegistry<AssetReferenceBasePlayerCharacterEntity>& RemotePlayerCharacterEntities();
    static RemoteEntityRegistry<AssetReferenceBaseMonsterCharacterEntity>& RemoteMonsterCharacterEntities();
    static RemoteEntityRegistry<AssetReferenceItemDropEntity>& RemoteItemDropEntities();
    static RemoteEntityRegistry<AssetReferenceHarvestableEntity>& RemoteHarvestableEntities();
    static RemoteEntityRegistry<AssetReferenceVehicleEntity>& RemoteVehicleEntities();
    static RemoteEntityRegistry<AssetReferencePetEntity>& RemotePetEntities();
    static RemoteEntityRegistry<AssetReferenceWarpPortalEntity>& RemoteWarpPortalEntities();
    static RemoteEntityRegistry<AssetReferenceNpcEntity>& RemoteNpcEntities();
    static RemoteEntityRegistry<RemoteNetworkObjectReference>& RemoteOtherNetworkObjectPrefabs();

    /// Empties every table (the bound copies go with them).
    static void ClearRegistry();

    /// Registers one data object: false for none; true, changing nothing, when a live object already serves
    /// its data id; else validates it (only the first time the object enters any table), stores it, prepares what
    /// it refers to and returns true.
    template <class T>
    static bool AddGameData(DataRegistry<T>& registry, const Engine::Ref<T>& data);
    template <class T>
    static void AddManyGameData(DataRegistry<T>& registry, std::span<const Engine::Ref<T>> list);

    static void AddAttributes(std::span<const Engine::Ref<Attribute>> attributes);
    static void AddAttributes(std::span<const AttributeAmount> attributes);
    static void AddAttributes(std::span<const AttributeRandomAmount> attributes);
    static void AddAttributes(std::span<const AttributeIncremental> attributes);
    static void AddCurrencies(std::span<const Engine::Ref<Currency>> currencies);
    static void AddCurrencies(std::span<const CurrencyAmount> currencies);
    /// Registers the items, then their bound copies.
    static void AddItems(std::span<const Engine::Ref<BaseItem>> items);
    static void AddItems(std::span<const ItemAmount> items);
    static void AddItems(std::span<const ItemDrop> items);
    static void AddItems(std::span<const ItemDropForHarvestable> items);
    static void AddItems(std::span<const ItemRandomByWeight> items);
    /// Makes a bound copy of each item on every call; a copy whose data id is taken is dropped.
    static void AddBoundItems(std::span<const Engine::Ref<BaseItem>> items);
    static void AddItemCraftFormulas(std::int32_t sourceId, std::span<const Engine::Ref<ItemCraftFormula>> formulas);
    static void AddHarvestables(std::span<const Engine::Ref<Harvestable>> harvestables);
    static void AddArmorTypes(std::span<const Engine::Ref<ArmorType>> armorTypes);
    static void AddWeaponTypes(std::span<const Engine::Ref<WeaponType>> weaponTypes);
    static void AddAmmoTypes(std::span<const Engine::Ref<AmmoType>> ammoTypes);
    static void AddSkills(std::span<const Engine::Ref<BaseSkill>> skills);
    static void AddSkills(std::span<const SkillLevel> skills);
    static void AddSkills(std::span<const SkillIncremental> skills);
    static void AddSkills(std::span<const SkillRandomLevel> skills);
    static void AddNpcDialogs(std::span<const Engine::Ref<BaseNpcDialog>> npcDialogs);
    static void AddQuests(std::span<const Engine::Ref<Quest>> quests);
    static void AddCharacterAppearances(std::span<const Engine::Ref<CharacterAppearance>> appearances);
    static void AddPlayerIcons(std::span<const Engine::Ref<PlayerIcon>> playerIcons);
    static void AddPlayerFrames(std::span<const Engine::Ref<PlayerFrame>> playerFrames);
    static void AddPlayerTitles(std::span<const Engine::Ref<PlayerTitle>> playerTitles);
    static void AddGuildSkills(std::span<const Engine::Ref<GuildSkill>> guildSkills);
    static void AddGuildIcons(std::span<const Engine::Ref<GuildIcon>> guildIcons);
    static void AddGachas(std::span<const Engine::Ref<Gacha>> gachas);
    static void AddStatusEffects(std::span<const Engine::Ref<StatusEffect>> statusEffects);
    static void AddStatusEffects(std::span<const StatusEffectApplying> statusEffects);
    static void AddStatusEffects(std::span<const StatusEffectResistanceAmount> statusEffects);
    static void AddStatusEffects(std::span<const StatusEffectResistanceIncremental> statusEffects);
    /// Into Characters, and a newly served player or monster class also into its own table.
    static void AddCharacters(std::span<const Engine::Ref<BaseCharacter>> characters);
    static void AddPlayerCharacterEntityMetaDataList(std::span<const Engine::Ref<PlayerCharacterEntityMetaData>> list);
    static void AddMapWarpPortals(std::span<const WarpPortals> mapWarpPortals);
    static void AddMapNpcs(std::span<const Npcs> mapNpcs);

    /// Registers one remote entity template: false when the reference is not valid or its template cannot be loaded
    /// and prepared (logged; a later registration tries again); true when its hash asset id is served, by it or by
    /// an earlier one. The template is loaded, prepared and given back before the reference is stored.
    template <class R>
    static bool AddAssetReference(RemoteEntityRegistry<R>& registry, const R& data)
    {
        if (!AssetReferenceUtils::IsDataValid(data))
            return false;
        const std::int32_t hashAssetId = data.HashAssetId();
        if (registry.contains(hashAssetId))
            return true;
        if (!PrepareRemoteTemplate(data, AssetTarget<typename R::Target>::Name()))
            return false;
        registry[hashAssetId] = data;
        return true;
    }
    template <class R>
    static void AddManyAssetReference(RemoteEntityRegistry<R>& registry, std::span<const R> list)
    {
        for (const R& data : list)
            AddAssetReference(registry, data);
    }
    static void AddAssetReferenceBuildingEntities(std::span<const AssetReferenceBuildingEntity> list);
    static void AddAssetReferencePlayerCharacterEntities(std::span<const AssetReferenceBasePlayerCharacterEntity> list);
    static void AddAssetReferenceMonsterCharacterEntities(
        std::span<const AssetReferenceBaseMonsterCharacterEntity> list);
    static void AddAssetReferenceItemDropEntities(std::span<const AssetReferenceItemDropEntity> list);
    static void AddAssetReferenceHarvestableEntities(std::span<const AssetReferenceHarvestableEntity> list);
    static void AddAssetReferenceVehicleEntities(std::span<const AssetReferenceVehicleEntity> list);
    static void AddAssetReferencePetEntities(std::span<const AssetReferencePetEntity> list);
    static void AddAssetReferenceWarpPortalEntities(std::span<const AssetReferenceWarpPortalEntity> list);
    static void AddAssetReferenceNpcEntities(std::span<const AssetReferenceNpcEntity> list);
    static void AddAssetReferenceOtherNetworkObjects(std::span<const RemoteNetworkObjectReference> list);
    /// Registers what an entity template names: its own preparation, then the appearance options (metadata 0) of an
    /// appearance component on it or below it.
    static void PrepareRelatesData(BaseGameEntity& entity);
    /// A directly referenced entity template by its identity's hash asset id, first present one wins; a scene
    /// object is prepared but not stored. No loading path uses these; they serve directly referenced templates.
    static bool AddGameEntity(tsl::ordered_map<std::int32_t, Engine::Ref<BaseGameEntity>>& registry,
                              const Engine::Ref<BaseGameEntity>& entity);
    static void AddManyGameEntity(tsl::ordered_map<std::int32_t, Engine::Ref<BaseGameEntity>>& registry,
                                  std::span<const Engine::Ref<BaseGameEntity>> list);
    /// Maps with a valid scene, by map id, first wins.
    static void AddMapInfos(std::span<const Engine::Ref<BaseMapInfo>> mapInfos);
    static void AddFactions(std::span<const Engine::Ref<Faction>> factions);
    static void AddDamageElements(std::span<const Engine::Ref<DamageElement>> damageElements);
    static void AddDamageElements(std::span<const ArmorAmount> entries);
    static void AddDamageElements(std::span<const ArmorRandomAmount> entries);
    static void AddDamageElements(std::span<const ArmorIncremental> entries);
    static void AddDamageElements(std::span<const DamageAmount> entries);
    static void AddDamageElements(std::span<const DamageRandomAmount> entries);
    static void AddDamageElements(std::span<const DamageIncremental> entries);
    static void AddDamageElements(std::span<const ResistanceAmount> entries);
    static void AddDamageElements(std::span<const ResistanceRandomAmount> entries);
    static void AddDamageElements(std::span<const ResistanceIncremental> entries);
    static void AddEquipmentSets(std::span<const Engine::Ref<EquipmentSet>> equipmentSets);
    /// Kept for authored setups that still list equipment entities; the game migrates nothing from the list.
    static void MigrateEquipmentEntities(const std::vector<EquipmentModel>& equipmentModels);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::int32_t ExecutionOrder() const override;

private:
    Engine::Task<void> LoadSceneRoutine(bool home);
    void MakeRuleObjects();
    void ApplySceneFallbacks();
    /// Empties the sign-in and play state without raising its events.
    static void ResetPlayState();

    /// The catalog keys of the database and the authored rule objects, each held (one counted load) while this
    /// instance lives: the scene that named them unloads when the first scene opens, and with it would go every data
    /// object the registry points to and the rules (a gameplay rule read as none drops every speed rate).
    std::vector<std::string> _heldAssetKeys;
    /// The home or lobby scene being opened; empty once it is open or dropped.
    Engine::Ref<Engine::SceneOperation> _pendingSceneLoad;
    Engine::Ref<ArmorType> _defaultArmorType;
    Engine::Ref<WeaponType> _defaultWeaponType;
    Engine::Ref<BaseItem> _monsterWeaponItem;
    std::vector<std::int32_t> _ignoreRaycastLayersValues;

    static Engine::Ref<GameInstance>& SingletonSlot();
    /// True the first time an object is asked about since the registry was last cleared.
    static bool TakeFirstValidation(std::int64_t instanceId);
    /// Loads the template (blocking), prepares its entity of the named class when it has one, and gives the load
    /// back; false, logged, when loading or preparing failed.
    static bool PrepareRemoteTemplate(const AssetReference& data, const std::string& entityTypeName);
    static void ClearRemoteEntities();
};

template <class T>
bool GameInstance::AddGameData(DataRegistry<T>& registry, const Engine::Ref<T>& data)
{
    if (!data)
        return false;
    const std::int32_t dataId = data->DataId();
    if (auto found = registry.find(dataId); found != registry.end() && found->second)
        return true;
    if (TakeFirstValidation(data.InstanceId()))
        data->Validate();
    registry.insert_or_assign(dataId, data);
    data->PrepareRelatesData();
    return true;
}

template <class T>
void GameInstance::AddManyGameData(DataRegistry<T>& registry, std::span<const Engine::Ref<T>> list)
{
    // A copy: preparing one object may register more and must not disturb this walk.
    const std::vector<Engine::Ref<T>> entries(list.begin(), list.end());
    for (const Engine::Ref<T>& data : entries)
        AddGameData(registry, data);
}

}  // namespace Korvane
