/*
 * Answers the clicks and dialog results of an item view by turning them into server requests,
 * entity commands or further dialogs. A click method checks ownership, inventory type or item kind
 * first, then asks for an amount where one is needed and ends in a confirm method that sends the
 * message. The record and its index live in the view and are read again when the confirm method
 * runs, so dialog callbacks carry the record's id and drop the answer if the view has moved on.
 * Missing handlers, dialogs, entities or panels end an action quietly.
 */
#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/ui_input_dialog.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_start_vending.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/number_format.h"
#include "engine/scene/find_objects.h"
#include "game/character/character_data.h"
#include "game/character/player_character_data.h"
#include "game/character/storage_ids.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_type_filter.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_dealing_component.h"
#include "game/entities/player/player_character_vending_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/client_inventory_handlers_extensions.h"
#include "game/network/client_response_actions.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/records/inventory_request_records.h"
#include "game/network/records/storage_request_records.h"
#include "game/world/items_container_entity.h"

#include <charconv>
#include <functional>
#include <limits>

namespace Korvane {

namespace ui_character_item_actions_cpp {

// Used where a dialog takes finished text. AskAmount takes key names instead and looks the text up
// itself.
std::string Text(UITextKeys key)
{
    return LanguageManager::GetText(KeyName(key));
}

Engine::Ref<GameInstance> Instance()
{
    return GameInstance::Singleton();
}

/// The entered amount as an int, when the whole text is one.
std::optional<int32_t> ParseAmount(const std::string& text)
{
    // The whole text must be consumed: "12" gives 12, while "12a" stops before the end and gives
    // nothing. Empty text, a leading space or plus sign, and a number too large for 32 bits such
    // as "3000000000" also give nothing. A minus sign is accepted, so "-5" gives -5 and callers
    // must handle the sign.
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end)
        return std::nullopt;
    return value;
}

}  // namespace ui_character_item_actions_cpp

// Compares ids rather than indexes, because a refilled view can hold a different record at the
// same index.
bool UICharacterItem::StillShows(const std::string& itemId) const
{
    return CharacterItem().id == itemId;
}

void UICharacterItem::DeselectSelected()
{
    if (selectionManager)
        selectionManager->DeselectSelectedUI();
}

// Common path for actions whose confirm step needs just an amount. The confirm step is a member
// function pointer, so it runs on this view and reads the index and inventory type at that moment,
// not at the click.
void UICharacterItem::AskAmount(std::string_view titleKey, std::string_view descriptionKey,
                                void (UICharacterItem::*confirm)(int32_t))
{
    const int32_t amount = CharacterItem().amount;
    // A single item leaves nothing to choose, so the confirm method runs at once, before this call
    // returns. An action that must ask even for one item can't rely on this method.
    if (amount == 1) {
        (this->*confirm)(1);
        return;
    }
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs)
        return;
    // The view may show another record by the time the player confirms: act only on the one asked about.
    const Engine::Ref<UICharacterItem> self = Engine::RefTo(*this);
    // Copied by value into the callback, since the view's record can be replaced while the dialog
    // is open. A stack of 20 opens the dialog with the numbers 1, 20 and 20.
    const std::string itemId = CharacterItem().id;
    dialogs->ShowInputDialog(LanguageManager::GetText(titleKey), LanguageManager::GetText(descriptionKey),
                             std::function<void(int32_t)>([self, itemId, confirm](int32_t entered) {
                                 // The view reference is tested before the id, because StillShows
                                 // would read through it. If either test fails, the answer is
                                 // dropped without a message.
                                 if (self && self->StillShows(itemId))
                                     (self.Get()->*confirm)(entered);
                             }),
                             1, amount, amount, std::string());
}

// Works only from NonEquipItems. The weapon set currently in use is passed along as the target for
// weapons, and both an armour and a weapon response are supplied because this method doesn't check
// which kind the item is.
void UICharacterItem::OnClickEquip()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (!IsOwningCharacter() || InventoryType() != Korvane::InventoryType::NonEquipItems || !playing || !handlers)
        return;
    DeselectSelected();
    ClientInventoryHandlersExtensions::RequestEquipItem(*handlers, *playing, IndexOfData(), playing->EquipWeaponSet(),
                                                        ClientInventoryActions::ResponseEquipArmor,
                                                        ClientInventoryActions::ResponseEquipWeapon);
}

