/*
 * Maps the daily reward operations onto HTTP calls made with the player's token, and registers the
 * records they exchange. Reads return tables with their claim state, a claim returns a mail record
 * and a buy-back returns a log entry. The route prefix is written out in each method, so a change
 * to it has to be made in all four.
 */
#include "services/rest/daily_rewarding_rest_client.h"

#include "engine/base/describe.h"
#include "services/rest/reward_block.h"

DESCRIBE(Korvane::DailyRewardingRestClient, Korvane::BaseMMORestClient);
// The macro supplies the names from softCurrency to unlockableContents, which this record declares
// itself.
DESCRIBE_RECORD(Korvane::DailyRewardingRestClient::DailyRewardDto,
                FIELDS(tableId, day, title, iconUrl, mailTitle, mailContent, KORVANE_REWARD_BLOCK_FIELDS,
                       retroCurrencyType, retroCurrencyAmount));
DESCRIBE_RECORD(Korvane::DailyRewardingRestClient::ClaimableDailyRewardDto,
                FIELDS(isClaimed, canClaim, canRetro, reward));
DESCRIBE_RECORD(Korvane::DailyRewardingRestClient::DailyRewardingInfoDto,
                FIELDS(rewards, currentDate, cycleStart, cycleEnd, currentDateText, cycleStartText, cycleEndText,
                       offset, type));
DESCRIBE_RECORD(Korvane::DailyRewardingRestClient::ClaimDailyRewardDto, FIELDS(tableId, day));
DESCRIBE_RECORD(Korvane::DailyRewardingRestClient::BuyRetroDailyDto, FIELDS(tableId, day));
DESCRIBE_RECORD(Korvane::DailyRewardingRestClient::DailyRetroLogDto, FIELDS(tableId, unlockDate));

namespace Korvane {

// The prefix is the service's own spelling.
Engine::Task<DailyRewardingRestClient::Result<std::vector<DailyRewardingRestClient::DailyRewardingInfoDto>>>
DailyRewardingRestClient::GetAllDailyRewardingInformation()
{
    return Get<std::vector<DailyRewardingInfoDto>>(Url("/daily-rewardining"), UserToken());
}

Engine::Task<DailyRewardingRestClient::Result<DailyRewardingRestClient::DailyRewardingInfoDto>>
DailyRewardingRestClient::GetDailyRewardingInformation(std::string tableId)
{
    // The id is encoded before it joins the path. A refused one falls back to its raw text, so the
    // failed result still shows the URL that was asked for: "week1" is requested as ".../week1",
    // while ".." ends in an error with no request.
    const std::optional<std::string> table = PathParameter(tableId);
    const std::string url = Url("/daily-rewardining/" + table.value_or(tableId));
    if (!table)
        return Refused<DailyRewardingInfoDto>(url, "GET");
    return Get<DailyRewardingInfoDto>(url, UserToken());
}

Engine::Task<DailyRewardingRestClient::Result<MailRestClient::ClaimableMailDto>>
DailyRewardingRestClient::ClaimDailyRewards(ClaimDailyRewardDto data)
{
    return Post<MailRestClient::ClaimableMailDto>(Url("/daily-rewardining/claim"), data, UserToken());
}

Engine::Task<DailyRewardingRestClient::Result<DailyRewardingRestClient::DailyRetroLogDto>>
DailyRewardingRestClient::BuyRetroDaily(BuyRetroDailyDto data)
{
    // Unlike a claim, this yields no mail, only the table and the date of the unlock.
    return Post<DailyRetroLogDto>(Url("/daily-rewardining/buy-retro"), data, UserToken());
}

}  // namespace Korvane
