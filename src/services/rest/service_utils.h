#pragma once

#include "engine/base/task.h"
#include "game/character/mail.h"
#include "game/data/amounts.h"
#include "services/rest/mail_rest_client.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class IDatabaseClient;
class IPlayerCharacterData;
enum class UITextKeys : std::uint16_t;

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

/// A map server's claim of mail rewards for a player character: the reward source, the user-currency and
/// unlockable-content changes to make, the items to take away (by kind, by inventory index, by item id) and whether
/// items go straight to the backpack. The work is the user web service's in this system, so every form answers
/// UI_ERROR_SERVICE_NOT_AVAILABLE at once and changes nothing. The record form builds its mail with GetMail and the
/// multiplier; the one-mail form claims a list of that one mail.
Engine::Task<UITextKeys> ClaimMailRewards(IDatabaseClient& databaseClient,
                                          const MailRestClient::ClaimableMailDto& mailDto,
                                          IPlayerCharacterData& playerCharacter, UserCurrencies& changeUserCurrencies,
                                          std::vector<UnlockableContent>& changeUnlockableContents,
                                          std::vector<ItemAmount>& decreaseItems,
                                          tsl::ordered_map<std::int32_t, std::int32_t>& decreaseItemsByIndexes,
                                          tsl::ordered_map<std::string, std::int32_t>& decreaseItemsByIds,
                                          bool pickupToBackpack, std::int32_t rewardMultiplier);
Engine::Task<UITextKeys> ClaimMailRewards(IDatabaseClient& databaseClient, const Mail& mail,
                                          IPlayerCharacterData& playerCharacter, UserCurrencies& changeUserCurrencies,
                                          std::vector<UnlockableContent>& changeUnlockableContents,
                                          std::vector<ItemAmount>& decreaseItems,
                                          tsl::ordered_map<std::int32_t, std::int32_t>& decreaseItemsByIndexes,
                                          tsl::ordered_map<std::string, std::int32_t>& decreaseItemsByIds,
                                          bool pickupToBackpack);
Engine::Task<UITextKeys> ClaimMailRewards(IDatabaseClient& databaseClient, const std::vector<Mail>& mails,
                                          IPlayerCharacterData& playerCharacter, UserCurrencies& changeUserCurrencies,
                                          std::vector<UnlockableContent>& changeUnlockableContents,
                                          std::vector<ItemAmount>& decreaseItems,
                                          tsl::ordered_map<std::int32_t, std::int32_t>& decreaseItemsByIndexes,
                                          tsl::ordered_map<std::string, std::int32_t>& decreaseItemsByIds,
                                          bool pickupToBackpack);
/// Grants rewards already summed (as GetRewards gives them) to a player character; answers
/// UI_ERROR_SERVICE_NOT_AVAILABLE and changes nothing.
Engine::Task<UITextKeys> ClaimRewards(IDatabaseClient& databaseClient, const UserCurrencies& rewardUserCurrencies,
                                      const std::vector<CharacterCurrency>& rewardCurrencies,
                                      const std::vector<UnlockableContent>& rewardUnlockableContents,
                                      const std::vector<CharacterItem>& rewardItems,
                                      IPlayerCharacterData& playerCharacter, UserCurrencies& changeUserCurrencies,
                                      std::vector<UnlockableContent>& changeUnlockableContents,
                                      std::vector<ItemAmount>& decreaseItems,
                                      tsl::ordered_map<std::int32_t, std::int32_t>& decreaseItemsByIndexes,
                                      tsl::ordered_map<std::string, std::int32_t>& decreaseItemsByIds,
                                      bool sendToInventory);
/// Reports the user currencies a user received to the mission tasks; answers UI_ERROR_SERVICE_NOT_AVAILABLE.
Engine::Task<UITextKeys> UpdateQuestTaskCurrencie(std::string userId, UserCurrencies rewardUserCurrencies);

}  // namespace ServiceUtils

}  // namespace Korvane
