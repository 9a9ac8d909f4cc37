/*
 * Fills a fixed set of authored slots from a character's worn items and weapon sets, and keeps one
 * detail view in step with the selected slot. Slots are registered once under "position:index"
 * keys; UpdateData then resets them to empty, writes the worn entries over that and selects the
 * earlier item again by record id. Selection events from the manager arrive in OnSelect and
 * OnDeselect, which show or hide the dialog, while the dialog's own hide event comes back through
 * OnDialogHide and clears the selection. OnEnable connects the listeners before it loads data, so
 * that a selection made during the refresh can reach the dialog.
 */
#include "client/ui/items/ui_equip_items.h"

#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_drag_handler.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_data.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/item_extensions.h"
#include "game/character/player_character_data.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <charconv>

DESCRIBE_RECORD(Korvane::UIEquipWeaponsPair, FIELDS(equipWeaponSetIndex, rightHandSlot, leftHandSlot));
DESCRIBE_RECORD(Korvane::UIEquipItemPair, FIELDS(armorType, equipSlotIndex, ui));
DESCRIBE(Korvane::UIEquipItems, Korvane::UIBase, FIELDS(uiDialog, equipWeaponSlots, otherEquipSlots),
         PROPERTIES((notForOwningCharacter, NotForOwningCharacter, SetNotForOwningCharacter)),
         METHODS(UpdateOwningCharacterData));

namespace Korvane {

UIEquipItems::UIEquipItems() = default;
UIEquipItems::~UIEquipItems() = default;

std::string UIEquipItems::GetEquipPosition(const std::string& equipPosition, uint8_t equipSlotIndex)
{
    // std::to_string takes the byte as an integer, so index 2 is written as the digit: "HEAD" and
    // 2 give "HEAD:2". Lookups in _slots depend on this exact form.
    return equipPosition + ":" + std::to_string(equipSlotIndex);
}

uint8_t UIEquipItems::GetEquipSlotIndexFromEquipPosition(const std::string& key)
{
    // Searching from the end lets the position itself hold a colon: "A:B:3" is split just before
    // the "3".
    const std::size_t colon = key.rfind(':');
    if (colon == std::string::npos)
        return 0;
    uint8_t value = 0;
    const char* begin = key.data() + colon + 1;
    const char* end = key.data() + key.size();
    const auto [last, error] = std::from_chars(begin, end, value);
    // The digits must fill the rest of the key and fit a byte. "HEAD:12" gives 12, while
    // "HEAD:300", "HEAD:2x" and "HEAD:" give 0, which a caller cannot tell from a real index 0.
    return error == std::errc() && last == end ? value : 0;
}

UICharacterItemData UIEquipItems::CreateEmptyUIData(InventoryType inventoryType)
{
    return UICharacterItemData(CharacterItem::Empty, 1, inventoryType);
}

UICharacterItemSelectionManager& UIEquipItems::CacheSelectionManager()
{
    // A manager already on this object is preferred and one is added only when none is found, so
    // callers can use the returned reference without a null test.
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = GetComponent<UICharacterItemSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager =
                Engine::Ref<UICharacterItemSelectionManager>(Owner().AddComponent<UICharacterItemSelectionManager>());
    }
    // Set on every call, not just on creation, so a manager authored with another mode is brought
    // back to single selection.
    _cacheSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return *_cacheSelectionManager;
}

void UIEquipItems::RegisterSlot(const std::string& key, const Engine::Ref<UICharacterItem>& slot,
                                InventoryType inventoryType, const std::string& equipPosition, uint8_t equipSlotIndex)
{
    slot->Setup(CreateEmptyUIData(inventoryType), _character, -1);
    slot->SetupAsEquipSlot(equipPosition, equipSlotIndex);
    // The drag handler is optional; a slot without one is still registered and selectable.
    if (const Engine::Ref<UICharacterItemDragHandler> dragHandler =
            slot->Owner().GetComponentInChildren<UICharacterItemDragHandler>(true))
        dragHandler->SetupForEquipItems(slot);
    // insert keeps the slot already stored under a key. The callers therefore test the key first;
    // otherwise a second view would join the selection manager without being reachable through the
    // map.
    _slots.insert({key, slot});
    CacheSelectionManager().Add(slot);
}

void UIEquipItems::CacheEquipWeaponSlots(const Engine::Ref<UICharacterItem>& rightHandSlot,
                                         const Engine::Ref<UICharacterItem>& leftHandSlot, uint8_t equipWeaponSet)
{
    const std::string rightKey = GetEquipPosition(RIGHT_HAND, equipWeaponSet);
    if (rightHandSlot && !_slots.contains(rightKey))
        RegisterSlot(rightKey, rightHandSlot, InventoryType::EquipWeaponRight, RIGHT_HAND, equipWeaponSet);
    const std::string leftKey = GetEquipPosition(LEFT_HAND, equipWeaponSet);
    if (leftHandSlot && !_slots.contains(leftKey))
        RegisterSlot(leftKey, leftHandSlot, InventoryType::EquipWeaponLeft, LEFT_HAND, equipWeaponSet);
}

