#pragma once

#include "game/character/unlockable_content.h"
#include "game/data/items/item_drop.h"
#include "game/network/records/base_response_message.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

// The records of the cash shop, cash package, gacha and user content requests. CashShopInfo, CashPackageInfo and
// GachaInfo send the empty record. The gated responses stop after an error key.

enum class CashShopItemCurrencyType : uint8_t { HardCurrency = 0, SoftCurrency = 1 };
/// Its values are defined with the gacha data (Single 0, Multiple 1).
enum class GachaOpenMode : uint8_t;

/// Gated.
struct ResponseCashShopInfoMessage {
    UITextKeys message{};
    int64_t hardCurrency = 0;
    std::vector<int32_t> cashShopItemIds;
    WIRE_OPERATIONS;
};

struct RequestCashShopBuyMessage {
    int32_t dataId = 0;
    CashShopItemCurrencyType currencyType = CashShopItemCurrencyType::HardCurrency;
    int32_t amount = 0;
    WIRE_OPERATIONS;
};
/// Gated.
struct ResponseCashShopBuyMessage {
    UITextKeys message{};
    int32_t dataId = 0;
    int64_t rewardSoftCurrency = 0;
    std::vector<RewardedItem> rewardItems;
    WIRE_OPERATIONS;
};

/// Gated.
struct ResponseCashPackageInfoMessage {
    UITextKeys message{};
    int64_t hardCurrency = 0;
    std::vector<int32_t> cashPackageIds;
    WIRE_OPERATIONS;
};

/// `platform` is the client's platform code and `receipt` the store's purchase receipt; only the server's receipt
/// check reads them.
struct RequestCashPackageBuyValidationMessage {
    int32_t dataId = 0;
    uint8_t platform = 0;
    std::string receipt;
    WIRE_OPERATIONS;
};
/// Gated.
struct ResponseCashPackageBuyValidationMessage {
    UITextKeys message{};
    int32_t dataId = 0;
    int64_t hardCurrency = 0;
    WIRE_OPERATIONS;
};

/// Gated.
struct ResponseGachaInfoMessage {
    UITextKeys message{};
    int64_t hardCurrency = 0;
    std::vector<int32_t> gachaIds;
    WIRE_OPERATIONS;
};

struct RequestOpenGachaMessage {
    int32_t dataId = 0;
    GachaOpenMode openMode{};
    WIRE_OPERATIONS;
};
/// Gated.
struct ResponseOpenGachaMessage {
    UITextKeys message{};
    int32_t dataId = 0;
    std::vector<RewardedItem> rewardItems;
    WIRE_OPERATIONS;
};

struct RequestAvailableContentsMessage {
    UnlockableContentType type = UnlockableContentType::Icon;
    WIRE_OPERATIONS;
};
/// Plain.
struct ResponseAvailableContentsMessage {
    UITextKeys message{};
    std::vector<UnlockableContent> contents;
    WIRE_OPERATIONS;
};

struct RequestUnlockContentMessage {
    UnlockableContentType type = UnlockableContentType::Icon;
    int32_t dataId = 0;
    std::string options;
    WIRE_OPERATIONS;
};
/// Plain.
struct ResponseUnlockContentMessage {
    UITextKeys message{};
    UnlockableContent unlockableContent;
    WIRE_OPERATIONS;
};

/// The rarity of one content and what unlocking it costs, as the user web service also gives it in JSON. `items`,
/// `unlockableContents` and `extra` are that service's texts.
class UnlockableContentRarity {
public:
    int32_t type = 0;
    std::string dataId;
    int32_t rarity = 0;
    std::string tag;
    int64_t softCurrency = 0;
    int64_t hardCurrency = 0;
    int64_t friendCurrency = 0;
    int64_t guildCurrency = 0;
    int64_t equipmentShard = 0;
    int64_t characterShard = 0;
    int64_t petShard = 0;
    int64_t skinShard = 0;
    std::string items;
    std::string unlockableContents;
    std::string extra;

    WIRE_OPERATIONS;
    bool operator==(const UnlockableContentRarity&) const = default;
};

}  // namespace Korvane
