/*
 * Fills an item list with what the playing character carries unequipped and keeps it in step with
 * that character. Enabling the list draws it once and subscribes to the entity's list operations,
 * and every operation then rebuilds the whole list through UpdateOwningCharacterData and
 * UpdateData. Sorting is only requested here; this code does not reorder the entries itself.
 */
#include "client/ui/items/ui_character_items.h"
#include "engine/base/describe.h"
#include "game/character/character_data.h"
#include "game/character/player_character_data.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"

DESCRIBE(Korvane::UINonEquipItems, Korvane::UICharacterItems, METHODS(UpdateOwningCharacterData, OnClickSort));

namespace Korvane {

void UINonEquipItems::UpdateOwningCharacterData()
{
    // Without a playing character nothing is redrawn, so the entries shown before stay.
    if (const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter())
        UpdateData(std::shared_ptr<ICharacterData>(playing));
}

// Unlike the method above, a null character here still reaches the base class, with an empty list,
// so the view is emptied.
void UINonEquipItems::UpdateData(const std::shared_ptr<ICharacterData>& character)
{
    inventoryType = Korvane::InventoryType::NonEquipItems;
    std::vector<CharacterItem> items;
    if (character) {
        const IRecordList<CharacterItem>& bag = character->NonEquipItems();
        items.reserve(static_cast<std::size_t>(bag.Count()));
        for (int i = 0; i < bag.Count(); ++i)
            items.push_back(bag.Get(i));
    }
    UICharacterItems::UpdateData(CharacterDataHandle(character), items);
}

void UINonEquipItems::OnClickSort()
{
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (!handlers)
        return;
    // The request asks for a sort that is not ascending, and ResponseSortItems handles the answer.
    RequestSortItemsMessage request;
    request.asc = false;
    handlers->RequestSortItems(request, ClientInventoryActions::ResponseSortItems);
}

void UINonEquipItems::OnEnable()
{
    UICharacterItems::OnEnable();
    UpdateOwningCharacterData();
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity()) {
        // Removing first keeps a single subscription when the list is enabled again.
        entity->onNonEquipItemsOperation.RemoveListener(*this, &UINonEquipItems::OnNonEquipItemsOperation);
        entity->onNonEquipItemsOperation.AddListener(*this, &UINonEquipItems::OnNonEquipItemsOperation);
    }
}

void UINonEquipItems::OnDisable()
{
    UICharacterItems::OnDisable();
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
        entity->onNonEquipItemsOperation.RemoveListener(*this, &UINonEquipItems::OnNonEquipItemsOperation);
}

// The kind of operation and the index are ignored, because the list is rebuilt from the record
// each time.
void UINonEquipItems::OnNonEquipItemsOperation(Engine::ListOperation, int32_t)
{
    UpdateOwningCharacterData();
}

}  // namespace Korvane
