/*
 * Talks to the exchange tables of the user web service and checks, before an exchange, that the
 * chosen stacks pay for the chosen rows. Reads go out without a token, while adding, changing and
 * deleting rows send the application secret, so those work only in a role that holds it. Both
 * Validate overloads follow one path: check the selection, read the table, then let the shared
 * Check balance cost against stacks. They differ only in the key, a numeric data id or a category
 * and rarity pair.
 */
#include "services/rest/exchange_rest_client.h"

#include "engine/base/describe.h"
#include "game/data/base_game_data.h"
#include "game/data/items/base_item.h"
#include "services/rest/reward_block.h"

#include <fmt/format.h>

#include <limits>

DESCRIBE(Korvane::ExchangeRestClient, Korvane::BaseMMORestClient);
// In each of these rows the macro adds the shared reward columns, the part that ToClaimableMailDto
// relies on.
DESCRIBE_RECORD(Korvane::ExchangeRestClient::CurrencyExchangeDto,
                FIELDS(currencyType, currencyAmount, KORVANE_REWARD_BLOCK_FIELDS, extra));
DESCRIBE_RECORD(Korvane::ExchangeRestClient::ItemExchangeDto,
                FIELDS(dataId, itemAmount, tag, KORVANE_REWARD_BLOCK_FIELDS, extra));
DESCRIBE_RECORD(Korvane::ExchangeRestClient::ItemExchangeV2Dto,
                FIELDS(exchangeCategory, rarity, itemAmount, tag, KORVANE_REWARD_BLOCK_FIELDS, extra));
DESCRIBE_RECORD(Korvane::ExchangeRestClient::UnlockableExchangeDto,
                FIELDS(type, dataId, progression, tag, KORVANE_REWARD_BLOCK_FIELDS, extra));
DESCRIBE_RECORD(Korvane::ExchangeRestClient::AddCurrencyExchangeDto, FIELDS(currencies));
DESCRIBE_RECORD(Korvane::ExchangeRestClient::UpdateCurrencyExchangeDto, FIELDS(currencyType, data));
DESCRIBE_RECORD(Korvane::ExchangeRestClient::AddItemExchangeDto, FIELDS(items));
DESCRIBE_RECORD(Korvane::ExchangeRestClient::UpdateItemExchangeDto, FIELDS(dataId, data));
DESCRIBE_RECORD(Korvane::ExchangeRestClient::AddItemExchangeV2Dto, FIELDS(items));
DESCRIBE_RECORD(Korvane::ExchangeRestClient::UpdateItemExchangeV2Dto, FIELDS(exchangeCategory, rarity, data));
DESCRIBE_RECORD(Korvane::ExchangeRestClient::AddUnlockableExchangeDto, FIELDS(unlockables));
DESCRIBE_RECORD(Korvane::ExchangeRestClient::UpdateUnlockableExchangeDto, FIELDS(type, dataId, data));
DESCRIBE_RECORD(Korvane::ExchangeRestClient::ExchangeResDto, FIELDS(count));

