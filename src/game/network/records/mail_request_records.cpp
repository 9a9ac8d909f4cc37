/*
 * Sets the wire form of the mail records. The delete request and the claim-all response have no
 * entry, as they inherit one from here.
 */
#include "game/network/records/mail_request_records.h"

#include "game/network/records/wire_define.h"

namespace Korvane {

WIRE(RequestMailListMessage, (onlyNewMails, Bool));
WIRE(ResponseMailListMessage, (onlyNewMails, Bool), (mails, RecordList));
WIRE(RequestReadMailMessage, (id, String));
WIRE_GATED(ResponseReadMailMessage, (message, Key), (mail, Record));
// The amount is an int64_t and so takes the long packed kind, as softCurrency does below.
WIRE(MailExchangeUnlockable, (unlockable, Record), (currencyType, Byte), (amount, PackedLong));
WIRE(RequestClaimMailItemsMessage, (id, String), (IsPickupToBackpack, Bool));
WIRE(ResponseClaimMailItemsMessage, (message, Key), (mailExchangeUnlockables, RecordList));
WIRE(RequestSendMailMessage, (receiverName, String), (title, String), (content, String), (softCurrency, PackedLong));

}  // namespace Korvane
