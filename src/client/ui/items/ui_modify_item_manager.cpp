/*
 * Lets the player fit attachments and magazines from the bag to one weapon, and take them off
 * again. Choosing a socket type or the magazine fills a set of allowed item ids, and the bag is
 * then listed through a filter that keeps just those ids. Selecting an entry previews it in the
 * attached-item widget and swaps the equip and unequip buttons; a click changes the weapon model
 * locally and sends requests to the inventory handlers. Operations on the playing character's
 * hands, equipment and bag flow back to refresh the source weapon, the list and the icons.
 */
#include "client//ui/items/ui_modify_item_manager.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"

#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "game/character/character_data.h"
#include "game/character/item_extensions.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"

#include <algorithm>

DESCRIBE(Korvane::UIModifyItemManager, Korvane::UICharacterItems,
         FIELDS(buttonEquipAttachment, buttonUnEquipAttachment, uiAttachedItem, FromCharacterItem, WeaponSocket),
         METHODS(FilterMagazine, UpdateOwningCharacterData, OnClickEquipAttachment, OnClickUnEquipAttachment));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIModifySocketSelectionManager);

namespace Korvane {

namespace ui_modify_item_manager_cpp {

constexpr std::string_view LogTag = "UIModifyItemManager";

// True for the operations that alter an existing entry, after which the record at the reported
// index can be compared with the source weapon. For other operations the handlers do not look at
// that record.
bool IsChange(Engine::ListOperation operation)
{
    return operation == Engine::ListOperation::Set || operation == Engine::ListOperation::Dirty;
}

// Converts by number, not by name, so both enums must give the same value to the same kind of
// socket. Reordering one of them alone would make IndexOfSocket look for the wrong kind.
SocketEnhancerType EnhancerTypeOf(WeaponSocketAppearances::VaskSocketEnhancerType type)
{
    return static_cast<SocketEnhancerType>(static_cast<uint8_t>(type));
}

// Guards CharacterItem::Create against ids with no entry in the item table, so that such an id is
// shown as nothing attached.
bool IsKnownItem(int32_t dataId)
{
    return GameInstance::Items().contains(dataId);
}

}  // namespace ui_modify_item_manager_cpp

void UIModifyItemManager::Awake()
{
    // Set before the base Awake so that listing uses this filter from the start. The item type and
    // socket type filters passed in are ignored; the set of allowed ids decides alone.
    overrideGetFilteredListFunction = [this](const std::vector<CharacterItem>& list, std::vector<std::string>&,
                                             const std::vector<ItemType>&, const std::vector<SocketEnhancerType>&,
                                             bool) { return GetFilteredList(list); };
    UICharacterItems::Awake();
}

void UIModifyItemManager::OnDestroy()
{
    // The function captures this object, so it is dropped first, before the members it relies on
    // are torn down.
    overrideGetFilteredListFunction = nullptr;
    UnregisterOwningCharacterEvents();
    UICharacterItems::OnDestroy();
    buttonEquipAttachment = nullptr;
    buttonUnEquipAttachment = nullptr;
    uiAttachedItem = nullptr;
    FromCharacterItem = nullptr;
    WeaponSocket = nullptr;
}

void UIModifyItemManager::OnEnable()
{
    UICharacterItems::OnEnable();
    inventoryType = Korvane::InventoryType::NonEquipItems;
    UICharacterItemSelectionManager& manager = CacheSelectionManager();
    // The equip click works on the one entry returned by SelectedUI, so the list must not allow
    // several selections.
    manager.selectionMode = UISelectionMode::SelectSingle;
    // Each listener is removed before it is added, here and below, so that it is registered once
    // even if it was already present; a double registration would send every request twice.
    if (buttonEquipAttachment) {
        buttonEquipAttachment->onClick.RemoveListener(*this, &UIModifyItemManager::OnClickEquipAttachment);
        buttonEquipAttachment->onClick.AddListener(*this, &UIModifyItemManager::OnClickEquipAttachment);
    }
    if (buttonUnEquipAttachment) {
        buttonUnEquipAttachment->onClick.RemoveListener(*this, &UIModifyItemManager::OnClickUnEquipAttachment);
        buttonUnEquipAttachment->onClick.AddListener(*this, &UIModifyItemManager::OnClickUnEquipAttachment);
    }
    manager.eventOnSelect.RemoveListener(*this, &UIModifyItemManager::OnSelectAttachment);
    manager.eventOnSelect.AddListener(*this, &UIModifyItemManager::OnSelectAttachment);
    manager.eventOnDeselect.RemoveListener(*this, &UIModifyItemManager::OnDeselectAttachment);
    manager.eventOnDeselect.AddListener(*this, &UIModifyItemManager::OnDeselectAttachment);
    RegisterOwningCharacterEvents();
}

void UIModifyItemManager::OnDisable()
{
    if (buttonEquipAttachment)
        buttonEquipAttachment->onClick.RemoveListener(*this, &UIModifyItemManager::OnClickEquipAttachment);
    if (buttonUnEquipAttachment)
        buttonUnEquipAttachment->onClick.RemoveListener(*this, &UIModifyItemManager::OnClickUnEquipAttachment);
    // The selection manager outlives a disable, so its listeners are taken off here and put back
    // by OnEnable.
    UICharacterItemSelectionManager& manager = CacheSelectionManager();
    manager.eventOnSelect.RemoveListener(*this, &UIModifyItemManager::OnSelectAttachment);
    manager.eventOnDeselect.RemoveListener(*this, &UIModifyItemManager::OnDeselectAttachment);
    UnregisterOwningCharacterEvents();
    UICharacterItems::OnDisable();
}

// Records the choice and rebuilds the allowed ids before refreshing, because
// UpdateOwningCharacterData reads both. Without a WeaponSocket the set stays empty and the list
// shows nothing.
void UIModifyItemManager::FilterSocketItem(SocketType type)
{
    _filteredItemDataIds.clear();
    _selectedSocketType = type;
    _selectedMagazine = false;
    if (WeaponSocket) {
        switch (type) {
            case SocketType::Muzzle:
                AddItemIdsToSet(_filteredItemDataIds, WeaponSocket->MuzzleSettings.options);
                break;
            case SocketType::Grip:
                AddItemIdsToSet(_filteredItemDataIds, WeaponSocket->GripSettings.options);
                break;
            case SocketType::Sight:
                AddItemIdsToSet(_filteredItemDataIds, WeaponSocket->SightSettings.options);
                break;
            case SocketType::FlashLight:
                AddItemIdsToSet(_filteredItemDataIds, WeaponSocket->FlashLightSettings.options);
                break;
        }
    }
    UpdateOwningCharacterData();
}

void UIModifyItemManager::FilterMagazine()
{
    _filteredItemDataIds.clear();
    // Takes precedence over _selectedSocketType, which keeps its earlier value; the refresh and
    // both click handlers test this flag first.
    _selectedMagazine = true;
    if (WeaponSocket)
        AddItemIdsToSet(_filteredItemDataIds, WeaponSocket->MagazineSettings.options);
    UpdateOwningCharacterData();
}

// Pairs each allowed item with its position in the incoming list, so the position survives
// filtering and sorting. With data ids 7, 3, 9, 3 and allowed ids 3 and 9, the pairs carry
// positions 1, 2 and 3. Without a source weapon the result is empty.
UICharacterItemsUtils::FilteredList UIModifyItemManager::GetFilteredList(const std::vector<CharacterItem>& list)
{
    UICharacterItemsUtils::FilteredList result;
    if (!FromCharacterItem || !FromCharacterItem->EquipmentItem())
        return result;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (_filteredItemDataIds.contains(list[i].dataId))
            result.emplace_back(static_cast<int>(i), list[i]);
    const auto idOf = [](const CharacterItem& item) {
        const Engine::Ref<BaseItem> definition = item.GetItem();
        return definition ? definition->Id() : std::string();
    };
    // Orders by the definition's text id, so the comparison is by characters and not by number.
    // The sort is stable: two items of the same kind, at positions 1 and 3, stay in that order.
    std::stable_sort(result.begin(), result.end(),
                     [&](const auto& a, const auto& b) { return idOf(a.second) < idOf(b.second); });
    return result;
}

void UIModifyItemManager::UpdateOwningCharacterData()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    if (!playing)
        return;
    // The old selection is cleared before the entries are rebuilt, since it may refer to an item
    // that is no longer listed.
    CacheSelectionManager().DeselectSelectedUI();
    const IRecordList<CharacterItem>& bag = playing->NonEquipItems();
    std::vector<CharacterItem> items;
    for (int i = 0; i < bag.Count(); ++i)
        items.push_back(bag[i]);
    // The whole bag is passed on; GetFilteredList narrows it down. The positions it keeps are
    // therefore bag positions.
    UpdateData(CharacterDataHandle(playing), items);
    if (!FromCharacterItem || !FromCharacterItem->EquipmentItem())
        return;
    namespace self = ui_modify_item_manager_cpp;
    // Reset first, so that an empty socket or an unknown id leaves a default item instead of the
    // one from the previous choice.
    _attachedCharacterItem = CharacterItem();
    const CharacterItem& weapon = FromCharacterItem->CharacterItem();
    if (_selectedMagazine) {
        // A weapon with 30 rounds loaded gives an item of its ammo kind created with 1 and 30.
        // With no rounds left, no magazine is shown as attached.
        if (self::IsKnownItem(weapon.ammoDataId) && weapon.ammo > 0)
            _attachedCharacterItem = CharacterItem::Create(weapon.ammoDataId, 1, weapon.ammo);
    } else {
        const int32_t index = ItemExtensions::IndexOfSocket(*FromCharacterItem->EquipmentItem(),
                                                            self::EnhancerTypeOf(_selectedSocketType));
        // The index comes from the weapon's definition, while the sockets vector belongs to this
        // particular item and may be shorter. With index 2 and two stored sockets, the socket
        // counts as empty.
        if (index >= 0 && index < static_cast<int32_t>(weapon.sockets.size()) &&
            self::IsKnownItem(weapon.sockets[static_cast<std::size_t>(index)]))
            _attachedCharacterItem = CharacterItem::Create(weapon.sockets[static_cast<std::size_t>(index)], 1, 1);
    }
    if (uiAttachedItem)
        uiAttachedItem->SetData(UICharacterItemData(_attachedCharacterItem, InventoryType::Unknow));
    // Nothing is selected after a refresh, so the buttons return to the state that offers removal.
    OnDeselectAttachment(nullptr);
}

