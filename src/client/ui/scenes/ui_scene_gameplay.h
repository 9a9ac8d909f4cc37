#pragma once

#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "engine/base/authored_event.h"
#include "engine/input/key_code.h"
#include "game/core/inspector_fields.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class ImageGraphic;
class SceneObject;
class Tween;
struct UIRaycastHit;
}  // namespace Engine

namespace Korvane {

class UIBase;
template <class T>
class UISelectionEntry;
struct GuildInvitationData;
struct PartyInvitationData;
class UIBaseGameEntity;
class BaseNpcDialog;
class UINpcDialog;
class UIQuestRewardItemSelection;
class Quest;
class UICharacterEntity;
class UIDamageableEntity;
class UINpcEntity;
class UIConstructBuilding;
class UICurrentBuilding;
class UIStorageItems;
class UICampfireItems;
class UIItemsContainer;
class UIRefineItem;
class UIRepairItem;
class UIDismantleItem;
class UIBulkDismantleItems;
class UIEnhanceSocketItem;
class UIItemCrafts;
class UICraftingQueueItems;
class UIStartVending;
class UIVending;

/// A panel that a key or a named input button shows and hides.
struct UIToggleUI {
    Engine::Ref<UIBase> ui;
    Engine::KeyCode keyCode = Engine::KeyCode::None;
    std::string buttonName;
};

/// The gameplay HUD: opens the panels that the playing character's components, the response actions and the item
/// screens ask for, keeps the panels opened by an NPC or a world object on one stack so that they close together,
/// runs the game menu (at most one of its fifteen pages open at a time), the toggle keys, the pointer-over-UI test
/// and the full-screen flash. Every view field but the building views may be empty; the operations that serve an
/// empty one do nothing.
/// Pitfall: menu pages opened by toggle keys do not close other pages and raise no onChangePage; GoTo* does both.
class UISceneGameplay : public BaseUISceneGameplay {
public:
    // The nameplates of the target, one per kind of entity; SetTargetEntity fills those of the kinds it is.
    Engine::Ref<UICharacterEntity> uiTargetCharacter;
    Engine::Ref<UINpcEntity> uiTargetNpc;
    Engine::Ref<UIBaseGameEntity> uiTargetItemDrop;
    Engine::Ref<UIBaseGameEntity> uiTargetItemsContainer;
    Engine::Ref<UIBaseGameEntity> uiTargetVehicle;
    Engine::Ref<UIDamageableEntity> uiTargetBuilding;
    Engine::Ref<UIDamageableEntity> uiTargetHarvestable;
    Engine::Ref<UINpcDialog> uiNpcDialog;
    Engine::Ref<UIQuestRewardItemSelection> uiQuestRewardItemSelection;
    // The activate menu, trade and duel panels: IGameplaySocialPanels on this object.
    /// Shown with the invitation's data on the client party and guild actions' invitation notices.
    Engine::Ref<UISelectionEntry<PartyInvitationData>> uiPartyInvitation;
    Engine::Ref<UISelectionEntry<GuildInvitationData>> uiGuildInvitation;
    Engine::Ref<UIConstructBuilding> uiConstructBuilding;
    Engine::Ref<UICurrentBuilding> uiCurrentBuilding;
    // Each is uiCurrentBuilding when left empty.
    Engine::Ref<UICurrentBuilding> uiCurrentDoor;
    Engine::Ref<UICurrentBuilding> uiCurrentStorage;
    Engine::Ref<UICurrentBuilding> uiCurrentWorkbench;
    Engine::Ref<UICurrentBuilding> uiCurrentQueuedWorkbench;
    Engine::Ref<UIStorageItems> uiPlayerStorageItems, uiGuildStorageItems, uiBuildingStorageItems;
    Engine::Ref<UICampfireItems> uiBuildingCampfireItems;
    Engine::Ref<UIItemsContainer> uiItemsContainer;
    Engine::Ref<UIRefineItem> uiRefineItem;
    Engine::Ref<UIRepairItem> uiRepairItem;
    Engine::Ref<UIDismantleItem> uiDismantleItem;
    Engine::Ref<UIBulkDismantleItems> uiBulkDismantleItems;
    Engine::Ref<UIEnhanceSocketItem> uiEnhanceSocketItem;
    Engine::Ref<UIItemCrafts> uiBuildingCraftItems;
    Engine::Ref<UICraftingQueueItems> uiCraftingQueueItems;
    Engine::Ref<UIStartVending> uiStartVending;
    Engine::Ref<UIVending> uiVending;
    /// Shown while the playing character is warping.
    Engine::Ref<UIBase> uiIsWarping;
    bool showVendingUiOnActivate = true;
    /// Each gets a UIBlockController at wake-up.
    std::vector<Engine::Ref<UIBase>> blockControllerUis;
    Engine::AuthoredEvent<> onCharacterDead;
    Engine::AuthoredEvent<> onCharacterRespawn;
    std::function<void(const Engine::Ref<BuildingEntity>&)> onShowConstructBuildingDialog;
    std::function<void(const Engine::Ref<BuildingEntity>&)> onShowCurrentBuildingDialog;
    std::function<void()> onHideConstructBuildingDialog;
    std::function<void()> onHideCurrentBuildingDialog;