// Counterpart of OnClickEquip with the inventory type test turned round. The slot index comes from
// the record itself, so the request names where the item is worn, not the weapon set in use.
void UICharacterItem::OnClickUnEquip()
{
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (!IsOwningCharacter() || InventoryType() == Korvane::InventoryType::NonEquipItems || !handlers)
        return;
    DeselectSelected();
    ClientInventoryHandlersExtensions::RequestUnEquipItem(
        *handlers, InventoryType(), IndexOfData(), CharacterItem().equipSlotIndex, -1,
        ClientInventoryActions::ResponseUnEquipArmor, ClientInventoryActions::ResponseUnEquipWeapon);
}

// Sends the inventory type together with the index, because the guard doesn't tie the item to one
// list and an index alone would be ambiguous. The selection is left as it is.
void UICharacterItem::OnClickRemoveAmmo()
{
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (!IsOwningCharacter() || !handlers)
        return;
    RequestRemoveAmmoFromItemMessage request;
    request.inventoryType = InventoryType();
    request.index = IndexOfData();
    handlers->RequestRemoveAmmoFromItem(request, ClientInventoryActions::ResponseRemoveAmmoFromItem);
}

// Goes through the playing entity, not the inventory handlers. The selection is cleared even when
// there is no entity to receive the command.
void UICharacterItem::OnClickUse()
{
    if (!IsOwningCharacter())
        return;
    DeselectSelected();
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
        entity->CallCmdUseItem(IndexOfData());
}

// The game's drop mode decides only which question the player sees. Both modes finish in
// OnDropAmountConfirmed and send the same command, so that command carries no sign of the mode.
void UICharacterItem::OnClickDrop()
{
    const Engine::Ref<GameInstance> instance = ui_character_item_actions_cpp::Instance();
    if (!IsOwningCharacter() || InventoryType() != Korvane::InventoryType::NonEquipItems ||
        !GameInstance::PlayingCharacterEntity() || !instance)
        return;
    switch (instance->playerDropItemMode) {
        // With this mode a single item is dropped straight away, because AskAmount confirms an
        // amount of 1 without a dialog.
        case PlayerDropItemMode::DropOnGround:
            AskAmount(KeyName(UITextKeys::UI_DROP_ITEM), KeyName(UITextKeys::UI_DROP_ITEM_DESCRIPTION),
                      &UICharacterItem::OnDropAmountConfirmed);
            break;
        case PlayerDropItemMode::DestroyItem:
            // AskAmount would run the confirm method at once for a single item and destroy it
            // without a question, so an amount of 1 gets a yes-or-no dialog here. A stack of 5
            // goes through the amount dialog, which already gives the player a chance to back out.
            if (CharacterItem().amount == 1) {
                const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
                if (!dialogs)
                    return;
                const Engine::Ref<UICharacterItem> self = Engine::RefTo(*this);
                const std::string itemId = CharacterItem().id;
                dialogs->ShowMessageDialog(ui_character_item_actions_cpp::Text(UITextKeys::UI_DESTROY_ITEM),
                                           ui_character_item_actions_cpp::Text(UITextKeys::UI_DESTROY_ITEM_DESCRIPTION),
                                           false, true, true, false, {}, [self, itemId]() {
                                               // Same rule as in AskAmount: the answer counts only
                                               // if the view still shows the record the question
                                               // was about.
                                               if (self && self->StillShows(itemId))
                                                   self->OnDropAmountConfirmed(1);
                                           });
            } else {
                AskAmount(KeyName(UITextKeys::UI_DESTROY_ITEM), KeyName(UITextKeys::UI_DESTROY_ITEM_DESCRIPTION),
                          &UICharacterItem::OnDropAmountConfirmed);
            }
            break;
    }
}

// The command carries an index and an amount but no inventory type, so it depends on OnClickDrop
// having let only NonEquipItems through.
void UICharacterItem::OnDropAmountConfirmed(int32_t amount)
{
    DeselectSelected();
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
        entity->CallCmdDropItem(IndexOfData(), amount);
}

