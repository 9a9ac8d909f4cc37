/*
 * Answers a LAN host's two gacha requests: one lists the gacha ids with the character's hard
 * currency, the other opens a gacha and pays for it. Both first find the character by connection
 * id and refuse a connection that has none. An open runs each test that can refuse it before its
 * first write, so the price test, the draw and the capacity test come before the charge.
 */
#include "services/lanhost/lan_rpg_server_currency_message_handlers.h"

#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/data/items/cash_shop.h"
#include "game/instance/game_instance.h"
#include "game/network/server/server_request_frame.h"
#include "game/rules/character_item_stacking.h"

#include <vector>

namespace Korvane {

void LanRpgServerGachaMessageHandlers::HandleRequestGachaInfo(Engine::RequestHandlerData& requestHandler,
                                                              const EmptyMessage&,
                                                              Engine::RequestResponder<ResponseGachaInfoMessage> result)
{
    ResponseGachaInfoMessage response;
    Engine::Ref<IPlayerCharacterData> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        response.message = UITextKeys::UI_ERROR_NOT_LOGGED_IN;
        result(Engine::ResponseCode::Error, response);
        return;
    }
    response.message = UITextKeys::NONE;
    response.hardCurrency = character->UserCurrencies().hardCurrency;
    for (const auto& [id, gacha] : GameInstance::Gachas())
        response.gachaIds.push_back(id);
    result(Engine::ResponseCode::Success, response);
}

void LanRpgServerGachaMessageHandlers::HandleRequestOpenGacha(Engine::RequestHandlerData& requestHandler,
                                                              const RequestOpenGachaMessage& request,
                                                              Engine::RequestResponder<ResponseOpenGachaMessage> result)
{
    ResponseOpenGachaMessage response;
    // Sends the answer itself, so the caller has to return right after it or the request would be
    // answered twice.
    const auto refuse = [&](UITextKeys message) {
        response.message = message;
        result(Engine::ResponseCode::Error, response);
    };
    Engine::Ref<IPlayerCharacterData> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        refuse(UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    auto found = GameInstance::Gachas().find(request.dataId);
    // The map can hold an id with a null gacha, so both cases are refused before the dereference
    // below.
    if (found == GameInstance::Gachas().end() || !found->second) {
        refuse(UITextKeys::UI_ERROR_INVALID_DATA);
        return;
    }
    Gacha& gacha = *found->second;
    const bool multiple = request.openMode == GachaOpenMode::Multiple;
    // The multiple price pays for the whole batch. With a price of 900 and a count of 10, one open
    // costs 900 and draws 10 items; a single open draws 1.
    const std::int64_t price = multiple ? gacha.multipleModeOpenPrice : gacha.singleModeOpenPrice;
    const std::int32_t count = multiple ? gacha.multipleModeOpenCount : 1;
    const std::int64_t hardCurrency = character->UserCurrencies().hardCurrency;
    if (hardCurrency < price) {
        refuse(UITextKeys::UI_ERROR_NOT_ENOUGH_HARD_CURRENCY);
        return;
    }
    // The draw comes before the capacity test because that test needs the very items that would be
    // added.
    std::vector<RewardedItem> items = gacha.GetRandomedItems(count);
    if (CharacterDataExtensions::IncreasingItemsWillOverwhelming(*character, items)) {
        refuse(UITextKeys::UI_ERROR_WILL_OVERWHELMING);
        return;
    }
    PlayerCharacterDataExtensions::SetUserHardCurrency(*character, hardCurrency - price);
    CharacterDataExtensions::IncreaseItems(*character, items);
    CharacterDataExtensions::FillEmptySlots(*character, false);
    response.message = UITextKeys::NONE;
    response.dataId = request.dataId;
    // The move empties the local list, so it has to follow IncreaseItems, which still reads it.
    response.rewardItems = std::move(items);
    result(Engine::ResponseCode::Success, response);
}

}  // namespace Korvane