    // The menu pages, in the order HideAllUIs walks them.
    Engine::Ref<UIBase> uiDisconnect;
    Engine::Ref<UIBase> uiSettings;
    Engine::Ref<UIBase> uiPlayerList;
    Engine::Ref<UIBase> uiParty;
    Engine::Ref<UIBase> uiGuild;
    Engine::Ref<UIBase> uiInventory;
    Engine::Ref<UIBase> uiCharacter;
    Engine::Ref<UIBase> uiFriend;
    Engine::Ref<UIBase> uiShop;
    Engine::Ref<UIBase> uiMail;
    Engine::Ref<UIBase> uiMap;
    Engine::Ref<UIBase> uiExchangeEquipmentShard;
    Engine::Ref<UIBase> uiExchangeSkinShard;
    Engine::Ref<UIBase> uiSafeAreaShop;
    Engine::Ref<UIBase> uiChat;
    /// Raised after a menu page opened through GoTo*.
    Engine::AuthoredEvent<> onChangePage;
    std::vector<UIToggleUI> toggleUis;
    /// A hit on an object with one of these tags ends the pointer test with false.
    std::vector<TagField> ignorePointerOverUITags;
    /// Hits on these objects are passed over.
    std::vector<Engine::Ref<Engine::SceneObject>> ignorePointerOverUIObjects;
    Engine::Ref<Engine::ImageGraphic> uiFlashBG;
    glm::vec4 defaultFlashColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Targets and activation.
    void SetTargetEntity(const Engine::Ref<BaseGameEntity>& entity) override;
    void SetActivePlayerCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter) override;
    void ShowVending(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter) override;

    // The NPC stack.
    /// Adds a panel at the end unless it is there already.
    void PushNpcDialog(const Engine::Ref<UIBase>& ui);
    const std::vector<Engine::Ref<UIBase>>& OpenedNpcDialogs() const { return _openedNpcDialogs; }
    /// Closes the stack last opened first; tells the server when the character still has an NPC dialog.
    void HideNpcDialog() override;
    void HideQuestRewardItemSelection() override;

    // Item screens.
    bool IsShopDialogVisible() const override;
    bool IsRefineItemDialogVisible() const override;
    bool IsDismantleItemDialogVisible() const override;
    bool IsRepairItemDialogVisible() const override;
    bool IsEnhanceSocketItemDialogVisible() const override;
    bool IsStorageDialogVisible() const override;
    bool IsItemsContainerDialogVisible() const override;
    bool IsDealingDialogVisibleWithDealingState() const override;
    bool IsStartVendingDialogVisible() const override;
    void ShowRefineItemDialog(InventoryType inventoryType, std::int32_t indexOfData) override;
    void ShowDismantleItemDialog(InventoryType inventoryType, std::int32_t indexOfData) override;
    void ShowRepairItemDialog(InventoryType inventoryType, std::int32_t indexOfData) override;
    void ShowEnhanceSocketItemDialog(InventoryType inventoryType, std::int32_t indexOfData) override;
    void ShowStorageDialog(StorageType storageType, const std::string& storageOwnerId, std::uint32_t objectId,
                           std::int32_t weightLimit, std::int32_t slotLimit) override;
    void HideStorageDialog(StorageType storageType, const std::string& storageOwnerId) override;
    void ShowItemsContainerDialog(const Engine::Ref<Korvane::ItemsContainerEntity>& itemsContainerEntity) override;
    void HideItemsContainerDialog() override;
    Engine::Ref<Korvane::ItemsContainerEntity> ItemsContainerEntity() const override;

