/*
 * Players trade currencies, items or content progression for rewards through requests that each
 * run as a coroutine answering once its outcome is known. A request finds who is asking, takes the
 * user's turn in the shared `_exchangingUsers`, checks the terms with the exchange service, and
 * takes the price before the rewards go out through GiveExchangeRewards. After a `co_await` the
 * manager may be gone and the player may have left, so `self` is tested before members are
 * touched, and changes to a character go through ChangeExchanger, which reaches the playing
 * character or else its saved record.
 */
#include "services/mmo/map/map_network_manager.h"

#include "engine/base/log.h"
#include "engine/base/wait.h"
#include "game/character/mail.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/data/base_game_data.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_handlers.h"
#include "game/rules/character_item_stacking.h"
#include "services/mmo/database/database_client.h"
#include "services/mmo/database/database_records.h"
#include "services/mmo/instances/mmo_server_instance.h"
#include "services/mmo/map/currency_exchange_terms.h"
#include "services/rest/exchange_rest_client.h"
#include "services/rest/rest_client.h"
#include "services/rest/service_utils.h"
#include "services/rest/unlockable_content_rest_client.h"

#include <algorithm>

namespace Korvane::MMO {

namespace map_network_manager_exchanges_cpp {

// Only the message is filled in, and the other fields keep their defaults. It returns void, which
// lets a coroutine refuse and end in one statement with `co_return Answer(...)`.
template <class Response>
void Answer(const Engine::RequestResponder<Response>& result, UITextKeys key)
{
    Response response;
    response.message = key;
    result(Engine::ResponseCode::Error, response);
}

// The balances sent are the user's totals as the database reports them after the exchange, while
// currencies, items and contents are only what this exchange gave.
template <class Response>
void Succeed(const Engine::RequestResponder<Response>& result, const GaveRewardsResp& given, const Mail& rewards)
{
    Response response;
    response.message = UITextKeys::NONE;
    response.userCurrencies = given.UserCurrencies;
    response.currencies = rewards.Currencies();
    response.items = rewards.Items();
    response.unlockableContents = rewards.UnlockableContents();
    result(Engine::ResponseCode::Success, response);
}

/// The server instance's client of that kind; none without an instance.
template <class Client>
Engine::Ref<Client> ServerClient(const Engine::Ref<Client>& (MMOServerInstance::*client)() const)
{
    const Engine::Ref<MMOServerInstance> instance = MMOServerInstance::Singleton();
    return instance ? ((*instance).*client)() : Engine::Ref<Client>();
}

/// Lets the user's next exchange go once this one has ended, whichever way.
struct ExchangingGuard {
    // `users` points into this manager, so the destructor follows it only while the manager still
    // exists. An exchange that outlives its manager then ends without touching a destroyed set.
    Engine::Ref<MapNetworkManager> manager;
    std::unordered_set<std::string>* users = nullptr;
    std::string userId;
    ~ExchangingGuard()
    {
        if (manager && users)
            users->erase(userId);
    }
};

/// The rewards of every exchanged row, each as many times as it is exchanged, as one block; nothing when a product or
/// the sum of the balances would not fit its number.
template <class Rows, class Multipliers>
std::optional<Mail> AllRewards(const Rows& rows, const Multipliers& multipliers)
{
    Mail all;
    std::vector<CharacterCurrency> currencies;
    std::vector<CharacterItem> items;
    std::vector<UnlockableContent> contents;
    for (const auto& [key, row] : rows) {
        const auto times = multipliers.find(key);
        if (times == multipliers.end())
            continue;
        // The rewards of a row that is exchanged three times and gives 50 soft currency enter the
        // sum as 150. A row without a multiplier was not selected and is passed over above.
        const std::optional<Mail> one = ExchangeRewardsTimes(row.ToClaimableMailDto(), times->second);
        if (!one)
            return std::nullopt;
        // Balances are summed through this table of member pointers, so a balance that is not
        // listed here would be dropped from the rewards. The checked addition refuses the whole
        // exchange instead of wrapping round to a wrong or negative balance.
        std::int64_t UserCurrencies::* const fields[] = {
            &UserCurrencies::softCurrency,  &UserCurrencies::hardCurrency,   &UserCurrencies::friendCurrency,
            &UserCurrencies::guildCurrency, &UserCurrencies::equipmentShard, &UserCurrencies::characterShard,
            &UserCurrencies::petShard,      &UserCurrencies::skinShard};
        for (std::int64_t UserCurrencies::* field : fields)
            if (__builtin_add_overflow(all.UserCurrencies.*field, one->UserCurrencies.*field,
                                       &(all.UserCurrencies.*field)))
                return std::nullopt;
        currencies.insert(currencies.end(), one->Currencies().begin(), one->Currencies().end());
        items.insert(items.end(), one->Items().begin(), one->Items().end());
        contents.insert(contents.end(), one->UnlockableContents().begin(), one->UnlockableContents().end());
    }
    all.SetCurrencies(std::move(currencies));
    all.SetItems(std::move(items));
    all.SetUnlockableContents(std::move(contents));
    return all;
}

/// Takes the given amounts from the stacks they name; nothing when a stack is gone or holds fewer items by now.
std::optional<std::vector<CharacterItem>> TakeStacks(IPlayerCharacterData& character,
                                                     const tsl::ordered_map<std::string, std::int32_t>& given)
{
    // The amounts are taken from a copy, and the character gets the new list only once each named
    // stack has covered its amount. A refusal halfway through therefore leaves the character as it
    // was.
    IRecordList<CharacterItem>& list = character.NonEquipItems();
    std::vector<CharacterItem> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list.Get(i));
    std::vector<CharacterItem> taken;
    for (const auto& [stackId, amount] : given) {
        const auto stack = std::find_if(items.begin(), items.end(), [&](const CharacterItem& item) {
            return !item.id.empty() && item.id == stackId;
        });
        // A negative amount would pass the comparison with the stack and then make the stack grow
        // when subtracted, so it is refused first.
        if (stack == items.end() || amount < 0 || stack->amount < amount)
            return std::nullopt;
        // The part keeps the other fields of its stack and changes only the amount: 4 taken from a
        // stack of 10 gives a part of 4 and leaves 6. These parts are what ExchangeItems puts back
        // when a later step fails.
        CharacterItem part = *stack;
        part.amount = amount;
        taken.push_back(part);
        stack->amount -= amount;
    }
    // Stacks emptied by the exchange are dropped only after the loop, because erasing inside it
    // would shift the entries still to be searched.
    std::erase_if(items, [](const CharacterItem& item) { return item.amount <= 0; });
    character.SetNonEquipItems(std::move(items));
    return taken;
}

/// A copy of the character's record.
std::shared_ptr<PlayerCharacterData> RecordOf(const IPlayerCharacterData& character)
{
    auto record = std::make_shared<PlayerCharacterData>();
    PlayerCharacterDataExtensions::CloneTo(character, *record);
    return record;
}

/// Adds back the progression an exchange took, when a later step of it failed.
Engine::Task<> GiveBackProgression(Engine::Ref<Korvane::UnlockableContentRestClient> unlocks, std::string userId,
                                   std::vector<UnlockableContent> taken)
{
    // The amounts in `taken` are positive, as ExchangeUnlockables stores them, so the same call
    // that took them with a minus sign now adds them. One that fails is logged and the rest are
    // still tried.
    for (const UnlockableContent& content : taken)
        if (unlocks) {
            const auto back = co_await unlocks->ChangeUserUnlockContentProgression(userId, content);
            if (RestClientResultExtensions::IsError(back))
                Engine::Log::Error(MapNetworkManager::LogTag,
                                   "User '{}' did not get back progression {} of content {} of a failed exchange",
                                   userId, content.progression, content.dataId);
        }
}

}  // namespace map_network_manager_exchanges_cpp

