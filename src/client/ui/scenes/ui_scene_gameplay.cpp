/*
 * Routes gameplay events to the scene's panels: target plates, NPC dialogs, building views,
 * crafting, vending and the warping display. Awake fills empty panel fields from the children or
 * from a shared fallback, OnControllerSetup subscribes the handlers to the playing character, and
 * OnControllerDesetup removes them again. Panels opened through NPC, quest reward, workbench or
 * crafting queue calls are recorded in _openedNpcDialogs, so that HideNpcDialog can close them
 * together. The construct and current building dialogs first hide what is open, then show, and
 * tell optional callbacks about both steps.
 */
#include "client/ui/scenes/ui_scene_gameplay.h"

#include "client/ui/character/ui_base_game_entity.h"
#include "client/ui/character/ui_character_entity.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/items/ui_bulk_dismantle_items.h"
#include "client/ui/items/ui_crafting_queue_items.h"
#include "client/ui/items/ui_dismantle_item.h"
#include "client/ui/items/ui_enhance_socket_item.h"
#include "client/ui/items/ui_item_crafts.h"
#include "client/ui/items/ui_items_container.h"
#include "client/ui/items/ui_npc_dialog.h"
#include "client/ui/items/ui_quest_reward_item_selection.h"
#include "client/ui/items/ui_refine_item.h"
#include "client/ui/items/ui_repair_item.h"
#include "client/ui/items/ui_start_vending.h"
#include "client/ui/items/ui_storage_items.h"
#include "client/ui/items/ui_vending.h"
#include "client/ui/scenes/gameplay_social_panels.h"
#include "client/ui/scenes/ui_block_controller.h"
#include "client/ui/scenes/ui_construct_building.h"
#include "client/ui/scenes/ui_current_building.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_raycast.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/crafting/crafting_queue_item.h"
#include "game/entities/vehicle/vehicle_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/character_request_records.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_group_data.h"
#include "game/world/building_entity.h"
#include "game/world/door_entity.h"
#include "game/world/harvestable_entity.h"
#include "game/world/item_drop_entity.h"
#include "game/world/items_container_entity.h"
#include "game/world/queued_workbench_entity.h"
#include "game/world/storage_entity.h"
#include "game/world/workbench_entity.h"

DESCRIBE_RECORD(Korvane::UIToggleUI, FIELDS(ui, keyCode, buttonName));
DESCRIBE(Korvane::UISceneGameplay, Korvane::BaseUISceneGameplay,
         FIELDS(uiTargetCharacter, uiTargetNpc, uiTargetItemDrop, uiTargetItemsContainer, uiTargetVehicle,
                uiTargetBuilding, uiTargetHarvestable, uiNpcDialog, uiQuestRewardItemSelection, uiConstructBuilding,
                uiPartyInvitation, uiGuildInvitation, uiCurrentBuilding, uiCurrentDoor, uiCurrentStorage,
                uiCurrentWorkbench, uiCurrentQueuedWorkbench, uiPlayerStorageItems, uiGuildStorageItems,
                uiBuildingStorageItems, uiBuildingCampfireItems, uiItemsContainer, uiRefineItem, uiRepairItem,
                uiDismantleItem, uiBulkDismantleItems, uiEnhanceSocketItem, uiBuildingCraftItems, uiCraftingQueueItems,
                uiStartVending, uiVending, uiIsWarping, showVendingUiOnActivate, blockControllerUis, onCharacterDead,
                onCharacterRespawn, uiDisconnect, uiSettings, uiPlayerList, uiParty, uiGuild, uiInventory, uiCharacter,
                uiFriend, uiShop, uiMail, uiMap, uiExchangeEquipmentShard, uiExchangeSkinShard, uiSafeAreaShop, uiChat,
                onChangePage, toggleUis, ignorePointerOverUITags, ignorePointerOverUIObjects, uiFlashBG,
                defaultFlashColor),
         METHODS(HideNpcDialog, HideQuestRewardItemSelection, HideConstructBuildingDialog, HideCurrentBuildingDialog,
                 OnClickRespawn, OnClickExit, HideAllUIs, GoToDisconnect, GoToSettings, GoToPlayerList, GoToParty,
                 GoToGuild, GoToInventory, GoToCharacter, GoToFriend, GoToShop, GoToMail, GoToMap,
                 GoToExchangeEquipmentShard, GoToExchangeSkinShard, GoToSafeAreaShop, GoToChat, AnimateFlash));
