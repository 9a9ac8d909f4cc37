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

/// The character's bag entry `nonEquipIndex`: a weapon or shield goes into a hand of `equipWeaponSet` (the right one
/// unless only the left may take it, a shield the left), armour into the first free slot of its type (else the first
/// it may take). Nothing for an index outside the bag or an entry that is no equipment.
bool RequestEquipItem(IClientInventoryHandlers& handlers, const ICharacterData& character, std::int32_t nonEquipIndex,
                      std::uint8_t equipWeaponSet, Engine::ResponseHandler<ResponseEquipArmorMessage> onEquipArmor,
                      Engine::ResponseHandler<ResponseEquipWeaponMessage> onEquipWeapon);
/// EquipItems: the armour at `index`; EquipWeaponRight and EquipWeaponLeft: that hand of set `equipSlotIndex`. Other
/// inventory types send nothing.
bool RequestUnEquipItem(IClientInventoryHandlers& handlers, InventoryType inventoryType, std::int32_t index,
                        std::uint8_t equipSlotIndex, std::int32_t nonEquipIndex,
                        Engine::ResponseHandler<ResponseUnEquipArmorMessage> onUnEquipArmor,
                        Engine::ResponseHandler<ResponseUnEquipWeaponMessage> onUnEquipWeapon);

}  // namespace ClientInventoryHandlersExtensions

}  // namespace Korvane