// True means the user is marked as exchanging, and the caller has to create its ExchangingGuard
// right away: without it the mark would stay and the user's later exchanges would wait forever.
// False means the manager is gone, which is why callers then return without an answer.
Engine::Task<bool> MapNetworkManager::TakeExchangeTurn(std::string userId)
{
    // A second exchange of the user waits for the first, so that both are paid from what is left.
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    // `self` is tested before the set on each round, since the manager can be destroyed during the
    // wait for the next frame.
    while (self && _exchangingUsers.contains(userId))
        co_await Engine::Wait::NextFrame();
    if (!self)
        co_return false;
    _exchangingUsers.insert(std::move(userId));
    co_return true;
}

// Nothing is returned unless the connection has both a user id and a registered character, and
// that character belongs to the same user. The exchange flows call it again after waiting, because
// the connection may have lost or changed its character by then.
std::optional<MapNetworkManager::Exchanger> MapNetworkManager::ExchangerOf(Engine::ConnectionId connectionId) const
{
    Exchanger exchanger;
    if (!ServerUserHandlers || !ServerUserHandlers->TryGetUserId(connectionId, exchanger.userId) ||
        exchanger.userId.empty() || !ServerUserHandlers->TryGetPlayerCharacter(connectionId, exchanger.character) ||
        !exchanger.character || exchanger.character->UserId() != exchanger.userId)
        return std::nullopt;
    return exchanger;
}

