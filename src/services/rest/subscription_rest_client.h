#pragma once

#include "game/character/player_value_records.h"
#include "game/data/character_stats.h"
#include "services/rest/base_mmo_rest_client.h"

#include <optional>
#include <string>
#include <vector>

namespace Korvane {

namespace SubscriptionRecords {
/// The benefits record as the service writes it.
struct UserBenefitsDto {
    CharacterStats increaseCharacterStats;
    bool enablePremiumBattlePass = false;
    bool enablePremiumDailyRewards = false;
    bool enablePremiumMonthlyRewards = false;
    bool enableSafeAreaGameEntering = false;
};
struct SubscriptionContentDto {
    std::string id;
    std::optional<UserBenefitsDto> data;
};
struct SubscriptionDto {
    std::string userId;
    std::string subId;
    std::string startDate;
    std::string endDate;
    std::int64_t remainingTime = 0;
    std::optional<SubscriptionContentDto> subContent;
};

}  // namespace SubscriptionRecords

/// The subscriptions of the user web service: what a user is subscribed to and what each content grants. The
/// player's own lists send the access token, a named user's lists the secret, the content reads nothing.
///
/// GetUserBenefits sums every listed subscription of a user with the server kind; a client role holds no secret,
/// so it sends the read without an authorisation header. Any failure gives the empty benefits.
class SubscriptionRestClient : public BaseMMORestClient {
public:
    using UserBenefitsDto = SubscriptionRecords::UserBenefitsDto;
    using SubscriptionContentDto = SubscriptionRecords::SubscriptionContentDto;
    using SubscriptionDto = SubscriptionRecords::SubscriptionDto;

    Engine::Task<Result<std::vector<SubscriptionDto>>> GetSubscribedSubscriptions();
    Engine::Task<Result<std::vector<SubscriptionDto>>> GetSubscribedSubscriptions(std::string userId);
    Engine::Task<Result<std::vector<std::string>>> GetSubscribedSubscriptionIds();
    Engine::Task<Result<std::vector<std::string>>> GetSubscribedSubscriptionIds(std::string userId);
    Engine::Task<Result<std::vector<SubscriptionContentDto>>> GetSubscriptionContents();
    Engine::Task<Result<SubscriptionContentDto>> GetSubscriptionContent(std::string id);

    /// A new record: the sum of the benefits of every subscription listed for the user.
    Engine::Task<Engine::Ref<UserBenefits>> GetUserBenefits(std::string id);
    /// The sum of the listed subscriptions' benefits: stats added, switches set when any is set.
    static UserBenefitsDto SumBenefits(const std::vector<SubscriptionDto>& subscriptions);
};

}  // namespace Korvane
