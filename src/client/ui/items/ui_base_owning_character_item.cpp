/*
 * Resolves a stored place (inventory type and index) to the record that lies there now, so a panel
 * holds no copy that could go stale. Two refresh paths run side by side: Update switches the
 * has-item and no-item objects, while the entity's onRecached event calls the derived panel's
 * OnUpdateCharacterItems. OnEnable and OnDisable keep that subscription paired through
 * _subscribedEntity.
 */
#include "client/ui/items/ui_base_owning_character_item.h"

#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/items/ui_amount_lists.h"
#include "client/ui/items/ui_character_item.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/data/game_data_helpers.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIBaseOwningCharacterItem, FIELDS(uiCharacterItem, hasItemObjects, noItemObjects),
                            METHODS(ClearData));

namespace Korvane {

// Returns a copy, so a caller can go on using the record if the inventory changes afterwards. The
// index -1 that ClearData stores fails the range checks and gives the empty record.
Korvane::CharacterItem UIBaseOwningCharacterItem::CharacterItem() const
{
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!character)
        return Korvane::CharacterItem::Empty;
    const int32_t index = IndexOfData();
    switch (InventoryType()) {
        case Korvane::InventoryType::NonEquipItems:
            // The stored index can outlive its entry: if index 5 was the last of 6 entries and one
            // is used up, Count is 5 and the check gives the empty record instead of a read past
            // the end.
            if (index >= 0 && index < character->NonEquipItems().Count())
                return character->NonEquipItems()[index];
            return Korvane::CharacterItem::Empty;
        case Korvane::InventoryType::EquipItems:
            if (index >= 0 && index < character->EquipItems().Count())
                return character->EquipItems()[index];
            return Korvane::CharacterItem::Empty;
        // Each hand is a single record of the equipped weapon set, so the index plays no part in
        // these two cases.
        case Korvane::InventoryType::EquipWeaponRight:
            return character->EquipWeapons().rightHand;
        case Korvane::InventoryType::EquipWeaponLeft:
            return character->EquipWeapons().leftHand;
        default:
            return Korvane::CharacterItem::Empty;
    }
}

bool UIBaseOwningCharacterItem::IsEmpty(const Korvane::CharacterItem& item)
{
    return CharacterRelatesDataExtensions::IsEmptySlot(item);
}

void UIBaseOwningCharacterItem::OnEnable()
{
    SelectionEntryBase::OnEnable();
    // Dropping an earlier subscription first keeps the refresh from running twice per recache if
    // enabling happens again without a disable.
    if (_subscribedEntity)
        _subscribedEntity->onRecached.RemoveListener(*this, &UIBaseOwningCharacterItem::OnUpdateCharacterItems);
    _subscribedEntity = GameInstance::PlayingCharacterEntity();
    if (_subscribedEntity)
        _subscribedEntity->onRecached.AddListener(*this, &UIBaseOwningCharacterItem::OnUpdateCharacterItems);
}

void UIBaseOwningCharacterItem::OnDisable()
{
    SelectionEntryBase::OnDisable();
    // The listener must come off the entity it was added to, which need not be the current playing
    // entity any more; hence the remembered reference and not a new lookup.
    if (_subscribedEntity)
        _subscribedEntity->onRecached.RemoveListener(*this, &UIBaseOwningCharacterItem::OnUpdateCharacterItems);
    _subscribedEntity = nullptr;
}

void UIBaseOwningCharacterItem::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiCharacterItem = nullptr;
    hasItemObjects.clear();
    noItemObjects.clear();
}

void UIBaseOwningCharacterItem::Update()
{
    SelectionEntryBase::Update();
    // Resolved once per frame, so both groups of objects act on the same answer and are never
    // shown together.
    const bool empty = IsEmpty(CharacterItem());
    for (const Engine::Ref<Engine::SceneObject>& object : hasItemObjects)
        if (object)
            object->SetActive(!empty);
    for (const Engine::Ref<Engine::SceneObject>& object : noItemObjects)
        if (object)
            object->SetActive(empty);
}

void UIBaseOwningCharacterItem::UpdateData()
{
    UpdateItemView();
}

void UIBaseOwningCharacterItem::UpdateItemView()
{
    const Engine::Ref<UICharacterItem> view = ItemView();
    if (!view)
        return;
    const Korvane::CharacterItem item = CharacterItem();
    if (IsEmpty(item)) {
        view->Hide();
        return;
    }
    // The view gets its record before it is shown, so it does not appear with the previous item.
    view->Setup(UICharacterItemData(item, InventoryType()), GameInstance::PlayingCharacter(), IndexOfData());
    view->Show();
}

void UIBaseOwningCharacterItem::ShowRequirements(const Engine::Ref<UIItemAmounts>& itemList,
                                                 const Engine::Ref<UICurrencyAmounts>& currencyList, bool known,
                                                 std::span<const ItemAmount> items,
                                                 std::span<const CurrencyAmount> currencies)
{
    UIAmountLists::Show(itemList, currencyList, known, items, currencies, true);
}

}  // namespace Korvane