DESCRIBE(Korvane::UISceneGameplayEvents, Engine::Component,
         METHODS(OnClickDisconnect, OnClickSettings, OnClickPlayerList, OnClickParty, OnClickGuild, OnClickInventory,
                 OnClickCharacter, OnClickFriend, OnClickShop, OnClickMail, OnClickMap, OnClickExchangeEquipmentShard,
                 OnClickExchangeSkinShard, OnClickSafeAreaShop, OnClickChat, OnClickCreateMarker));

namespace Korvane {

namespace ui_scene_gameplay_cpp {

template <class T>
void FindInChildren(const UISceneGameplay& self, Engine::Ref<T>& field)
{
    // A field that is already set is kept; the children are searched only for an empty one.
    if (!field)
        field = self.GetComponentInChildren<T>(true);
}

bool IsVisible(const Engine::Ref<UIBase>& ui)
{
    return ui && ui->IsVisible();
}

}  // namespace ui_scene_gameplay_cpp

void UISceneGameplay::Awake()
{
    BaseUISceneGameplay::Awake();
    namespace detail = ui_scene_gameplay_cpp;
    detail::FindInChildren(*this, uiNpcDialog);
    detail::FindInChildren(*this, uiQuestRewardItemSelection);
    detail::FindInChildren(*this, uiRefineItem);
    detail::FindInChildren(*this, uiDismantleItem);
    detail::FindInChildren(*this, uiBulkDismantleItems);
    detail::FindInChildren(*this, uiRepairItem);
    detail::FindInChildren(*this, uiEnhanceSocketItem);
    detail::FindInChildren(*this, uiConstructBuilding);
    detail::FindInChildren(*this, uiCurrentBuilding);
    detail::FindInChildren(*this, uiStartVending);
    detail::FindInChildren(*this, uiVending);
    detail::FindInChildren(*this, uiPlayerStorageItems);
    // The fallbacks must follow the search for uiPlayerStorageItems, or they would copy an empty
    // field. With neither field assigned, player, guild and building storage all share one panel.
    if (!uiGuildStorageItems)
        uiGuildStorageItems = uiPlayerStorageItems;
    if (!uiBuildingStorageItems)
        uiBuildingStorageItems = uiPlayerStorageItems;
    detail::FindInChildren(*this, uiBuildingCampfireItems);
    detail::FindInChildren(*this, uiBuildingCraftItems);
    detail::FindInChildren(*this, uiCraftingQueueItems);
    detail::FindInChildren(*this, uiItemsContainer);
    // Views without a panel of their own use the general one, so a door opens in uiCurrentBuilding
    // when uiCurrentDoor is unset. The list holds addresses so that the assignment reaches the
    // members and not copies of them.
    for (Engine::Ref<UICurrentBuilding>* view :
         {&uiCurrentDoor, &uiCurrentStorage, &uiCurrentWorkbench, &uiCurrentQueuedWorkbench})
        if (!*view)
            *view = uiCurrentBuilding;
    for (const Engine::Ref<UIBase>& ui : blockControllerUis) {
        Engine::Ref<UIBlockController> marker;
        // The marker is added only where the owner lacks one, so a panel listed twice, or one that
        // was authored with it, still carries a single marker.
        if (ui && !ui->Owner().TryGetComponent(marker))
            ui->Owner().AddComponent<UIBlockController>();
    }
    // Called last, so whatever it runs finds the panel fields and fallbacks already resolved.
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "Awake");
}

void UISceneGameplay::Update()
{
    BaseUISceneGameplay::Update();
    UpdateToggleKeys();
}