// Contents are read first, then the database changes the balances, then the contents are written,
// and last the character gets items and currencies. Up to the database's answer a failure returns
// nothing and the caller can give the price back. Nothing is also returned when the manager has
// gone, even after the balances changed, so callers test `self` before they treat an empty result
// as a refusal.
Engine::Task<std::optional<GaveRewardsResp>> MapNetworkManager::GiveExchangeRewards(Engine::ConnectionId connectionId,
                                                                                    Exchanger exchanger, Mail rewards,
                                                                                    UserCurrencies change)
{
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    const Engine::Ref<IDatabaseClient> database = CharacterStore().database;
    const Engine::Ref<Korvane::UnlockableContentRestClient> unlocks =
        map_network_manager_exchanges_cpp::ServerClient(&MMOServerInstance::UnlockableContentRestClient);
    // Missing services are found before anything is written. The unlock client is required only
    // when the rewards contain contents, so other exchanges work without it.
    if (!database || (!rewards.UnlockableContents().empty() && !unlocks) || !exchanger.character)
        co_return std::nullopt;
    // The copy is made before the first wait, so that there is still a record to add the rewards
    // to if the player leaves during the calls below.
    const std::shared_ptr<PlayerCharacterData> left = map_network_manager_exchanges_cpp::RecordOf(*exchanger.character);
    // The contents' progression is added to what the user has of each, read before anything is written.
    std::vector<UnlockableContent> contents;
    for (const UnlockableContent& content : rewards.UnlockableContents()) {
        const auto current =
            co_await unlocks->GetUserUnlockContentForServer(exchanger.userId, content.type, content.dataId);
        if (!self)
            co_return std::nullopt;
        // A 404 means the user has no entry for this content yet, so it starts locked with a
        // progression of 0. Any other failure stops here, because writing a total built on an
        // unknown value could lower what the user already has.
        UnlockableContent owned{content.type, content.dataId, 0, false};
        if (!RestClientResultExtensions::IsError(current) && current.HasContent()) {
            owned.progression = current.Content().progression;
            owned.unlocked = current.Content().unlocked;
        } else if (current.ResponseCode() != 404) {
            co_return std::nullopt;
        }
        // The same content may be rewarded more than once, as when two rows give it. With 20 owned
        // and two rewards of 5, the first makes an entry of 25 and the second raises that entry to
        // 30. Two separate entries would each say 25, and one reward would be lost.
        const auto earlier = std::find_if(contents.begin(), contents.end(), [&](const UnlockableContent& known) {
            return known.type == content.type && known.dataId == content.dataId;
        });
        UnlockableContent& target = earlier != contents.end() ? *earlier : contents.emplace_back(owned);
        target.progression += content.progression;
        target.unlocked = target.unlocked || content.unlocked;
    }
    GaveRewardsReq gave;
    gave.UserId = exchanger.userId;
    gave.CharacterId = exchanger.character->Id();
    // The change comes from the caller and not from `rewards`, because a currency exchange brings
    // the change worked out in its terms, while the item and unlockable exchanges pass the
    // balances of their rewards.
    gave.ChangeUserCurrencies = change;
    const DatabaseApiResult<GaveRewardsResp> given = co_await database->GaveRewardsAsync(gave);
    if (!self)
        co_return std::nullopt;
    if (given.IsError) {
        Engine::Log::Warning(LogTag, "The database did not make the exchange of user '{}': {}", exchanger.userId,
                             given.Error.value_or("no answer"));
        co_return std::nullopt;
    }
    // The balances are already changed at this point, so returning nothing would make the caller
    // give back a price that has been paid for. A content that cannot be written is logged and the
    // others go on.
    for (const UnlockableContent& content : contents) {
        const auto upserted = co_await unlocks->UpsertUserUnlockContentProgression(exchanger.userId, content);
        if (!self)
            co_return std::nullopt;
        if (RestClientResultExtensions::IsError(upserted))
            Engine::Log::Error(LogTag, "User '{}' did not get content {} of type {} of an exchange: {}",
                               exchanger.userId, content.dataId, static_cast<int>(content.type), upserted.Error());
    }
    const GaveRewardsResp& balances = given.Response;
    // The balances are set to the database's totals and not added up here, so a change made
    // elsewhere in the meantime is not overwritten with an outdated sum. Items and currencies of
    // the character are added to whatever it holds now.
    ChangeExchanger(left, [&](IPlayerCharacterData& character) {
        character.SetUserCurrencies(balances.UserCurrencies);
        CharacterDataExtensions::IncreaseItems(character, std::span<const CharacterItem>(rewards.Items()));
        PlayerCharacterDataExtensions::IncreaseCurrencies(character,
                                                          std::span<const CharacterCurrency>(rewards.Currencies()));
    });
    co_return given.Response;
}

