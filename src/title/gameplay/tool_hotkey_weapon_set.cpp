/*
 * Switches the player to a chosen weapon set when an item hotkey is used for equipment of a listed
 * category. Awake hooks two handlers to the shooter controller found on the component's object:
 * the one before the hotkey finds and checks the item, requests the switch and tells the
 * controller which set to use; the one after forgets the item. If the id belongs to one particular
 * item that is already equipped, the first handler asks to take it off instead.
 */
#include "title/gameplay/tool_hotkey_weapon_set.h"

#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/ui/items/ui_character_items_utils.h"
#include "engine/base/describe.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/character/item_extensions.h"
#include "game/data/items/aim_position.h"
#include "game/data/items/base_item.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_inventory_handlers_extensions.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"
#include "game/rules/inventory_type.h"

#include <algorithm>

DESCRIBE(Dravel::SetToolControllerEvents, Engine::Component, FIELDS(categories, toolEquipWeaponSet));

namespace Dravel {

void SetToolControllerEvents::Awake()
{
    _controller = GetComponent<Korvane::ShooterPlayerCharacterController>();
    if (_controller) {
        _controller->onBeforeUseItemHotkey.AddListener(*this, &SetToolControllerEvents::OnBeforeUseItemHotkey);
        _controller->onAfterUseItemHotkey.AddListener(*this, &SetToolControllerEvents::OnAfterUseItemHotkey);
    }
    // Normalised once with the same function that is later applied to the item's category, so the
    // comparison can be exact. Entries added after Awake must already be in that form.
    for (std::string& category : categories)
        category = Korvane::UICharacterItemsUtils::TrimmedLower(category);
}

void SetToolControllerEvents::OnDestroy()
{
    if (!_controller)
        return;
    _controller->onBeforeUseItemHotkey.RemoveListener(*this, &SetToolControllerEvents::OnBeforeUseItemHotkey);
    _controller->onAfterUseItemHotkey.RemoveListener(*this, &SetToolControllerEvents::OnAfterUseItemHotkey);
}

void SetToolControllerEvents::OnBeforeUseItemHotkey(const std::string& relateId, const Korvane::AimPosition&)
{
    using namespace Korvane;
    const Engine::Ref<BasePlayerCharacterEntity> character = ShooterPlayerCharacterController::PlayingCharacterEntity();
    if (!character || !_controller)
        return;
    // relateId is first tried as the data id of an item type; only when no such type is found is
    // it taken as the id of one particular item.
    const auto byDataId = GameInstance::Items().find(BaseGameData::MakeDataId(relateId));
    if (byDataId != GameInstance::Items().end()) {
        _item = byDataId->second;
        _itemIndex = CharacterDataExtensions::IndexOfNonEquipItem(*character, _item ? _item->DataId() : 0);
        if (_itemIndex < 0)
            return;
    } else {
        InventoryType inventoryType{};
        std::int32_t itemIndex = -1;
        std::uint8_t equipWeaponSet = 0;
        CharacterItem characterItem;
        // On a match the variables above say where the item sits, which the un-equip request
        // needs. The return follows even without handlers, so an equipped item found here does not
        // go on to the weapon set switch.
        if (CharacterDataExtensions::IsEquipped(*character, relateId, inventoryType, itemIndex, equipWeaponSet,
                                                characterItem)) {
            if (const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers())
                ClientInventoryHandlersExtensions::RequestUnEquipItem(
                    *handlers, inventoryType, itemIndex, equipWeaponSet, -1,
                    ClientInventoryActions::ResponseUnEquipArmor, ClientInventoryActions::ResponseUnEquipWeapon);
            return;
        }
        _itemIndex = CharacterDataExtensions::IndexOfNonEquipItem(*character, relateId);
        // Get needs a valid index, so a negative result has to end here.
        if (_itemIndex < 0)
            return;
        _item = character->NonEquipItems().Get(_itemIndex).GetItem();
    }
    if (!_item || !ItemExtensions::IsEquipment(_item.Get()))
        return;
    // An empty category list matches nothing, so no switch is requested.
    if (std::find(categories.begin(), categories.end(),
                  Korvane::UICharacterItemsUtils::TrimmedLower(_item->category)) == categories.end())
        return;
    if (const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers()) {
        RequestSwitchEquipWeaponSetMessage request;
        request.equipWeaponSet = toolEquipWeaponSet;
        handlers->RequestSwitchEquipWeaponSet(request, ClientInventoryActions::ResponseSwitchEquipWeaponSet);
    }
    // Set even without handlers, and without waiting for the response to the request.
    _controller->HotkeyEquipWeaponSet = toolEquipWeaponSet;
}

void SetToolControllerEvents::OnAfterUseItemHotkey(const std::string&, const Korvane::AimPosition&)
{
    if (!_item)
        return;
    // Back to a negative index, the value the checks above treat as not found.
    _itemIndex = -1;
    _item = {};
}

}  // namespace Dravel
