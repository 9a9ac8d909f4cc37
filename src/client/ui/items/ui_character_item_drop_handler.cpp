/*
 * Turns an item dropped on a slot into an inventory or storage request. OnDrop takes the drag
 * handler from the event and branches on where the entry came from; the general handler then
 * branches again on the type of its own slot. Both handlers equip bag items through
 * ItemDropRules::EquipInto, so the fit rules are the same. The views are not changed here: a
 * request goes out with a response callback, or an OnClick method of the dragged view is called.
 * `uiCharacterItem` is the target slot, and without it a drop is only logged.
 */
#include "client/ui/items/item_drop_handlers.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_drag_handler.h"
#include "client/ui/items/ui_storage_items.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "game/character/item_extensions.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"
#include "game/network/client_inventory_handlers_extensions.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"
#include "game/network/records/storage_request_records.h"

DESCRIBE(Korvane::UIEquipItemSlotDropHandler, Korvane::BaseItemDropHandler, FIELDS(uiCharacterItem));
DESCRIBE(Korvane::UICharacterItemDropHandler, Korvane::BaseItemDropHandler,
         FIELDS(uiCharacterItem, doNotUnEquipItem, doNotSwapOrMergeItem, doNotEquipItem, doNotMoveToStorage,
                doNotMoveFromStorage, doNotSwapOrMergeStorageItem, doNotSwapOrMergeWithStorageItem,
                doNotSwapOrMergeWithInventoryItem));

namespace Korvane {

namespace ui_character_item_drop_handler_cpp {

using Location = UICharacterItemDragHandler::SourceLocation;
constexpr std::string_view LogTag = "UICharacterItemDropHandler";

// Tells whether the dragged item may go into the target's kind of slot. A dragged view without an
// item fits no armor or weapon slot, because the null references fail the tests.
bool Fits(const UICharacterItem& target, const UICharacterItem& dragged)
{
    const Engine::Ref<BaseItem> item = dragged.Item();
    switch (target.InventoryType()) {
        case InventoryType::EquipItems: {
            const Engine::Ref<IArmorItem> armor = dragged.ArmorItem();
            // Being armor is not enough: the item's equip position must equal the slot's, so a
            // piece for another position is refused.
            return armor && ItemExtensions::GetEquipPosition(armor.Get()) == target.EquipPosition();
        }
        case InventoryType::EquipWeaponRight:
        case InventoryType::EquipWeaponLeft:
            // Both hands take a weapon or a shield, and no test of the hand is made here. The hand
            // travels in the request instead.
            return item && (ItemExtensions::IsWeapon(item.Get()) || ItemExtensions::IsShield(item.Get()));
        // Other slot types have no fit rule. EquipInto still sends nothing for them, since its own
        // switch has no case for them.
        default:
            return true;
    }
}

bool IsEquipType(InventoryType type)
{
    return type == InventoryType::EquipItems || type == InventoryType::EquipWeaponRight ||
           type == InventoryType::EquipWeaponLeft;
}

}  // namespace ui_character_item_drop_handler_cpp

// Checks in order that the target is an equip slot, that the item fits, and that the handlers
// exist. Only a misfit is reported to the player; the other two end silently.
void ItemDropRules::EquipInto(const UICharacterItem& target, const UICharacterItem& draggedItemUI)
{
    namespace detail = ui_character_item_drop_handler_cpp;
    if (!target.IsSetupAsEquipSlot())
        return;
    if (!detail::Fits(target, draggedItemUI)) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_CANNOT_EQUIP);
        return;
    }
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (!handlers)
        return;
    switch (target.InventoryType()) {
        case InventoryType::EquipItems: {
            RequestEquipArmorMessage request;
            // Bag entry 7 dropped on an armor slot with slot index 1 sends nonEquipIndex 7 and
            // equipSlotIndex 1.
            request.nonEquipIndex = draggedItemUI.IndexOfData();
            request.equipSlotIndex = target.EquipSlotIndex();
            handlers->RequestEquipArmor(request, ClientInventoryActions::ResponseEquipArmor);
            break;
        }
        case InventoryType::EquipWeaponRight:
        case InventoryType::EquipWeaponLeft: {
            RequestEquipWeaponMessage request;
            request.nonEquipIndex = draggedItemUI.IndexOfData();
            // For weapons the slot index is the weapon set, and the hand comes from the slot's
            // type. A left-hand slot with index 1 gives set 1 with isLeftHand true.
            request.equipWeaponSet = target.EquipSlotIndex();
            request.isLeftHand = target.InventoryType() == InventoryType::EquipWeaponLeft;
            handlers->RequestEquipWeapon(request, ClientInventoryActions::ResponseEquipWeapon);
            break;
        }
        default:
            break;
    }
}

