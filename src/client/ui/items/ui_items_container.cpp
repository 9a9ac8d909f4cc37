/*
 * Shows the contents of an item container in the world and turns clicks on its entries into
 * pick-up commands sent through the playing character. The manager reacts to its detector's list
 * updates: it hands the first container found to the panel, or hides the panel when none is near.
 * The panel holds two references, the container it shows and the one it listens to, and these can
 * differ while it is disabled. Taking an item does not edit the list here; the container's
 * operation event rebuilds it.
 */
#include "client/ui/items/ui_items_container.h"

#include "client/control/nearby_entity_detector.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/world/items_container_entity.h"

#include <functional>

DESCRIBE(Korvane::UIItemsContainer, Korvane::UICharacterItems, FIELDS(pickUpOnSelect, doNotAskForAmount),
         METHODS(OnClickPickUpSelectedItem, OnClickPickUpAllItems));
DESCRIBE(Korvane::UIItemsContainerManager, Engine::Component, FIELDS(uiList, signalObjects));

namespace Korvane {

void UIItemsContainer::Show(const Engine::Ref<ItemsContainerEntity>& targetEntity)
{
    // The data comes first so that the panel opens on the new container. One out of reach leaves
    // no target, and Update then hides the panel.
    UpdateData(targetEntity);
    UICharacterItems::Show();
}

bool UIItemsContainer::IsInReach() const
{
    const Engine::Ref<BasePlayerCharacterEntity> player = GameInstance::PlayingCharacterEntity();
    return _targetEntity && player && player->IsGameEntityInDistance(_targetEntity, true);
}

void UIItemsContainer::UpdateData(const Engine::Ref<ItemsContainerEntity>& targetEntity)
{
    const Engine::Ref<BasePlayerCharacterEntity> player = GameInstance::PlayingCharacterEntity();
    if (targetEntity && player && player->IsGameEntityInDistance(targetEntity, true)) {
        // The target must be set before the parameterless UpdateData, which reads the items from
        // _targetEntity.
        SetTargetEntity(targetEntity);
        UpdateData();
        return;
    }
    SetTargetEntity(nullptr);
}

void UIItemsContainer::SetTargetEntity(const Engine::Ref<ItemsContainerEntity>& targetEntity)
{
    _targetEntity = targetEntity;
    // The subscription follows the container shown, so that a new container's operations refresh the list.
    if (IsActiveAndEnabled())
        Subscribe();
}

void UIItemsContainer::Subscribe()
{
    // A repeated update for the container already followed leaves its listener alone. A null
    // target does not take this exit, so the old listener is still removed below.
    if (_subscribedEntity == _targetEntity && _subscribedEntity)
        return;
    Unsubscribe();
    if (!_targetEntity)
        return;
    _targetEntity->Items().onOperation.RemoveListener(*this, &UIItemsContainer::OnItemsOperation);
    _targetEntity->Items().onOperation.AddListener(*this, &UIItemsContainer::OnItemsOperation);
    _subscribedEntity = _targetEntity;
}

void UIItemsContainer::Unsubscribe()
{
    // Uses _subscribedEntity because SetTargetEntity has already overwritten _targetEntity by the
    // time the old listener has to go.
    if (_subscribedEntity)
        _subscribedEntity->Items().onOperation.RemoveListener(*this, &UIItemsContainer::OnItemsOperation);
    _subscribedEntity = nullptr;
}

void UIItemsContainer::UpdateData()
{
    // Stays false while the entries are rebuilt, so a selection raised during the rebuild fails
    // the test in OnSelect and picks nothing up.
    _readyToPickUp = false;
    inventoryType = Korvane::InventoryType::ItemsContainer;
    std::vector<CharacterItem> items;
    if (_targetEntity)
        items.assign(_targetEntity->Items().begin(), _targetEntity->Items().end());
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    UICharacterItems::UpdateData(CharacterDataHandle(std::shared_ptr<ICharacterData>(playing)), items);
    _readyToPickUp = true;
}

void UIItemsContainer::OnItemsOperation(Engine::ListOperation, int)
{
    UpdateData();
}

void UIItemsContainer::OnClickPickUpSelectedItem()
{
    const Engine::Ref<UICharacterItem> selected = CacheSelectionManager().SelectedUI();
    if (!selected || !_targetEntity)
        return;
    const int32_t index = selected->IndexOfData();
    if (index < 0 || static_cast<std::size_t>(index) >= _targetEntity->Items().Count())
        return;
    const int32_t amount = _targetEntity->Items()[static_cast<std::size_t>(index)].amount;
    // A single item is taken at once. For a stack of 20, doNotAskForAmount sends -1, which stands
    // for the whole stack; otherwise the dialog gets 1, 20 and 20 and the entered number is sent.
    if (amount == 1) {
        OnClickPickUpItemsContainerConfirmed(index, 1);
        return;
    }
    if (doNotAskForAmount) {
        OnClickPickUpItemsContainerConfirmed(index, -1);
        return;
    }
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs)
        return;
    const Engine::Ref<UIItemsContainer> self = Engine::RefTo(*this);
    dialogs->ShowInputDialog(
        LanguageManager::GetText(KeyName(UITextKeys::UI_MOVE_ITEM_FROM_ITEMS_CONTAINER)),
        LanguageManager::GetText(KeyName(UITextKeys::UI_MOVE_ITEM_FROM_ITEMS_CONTAINER_DESCRIPTION)),
        std::function<void(int32_t)>([self, index](int32_t entered) {
            // The answer comes through a callback, possibly after the panel is gone, so the
            // reference is tested before use.
            if (self)
                self->OnClickPickUpItemsContainerConfirmed(index, entered);
        }),
        1, amount, amount, std::string());
}

