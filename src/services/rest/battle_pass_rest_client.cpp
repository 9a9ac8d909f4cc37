/*
 * Turns each battle pass operation into one HTTP call carrying the signed-in player's token, and
 * registers the records that travel in the bodies. The methods are plain functions that hand back
 * the task of Get or Post, so the address and token are read at the moment of the call. Nothing
 * here applies a configuration, so a caller that needs another address has to set it first.
 */
#include "services/rest/battle_pass_rest_client.h"

#include "engine/base/describe.h"
#include "services/rest/reward_block.h"

DESCRIBE(Korvane::BattlePassRestClient, Korvane::BaseMMORestClient);
DESCRIBE_RECORD(Korvane::BattlePassRestClient::BattlePassDto,
                FIELDS(tableId, createTime, deleteTime, startTime, maxExpLevel, title, description, bannerUrl,
                       remainingTime, currencyType, currencyAmountPreLevel));
DESCRIBE_RECORD(Korvane::BattlePassRestClient::UserBattlePassDto,
                FIELDS(tableId, userId, battlePassLevel, battlePassExp));
// The reward macro stands in for the currency, shard and content columns, so the record has to
// declare members with the names it lists.
DESCRIBE_RECORD(Korvane::BattlePassRestClient::BattlePassRewardDto,
                FIELDS(tableId, battlePassLevel, iconUrl, rewardType, title, description, KORVANE_REWARD_BLOCK_FIELDS,
                       isClaimed, canClaim));
DESCRIBE_RECORD(Korvane::BattlePassRestClient::BattlePassSeasonDto,
                FIELDS(battlePass, userBattlePass, battlePassRewards));
DESCRIBE_RECORD(Korvane::BattlePassRestClient::BattlePassClaimDto, FIELDS(tableId, battlePassLevel, rewardType));
DESCRIBE_RECORD(Korvane::BattlePassRestClient::BuyBattlePassLevelDto, FIELDS(level));

namespace Korvane {

Engine::Task<BattlePassRestClient::Result<BattlePassRestClient::BattlePassDto>> BattlePassRestClient::GetBattlePass()
{
    return Get<BattlePassDto>(Url("/battle-pass"), UserToken());
}

Engine::Task<BattlePassRestClient::Result<BattlePassRestClient::BattlePassSeasonDto>>
BattlePassRestClient::GetBattlePassSeasonal(std::optional<std::string> tableId)
{
    // The key is in the map in both cases. Without a table id it holds a default-made value, not
    // one made from an empty string.
    return Get<BattlePassSeasonDto>(Url("/battle-pass/seasonal"),
                                    QueryMap{{"tableId", tableId ? RestQuery::Value(*tableId) : RestQuery::Value()}},
                                    UserToken());
}

Engine::Task<BattlePassRestClient::Result<MailRestClient::ClaimableMailDto>> BattlePassRestClient::ClaimReward(
    BattlePassClaimDto data)
{
    // The answer is what the claim granted, in the mail client's record, the same type a daily
    // reward claim returns.
    return Post<MailRestClient::ClaimableMailDto>(Url("/battle-pass/claim"), data, UserToken());
}

Engine::Task<BattlePassRestClient::Result<BattlePassRestClient::UserBattlePassDto>>
BattlePassRestClient::BuyBattlePassLevel(BuyBattlePassLevelDto data)
{
    // The service's path has a capital L.
    return Post<UserBattlePassDto>(Url("/battle-pass/buy-Level"), data, UserToken());
}

}  // namespace Korvane
