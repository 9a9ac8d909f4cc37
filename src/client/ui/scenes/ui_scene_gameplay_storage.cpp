/*
 * Opens, hides and reports on the storage panels and the items container panel. ShowStorageDialog
 * picks a panel from the storage type and, for buildings, from the entity found by its network
 * object id; the panel then joins the NPC stack and the bag opens beside it. The items container
 * has its own panel, which is shown and hidden directly and does not join that stack.
 */
#include "client/ui/items/ui_items_container.h"
#include "client/ui/items/ui_storage_items.h"
#include "client/ui/scenes/ui_scene_gameplay.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"
#include "game/character/storage_ids.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/camp_fire_entity.h"
#include "game/world/items_container_entity.h"
#include "game/world/storage_entity.h"

namespace Korvane {

namespace ui_scene_gameplay_storage_cpp {

// An empty field counts as not visible, so callers need no test of their own.
bool Visible(const Engine::Ref<UIStorageItems>& panel)
{
    return panel && panel->IsVisible();
}

void HideIfVisible(const Engine::Ref<UIStorageItems>& panel)
{
    if (Visible(panel))
        panel->Hide();
}

/// The spawned building with that object id, seen through the playing character's network manager.
Engine::Ref<BaseGameEntity> FindSpawnedBuilding(std::uint32_t objectId)
{
    const Engine::Ref<BasePlayerCharacterEntity> player = GameInstance::PlayingCharacterEntity();
    const Engine::Ref<Engine::NetworkManager> manager = player ? player->Manager() : nullptr;
    // Object id 0 is taken as no building. Without a playing character there is no manager to ask,
    // and the result is empty as well.
    if (objectId == 0 || !manager)
        return {};
    const Engine::Ref<Engine::NetworkIdentity> identity = manager->FindSpawned(objectId);
    return identity ? identity->Owner().GetComponent<BaseGameEntity>() : nullptr;
}

}  // namespace ui_scene_gameplay_storage_cpp

bool UISceneGameplay::IsStorageDialogVisible() const
{
    namespace detail = ui_scene_gameplay_storage_cpp;
    // The camp fire panel is passed as a UIStorageItems here, so the same helper serves all four
    // fields.
    return detail::Visible(uiPlayerStorageItems) || detail::Visible(uiGuildStorageItems) ||
           detail::Visible(uiBuildingStorageItems) || detail::Visible(uiBuildingCampfireItems);
}

bool UISceneGameplay::IsItemsContainerDialogVisible() const
{
    return uiItemsContainer && uiItemsContainer->IsVisible();
}

void UISceneGameplay::ShowStorageDialog(StorageType storageType, const std::string& storageOwnerId,
                                        std::uint32_t objectId, std::int32_t weightLimit, std::int32_t slotLimit)
{
    // Both stay empty unless the switch fills them. The building is set for building storage only,
    // so guild and player panels are shown with an empty one.
    Engine::Ref<UIStorageItems> panel;
    Engine::Ref<BaseGameEntity> building;
    switch (storageType) {
        case StorageType::Building:
            building = ui_scene_gameplay_storage_cpp::FindSpawnedBuilding(objectId);
            // The camp fire is tested first, so an entity that is both kinds gets the camp fire
            // panel. One that is neither leaves the panel empty and nothing opens.
            if (building.As<CampFireEntity>())
                panel = uiBuildingCampfireItems;
            else if (building.As<StorageEntity>())
                panel = uiBuildingStorageItems;
            break;
        case StorageType::Guild:
            panel = uiGuildStorageItems;
            break;
        case StorageType::Player:
            panel = uiPlayerStorageItems;
            break;
        default:
            break;
    }
    // Returning here also keeps the bag closed when there is no panel to put beside it.
    if (!panel)
        return;
    panel->Show(storageType, storageOwnerId, building, weightLimit, slotLimit);
    // On the stack, the storage closes together with the other panels opened from an NPC or a
    // world object.
    PushNpcDialog(panel);
    // Items go in and out by dragging between the bag and the storage, so the bag opens beside it.
    if (uiInventory && !uiInventory->IsVisible())
        uiInventory->Show();
}

void UISceneGameplay::HideStorageDialog(StorageType storageType, const std::string&)
{
    namespace detail = ui_scene_gameplay_storage_cpp;
    switch (storageType) {
        case StorageType::Building:
            // The storage type does not tell which of the two building panels was opened, so
            // whichever is visible is hidden. The owner id is not consulted, and the bag stays as
            // it is.
            detail::HideIfVisible(uiBuildingStorageItems);
            detail::HideIfVisible(uiBuildingCampfireItems);
            break;
        case StorageType::Guild:
            detail::HideIfVisible(uiGuildStorageItems);
            break;
        case StorageType::Player:
            detail::HideIfVisible(uiPlayerStorageItems);
            break;
        default:
            break;
    }
}

void UISceneGameplay::ShowItemsContainerDialog(const Engine::Ref<Korvane::ItemsContainerEntity>& itemsContainerEntity)
{
    if (uiItemsContainer)
        uiItemsContainer->Show(itemsContainerEntity);
}

void UISceneGameplay::HideItemsContainerDialog()
{
    if (uiItemsContainer)
        uiItemsContainer->Hide();
}

Engine::Ref<Korvane::ItemsContainerEntity> UISceneGameplay::ItemsContainerEntity() const
{
    // Without a panel the answer is an empty reference, so callers have to test it.
    return uiItemsContainer ? uiItemsContainer->TargetEntity() : nullptr;
}

}  // namespace Korvane