void UIItemsContainer::OnClickPickUpItemsContainerConfirmed(int32_t selectedIndex, int32_t amount)
{
    // The container may be gone or emptied while the amount dialog was open.
    if (!_targetEntity || selectedIndex < 0 ||
        static_cast<std::size_t>(selectedIndex) >= _targetEntity->Items().Count())
        return;
    // The command names the item by its position in the container's own list, together with the
    // container's object id.
    if (const Engine::Ref<BasePlayerCharacterEntity> player = GameInstance::PlayingCharacterEntity())
        player->CallCmdPickupItemFromContainer(_targetEntity->GetObjectId(), selectedIndex, amount);
}

void UIItemsContainer::OnClickPickUpAllItems()
{
    if (!_targetEntity)
        return;
    if (const Engine::Ref<BasePlayerCharacterEntity> player = GameInstance::PlayingCharacterEntity())
        player->CallCmdPickupAllItemsFromContainer(_targetEntity->GetObjectId());
}

void UIItemsContainer::OnSelect(Engine::Ref<UICharacterItem> ui)
{
    UICharacterItems::OnSelect(ui);
    if (pickUpOnSelect && _readyToPickUp)
        OnClickPickUpSelectedItem();
}

void UIItemsContainer::OnEnable()
{
    UICharacterItems::OnEnable();
    // SetTargetEntity does not subscribe while the panel is inactive, so a container set during
    // that time is followed from here on. OnDisable keeps _targetEntity to make this possible.
    Subscribe();
}

void UIItemsContainer::OnDisable()
{
    UICharacterItems::OnDisable();
    Unsubscribe();
}

void UIItemsContainer::Update()
{
    UICharacterItems::Update();
    // A missing container or playing character also counts as out of reach and hides the panel.
    if (!IsInReach())
        Hide();
}

void UIItemsContainer::OnDestroy()
{
    Unsubscribe();
    _targetEntity = nullptr;
    UICharacterItems::OnDestroy();
}

void UIItemsContainerManager::Awake()
{
    Engine::SceneObject& object = Engine::CreateObject("_ItemsContainerEntityDetector");
    NearbyEntityDetector& detector = object.AddComponent<NearbyEntityDetector>();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    detector.detectingRadius = instance ? instance->pickUpItemDistance : 0.0f;
    detector.findItemsContainer = true;
    detector.onUpdateList.AddListener(*this, &UIItemsContainerManager::OnUpdateList);
    _detector = Engine::Ref<NearbyEntityDetector>(detector);
    // The panel and the signal objects start hidden; OnUpdateList turns them on once the detector
    // reports a container.
    if (uiList && uiList->IsVisible())
        uiList->Hide();
    for (const Engine::Ref<Engine::SceneObject>& signal : signalObjects)
        if (signal)
            signal->SetActive(false);
}

void UIItemsContainerManager::OnUpdateList()
{
    const bool any = _detector && !_detector->itemsContainers().empty();
    if (uiList) {
        if (any) {
            // Runs even when the panel is already open, so it switches over when another container
            // comes first in the detector's list.
            uiList->UpdateData(_detector->itemsContainers().front());
            if (!uiList->IsVisible())
                uiList->Show();
        } else if (uiList->IsVisible()) {
            uiList->Hide();
        }
    }
    for (const Engine::Ref<Engine::SceneObject>& signal : signalObjects)
        if (signal)
            signal->SetActive(any);
}

void UIItemsContainerManager::OnDestroy()
{
    if (_detector) {
        // The listener is removed before the detector's object is destroyed. Awake created that
        // object for this manager, so it is destroyed here as well.
        _detector->onUpdateList.RemoveListener(*this, &UIItemsContainerManager::OnUpdateList);
        Engine::Destroy(_detector->Owner());
    }
    _detector = nullptr;
    uiList = nullptr;
}

}  // namespace Korvane