void UISceneGameplay::OnDestroy()
{
    BaseUISceneGameplay::OnDestroy();
    // Done before the resets below, while this method has not yet emptied the two invitation
    // fields.
    BindInvitationNotices(false);
    uiPartyInvitation = {};
    uiGuildInvitation = {};
    uiTargetCharacter = {};
    uiTargetNpc = {};
    uiTargetItemDrop = {};
    uiTargetItemsContainer = {};
    uiTargetVehicle = {};
    uiTargetBuilding = {};
    uiTargetHarvestable = {};
    uiNpcDialog = {};
    uiQuestRewardItemSelection = {};
    uiConstructBuilding = {};
    uiCurrentBuilding = {};
    uiCurrentDoor = {};
    uiCurrentStorage = {};
    uiCurrentWorkbench = {};
    uiCurrentQueuedWorkbench = {};
    uiIsWarping = {};
    // The pages are listed by address, so the loop empties the members themselves. A new page
    // field needs an entry here to be released with the rest.
    for (Engine::Ref<UIBase>* page :
         {&uiDisconnect, &uiSettings, &uiPlayerList, &uiParty, &uiGuild, &uiInventory, &uiCharacter, &uiFriend, &uiShop,
          &uiMail, &uiMap, &uiExchangeEquipmentShard, &uiExchangeSkinShard, &uiSafeAreaShop, &uiChat})
        *page = {};
    uiFlashBG = {};
    toggleUis.clear();
    ignorePointerOverUITags.clear();
    ignorePointerOverUIObjects.clear();
    blockControllerUis.clear();
    onCharacterDead.RemoveAllListeners();
    onCharacterRespawn.RemoveAllListeners();
    // The show and hide methods test these callbacks before calling them, so an emptied one is
    // simply skipped.
    onShowConstructBuildingDialog = {};
    onShowCurrentBuildingDialog = {};
    onHideConstructBuildingDialog = {};
    onHideCurrentBuildingDialog = {};
    _openedNpcDialogs.clear();
    _pointerOverUIResults.clear();
    // In contrast to Awake, this runs after the work of the method, so extension code finds the
    // panel fields empty here.
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnDestroy");
}

void UISceneGameplay::SetTargetEntity(const Engine::Ref<BaseGameEntity>& entity)
{
    // No entity means no target: each of the seven plates is hidden if present. The list holds
    // plain pointers only for the length of the loop and owns nothing.
    if (!entity) {
        for (UIBase* view : std::initializer_list<UIBase*>{
                 uiTargetCharacter.Get(), uiTargetNpc.Get(), uiTargetItemDrop.Get(), uiTargetItemsContainer.Get(),
                 uiTargetVehicle.Get(), uiTargetBuilding.Get(), uiTargetHarvestable.Get()})
            if (view)
                view->Hide();
        return;
    }
    // An entity of several kinds fills several plates; plates of the kinds it is not stay as they were.
    if (const auto character = entity.As<BaseCharacterEntity>(); character && uiTargetCharacter) {
        // A dead target stays shown.
        uiTargetCharacter->hideWhileDead = false;
        // The data goes in before Show, so the plate does not open on the former target. The
        // plates below keep the same order.
        uiTargetCharacter->SetData(character);
        uiTargetCharacter->Show();
    }
    if (const auto npc = entity.As<NpcEntity>(); npc && uiTargetNpc) {
        uiTargetNpc->SetData(npc);
        uiTargetNpc->Show();
    }
    if (entity.As<ItemDropEntity>() && uiTargetItemDrop) {
        uiTargetItemDrop->SetData(entity);
        uiTargetItemDrop->Show();
    }
    if (entity.As<Korvane::ItemsContainerEntity>() && uiTargetItemsContainer) {
        uiTargetItemsContainer->SetData(entity);
        uiTargetItemsContainer->Show();
    }
    // The building type selects the plate, but the plate itself is fed a DamageableEntity, as the
    // harvestable plate is.
    if (const auto building = entity.As<BuildingEntity>(); building && uiTargetBuilding) {
        uiTargetBuilding->SetData(building.As<DamageableEntity>());
        uiTargetBuilding->Show();
    }
    if (const auto harvestable = entity.As<HarvestableEntity>(); harvestable && uiTargetHarvestable) {
        uiTargetHarvestable->SetData(harvestable.As<DamageableEntity>());
        uiTargetHarvestable->Show();
    }
    if (entity.As<VehicleEntity>() && uiTargetVehicle) {
        uiTargetVehicle->SetData(entity);
        uiTargetVehicle->Show();
    }
}

void UISceneGameplay::SetActivePlayerCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter)
{
    if (!playerCharacter)
        return;
    // A character that is vending gets the vending panel instead of the activate menu, provided
    // the scene allows it; the return keeps both from opening for one activation.
    if (showVendingUiOnActivate && playerCharacter->IsVendingStarted()) {
        ShowVending(playerCharacter);
        return;
    }
    // The social panels are found through their interface on this component's own object. Without
    // them the activation has no effect.
    if (const Engine::Ref<IGameplaySocialPanels> panels = GetComponent<IGameplaySocialPanels>())
        panels->ShowPlayerActivateMenu(playerCharacter);
}

