/*
 * Fills the secondary views of an item view and tells its listeners which item dialogs currently
 * apply to it. One part shows the next level of the item and the worn equipment it can be compared
 * with, using other item views as outlets. The other part tests each dialog's visibility against
 * the item and fires appear or disappear events when the result changes. The remembered flags of
 * the view carry that result from one run to the next, and the first run fires an event for every
 * hook whatever the flags say.
 */
#include "client/ui/items/ui_character_item.h"
#include "game/character/character_data.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/item_type_filter.h"
#include "game/instance/game_instance.h"
#include "game/network/network_ui_interfaces.h"

namespace Korvane {

namespace ui_character_item_details_cpp {

/// A worn entry that may be compared with the shown record: not empty and another entry.
bool IsOtherWornEntry(const CharacterItem& worn, const CharacterItem& shown)
{
    // Without the id test, a worn item would be offered as a comparison with itself.
    return !CharacterRelatesDataExtensions::IsEmptySlot(worn) && worn.id != shown.id;
}

/// Fires the appear event when the condition turned true (or at the initial run), the disappear event when it
/// turned false; nothing when it stayed.
void ApplyHook(bool condition, bool isInit, bool& flag, Engine::AuthoredEvent<>& appear,
               Engine::AuthoredEvent<>& disappear)
{
    // On the first run one of the two events fires even if the flag already matches, which brings
    // the listeners to a known state. Later, false, true, true, false gives nothing, appear,
    // nothing, disappear. The flag is set before the event, so a listener that triggers the hook
    // again sees the new state and doesn't cause a repeat.
    if (condition && (isInit || !flag)) {
        flag = true;
        appear.Invoke();
    } else if (!condition && (isInit || flag)) {
        flag = false;
        disappear.Invoke();
    }
}

/// The installed item dialog visibility manager, for a view of the player's own entry; else none.
IItemUIVisibilityManager* Screens(bool isOwning)
{
    // A null result makes every hook condition false, so a view of someone else's item reports its
    // dialogs as not applying.
    if (!isOwning)
        return nullptr;
    return GameInstance::ItemUIVisibilityManager().Get();
}

}  // namespace ui_character_item_details_cpp

void UICharacterItem::FillNextLevelAndComparisons()
{
    const Engine::Ref<BaseItem> item = Item();
    if (uiNextLevelItem) {
        // The preview exists only while a higher level is allowed. With a maximum of 5, level 4
        // shows level 5, and level 5 hides the view. The record itself is passed unchanged, as
        // only the presented level goes up by one.
        if (item && item->MaxLevel() >= Level() + 1) {
            uiNextLevelItem->Setup(UICharacterItemData(CharacterItem(), Level() + 1, InventoryType()), _character,
                                   IndexOfData());
            uiNextLevelItem->Show();
        } else {
            uiNextLevelItem->Hide();
        }
    }

    // With dontShowComparingEquipments set, the comparison views are neither filled nor hidden
    // here.
    if (uiComparingEquipments.empty() || dontShowComparingEquipments)
        return;
    // All comparison views are hidden before the ownership check, so results from a previous item
    // don't remain when the new one has fewer matches or none.
    for (const Engine::Ref<UICharacterItem>& comparing : uiComparingEquipments) {
        if (comparing)
            comparing->Hide();
    }
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    if (!IsOwningCharacter() || !playing)
        return;
    using ui_character_item_details_cpp::IsOtherWornEntry;
    // The type needs its namespace, because inside the class the plain name finds the accessor
    // method.
    const Korvane::CharacterItem shown = CharacterItem();
    // Next free comparison view, shared by all the blocks below so that their results line up
    // without gaps.
    int k = 0;
    const EquipWeapons weapons = playing->EquipWeapons();
    // Checks the right hand before the left with the same test. A weapon held in each hand fills
    // two views. The counter advances only when a hand matches.
    const auto compareHands = [&](auto holds) {
        if (IsOtherWornEntry(weapons.rightHand, shown) && holds(weapons.rightHand))
            SetupAndShowUIComparingEquipment(k++, weapons.rightHand, Korvane::InventoryType::EquipWeaponRight, 0);
        if (IsOtherWornEntry(weapons.leftHand, shown) && holds(weapons.leftHand))
            SetupAndShowUIComparingEquipment(k++, weapons.leftHand, Korvane::InventoryType::EquipWeaponLeft, 0);
    };
    if (WeaponItem())
        compareHands([](const Korvane::CharacterItem& worn) { return static_cast<bool>(worn.GetWeaponItem()); });
    // Either hand can hold the shield, so both are examined, as for weapons.
    if (ShieldItem())
        compareHands([](const Korvane::CharacterItem& worn) { return static_cast<bool>(worn.GetShieldItem()); });
    if (const Engine::Ref<IArmorItem> armor = ArmorItem()) {
        const auto& equipItems = playing->EquipItems();
        for (int i = 0; i < equipItems.Count(); ++i) {
            const Korvane::CharacterItem worn = equipItems.Get(i);
            if (!IsOtherWornEntry(worn, shown))
                continue;
            const Engine::Ref<IArmorItem> wornArmor = worn.GetArmorItem();
            // Armour is compared only with the same armour type. Several worn pieces of that type
            // each get a view, and i keeps the piece's real position in the worn list even though
            // other entries were skipped.
            if (wornArmor && wornArmor->ArmorType() == armor->ArmorType())
                SetupAndShowUIComparingEquipment(k++, worn, Korvane::InventoryType::EquipItems, i);
        }
    }
}

// Ignores an index beyond the configured views, so the caller can count on without checking. With
// two views and three matches, indexes 0 and 1 are shown and 2 is dropped.
void UICharacterItem::SetupAndShowUIComparingEquipment(int index, const Korvane::CharacterItem& characterItem,
                                                       Korvane::InventoryType inventoryType, int32_t indexOfData)
{
    if (index < 0 || index >= static_cast<int>(uiComparingEquipments.size()))
        return;
    const Engine::Ref<UICharacterItem>& view = uiComparingEquipments[static_cast<size_t>(index)];
    if (!view)
        return;
    view->Setup(UICharacterItemData(characterItem, inventoryType), GameInstance::PlayingCharacter(), indexOfData);
    view->Show();
}

// Also guards the dismantle clicks. The filter is given the whole record, and a missing game
// instance or item counts as not dismantlable.
bool UICharacterItem::IsDismantlable() const
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && Item() && instance->dismantleFilter.Filter(CharacterItem());
}

