/*
 * Lists the wire fields of the cash shop, package, gacha and unlockable content records. Responses
 * put their message key first; the WIRE_GATED ones carry the later fields only when that key is no
 * error, while the WIRE ones carry them in either case.
 */
#include "game/network/records/shop_request_records.h"

#include "game/network/records/wire_define.h"

namespace Korvane {

WIRE_GATED(ResponseCashShopInfoMessage, (message, Key), (hardCurrency, PackedLong), (cashShopItemIds, IntList));
// The enum goes out as one byte, so SoftCurrency is sent as 1.
WIRE(RequestCashShopBuyMessage, (dataId, PackedInt), (currencyType, Byte), (amount, PackedInt));
WIRE_GATED(ResponseCashShopBuyMessage, (message, Key), (dataId, PackedInt), (rewardSoftCurrency, PackedLong),
           (rewardItems, RecordList));
WIRE_GATED(ResponseCashPackageInfoMessage, (message, Key), (hardCurrency, PackedLong), (cashPackageIds, IntList));
WIRE(RequestCashPackageBuyValidationMessage, (dataId, PackedInt), (platform, Byte), (receipt, String));
WIRE_GATED(ResponseCashPackageBuyValidationMessage, (message, Key), (dataId, PackedInt), (hardCurrency, PackedLong));
WIRE_GATED(ResponseGachaInfoMessage, (message, Key), (hardCurrency, PackedLong), (gachaIds, IntList));
WIRE(RequestOpenGachaMessage, (dataId, PackedInt), (openMode, Byte));
WIRE_GATED(ResponseOpenGachaMessage, (message, Key), (dataId, PackedInt), (rewardItems, RecordList));
WIRE(RequestAvailableContentsMessage, (type, Byte));
WIRE(ResponseAvailableContentsMessage, (message, Key), (contents, RecordList));
WIRE(RequestUnlockContentMessage, (type, Byte), (dataId, PackedInt), (options, String));
WIRE(ResponseUnlockContentMessage, (message, Key), (unlockableContent, Record));
// The eight costs are int64_t and so go as PackedLong. Here type is an int32_t sent as PackedInt,
// unlike the Byte of the content requests.
WIRE(UnlockableContentRarity, (type, PackedInt), (dataId, String), (rarity, PackedInt), (tag, String),
     (softCurrency, PackedLong), (hardCurrency, PackedLong), (friendCurrency, PackedLong), (guildCurrency, PackedLong),
     (equipmentShard, PackedLong), (characterShard, PackedLong), (petShard, PackedLong), (skinShard, PackedLong),
     (items, String), (unlockableContents, String), (extra, String));

}  // namespace Korvane
