/*
 * Reads subscriptions, their ids and their contents from the user web service, and reduces a
 * user's subscriptions to one benefits record. Reads of the caller's own lists pass the user
 * token, while reads for a named user first build a path from the id and end early when it is
 * refused. GetUserBenefits feeds the named-user list into SumBenefits and copies the total into a
 * fresh UserBenefits. The class adds no fields of its own, so calls share nothing through it.
 */
#include "services/rest/subscription_rest_client.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::SubscriptionRestClient, Korvane::BaseMMORestClient);
// A benefit has to appear in the struct, in this list, in SumBenefits and in the copy at the end
// of GetUserBenefits. One that is missing from any of these does not reach the caller.
DESCRIBE_RECORD(Korvane::SubscriptionRecords::UserBenefitsDto,
                FIELDS(increaseCharacterStats, enablePremiumBattlePass, enablePremiumDailyRewards,
                       enablePremiumMonthlyRewards, enableSafeAreaGameEntering));
DESCRIBE_RECORD(Korvane::SubscriptionRecords::SubscriptionContentDto, FIELDS(id, data));
DESCRIBE_RECORD(Korvane::SubscriptionRecords::SubscriptionDto,
                FIELDS(userId, subId, startDate, endDate, remainingTime, subContent));

namespace Korvane {

using Subscriptions = std::vector<SubscriptionRestClient::SubscriptionDto>;
using SubscriptionIds = std::vector<std::string>;

Engine::Task<SubscriptionRestClient::Result<Subscriptions>> SubscriptionRestClient::GetSubscribedSubscriptions()
{
    return Get<Subscriptions>(Url("/subscriptions/subscribed"), UserToken());
}

Engine::Task<SubscriptionRestClient::Result<Subscriptions>> SubscriptionRestClient::GetSubscribedSubscriptions(
    std::string userId)
{
    const PathTarget target = Path("/subscriptions/subscribed/", {userId});
    // The id is caller text placed in a path, so Path may refuse it. The refusal is returned as an
    // ordinary result of the same type, and Get is not reached.
    if (target.refused)
        return Refused<Subscriptions>(target.url, "GET");
    return Get<Subscriptions>(target.url, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<SubscriptionRestClient::Result<SubscriptionIds>> SubscriptionRestClient::GetSubscribedSubscriptionIds()
{
    return Get<SubscriptionIds>(Url("/subscriptions/subscribed-ids"), UserToken());
}

Engine::Task<SubscriptionRestClient::Result<SubscriptionIds>> SubscriptionRestClient::GetSubscribedSubscriptionIds(
    std::string userId)
{
    const PathTarget target = Path("/subscriptions/subscribed-ids/", {userId});
    if (target.refused)
        return Refused<SubscriptionIds>(target.url, "GET");
    return Get<SubscriptionIds>(target.url, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<SubscriptionRestClient::Result<std::vector<SubscriptionRestClient::SubscriptionContentDto>>>
SubscriptionRestClient::GetSubscriptionContents()
{
    return Get<std::vector<SubscriptionContentDto>>(Url("/subscriptions/content"));
}

Engine::Task<SubscriptionRestClient::Result<SubscriptionRestClient::SubscriptionContentDto>>
SubscriptionRestClient::GetSubscriptionContent(std::string id)
{
    const PathTarget target = Path("/subscriptions/content/", {id});
    if (target.refused)
        return Refused<SubscriptionContentDto>(target.url, "GET");
    return Get<SubscriptionContentDto>(target.url);
}

// An empty list gives a default record with the four switches off. With one subscription that sets
// only the battle pass and another that sets only the daily rewards, the total has both switches
// on and the other two off.
SubscriptionRestClient::UserBenefitsDto SubscriptionRestClient::SumBenefits(const Subscriptions& subscriptions)
{
    UserBenefitsDto total;
    for (const SubscriptionDto& subscription : subscriptions) {
        // Both levels are optional: a subscription may come without content, and content without
        // data. Either case adds nothing, and the check must come before the dereference below.
        if (!subscription.subContent || !subscription.subContent->data)
            continue;
        const UserBenefitsDto& benefits = *subscription.subContent->data;
        total.increaseCharacterStats = total.increaseCharacterStats + benefits.increaseCharacterStats;
        // The switches are joined with "or", so a later subscription that lacks a benefit cannot
        // turn off one already granted.
        total.enablePremiumBattlePass = total.enablePremiumBattlePass || benefits.enablePremiumBattlePass;
        total.enablePremiumDailyRewards = total.enablePremiumDailyRewards || benefits.enablePremiumDailyRewards;
        total.enablePremiumMonthlyRewards = total.enablePremiumMonthlyRewards || benefits.enablePremiumMonthlyRewards;
        total.enableSafeAreaGameEntering = total.enableSafeAreaGameEntering || benefits.enableSafeAreaGameEntering;
    }
    return total;
}

Engine::Task<Engine::Ref<UserBenefits>> SubscriptionRestClient::GetUserBenefits(std::string id)
{
    // The record is made before the request, so the early return hands back a non-null record with
    // nothing granted.
    Engine::Ref<UserBenefits> benefits = Engine::MakeShared<UserBenefits>();
    const Result<Subscriptions> result = co_await GetSubscribedSubscriptions(std::move(id));
    // Content() is read only after both checks: a failed request and a successful one without a
    // body end here alike.
    if (RestClientResultExtensions::IsError(result) || !result.HasContent())
        co_return benefits;
    const UserBenefitsDto total = SumBenefits(result.Content());
    benefits->increaseCharacterStats = total.increaseCharacterStats;
    benefits->enablePremiumBattlePass = total.enablePremiumBattlePass;
    benefits->enablePremiumDailyRewards = total.enablePremiumDailyRewards;
    benefits->enablePremiumMonthlyRewards = total.enablePremiumMonthlyRewards;
    benefits->enableSafeAreaGameEntering = total.enableSafeAreaGameEntering;
    co_return benefits;
}

}  // namespace Korvane
