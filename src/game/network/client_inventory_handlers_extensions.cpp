#include "game/network/client_inventory_handlers_extensions.h"

#include "game/character/character_data.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/character_equipment.h"
#include "game/rules/inventory_type.h"

namespace Korvane {

bool ClientInventoryHandlersExtensions::RequestEquipItem(
    IClientInventoryHandlers& handlers, const ICharacterData& character, std::int32_t nonEquipIndex,
    std::uint8_t equipWeaponSet, Engine::ResponseHandler<ResponseEquipArmorMessage> onEquipArmor,
    Engine::ResponseHandler<ResponseEquipWeaponMessage> onEquipWeapon)
{
    if (nonEquipIndex < 0 || nonEquipIndex >= character.NonEquipItems().Count())
        return false;
    const CharacterItem item = character.NonEquipItems().Get(nonEquipIndex);
    UITextKeys gameMessage{};
    if (item.GetWeaponItem() || item.GetShieldItem()) {
        bool unequipRight = false;
        bool unequipLeft = false;
        bool isLeftHand = static_cast<bool>(item.GetShieldItem());
        if (!isLeftHand &&
            !CharacterInventoryExtensions::CanEquipWeapon(character, item, equipWeaponSet, false, gameMessage,
                                                          unequipRight, unequipLeft) &&
            CharacterInventoryExtensions::CanEquipWeapon(character, item, equipWeaponSet, true, gameMessage,
                                                         unequipRight, unequipLeft))
            isLeftHand = true;
        RequestEquipWeaponMessage request;
        request.nonEquipIndex = nonEquipIndex;
        request.equipWeaponSet = equipWeaponSet;
        request.isLeftHand = isLeftHand;
        return handlers.RequestEquipWeapon(request, std::move(onEquipWeapon));
    }
    const Engine::Ref<IArmorItem> armor = item.GetArmorItem();
    if (!armor)
        return false;
    const int slots = armor->ArmorType() ? armor->ArmorType()->EquippableSlots() : 1;
    int chosen = -1;
    for (int slot = 0; slot < slots; ++slot) {
        std::int32_t unEquippingIndex = -1;
        if (!CharacterInventoryExtensions::CanEquipItem(character, item, static_cast<std::uint8_t>(slot), gameMessage,
                                                        unEquippingIndex))
            continue;
        if (unEquippingIndex < 0) {
            chosen = slot;
            break;
        }
        if (chosen < 0)
            chosen = slot;
    }
    RequestEquipArmorMessage request;
    request.nonEquipIndex = nonEquipIndex;
    request.equipSlotIndex = static_cast<std::uint8_t>(chosen < 0 ? 0 : chosen);
    return handlers.RequestEquipArmor(request, std::move(onEquipArmor));
}

bool ClientInventoryHandlersExtensions::RequestUnEquipItem(
    IClientInventoryHandlers& handlers, InventoryType inventoryType, std::int32_t index, std::uint8_t equipSlotIndex,
    std::int32_t nonEquipIndex, Engine::ResponseHandler<ResponseUnEquipArmorMessage> onUnEquipArmor,
    Engine::ResponseHandler<ResponseUnEquipWeaponMessage> onUnEquipWeapon)
{
    switch (inventoryType) {
        case InventoryType::EquipItems: {
            RequestUnEquipArmorMessage request;
            request.equipIndex = index;
            request.nonEquipIndex = nonEquipIndex;
            return handlers.RequestUnEquipArmor(request, std::move(onUnEquipArmor));
        }
        case InventoryType::EquipWeaponRight:
        case InventoryType::EquipWeaponLeft: {
            RequestUnEquipWeaponMessage request;
            request.equipWeaponSet = equipSlotIndex;
            request.isLeftHand = inventoryType == InventoryType::EquipWeaponLeft;
            request.nonEquipIndex = nonEquipIndex;
            return handlers.RequestUnEquipWeapon(request, std::move(onUnEquipWeapon));
        }
        default:
            return false;
    }
}

}  // namespace Korvane
