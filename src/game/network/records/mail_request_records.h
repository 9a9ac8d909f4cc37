#pragma once

#include "game/character/mail.h"
#include "game/character/player_value_records.h"
#include "game/character/unlockable_content.h"
#include "game/network/records/guild_request_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

// The records of the mail requests. MailNotification and DeleteAllMails send the empty record.

struct RequestMailListMessage {
    bool onlyNewMails = false;
    WIRE_OPERATIONS;
};
/// Has no key: the flag of the request comes first, then the rows.
struct ResponseMailListMessage {
    bool onlyNewMails = false;
    std::vector<MailListEntry> mails;
    WIRE_OPERATIONS;
};

/// The request of ReadMail and DeleteMail alike.
struct RequestReadMailMessage {
    std::string id;
    WIRE_OPERATIONS;
};
/// Gated; a success always carries a mail, with no presence byte.
struct ResponseReadMailMessage {
    UITextKeys message{};
    Mail mail;
    WIRE_OPERATIONS;
};

/// One unlockable content that a claimed mail gave out, with what it was exchanged for.
struct MailExchangeUnlockable {
    UnlockableContent unlockable;
    CurrencyType currencyType{};
    int64_t amount = 0;
    WIRE_OPERATIONS;
    bool operator==(const MailExchangeUnlockable&) const = default;
};

/// The request of ClaimMailItems and ClaimAllMailsItems alike.
struct RequestClaimMailItemsMessage {
    std::string id;
    bool IsPickupToBackpack = false;
    WIRE_OPERATIONS;
};
/// Plain: the list travels also with an error key.
struct ResponseClaimMailItemsMessage {
    UITextKeys message{};
    std::vector<MailExchangeUnlockable> mailExchangeUnlockables;
    WIRE_OPERATIONS;
};
struct ResponseClaimAllMailsItemsMessage : ResponseClaimMailItemsMessage {};

struct RequestDeleteMailMessage : RequestReadMailMessage {};
struct ResponseDeleteMailMessage : BaseResponseMessage {};

struct RequestSendMailMessage {
    std::string receiverName;
    std::string title;
    std::string content;
    int64_t softCurrency = 0;
    WIRE_OPERATIONS;
};
struct ResponseSendMailMessage : BaseResponseMessage {};

struct ResponseMailNotificationMessage : ResponseGuildRequestNotificationMessage {};
struct ResponseDeleteAllMailsMessage : BaseResponseMessage {};

}  // namespace Korvane