void UISceneGameplay::ShowVending(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter)
{
    // The vending state is checked here again because this method can also be called directly,
    // without the test in SetActivePlayerCharacter.
    if (!playerCharacter || !playerCharacter->IsVendingStarted() || !uiVending)
        return;
    uiVending->SetData(playerCharacter);
    uiVending->Show();
}

void UISceneGameplay::PushNpcDialog(const Engine::Ref<UIBase>& ui)
{
    // Null and repeated panels are ignored. An NPC talk that moves through three dialogs calls
    // this three times with the same panel and leaves one entry.
    if (!ui || std::find(_openedNpcDialogs.begin(), _openedNpcDialogs.end(), ui) != _openedNpcDialogs.end())
        return;
    _openedNpcDialogs.push_back(ui);
}

void UISceneGameplay::HideNpcDialog()
{
    // Closes from newest to oldest: a reward selection opened over the NPC dialog goes first. The
    // test comes before the decrement, so with two entries the unsigned index takes the values 1
    // and 0 and the loop then ends.
    for (auto i = _openedNpcDialogs.size(); i-- > 0;) {
        // The handle is copied, so the panel can still be reached through it while Hide runs,
        // whatever happens to the list entry.
        const Engine::Ref<UIBase> ui = _openedNpcDialogs[i];
        if (ui && ui->IsVisible())
            ui->Hide();
    }
    _openedNpcDialogs.clear();
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    // The character is told only while it still holds a current dialog, so closing recorded panels
    // without one skips the command.
    if (playing && playing->NpcAction && playing->NpcAction->CurrentDialogOnClient)
        playing->NpcAction->CallCmdHideNpcDialog();
}

void UISceneGameplay::HideQuestRewardItemSelection()
{
    // The panel keeps its entry in _openedNpcDialogs. HideNpcDialog passes over hidden panels and
    // PushNpcDialog refuses a second entry, so the leftover does no harm.
    if (uiQuestRewardItemSelection && uiQuestRewardItemSelection->IsVisible())
        uiQuestRewardItemSelection->Hide();
}

bool UISceneGameplay::IsShopDialogVisible() const
{
    // A visible dialog that has no data yet counts as no shop; the data test also guards the
    // IsShop call.
    return uiNpcDialog && uiNpcDialog->IsVisible() && uiNpcDialog->Data() && uiNpcDialog->Data()->IsShop();
}

void UISceneGameplay::ShowQuestRewardItemSelection(const Engine::Ref<Quest>& quest)
{
    if (!uiQuestRewardItemSelection)
        return;
    // A null quest is a request to close, and it closes only the selection, not the other recorded
    // panels.
    if (!quest) {
        HideQuestRewardItemSelection();
        return;
    }
    uiQuestRewardItemSelection->UpdateData(quest);
    uiQuestRewardItemSelection->Show();
    PushNpcDialog(uiQuestRewardItemSelection);
}

void UISceneGameplay::ShowNpcDialog(const Engine::Ref<BaseNpcDialog>& npcDialog)
{
    if (!uiNpcDialog)
        return;
    // A null dialog ends the talk. It goes through HideNpcDialog, so the other recorded panels,
    // such as a reward selection, close with it.
    if (!npcDialog) {
        HideNpcDialog();
        return;
    }
    uiNpcDialog->SetData(npcDialog);
    uiNpcDialog->Show();
    PushNpcDialog(uiNpcDialog);
}

bool UISceneGameplay::IsDealingDialogVisibleWithDealingState() const
{
    const Engine::Ref<IGameplaySocialPanels> panels = GetComponent<IGameplaySocialPanels>();
    // Without social panels on this object the answer is false, the same as for no dealing.
    return panels && panels->IsDealingDialogVisibleWithDealingState();
}

bool UISceneGameplay::IsStartVendingDialogVisible() const
{
    return uiStartVending && uiStartVending->IsVisible();
}

void UISceneGameplay::ShowConstructBuildingDialog(const Engine::Ref<BuildingEntity>& buildingEntity)
{
    // Hiding comes first even for a null building, so passing null works as a plain hide.
    // Listeners get the hide callback before the show callback, also when one building directly
    // replaces another.
    HideConstructBuildingDialog();
    if (!buildingEntity)
        return;
    if (uiConstructBuilding && !uiConstructBuilding->IsVisible())
        uiConstructBuilding->Show();
    if (onShowConstructBuildingDialog)
        onShowConstructBuildingDialog(buildingEntity);
}