void UIModifyItemManager::OnSelectAttachment(Engine::Ref<UICharacterItem> ui)
{
    // A preview only: _attachedCharacterItem is left as it is, so that OnDeselectAttachment can
    // put the really attached item back.
    if (uiAttachedItem && ui)
        uiAttachedItem->SetData(ui->Data());
    if (buttonEquipAttachment)
        buttonEquipAttachment->Owner().SetActive(true);
    if (buttonUnEquipAttachment)
        buttonUnEquipAttachment->Owner().SetActive(false);
}

void UIModifyItemManager::OnDeselectAttachment(Engine::Ref<UICharacterItem>)
{
    if (uiAttachedItem)
        uiAttachedItem->SetData(UICharacterItemData(_attachedCharacterItem, InventoryType::Unknow));
    if (buttonEquipAttachment)
        buttonEquipAttachment->Owner().SetActive(false);
    if (buttonUnEquipAttachment)
        buttonUnEquipAttachment->Owner().SetActive(true);
}

// Gives the position of the selected socket type among the weapon's sockets, or -1 after logging
// why there is none. FromCharacterItem must not be null; both click handlers check it before they
// call.
int32_t UIModifyItemManager::SocketIndexOrLog() const
{
    namespace self = ui_modify_item_manager_cpp;
    const Engine::Ref<IEquipmentItem> equipment = FromCharacterItem->EquipmentItem();
    if (!equipment) {
        Engine::Log::Error(self::LogTag, "Unable to enhance socket item, invalid equipment item");
        return -1;
    }
    const int32_t index = ItemExtensions::IndexOfSocket(*equipment, self::EnhancerTypeOf(_selectedSocketType));
    if (index < 0)
        Engine::Log::Error(self::LogTag, "Unable to enhance socket item, invalid socket index");
    return index;
}

