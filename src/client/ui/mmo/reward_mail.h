#pragma once

#include "services/rest/mail_rest_client.h"

namespace Korvane::MMO {

/// The reward block of a service record (eight amounts and the three packed lists) as a claimable mail, for the
/// reward views.
template <class Record>
MailRestClient::ClaimableMailDto RewardMailOf(const Record& record)
{
    MailRestClient::ClaimableMailDto mail;
    mail.softCurrency = record.softCurrency;
    mail.hardCurrency = record.hardCurrency;
    mail.friendCurrency = record.friendCurrency;
    mail.guildCurrency = record.guildCurrency;
    mail.equipmentShard = record.equipmentShard;
    mail.characterShard = record.characterShard;
    mail.petShard = record.petShard;
    mail.skinShard = record.skinShard;
    mail.currencies = record.currencies;
    mail.items = record.items;
    mail.unlockableContents = record.unlockableContents;
    return mail;
}

}  // namespace Korvane::MMO