// Runs `change` exactly once and before returning, on the playing character or on a copy of its
// record, so callers may capture local variables by reference. `left` supplies the id and is the
// base of the new record only when no newer snapshot waits.
void MapNetworkManager::ChangeExchanger(const std::shared_ptr<PlayerCharacterData>& left,
                                        const std::function<void(IPlayerCharacterData&)>& change)
{
    Engine::Ref<IPlayerCharacterData> standing;
    // A connection is found only through `ServerUserHandlers`, so the pointer is known to be set
    // when the second condition uses it.
    if (const std::optional<Engine::ConnectionId> playing = PlayingConnectionOf(left->Id());
        playing && ServerUserHandlers->TryGetPlayerCharacter(*playing, standing) && standing) {
        change(*standing);
        SaveExchanger(standing);
        return;
    }
    // The record written when the player left lacks this change, so it is written again with it.
    StoredCharacter snapshot;
    // A snapshot still waiting to be written was taken when the player left or by a later change,
    // so it is preferred to `left`, which may have been copied earlier in the exchange. Its
    // character is cloned because a write of the old snapshot may be under way.
    const auto unsaved = _unsavedCharacters.find(left->Id());
    if (unsaved != _unsavedCharacters.end())
        snapshot.summonBuffs = unsaved->second.summonBuffs;
    snapshot.character = map_network_manager_exchanges_cpp::RecordOf(
        unsaved != _unsavedCharacters.end() ? *unsaved->second.character : *left);
    change(*snapshot.character);
    // The waiting entry lets a returning player load this change before it is written, and lets
    // the periodic save retry it. It shares its character pointer with the snapshot being written,
    // by which WriteCharacter knows which entry is done. A lobby has no periodic retry, so it
    // keeps no entry here.
    if (!IsLobby())
        _unsavedCharacters.insert_or_assign(left->Id(), snapshot);
    SaveLeftCharacter(std::move(snapshot)).Forget();
}