void UIEquipItemSlotDropHandler::Start()
{
    // A view assigned beforehand wins; the lookup on the own object only fills a gap.
    if (!uiCharacterItem)
        uiCharacterItem = GetComponent<UICharacterItem>();
}

void UIEquipItemSlotDropHandler::OnDrop(Engine::PointerEventData& eventData)
{
    using Location = ui_character_item_drop_handler_cpp::Location;
    if (!uiCharacterItem) {
        Engine::Log::Warning("UIEquipItemSlotDropHandler", "[UIEquipItemSlotDropHandler] `uicharacterItem` is empty");
        return;
    }
    const Engine::Ref<UICharacterItemDragHandler> dragged = BeginDrop(eventData, true);
    if (!dragged)
        return;
    // Storage and bag entries are the two sources taken here; a worn item dropped on the slot
    // causes no request. A storage item goes to the slot in one call that carries the slot's type
    // and indexes, and it does not pass through the Fits test.
    if (dragged->Location() == Location::StorageItems)
        dragged->UIItem()->OnClickMoveFromStorage(uiCharacterItem->InventoryType(), uiCharacterItem->EquipSlotIndex(),
                                                  uiCharacterItem->IndexOfData());
    else if (dragged->Location() == Location::NonEquipItems)
        EquipItem(dragged->UIItem());
}

void UIEquipItemSlotDropHandler::EquipItem(const Engine::Ref<UICharacterItem>& draggedItemUI)
{
    if (uiCharacterItem && draggedItemUI)
        ItemDropRules::EquipInto(*uiCharacterItem, *draggedItemUI);
}

void UICharacterItemDropHandler::Start()
{
    if (!uiCharacterItem)
        uiCharacterItem = GetComponent<UICharacterItem>();
}

void UICharacterItemDropHandler::OnDrop(Engine::PointerEventData& eventData)
{
    using Location = ui_character_item_drop_handler_cpp::Location;
    // This guards the whole drop: FindStoragePanel, MoveToStorage and EquipItem below use
    // `uiCharacterItem` without testing it, so they must be reached only through here.
    if (!uiCharacterItem) {
        Engine::Log::Warning(ui_character_item_drop_handler_cpp::LogTag,
                             "[UICharacterItemDropHandler] `uicharacterItem` is empty");
        return;
    }
    const Engine::Ref<UICharacterItemDragHandler> dragged = BeginDrop(eventData, false);
    // An item released on its own view has no other slot to go to, so no request is built.
    if (!dragged || dragged->UIItem() == uiCharacterItem)
        return;
    switch (dragged->Location()) {
        case Location::NonEquipItems:
            OnDropNonEquipItem(dragged);
            break;
        case Location::EquipItems:
            OnDropEquipItem(dragged);
            break;
        case Location::StorageItems:
            OnDropStorageItem(dragged);
            break;
        // Container, hotkey and vending entries get no request from this handler, and this switch
        // does not mark them as dropped.
        default:
            break;
    }
}

Engine::Ref<UIStorageItems> UICharacterItemDropHandler::FindStoragePanel() const
{
    // The search starts from the target slot, so with several storage panels a slot finds the one
    // it sits in. The scene-wide search serves a slot outside such a panel.
    if (Engine::Ref<UIStorageItems> panel = uiCharacterItem->GetComponentInParent<UIStorageItems>(true))
        return panel;
    return Engine::FindObjectOfType<UIStorageItems>();
}

void UICharacterItemDropHandler::MoveToStorage(const Engine::Ref<UICharacterItem>& draggedItemUI,
                                               const char* missingPanelError)
{
    const Engine::Ref<UIStorageItems> panel = FindStoragePanel();
    if (!panel) {
        Engine::Log::Error(ui_character_item_drop_handler_cpp::LogTag, "{}", missingPanelError);
        return;
    }
    // The panel names the storage, the target slot names the place in it. With
    // doNotSwapOrMergeWithStorageItem set, -1 replaces the slot's index, so a drop on slot 5 no
    // longer points at slot 5.
    draggedItemUI->OnClickMoveToStorage(panel->StorageType(), panel->StorageOwnerId(),
                                        doNotSwapOrMergeWithStorageItem ? -1 : uiCharacterItem->IndexOfData());
}

