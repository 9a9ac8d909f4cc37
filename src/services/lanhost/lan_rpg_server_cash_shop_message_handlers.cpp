/*
 * Answers the shop's requests: lists of item and package ids with the user's hard currency,
 * purchases paid in hard or soft currency, and the crediting of cash packages. Every answer
 * depends on first finding the character that belongs to the connection. A purchase works in two
 * phases: it checks the request and builds all rewards in local lists, and only then changes the
 * character. A refusal at any step therefore takes no payment and gives no goods.
 */
#include "services/lanhost/lan_rpg_server_currency_message_handlers.h"

#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/character/small_records.h"
#include "game/core/generic_utils.h"
#include "game/data/items/cash_shop.h"
#include "game/instance/game_instance.h"
#include "game/network/server/server_request_frame.h"
#include "game/rules/character_item_stacking.h"

#include <limits>
#include <vector>

namespace Korvane {

namespace lan_rpg_server_cash_shop_message_handlers_cpp {

using ServerRequestFrame::Answer;
namespace Extensions = PlayerCharacterDataExtensions;

/// The ids of a registry in its order.
template <class T>
std::vector<std::int32_t> IdsOf(const DataRegistry<T>& registry)
{
    std::vector<std::int32_t> ids;
    // Only the key is used, so an id whose entry holds no data is listed as well; buying it is
    // answered as item not found.
    for (const auto& [id, data] : registry)
        ids.push_back(id);
    return ids;
}

// One body serves both info requests. The pointer to member names the response field that receives
// the ids, so the caller decides between shop items and packages. Without a character the ids and
// the currency keep their defaults and only the message is filled.
template <class Response>
void AnswerInfo(const Engine::RequestHandlerData& requestHandler, const Engine::RequestResponder<Response>& result,
                std::vector<std::int32_t> Response::* ids, std::vector<std::int32_t> values)
{
    Engine::Ref<IPlayerCharacterData> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    Response response;
    if (!character) {
        response.message = UITextKeys::UI_ERROR_NOT_LOGGED_IN;
        result(Engine::ResponseCode::Error, response);
        return;
    }
    response.message = UITextKeys::NONE;
    response.hardCurrency = character->UserCurrencies().hardCurrency;
    response.*ids = std::move(values);
    result(Engine::ResponseCode::Success, response);
}

// Builds a response that carries the reason alone; the other fields keep their defaults.
ResponseCashShopBuyMessage Refusal(UITextKeys message)
{
    ResponseCashShopBuyMessage response;
    response.message = message;
    return response;
}

}  // namespace lan_rpg_server_cash_shop_message_handlers_cpp

void LanRpgServerCashShopMessageHandlers::HandleRequestCashShopInfo(
    Engine::RequestHandlerData& requestHandler, const EmptyMessage&,
    Engine::RequestResponder<ResponseCashShopInfoMessage> result)
{
    using namespace lan_rpg_server_cash_shop_message_handlers_cpp;
    AnswerInfo(requestHandler, result, &ResponseCashShopInfoMessage::cashShopItemIds,
               IdsOf(GameInstance::CashShopItems()));
}

void LanRpgServerCashShopMessageHandlers::HandleRequestCashPackageInfo(
    Engine::RequestHandlerData& requestHandler, const EmptyMessage&,
    Engine::RequestResponder<ResponseCashPackageInfoMessage> result)
{
    using namespace lan_rpg_server_cash_shop_message_handlers_cpp;
    AnswerInfo(requestHandler, result, &ResponseCashPackageInfoMessage::cashPackageIds,
               IdsOf(GameInstance::CashPackages()));
}

void LanRpgServerCashShopMessageHandlers::HandleRequestCashShopBuy(
    Engine::RequestHandlerData& requestHandler, const RequestCashShopBuyMessage& request,
    Engine::RequestResponder<ResponseCashShopBuyMessage> result)
{
    using namespace lan_rpg_server_cash_shop_message_handlers_cpp;
    constexpr Engine::ResponseCode error = Engine::ResponseCode::Error;
    Engine::Ref<IPlayerCharacterData> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        result(error, Refusal(UITextKeys::UI_ERROR_NOT_LOGGED_IN));
        return;
    }
    if (request.amount <= 0) {
        result(error, Refusal(UITextKeys::UI_ERROR_INVALID_DATA));
        return;
    }
    auto found = GameInstance::CashShopItems().find(request.dataId);
    // An id that is registered without data is treated like an unknown one, since the item is
    // dereferenced next.
    if (found == GameInstance::CashShopItems().end() || !found->second) {
        result(error, Refusal(UITextKeys::UI_ERROR_ITEM_NOT_FOUND));
        return;
    }
    const CashShopItem& item = *found->second;
    const bool payHard = request.currencyType == CashShopItemCurrencyType::HardCurrency;
    const bool paySoft = request.currencyType == CashShopItemCurrencyType::SoftCurrency;
    // Another currency type would pass every price test below and buy for nothing.
    if (!payHard && !paySoft) {
        result(error, Refusal(UITextKeys::UI_ERROR_INVALID_DATA));
        return;
    }
    // A price below 1 means the item isn't sold for that currency. Only the price of the chosen
    // currency is looked at, so an item with a hard price alone can still be bought with hard
    // currency.
    if ((payHard && item.sellPriceHardCurrency < 1) || (paySoft && item.sellPriceSoftCurrency < 1)) {
        result(error, Refusal(UITextKeys::UI_ERROR_INVALID_ITEM_DATA));
        return;
    }
    // Widened so that the products below are computed in 64 bits: 50000 units at a price of 50000
    // come to 2500000000, more than a signed 32-bit integer holds.
    const std::int64_t amount = request.amount;
    const std::int64_t userHardCurrency = character->UserCurrencies().hardCurrency;
    const std::int64_t characterSoftCurrency = Extensions::GetCharacterSoftCurrency(*character);
    // The currency that isn't used gets a price of 0, which lets the later steps treat both alike.
    const std::int64_t priceHard = payHard ? item.sellPriceHardCurrency * amount : 0;
    const std::int64_t priceSoft = paySoft ? item.sellPriceSoftCurrency * amount : 0;
    if (payHard && userHardCurrency < priceHard) {
        result(error, Refusal(UITextKeys::UI_ERROR_NOT_ENOUGH_HARD_CURRENCY));
        return;
    }
    if (paySoft && characterSoftCurrency < priceSoft) {
        result(error, Refusal(UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY));
        return;
    }
    // Every unit makes its own reward records: a huge amount would exhaust the host's memory.
    if (request.amount > MaxBuyAmount) {
        result(error, Refusal(UITextKeys::UI_ERROR_INVALID_DATA));
        return;
    }
    // Price and returned soft currency are netted into one change. Two units at 100 that each give
    // back 30 come to -200 + 60 = -140. When hard currency pays, the change starts at 0 and only
    // the returned part counts.
    std::int64_t softCurrencyChange = -priceSoft;
    if (item.receiveSoftCurrency >= 1)
        softCurrencyChange = GenericUtils::Increase(softCurrencyChange, item.receiveSoftCurrency * amount);

