/*
 * Lists each storage request's fields in wire order, from which the macro makes both Serialize and
 * Deserialize, so the two cannot drift apart.
 */
#include "game/network/records/storage_request_records.h"

#include "game/character/storage_ids.h"
#include "game/network/records/wire_define.h"
#include "game/rules/inventory_type.h"

namespace Korvane {

WIRE(RequestMoveItemFromStorageMessage, (storageType, Byte), (storageOwnerId, String), (storageItemIndex, PackedInt),
     (storageItemAmount, PackedInt), (inventoryItemIndex, PackedInt), (inventoryType, Byte),
     (equipSlotIndexOrWeaponSet, Byte));
// Here the inventory index and amount precede the storage index, the reverse of the record above.
WIRE(RequestMoveItemToStorageMessage, (storageType, Byte), (storageOwnerId, String), (inventoryItemIndex, PackedInt),
     (inventoryItemAmount, PackedInt), (storageItemIndex, PackedInt), (inventoryType, Byte),
     (equipSlotIndexOrWeaponSet, Byte));
WIRE(RequestSwapOrMergeStorageItemMessage, (storageType, Byte), (storageOwnerId, String), (fromIndex, PackedInt),
     (toIndex, PackedInt));
WIRE(RequestOpenStorageMessage, (storageType, Byte));
// Also serves the three bank requests that derive from this record and add no fields.
WIRE(RequestDepositUserSoftCurrencyMessage, (softCurrency, PackedLong));

}  // namespace Korvane