void UIModifyItemManager::OnClickEquipAttachment()
{
    if (!FromCharacterItem || !WeaponSocket)
        return;
    const Engine::Ref<WeaponSocketAppearances> appearances = WeaponSocket->GetComponent<WeaponSocketAppearances>();
    const Engine::Ref<UICharacterItem> selected = CacheSelectionManager().SelectedUI();
    if (!appearances || !selected)
        return;
    const int32_t candidate = selected->CharacterItem().dataId;
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (_selectedMagazine) {
        // The model changes at once, before any request is made, and also when no request follows
        // because the entry has no index or there are no handlers.
        appearances->ChangeMagazine(candidate, false);
        if (selected->IndexOfData() < 0 || !handlers)
            return;
        RequestChangeAmmoItemMessage request;
        request.inventoryType = FromCharacterItem->InventoryType();
        request.index = FromCharacterItem->IndexOfData();
        // Ammo is named by the id of the particular bag item, whereas the socket request below
        // names its enhancer by data id.
        request.ammoItemId = selected->CharacterItem().id;
        handlers->RequestChangeAmmoItem(request, ClientInventoryActions::ResponseChangeAmmoItem);
        return;
    }
    switch (_selectedSocketType) {
        case SocketType::Muzzle:
            appearances->ChangeMuzzle(candidate, false);
            break;
        case SocketType::Grip:
            appearances->ChangeGrip(candidate, false);
            break;
        case SocketType::Sight:
            appearances->ChangeSight(candidate, false);
            break;
        case SocketType::FlashLight:
            appearances->ChangeFlashLight(candidate, false);
            break;
    }
    // An entry without a position changes the model but is not sent as a request.
    if (selected->IndexOfData() < 0)
        return;
    const int32_t index = SocketIndexOrLog();
    if (index < 0 || !handlers)
        return;
    const CharacterItem& weapon = FromCharacterItem->CharacterItem();
    // An occupied socket is emptied before the new attachment goes in, so the order of the two
    // requests matters. With stored sockets 0 and 512, index 1 sends a removal and then the
    // enhancement, while index 0 sends the enhancement alone. An index beyond the stored sockets
    // counts as empty.
    if (index < static_cast<int32_t>(weapon.sockets.size()) && weapon.sockets[static_cast<std::size_t>(index)] != 0) {
        RequestRemoveEnhancerFromItemMessage remove;
        remove.inventoryType = FromCharacterItem->InventoryType();
        remove.index = FromCharacterItem->IndexOfData();
        remove.socketIndex = index;
        handlers->RequestRemoveEnhancerFromItem(remove, ClientInventoryActions::ResponseRemoveEnhancerFromItem);
    }
    RequestEnhanceSocketItemMessage enhance;
    enhance.inventoryType = FromCharacterItem->InventoryType();
    enhance.index = FromCharacterItem->IndexOfData();
    enhance.enhancerId = candidate;
    enhance.socketIndex = index;
    handlers->RequestEnhanceSocketItem(enhance, ClientInventoryActions::ResponseEnhanceSocketItem);
}