const tsl::ordered_map<std::string, Engine::Ref<UICharacterItem>>& UIEquipItems::CacheEquipItemSlots()
{
    if (_slotsCached)
        return _slots;
    // A separate flag, not an empty map, marks the work as done, so a panel with no usable slots
    // is not rebuilt on each call. Changes to the authored lists after this point are not picked
    // up.
    _slotsCached = true;
    // Hand slots registered through CacheEquipWeaponSlots before this first build are dropped
    // here, from the map and from the manager alike.
    _slots.clear();
    CacheSelectionManager().Clear();
    for (const UIEquipWeaponsPair& pair : equipWeaponSlots)
        CacheEquipWeaponSlots(pair.rightHandSlot, pair.leftHandSlot, pair.equipWeaponSetIndex);
    for (const UIEquipItemPair& pair : otherEquipSlots) {
        // A pair without an armour type ends up with an empty position and is skipped. When two
        // pairs share a position and index, the first one keeps the key.
        const std::string position = pair.armorType ? pair.armorType->EquipPosition() : std::string();
        if (position.empty() || !pair.ui)
            continue;
        const std::string key = GetEquipPosition(position, pair.equipSlotIndex);
        if (_slots.contains(key))
            continue;
        RegisterSlot(key, pair.ui, InventoryType::EquipItems, position, pair.equipSlotIndex);
    }
    return _slots;
}

void UIEquipItems::UpdateData(CharacterDataHandle character)
{
    // Stored before the slots are built, because RegisterSlot passes _character on to each slot it
    // sets up.
    _character = std::move(character);
    UICharacterItemSelectionManager& manager = CacheSelectionManager();
    const Engine::Ref<UICharacterItem> selected = manager.SelectedUI();
    // The id is copied before the slots are emptied below, since that overwrites the selected
    // slot's item. The slot alone would not do either: the item may sit in a different one after
    // the refresh.
    const std::string selectedId = selected ? selected->CharacterItem().id : std::string();
    const auto& slots = CacheEquipItemSlots();
    // Emptying all slots first means that only worn items have to be written afterwards, and an
    // item taken off since the last refresh does not linger. Without a character the panel stays
    // in this empty state.
    for (const auto& [key, slot] : slots)
        if (slot)
            slot->Setup(CreateEmptyUIData(slot->InventoryType()), _character, -1);
    const std::shared_ptr<ICharacterData> shown = _character.Get();
    if (!shown)
        return;

    Engine::Ref<UICharacterItem> reselect;
    const IRecordList<CharacterItem>& equipItems = shown->EquipItems();
    for (int i = 0; i < equipItems.Count(); ++i) {
        const CharacterItem entry = equipItems.Get(i);
        const Engine::Ref<IArmorItem> armor = entry.GetArmorItem();
        if (!armor)
            continue;
        const auto found =
            slots.find(GetEquipPosition(ItemExtensions::GetEquipPosition(armor.Get()), entry.equipSlotIndex));
        // A worn item whose position and index have no authored slot is simply not shown.
        if (found == slots.end() || !found->second)
            continue;
        found->second->Setup(UICharacterItemData(entry, entry.level, InventoryType::EquipItems), _character, i);
        if (!selectedId.empty() && selectedId == entry.id)
            reselect = found->second;
    }
    const IRecordList<EquipWeapons>& weaponSets = shown->SelectableWeaponSets();
    for (int s = 0; s < weaponSets.Count(); ++s) {
        const EquipWeapons weapons = weaponSets.Get(s);
        const std::pair<const char*, const CharacterItem*> hands[] = {{RIGHT_HAND, &weapons.rightHand},
                                                                      {LEFT_HAND, &weapons.leftHand}};
        for (const auto& [position, hand] : hands) {
            // The set's place in the list serves as the slot index: the second set, s = 1, looks
            // up "<RIGHT_HAND>:1" and "<LEFT_HAND>:1". A hand without an equipment item leaves its
            // slot as emptied above.
            const auto found = slots.find(GetEquipPosition(position, static_cast<uint8_t>(s)));
            if (found == slots.end() || !found->second || !hand->GetEquipmentItem())
                continue;
            // The set itself is const, so the set number is written into a copy of the entry, and
            // the slot view receives it with the item.
            CharacterItem entry = *hand;
            entry.equipSlotIndex = static_cast<uint8_t>(s);
            // This compares addresses, not text. It works because the hands array takes its
            // pointers from these same constants; a position string from elsewhere would need a
            // text comparison.
            const InventoryType type =
                position == RIGHT_HAND ? InventoryType::EquipWeaponRight : InventoryType::EquipWeaponLeft;
            found->second->Setup(UICharacterItemData(entry, entry.level, type), _character, 0);
            if (!selectedId.empty() && selectedId == entry.id)
                reselect = found->second;
        }
    }

    // Either nothing was selected before, or the selected item is no longer among the slots shown.
    if (!reselect) {
        manager.DeselectSelectedUI();
        return;
    }
    if (uiDialog) {
        const bool dontShowComparing = uiDialog->dontShowComparingEquipments;
        // The flag is raised only while the slot is selected again, and its earlier value is put
        // back afterwards, so a refresh does not change the dialog's own setting.
        uiDialog->dontShowComparingEquipments = true;
        reselect->SelectByManager();
        uiDialog->dontShowComparingEquipments = dontShowComparing;
    } else {
        reselect->SelectByManager();
    }
}

