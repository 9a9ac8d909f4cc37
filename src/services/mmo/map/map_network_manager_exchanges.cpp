#include "services/mmo/map/map_network_manager.h"

#include "engine/base/log.h"
#include "engine/base/wait.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_handlers.h"
#include "game/rules/character_item_stacking.h"
#include "services/mmo/database/database_client.h"
#include "services/mmo/instances/mmo_server_instance.h"
#include "services/mmo/map/currency_exchange_terms.h"
#include "services/rest/exchange_rest_client.h"
#include "services/rest/rest_client.h"
#include "services/rest/service_utils.h"

namespace Korvane::MMO {

namespace map_network_manager_exchanges_cpp {

void Answer(const Engine::RequestResponder<ResponseExchangeCurrencyMessage>& result, UITextKeys key)
{
    ResponseExchangeCurrencyMessage response;
    response.message = key;
    result(Engine::ResponseCode::Error, response);
}

/// Lets the user's next exchange go once this one has ended, whichever way.
struct ExchangingGuard {
    Engine::Ref<MapNetworkManager> manager;
    std::unordered_set<std::string>* users = nullptr;
    std::string userId;
    ~ExchangingGuard()
    {
        if (manager && users)
            users->erase(userId);
    }
};

}  // namespace map_network_manager_exchanges_cpp

void MapNetworkManager::HandleRequestExchangeCurrency(Engine::RequestHandlerData& requestHandler,
                                                      const RequestExchangeCurrencyMessage& request,
                                                      Engine::RequestResponder<ResponseExchangeCurrencyMessage> result)
{
    ExchangeCurrency(requestHandler.connectionId, request, std::move(result)).Forget();
}

Engine::Task<> MapNetworkManager::ExchangeCurrency(Engine::ConnectionId connectionId,
                                                   RequestExchangeCurrencyMessage request,
                                                   Engine::RequestResponder<ResponseExchangeCurrencyMessage> result)
{
    using map_network_manager_exchanges_cpp::Answer;
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    std::string userId;
    Engine::Ref<IPlayerCharacterData> character;
    if (!ServerUserHandlers || !ServerUserHandlers->TryGetUserId(connectionId, userId) || userId.empty() ||
        !ServerUserHandlers->TryGetPlayerCharacter(connectionId, character) || !character ||
        character->UserId() != userId)
        co_return Answer(result, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
    const Engine::Ref<MMOServerInstance> instance = MMOServerInstance::Singleton();
    const Engine::Ref<Korvane::ExchangeRestClient> exchanges =
        instance ? instance->ExchangeRestClient() : Engine::Ref<Korvane::ExchangeRestClient>();
    const Engine::Ref<IDatabaseClient> database = CharacterStore().database;
    if (!exchanges || !database)
        co_return Answer(result, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);

    // A second exchange of the user waits for the first, so that both are paid from what is left.
    while (self && _exchangingUsers.contains(userId))
        co_await Engine::Wait::NextFrame();
    if (!self)
        co_return;
    _exchangingUsers.insert(userId);
    const map_network_manager_exchanges_cpp::ExchangingGuard guard{self, &_exchangingUsers, userId};

    const auto row = co_await exchanges->GetCurrencyExchange(request.currencyType);
    if (!self)
        co_return;
    if (RestRecords::IsError(row) || !row.HasContent()) {
        Engine::Log::Warning(LogTag, "The exchange row of currency {} could not be read: {}",
                             static_cast<int>(request.currencyType), row.Error());
        co_return Answer(result, row.IsHttpError() && row.ResponseCode() / 100 == 4
                                     ? UITextKeys::UI_ERROR_INVALID_DATA
                                     : UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    }
    const DatabaseApiResult<UserCurrenciesResp> owned = co_await database->GetUserCurrenciesAsync({userId});
    if (!self)
        co_return;
    if (owned.IsError)
        co_return Answer(result, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    const CurrencyExchangeTerms terms = CurrencyExchangeTermsOf(row.Content(), request, owned.Response.Currencies);
    if (terms.message != UITextKeys::NONE)
        co_return Answer(result, terms.message);

    const Mail rewards = ServiceUtils::GetMail(row.Content().ToClaimableMailDto(), request.multiplier);
    GaveRewardsReq gave;
    gave.UserId = userId;
    gave.CharacterId = character->Id();
    gave.ChangeUserCurrencies = terms.change;
    // The contents' progression is added to what the user has of each.
    gave.ChangeUnlockableContents.emplace();
    for (UnlockableContent content : rewards.UnlockableContents()) {
        const DatabaseApiResult<UserUnlockContentResp> current =
            co_await database->GetUserUnlockContentAsync({userId, content.type, content.dataId});
        if (!self)
            co_return;
        if (current.IsError)
            co_return Answer(result, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
        content.progression += current.Response.UnlockableContent.progression;
        content.unlocked = content.unlocked || current.Response.UnlockableContent.unlocked;
        gave.ChangeUnlockableContents->push_back(content);
    }
    const DatabaseApiResult<GaveRewardsResp> given = co_await database->GaveRewardsAsync(gave);
    if (!self)
        co_return;
    if (given.IsError) {
        Engine::Log::Warning(LogTag, "The database did not make the exchange of user '{}': {}", userId,
                             given.Error.value_or("no answer"));
        co_return Answer(result, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    }

    // The player may have left while the database wrote; the balances are the user's and are written already.
    Engine::Ref<IPlayerCharacterData> standing;
    if (ServerUserHandlers && ServerUserHandlers->TryGetPlayerCharacter(connectionId, standing) && standing &&
        standing->Id() == gave.CharacterId) {
        standing->SetUserCurrencies(given.Response.UserCurrencies);
        if (!rewards.Items().empty() || !rewards.Currencies().empty()) {
            CharacterDataExtensions::IncreaseItems(*standing, std::span<const CharacterItem>(rewards.Items()));
            PlayerCharacterDataExtensions::IncreaseCurrencies(*standing,
                                                              std::span<const CharacterCurrency>(rewards.Currencies()));
            // A game server's periodic save writes its players; nothing saves a character standing in the lobby.
            if (IsLobby()) {
                StoredCharacter snapshot;
                snapshot.character = std::make_shared<PlayerCharacterData>();
                PlayerCharacterDataExtensions::CloneTo(*standing, *snapshot.character);
                WriteCharacter(std::move(snapshot)).Forget();
            }
        }
    }
    ResponseExchangeCurrencyMessage response;
    response.message = UITextKeys::NONE;
    response.userCurrencies = given.Response.UserCurrencies;
    response.currencies = rewards.Currencies();
    response.items = rewards.Items();
    response.unlockableContents = rewards.UnlockableContents();
    result(Engine::ResponseCode::Success, response);
}

}  // namespace Korvane::MMO