// Needs no selected entry, as it acts on whatever the chosen socket or magazine slot holds.
// Passing 0 as the id takes the part off the model, and this happens even when there is nothing to
// request.
void UIModifyItemManager::OnClickUnEquipAttachment()
{
    if (!FromCharacterItem || !WeaponSocket)
        return;
    const Engine::Ref<WeaponSocketAppearances> appearances = WeaponSocket->GetComponent<WeaponSocketAppearances>();
    if (!appearances)
        return;
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (_selectedMagazine) {
        appearances->ChangeMagazine(0, false);
        if (!handlers)
            return;
        RequestRemoveAmmoFromItemMessage request;
        request.inventoryType = FromCharacterItem->InventoryType();
        request.index = FromCharacterItem->IndexOfData();
        handlers->RequestRemoveAmmoFromItem(request, ClientInventoryActions::ResponseRemoveAmmoFromItem);
        return;
    }
    switch (_selectedSocketType) {
        case SocketType::Muzzle:
            appearances->ChangeMuzzle(0, false);
            break;
        case SocketType::Grip:
            appearances->ChangeGrip(0, false);
            break;
        case SocketType::Sight:
            appearances->ChangeSight(0, false);
            break;
        case SocketType::FlashLight:
            appearances->ChangeFlashLight(0, false);
            break;
    }
    const int32_t index = SocketIndexOrLog();
    const CharacterItem& weapon = FromCharacterItem->CharacterItem();
    // The button is also offered for an empty socket, so a stored id of 0 ends here without a
    // request.
    if (index < 0 || index >= static_cast<int32_t>(weapon.sockets.size()) ||
        weapon.sockets[static_cast<std::size_t>(index)] == 0 || !handlers)
        return;
    RequestRemoveEnhancerFromItemMessage remove;
    remove.inventoryType = FromCharacterItem->InventoryType();
    remove.index = FromCharacterItem->IndexOfData();
    remove.socketIndex = index;
    handlers->RequestRemoveEnhancerFromItem(remove, ClientInventoryActions::ResponseRemoveEnhancerFromItem);
}