void MapNetworkManager::SaveExchanger(const Engine::Ref<IPlayerCharacterData>& character)
{
    // A game server's periodic save writes its players; nothing saves a character standing in the lobby.
    if (!IsLobby() || !character)
        return;
    // The record is cloned at the moment of the call, because WriteCharacter may first wait for an
    // earlier write of the same character.
    WriteCharacter(StoredCharacter{map_network_manager_exchanges_cpp::RecordOf(*character), {}}).Forget();
}

void MapNetworkManager::HandleRequestExchangeCurrency(Engine::RequestHandlerData& requestHandler,
                                                      const RequestExchangeCurrencyMessage& request,
                                                      Engine::RequestResponder<ResponseExchangeCurrencyMessage> result)
{
    // The handler returns at once and the coroutine answers later through `result`. It receives
    // the connection id and a copy of the request, since the references given to the handler need
    // not outlive this call.
    ExchangeCurrency(requestHandler.connectionId, request, std::move(result)).Forget();
}

void MapNetworkManager::HandleRequestExchangeItem(Engine::RequestHandlerData& requestHandler,
                                                  const RequestExchangeItemMessage& request,
                                                  Engine::RequestResponder<ResponseExchangeItemMessage> result)
{
    ExchangeItems(requestHandler.connectionId, request, std::move(result)).Forget();
}

void MapNetworkManager::HandleRequestExchangeUnlockable(
    Engine::RequestHandlerData& requestHandler, const RequestExchangeUnlockableMessage& request,
    Engine::RequestResponder<ResponseExchangeUnlockableMessage> result)
{
    ExchangeUnlockables(requestHandler.connectionId, request, std::move(result)).Forget();
}

void MapNetworkManager::HandleRequestExchangeItemV2(Engine::RequestHandlerData& requestHandler,
                                                    const RequestExchangeItemV2Message& request,
                                                    Engine::RequestResponder<ResponseExchangeItemV2Message> result)
{
    ExchangeItems(requestHandler.connectionId, request, std::move(result)).Forget();
}

