/*
 * Turns a drop on an interface target into the matching click action of the dragged item view.
 * Each OnDrop first runs BeginDrop, which checks the rectangle, the dragged object and its handler
 * and marks the drag as taken, and then picks the action by the place the item came from. A source
 * the target does not serve ends there: the drag is marked, yet no action runs. The targets change
 * no item themselves; they leave that to the dragged view.
 */
#include "client/ui/items/item_drop_handlers.h"

#include "client/ui/framework/ui_drag_handler.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_drag_handler.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "game/character/storage_ids.h"
#include "game/instance/game_instance.h"
#include "game/rules/guild_data.h"

DESCRIBE(Korvane::BaseItemDropHandler, Engine::Component);
DESCRIBE(Korvane::DropItemDropHandler, Korvane::BaseItemDropHandler);
DESCRIBE(Korvane::NonEquipDropHandler, Korvane::BaseItemDropHandler);
DESCRIBE(Korvane::UIDealingItemDropHandler, Korvane::BaseItemDropHandler);
DESCRIBE(Korvane::UIRefineItemDropHandler, Korvane::BaseItemDropHandler);
DESCRIBE(Korvane::UISellItemDropHandler, Korvane::BaseItemDropHandler);
DESCRIBE(Korvane::UIStartVendingDropHandler, Korvane::BaseItemDropHandler);
DESCRIBE(Korvane::UIStorageDropHandler, Korvane::BaseItemDropHandler, FIELDS(storageType));

namespace Korvane {

namespace item_drop_handlers_cpp {

using Location = UICharacterItemDragHandler::SourceLocation;

// Shared by the deal, refine, sell and storage targets. Entries from storage, vending or another
// source are refused.
bool IsInventoryOrEquipped(Location location)
{
    return location == Location::NonEquipItems || location == Location::EquipItems;
}

}  // namespace item_drop_handlers_cpp

const Engine::Ref<Engine::RectTransform>& BaseItemDropHandler::DropRect()
{
    // The flag, not the reference, tells whether the lookup has run. A failed lookup is remembered
    // as well, so each later drop on an object without a rectangle ends at once in BeginDrop.
    if (!_cachedDropRect) {
        _dropRect = GetComponent<Engine::RectTransform>();
        _cachedDropRect = true;
    }
    return _dropRect;
}

Engine::Ref<UICharacterItemDragHandler> BaseItemDropHandler::BeginDrop(Engine::PointerEventData& eventData, bool mark)
{
    const Engine::Ref<Engine::RectTransform>& rect = DropRect();
    if (!rect || !rect->ContainsScreenPoint(eventData.position))
        return {};
    if (!eventData.pointerDrag)
        return {};
    const Engine::Ref<UIDragHandler> dragHandler = eventData.pointerDrag->GetComponent<UIDragHandler>();
    if (!dragHandler || !dragHandler->CanDrop())
        return {};
    // Sits after the checks, so a drop outside the rectangle or a drag that cannot drop stays
    // unmarked, and before the cast, so the mark does not depend on the kind of thing dragged.
    if (mark)
        dragHandler->SetIsDropped(true);
    return dragHandler.As<UICharacterItemDragHandler>();
}

void DropItemDropHandler::OnDrop(Engine::PointerEventData& eventData)
{
    const Engine::Ref<UICharacterItemDragHandler> dragged = BeginDrop(eventData, true);
    // An equipped item is not dropped from here; it has to be in the inventory first.
    if (dragged && dragged->Location() == item_drop_handlers_cpp::Location::NonEquipItems)
        dragged->UIItem()->OnClickDrop();
}

void NonEquipDropHandler::OnDrop(Engine::PointerEventData& eventData)
{
    using Location = item_drop_handlers_cpp::Location;
    const Engine::Ref<UICharacterItemDragHandler> dragged = BeginDrop(eventData, true);
    if (!dragged)
        return;
    switch (dragged->Location()) {
        case Location::EquipItems:
            dragged->UIItem()->OnClickUnEquip();
            break;
        case Location::StorageItems:
            dragged->UIItem()->OnClickMoveFromStorage();
            break;
        case Location::Vending:
            dragged->UIItem()->OnClickBuyVendingItem();
            break;
        // Reached, for example, by an item already in the inventory: it stays where it is, though
        // BeginDrop has marked the drag.
        default:
            break;
    }
}

void UIDealingItemDropHandler::OnDrop(Engine::PointerEventData& eventData)
{
    const Engine::Ref<UICharacterItemDragHandler> dragged = BeginDrop(eventData, true);
    if (dragged && item_drop_handlers_cpp::IsInventoryOrEquipped(dragged->Location()))
        dragged->UIItem()->OnClickSetDealingItem();
}

void UIRefineItemDropHandler::OnDrop(Engine::PointerEventData& eventData)
{
    const Engine::Ref<UICharacterItemDragHandler> dragged = BeginDrop(eventData, true);
    if (dragged && item_drop_handlers_cpp::IsInventoryOrEquipped(dragged->Location()))
        dragged->UIItem()->OnClickSetRefineItem();
}

void UISellItemDropHandler::OnDrop(Engine::PointerEventData& eventData)
{
    const Engine::Ref<UICharacterItemDragHandler> dragged = BeginDrop(eventData, true);
    if (dragged && item_drop_handlers_cpp::IsInventoryOrEquipped(dragged->Location()))
        dragged->UIItem()->OnClickSell();
}

void UIStartVendingDropHandler::OnDrop(Engine::PointerEventData& eventData)
{
    const Engine::Ref<UICharacterItemDragHandler> dragged = BeginDrop(eventData, true);
    if (dragged && dragged->Location() == item_drop_handlers_cpp::Location::NonEquipItems)
        dragged->UIItem()->OnClickAddVendingItem();
}

void UIStorageDropHandler::OnDrop(Engine::PointerEventData& eventData)
{
    const Engine::Ref<UICharacterItemDragHandler> dragged = BeginDrop(eventData, true);
    // Tested before the owner is worked out, so an item dragged out of storage onto a storage
    // target causes no move.
    if (!dragged || !item_drop_handlers_cpp::IsInventoryOrEquipped(dragged->Location()))
        return;
    UICharacterItem& item = *dragged->UIItem();
    const std::string userId = GameInstance::UserId().value_or(std::string());
    switch (storageType) {
        case StorageType::Player:
        case StorageType::Protected:
            item.OnClickMoveToStorage(storageType, userId, -1);
            break;
        case StorageType::Guild: {
            // A guild with id 12 gives the owner "12". The null test yields "0" without a guild
            // instead of reading through an empty pointer.
            const std::shared_ptr<GuildData>& guild = GameInstance::JoinedGuild();
            item.OnClickMoveToStorage(StorageType::Guild, std::to_string(guild ? guild->id : 0), -1);
            break;
        }
        default:
            // This overload gets neither a storage type nor an owner from the target.
            item.OnClickMoveToStorage();
            break;
    }
}

}  // namespace Korvane