// Doesn't use AskAmount, because the view may have a sell dialog of its own and because the dialog
// should open even for a single item. The callback repeats AskAmount's id check by hand.
void UICharacterItem::OnClickSell()
{
    if (!IsOwningCharacter() || InventoryType() != Korvane::InventoryType::NonEquipItems)
        return;
    const Engine::Ref<UICharacterItem> self = Engine::RefTo(*this);
    const std::string itemId = CharacterItem().id;
    std::function<void(int32_t)> confirm = [self, itemId](int32_t amount) {
        if (self && self->StillShows(itemId))
            self->OnSellAmountConfirmed(amount);
    };
    const std::string title = ui_character_item_actions_cpp::Text(UITextKeys::UI_SELL_ITEM);
    const std::string description = ui_character_item_actions_cpp::Text(UITextKeys::UI_SELL_ITEM_DESCRIPTION);
    // The view's own dialog takes precedence over the global one. The return matters: confirm has
    // been moved from by then and must not be handed to the second dialog. With neither dialog
    // present, nothing is sold.
    if (uiSellAmountInputDialog) {
        uiSellAmountInputDialog->Show(title, description, std::move(confirm), 1, std::nullopt, 1, std::string());
        return;
    }
    if (const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton())
        dialogs->ShowInputDialog(title, description, std::move(confirm), 1, std::nullopt, 1, std::string());
}

// Tests the amount itself, so zero or a negative number from a dialog sends no request. The
// selection is cleared before that test and therefore goes in either case.
void UICharacterItem::OnSellAmountConfirmed(int32_t amount)
{
    DeselectSelected();
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (amount <= 0 || !handlers)
        return;
    // The request has no inventory type field filled in here, so the index is meaningful only
    // because OnClickSell accepts NonEquipItems alone.
    RequestSellItemMessage request;
    request.index = IndexOfData();
    request.amount = amount;
    handlers->RequestSellItem(request, ClientInventoryActions::ResponseSellItem);
}

// Keeps the price label in step with the typed amount. "3" shows the price for three, while text
// that isn't a whole number, such as "3x" or an empty field, shows "0" instead of leaving an
// outdated price.
void UICharacterItem::OnSellAmountChanged(const std::string& text)
{
    if (!uiTextCalculatedSellPrice)
        return;
    const std::optional<int32_t> amount = ui_character_item_actions_cpp::ParseAmount(text);
    uiTextCalculatedSellPrice->SetText(amount ? FormattedLabel::N0(GetSellPrice(*amount)) : "0");
}

// The guard runs at the click, before the amount question. Whether a deal can take the item is
// tested only on confirmation, through the entity's Dealing component.
void UICharacterItem::OnClickSetDealingItem()
{
    if (!IsOwningCharacter() || InventoryType() != Korvane::InventoryType::NonEquipItems)
        return;
    AskAmount(KeyName(UITextKeys::UI_OFFER_ITEM), KeyName(UITextKeys::UI_OFFER_ITEM_DESCRIPTION),
              &UICharacterItem::OnSetDealingItemAmountConfirmed);
}

void UICharacterItem::OnSetDealingItemAmountConfirmed(int32_t amount)
{
    // Clears the selection first, so it is gone even if the entity or its Dealing component is
    // absent and no offer is sent. The offer names the item by id, unlike the drop command, which
    // uses the index.
    DeselectSelected();
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (entity && entity->Dealing)
        entity->Dealing->CallCmdSetDealingItem(CharacterItem().id, amount);
}

// Shortcut for a click that names no target: it takes the first entry of the opened storages and
// hands over to the overload with -1 as the storage index. Without an opened storage it does
// nothing.
void UICharacterItem::OnClickMoveToStorage()
{
    const auto& storages = GameInstance::OpenedStorages();
    if (storages.empty())
        return;
    const StorageId& storage = storages.begin()->second.first;
    OnClickMoveToStorage(storage.storageType, storage.storageOwnerId, -1);
}

