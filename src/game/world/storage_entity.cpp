/*
 * Runs a storage building: hands its starting items to the server storage handlers, opens it on
 * activation and keeps its open state in sync. On the server, each update asks those handlers
 * whether the storage is open and writes `isOpen` only on a change. The field's change listener
 * then raises the open or close events.
 */
#include "game/world/storage_entity.h"

#include "game/character/character_item.h"
#include "game/character/storage_ids.h"
#include "game/data/items/base_item.h"
#include "game/entities/player/player_character_building_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/server_handlers.h"
#include "game/world/building_activation.h"

#include "engine/base/describe.h"

namespace Korvane {

void StorageEntity::OnActivate()
{
    BuildingActivation::OpenWithPassword(*this, &PlayerCharacterBuildingComponent::CallCmdOpenStorage);
}

void StorageEntity::InitSceneObject()
{
    BuildingEntity::InitSceneObject();
    // A copy, so the rolled items added below don't end up in the authored list.
    std::vector<ItemAmount> start = sceneStorageItems;
    sceneStorageRandomItemManager.RandomItems(
        [&start](const Engine::Ref<BaseItem>& item, int32_t level, int32_t amount) {
            start.push_back(ItemAmount{item, level, amount});
        },
        1.0f);
    // Entries without an item or with an amount below 1 are left out, whether authored or rolled.
    std::vector<CharacterItem> items;
    for (const ItemAmount& entry : start)
        if (entry.item && entry.amount >= 1)
            items.push_back(CharacterItem::Create(*entry.item, 1, entry.amount));
    if (const Engine::Ref<IServerStorageHandlers>& storages = GameInstance::ServerStorageHandlers())
        storages->SetStorageItems(StorageId(StorageType::Building, Id()), std::move(items));
}

void StorageEntity::PrepareRelatesData()
{
    BuildingEntity::PrepareRelatesData();
    sceneStorageRandomItemManager.PrepareRelatesData();
}

void StorageEntity::OnSetup()
{
    BuildingEntity::OnSetup();
    // Removed before adding, so a repeated setup doesn't register the listener twice and raise
    // each event twice.
    isOpen.onChange.RemoveListeners(*this);
    isOpen.onChange.AddListener(*this, &StorageEntity::OnIsOpenChange);
}

void StorageEntity::OnIsOpenChange(bool isInitial, const bool& value)
{
    // The first value has events of its own, so listeners can tell a storage found open from one
    // that is being opened.
    if (isInitial)
        (value ? onInitialOpen : onInitialClose).Invoke();
    else
        (value ? onOpen : onClose).Invoke();
}

void StorageEntity::EntityUpdate()
{
    BuildingEntity::EntityUpdate();
    if (!IsServer())
        return;
    const Engine::Ref<IServerStorageHandlers>& storages = GameInstance::ServerStorageHandlers();
    // Without storage handlers the storage counts as closed.
    const bool open = storages && storages->IsStorageEntityOpen(Engine::Ref<IActivatableEntity>(*this));
    // `_dirtyIsOpen` holds the last value written, so the synced field is assigned on changes and
    // not on every update.
    if (open == _dirtyIsOpen)
        return;
    _dirtyIsOpen = open;
    isOpen = open;
}

void StorageEntity::EntityOnDestroy()
{
    isOpen.onChange.RemoveListeners(*this);
    BuildingEntity::EntityOnDestroy();
}

void StorageEntity::SetupNetElements()
{
    BuildingEntity::SetupNetElements();
    isOpen.settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    isOpen.settings.syncMode = Engine::SyncMode::ServerToClients;
}

void StorageEntity::Clean()
{
    BuildingEntity::Clean();
    sceneStorageItems.clear();
    onInitialOpen.RemoveAllListeners();
    onInitialClose.RemoveAllListeners();
    onOpen.RemoveAllListeners();
    onClose.RemoveAllListeners();
    _dirtyIsOpen = false;
}

DESCRIBE(StorageEntity, BuildingEntity,
         FIELDS(storage, lockable, canUseByEveryone, sceneStorageItems, sceneStorageRandomItemManager, onInitialOpen,
                onInitialClose, onOpen, onClose));

}  // namespace Korvane
