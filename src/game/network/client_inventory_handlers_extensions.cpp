/*
 * Turns a bag entry or a chosen place into one equip or unequip request and passes it to the given
 * inventory sender. The bag overload reads the character to work out weapon set, hand and armour
 * slot, while the other two functions map the inventory type straight onto request fields. The
 * character is only read, so a choice reflects its lists at the moment of the call. No state is
 * kept between calls, and at most one of the two callbacks is moved on to the sender.
 */
#include "game/network/client_inventory_handlers_extensions.h"

#include "game/character/character_data.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/rules/inventory_type.h"

#include <algorithm>
#include <vector>

namespace Korvane {

namespace client_inventory_handlers_extensions {

/// A set the weapon's type allows: the asked one, or the type's first allowed set when it names others only.
std::uint8_t AllowedWeaponSet(const Engine::Ref<IWeaponItem>& weapon, std::uint8_t equipWeaponSet)
{
    const Engine::Ref<WeaponType>& type = weapon->WeaponType();
    // Without a type there is no list to check against, so the asked set stands.
    if (!type)
        return equipWeaponSet;
    const std::vector<std::uint8_t>& sets = type->EquippableSetIndexes();
    // An empty list restricts nothing. With allowed sets {1, 2}, asking for 2 keeps 2, while
    // asking for 0 falls through and gives 1.
    if (sets.empty() || std::find(sets.begin(), sets.end(), equipWeaponSet) != sets.end())
        return equipWeaponSet;
    return sets.front();
}

// Combines the weapon's equip type, its dual-wield restriction and what the right hand holds; true
// means left. The weapon set is chosen separately by AllowedWeaponSet.
bool GoesIntoLeftHand(const ICharacterData& character, const Engine::Ref<IWeaponItem>& weapon)
{
    const Engine::Ref<WeaponType>& type = weapon->WeaponType();
    // A weapon without a type counts as main-hand only and unrestricted, so it ends in the default
    // case and goes right.
    const WeaponItemEquipType equipType = type ? type->EquipType() : WeaponItemEquipType::MainHandOnly;
    const DualWieldRestriction restriction = type ? type->DualWieldRestriction() : DualWieldRestriction::None;
    switch (equipType) {
        case WeaponItemEquipType::DualWieldable: {
            const Engine::Ref<IWeaponItem> right = character.EquipWeapons().rightHand.GetWeaponItem();
            // With an empty right hand an unrestricted weapon goes there first. Equipping two
            // unrestricted dual-wieldable weapons in turn therefore fills the right hand, then the
            // left.
            if (!right)
                return restriction == DualWieldRestriction::MainHandRestricted;
            const Engine::Ref<WeaponType>& rightType = right->WeaponType();
            // A right-hand weapon without a type, or one that is not dual-wieldable, gives false
            // here, which aims the new weapon at the right hand.
            return rightType && rightType->EquipType() == WeaponItemEquipType::DualWieldable &&
                   restriction != DualWieldRestriction::OffHandRestricted;
        }
        case WeaponItemEquipType::OffHandOnly:
            return true;
        default:
            return false;
    }
}

/// The lowest slot of the armour's type that no worn piece of that very type takes, else the last one.
std::uint8_t ArmorSlot(const ICharacterData& character, const Engine::Ref<IArmorItem>& armor)
{
    const Engine::Ref<ArmorType>& type = armor->ArmorType();
    // At least one slot is assumed, even for a missing type or a count of 0. This keeps the list
    // non-empty and the fallback of slots - 1 from going below 0.
    const int slots = std::max<int>(type ? type->EquippableSlots() : 1, 1);
    std::vector<bool> used(static_cast<std::size_t>(slots), false);
    const IRecordList<CharacterItem>& equipped = character.EquipItems();
    for (std::int32_t i = 0; i < equipped.Count(); ++i) {
        const CharacterItem entry = equipped.Get(i);
        const Engine::Ref<IArmorItem> worn = entry.GetArmorItem();
        // The slot index is compared with the size before it is used, since a worn entry beyond
        // the type's slot count would write outside the list.
        if (worn && worn->ArmorType() == type && entry.equipSlotIndex < slots)
            used[entry.equipSlotIndex] = true;
    }
    // With two slots and only slot 0 worn this gives 1; with only slot 1 worn it gives 0.
    for (int slot = 0; slot < slots; ++slot)
        if (!used[static_cast<std::size_t>(slot)])
            return static_cast<std::uint8_t>(slot);
    // When all slots are taken the request names an occupied one: with two worn pieces in two
    // slots the answer is 1.
    return static_cast<std::uint8_t>(slots - 1);
}

}  // namespace client_inventory_handlers_extensions

// Tests the entry as weapon, then shield, then armour, and the first match decides both the
// request and the callback used.
bool ClientInventoryHandlersExtensions::RequestEquipItem(
    IClientInventoryHandlers& handlers, const ICharacterData& character, std::int32_t nonEquipIndex,
    std::uint8_t equipWeaponSet, Engine::ResponseHandler<ResponseEquipArmorMessage> onEquipArmor,
    Engine::ResponseHandler<ResponseEquipWeaponMessage> onEquipWeapon)
{
    namespace detail = client_inventory_handlers_extensions;
    // Keeps Get within the bag: with three entries, indexes 0 to 2 pass, and -1 or 3 send nothing.
    if (nonEquipIndex < 0 || nonEquipIndex >= character.NonEquipItems().Count())
        return false;
    const CharacterItem item = character.NonEquipItems().Get(nonEquipIndex);
    if (const Engine::Ref<IWeaponItem> weapon = item.GetWeaponItem()) {
        RequestEquipWeaponMessage request;
        request.nonEquipIndex = nonEquipIndex;
        request.equipWeaponSet = detail::AllowedWeaponSet(weapon, equipWeaponSet);
        request.isLeftHand = detail::GoesIntoLeftHand(character, weapon);
        return handlers.RequestEquipWeapon(request, std::move(onEquipWeapon));
    }
    // A shield travels in the weapon request, so its answer goes to onEquipWeapon. The asked set
    // is sent as it is, without the check made for weapons.
    if (item.GetShieldItem()) {
        RequestEquipWeaponMessage request;
        request.nonEquipIndex = nonEquipIndex;
        request.equipWeaponSet = equipWeaponSet;
        request.isLeftHand = true;
        return handlers.RequestEquipWeapon(request, std::move(onEquipWeapon));
    }
    if (const Engine::Ref<IArmorItem> armor = item.GetArmorItem()) {
        RequestEquipArmorMessage request;
        request.nonEquipIndex = nonEquipIndex;
        request.equipSlotIndex = detail::ArmorSlot(character, armor);
        return handlers.RequestEquipArmor(request, std::move(onEquipArmor));
    }
    // Neither callback was handed on, so no answer will follow; the caller has only this false to
    // go by.
    return false;
}

// Takes no character, so the bag index, slot and set are passed on unchecked.
bool ClientInventoryHandlersExtensions::RequestEquipItem(
    IClientInventoryHandlers& handlers, std::int32_t nonEquipIndex, InventoryType inventoryType,
    std::uint8_t equipSlotIndex, Engine::ResponseHandler<ResponseEquipArmorMessage> onEquipArmor,
    Engine::ResponseHandler<ResponseEquipWeaponMessage> onEquipWeapon)
{
    switch (inventoryType) {
        case InventoryType::EquipItems: {
            RequestEquipArmorMessage request;
            request.nonEquipIndex = nonEquipIndex;
            request.equipSlotIndex = equipSlotIndex;
            return handlers.RequestEquipArmor(request, std::move(onEquipArmor));
        }
        // Both hands share one request and differ only in isLeftHand; equipSlotIndex is sent as
        // the weapon set here, not as an armour slot.
        case InventoryType::EquipWeaponRight:
        case InventoryType::EquipWeaponLeft: {
            RequestEquipWeaponMessage request;
            request.nonEquipIndex = nonEquipIndex;
            request.equipWeaponSet = equipSlotIndex;
            request.isLeftHand = inventoryType == InventoryType::EquipWeaponLeft;
            return handlers.RequestEquipWeapon(request, std::move(onEquipWeapon));
        }
        default:
            return false;
    }
}

// Armour is found by index and ignores equipSlotIndex; a weapon is found by set and hand and
// ignores index. nonEquipIndex goes into either request unchanged.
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