// Accepts carried items and worn ones: armour slots and either weapon hand. Entries from a
// storage, a container or other lists are refused. AskAmount doesn't fit because its confirm step
// takes an amount only, while this one must also carry the chosen storage.
void UICharacterItem::OnClickMoveToStorage(Korvane::StorageType storageType, const std::string& storageOwnerId,
                                           int32_t storageItemIndex)
{
    const Korvane::InventoryType type = InventoryType();
    if (!IsOwningCharacter() ||
        (type != Korvane::InventoryType::NonEquipItems && type != Korvane::InventoryType::EquipItems &&
         type != Korvane::InventoryType::EquipWeaponRight && type != Korvane::InventoryType::EquipWeaponLeft))
        return;
    const int32_t amount = CharacterItem().amount;
    if (amount == 1) {
        OnClickMoveToStorageConfirmed(storageType, storageOwnerId, storageItemIndex, 1);
        return;
    }
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs)
        return;
    const Engine::Ref<UICharacterItem> self = Engine::RefTo(*this);
    const std::string itemId = CharacterItem().id;
    // The lambda captures by value, which copies the owner id string. The parameter is a reference
    // that can point into the opened storages, and these may have changed by the time the player
    // answers.
    dialogs->ShowInputDialog(
        ui_character_item_actions_cpp::Text(UITextKeys::UI_MOVE_ITEM_TO_STORAGE),
        ui_character_item_actions_cpp::Text(UITextKeys::UI_MOVE_ITEM_TO_STORAGE_DESCRIPTION),
        std::function<void(int32_t)>([self, itemId, storageType, storageOwnerId, storageItemIndex](int32_t entered) {
            if (self && self->StillShows(itemId))
                self->OnClickMoveToStorageConfirmed(storageType, storageOwnerId, storageItemIndex, entered);
        }),
        1, amount, amount, std::string());
}

// The target comes from the parameters and the source from the view. Index, inventory type and
// slot are read now, after the callback's id check, so they belong to the record as currently
// shown.
void UICharacterItem::OnClickMoveToStorageConfirmed(Korvane::StorageType storageType, const std::string& storageOwnerId,
                                                    int32_t storageItemIndex, int32_t amount)
{
    DeselectSelected();
    const Engine::Ref<IClientStorageHandlers>& handlers = GameInstance::ClientStorageHandlers();
    if (!handlers)
        return;
    RequestMoveItemToStorageMessage request;
    request.storageType = storageType;
    request.storageOwnerId = storageOwnerId;
    request.storageItemIndex = storageItemIndex;
    request.inventoryItemIndex = IndexOfData();
    request.inventoryItemAmount = amount;
    request.inventoryType = InventoryType();
    // One field serves both armour slots and weapon sets, and the inventory type in the same
    // request tells which meaning applies.
    request.equipSlotIndexOrWeaponSet = EquipSlotIndex();
    handlers->RequestMoveItemToStorage(request, ClientStorageActions::ResponseMoveItemToStorage);
}

// Default target for a click that names none: the carried items, with the character's current
// weapon set, or 0 when the view has no character, and -1 as the inventory index.
void UICharacterItem::OnClickMoveFromStorage()
{
    const std::shared_ptr<ICharacterData> character = Character();
    OnClickMoveFromStorage(Korvane::InventoryType::NonEquipItems, character ? character->EquipWeaponSet() : 0, -1);
}

// Reverse of OnClickMoveToStorage. Here the parameters describe the destination in the inventory,
// while the view's own entry must lie in StorageItems. The parameter inventoryType and the method
// InventoryType() are therefore different things: target and source.
void UICharacterItem::OnClickMoveFromStorage(Korvane::InventoryType inventoryType, uint8_t equipSlotIndex,
                                             int32_t inventoryItemIndex)
{
    if (!IsOwningCharacter() || InventoryType() != Korvane::InventoryType::StorageItems)
        return;
    const int32_t amount = CharacterItem().amount;
    if (amount == 1) {
        OnClickMoveFromStorageConfirmed(inventoryType, equipSlotIndex, inventoryItemIndex, 1);
        return;
    }
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs)
        return;
    const Engine::Ref<UICharacterItem> self = Engine::RefTo(*this);
    const std::string itemId = CharacterItem().id;
    dialogs->ShowInputDialog(ui_character_item_actions_cpp::Text(UITextKeys::UI_MOVE_ITEM_FROM_STORAGE),
                             ui_character_item_actions_cpp::Text(UITextKeys::UI_MOVE_ITEM_FROM_STORAGE_DESCRIPTION),
                             std::function<void(int32_t)>(
                                 [self, itemId, inventoryType, equipSlotIndex, inventoryItemIndex](int32_t entered) {
                                     if (self && self->StillShows(itemId))
                                         self->OnClickMoveFromStorageConfirmed(inventoryType, equipSlotIndex,
                                                                               inventoryItemIndex, entered);
                                 }),
                             1, amount, amount, std::string());
}

