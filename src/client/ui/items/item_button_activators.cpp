/*
 * Turns the events of a UICharacterItem into the visibility of action buttons and placeholder
 * objects. Each activator finds the view on its own object, subscribes and then calls ForceUpdate.
 * Data events rebuild the button set from nothing, while dialog, dealing and ammo events change a
 * single button on top of it, so these must come after the data event to keep their effect. The
 * permission flags on GameInstance decide whether Refine, Dismantle and Repair belong to the data
 * handlers or to their dialog events.
 */
#include "client/ui/items/item_button_activators.h"

#include "client/ui/items/ui_character_item.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_type_filter.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

DESCRIBE(Korvane::ButtonsActivatorForUICharacterItem, Engine::Component,
         FIELDS(buttonEquip, buttonUnEquip, buttonUse, buttonRefine, buttonDismantle, buttonRepair, buttonSocketEnhance,
                buttonSell, buttonOffer, buttonMoveToStorage, buttonMoveFromStorage, buttonDrop,
                buttonPickUpFromContainer, buttonAddVendingItem, buttonRemoveAmmo),
         METHODS(DeactivateAllButtons));
DESCRIBE(Korvane::EquipPlaceHolderActivatorForUICharacterItem, Engine::Component,
         FIELDS(activateWhileEquippedObjects, activateWhileUnEquippedObjects));
DESCRIBE(Korvane::UICharacterItemTitleSetter, Engine::Component);

namespace Korvane {

namespace item_button_activators_cpp {

// Switches the scene object that owns the button, not just the button component. An unset button
// field is skipped, so a view may leave out buttons it does not need.
void SetShown(const Engine::Ref<Engine::Button>& button, bool shown)
{
    if (button)
        button->Owner().SetActive(shown);
}

void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects) {
        if (object)
            object->SetActive(active);
    }
}

// The false defaults are the answer when there is no game instance. Refine and Repair then wait
// for their dialogs, and Dismantle stays hidden because its filter needs the instance too.
struct PlayerPermissions {
    bool canRefine = false;
    bool canDismantle = false;
    bool canRepair = false;
};

// Reads the flags anew at each call, so a changed flag shows with the next event and not at once.
PlayerPermissions Permissions()
{
    PlayerPermissions permissions;
    if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton()) {
        permissions.canRefine = instance->canRefineItemByPlayer;
        permissions.canDismantle = instance->canDismantleItemByPlayer;
        permissions.canRepair = instance->canRepairItemByPlayer;
    }
    return permissions;
}

bool DismantleFilterTakes(const UICharacterItem& ui)
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // The item is tested before the filter runs, so an empty view is refused without asking it.
    return instance && ui.Item() && instance->dismantleFilter.Filter(ui.CharacterItem());
}

}  // namespace item_button_activators_cpp