void UIModifyItemManager::RegisterOwningCharacterEvents()
{
    // The playing character may have changed since the last registration, so the old entity is
    // released before the new one is taken.
    UnregisterOwningCharacterEvents();
    _registeredEntity = GameInstance::PlayingCharacterEntity();
    if (!_registeredEntity)
        return;
    _registeredEntity->onSelectableWeaponSetsOperation.AddListener(
        *this, &UIModifyItemManager::OnSelectableWeaponSetsOperation);
    _registeredEntity->onEquipItemsOperation.AddListener(*this, &UIModifyItemManager::OnEquipItemsOperation);
    _registeredEntity->onNonEquipItemsOperation.AddListener(*this, &UIModifyItemManager::OnNonEquipItemsOperation);
}

void UIModifyItemManager::UnregisterOwningCharacterEvents()
{
    // Works on the remembered entity and not on the current playing character, since the listeners
    // sit on the former. Calling it again is harmless because the reference is cleared.
    if (_registeredEntity) {
        _registeredEntity->onSelectableWeaponSetsOperation.RemoveListener(
            *this, &UIModifyItemManager::OnSelectableWeaponSetsOperation);
        _registeredEntity->onEquipItemsOperation.RemoveListener(*this, &UIModifyItemManager::OnEquipItemsOperation);
        _registeredEntity->onNonEquipItemsOperation.RemoveListener(*this,
                                                                   &UIModifyItemManager::OnNonEquipItemsOperation);
    }
    _registeredEntity = nullptr;
}

// Matches by the item's own id, because the weapon may sit in a hand, in the equipment or in the
// bag, and another weapon of the same kind must not replace it. The displayed level and inventory
// type are kept. Returns whether the source weapon was refreshed.
bool UIModifyItemManager::UpdateSourceCharacterItemIfSameId(const CharacterItem& characterItem)
{
    if (!FromCharacterItem || characterItem.id != FromCharacterItem->CharacterItem().id)
        return false;
    FromCharacterItem->SetData(
        UICharacterItemData(characterItem, FromCharacterItem->Level(), FromCharacterItem->InventoryType()));
    return true;
}

void UIModifyItemManager::UpdateControllerIcons()
{
    if (UIController)
        UIController->UpdateIcons();
}

void UIModifyItemManager::OnSelectableWeaponSetsOperation(Engine::ListOperation operation, int32_t index)
{
    if (!FromCharacterItem || !ui_modify_item_manager_cpp::IsChange(operation) || !_registeredEntity)
        return;
    const IRecordList<EquipWeapons>& sets = _registeredEntity->SelectableWeaponSets();
    if (index < 0 || index >= sets.Count())
        return;
    const EquipWeapons weapons = sets[index];
    // Both hands are tested in separate statements; joined directly with ||, a match on the right
    // would skip the left.
    const bool right = UpdateSourceCharacterItemIfSameId(weapons.rightHand);
    const bool left = UpdateSourceCharacterItemIfSameId(weapons.leftHand);
    if (right || left)
        UpdateControllerIcons();
}

void UIModifyItemManager::OnEquipItemsOperation(Engine::ListOperation operation, int32_t index)
{
    if (!FromCharacterItem || !ui_modify_item_manager_cpp::IsChange(operation) || !_registeredEntity)
        return;
    const IRecordList<CharacterItem>& equipped = _registeredEntity->EquipItems();
    if (index < 0 || index >= equipped.Count())
        return;
    if (UpdateSourceCharacterItemIfSameId(equipped[index]))
        UpdateControllerIcons();
}

void UIModifyItemManager::OnNonEquipItemsOperation(Engine::ListOperation operation, int32_t index)
{
    if (!FromCharacterItem)
        return;
    // Unlike the other two handlers, this one refreshes on additions and removals too, because the
    // bag supplies the list of candidates.
    if (!ui_modify_item_manager_cpp::IsChange(operation) || !_registeredEntity) {
        UpdateOwningCharacterData();
        return;
    }
    const IRecordList<CharacterItem>& bag = _registeredEntity->NonEquipItems();
    // The source weapon is updated before the refresh, which reads its ammo and sockets to find
    // the attached item. In the opposite order the widget would show the previous attachment. An
    // index outside the bag skips this step but still refreshes the list.
    const bool isWeapon = index >= 0 && index < bag.Count() && UpdateSourceCharacterItemIfSameId(bag[index]);
    UpdateOwningCharacterData();
    if (isWeapon)
        UpdateControllerIcons();
}

}  // namespace Korvane