void UISceneGameplay::HideConstructBuildingDialog()
{
    if (uiConstructBuilding && uiConstructBuilding->IsVisible())
        uiConstructBuilding->Hide();
    // The callback does not depend on the panel having been visible, so its handler must accept a
    // hide that no show came before.
    if (onHideConstructBuildingDialog)
        onHideConstructBuildingDialog();
}

Engine::Ref<UICurrentBuilding> UISceneGameplay::CurrentBuildingViewFor(const BuildingEntity& buildingEntity) const
{
    // The first match wins, and a type derived from one of these gets its base's view. A new type
    // that derives from a listed one needs its test above that one to get a view of its own. The
    // pointer form of the cast gives null on a mismatch and does not throw.
    if (dynamic_cast<const DoorEntity*>(&buildingEntity))
        return uiCurrentDoor;
    if (dynamic_cast<const StorageEntity*>(&buildingEntity))
        return uiCurrentStorage;
    if (dynamic_cast<const WorkbenchEntity*>(&buildingEntity))
        return uiCurrentWorkbench;
    if (dynamic_cast<const QueuedWorkbenchEntity*>(&buildingEntity))
        return uiCurrentQueuedWorkbench;
    return uiCurrentBuilding;
}

void UISceneGameplay::ShowCurrentBuildingDialog(const Engine::Ref<BuildingEntity>& buildingEntity)
{
    // Closes the old view before the new one is chosen. Two doors share one view, so without this
    // the second door would meet a visible view below and Show would be skipped.
    HideCurrentBuildingDialog();
    if (!buildingEntity)
        return;
    const Engine::Ref<UICurrentBuilding> view = CurrentBuildingViewFor(*buildingEntity);
    if (view && !view->IsVisible())
        view->Show(buildingEntity);
    // The callback runs even when there is no view for the building, so a handler can present it
    // in its own way.
    if (onShowCurrentBuildingDialog)
        onShowCurrentBuildingDialog(buildingEntity);
}

void UISceneGameplay::HideCurrentBuildingDialog()
{
    // Several of these fields may name the same view after the fallback in Awake; once it is
    // hidden, the visibility test skips it on the next visit.
    for (const Engine::Ref<UICurrentBuilding>& view :
         {uiCurrentDoor, uiCurrentStorage, uiCurrentWorkbench, uiCurrentQueuedWorkbench, uiCurrentBuilding})
        if (view && view->IsVisible())
            view->Hide();
    if (onHideCurrentBuildingDialog)
        onHideCurrentBuildingDialog();
}

void UISceneGameplay::ShowWorkbenchDialog(const Engine::Ref<WorkbenchEntity>& workbenchEntity)
{
    if (!uiBuildingCraftItems)
        return;
    uiBuildingCraftItems->Show(CrafterType::Workbench, Engine::Ref<BaseGameEntity>(workbenchEntity));
    // Recorded with the NPC dialogs although no NPC is involved, so that HideNpcDialog closes the
    // crafting panel too.
    PushNpcDialog(uiBuildingCraftItems);
}

void UISceneGameplay::ShowCraftingQueueItemsDialog(const Engine::Ref<ICraftingQueueSource>& source)
{
    if (!source)
        return;
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // The tests run from left to right, so the rule is asked only once the character, the instance
    // and the rule all exist. If one is absent, the player gets the same message as for being too
    // far away.
    if (!playing || !instance || !instance->GameplayRule() ||
        !instance->GameplayRule()->CanInteractEntity(*playing, source->ObjectId())) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
        return;
    }
    // Checked after the distance, so the message above appears even in a scene without a queue
    // panel.
    if (!uiCraftingQueueItems)
        return;
    uiCraftingQueueItems->Show(source);
    PushNpcDialog(uiCraftingQueueItems);
}