// Source and destination swap roles compared with moving into a storage: IndexOfData() now fills
// the storage index, and the passed index fills the inventory one. Exchanging the two would still
// compile, as both are int32_t.
void UICharacterItem::OnClickMoveFromStorageConfirmed(Korvane::InventoryType inventoryType, uint8_t equipSlotIndex,
                                                      int32_t inventoryItemIndex, int32_t amount)
{
    DeselectSelected();
    const Engine::Ref<IClientStorageHandlers>& handlers = GameInstance::ClientStorageHandlers();
    if (!handlers)
        return;
    RequestMoveItemFromStorageMessage request;
    request.storageType = StorageType();
    request.storageOwnerId = StorageOwnerId();
    request.storageItemIndex = IndexOfData();
    request.storageItemAmount = amount;
    request.inventoryItemIndex = inventoryItemIndex;
    request.inventoryType = inventoryType;
    request.equipSlotIndexOrWeaponSet = equipSlotIndex;
    handlers->RequestMoveItemFromStorage(request, ClientStorageActions::ResponseMoveItemFromStorage);
}

// Taking a whole stack or part of it uses the common amount question, so a single item is picked
// up on the click.
void UICharacterItem::OnClickPickUpFromContainer()
{
    if (!IsOwningCharacter() || InventoryType() != Korvane::InventoryType::ItemsContainer)
        return;
    AskAmount(KeyName(UITextKeys::UI_MOVE_ITEM_FROM_ITEMS_CONTAINER),
              KeyName(UITextKeys::UI_MOVE_ITEM_FROM_ITEMS_CONTAINER_DESCRIPTION),
              &UICharacterItem::OnClickPickUpFromContainerConfirmed);
}

// The open container is looked up on confirmation, not at the click. If it has been closed in the
// meantime, or the playing entity is gone, no command is sent.
void UICharacterItem::OnClickPickUpFromContainerConfirmed(int32_t amount)
{
    DeselectSelected();
    const Engine::Ref<IItemsContainerUIVisibilityManager>& containers =
        GameInstance::ItemsContainerUIVisibilityManager();
    const Engine::Ref<ItemsContainerEntity> container = containers ? containers->ItemsContainerEntity() : nullptr;
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (entity && container)
        entity->CallCmdPickupItemFromContainer(container->GetObjectId(), IndexOfData(), amount);
}

// Only hands the entry to the refine dialog, and OnClickRefineItem sends the actual request. The
// inventory type goes with the index because worn equipment can be refined as well as carried
// equipment.
void UICharacterItem::OnClickSetRefineItem()
{
    if (!IsOwningCharacter() || !EquipmentItem())
        return;
    if (const Engine::Ref<IItemUIVisibilityManager>& screens = GameInstance::ItemUIVisibilityManager())
        screens->ShowRefineItemDialog(InventoryType(), IndexOfData());
    DeselectSelected();
}

// Refines directly from the item view without the dialog, so it is additionally gated by the game
// setting canRefineItemByPlayer. The selection stays, which leaves the item in view for the
// result.
void UICharacterItem::OnClickRefineItem()
{
    const Engine::Ref<GameInstance> instance = ui_character_item_actions_cpp::Instance();
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (!instance || !instance->canRefineItemByPlayer || !IsOwningCharacter() || !EquipmentItem() || !handlers)
        return;
    RequestRefineItemMessage request;
    request.inventoryType = InventoryType();
    request.index = IndexOfData();
    handlers->RequestRefineItem(request, ClientInventoryActions::ResponseRefineItem);
}

// Stricter than the refine counterpart: the item must be in NonEquipItems and pass the dismantle
// filter, so worn gear has to be taken off first.
void UICharacterItem::OnClickSetDismantleItem()
{
    if (!IsOwningCharacter() || InventoryType() != Korvane::InventoryType::NonEquipItems || !IsDismantlable())
        return;
    if (const Engine::Ref<IItemUIVisibilityManager>& screens = GameInstance::ItemUIVisibilityManager())
        screens->ShowDismantleItemDialog(InventoryType(), IndexOfData());
    DeselectSelected();
}

