#pragma once

#include "services/rest/base_mmo_rest_client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane {

/// The real-money shop of the user web service: packages and purchase logs, and the check of a phone store's
/// completed transaction. Package reads need no authorisation, the buyer's logs and the check send the access
/// token, writing a log is a server call.
///
/// A store transaction is finished only once the service has answered: after a network error it stays open, so the
/// store hands it over again and a paid purchase is never lost.
class IAPShopRestClient : public BaseMMORestClient {
public:
    enum class IAPType : std::uint8_t { Apple = 0, Google = 1, Unknow = 255 };

    struct ValidateIAPShopDto {
        std::uint8_t type = 0;
        std::optional<std::string> appleReceipt;
        std::optional<std::string> googleData;
        std::optional<std::string> googleSignature;
        std::optional<std::string> storeReceipt;
    };
    struct IAPShopDto {
        std::int32_t id = 0;
        std::string tag;
        std::string androidIapId;
        std::string iosIapId;
        std::string androidDisplayPrice;
        std::string iosDisplayPrice;
        std::string iconUrl;
        std::string title;
        std::string description;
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
    struct LogDto {
        std::int64_t id = 0;
        std::int32_t shopId = 0;
        std::optional<std::uint8_t> storeType;  ///< Absent: no store recorded.
        std::string transactionId;
        std::int32_t quantity = 0;
        std::string userId;
        std::string createTime;
    };
    struct CreateIAPShopLogDto {
        std::int32_t iapShopId = 0;
        std::string userId;
        std::string data;
        std::uint8_t status = 0;
    };

    /// A completed purchase as the phone's store hands it over: the iOS receipt, or the Android purchase data and
    /// its signature.
    struct StoreTransaction {
        IAPType store = IAPType::Unknow;
        std::string receipt;
        std::string googleData;
        std::string googleSignature;
    };
    /// What the shops screen does with the transaction after the check.
    struct PurchaseValidation {
        bool accepted = false;
        /// False after a network error: the transaction stays open for the store to hand over again.
        bool finishTransaction = false;
        /// The service's reason for refusing, shown when not blank.
        std::string error;
    };

    Engine::Task<Result<std::vector<IAPShopDto>>> GetShops(std::optional<std::string> tag, std::int32_t skip,
                                                           std::int32_t take);
    Engine::Task<Result<IAPShopDto>> GetShop(std::int32_t shopId);
    Engine::Task<Result<std::vector<LogDto>>> GetLogs(std::int32_t skip, std::int32_t take);
    Engine::Task<Result<LogDto>> GetLog(std::int32_t logId);
    Engine::Task<Result<LogDto>> CreateLog(CreateIAPShopLogDto data);
    /// The status is the answer.
    Engine::Task<Result<>> Validate(ValidateIAPShopDto data);

    /// The request for a store's transaction: type and the receipt, or type with data and signature.
    static ValidateIAPShopDto ValidationRequest(const StoreTransaction& transaction);
    /// Validate for the transaction, read as the shops screen acts on it.
    Engine::Task<PurchaseValidation> ValidatePurchase(StoreTransaction transaction);
};

}  // namespace Korvane
