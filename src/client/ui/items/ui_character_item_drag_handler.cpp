/*
 * Holds one item or hotkey entry as the source of a drag and decides what happens when no drop
 * target takes it. A setup call stores where the entry lies together with its view; CanDrag judges
 * that pair, and OnEndDrag uses the same location to pick the fallback action. Setup has to come
 * first, because the initial state is NonEquipItems with a null view, which cannot be dragged. A
 * scroll, an accepted drop or requireDropArea each end the drag without a fallback.
 */
#include "client/ui/items/ui_character_item_drag_handler.h"

#include "client/control/input/mobile_input_area.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "client/ui/items/ui_character_item.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/inventory_type.h"

DESCRIBE(Korvane::UICharacterItemDragHandler, Korvane::UIDragHandler,
         FIELDS(requireDropArea, enableDropItemAction, enableUnequipItemAction, enableMoveFromStorageAction,
                enablePickupFromContainerAction, enableUnassignHotkeyAction, enableBuyVendingItem));

namespace Korvane {

namespace ui_character_item_drag_handler_cpp {

/// The pointer was over a UI element at the release (the dragged element is blind to hits then).
bool IsOverUI(const Engine::PointerEventData& eventData)
{
    return static_cast<bool>(eventData.pointerCurrentRaycast.object);
}

bool SelectedIsMobileInputArea()
{
    const Engine::Ref<Engine::EventSystem> system = Engine::EventSystem::Current();
    if (!system)
        return false;
    const Engine::Ref<Engine::SceneObject> selected = system->CurrentSelectedGameObject();
    return selected && selected->GetComponent<IMobileInputArea>();
}

}  // namespace ui_character_item_drag_handler_cpp

const Engine::Ref<UICharacterItem>& UICharacterItemDragHandler::CacheUI()
{
    // The flag, not the reference, marks the lookup as done, so an object without a
    // UICharacterItem is searched once and keeps giving null.
    if (!_cachedUI) {
        _cacheUI = GetComponent<UICharacterItem>();
        _cachedUI = true;
    }
    return _cacheUI;
}

void UICharacterItemDragHandler::Setup(SourceLocation location, const Engine::Ref<UICharacterItem>& ui)
{
    _location = location;
    _uiItem = ui;
}

void UICharacterItemDragHandler::SetupForHotkey(const Engine::Ref<UICharacterHotkey>& uiCharacterHotkey)
{
    // Only the location and the hotkey change here. A view stored by an earlier setup stays in
    // `_uiItem`, so read the location first to know which reference applies.
    _location = SourceLocation::Hotkey;
    _uiHotkey = uiCharacterHotkey;
}

void UICharacterItemDragHandler::SetupFor(InventoryType inventoryType, const Engine::Ref<UICharacterItem>& ui)
{
    switch (inventoryType) {
        case InventoryType::NonEquipItems:
            SetupForNonEquipItems(ui);
            break;
        // Armor and both weapon hands share one location. The exact slot is still readable from
        // the item view's own InventoryType and EquipSlotIndex.
        case InventoryType::EquipItems:
        case InventoryType::EquipWeaponRight:
        case InventoryType::EquipWeaponLeft:
            SetupForEquipItems(ui);
            break;
        case InventoryType::StorageItems:
            SetupForStorageItems(ui);
            break;
        case InventoryType::ItemsContainer:
            SetupForItemsContainer(ui);
            break;
        case InventoryType::Vending:
            SetupForVending(ui);
            break;
        // Any other type gets a location that CanDrag rejects, so its entries cannot be dragged.
        default:
            SetupForUnknow(ui);
            break;
    }
}

bool UICharacterItemDragHandler::CanDrag() const
{
    switch (_location) {
        case SourceLocation::NonEquipItems:
        case SourceLocation::EquipItems:
        case SourceLocation::StorageItems:
        case SourceLocation::ItemsContainer:
        case SourceLocation::Vending:
            // The null test must stay first, as the other two read through the view. A negative
            // index or an empty slot stops the drag; index 0 is a valid entry.
            return _uiItem && _uiItem->IndexOfData() >= 0 &&
                   !CharacterRelatesDataExtensions::IsEmptySlot(_uiItem->CharacterItem());
        case SourceLocation::Hotkey:
            return static_cast<bool>(_uiHotkey);
        default:
            return false;
    }
}

void UICharacterItemDragHandler::Start()
{
    // The whole view moves, not only the part that carries the handler.
    if (const Engine::Ref<UICharacterItem>& view = CacheUI())
        if (const Engine::Ref<Engine::SceneObject>& viewRoot = view->CacheRoot())
            rootTransform = Engine::Ref<Engine::Transform>(viewRoot->GetTransform());
    // The root is set before the base start-up runs, so the base already finds it in place.
    UIDragHandler::Start();
}

void UICharacterItemDragHandler::OnEndDrag(Engine::PointerEventData& eventData)
{
    namespace detail = ui_character_item_drag_handler_cpp;
    // Sampled before the base call, so the test below sees the state of the drag itself, whatever
    // the base call does to it.
    const bool wasScrolling = IsScrolling();
    UIDragHandler::OnEndDrag(eventData);
    // CanDrag is asked again because the entry can have changed during the drag. It also
    // guarantees a non-null `_uiItem` for the item cases below, which use it untested.
    if (wasScrolling || IsDropped() || !CanDrag() || requireDropArea)
        return;
    switch (_location) {
        case SourceLocation::NonEquipItems:
            // Dropping on the ground needs a release away from the UI. A selected mobile input
            // area counts as away too, even if the raycast hit something.
            if (enableDropItemAction && (!detail::IsOverUI(eventData) || detail::SelectedIsMobileInputArea()))
                _uiItem->OnClickDrop();
            break;
        case SourceLocation::EquipItems:
            // Here the pointer test is the other way round: a release over the UI takes the item
            // off, while a release outside it leaves the item worn.
            if (enableUnequipItemAction && detail::IsOverUI(eventData))
                _uiItem->OnClickUnEquip();
            break;
        case SourceLocation::StorageItems:
            if (enableMoveFromStorageAction)
                _uiItem->OnClickMoveFromStorage();
            break;
        case SourceLocation::ItemsContainer:
            if (enablePickupFromContainerAction)
                _uiItem->OnClickPickUpFromContainer();
            break;
        case SourceLocation::Hotkey:
            if (enableUnassignHotkeyAction && _uiHotkey)
                if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
                    entity->UnAssignHotkey(_uiHotkey->hotkeyId());
            break;
        case SourceLocation::Vending:
            if (enableBuyVendingItem)
                _uiItem->OnClickBuyVendingItem();
            break;
        default:
            break;
    }
}

void UICharacterItemDragHandler::OnDestroy()
{
    UIDragHandler::OnDestroy();
    _uiItem = nullptr;
    _uiHotkey = nullptr;
    // The lookup flag is not reset, so once a lookup was made, a later CacheUI call returns null
    // instead of searching again.
    _cacheUI = nullptr;
}

}  // namespace Korvane
