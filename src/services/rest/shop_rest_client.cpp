/*
 * Describes the shop records for the JSON codec and maps each shop call to one web request. A call
 * builds its URL, picks the HTTP verb and the token, and names the record type the answer is read
 * into. Reading and buying go out with UserToken; the calls that change items or write a log use
 * ServerToken together with ApiKeyAuthHeaderSettings. ReadExtra sends nothing and only decodes
 * text that a shop record already carries.
 */
#include "services/rest/shop_rest_client.h"

#include "engine/base/describe.h"
#include "services/rest/reward_block.h"

DESCRIBE(Korvane::ShopRestClient, Korvane::BaseMMORestClient);
// The member names listed here are also the JSON names, so renaming a member changes what is
// exchanged with the service. The reward macro expands to eleven names, and the struct must
// declare every one of them.
DESCRIBE_RECORD(Korvane::ShopRestClient::ShopDto,
                FIELDS(id, tag, androidIapId, iosIapId, androidDisplayPrice, iosDisplayPrice, iconUrl, title,
                       description, currencyType, currencyAmount, KORVANE_REWARD_BLOCK_FIELDS, extra, perUserLimit,
                       perDayLimit, perWeekLimit));
DESCRIBE_RECORD(Korvane::ShopRestClient::ShopItemDto,
                FIELDS(tag, androidIapId, iosIapId, androidDisplayPrice, iosDisplayPrice, iconUrl, title, description,
                       currencyType, currencyAmount, KORVANE_REWARD_BLOCK_FIELDS, extra, perUserLimit));
DESCRIBE_RECORD(Korvane::ShopRestClient::ShopAddItemsDto, FIELDS(items));
DESCRIBE_RECORD(Korvane::ShopRestClient::ShopUpdateItemDto, FIELDS(id, data));
DESCRIBE_RECORD(Korvane::ShopRestClient::ShopResDto, FIELDS(count));
DESCRIBE_RECORD(Korvane::ShopRestClient::ShopBuyItemDto, FIELDS(userId, id, amount));
DESCRIBE_RECORD(Korvane::ShopRestClient::ShopStatusDto, FIELDS(canPurchase, remainingAmount, remainingTime));
DESCRIBE_RECORD(Korvane::ShopRestClient::LogDto, FIELDS(id, shopId, userId, createTime));
DESCRIBE_RECORD(Korvane::ShopRestClient::CreateShopLogDto, FIELDS(shopId, userId));
DESCRIBE_RECORD(Korvane::ShopRestClient::ShopExtraSubscription, FIELDS(subId, days));
DESCRIBE_RECORD(Korvane::ShopRestClient::ShopExtra, FIELDS(discountAmount, isPromotion, subscriptions));