void ButtonsActivatorForUICharacterItem::Awake()
{
    _ui = GetComponent<UICharacterItem>();
    if (!_ui)
        return;
    UICharacterItem& ui = *_ui;
    using Self = ButtonsActivatorForUICharacterItem;
    ui.onSetEquippedData.AddListener(*this, &Self::OnSetEquippedData);
    ui.onSetUnEquippedData.AddListener(*this, &Self::OnSetUnEquippedData);
    ui.onSetUnEquippableData.AddListener(*this, &Self::OnSetUnEquippableData);
    ui.onSetUsableData.AddListener(*this, &Self::OnSetUsableData);
    ui.onSetStorageItemData.AddListener(*this, &Self::OnSetStorageItemData);
    ui.onSetItemsContainerItemData.AddListener(*this, &Self::OnSetItemsContainerItemData);
    ui.onSetUnknowSourceData.AddListener(*this, &Self::OnSetUnknowSourceData);
    ui.onRefineItemDialogAppear.AddListener(*this, &Self::OnRefineItemDialogAppear);
    ui.onRefineItemDialogDisappear.AddListener(*this, &Self::OnRefineItemDialogDisappear);
    ui.onDismantleItemDialogAppear.AddListener(*this, &Self::OnDismantleItemDialogAppear);
    ui.onDismantleItemDialogDisappear.AddListener(*this, &Self::OnDismantleItemDialogDisappear);
    ui.onRepairItemDialogAppear.AddListener(*this, &Self::OnRepairItemDialogAppear);
    ui.onRepairItemDialogDisappear.AddListener(*this, &Self::OnRepairItemDialogDisappear);
    ui.onNpcSellItemDialogAppear.AddListener(*this, &Self::OnNpcSellItemDialogAppear);
    ui.onNpcSellItemDialogDisappear.AddListener(*this, &Self::OnNpcSellItemDialogDisappear);
    ui.onStorageDialogAppear.AddListener(*this, &Self::OnStorageDialogAppear);
    ui.onStorageDialogDisappear.AddListener(*this, &Self::OnStorageDialogDisappear);
    ui.onEnterDealingState.AddListener(*this, &Self::OnEnterDealingState);
    ui.onExitDealingState.AddListener(*this, &Self::OnExitDealingState);
    ui.onStartVendingDialogAppear.AddListener(*this, &Self::OnStartVendingDialogAppear);
    ui.onStartVendingDialogDisappear.AddListener(*this, &Self::OnStartVendingDialogDisappear);
    ui.onSetEquipmentWithAmmo.AddListener(*this, &Self::OnSetEquipmentWithAmmo);
    ui.onSetEquipmentWithoutAmmo.AddListener(*this, &Self::OnSetEquipmentWithoutAmmo);
    // Any event raised by this refresh finds the listeners in place. Called before them, it would
    // leave the buttons unset until the next event, so new listeners belong above this line.
    ui.ForceUpdate();
}

// Baseline for the data handlers, which call it first and then show what applies. A button missing
// from this list would stay visible from the previous entry, for example Unequip after an equipped
// item gave way to a stored one, so a new button field must be added here too.
void ButtonsActivatorForUICharacterItem::DeactivateAllButtons()
{
    for (const Engine::Ref<Engine::Button>* button :
         {&buttonEquip, &buttonUnEquip, &buttonUse, &buttonRefine, &buttonDismantle, &buttonRepair,
          &buttonSocketEnhance, &buttonSell, &buttonOffer, &buttonMoveToStorage, &buttonMoveFromStorage, &buttonDrop,
          &buttonPickUpFromContainer, &buttonAddVendingItem, &buttonRemoveAmmo})
        item_button_activators_cpp::SetShown(*button, false);
}

void ButtonsActivatorForUICharacterItem::ShowDismantleByRule()
{
    // The button is set either way, so a refused entry hides it. With canDismantle false it is
    // hidden whatever the filter says, and OnDismantleItemDialogAppear takes over. The test of _ui
    // must stay ahead of the dereference.
    item_button_activators_cpp::SetShown(buttonDismantle, item_button_activators_cpp::Permissions().canDismantle &&
                                                              _ui &&
                                                              item_button_activators_cpp::DismantleFilterTakes(*_ui));
}

void ButtonsActivatorForUICharacterItem::ShowDropUnlessRestricted()
{
    const Engine::Ref<BaseItem> item = _ui ? _ui->Item() : nullptr;
    item_button_activators_cpp::SetShown(buttonDrop, item && !item->RestrictDropping());
}

// Equip, Dismantle and Drop stay hidden after the reset, so an equipped item has to be unequipped
// before those apply. With canRefine true and canRepair false, for example, Unequip, Refine and
// Socket Enhance are shown, and Repair waits for its dialog.
void ButtonsActivatorForUICharacterItem::OnSetEquippedData()
{
    const auto permissions = item_button_activators_cpp::Permissions();
    DeactivateAllButtons();
    item_button_activators_cpp::SetShown(buttonUnEquip, true);
    item_button_activators_cpp::SetShown(buttonRefine, permissions.canRefine);
    item_button_activators_cpp::SetShown(buttonRepair, permissions.canRepair);
    item_button_activators_cpp::SetShown(buttonSocketEnhance, true);
}