void UICharacterItemDropHandler::OnDropNonEquipItem(const Engine::Ref<UICharacterItemDragHandler>& dragged)
{
    // Marked before the options are read. A move that an option forbids therefore still counts as
    // dropped, and the drag handler's OnEndDrag does not go on to drop the item on the ground.
    dragged->SetIsDropped(true);
    const InventoryType targetType = uiCharacterItem->InventoryType();
    if (ui_character_item_drop_handler_cpp::IsEquipType(targetType)) {
        if (!doNotEquipItem)
            EquipItem(dragged->UIItem());
    } else if (targetType == InventoryType::StorageItems) {
        if (!doNotMoveToStorage)
            MoveToStorage(dragged->UIItem(), "Unable to drop non equip item, no opened storage items UI");
    } else if (targetType == InventoryType::NonEquipItems) {
        const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
        if (doNotSwapOrMergeItem || !handlers)
            return;
        RequestSwapOrMergeItemMessage request;
        // Both indexes are positions in the bag: dragging entry 3 onto entry 8 sends fromIndex 3
        // and toIndex 8.
        request.fromIndex = dragged->UIItem()->IndexOfData();
        request.toIndex = uiCharacterItem->IndexOfData();
        handlers->RequestSwapOrMergeItem(request, ClientInventoryActions::ResponseSwapOrMergeItem);
    }
}

void UICharacterItemDropHandler::OnDropEquipItem(const Engine::Ref<UICharacterItemDragHandler>& dragged)
{
    // Set even if an option below blocks the move, so that a refused drop does not end in the drag
    // handler's unequip action.
    dragged->SetIsDropped(true);
    const InventoryType targetType = uiCharacterItem->InventoryType();
    if (targetType == InventoryType::StorageItems) {
        if (!doNotMoveToStorage)
            MoveToStorage(dragged->UIItem(), "Unable to drop non equip item, no opened storage items UI");
    } else if (targetType == InventoryType::NonEquipItems) {
        const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
        if (doNotUnEquipItem || !handlers)
            return;
        const UICharacterItem& item = *dragged->UIItem();
        // The dragged view supplies the type, index and slot index of the worn item, and the last
        // index is the bag slot under the pointer. Armor and weapons are answered through
        // different callbacks, so both are passed.
        ClientInventoryHandlersExtensions::RequestUnEquipItem(
            *handlers, item.InventoryType(), item.IndexOfData(), item.EquipSlotIndex(), uiCharacterItem->IndexOfData(),
            ClientInventoryActions::ResponseUnEquipArmor, ClientInventoryActions::ResponseUnEquipWeapon);
    }
}

void UICharacterItemDropHandler::OnDropStorageItem(const Engine::Ref<UICharacterItemDragHandler>& dragged)
{
    dragged->SetIsDropped(true);
    const InventoryType targetType = uiCharacterItem->InventoryType();
    // Bag and equip slots share one call, as the target type and slot index tell them apart. With
    // doNotSwapOrMergeWithInventoryItem set, -1 is sent instead of the target's index.
    if (targetType == InventoryType::NonEquipItems || ui_character_item_drop_handler_cpp::IsEquipType(targetType)) {
        if (!doNotMoveFromStorage)
            dragged->UIItem()->OnClickMoveFromStorage(
                targetType, uiCharacterItem->EquipSlotIndex(),
                doNotSwapOrMergeWithInventoryItem ? -1 : uiCharacterItem->IndexOfData());
    } else if (targetType == InventoryType::StorageItems) {
        if (doNotSwapOrMergeStorageItem)
            return;
        // The request has room for one storage only, so the panel found from the target slot
        // stands for both the `from` and the `to` index.
        const Engine::Ref<UIStorageItems> panel = FindStoragePanel();
        if (!panel) {
            Engine::Log::Error(ui_character_item_drop_handler_cpp::LogTag,
                               "Unable to drop storage item, no opened storage items UI");
            return;
        }
        const Engine::Ref<IClientStorageHandlers>& handlers = GameInstance::ClientStorageHandlers();
        if (!handlers)
            return;
        RequestSwapOrMergeStorageItemMessage request;
        request.storageType = panel->StorageType();
        request.storageOwnerId = panel->StorageOwnerId();
        request.fromIndex = dragged->UIItem()->IndexOfData();
        request.toIndex = uiCharacterItem->IndexOfData();
        handlers->RequestSwapOrMergeStorageItem(request, ClientStorageActions::ResponseSwapOrMergeStorageItem);
    }
}

void UICharacterItemDropHandler::EquipItem(const Engine::Ref<UICharacterItem>& draggedItemUI)
{
    // Only the dragged view is tested, because OnDrop has already returned if the target is null.
    if (draggedItemUI)
        ItemDropRules::EquipInto(*uiCharacterItem, *draggedItemUI);
}

}  // namespace Korvane