    std::vector<RewardedItem> rewardItems;
    for (const ItemAmount& entry : item.receiveItems) {
        // One record per unit, not one record with a multiplied amount, so that each unit draws
        // its own random seed. An entry of 5 pieces bought 3 times gives three records of 5.
        for (std::int64_t i = 0; i < amount; ++i) {
            RewardedItem reward;
            reward.item = entry.item;
            reward.level = 1;
            reward.amount = entry.amount;
            reward.randomSeed = GenericUtils::RandomInt(std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max());
            rewardItems.push_back(std::move(reward));
        }
    }
    // The whole order is tested against what the character can carry before any payment is taken;
    // an item that gives no items skips the test.
    if (!item.receiveItems.empty() &&
        CharacterDataExtensions::IncreasingItemsWillOverwhelming(*character, rewardItems)) {
        result(error, Refusal(UITextKeys::UI_ERROR_WILL_OVERWHELMING));
        return;
    }
    std::vector<CharacterCurrency> rewardCurrencies;
    for (const CurrencyAmount& entry : item.receiveCurrencies) {
        // An entry that names no currency is dropped, as Create needs one to refer to.
        if (!entry.currency)
            continue;
        for (std::int64_t i = 0; i < amount; ++i)
            rewardCurrencies.push_back(CharacterCurrency::Create(*entry.currency, entry.amount));
    }

    // From here on nothing refuses any more. The new balances are worked out from those read
    // before the tests; with 500 soft currency and a change of -140 the character ends at 360.
    Extensions::SetCharacterSoftCurrency(*character, characterSoftCurrency + softCurrencyChange);
    // Written on a soft purchase too, where priceHard is 0 and the balance stays the same.
    Extensions::SetUserHardCurrency(*character, userHardCurrency - priceHard);
    CharacterDataExtensions::IncreaseItems(*character, rewardItems);
    Extensions::IncreaseCurrencies(*character, std::span<const CharacterCurrency>(rewardCurrencies), 1);
    // Comes last, once the bought items are in the inventory.
    CharacterDataExtensions::FillEmptySlots(*character, false);

    ResponseCashShopBuyMessage response;
    response.message = UITextKeys::NONE;
    response.dataId = request.dataId;
    response.rewardSoftCurrency = item.receiveSoftCurrency;
    // The list is moved away here, which is possible only because IncreaseItems has already used
    // it.
    response.rewardItems = std::move(rewardItems);
    result(Engine::ResponseCode::Success, response);
}

void LanRpgServerCashShopMessageHandlers::HandleRequestCashPackageBuyValidation(
    Engine::RequestHandlerData& requestHandler, const RequestCashPackageBuyValidationMessage& request,
    Engine::RequestResponder<ResponseCashPackageBuyValidationMessage> result)
{
    ResponseCashPackageBuyValidationMessage response;
    Engine::Ref<IPlayerCharacterData> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        response.message = UITextKeys::UI_ERROR_NOT_LOGGED_IN;
        result(Engine::ResponseCode::Error, response);
        return;
    }
    auto found = GameInstance::CashPackages().find(request.dataId);
    // As with shop items, an id without data counts as not found.
    if (found == GameInstance::CashPackages().end() || !found->second) {
        response.message = UITextKeys::UI_ERROR_CASH_PACKAGE_NOT_FOUND;
        result(Engine::ResponseCode::Error, response);
        return;
    }
    PlayerCharacterDataExtensions::ChangeUserHardCurrency(*character, found->second->cashAmount);
    response.message = UITextKeys::NONE;
    response.dataId = request.dataId;
    // Read after the change, so the client receives the new balance.
    response.hardCurrency = character->UserCurrencies().hardCurrency;
    result(Engine::ResponseCode::Success, response);
}

}  // namespace Korvane