namespace Korvane {

using ClaimableMails = std::vector<MailRestClient::ClaimableMailDto>;

// The result is one page, chosen by skip and take: 20 and 10 ask for ten entries after the first
// twenty.
Engine::Task<ShopRestClient::Result<std::vector<ShopRestClient::ShopDto>>> ShopRestClient::GetShops(
    std::optional<std::string> tag, std::int32_t skip, std::int32_t take)
{
    // The tag key is in the map in both cases; without a tag it holds a default Value, which keeps
    // "no tag" apart from a tag that is empty text.
    return Get<std::vector<ShopDto>>(Url("/shop"),
                                     QueryMap{{"tag", tag ? RestQuery::Value(*tag) : RestQuery::Value()},
                                              {"skip", std::int64_t{skip}},
                                              {"take", std::int64_t{take}}},
                                     UserToken());
}

// The answer is a list of claimable mail records, the type ServiceUtils::GetMail accepts, so
// bought rewards can take the same path as mail rewards.
Engine::Task<ShopRestClient::Result<ClaimableMails>> ShopRestClient::ShopBuyItem(ShopBuyItemDto data)
{
    return Post<ClaimableMails>(Url("/shop/buy"), data, UserToken());
}

Engine::Task<ShopRestClient::Result<ShopRestClient::ShopStatusDto>> ShopRestClient::GetShopStatus(std::int32_t shopId)
{
    return Get<ShopStatusDto>(Url(fmt::format("/shop/status/{}", shopId)), UserToken());
}

Engine::Task<ShopRestClient::Result<std::vector<ShopRestClient::ShopDto>>> ShopRestClient::GetShopAll()
{
    return Get<std::vector<ShopDto>>(Url("/shop/all"), UserToken());
}

// A shopId of 7 gives "/shop/7". The id is a number, so the path cannot turn into "/shop/all" or
// "/shop/log".
Engine::Task<ShopRestClient::Result<ShopRestClient::ShopDto>> ShopRestClient::GetShop(std::int32_t shopId)
{
    return Get<ShopDto>(Url(fmt::format("/shop/{}", shopId)), UserToken());
}

Engine::Task<ShopRestClient::Result<std::vector<ShopRestClient::LogDto>>> ShopRestClient::GetLogs(std::int32_t skip,
                                                                                                  std::int32_t take)
{
    return Get<std::vector<LogDto>>(Url("/shop/log"),
                                    QueryMap{{"skip", std::int64_t{skip}}, {"take", std::int64_t{take}}}, UserToken());
}

Engine::Task<ShopRestClient::Result<ShopRestClient::LogDto>> ShopRestClient::GetLog(std::int32_t logId)
{
    return Get<LogDto>(Url(fmt::format("/shop/log/{}", logId)), UserToken());
}

// Posts to the path GetLogs reads from; the verb and the token tell the two apart. The header
// settings must go along with the server token, since they say which header and prefix carry it.
Engine::Task<ShopRestClient::Result<ShopRestClient::LogDto>> ShopRestClient::CreateLog(CreateShopLogDto data)
{
    return Post<LogDto>(Url("/shop/log"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<ShopRestClient::Result<ShopRestClient::ShopResDto>> ShopRestClient::AddItems(ShopAddItemsDto data)
{
    return Post<ShopResDto>(Url("/shop/add-items"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<ShopRestClient::Result<ShopRestClient::ShopDto>> ShopRestClient::UpdateItem(ShopUpdateItemDto data)
{
    return Post<ShopDto>(Url("/shop/update-item"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

// The id travels in the query, not in the path, and the answer is read as a shop record, whereas
// DeleteItemByTag gets a count.
Engine::Task<ShopRestClient::Result<ShopRestClient::ShopDto>> ShopRestClient::DeleteItemById(std::int32_t id)
{
    return Delete<ShopDto>(Url("/shop/delete-item-id"), QueryMap{{"id", std::int64_t{id}}}, ServerToken(),
                           ApiKeyAuthHeaderSettings);
}

Engine::Task<ShopRestClient::Result<ShopRestClient::ShopResDto>> ShopRestClient::DeleteItemByTag(std::int32_t tag)
{
    return Delete<ShopResDto>(Url("/shop/delete-item-tag"), QueryMap{{"tag", std::int64_t{tag}}}, ServerToken(),
                              ApiKeyAuthHeaderSettings);
}

std::optional<ShopRestClient::ShopExtra> ShopRestClient::ReadExtra(const std::string& extra)
{
    // Empty text is the ordinary case of an item without extras, so it is sorted out before the
    // parser could throw on it.
    if (extra.empty())
        return std::nullopt;
    try {
        Engine::ReadContext context(Engine::ReadMode::Lenient);
        ShopExtra read;
        // Uses the same depth limit as the answers themselves, so changing that setting affects
        // this text as well.
        Engine::ReadInto(read, Engine::Json::Parse(extra, JsonSettings.maxDepth), context);
        return read;
    } catch (const std::exception&) {
        // Malformed text gives the same result as no text and is not logged here; a half-read
        // record is dropped with the try block.
        return std::nullopt;
    }
}

}  // namespace Korvane
