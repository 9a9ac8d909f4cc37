/*
 * Declares the daily reward calls and their records. A table's answer nests three levels: the
 * table with its cycle bounds, a list of days with the player's state, and inside each day the
 * reward itself. Claiming and buying back send only the table id and the day.
 */
#pragma once

#include "services/rest/base_mmo_rest_client.h"
#include "services/rest/mail_rest_client.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

/// The day-reward tables of the user web service, for the signed-in player: every table, one table with the
/// player's claim state, claiming a day and buying back a missed one.
class DailyRewardingRestClient : public BaseMMORestClient {
public:
    // The member names double as the names in the record's description in the source file, so the
    // two must change together.
    struct DailyRewardDto {
        std::string tableId;
        // Eight bits, so a day number above 255 cannot be held; the request records below use the
        // same width.
        std::uint8_t day = 0;
        std::string title;
        std::string iconUrl;
        std::string mailTitle;
        std::string mailContent;
        std::int64_t softCurrency = 0;
        std::int64_t hardCurrency = 0;
        std::int64_t friendCurrency = 0;
        std::int64_t guildCurrency = 0;
        std::int64_t equipmentShard = 0;
        std::int64_t characterShard = 0;
        std::int64_t petShard = 0;
        std::int64_t skinShard = 0;
        // Kept as the strings that arrive; this record does not split them into entries.
        std::string currencies;
        std::string items;
        std::string unlockableContents;
        std::uint8_t retroCurrencyType = 0;
        std::int32_t retroCurrencyAmount = 0;
    };
    // Wraps a reward with the player's state for that day, so the reward record itself stays free
    // of anything personal.
    struct ClaimableDailyRewardDto {
        bool isClaimed = false;
        bool canClaim = false;
        bool canRetro = false;
        DailyRewardDto reward;
    };
    struct DailyRewardingInfoDto {
        std::vector<ClaimableDailyRewardDto> rewards;
        std::int64_t currentDate = 0;
        std::int64_t cycleStart = 0;
        std::int64_t cycleEnd = 0;
        // The three texts accompany the three numeric times above and are separate fields of the
        // answer, not computed here.
        std::string currentDateText;
        std::string cycleStartText;
        std::string cycleEndText;
        std::int32_t offset = 0;
        std::int32_t type = 0;
    };
    struct ClaimDailyRewardDto {
        std::string tableId;
        std::uint8_t day = 0;
    };
    // Has the same shape as the claim request but stays a separate type, so one cannot be passed
    // to the other's method by mistake.
    struct BuyRetroDailyDto {
        std::string tableId;
        std::uint8_t day = 0;
    };
    struct DailyRetroLogDto {
        std::string tableId;
        std::string unlockDate;
    };

    Engine::Task<Result<std::vector<DailyRewardingInfoDto>>> GetAllDailyRewardingInformation();
    Engine::Task<Result<DailyRewardingInfoDto>> GetDailyRewardingInformation(std::string tableId);
    Engine::Task<Result<MailRestClient::ClaimableMailDto>> ClaimDailyRewards(ClaimDailyRewardDto data);
    Engine::Task<Result<DailyRetroLogDto>> BuyRetroDaily(BuyRetroDailyDto data);
};

}  // namespace Korvane
