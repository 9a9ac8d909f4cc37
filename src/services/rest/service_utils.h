#pragma once

#include "game/character/mail.h"
#include "services/rest/mail_rest_client.h"

#include <cstdint>
#include <vector>

namespace Korvane {

/// Reward blocks of the web services as mails, and the totals of several mails for the reward screens.
namespace ServiceUtils {

/// The block as a mail whose every amount and progression is multiplied by `rewardMultiplier` (64-bit for the
/// user currencies); a missing or empty list text gives an empty list. Nothing else of the mail is set.
Mail GetMail(const MailRestClient::ClaimableMailDto& mailDto, std::int32_t rewardMultiplier);

/// The sums of the mails' user currencies and their entries appended in order (equal data ids stay apart). The
/// output lists are replaced, never cleared in place.
void GetRewards(const std::vector<Mail>& mails, UserCurrencies& rewardUserCurrencies,
                std::vector<CharacterCurrency>& rewardCurrencies,
                std::vector<UnlockableContent>& rewardUnlockableContents, std::vector<CharacterItem>& rewardItems);
void GetRewards(const Mail& mail, UserCurrencies& rewardUserCurrencies,
                std::vector<CharacterCurrency>& rewardCurrencies,
                std::vector<UnlockableContent>& rewardUnlockableContents, std::vector<CharacterItem>& rewardItems);

}  // namespace ServiceUtils

}  // namespace Korvane