// Every hook receives the same isInit, so a first run brings all eight flags and their listeners
// into line at once.
void UICharacterItem::RunVisibilityHooks(bool isInit)
{
    UpdateShopUIVisibility(isInit);
    UpdateRefineItemUIVisibility(isInit);
    UpdateDismantleItemUIVisibility(isInit);
    UpdateRepairItemUIVisibility(isInit);
    UpdateEnhanceSocketUIVisibility(isInit);
    UpdateStorageUIVisibility(isInit);
    UpdateDealingState(isInit);
    UpdateStartVendingUIVisibility(isInit);
}

// Selling applies to carried items only, so the event stays off for worn or stored entries even
// while the shop is open.
void UICharacterItem::UpdateShopUIVisibility(bool isInit)
{
    const IItemUIVisibilityManager* screens = ui_character_item_details_cpp::Screens(IsOwningCharacter());
    ui_character_item_details_cpp::ApplyHook(
        screens && screens->IsShopDialogVisible() && InventoryType() == Korvane::InventoryType::NonEquipItems, isInit,
        _isSellItemDialogAppeared, onNpcSellItemDialogAppear, onNpcSellItemDialogDisappear);
}

// Covers worn equipment as well as carried, and leaves out just StorageItems, which is why it
// tests for that type instead of requiring NonEquipItems.
void UICharacterItem::UpdateRefineItemUIVisibility(bool isInit)
{
    const IItemUIVisibilityManager* screens = ui_character_item_details_cpp::Screens(IsOwningCharacter());
    ui_character_item_details_cpp::ApplyHook(screens && screens->IsRefineItemDialogVisible() && EquipmentItem() &&
                                                 InventoryType() != Korvane::InventoryType::StorageItems,
                                             isInit, _isRefineItemDialogAppeared, onRefineItemDialogAppear,
                                             onRefineItemDialogDisappear);
}