// Dismantle and Drop join here under their own rules. An item that restricts dropping and is
// refused by the filter still gets Equip and Socket Enhance.
void ButtonsActivatorForUICharacterItem::OnSetUnEquippedData()
{
    const auto permissions = item_button_activators_cpp::Permissions();
    DeactivateAllButtons();
    item_button_activators_cpp::SetShown(buttonEquip, true);
    item_button_activators_cpp::SetShown(buttonRefine, permissions.canRefine);
    ShowDismantleByRule();
    item_button_activators_cpp::SetShown(buttonRepair, permissions.canRepair);
    item_button_activators_cpp::SetShown(buttonSocketEnhance, true);
    ShowDropUnlessRestricted();
}

void ButtonsActivatorForUICharacterItem::OnSetUnEquippableData()
{
    DeactivateAllButtons();
    ShowDismantleByRule();
    ShowDropUnlessRestricted();
}

void ButtonsActivatorForUICharacterItem::OnSetUsableData()
{
    DeactivateAllButtons();
    const Engine::Ref<BaseGameNetworkManager> network = BaseGameNetworkManager::Singleton();
    // A potion in the lobby ends with all buttons hidden, Drop and Dismantle included, because the
    // return follows the reset. Other usable items go on, as do potions when there is no network
    // manager.
    if (_ui && _ui->PotionItem() && network && network->IsLobby())
        return;
    item_button_activators_cpp::SetShown(buttonUse, true);
    ShowDismantleByRule();
    ShowDropUnlessRestricted();
}

void ButtonsActivatorForUICharacterItem::OnSetStorageItemData()
{
    DeactivateAllButtons();
    item_button_activators_cpp::SetShown(buttonMoveFromStorage, true);
}

void ButtonsActivatorForUICharacterItem::OnSetItemsContainerItemData()
{
    DeactivateAllButtons();
    item_button_activators_cpp::SetShown(buttonPickUpFromContainer, true);
}

void ButtonsActivatorForUICharacterItem::OnSetUnknowSourceData()
{
    // With an unknown source no action can be chosen, so the reset is the whole result.
    DeactivateAllButtons();
}

void ButtonsActivatorForUICharacterItem::OnRefineItemDialogAppear()
{
    // With canRefine true the data handlers have already decided about the button, so the dialog
    // leaves it alone. With it false, the open dialog is what makes refining available.
    if (!item_button_activators_cpp::Permissions().canRefine)
        item_button_activators_cpp::SetShown(buttonRefine, true);
}

void ButtonsActivatorForUICharacterItem::OnRefineItemDialogDisappear()
{
    // Mirrors the test in OnRefineItemDialogAppear. Without it, closing the dialog would take the
    // button from a player who may refine anywhere.
    if (!item_button_activators_cpp::Permissions().canRefine)
        item_button_activators_cpp::SetShown(buttonRefine, false);
}

void ButtonsActivatorForUICharacterItem::OnDismantleItemDialogAppear()
{
    // Unlike Refine and Repair, the open dialog is not enough: the filter must accept the entry,
    // and a refused or empty one hides the button.
    if (!item_button_activators_cpp::Permissions().canDismantle)
        item_button_activators_cpp::SetShown(buttonDismantle,
                                             _ui && item_button_activators_cpp::DismantleFilterTakes(*_ui));
}

void ButtonsActivatorForUICharacterItem::OnDismantleItemDialogDisappear()
{
    if (!item_button_activators_cpp::Permissions().canDismantle)
        item_button_activators_cpp::SetShown(buttonDismantle, false);
}

void ButtonsActivatorForUICharacterItem::OnRepairItemDialogAppear()
{
    if (!item_button_activators_cpp::Permissions().canRepair)
        item_button_activators_cpp::SetShown(buttonRepair, true);
}

