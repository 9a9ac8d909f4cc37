/*
 * Turns calls on the real-money shop into REST requests and judges a phone store's purchase by the
 * answer. The plain calls build a path and hand it to Get or Post with the token the endpoint
 * needs. A purchase takes a longer way: ValidatePurchase has ValidationRequest shape the store's
 * transaction, awaits Validate and folds the result into one of three outcomes.
 */
#include "services/rest/iap_shop_rest_client.h"

#include "engine/base/describe.h"
#include "services/rest/reward_block.h"

#include <fmt/format.h>

DESCRIBE(Korvane::IAPShopRestClient, Korvane::BaseMMORestClient);
DESCRIBE_RECORD(Korvane::IAPShopRestClient::ValidateIAPShopDto,
                FIELDS(type, appleReceipt, googleData, googleSignature, storeReceipt));
// KORVANE_REWARD_BLOCK_FIELDS is also used for QuestDto in the mission client, so a change to the
// macro reaches both records.
DESCRIBE_RECORD(Korvane::IAPShopRestClient::IAPShopDto,
                FIELDS(id, tag, androidIapId, iosIapId, androidDisplayPrice, iosDisplayPrice, iconUrl, title,
                       description, KORVANE_REWARD_BLOCK_FIELDS, extra, perUserLimit));
DESCRIBE_RECORD(Korvane::IAPShopRestClient::LogDto,
                FIELDS(id, shopId, storeType, transactionId, quantity, userId, createTime));
DESCRIBE_RECORD(Korvane::IAPShopRestClient::CreateIAPShopLogDto, FIELDS(iapShopId, userId, data, status));

namespace Korvane {

Engine::Task<IAPShopRestClient::Result<std::vector<IAPShopRestClient::IAPShopDto>>> IAPShopRestClient::GetShops(
    std::optional<std::string> tag, std::int32_t skip, std::int32_t take)
{
    // Only the tag's presence is tested: null becomes a Value without content, while an empty
    // string still goes in as a tag.
    return Get<std::vector<IAPShopDto>>(Url("/iap-shop"),
                                        QueryMap{{"tag", tag ? RestQuery::Value(*tag) : RestQuery::Value()},
                                                 {"skip", std::int64_t{skip}},
                                                 {"take", std::int64_t{take}}});
}

Engine::Task<IAPShopRestClient::Result<IAPShopRestClient::IAPShopDto>> IAPShopRestClient::GetShop(std::int32_t shopId)
{
    return Get<IAPShopDto>(Url(fmt::format("/iap-shop/{}", shopId)));
}

Engine::Task<IAPShopRestClient::Result<std::vector<IAPShopRestClient::LogDto>>> IAPShopRestClient::GetLogs(
    std::int32_t skip, std::int32_t take)
{
    return Get<std::vector<LogDto>>(Url("/iap-shop/log"),
                                    QueryMap{{"skip", std::int64_t{skip}}, {"take", std::int64_t{take}}}, UserToken());
}

Engine::Task<IAPShopRestClient::Result<IAPShopRestClient::LogDto>> IAPShopRestClient::GetLog(std::int32_t logId)
{
    return Get<LogDto>(Url(fmt::format("/iap-shop/log/{}", logId)), UserToken());
}

Engine::Task<IAPShopRestClient::Result<IAPShopRestClient::LogDto>> IAPShopRestClient::CreateLog(
    CreateIAPShopLogDto data)
{
    // ServerToken goes together with ApiKeyAuthHeaderSettings; the calls with UserToken pass no
    // header settings.
    return Post<LogDto>(Url("/iap-shop/log"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<IAPShopRestClient::Result<>> IAPShopRestClient::Validate(ValidateIAPShopDto data)
{
    return Post(Url("/iap-shop/validate"), data, UserToken());
}

IAPShopRestClient::ValidateIAPShopDto IAPShopRestClient::ValidationRequest(const StoreTransaction& transaction)
{
    ValidateIAPShopDto request;
    // The enum's number is sent: Apple gives 0, Google 1, Unknow 255. For Unknow neither branch
    // below runs, so the request carries the type alone.
    request.type = static_cast<std::uint8_t>(transaction.store);
    if (transaction.store == IAPType::Apple) {
        request.appleReceipt = transaction.receipt;
    } else if (transaction.store == IAPType::Google) {
        request.googleData = transaction.googleData;
        request.googleSignature = transaction.googleSignature;
    }
    return request;
}

Engine::Task<IAPShopRestClient::PurchaseValidation> IAPShopRestClient::ValidatePurchase(StoreTransaction transaction)
{
    const Result<> result = co_await Validate(ValidationRequest(transaction));
    // This test has to come before IsError, so that a lost connection leaves the transaction open
    // instead of finishing it as a refusal.
    if (result.IsNetworkError())
        co_return PurchaseValidation{false, false, {}};
    if (RestClientResultExtensions::IsError(result))
        co_return PurchaseValidation{false, true, result.Error()};
    co_return PurchaseValidation{true, true, {}};
}

}  // namespace Korvane