void UISceneGameplay::OnControllerSetup(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter)
{
    if (!playerCharacter)
        return;
    _setupCharacter = playerCharacter;
    BindInvitationNotices(true);
    if (const Engine::Ref<IGameplaySocialPanels> panels = GetComponent<IGameplaySocialPanels>())
        panels->SetupPlayingCharacter(playerCharacter);
    // OnControllerDesetup removes each listener added from here on. A new one has to go into both
    // methods, or the character would go on calling this scene after it was let go.
    playerCharacter->onIsWarpingChange.AddListener(*this, &UISceneGameplay::OnIsWarpingChange);
    playerCharacter->onDead.AddListener(*this, &UISceneGameplay::OnCharacterDead);
    playerCharacter->onRespawn.AddListener(*this, &UISceneGameplay::OnCharacterRespawn);
    // The NPC component is optional, and a character without it gets just the three listeners
    // above. The show event is bound straight to ShowNpcDialog, so raising it with null closes the
    // dialogs.
    if (playerCharacter->NpcAction) {
        playerCharacter->NpcAction->onShowNpcDialog.AddListener(*this, &UISceneGameplay::ShowNpcDialog);
        playerCharacter->NpcAction->onShowQuestRewardItemSelection.AddListener(
            *this, &UISceneGameplay::ShowQuestRewardItemSelection);
        playerCharacter->NpcAction->onShowNpcRefineItem.AddListener(*this, &UISceneGameplay::OnShowNpcRefineItem);
        playerCharacter->NpcAction->onShowNpcDismantleItem.AddListener(*this, &UISceneGameplay::OnShowNpcDismantleItem);
        playerCharacter->NpcAction->onShowNpcRepairItem.AddListener(*this, &UISceneGameplay::OnShowNpcRepairItem);
    }
}

void UISceneGameplay::OnControllerDesetup(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter)
{
    if (!playerCharacter)
        return;
    if (const Engine::Ref<IGameplaySocialPanels> panels = GetComponent<IGameplaySocialPanels>())
        panels->DesetupPlayingCharacter(playerCharacter);
    // Listeners are removed by object and method, so each pair must match the one given in
    // OnControllerSetup exactly.
    playerCharacter->onIsWarpingChange.RemoveListener(*this, &UISceneGameplay::OnIsWarpingChange);
    playerCharacter->onDead.RemoveListener(*this, &UISceneGameplay::OnCharacterDead);
    playerCharacter->onRespawn.RemoveListener(*this, &UISceneGameplay::OnCharacterRespawn);
    if (playerCharacter->NpcAction) {
        playerCharacter->NpcAction->onShowNpcDialog.RemoveListener(*this, &UISceneGameplay::ShowNpcDialog);
        playerCharacter->NpcAction->onShowQuestRewardItemSelection.RemoveListener(
            *this, &UISceneGameplay::ShowQuestRewardItemSelection);
        playerCharacter->NpcAction->onShowNpcRefineItem.RemoveListener(*this, &UISceneGameplay::OnShowNpcRefineItem);
        playerCharacter->NpcAction->onShowNpcDismantleItem.RemoveListener(*this,
                                                                          &UISceneGameplay::OnShowNpcDismantleItem);
        playerCharacter->NpcAction->onShowNpcRepairItem.RemoveListener(*this, &UISceneGameplay::OnShowNpcRepairItem);
    }
    // Cleared only for the character that is remembered: if A is let go after B was set up, B
    // stays in place.
    if (_setupCharacter == playerCharacter)
        _setupCharacter = {};
    BindInvitationNotices(false);
}

void UISceneGameplay::OnIsWarpingChange(bool isWarping)
{
    if (uiIsWarping)
        uiIsWarping->SetVisible(isWarping);
}

void UISceneGameplay::OnCharacterDead()
{
    // Passes the character's event on to the scene's own, so listeners attached to the scene need
    // not subscribe again when the playing character changes.
    onCharacterDead.Invoke();
}

void UISceneGameplay::OnCharacterRespawn()
{
    onCharacterRespawn.Invoke();
}

void UISceneGameplay::OnClickRespawn()
{
    const Engine::Ref<IClientCharacterHandlers>& senders = GameInstance::ClientCharacterHandlers();
    if (!senders)
        return;
    RequestRespawnMessage request;
    request.option = 0;
    // The request goes out without a look at HP or countdown. The reply is handled by a shared
    // action and not by this object, so no handle to the scene has to be kept for it.
    senders->RequestRespawn(request, &ClientCharacterActions::ResponseRespawn);
}

void UISceneGameplay::OnClickExit()
{
    // The manager is looked up at the click, and without one the exit does nothing.
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->StopHost();
}

}  // namespace Korvane
