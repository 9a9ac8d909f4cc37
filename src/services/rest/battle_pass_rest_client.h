/*
 * Declares the battle pass calls and the records they exchange. A season answer bundles the pass,
 * the player's progress and the reward rows; a row can be turned into a claim request, whose
 * answer is a claimable mail.
 */
#pragma once

#include "services/rest/base_mmo_rest_client.h"
#include "services/rest/mail_rest_client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane {

/// The battle pass of the user web service, for the signed-in player: the current season, one season with the
/// player's progress and rewards, claiming a reward and buying levels.
class BattlePassRestClient : public BaseMMORestClient {
public:
    // Field names here are repeated in the record's description in the source file, so a renamed
    // or added field has to be changed in both places.
    struct BattlePassDto {
        std::string tableId;
        std::string createTime;
        std::string deleteTime;
        std::string startTime;
        std::int32_t maxExpLevel = 0;
        std::string title;
        std::string description;
        std::string bannerUrl;
        std::int64_t remainingTime = 0;
        std::int32_t currencyType = 0;
        std::int32_t currencyAmountPreLevel = 0;
    };
    struct UserBattlePassDto {
        std::string tableId;
        std::string userId;
        std::int32_t battlePassLevel = 0;
        std::int32_t battlePassExp = 0;
    };
    struct BattlePassRewardDto {
        std::string tableId;
        std::int32_t battlePassLevel = 0;
        std::string iconUrl;
        std::int32_t rewardType = 0;
        std::string title;
        std::string description;
        // From here to unlockableContents the names must match the shared reward block's list.
        std::int64_t softCurrency = 0;
        std::int64_t hardCurrency = 0;
        std::int64_t friendCurrency = 0;
        std::int64_t guildCurrency = 0;
        std::int64_t equipmentShard = 0;
        std::int64_t characterShard = 0;
        std::int64_t petShard = 0;
        std::int64_t skinShard = 0;
        // These three arrive as single strings, not as lists, and are kept undecoded in this
        // record.
        std::string currencies;
        std::string items;
        std::string unlockableContents;
        bool isClaimed = false;
        bool canClaim = false;
    };
    struct BattlePassSeasonDto {
        BattlePassDto battlePass;
        UserBattlePassDto userBattlePass;
        std::vector<BattlePassRewardDto> battlePassRewards;
    };
    struct BattlePassClaimDto {
        std::string tableId;
        std::int32_t battlePassLevel = 0;
        std::int32_t rewardType = 0;

        // Copies just the three values that name the reward: table "s1", level 5, type 1 gives
        // {"s1", 5, 1}.
        static BattlePassClaimDto Of(const BattlePassRewardDto& reward)
        {
            // The values are matched by position. Level and type are both 32-bit integers, so
            // reordering the fields would still compile but send them swapped.
            return BattlePassClaimDto{reward.tableId, reward.battlePassLevel, reward.rewardType};
        }
    };
    /// How many levels to buy, not the level to reach.
    struct BuyBattlePassLevelDto {
        std::int32_t level = 0;
    };

    Engine::Task<Result<BattlePassDto>> GetBattlePass();
    // Pass nothing to leave the choice of table to the service.
    Engine::Task<Result<BattlePassSeasonDto>> GetBattlePassSeasonal(std::optional<std::string> tableId);
    Engine::Task<Result<MailRestClient::ClaimableMailDto>> ClaimReward(BattlePassClaimDto data);
    Engine::Task<Result<UserBattlePassDto>> BuyBattlePassLevel(BuyBattlePassLevelDto data);
};

}  // namespace Korvane