void ButtonsActivatorForUICharacterItem::OnRepairItemDialogDisappear()
{
    if (!item_button_activators_cpp::Permissions().canRepair)
        item_button_activators_cpp::SetShown(buttonRepair, false);
}

void ButtonsActivatorForUICharacterItem::OnNpcSellItemDialogAppear()
{
    const Engine::Ref<BaseItem> item = _ui ? _ui->Item() : nullptr;
    // Sell has no permission flag. The item's own restriction decides, and a null item gives false
    // before RestrictSelling is called.
    item_button_activators_cpp::SetShown(buttonSell, item && !item->RestrictSelling());
}

void ButtonsActivatorForUICharacterItem::OnNpcSellItemDialogDisappear()
{
    item_button_activators_cpp::SetShown(buttonSell, false);
}

void ButtonsActivatorForUICharacterItem::OnStorageDialogAppear()
{
    // The item is not consulted, so the button appears for whatever the view holds. A later data
    // event hides it until this event is raised again.
    item_button_activators_cpp::SetShown(buttonMoveToStorage, true);
}

void ButtonsActivatorForUICharacterItem::OnStorageDialogDisappear()
{
    item_button_activators_cpp::SetShown(buttonMoveToStorage, false);
}

void ButtonsActivatorForUICharacterItem::OnEnterDealingState()
{
    const Engine::Ref<BaseItem> item = _ui ? _ui->Item() : nullptr;
    item_button_activators_cpp::SetShown(buttonOffer, item && !item->RestrictDealing());
}

void ButtonsActivatorForUICharacterItem::OnExitDealingState()
{
    item_button_activators_cpp::SetShown(buttonOffer, false);
}

void ButtonsActivatorForUICharacterItem::OnStartVendingDialogAppear()
{
    item_button_activators_cpp::SetShown(buttonAddVendingItem, true);
}

void ButtonsActivatorForUICharacterItem::OnStartVendingDialogDisappear()
{
    item_button_activators_cpp::SetShown(buttonAddVendingItem, false);
}

// Changes only this button, adding to the set the last data event built. Raised before that event,
// the change would be wiped by its reset.
void ButtonsActivatorForUICharacterItem::OnSetEquipmentWithAmmo()
{
    item_button_activators_cpp::SetShown(buttonRemoveAmmo, true);
}

void ButtonsActivatorForUICharacterItem::OnSetEquipmentWithoutAmmo()
{
    item_button_activators_cpp::SetShown(buttonRemoveAmmo, false);
}

void EquipPlaceHolderActivatorForUICharacterItem::Start()
{
    _ui = GetComponent<UICharacterItem>();
    if (!_ui)
        return;
    using Self = EquipPlaceHolderActivatorForUICharacterItem;
    _ui->onSetEquippedData.AddListener(*this, &Self::OnSetEquippedData);
    _ui->onSetUnEquippedData.AddListener(*this, &Self::OnSetUnEquippedData);
    // An entry that cannot be equipped counts as not equipped, so it shares that handler.
    _ui->onSetUnEquippableData.AddListener(*this, &Self::OnSetUnEquippedData);
    _ui->ForceUpdate();
}

// Activation runs first and deactivation second, so an object named in both lists ends inactive.
void EquipPlaceHolderActivatorForUICharacterItem::OnSetEquippedData()
{
    item_button_activators_cpp::SetAllActive(activateWhileEquippedObjects, true);
    item_button_activators_cpp::SetAllActive(activateWhileUnEquippedObjects, false);
}

// The lists are handled in the same sequence as in OnSetEquippedData, so here an object in both
// ends active.
void EquipPlaceHolderActivatorForUICharacterItem::OnSetUnEquippedData()
{
    item_button_activators_cpp::SetAllActive(activateWhileEquippedObjects, false);
    item_button_activators_cpp::SetAllActive(activateWhileUnEquippedObjects, true);
}

}  // namespace Korvane