// Narrower than refining: the item must pass the dismantle filter and be carried. The visibility
// test comes first, so the filter isn't run while the dialog is closed.
void UICharacterItem::UpdateDismantleItemUIVisibility(bool isInit)
{
    const IItemUIVisibilityManager* screens = ui_character_item_details_cpp::Screens(IsOwningCharacter());
    ui_character_item_details_cpp::ApplyHook(screens && screens->IsDismantleItemDialogVisible() && IsDismantlable() &&
                                                 InventoryType() == Korvane::InventoryType::NonEquipItems,
                                             isInit, _isDismantleItemDialogAppeared, onDismantleItemDialogAppear,
                                             onDismantleItemDialogDisappear);
}

void UICharacterItem::UpdateRepairItemUIVisibility(bool isInit)
{
    const IItemUIVisibilityManager* screens = ui_character_item_details_cpp::Screens(IsOwningCharacter());
    ui_character_item_details_cpp::ApplyHook(screens && screens->IsRepairItemDialogVisible() && EquipmentItem() &&
                                                 InventoryType() != Korvane::InventoryType::StorageItems,
                                             isInit, _isRepairItemDialogAppeared, onRepairItemDialogAppear,
                                             onRepairItemDialogDisappear);
}

void UICharacterItem::UpdateEnhanceSocketUIVisibility(bool isInit)
{
    const IItemUIVisibilityManager* screens = ui_character_item_details_cpp::Screens(IsOwningCharacter());
    ui_character_item_details_cpp::ApplyHook(screens && screens->IsEnhanceSocketItemDialogVisible() &&
                                                 EquipmentItem() &&
                                                 InventoryType() != Korvane::InventoryType::StorageItems,
                                             isInit, _isEnhanceSocketItemDialogAppeared,
                                             onEnhanceSocketItemDialogAppear, onEnhanceSocketItemDialogDisappear);
}

void UICharacterItem::UpdateStorageUIVisibility(bool isInit)
{
    const IItemUIVisibilityManager* screens = ui_character_item_details_cpp::Screens(IsOwningCharacter());
    ui_character_item_details_cpp::ApplyHook(
        screens && screens->IsStorageDialogVisible() && InventoryType() == Korvane::InventoryType::NonEquipItems,
        isInit, _isStorageDialogAppeared, onStorageDialogAppear, onStorageDialogDisappear);
}

// Depends on the dealing state as well as on the dialog being visible, so an open dealing dialog
// alone isn't enough to enter it.
void UICharacterItem::UpdateDealingState(bool isInit)
{
    const IItemUIVisibilityManager* screens = ui_character_item_details_cpp::Screens(IsOwningCharacter());
    ui_character_item_details_cpp::ApplyHook(screens && screens->IsDealingDialogVisibleWithDealingState() &&
                                                 InventoryType() == Korvane::InventoryType::NonEquipItems,
                                             isInit, _isDealingStateEntered, onEnterDealingState, onExitDealingState);
}

void UICharacterItem::UpdateStartVendingUIVisibility(bool isInit)
{
    const IItemUIVisibilityManager* screens = ui_character_item_details_cpp::Screens(IsOwningCharacter());
    ui_character_item_details_cpp::ApplyHook(
        screens && screens->IsStartVendingDialogVisible() && InventoryType() == Korvane::InventoryType::NonEquipItems,
        isInit, _isStartVendingDialogAppeared, onStartVendingDialogAppear, onStartVendingDialogDisappear);
}

}  // namespace Korvane