    // World objects.
    void ShowConstructBuildingDialog(const Engine::Ref<BuildingEntity>& buildingEntity) override;
    void HideConstructBuildingDialog() override;
    void ShowCurrentBuildingDialog(const Engine::Ref<BuildingEntity>& buildingEntity) override;
    void HideCurrentBuildingDialog() override;
    void ShowWorkbenchDialog(const Engine::Ref<WorkbenchEntity>& workbenchEntity) override;
    /// Out of the character's reach: the game message "too far" and nothing else.
    void ShowCraftingQueueItemsDialog(const Engine::Ref<ICraftingQueueSource>& source) override;

    // The playing character.
    void OnControllerSetup(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter) override;
    void OnControllerDesetup(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter) override;
    void OnIsWarpingChange(bool isWarping);
    void OnNotifyPartyInvitation(const PartyInvitationData& invitation);
    void OnNotifyGuildInvitation(const GuildInvitationData& invitation);
    // An NPC opened a workshop panel: no item chosen yet, on the NPC stack.
    /// None closes the NPC stack; a dialog gets the panel's data, then the panel shows and joins the stack.
    void ShowNpcDialog(const Engine::Ref<BaseNpcDialog>& npcDialog);
    /// None hides the choice; a quest fills it, then it shows and joins the stack.
    void ShowQuestRewardItemSelection(const Engine::Ref<Quest>& quest);
    void OnShowNpcRefineItem();
    void OnShowNpcDismantleItem();
    void OnShowNpcRepairItem();
    void OnCharacterDead();
    void OnCharacterRespawn();
    /// Sends the respawn request with option 0; the stock response action handles the answer.
    void OnClickRespawn();
    /// Stops the network host (the client, and the server when hosting).
    void OnClickExit();

    // The menu.
    void GoToDisconnect(const std::string& msgMethodName = {});
    void GoToSettings(const std::string& msgMethodName = {});
    void GoToPlayerList(const std::string& msgMethodName = {});
    void GoToParty(const std::string& msgMethodName = {});
    void GoToGuild(const std::string& msgMethodName = {});
    void GoToInventory(const std::string& msgMethodName = {});
    void GoToCharacter(const std::string& msgMethodName = {});
    void GoToFriend(const std::string& msgMethodName = {});
    void GoToShop(const std::string& msgMethodName = {});
    void GoToMail(const std::string& msgMethodName = {});
    void GoToMap(const std::string& msgMethodName = {});
    void GoToExchangeEquipmentShard(const std::string& msgMethodName = {});
    void GoToExchangeSkinShard(const std::string& msgMethodName = {});
    void GoToSafeAreaShop(const std::string& msgMethodName = {});
    void GoToChat(const std::string& msgMethodName = {});
    void HideAllUIs();
    bool IsPointerOverUIObject() override;
    /// Fades the flash in over `duration`, then out again; a new flash stops a running fade-in only.
    void AnimateFlash(float duration = 0.12f) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GoTo(const Engine::Ref<UIBase>& page, const std::string& msgMethodName);
    void UpdateToggleKeys();
    void BindInvitationNotices(bool bind);
    Engine::Ref<UICurrentBuilding> CurrentBuildingViewFor(const BuildingEntity& buildingEntity) const;

    std::vector<Engine::Ref<UIBase>> _openedNpcDialogs;
    std::vector<Engine::UIRaycastHit> _pointerOverUIResults;
    Engine::Ref<Engine::Tween> _flashTween;
    Engine::Ref<BasePlayerCharacterEntity> _setupCharacter;
};

/// The menu buttons' handlers: each opens its page on the gameplay HUD, when there is one.
class UISceneGameplayEvents : public Engine::Component {
public:
    /// BaseUISceneGameplay::Singleton() when it is a UISceneGameplay.
    static Engine::Ref<Korvane::UISceneGameplay> UISceneGameplay();

    void OnClickDisconnect();
    void OnClickSettings();
    void OnClickPlayerList();
    void OnClickParty();
    void OnClickGuild();
    void OnClickInventory();
    void OnClickCharacter();
    void OnClickFriend();
    void OnClickShop();
    void OnClickMail();
    void OnClickMap();
    void OnClickExchangeEquipmentShard();
    void OnClickExchangeSkinShard();
    void OnClickSafeAreaShop();
    void OnClickChat();
    void OnClickCreateMarker() {}
};

}  // namespace Korvane