// Direct route without the dismantle dialog, allowed only when canDismantleItemByPlayer is set.
// Stacks ask for an amount, but a single item is dismantled on the click.
void UICharacterItem::OnClickDismantleItem()
{
    const Engine::Ref<GameInstance> instance = ui_character_item_actions_cpp::Instance();
    if (!instance || !instance->canDismantleItemByPlayer || !IsOwningCharacter() ||
        InventoryType() != Korvane::InventoryType::NonEquipItems || !IsDismantlable())
        return;
    AskAmount(KeyName(UITextKeys::UI_DISMANTLE_ITEM), KeyName(UITextKeys::UI_DISMANTLE_ITEM_DESCRIPTION),
              &UICharacterItem::OnDismantleItemAmountConfirmed);
}

void UICharacterItem::OnDismantleItemAmountConfirmed(int32_t amount)
{
    DeselectSelected();
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (!handlers)
        return;
    // Index and amount are enough here, as both the setting and the NonEquipItems restriction were
    // checked before the amount was asked for.
    RequestDismantleItemMessage request;
    request.index = IndexOfData();
    request.amount = amount;
    handlers->RequestDismantleItem(request, ClientInventoryActions::ResponseDismantleItem);
}

// Follows the pattern of OnClickSetRefineItem: pass the entry to the dialog, then clear the
// selection, which happens even if no visibility manager is installed.
void UICharacterItem::OnClickSetRepairItem()
{
    if (!IsOwningCharacter() || !EquipmentItem())
        return;
    if (const Engine::Ref<IItemUIVisibilityManager>& screens = GameInstance::ItemUIVisibilityManager())
        screens->ShowRepairItemDialog(InventoryType(), IndexOfData());
    DeselectSelected();
}

// Direct repair, gated by canRepairItemByPlayer. Repair applies to the whole entry, so no amount
// is asked for or sent.
void UICharacterItem::OnClickRepairItem()
{
    const Engine::Ref<GameInstance> instance = ui_character_item_actions_cpp::Instance();
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (!instance || !instance->canRepairItemByPlayer || !IsOwningCharacter() || !EquipmentItem() || !handlers)
        return;
    RequestRepairItemMessage request;
    request.inventoryType = InventoryType();
    request.index = IndexOfData();
    handlers->RequestRepairItem(request, ClientInventoryActions::ResponseRepairItem);
}

// Sockets are handled through the dialog only, so unlike refining and repairing there is no direct
// request here.
void UICharacterItem::OnClickSetEnhanceSocketItem()
{
    if (!IsOwningCharacter() || !EquipmentItem())
        return;
    if (const Engine::Ref<IItemUIVisibilityManager>& screens = GameInstance::ItemUIVisibilityManager())
        screens->ShowEnhanceSocketItemDialog(InventoryType(), IndexOfData());
    DeselectSelected();
}

void UICharacterItem::OnClickAddVendingItem()
{
    if (!IsOwningCharacter() || InventoryType() != Korvane::InventoryType::NonEquipItems)
        return;
    AskAmount(KeyName(UITextKeys::UI_PUT_VENDING_ITEM_AMOUNT),
              KeyName(UITextKeys::UI_PUT_VENDING_ITEM_AMOUNT_DESCRIPTION),
              &UICharacterItem::OnPutVendingItemAmountConfirmed);
}

// Adds the item to the vending panel by id, with a final argument of 0. Nothing is sent to the
// server from here, and without a panel the amount is discarded.
void UICharacterItem::OnPutVendingItemAmountConfirmed(int32_t amount)
{
    DeselectSelected();
    if (const Engine::Ref<UIStartVending> panel = Engine::FindObjectOfType<UIStartVending>(true))
        panel->AddItem(CharacterItem().id, amount, 0);
}

// IndexOfData() means a line of the vending panel here, not a place in the inventory.
void UICharacterItem::OnClickRemoveVendingItem()
{
    // The panel ignores an index outside its lines.
    if (const Engine::Ref<UIStartVending> panel = Engine::FindObjectOfType<UIStartVending>(true))
        panel->RemoveItem(IndexOfData());
}

// Buys by line index through the playing entity's Vending component, with no amount question and
// no confirmation in between.
void UICharacterItem::OnClickBuyVendingItem()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (entity && entity->Vending)
        entity->Vending->CallCmdBuyItem(IndexOfData());
}

}  // namespace Korvane