Engine::Task<> MapNetworkManager::ExchangeCurrency(Engine::ConnectionId connectionId,
                                                   RequestExchangeCurrencyMessage request,
                                                   Engine::RequestResponder<ResponseExchangeCurrencyMessage> result)
{
    using namespace map_network_manager_exchanges_cpp;
    using Response = ResponseExchangeCurrencyMessage;
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    const std::optional<Exchanger> exchanger = ExchangerOf(connectionId);
    if (!exchanger)
        co_return Answer(result, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
    const auto exchanges = ServerClient(&MMOServerInstance::ExchangeRestClient);
    const Engine::Ref<IDatabaseClient> database = CharacterStore().database;
    if (!exchanges || !database)
        co_return Answer(result, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);

    // No answer is sent here, as the turn is refused only when the manager no longer exists.
    if (!co_await TakeExchangeTurn(exchanger->userId))
        co_return;
    const ExchangingGuard guard{self, &_exchangingUsers, exchanger->userId};

    const auto row = co_await exchanges->GetCurrencyExchange(request.currencyType);
    if (!self)
        co_return;
    if (RestClientResultExtensions::IsError(row) || !row.HasContent()) {
        Engine::Log::Warning(LogTag, "The exchange row of currency {} could not be read: {}",
                             static_cast<int>(request.currencyType), row.Error());
        // A 4xx status is put down to the request, so a 404 answers invalid data. A 503, or a
        // failure without an HTTP status, answers an internal error.
        co_return Answer(result, row.IsHttpError() && row.ResponseCode() / 100 == 4
                                     ? UITextKeys::UI_ERROR_INVALID_DATA
                                     : UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    }
    // The balances are read after the turn is taken, so that a second exchange of the same user is
    // judged by what the first one left.
    const DatabaseApiResult<UserCurrenciesResp> owned = co_await database->GetUserCurrenciesAsync({exchanger->userId});
    if (!self)
        co_return;
    if (owned.IsError)
        co_return Answer(result, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    const CurrencyExchangeTerms terms = CurrencyExchangeTermsOf(row.Content(), request, owned.Response.Currencies);
    // Terms that cannot be met end the exchange before anything is written, so there is nothing to
    // give back.
    if (terms.message != UITextKeys::NONE)
        co_return Answer(result, terms.message);
    const Mail& rewards = terms.rewards;
    const std::optional<GaveRewardsResp> given =
        co_await GiveExchangeRewards(connectionId, *exchanger, rewards, terms.change);
    if (!self)
        co_return;
    if (!given)
        co_return Answer(result, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    Succeed<Response>(result, *given, rewards);
}

// Serves both versions of the item request, which share the selected exchanges and items and
// differ only in their message types.
template <class Request, class Response>
Engine::Task<> MapNetworkManager::ExchangeItems(Engine::ConnectionId connectionId, Request request,
                                                Engine::RequestResponder<Response> result)
{
    using namespace map_network_manager_exchanges_cpp;
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    const std::optional<Exchanger> exchanger = ExchangerOf(connectionId);
    if (!exchanger)
        co_return Answer(result, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
    const auto exchanges = ServerClient(&MMOServerInstance::ExchangeRestClient);
    if (!exchanges || !CharacterStore().database)
        co_return Answer(result, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
    // Multipliers below 1 are refused before the turn is taken, so a malformed request neither
    // waits nor reaches the exchange service.
    for (const auto& [key, multiplier] : request.selectedExchanges)
        if (multiplier < 1)
            co_return Answer(result, UITextKeys::UI_ERROR_INVALID_DATA);

    if (!co_await TakeExchangeTurn(exchanger->userId))
        co_return;
    const ExchangingGuard guard{self, &_exchangingUsers, exchanger->userId};
    // The turn may have come after the player left: the items are those of the character playing now.
    const std::optional<Exchanger> turn = ExchangerOf(connectionId);
    if (!turn || !exchanger->character || turn->character->Id() != exchanger->character->Id())
        co_return Answer(result, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
    const std::string characterId = turn->character->Id();

    // The check below works on a copy of the items, because the player can use, drop or gain items
    // while it waits for the service.
    std::vector<CharacterItem> owned;
    const IRecordList<CharacterItem>& list = turn->character->NonEquipItems();
    for (int i = 0; i < list.Count(); ++i)
        owned.push_back(list.Get(i));
    const auto validation = co_await exchanges->Validate(request.selectedExchanges, request.selectedItems, owned);
    if (!self)
        co_return;
    if (validation.IsError()) {
        Engine::Log::Warning(LogTag, "The item exchange of user '{}' is refused: {}", exchanger->userId,
                             validation.error);
        // The only sign of a failed lookup is the wording of the error, so this text has to match
        // the one the exchange client sets. Otherwise a service failure would be reported to the
        // player as wrong items.
        co_return Answer(result, validation.error == "Cannot retrieve exchanges data properly"
                                     ? UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR
                                     : UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
    }
    // The items go first, from the character as it stands now; they come back when the database refuses.
    const std::optional<Exchanger> standing = ExchangerOf(connectionId);
    if (!standing || standing->character->Id() != characterId)
        co_return Answer(result, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
    // A row that takes no items would give its rewards for nothing, as many times as asked.
    const bool takesNothing = std::any_of(validation.exchanges.begin(), validation.exchanges.end(),
                                          [](const auto& exchanged) { return exchanged.second.itemAmount < 1; });
    // The rewards are worked out before any item is taken, so that an overflow refuses the
    // exchange with the character unchanged.
    const std::optional<Mail> all = AllRewards(validation.exchanges, request.selectedExchanges);
    if (takesNothing || !all)
        co_return Answer(result, UITextKeys::UI_ERROR_INVALID_DATA);
    const Mail& rewards = *all;
    // The stacks are checked again here because the validated copy may be out of date. There is no
    // wait between finding the standing character and taking from it, so nothing can change the
    // items in between.
    const std::optional<std::vector<CharacterItem>> taken = TakeStacks(*standing->character, request.selectedItems);
    if (!taken)
        co_return Answer(result, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
    // Copied after the items were taken: a record copied earlier would still hold them, and giving
    // them back on a failure would double them.
    const std::shared_ptr<PlayerCharacterData> left = map_network_manager_exchanges_cpp::RecordOf(*standing->character);
    const std::optional<GaveRewardsResp> given =
        co_await GiveExchangeRewards(connectionId, *standing, rewards, rewards.UserCurrencies);
    if (!self)
        co_return;
    if (!given) {
        // The items return through ChangeExchanger because the player may have left during the
        // database call, in which case they are added to the saved record.
        ChangeExchanger(left, [&](IPlayerCharacterData& character) {
            CharacterDataExtensions::IncreaseItems(character, std::span<const CharacterItem>(*taken));
        });
        co_return Answer(result, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    }
    Succeed<Response>(result, *given, rewards);
}

Engine::Task<> MapNetworkManager::ExchangeUnlockables(
    Engine::ConnectionId connectionId, RequestExchangeUnlockableMessage request,
    Engine::RequestResponder<ResponseExchangeUnlockableMessage> result)
{
    using namespace map_network_manager_exchanges_cpp;
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    const std::optional<Exchanger> exchanger = ExchangerOf(connectionId);
    if (!exchanger)
        co_return Answer(result, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
    const auto exchanges = ServerClient(&MMOServerInstance::ExchangeRestClient);
    const auto unlocks = ServerClient(&MMOServerInstance::UnlockableContentRestClient);
    if (!exchanges || !unlocks || !CharacterStore().database)
        co_return Answer(result, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
    if (request.selectedUnlockables.empty())
        co_return Answer(result, UITextKeys::UI_ERROR_INVALID_DATA);
    for (const SelectedUnlockableContentMultiplier& selected : request.selectedUnlockables)
        if (selected.multiplier < 1)
            co_return Answer(result, UITextKeys::UI_ERROR_INVALID_DATA);

    if (!co_await TakeExchangeTurn(exchanger->userId))
        co_return;
    const ExchangingGuard guard{self, &_exchangingUsers, exchanger->userId};

    const auto rows = co_await exchanges->GetUnlockableExchanges();
    if (!self)
        co_return;
    if (RestClientResultExtensions::IsError(rows) || !rows.HasContent())
        co_return Answer(result, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    // Each selected content pays its row's progression as many times as it is exchanged, from what the user has.
    tsl::ordered_map<std::size_t, ExchangeRestClient::UnlockableExchangeDto> exchanged;
    tsl::ordered_map<std::size_t, std::int32_t> multipliers;
    std::vector<UnlockableContent> spends;
    for (std::size_t i = 0; i < request.selectedUnlockables.size(); ++i) {
        const SelectedUnlockableContentMultiplier& selected = request.selectedUnlockables[i];
        // The search runs from the back, so the last of several rows for the same content applies.
        // `rows` lives as long as this coroutine, which keeps the iterator valid across the wait
        // below.
        const auto row = std::find_if(rows.Content().rbegin(), rows.Content().rend(), [&](const auto& candidate) {
            return candidate.type == static_cast<std::uint8_t>(selected.type) &&
                   BaseGameData::MakeDataId(candidate.dataId) == selected.dataId;
        });
        // Each selection is checked against the full progression the user has. With 100 owned and
        // a price of 60, the same content selected twice would pass both times and cost 120, so a
        // repeat is refused.
        const bool twice = std::any_of(spends.begin(), spends.end(), [&](const UnlockableContent& earlier) {
            return earlier.type == selected.type && earlier.dataId == selected.dataId;
        });
        // A row with a price below 1 would give its rewards for nothing. The end of the search is
        // tested first because `row` may not be read there.
        if (row == rows.Content().rend() || row->progression < 1 || twice)
            co_return Answer(result, UITextKeys::UI_ERROR_INVALID_DATA);
        const auto owned =
            co_await unlocks->GetUserUnlockContentForServer(exchanger->userId, selected.type, selected.dataId);
        if (!self)
            co_return;
        // A 404 is no failure here: the user has no progression in this content, which counts as 0
        // and is refused below as not enough.
        if (RestClientResultExtensions::IsError(owned) && owned.ResponseCode() != 404)
            co_return Answer(result, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
        const std::int64_t progression = owned.HasContent() ? owned.Content().progression : 0;
        std::int64_t required = 0;
        // The product is formed in 64 bits and checked. A price of 40 taken 3 times requires 120,
        // so 100 owned is refused and exactly 120 is accepted.
        if (__builtin_mul_overflow(std::int64_t{row->progression}, std::int64_t{selected.multiplier}, &required) ||
            progression < required)
            co_return Answer(result, UITextKeys::UI_ERROR_NOT_ENOUGH_UNLOCK_PROGRESSION);
        spends.push_back(UnlockableContent{selected.type, selected.dataId, static_cast<std::int32_t>(required), false});
        // The position in the request serves as the key of both maps, which is how AllRewards
        // pairs each row with its multiplier.
        exchanged.insert_or_assign(i, *row);
        multipliers.insert_or_assign(i, selected.multiplier);
    }
    const std::optional<Mail> all = AllRewards(exchanged, multipliers);
    if (!all)
        co_return Answer(result, UITextKeys::UI_ERROR_INVALID_DATA);
    const Mail& rewards = *all;
    // The progression goes first; what was taken comes back when a later step fails.
    std::vector<UnlockableContent> taken;
    for (UnlockableContent spend : spends) {
        // The service adds the progression it is sent, so a price is sent as a negative amount.
        // The sign is turned back afterwards, leaving `taken` with the positive amounts that
        // GiveBackProgression adds.
        spend.progression = -spend.progression;
        const auto changed = co_await unlocks->ChangeUserUnlockContentProgression(exchanger->userId, spend);
        if (!self)
            co_return;
        if (RestClientResultExtensions::IsError(changed)) {
            // `taken` holds only the contents whose change succeeded, so the one that just failed
            // is not given back.
            co_await GiveBackProgression(unlocks, exchanger->userId, taken);
            co_return Answer(result, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
        }
        spend.progression = -spend.progression;
        taken.push_back(spend);
    }
    const std::optional<GaveRewardsResp> given =
        co_await GiveExchangeRewards(connectionId, *exchanger, rewards, rewards.UserCurrencies);
    if (!self)
        co_return;
    // No balances were changed when the result is empty, so the whole price in `taken` goes back.
    // `self` was tested first, since an empty result can also mean that the manager has gone.
    if (!given) {
        co_await GiveBackProgression(unlocks, exchanger->userId, taken);
        co_return Answer(result, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    }
    Succeed<ResponseExchangeUnlockableMessage>(result, *given, rewards);
}

}  // namespace Korvane::MMO