namespace Korvane {
namespace exchange_rest_client_cpp {

using Client = ExchangeRestClient;

// Builds the key that rows, stacks and the caller's selection must all share. Category 3 with
// rarity 2 gives "3_2", and the separator keeps (1, 12) apart from (11, 2).
std::string V2Key(std::int32_t category, std::int32_t rarity)
{
    return fmt::format("{}_{}", category, rarity);
}

/// The checks after the table is read. `itemKey` gives the key of a stack, or nothing when its data is unknown.
template <class TKey, class TRow, class RowKey, class ItemKey>
Client::Validation<TKey, TRow> Check(const tsl::ordered_map<TKey, std::int32_t>& selectedExchanges,
                                     const tsl::ordered_map<std::string, std::int32_t>& selectedItems,
                                     const std::vector<CharacterItem>& nonEquipItems, const std::vector<TRow>& rows,
                                     RowKey rowKey, ItemKey itemKey)
{
    // Filled while the rows are read, but each failure below returns a fresh result with no
    // exchanges, so a caller never gets a partial list along with an error.
    Client::Validation<TKey, TRow> validation;
    // 64 bits, held at the largest value rather than wrapping: a count no stack can meet stays unmet.
    tsl::ordered_map<TKey, std::int64_t> remaining;
    // Adds up what the selection costs per key. Choosing an exchange twice at 5 items each leaves
    // 10 to be paid; rows that were not selected are skipped.
    for (const TRow& row : rows) {
        const TKey key = rowKey(row);
        const auto selected = selectedExchanges.find(key);
        if (selected == selectedExchanges.end())
            continue;
        // A key seen for the first time starts at zero. Further rows with the same key add to the
        // cost, while the exchange kept for that key is the last one read.
        std::int64_t& amount = remaining[key];
        std::int64_t cost = 0;
        // Both built-ins report overflow by returning true, and a failed multiplication skips the
        // addition. When the addition overflows, the sign of the cost tells which end of the range
        // was passed.
        if (__builtin_mul_overflow(std::int64_t{selected->second}, std::int64_t{row.itemAmount}, &cost) ||
            __builtin_add_overflow(amount, cost, &amount))
            amount = cost < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
        validation.exchanges[key] = row;
    }
    // Each selected stack pays towards the key of its own item, in the order of the selection.
    for (const auto& [stackId, amount] : selectedItems) {
        const CharacterItem* stack = nullptr;
        // Stacks without an id are passed over, so an empty selected id cannot match one of them.
        for (const CharacterItem& item : nonEquipItems)
            if (!item.id.empty() && item.id == stackId) {
                stack = &item;
                break;
            }
        // The null test has to come first. An unknown stack and one holding fewer than the
        // selected amount give the same error.
        if (stack == nullptr || stack->amount < amount)
            return {"Amount is invalid", {}};
        const std::optional<TKey> key = itemKey(*stack);
        if (!key)
            return {"Item is invalid", {}};
        // A stack is refused when its key was never required or has already been paid in full, so
        // surplus stacks are not silently consumed.
        const auto found = remaining.find(*key);
        if (found == remaining.end())
            return {"Invalid required items", {}};
        // With 10 required, stacks of 6 and 4 leave 4 and then 0, which removes the key. Stacks of
        // 6 and 5 leave -1, which stays in the map and fails the check below.
        const std::int64_t left = found->second - amount;
        // Entries of this map are read-only through its iterator, so the new amount is written
        // through the key instead.
        if (left == 0)
            remaining.erase(found);
        else
            remaining[*key] = left;
    }
    // The payment must be exact: whatever is left over, positive or negative, rejects the
    // selection.
    if (!remaining.empty())
        return {"Not enough items", {}};
    return validation;
}

// Zero counts pass; only values below zero are reported.
template <class TKey>
bool HasNegative(const tsl::ordered_map<TKey, std::int32_t>& counts)
{
    for (const auto& entry : counts)
        if (entry.second < 0)
            return true;
    return false;
}

/// The checks before anything is sent; an empty text when they pass.
template <class TKey>
std::string CheckSelection(const tsl::ordered_map<TKey, std::int32_t>& selectedExchanges,
                           const tsl::ordered_map<std::string, std::int32_t>& selectedItems,
                           const std::vector<CharacterItem>& nonEquipItems)
{
    // One empty input of the three is enough to refuse, since there would be nothing to buy,
    // nothing to pay with or nothing to search.
    if (selectedExchanges.empty() || selectedItems.empty() || nonEquipItems.empty())
        return "Invalid selected items";
    // Check depends on this. A negative amount would pass its stack size test and raise the debt
    // instead of lowering it: 10 minus -5 leaves 15.
    if (HasNegative(selectedExchanges) || HasNegative(selectedItems))
        return "Amount is invalid";
    return {};
}

// Used for a failed request and for an answer that does not decode, so callers cannot tell the two
// apart.
constexpr const char* TableReadFailed = "Cannot retrieve exchanges data properly";

}  // namespace exchange_rest_client_cpp

// The four row types all convert through the same call, so a change to how rewards become a mail
// belongs there and not in these methods.
MailRestClient::ClaimableMailDto ExchangeRestClient::CurrencyExchangeDto::ToClaimableMailDto() const
{
    return MailRestClient::ClaimableMailDto::Of(*this);
}
MailRestClient::ClaimableMailDto ExchangeRestClient::ItemExchangeDto::ToClaimableMailDto() const
{
    return MailRestClient::ClaimableMailDto::Of(*this);
}
MailRestClient::ClaimableMailDto ExchangeRestClient::ItemExchangeV2Dto::ToClaimableMailDto() const
{
    return MailRestClient::ClaimableMailDto::Of(*this);
}
MailRestClient::ClaimableMailDto ExchangeRestClient::UnlockableExchangeDto::ToClaimableMailDto() const
{
    return MailRestClient::ClaimableMailDto::Of(*this);
}

Engine::Task<ExchangeRestClient::Result<std::vector<ExchangeRestClient::CurrencyExchangeDto>>>
ExchangeRestClient::GetCurrencyExchanges()
{
    return Get<std::vector<CurrencyExchangeDto>>(Url("/exchange/currency"));
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::CurrencyExchangeDto>>
ExchangeRestClient::GetCurrencyExchange(CurrencyType currencyType)
{
    // The cast puts the enumerator's number into the path rather than relying on the enum type
    // being formattable.
    return Get<CurrencyExchangeDto>(Url(fmt::format("/exchange/currency/{}", static_cast<int>(currencyType))));
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::ExchangeResDto>> ExchangeRestClient::AddCurrencyExchange(
    AddCurrencyExchangeDto data)
{
    // Changes to the tables use the secret with its own header settings; the default settings
    // would send it as a player's token.
    return Post<ExchangeResDto>(Url("/exchange/currency"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::CurrencyExchangeDto>>
ExchangeRestClient::UpdateCurrencyExchange(UpdateCurrencyExchangeDto data)
{
    return Patch<CurrencyExchangeDto>(Url("/exchange/currency"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::CurrencyExchangeDto>>
ExchangeRestClient::DeleteCurrencyExchange(std::uint8_t currencyType)
{
    // The row to delete is named in the query, not in a body, and the value is widened to pick the
    // query's integer form explicitly.
    return Delete<CurrencyExchangeDto>(Url("/exchange/currency"),
                                       QueryMap{{"currencyType", std::int64_t{currencyType}}}, ServerToken(),
                                       ApiKeyAuthHeaderSettings);
}

Engine::Task<ExchangeRestClient::Result<std::vector<ExchangeRestClient::ItemExchangeDto>>>
ExchangeRestClient::GetItemExchanges()
{
    return Get<std::vector<ItemExchangeDto>>(Url("/exchange/item"));
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::ItemExchangeDto>> ExchangeRestClient::GetItemExchange(
    std::string dataId)
{
    // The id is free text, so it goes through Path, and the refusal has to be tested before the
    // URL is used for a request.
    const PathTarget target = Path("/exchange/item/", {dataId});
    if (target.refused)
        return Refused<ItemExchangeDto>(target.url, "GET");
    return Get<ItemExchangeDto>(target.url);
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::ExchangeResDto>> ExchangeRestClient::AddItemsExchange(
    AddItemExchangeDto data)
{
    return Post<ExchangeResDto>(Url("/exchange/item"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::ItemExchangeDto>> ExchangeRestClient::UpdateItemExchange(
    UpdateItemExchangeDto data)
{
    return Patch<ItemExchangeDto>(Url("/exchange/item"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::ItemExchangeDto>> ExchangeRestClient::DeleteItemExchange(
    std::string dataId)
{
    // Here the id travels in the query, so "." and ".." are not refused as they are in
    // GetItemExchange.
    return Delete<ItemExchangeDto>(Url("/exchange/item"), QueryMap{{"dataId", std::move(dataId)}}, ServerToken(),
                                   ApiKeyAuthHeaderSettings);
}

Engine::Task<ExchangeRestClient::Result<std::vector<ExchangeRestClient::ItemExchangeV2Dto>>>
ExchangeRestClient::GetItemExchangesV2()
{
    return Get<std::vector<ItemExchangeV2Dto>>(Url("/exchange/item-v2"));
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::ItemExchangeV2Dto>> ExchangeRestClient::GetItemExchangeV2(
    std::uint8_t exchangeCategory, std::uint8_t rarity)
{
    // The formatter prints these 8-bit values as numbers, not characters: category 3 and rarity 2
    // end the path in "/3/2". Digits need no encoding.
    return Get<ItemExchangeV2Dto>(Url(fmt::format("/exchange/item-v2/{}/{}", exchangeCategory, rarity)));
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::ExchangeResDto>> ExchangeRestClient::AddItemsExchangeV2(
    AddItemExchangeV2Dto data)
{
    return Post<ExchangeResDto>(Url("/exchange/item-v2"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::ItemExchangeV2Dto>>
ExchangeRestClient::UpdateItemExchangeV2(UpdateItemExchangeV2Dto data)
{
    return Patch<ItemExchangeV2Dto>(Url("/exchange/item-v2"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::ItemExchangeV2Dto>>
ExchangeRestClient::DeleteItemExchangeV2(std::int32_t exchangeCategory, std::int32_t rarity)
{
    // Category and rarity name a row only together, so both are sent.
    return Delete<ItemExchangeV2Dto>(
        Url("/exchange/item-v2"),
        QueryMap{{"exchangeCategory", std::int64_t{exchangeCategory}}, {"rarity", std::int64_t{rarity}}}, ServerToken(),
        ApiKeyAuthHeaderSettings);
}

Engine::Task<ExchangeRestClient::Result<std::vector<ExchangeRestClient::UnlockableExchangeDto>>>
ExchangeRestClient::GetUnlockableExchanges()
{
    return Get<std::vector<UnlockableExchangeDto>>(Url("/exchange/unlockable"));
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::UnlockableExchangeDto>>
ExchangeRestClient::GetUnlockableExchange(UnlockableContentType type, std::string dataId)
{
    // The temporary number string is only viewed by the list, which is fine because Path copies
    // the text into its result before the statement ends.
    const PathTarget target = Path("/exchange/unlockable/", {std::to_string(static_cast<int>(type)), dataId});
    if (target.refused)
        return Refused<UnlockableExchangeDto>(target.url, "GET");
    return Get<UnlockableExchangeDto>(target.url);
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::ExchangeResDto>> ExchangeRestClient::AddUnlockableExchange(
    AddUnlockableExchangeDto data)
{
    return Post<ExchangeResDto>(Url("/exchange/unlockable"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::UnlockableExchangeDto>>
ExchangeRestClient::UpdateUnlockableExchange(UpdateUnlockableExchangeDto data)
{
    return Patch<UnlockableExchangeDto>(Url("/exchange/unlockable"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<ExchangeRestClient::Result<ExchangeRestClient::UnlockableExchangeDto>>
ExchangeRestClient::DeleteUnlockableExchange(std::int32_t type, std::string dataId)
{
    return Delete<UnlockableExchangeDto>(Url("/exchange/unlockable"),
                                         QueryMap{{"type", std::int64_t{type}}, {"dataId", std::move(dataId)}},
                                         ServerToken(), ApiKeyAuthHeaderSettings);
}

// Checks a selection keyed by data id. The arguments are taken by value because the coroutine
// suspends during the table read, and references could outlive the caller's maps.
Engine::Task<ExchangeRestClient::ItemValidation> ExchangeRestClient::Validate(
    tsl::ordered_map<std::int32_t, std::int32_t> selectedExchanges,
    tsl::ordered_map<std::string, std::int32_t> selectedItems, std::vector<CharacterItem> nonEquipItems)
{
    using namespace exchange_rest_client_cpp;
    // Runs before the request, so a malformed selection is answered without any network traffic.
    if (std::string error = CheckSelection(selectedExchanges, selectedItems, nonEquipItems); !error.empty())
        co_return ItemValidation{std::move(error), {}};
    const Result<std::vector<ItemExchangeDto>> table = co_await GetItemExchanges();
    // Content may be read only after both tests pass; success alone does not mean that the body
    // decoded.
    if (RestClientResultExtensions::IsError(table) || !table.HasContent())
        co_return ItemValidation{TableReadFailed, {}};
    // Rows carry their data id as text, so MakeDataId turns it into the integer that stacks
    // already hold. Every stack yields a key here, so this overload never answers "Item is
    // invalid".
    co_return Check<std::int32_t>(
        selectedExchanges, selectedItems, nonEquipItems, table.Content(),
        [](const ItemExchangeDto& row) { return BaseGameData::MakeDataId(row.dataId); },
        [](const CharacterItem& item) { return std::optional<std::int32_t>(item.dataId); });
}

// Same steps for the table keyed by category and rarity. The caller's exchange keys must have the
// form V2Key produces, such as "3_2", or no row will match them.
Engine::Task<ExchangeRestClient::ItemV2Validation> ExchangeRestClient::Validate(
    tsl::ordered_map<std::string, std::int32_t> selectedExchanges,
    tsl::ordered_map<std::string, std::int32_t> selectedItems, std::vector<CharacterItem> nonEquipItems)
{
    using namespace exchange_rest_client_cpp;
    if (std::string error = CheckSelection(selectedExchanges, selectedItems, nonEquipItems); !error.empty())
        co_return ItemV2Validation{std::move(error), {}};
    const Result<std::vector<ItemExchangeV2Dto>> table = co_await GetItemExchangesV2();
    if (RestClientResultExtensions::IsError(table) || !table.HasContent())
        co_return ItemV2Validation{TableReadFailed, {}};
    co_return Check<std::string>(
        selectedExchanges, selectedItems, nonEquipItems, table.Content(),
        [](const ItemExchangeV2Dto& row) { return V2Key(row.exchangeCategory, row.rarity); },
        [](const CharacterItem& item) -> std::optional<std::string> {
            // Category and rarity come from the item's game data, not from the stack. When that
            // data cannot be found there is no key, and Check answers "Item is invalid".
            const Engine::Ref<BaseItem> data = item.GetItem();
            if (!data)
                return std::nullopt;
            // The argument order has to match the row key above; swapped, "3_2" would be looked up
            // as "2_3".
            return V2Key(static_cast<int>(data->ExchangeCategory()), static_cast<int>(data->Rarity()));
        });
}

}  // namespace Korvane
