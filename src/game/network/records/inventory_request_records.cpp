/*
 * Sets the wire form of the inventory requests; the order of an entry is its order on the wire.
 * The responses need no entry, since each inherits the key-only form.
 */
#include "game/network/records/inventory_request_records.h"

#include "game/network/records/wire_define.h"
#include "game/rules/inventory_type.h"

namespace Korvane {

WIRE(RequestSwapOrMergeItemMessage, (fromIndex, PackedInt), (toIndex, PackedInt));
WIRE(RequestEquipWeaponMessage, (nonEquipIndex, PackedInt), (equipWeaponSet, Byte), (isLeftHand, Bool));
// The slot index takes one byte and so spans 0 to 255, while the list index is a packed int.
WIRE(RequestEquipArmorMessage, (nonEquipIndex, PackedInt), (equipSlotIndex, Byte));
// The list index comes last here but first in the equip request, so the two entries are not
// interchangeable.
WIRE(RequestUnEquipWeaponMessage, (equipWeaponSet, Byte), (isLeftHand, Bool), (nonEquipIndex, PackedInt));
WIRE(RequestUnEquipArmorMessage, (equipIndex, PackedInt), (nonEquipIndex, PackedInt));
WIRE(RequestSwitchEquipWeaponSetMessage, (equipWeaponSet, Byte));
WIRE(RequestDismantleItemMessage, (index, PackedInt), (amount, PackedInt));
WIRE(RequestDismantleItemsMessage, (selectedIndexes, IntArray));
// The Byte kind fits the enum because its underlying type is uint8_t.
WIRE(RequestEnhanceSocketItemMessage, (inventoryType, Byte), (index, PackedInt), (enhancerId, PackedInt),
     (socketIndex, PackedInt));
WIRE(RequestRefineItemMessage, (inventoryType, Byte), (index, PackedInt), (enhancerDataIds, IntArray));
WIRE(RequestRemoveEnhancerFromItemMessage, (inventoryType, Byte), (index, PackedInt), (socketIndex, PackedInt));
WIRE(RequestRepairItemMessage, (inventoryType, Byte), (index, PackedInt));
WIRE(RequestSellItemMessage, (index, PackedInt), (amount, PackedInt));
WIRE(RequestSellItemsMessage, (selectedIndexes, IntArray));
WIRE(RequestSortItemsMessage, (asc, Bool));
WIRE(RequestChangeAmmoItemMessage, (inventoryType, Byte), (index, PackedInt), (ammoItemId, String));
WIRE(RequestRemoveAmmoFromItemMessage, (inventoryType, Byte), (index, PackedInt));

}  // namespace Korvane
