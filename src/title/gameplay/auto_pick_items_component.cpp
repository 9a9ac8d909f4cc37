/*
 * Works through a queue of nearby-item entries at a fixed pace and, separately, equips the latest
 * pick when the player's data is recached. AutoPickUpItem, called by the pickup manager, rebuilds
 * the queue from the UI list and starts AutoPickUpRoutine, which calls PickStep once per interval
 * until the queue runs dry, the character is dead or picking is stopped. PickStep leaves the item
 * in _cacheItem, the only link to EquipItem, which consumes it on a later recache. Awake hooks up
 * these callbacks and OnDestroy takes them back.
 */
#include "title/gameplay/auto_pick_items_component.h"

#include "client/control/nearby_entity_detector.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_items_container.h"
#include "game/character/character_data_queries.h"
#include "game/core/ui_setting_toggle_utils.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/usable_items.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_inventory_handlers_extensions.h"
#include "game/network/client_response_actions.h"
#include "game/rules/character_item_stacking.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"

#include <algorithm>
#include <cctype>

namespace Dravel {
namespace auto_pick_items_component_cpp {

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: where char is signed, bytes above 127 would reach
    // std::tolower as negative values, for which it is undefined.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsPlayingCharacterDead()
{
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> player = Korvane::GameInstance::PlayingCharacterEntity();
    // No playing character counts as dead, so picking neither starts nor goes on without one.
    return !player || player->IsDead();
}

bool WouldOverwhelm(const Korvane::UICharacterItem& entry)
{
    const std::shared_ptr<Korvane::IPlayerCharacterData>& playing = Korvane::GameInstance::PlayingCharacter();
    // Without character data nothing counts as fitting, so the item is handled as if the bag were
    // full.
    if (!playing)
        return true;
    const Korvane::CharacterItem& item = entry.CharacterItem();
    return Korvane::CharacterDataExtensions::IncreasingItemsWillOverwhelming(
        *playing, item.dataId, UIAutoPickItemsComponent::GetAmountIfIsItem(item));
}

bool IsConsumable(const Korvane::CharacterItem& item)
{
    const Engine::Ref<Korvane::BaseItem> data = item.GetItem();
    return data && (data.As<Korvane::JunkItem>() || data.As<Korvane::PotionItem>() || data.As<Korvane::AmmoItem>());
}

}  // namespace auto_pick_items_component_cpp

std::int32_t UIAutoPickItemsComponent::GetAmountIfIsItem(const Korvane::CharacterItem& item)
{
    const Engine::Ref<Korvane::BaseItem> data = item.GetItem();
    // With 0, WouldOverwhelm asks about adding nothing. A stack of 30 junk items that has a
    // category still counts as 30.
    if (data && data.As<Korvane::JunkItem>() && data->category.empty())
        return 0;
    return item.amount;
}

// Case is ignored, so "Pistol" gives 1. An unlisted category, the empty one included, gives -1,
// and EquipItem then leaves the weapon in the bag.
int UIAutoPickItemsComponent::WeaponSetOfCategory(const std::string& category)
{
    const std::string lower = auto_pick_items_component_cpp::Lower(category);
    if (lower == "primary")
        return 0;
    if (lower == "pistol")
        return 1;
    if (lower == "melee")
        return 2;
    return -1;
}

void UIAutoPickItemsComponent::Awake()
{
    if (itemPickupManager) {
        const Engine::Ref<UIAutoPickItemsComponent> self(*this);
        // The assignment replaces any handler the manager held before. The handler tests self
        // because it may be called after this component is gone.
        itemPickupManager->onGetNearbyItem = [self](const std::vector<Korvane::CharacterItem>& items) {
            if (self)
                self->AutoPickUpItem(items);
        };
    }
    // Kept in a member so that OnDestroy unsubscribes from this same entity, even if the playing
    // character is another one by then.
    _player = Korvane::GameInstance::PlayingCharacterEntity();
    if (_player) {
        _player->onRecached.AddListener(*this, &UIAutoPickItemsComponent::EquipItem);
        _player->onNonEquipItemsOperation.AddListener(*this, &UIAutoPickItemsComponent::ForceGetNearbyItems);
    }
}

void UIAutoPickItemsComponent::OnDestroy()
{
    if (itemPickupManager)
        itemPickupManager->onGetNearbyItem = nullptr;
    if (_player) {
        _player->onRecached.RemoveListeners(*this);
        _player->onNonEquipItemsOperation.RemoveListeners(*this);
    }
    _player.Reset();
}

void UIAutoPickItemsComponent::AutoPickUpItem(const std::vector<Korvane::CharacterItem>& items)
{
    if (!Korvane::UISettingToggleUtils::IsEnabled(Korvane::UISettingToggleEnumKey::UI_AUTO_PICK_ENABLE, true) ||
        auto_pick_items_component_cpp::IsPlayingCharacterDead())
        return;
    // The queue is filled from the list's entries; the items argument only tells whether anything
    // is near. A running routine reads this same vector, so it carries on with the new entries.
    _itemsToPick.clear();
    if (itemList) {
        Korvane::UICharacterItemSelectionManager& selection = itemList->CacheSelectionManager();
        for (int i = 0; i < selection.Count(); ++i)
            if (const Engine::Ref<Korvane::UICharacterItem> entry = selection.Get(i))
                _itemsToPick.push_back(entry);
    }
    if (items.empty())
        _isPicking = false;
    AutoPickUpRoutine().Forget();
}

Engine::Task<> UIAutoPickItemsComponent::AutoPickUpRoutine()
{
    // These two lines run even while a loop is active, so each list change restarts the countdown
    // and raises onBeginAutoPicking again. With _isPicking set, the work is then left to the
    // running loop.
    _currentTime = pickUpInterval;
    onBeginAutoPicking.Invoke();
    if (_isPicking)
        co_return;
    _isPicking = true;
    const Engine::Ref<UIAutoPickItemsComponent> self(*this);
    while (self && !_itemsToPick.empty() && _isPicking) {
        if (auto_pick_items_component_cpp::IsPlayingCharacterDead())
            break;
        // Inside a physics step this is the step's length, so the pace does not follow the frame rate.
        _currentTime -= Engine::Time::UnscaledDeltaTime();
        co_await Engine::Wait::NextPhysicsStep();
        // The component may have been destroyed during the wait, so no member may be touched
        // before this check.
        if (!self)
            co_return;
        // With an interval of 0.7 and physics steps of 0.02 seconds, about 35 passes end here
        // before one goes on to pick.
        if (_currentTime > 0)
            continue;
        // AutoPickUpItem can rebuild the queue as empty during the wait, and PickStep calls
        // front(), which needs an entry.
        if (_itemsToPick.empty()) {
            _isPicking = false;
            _currentTime = pickUpInterval;
            break;
        }
        // PickStep also gives false after taking the last entry, so a queue that runs dry there
        // ends with onCannotPicking. onFinishAutoPicking belongs to the other ways out of the
        // loop.
        if (!PickStep()) {
            _isPicking = false;
            onCannotPicking.Invoke();
            co_return;
        }
        _currentTime = pickUpInterval;
    }
    if (!self)
        co_return;
    _isPicking = false;
    onFinishAutoPicking.Invoke();
}

void UIAutoPickItemsComponent::Select(const Engine::Ref<Korvane::UICharacterItem>& entry)
{
    if (itemList && entry)
        itemList->CacheSelectionManager().Select(Engine::Ref<Engine::Object>(entry));
}

void UIAutoPickItemsComponent::Deselect(const Engine::Ref<Korvane::UICharacterItem>& entry)
{
    if (itemList && entry)
        itemList->CacheSelectionManager().Deselect(Engine::Ref<Engine::Object>(entry));
}

bool UIAutoPickItemsComponent::PickStep()
{
    using auto_pick_items_component_cpp::WouldOverwhelm;
    const Engine::Ref<Korvane::UICharacterItem> head = _itemsToPick.front();
    // An entry whose UI object is gone uses up one step: it is dropped and nothing is selected
    // until the next interval.
    if (!head) {
        _itemsToPick.erase(_itemsToPick.begin());
        return !_itemsToPick.empty();
    }
    Select(head);
    // Remembered for EquipItem. Each pick overwrites the one before, so only the latest can still
    // be equipped.
    _cacheItem = head->CharacterItem();
    if (!WouldOverwhelm(*head)) {
        _itemsToPick.erase(_itemsToPick.begin());
        // head is a copy of the queue's reference, so the entry can still be deselected after the
        // erase.
        Deselect(head);
        return !_itemsToPick.empty();
    }
    // The bag is too full for it: only what is used up is still worth trying.
    std::vector<Engine::Ref<Korvane::UICharacterItem>> consumables;
    for (const Engine::Ref<Korvane::UICharacterItem>& entry : _itemsToPick)
        if (entry && auto_pick_items_component_cpp::IsConsumable(entry->CharacterItem()))
            consumables.push_back(entry);
    _itemsToPick = std::move(consumables);
    // With a potion and ammo left and room for the ammo only, the potion is dropped and the ammo
    // selected. Dropped entries come back only when AutoPickUpItem rebuilds the queue.
    while (!_itemsToPick.empty()) {
        const Engine::Ref<Korvane::UICharacterItem> next = _itemsToPick.front();
        _itemsToPick.erase(_itemsToPick.begin());
        if (next && !WouldOverwhelm(*next)) {
            Select(next);
            _cacheItem = next->CharacterItem();
            break;
        }
    }
    return !_itemsToPick.empty();
}

void UIAutoPickItemsComponent::EquipItem()
{
    if (!Korvane::UISettingToggleUtils::IsEnabled(Korvane::UISettingToggleEnumKey::UI_AUTO_EQUIP_ENABLE, true))
        return;
    const Engine::Ref<Korvane::BaseItem> data = _cacheItem.GetItem();
    if (!data)
        return;
    // Copied and cleared before the checks below, so one pick gets at most one equip attempt,
    // however many recaches follow.
    const Korvane::CharacterItem picked = _cacheItem;
    _cacheItem = Korvane::CharacterItem();
    const std::shared_ptr<Korvane::IPlayerCharacterData>& playing = Korvane::GameInstance::PlayingCharacter();
    if (!playing)
        return;
    int set = -1;
    if (const Engine::Ref<Korvane::IArmorItem> armor = picked.GetArmorItem()) {
        // One worn piece of the same armour type ends the attempt: automatic equipping fills a
        // free place and does not swap.
        for (int i = 0; i < playing->EquipItems().Count(); ++i)
            if (const Engine::Ref<Korvane::IArmorItem> worn = playing->EquipItems()[i].GetArmorItem();
                worn && worn->ArmorType() == armor->ArmorType())
                return;
        set = 0;
    } else if (picked.GetWeaponItem()) {
        const std::string category = auto_pick_items_component_cpp::Lower(data->category);
        // Only right hands are compared, by category and not by item. With a "pistol" weapon held
        // in set 0, a second one stays in the bag even if set 1 is empty.
        for (int i = 0; i < playing->SelectableWeaponSets().Count(); ++i) {
            const Engine::Ref<Korvane::BaseItem> held = playing->SelectableWeaponSets()[i].rightHand.GetItem();
            if (held && auto_pick_items_component_cpp::Lower(held->category) == category)
                return;
        }
        set = WeaponSetOfCategory(category);
        if (set < 0)
            return;
    } else {
        return;
    }
    // A pick-up that was refused, or is not applied yet, leaves nothing in the bag to equip.
    const std::int32_t index = Korvane::CharacterDataExtensions::IndexOfNonEquipItem(*playing, picked.dataId);
    const Engine::Ref<Korvane::IClientInventoryHandlers>& handlers = Korvane::GameInstance::ClientInventoryHandlers();
    if (index < 0 || !handlers)
        return;
    // The cast relies on set being 0 or more here: armour uses 0, and a weapon category without a
    // set has already returned.
    Korvane::ClientInventoryHandlersExtensions::RequestEquipItem(
        *handlers, *playing, index, static_cast<std::uint8_t>(set), Korvane::ClientInventoryActions::ResponseEquipArmor,
        Korvane::ClientInventoryActions::ResponseEquipWeapon);
}

// The operation and index are ignored. Each reported change raises the detector's update event by
// hand, so its listeners run even when nothing near the player has moved.
void UIAutoPickItemsComponent::ForceGetNearbyItems(Engine::ListOperation, std::int32_t)
{
    if (itemPickupManager)
        if (const Engine::Ref<Korvane::NearbyEntityDetector>& detector = itemPickupManager->ItemDropEntityDetector())
            detector->onUpdateList.Invoke();
}

DESCRIBE(UIAutoPickItemsComponent, Engine::Component,
         FIELDS(pickUpInterval, onBeginAutoPicking, onFinishAutoPicking, onCannotPicking, itemPickupManager, itemList),
         METHODS(StopPicking));

}  // namespace Dravel
