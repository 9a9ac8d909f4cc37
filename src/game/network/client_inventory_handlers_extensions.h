#pragma once

#include "engine/net/net_messages.h"
#include "game/network/client_handlers.h"

#include <cstdint>

namespace Korvane {

class ICharacterData;
enum class InventoryType : std::uint8_t;

/// Equipping and unequipping by what an entry is, for screens that know only where the entry lies. The sender picks
/// the request (weapon or armour), the hand or the slot; the server judges. Each answers whether a request went.
namespace ClientInventoryHandlersExtensions {

/// The character's bag entry `nonEquipIndex`: a weapon goes into `equipWeaponSet` (or its type's first allowed set
/// when that one is not allowed), into the left hand when it is off-hand only, or dual-wieldable beside a
/// dual-wieldable right-hand weapon of the current set (unless restricted to the right), or main-hand restricted with
/// an empty right hand; a shield into the left hand of `equipWeaponSet`; armour into the lowest slot of its type that
/// no worn piece of that type takes (else the last slot). Nothing for an index outside the bag or any other entry.
bool RequestEquipItem(IClientInventoryHandlers& handlers, const ICharacterData& character, std::int32_t nonEquipIndex,
                      std::uint8_t equipWeaponSet, Engine::ResponseHandler<ResponseEquipArmorMessage> onEquipArmor,
                      Engine::ResponseHandler<ResponseEquipWeaponMessage> onEquipWeapon);
/// Into a chosen place: EquipItems is armour slot `equipSlotIndex`; EquipWeaponRight and EquipWeaponLeft are that
/// hand of set `equipSlotIndex`. Other inventory types send nothing.
bool RequestEquipItem(IClientInventoryHandlers& handlers, std::int32_t nonEquipIndex, InventoryType inventoryType,
                      std::uint8_t equipSlotIndex, Engine::ResponseHandler<ResponseEquipArmorMessage> onEquipArmor,
                      Engine::ResponseHandler<ResponseEquipWeaponMessage> onEquipWeapon);
/// EquipItems: the armour at `index`; EquipWeaponRight and EquipWeaponLeft: that hand of set `equipSlotIndex`. Other
/// inventory types send nothing.
bool RequestUnEquipItem(IClientInventoryHandlers& handlers, InventoryType inventoryType, std::int32_t index,
                        std::uint8_t equipSlotIndex, std::int32_t nonEquipIndex,
                        Engine::ResponseHandler<ResponseUnEquipArmorMessage> onUnEquipArmor,
                        Engine::ResponseHandler<ResponseUnEquipWeaponMessage> onUnEquipWeapon);

}  // namespace ClientInventoryHandlersExtensions

}  // namespace Korvane
