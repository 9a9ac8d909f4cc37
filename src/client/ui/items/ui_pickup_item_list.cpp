/*
 * Keeps a list of the item and gold drops near the playing character and sends the pickup
 * commands. The manager creates a detector whose update event runs OnUpdateList; that turns the
 * drops into CharacterItem entries and shows or hides the list. An entry's id carries the drop's
 * object id as text, which is how a selected row finds its way back to an object in the world.
 * Update polls for a change between dead and alive, which also rebuilds the list.
 */
#include "client/control/nearby_entity_detector.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_items_container.h"
#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/item_drop_entity.h"
#include "game/world/reward_drop_entities.h"

#include <charconv>

DESCRIBE(Korvane::UIPickupItemList, Korvane::UICharacterItems, FIELDS(pickUpOnSelect),
         METHODS(OnClickPickUpSelectedItem, OnClickPickupNearbyItems));
DESCRIBE(Korvane::UIPickupItemManager, Engine::Component, FIELDS(uiList, signalObjects));

namespace Korvane {

namespace ui_pickup_item_list_cpp {
/// A dead character can take nothing, so the ground list offers it nothing.
bool IsPlayingCharacterDead()
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    return playing && playing->IsDead();
}
}  // namespace ui_pickup_item_list_cpp

void UIPickupItemList::UpdateData(const std::vector<CharacterItem>& characterItems)
{
    // If the refill selects an entry, the lowered flag keeps that selection from triggering a
    // pickup when pickUpOnSelect is set.
    _readyToPickUp = false;
    inventoryType = Korvane::InventoryType::Unknow;
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    UICharacterItems::UpdateData(CharacterDataHandle(std::shared_ptr<ICharacterData>(playing)), characterItems);
    _readyToPickUp = true;
}

void UIPickupItemList::OnClickPickUpSelectedItem()
{
    const Engine::Ref<UICharacterItem> selected = CacheSelectionManager().SelectedUI();
    if (!selected)
        return;
    const std::string& id = selected->CharacterItem().id;
    uint32_t objectId = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), objectId);
    // Accepts the id when all of it is a decimal number fitting 32 bits: "4711" gives 4711, while
    // an empty id or "47x" sends nothing.
    if (id.empty() || error != std::errc() || end != id.data() + id.size())
        return;
    if (const Engine::Ref<BasePlayerCharacterEntity> player = GameInstance::PlayingCharacterEntity())
        player->CallCmdPickup(objectId);
}

void UIPickupItemList::OnClickPickupNearbyItems()
{
    if (const Engine::Ref<BasePlayerCharacterEntity> player = GameInstance::PlayingCharacterEntity())
        player->CallCmdPickupNearbyItems();
}

void UIPickupItemList::OnSelect(Engine::Ref<UICharacterItem> ui)
{
    UICharacterItems::OnSelect(ui);
    // The base call goes first; the pickup then reads the item from the selection manager, not
    // from ui.
    if (pickUpOnSelect && _readyToPickUp)
        OnClickPickUpSelectedItem();
}

void UIPickupItemManager::Awake()
{
    Engine::SceneObject& object = Engine::CreateObject("_ItemDropEntityDetector");
    NearbyEntityDetector& detector = object.AddComponent<NearbyEntityDetector>();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    detector.detectingRadius = instance ? instance->pickUpItemDistance : 0.0f;
    detector.findItemDrop = true;
    detector.findRewardDrop = true;
    detector.onUpdateList.AddListener(*this, &UIPickupItemManager::OnUpdateList);
    _detector = Engine::Ref<NearbyEntityDetector>(detector);
    if (uiList && uiList->IsVisible())
        uiList->Hide();
    for (const Engine::Ref<Engine::SceneObject>& signal : signalObjects)
        if (signal)
            signal->SetActive(false);
}

void UIPickupItemManager::Update()
{
    // OnUpdateList stores the state it saw, so one death causes one rebuild here, not one per
    // frame.
    if (ui_pickup_item_list_cpp::IsPlayingCharacterDead() != _playingDead)
        OnUpdateList();
}

void UIPickupItemManager::OnUpdateList()
{
    if (onUpdate)
        onUpdate();
    _playingDead = ui_pickup_item_list_cpp::IsPlayingCharacterDead();
    std::vector<CharacterItem> list;
    if (_detector && !_playingDead) {
        for (const Engine::Ref<ItemDropEntity>& drop : _detector->itemDrops()) {
            if (!drop)
                continue;
            // The entry is a copy, so replacing its id leaves the dropped item itself unchanged.
            CharacterItem entry = drop->GetItemDropData().characterItem;
            entry.id = std::to_string(drop->GetObjectId());
            list.push_back(std::move(entry));
        }
        for (const Engine::Ref<BaseRewardDropEntity>& drop : _detector->rewardDrops()) {
            // The cast yields null for reward drops of other kinds, and these are left out, as is
            // gold without item data to display.
            const Engine::Ref<GoldDropEntity> gold = drop.As<GoldDropEntity>();
            if (!gold || !gold->baseItemData)
                continue;
            // Gold is listed like an ordinary item: a level 1 stack whose count is the amount of
            // the drop.
            CharacterItem entry = CharacterItem::Create(*gold->baseItemData, 1, gold->Amount());
            entry.id = std::to_string(gold->GetObjectId());
            list.push_back(std::move(entry));
        }
    }
    if (uiList) {
        if (!list.empty()) {
            // The content is set before the list appears, so it does not open on old entries; an
            // empty result skips the update and hides the list.
            uiList->UpdateData(list);
            if (!uiList->IsVisible())
                uiList->Show();
        } else if (uiList->IsVisible()) {
            uiList->Hide();
        }
    }
    for (const Engine::Ref<Engine::SceneObject>& signal : signalObjects)
        if (signal)
            signal->SetActive(!list.empty());
    if (!list.empty() && onGetNearbyItem)
        onGetNearbyItem(list);
}

void UIPickupItemManager::OnDestroy()
{
    if (_detector) {
        // The listener is removed before the detector's object, created in Awake, is destroyed.
        _detector->onUpdateList.RemoveListener(*this, &UIPickupItemManager::OnUpdateList);
        Engine::Destroy(_detector->Owner());
    }
    _detector = nullptr;
    uiList = nullptr;
}

}  // namespace Korvane