void UIEquipItems::UpdateOwningCharacterData()
{
    if (_notForOwningCharacter)
        return;
    // With no playing character the panel keeps its present content.
    if (const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter())
        UpdateData(CharacterDataHandle(std::shared_ptr<ICharacterData>(playing)));
}

void UIEquipItems::SetNotForOwningCharacter(bool value)
{
    _notForOwningCharacter = value;
    RegisterOwningCharacterEvents();
}

void UIEquipItems::RegisterOwningCharacterEvents()
{
    // Dropping the old subscription first keeps repeated calls from adding the listener twice, and
    // moves it over when the playing entity has changed.
    UnregisterOwningCharacterEvents();
    if (_notForOwningCharacter)
        return;
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity()) {
        entity->onRecached.AddListener(*this, &UIEquipItems::UpdateOwningCharacterData);
        _registeredEntity = entity;
    }
}

void UIEquipItems::UnregisterOwningCharacterEvents()
{
    // The entity subscribed to, which may no longer be the playing one.
    if (_registeredEntity)
        _registeredEntity->onRecached.RemoveListener(*this, &UIEquipItems::UpdateOwningCharacterData);
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
        entity->onRecached.RemoveListener(*this, &UIEquipItems::UpdateOwningCharacterData);
    _registeredEntity = nullptr;
}

void UIEquipItems::OnSelect(Engine::Ref<UICharacterItem> ui)
{
    if (!ui)
        return;
    UICharacterItemSelectionManager& manager = CacheSelectionManager();
    // An empty slot is deselected at once and the method returns before the dialog is touched.
    if (CharacterRelatesDataExtensions::IsEmptySlot(ui->CharacterItem())) {
        manager.DeselectSelectedUI();
        return;
    }
    if (uiDialog) {
        uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(manager);
        // A detail view hidden on creation wakes on its first show and hides itself once on the way: that is
        // not the player closing it.
        _showingDialog = true;
        uiDialog->Setup(ui->Data(), _character, ui->IndexOfData());
        uiDialog->Show();
        _showingDialog = false;
    }
}

void UIEquipItems::OnDeselect(Engine::Ref<UICharacterItem>)
{
    if (!uiDialog)
        return;
    // The listener is off while the dialog hides, or this hide would come back through
    // OnDialogHide and ask for a second deselection.
    uiDialog->onHide.RemoveListener(*this, &UIEquipItems::OnDialogHide);
    uiDialog->Hide();
    uiDialog->onHide.AddListener(*this, &UIEquipItems::OnDialogHide);
}

void UIEquipItems::OnDialogHide()
{
    if (_showingDialog)
        return;
    CacheSelectionManager().DeselectSelectedUI();
}

void UIEquipItems::OnEnable()
{
    UICharacterItemSelectionManager& manager = CacheSelectionManager();
    // Removing before adding keeps each listener single however often the object is enabled;
    // OnDisable leaves the two manager listeners in place, so the removal matters here.
    manager.eventOnSelected.RemoveListener(*this, &UIEquipItems::OnSelect);
    manager.eventOnSelected.AddListener(*this, &UIEquipItems::OnSelect);
    manager.eventOnDeselected.RemoveListener(*this, &UIEquipItems::OnDeselect);
    manager.eventOnDeselected.AddListener(*this, &UIEquipItems::OnDeselect);
    if (uiDialog) {
        uiDialog->onHide.RemoveListener(*this, &UIEquipItems::OnDialogHide);
        uiDialog->onHide.AddListener(*this, &UIEquipItems::OnDialogHide);
    }
    UpdateOwningCharacterData();
    RegisterOwningCharacterEvents();
}

void UIEquipItems::OnDisable()
{
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UIEquipItems::OnDialogHide);
    CacheSelectionManager().DeselectSelectedUI();
    UnregisterOwningCharacterEvents();
}

void UIEquipItems::OnDestroy()
{
    UIBase::OnDestroy();
    UnregisterOwningCharacterEvents();
    uiDialog = nullptr;
    _slots.clear();
    _cacheSelectionManager = nullptr;
    _character = nullptr;
}

}  // namespace Korvane
