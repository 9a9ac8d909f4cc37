#pragma once

#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/character/unlockable_content.h"
#include "services/rest/base_mmo_rest_client.h"
#include "services/rest/mail_rest_client.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

/// The exchange tables of the user web service: what one exchange of a currency, an item kind, an item category and
/// rarity, or an unlockable content takes, and the reward block it grants. Reads need no authorisation; adding,
/// changing and deleting rows are server calls that send the secret. Validate tests a player's item exchange against
/// the tables for server roles; it neither takes the items nor grants the rewards.
class ExchangeRestClient : public BaseMMORestClient {
public:
    struct CurrencyExchangeDto {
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

        MailRestClient::ClaimableMailDto ToClaimableMailDto() const;
    };
    struct ItemExchangeDto {
        std::string dataId;
        std::int32_t itemAmount = 0;
        std::string tag;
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

        MailRestClient::ClaimableMailDto ToClaimableMailDto() const;
    };
    struct ItemExchangeV2Dto {
        std::uint8_t exchangeCategory = 0;
        std::uint8_t rarity = 0;
        std::int32_t itemAmount = 0;
        std::string tag;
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

        MailRestClient::ClaimableMailDto ToClaimableMailDto() const;
    };
    struct UnlockableExchangeDto {
        std::uint8_t type = 0;
        std::string dataId;
        std::int32_t progression = 0;
        std::string tag;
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

        MailRestClient::ClaimableMailDto ToClaimableMailDto() const;
    };
    struct AddCurrencyExchangeDto {
        std::vector<CurrencyExchangeDto> currencies;
    };
    struct UpdateCurrencyExchangeDto {
        std::uint8_t currencyType = 0;
        CurrencyExchangeDto data;
    };
    struct AddItemExchangeDto {
        std::vector<ItemExchangeDto> items;
    };
    struct UpdateItemExchangeDto {
        std::string dataId;
        ItemExchangeDto data;
    };
    struct AddItemExchangeV2Dto {
        std::vector<ItemExchangeV2Dto> items;
    };
    struct UpdateItemExchangeV2Dto {
        std::uint8_t exchangeCategory = 0;
        std::uint8_t rarity = 0;
        ItemExchangeV2Dto data;
    };
    struct AddUnlockableExchangeDto {
        std::vector<UnlockableExchangeDto> unlockables;
    };
    struct UpdateUnlockableExchangeDto {
        std::uint8_t type = 0;
        std::string dataId;
        UnlockableExchangeDto data;
    };
    struct ExchangeResDto {
        std::int32_t count = 0;
    };

    /// What Validate answers: the rows that the request exchanges by key, or the text of the first check that failed
    /// ("Invalid selected items", "Amount is invalid", ...).
    template <class TKey, class TRow>
    struct Validation {
        std::string error;
        tsl::ordered_map<TKey, TRow> exchanges;
        bool IsError() const { return !error.empty(); }
    };
    using ItemValidation = Validation<std::int32_t, ItemExchangeDto>;
    using ItemV2Validation = Validation<std::string, ItemExchangeV2Dto>;

    Engine::Task<Result<std::vector<CurrencyExchangeDto>>> GetCurrencyExchanges();
    Engine::Task<Result<CurrencyExchangeDto>> GetCurrencyExchange(CurrencyType currencyType);
    Engine::Task<Result<ExchangeResDto>> AddCurrencyExchange(AddCurrencyExchangeDto data);
    Engine::Task<Result<CurrencyExchangeDto>> UpdateCurrencyExchange(UpdateCurrencyExchangeDto data);
    Engine::Task<Result<CurrencyExchangeDto>> DeleteCurrencyExchange(std::uint8_t currencyType);
    Engine::Task<Result<std::vector<ItemExchangeDto>>> GetItemExchanges();
    Engine::Task<Result<ItemExchangeDto>> GetItemExchange(std::string dataId);
    Engine::Task<Result<ExchangeResDto>> AddItemsExchange(AddItemExchangeDto data);
    Engine::Task<Result<ItemExchangeDto>> UpdateItemExchange(UpdateItemExchangeDto data);
    Engine::Task<Result<ItemExchangeDto>> DeleteItemExchange(std::string dataId);
    Engine::Task<Result<std::vector<ItemExchangeV2Dto>>> GetItemExchangesV2();
    Engine::Task<Result<ItemExchangeV2Dto>> GetItemExchangeV2(std::uint8_t exchangeCategory, std::uint8_t rarity);
    Engine::Task<Result<ExchangeResDto>> AddItemsExchangeV2(AddItemExchangeV2Dto data);
    Engine::Task<Result<ItemExchangeV2Dto>> UpdateItemExchangeV2(UpdateItemExchangeV2Dto data);
    Engine::Task<Result<ItemExchangeV2Dto>> DeleteItemExchangeV2(std::int32_t exchangeCategory, std::int32_t rarity);
    Engine::Task<Result<std::vector<UnlockableExchangeDto>>> GetUnlockableExchanges();
    Engine::Task<Result<UnlockableExchangeDto>> GetUnlockableExchange(UnlockableContentType type, std::string dataId);
    Engine::Task<Result<ExchangeResDto>> AddUnlockableExchange(AddUnlockableExchangeDto data);
    Engine::Task<Result<UnlockableExchangeDto>> UpdateUnlockableExchange(UpdateUnlockableExchangeDto data);
    Engine::Task<Result<UnlockableExchangeDto>> DeleteUnlockableExchange(std::int32_t type, std::string dataId);

    /// The item form: `selectedExchanges` maps an item's data id to how many times its row is exchanged,
    /// `selectedItems` a stack id to the items given from it. Counts below 0 are refused ("Amount is invalid") and
    /// remaining amounts are kept in 64 bits, so no count can wrap a cost to something the stacks meet.
    Engine::Task<ItemValidation> Validate(tsl::ordered_map<std::int32_t, std::int32_t> selectedExchanges,
                                          tsl::ordered_map<std::string, std::int32_t> selectedItems,
                                          std::vector<CharacterItem> nonEquipItems);
    /// The V2 form: keys are "{category}_{rarity}" of the rows and of the given items' data.
    Engine::Task<ItemV2Validation> Validate(tsl::ordered_map<std::string, std::int32_t> selectedExchanges,
                                            tsl::ordered_map<std::string, std::int32_t> selectedItems,
                                            std::vector<CharacterItem> nonEquipItems);
};

}  // namespace Korvane
