/*
 * Declares the records exchanged with the shop endpoints and the client calls that send and
 * receive them. A shop's price, rewards and limits arrive as ShopDto, a purchase goes out as
 * ShopBuyItemDto and comes back as claimable mails, and status and log records report on it. Each
 * call returns a task, so its result is there only once the task has been awaited. The extra text
 * of a shop is a JSON record within the record and stays undecoded until ReadExtra is called.
 */
#pragma once

#include "services/rest/base_mmo_rest_client.h"
#include "services/rest/mail_rest_client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane {

/// The shop endpoints of the user web service: the player's list, status, purchase and purchase logs send the access
/// token; adding, changing and deleting items and writing a log are server calls that send the secret.
class ShopRestClient : public BaseMMORestClient {
public:
    // A shop entry as the service sends it: store ids and display texts, the price as currencyType
    // and currencyAmount, then the reward block and the limits. The reward members must keep the
    // names in KORVANE_REWARD_BLOCK_FIELDS, because the description takes them from that macro.
    struct ShopDto {
        std::int32_t id = 0;
        std::string tag;
        std::string androidIapId;
        std::string iosIapId;
        std::string androidDisplayPrice;
        std::string iosDisplayPrice;
        std::string iconUrl;
        std::string title;
        std::string description;
        std::uint8_t currencyType = 0;
        std::int64_t currencyAmount = 0;
        std::int64_t softCurrency = 0;
        std::int64_t hardCurrency = 0;
        std::int64_t friendCurrency = 0;
        std::int64_t guildCurrency = 0;
        std::int64_t equipmentShard = 0;
        std::int64_t characterShard = 0;
        std::int64_t petShard = 0;
        std::int64_t skinShard = 0;
        std::string currencies;
        std::string items;
        std::string unlockableContents;
        std::string extra;
        std::int32_t perUserLimit = 0;
        std::int32_t perDayLimit = 0;
        std::int32_t perWeekLimit = 0;

        // True as soon as one limit is not zero, so 0 counts as "no limit": limits of 0, 3 and 0
        // give true.
        bool HasLimit() const { return perUserLimit != 0 || perDayLimit != 0 || perWeekLimit != 0; }
    };
    // The editable part of an item. It has no id, which ShopUpdateItemDto supplies beside it, and
    // of the limits it holds only the one per user.
    struct ShopItemDto {
        std::string tag;
        std::string androidIapId;
        std::string iosIapId;
        std::string androidDisplayPrice;
        std::string iosDisplayPrice;
        std::string iconUrl;
        std::string title;
        std::string description;
        std::uint8_t currencyType = 0;
        std::int64_t currencyAmount = 0;
        std::int64_t softCurrency = 0;
        std::int64_t hardCurrency = 0;
        std::int64_t friendCurrency = 0;
        std::int64_t guildCurrency = 0;
        std::int64_t equipmentShard = 0;
        std::int64_t characterShard = 0;
        std::int64_t petShard = 0;
        std::int64_t skinShard = 0;
        std::string currencies;
        std::string items;
        std::string unlockableContents;
        std::string extra;
        std::int32_t perUserLimit = 0;
    };
    // Takes full ShopDto entries, so each also carries an id, which is 0 unless the caller sets
    // it.
    struct ShopAddItemsDto {
        std::vector<ShopDto> items;
    };
    struct ShopUpdateItemDto {
        std::int32_t id = 0;
        ShopItemDto data;
    };
    struct ShopResDto {
        std::int32_t count = 0;
    };
    // An unset userId is left out of the JSON body rather than sent as empty text. The amount
    // starts at 0, so a caller has to set it even to buy one.
    struct ShopBuyItemDto {
        std::optional<std::string> userId;
        std::int64_t id = 0;
        std::int32_t amount = 0;
    };
    // The defaults refuse: a status that was never filled in says that nothing can be bought and
    // nothing remains.
    struct ShopStatusDto {
        bool canPurchase = false;
        std::int32_t remainingAmount = 0;
        std::int64_t remainingTime = 0;
    };
    // The createTime stays the text the service sent; nothing here parses it.
    struct LogDto {
        std::int64_t id = 0;
        std::int32_t shopId = 0;
        std::string userId;
        std::string createTime;
    };
    struct CreateShopLogDto {
        std::int32_t shopId = 0;
        std::string userId;
    };
    struct ShopExtraSubscription {
        std::string subId;
        std::int32_t days = 0;
    };
    /// The record inside `ShopDto::extra`.
    struct ShopExtra {
        // The defaults describe an item with no discount, no promotion and no subscriptions.
        float discountAmount = 0;
        bool isPromotion = false;
        std::vector<ShopExtraSubscription> subscriptions;
    };

    Engine::Task<Result<std::vector<ShopDto>>> GetShops(std::optional<std::string> tag, std::int32_t skip,
                                                        std::int32_t take);
    Engine::Task<Result<std::vector<MailRestClient::ClaimableMailDto>>> ShopBuyItem(ShopBuyItemDto data);
    Engine::Task<Result<ShopStatusDto>> GetShopStatus(std::int32_t shopId);
    Engine::Task<Result<std::vector<ShopDto>>> GetShopAll();
    Engine::Task<Result<ShopDto>> GetShop(std::int32_t shopId);
    Engine::Task<Result<std::vector<LogDto>>> GetLogs(std::int32_t skip, std::int32_t take);
    Engine::Task<Result<LogDto>> GetLog(std::int32_t logId);
    // From here to DeleteItemByTag the calls send the server's secret, so they belong in server
    // code and not in a player's client.
    Engine::Task<Result<LogDto>> CreateLog(CreateShopLogDto data);
    Engine::Task<Result<ShopResDto>> AddItems(ShopAddItemsDto data);
    Engine::Task<Result<ShopDto>> UpdateItem(ShopUpdateItemDto data);
    Engine::Task<Result<ShopDto>> DeleteItemById(std::int32_t id);
    Engine::Task<Result<ShopResDto>> DeleteItemByTag(std::int32_t tag);

    /// The record in an item's `extra` text; nothing for empty text or text that is no such record.
    static std::optional<ShopExtra> ReadExtra(const std::string& extra);
};

}  // namespace Korvane
