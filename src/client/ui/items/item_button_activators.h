#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine

namespace Korvane {

class UICharacterItem;

/// Shows exactly the action buttons of the item view on its object that apply to what it shows and to the dialogs
/// open around it. Every data event hides all buttons first. Without an item (an empty slot) Drop, Sell and Offer
/// stay hidden. Subscribes when created and stays subscribed as long as the view lives.
class ButtonsActivatorForUICharacterItem : public Engine::Component {
public:
    Engine::Ref<Engine::Button> buttonEquip;
    Engine::Ref<Engine::Button> buttonUnEquip;
    Engine::Ref<Engine::Button> buttonUse;
    Engine::Ref<Engine::Button> buttonRefine;
    Engine::Ref<Engine::Button> buttonDismantle;
    Engine::Ref<Engine::Button> buttonRepair;
    Engine::Ref<Engine::Button> buttonSocketEnhance;
    Engine::Ref<Engine::Button> buttonSell;
    Engine::Ref<Engine::Button> buttonOffer;
    Engine::Ref<Engine::Button> buttonMoveToStorage;
    Engine::Ref<Engine::Button> buttonMoveFromStorage;
    Engine::Ref<Engine::Button> buttonDrop;
    Engine::Ref<Engine::Button> buttonPickUpFromContainer;
    Engine::Ref<Engine::Button> buttonAddVendingItem;
    Engine::Ref<Engine::Button> buttonRemoveAmmo;

    void DeactivateAllButtons();

protected:
    void Awake() override;

private:
    void OnSetEquippedData();
    void OnSetUnEquippedData();
    void OnSetUnEquippableData();
    void OnSetUsableData();
    void OnSetStorageItemData();
    void OnSetItemsContainerItemData();
    void OnSetUnknowSourceData();
    void OnRefineItemDialogAppear();
    void OnRefineItemDialogDisappear();
    void OnDismantleItemDialogAppear();
    void OnDismantleItemDialogDisappear();
    void OnRepairItemDialogAppear();
    void OnRepairItemDialogDisappear();
    void OnNpcSellItemDialogAppear();
    void OnNpcSellItemDialogDisappear();
    void OnStorageDialogAppear();
    void OnStorageDialogDisappear();
    void OnEnterDealingState();
    void OnExitDealingState();
    void OnStartVendingDialogAppear();
    void OnStartVendingDialogDisappear();
    void OnSetEquipmentWithAmmo();
    void OnSetEquipmentWithoutAmmo();
    /// Dismantle shown when the player may dismantle anywhere and the filter takes the shown entry.
    void ShowDismantleByRule();
    /// Drop shown for an item that does not restrict dropping.
    void ShowDropUnlessRestricted();

    Engine::Ref<UICharacterItem> _ui;
};

/// Switches the placeholder objects of an equipment slot with what its item view shows.
class EquipPlaceHolderActivatorForUICharacterItem : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> activateWhileEquippedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> activateWhileUnEquippedObjects;

protected:
    void Start() override;

private:
    void OnSetEquippedData();
    void OnSetUnEquippedData();

    Engine::Ref<UICharacterItem> _ui;
};

/// Marks the object that shows an item's title; it has no behaviour.
class UICharacterItemTitleSetter : public Engine::Component {};

}  // namespace Korvane
