/*
 * Runs three exchange screens, which trade stacks of one item by its id, stacks of one item by its
 * category and rarity, or progress of an unlockable content. Load drops the old row, resets the
 * amounts through StartLoad, fetches the new row and ends in Loaded, which stores the required and
 * owned amounts that the base screen works with. Exchange sends the current multiplier to the map
 * server, for items together with the stacks that ExchangeStacks::Pick chose, and on success calls
 * Refresh to read everything again. The row must be stored before Loaded runs, since setting the
 * multiplier there redraws the reward previews from it.
 */
#include "client/ui/shop/ui_item_exchanges.h"

#include "client/ui/character/ui_rewarding.h"
#include "client/ui/character/ui_unlockable_content.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_data.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "engine/net/net_messages.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/data/base_game_data.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/network/game_networking_reponse_utils.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/mmo/map/exchange_messages.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/rest/unlockable_content_rest_client.h"

#include <algorithm>
#include <limits>

DESCRIBE(Korvane::MMO::UIChoiceExchange, Korvane::MMO::UIBaseExchange,
         FIELDS(hasSelectedItemSigns, hasNoSelectedItemSigns, clearSelectedOnExchanged), METHODS(UpdateSigns));
DESCRIBE(Korvane::MMO::UIExchangeItem, Korvane::MMO::UIChoiceExchange, FIELDS(defaultItemId, uiSelectedItem));
DESCRIBE(Korvane::MMO::UIExchangeItemV2, Korvane::MMO::UIChoiceExchange, FIELDS(defaultItemDataId, uiSelectedItem));
DESCRIBE(Korvane::MMO::UIExchangeUnlockable, Korvane::MMO::UIChoiceExchange, FIELDS(uiSelectedUnlockable));

namespace Korvane::MMO {

namespace ui_item_exchanges_cpp {

// True for an empty text too, as the search then also finds no other character.
bool Blank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

const BaseItem* FindItem(std::int32_t dataId)
{
    const auto found = GameInstance::Items().find(dataId);
    return found != GameInstance::Items().end() && found->second ? found->second.Get() : nullptr;
}

// A null item sets up the view with an empty record, which is how Load wipes the previous choice.
void ShowItem(const Engine::Ref<UICharacterItem>& view, const BaseItem* item)
{
    if (!view)
        return;
    const CharacterItem record = item ? CharacterItem::Create(*item, 1, 1) : CharacterItem{};
    view->Setup(UICharacterItemData(record, InventoryType::Unknow), {}, -1);
}

ExchangeRestClient* Exchanges()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    return client && client->ExchangeRestClient() ? client->ExchangeRestClient().Get() : nullptr;
}

// Narrows the 64-bit amount for Pick. 3000000000 becomes 2147483647, where a bare cast would give
// a negative number; an amount below zero becomes 0, for which Pick takes nothing.
std::int32_t RequiredAsInt(std::int64_t required)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(required, 0, std::numeric_limits<std::int32_t>::max()));
}

/// What a request answers that no map server could take: a time-out.
template <class Response>
Engine::Task<Engine::RequestResult<Response>> NoAnswer()
{
    co_return Engine::RequestResult<Response>{};
}

// Hands the request to the map server through `send` and returns the task which that yields. With
// no client or no map connection the caller still gets a task to await, so Exchange handles both
// cases through the same answer code.
template <class Response, class Request, class Send>
Engine::Task<Engine::RequestResult<Response>> ToMap(const Request& request, Send send)
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->mapNetworkManager)
        return NoAnswer<Response>();
    return send(*client->mapNetworkManager, request);
}

// The converted rewards live in a local that outlasts the Preview call taking their address.
// Without a row the preview is empty.
template <class Row>
UIRewardingData RowPreview(const std::optional<Row>& row, std::int32_t multiplier)
{
    if (!row)
        return {};
    const MailRestClient::ClaimableMailDto rewards = row->ToClaimableMailDto();
    return UIBaseExchange::Preview(&rewards, multiplier);
}

}  // namespace ui_item_exchanges_cpp

// Takes stacks in list order until the required amount is reached, splitting the last one if
// needed. For 25 out of stacks of 10, 20 and 5 it takes 10, then 15, and stops before the third.
// When the stacks run short it returns what it found without a signal, so the caller checks the
// amount beforehand.
tsl::ordered_map<std::string, std::int32_t> ExchangeStacks::Pick(
    const std::vector<CharacterItem>& items, const std::function<bool(const CharacterItem&)>& counts,
    std::int32_t required)
{
    tsl::ordered_map<std::string, std::int32_t> picked;
    // Wide enough for the differences below, and held at or under `required` because no step takes
    // more than what is still lacking.
    std::int64_t total = 0;
    for (const CharacterItem& item : items) {
        if (total >= required)
            break;
        // Amounts below 1 are skipped; a negative one would lower the total and make later stacks
        // give too much.
        if (!counts(item) || item.amount < 1)
            continue;
        const auto taken = static_cast<std::int32_t>(std::min<std::int64_t>(item.amount, required - total));
        picked[item.id] = taken;
        total += taken;
    }
    return picked;
}

// Copies the records into a vector of its own, leaving out equipped items. Without a playing
// character the result is empty. The selection lists count from this same set.
std::vector<CharacterItem> ExchangeStacks::PlayingCharacterItems()
{
    std::vector<CharacterItem> items;
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!character)
        return items;
    const IRecordList<CharacterItem>& list = character->NonEquipItems();
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list.Get(i));
    return items;
}

// What the three screens share.

void UIChoiceExchange::UpdateSigns()
{
    // Asked once, so the two groups of signs cannot both be shown for one state.
    const bool chosen = HasChoice();
    ui_item_exchanges_cpp::SetAllActive(hasSelectedItemSigns, chosen);
    ui_item_exchanges_cpp::SetAllActive(hasNoSelectedItemSigns, !chosen);
}

void UIChoiceExchange::Refresh()
{
    Load().Forget();
}

void UIChoiceExchange::OnClickExchange()
{
    Exchange().Forget();
}

// Puts the screen in the state it keeps if the load stops early: nothing owned and nothing
// required. The caller must have dropped its row already, because setting the multiplier redraws
// the previews.
void UIChoiceExchange::StartLoad()
{
    SetCurrentMultiplier(1);
    _ownedAmount = 0;
    RequiredAmountWithoutMultiplier = 0;
}

// The amounts go in before the multiplier, whose upper limit is derived from them: at 5 per
// exchange and 23 owned, 4 exchanges are possible. Setting it to 1 again, although StartLoad did
// so, is what brings up the previews of the new row.
void UIChoiceExchange::Loaded(std::int64_t required, std::int32_t owned)
{
    RequiredAmountWithoutMultiplier = required;
    _ownedAmount = owned;
    UpdateSigns();
    SetCurrentMultiplier(1);
}

// True when the exchange went through. The busy indicator is hidden either way; on a failure the
// callers stop here, so the choice and the multiplier stay for another try.
bool UIChoiceExchange::Exchanged(Engine::ResponseCode code, UITextKeys message)
{
    ShowPreloader(false);
    return !GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, message);
}

bool UIChoiceExchange::RowFailed(const RestRecords::IResult& result, bool unreadable)
{
    // An error code whose decimal form begins with 4, such as 404, ends the load without a dialog:
    // the choice simply has no row. Other results go to the common handling, along with whether
    // the content could be read.
    if (RestRecords::IsError(result) && std::to_string(result.ResponseCode()).starts_with("4"))
        return true;
    return MmoUI::ShowUnhandled(result, unreadable);
}

// By string id.

std::int32_t UIExchangeItem::HashedDataId() const
{
    // An empty id maps to 0 directly instead of being hashed.
    return Id.empty() ? 0 : BaseGameData::MakeDataId(Id);
}

bool UIExchangeItem::HasChoice() const
{
    return !ui_item_exchanges_cpp::Blank(Id);
}

void UIExchangeItem::OnEnable()
{
    _ownedAmount = 0;
    // Each enabling starts from the default item, dropping an earlier choice. It is in place
    // before the base's OnEnable, so whatever that starts already sees it.
    Id = defaultItemId;
    UpdateSigns();
    UIBaseExchange::OnEnable();
}

UIRewardingData UIExchangeItem::GetRewardingData(std::int32_t multiplier)
{
    return ui_item_exchanges_cpp::RowPreview(_exchangeData, multiplier);
}

Engine::Task<> UIExchangeItem::Load()
{
    using namespace ui_item_exchanges_cpp;
    // The previous choice's row goes first, so its rewards are never previewed for a choice without one.
    _exchangeData.reset();
    // Comes before the lookups, so an unknown item or a missing service leaves zero amounts and an
    // empty view rather than those of the last choice.
    StartLoad();
    ShowItem(uiSelectedItem, nullptr);
    UpdateSigns();
    // Kept in a local because Id can be changed while the request is pending; the count below then
    // still belongs to the row that was asked for.
    const std::int32_t dataId = HashedDataId();
    const BaseItem* item = FindItem(dataId);
    ExchangeRestClient* exchanges = Exchanges();
    if (!item || !exchanges)
        co_return;
    // Shown before the row arrives, so the chosen item is visible even when it turns out to have
    // no exchange.
    ShowItem(uiSelectedItem, item);
    ShowPreloader(true);
    const auto result = co_await exchanges->GetItemExchange(Id);
    if (!IsAlive())
        co_return;
    ShowPreloader(false);
    if (RowFailed(result, !result.HasContent()))
        co_return;
    // RowFailed has already stopped the results that it rejects, so the content is read after that
    // check.
    _exchangeData = result.Content();
    Loaded(_exchangeData->itemAmount,
           CharacterDataExtensions::CountNonEquipItems(GameInstance::PlayingCharacter().get(), dataId));
}

Engine::Task<> UIExchangeItem::Exchange()
{
    // A click does nothing until a row is loaded and the owned amount covers the requirement.
    if (!IsEnough() || !_exchangeData)
        co_return;
    ShowPreloader(true);
    const std::int32_t required = ui_item_exchanges_cpp::RequiredAsInt(GetRequiredAmount());
    const std::int32_t dataId = HashedDataId();
    RequestExchangeItemMessage request;
    // The request names both sides: how many times to exchange the item, and which stacks, by
    // record id, pay for it.
    request.selectedExchanges[dataId] = CurrentMultiplier();
    request.selectedItems = ExchangeStacks::Pick(
        ExchangeStacks::PlayingCharacterItems(),
        [dataId](const CharacterItem& entry) {
            return ui_item_exchanges_cpp::FindItem(entry.dataId) != nullptr && entry.dataId == dataId;
        },
        required);
    const auto answer = co_await Send(request);
    // The life check must come first, since Exchanged reaches into this screen to hide its
    // indicator.
    if (!IsAlive() || !Exchanged(answer.code, answer.response.message))
        co_return;
    // The choice is given up only after a success. Refresh then loads either the default or the
    // same item, and with it the amount left after the exchange.
    if (clearSelectedOnExchanged)
        Id = defaultItemId;
    Refresh();
}

Engine::Task<Engine::RequestResult<ResponseExchangeItemMessage>> UIExchangeItem::Send(
    RequestExchangeItemMessage request)
{
    return ui_item_exchanges_cpp::ToMap<ResponseExchangeItemMessage>(
        request, [](MapNetworkManager& map, const RequestExchangeItemMessage& message) {
            return map.RequestExchangeItem(message);
        });
}

// By category and rarity.

bool UIExchangeItemV2::HasChoice() const
{
    // Choices here are numeric, with 0 standing for none.
    return DataId != 0;
}

void UIExchangeItemV2::OnEnable()
{
    _ownedAmount = 0;
    DataId = defaultItemDataId;
    UpdateSigns();
    UIBaseExchange::OnEnable();
}

UIRewardingData UIExchangeItemV2::GetRewardingData(std::int32_t multiplier)
{
    return ui_item_exchanges_cpp::RowPreview(_exchangeData, multiplier);
}

Engine::Task<> UIExchangeItemV2::Load()
{
    using namespace ui_item_exchanges_cpp;
    _exchangeData.reset();
    StartLoad();
    ShowItem(uiSelectedItem, nullptr);
    UpdateSigns();
    // One copy serves the lookup, the request and the count, even if DataId changes during the
    // wait.
    const std::int32_t dataId = DataId;
    const BaseItem* item = FindItem(dataId);
    ExchangeRestClient* exchanges = Exchanges();
    if (!item || !exchanges)
        co_return;
    ShowItem(uiSelectedItem, item);
    ShowPreloader(true);
    // The row is found by the item's category and rarity, so different items can lead to the same
    // row.
    const auto result = co_await exchanges->GetItemExchangeV2(static_cast<std::uint8_t>(item->ExchangeCategory()),
                                                              static_cast<std::uint8_t>(item->Rarity()));
    if (!IsAlive())
        co_return;
    ShowPreloader(false);
    if (RowFailed(result, !result.HasContent()))
        co_return;
    _exchangeData = result.Content();
    // Counts the chosen item alone, although other items of its category and rarity would match
    // the row as well.
    Loaded(_exchangeData->itemAmount,
           CharacterDataExtensions::CountNonEquipItems(GameInstance::PlayingCharacter().get(), dataId));
}

Engine::Task<> UIExchangeItemV2::Exchange()
{
    if (!IsEnough() || !_exchangeData)
        co_return;
    ShowPreloader(true);
    const std::int32_t required = ui_item_exchanges_cpp::RequiredAsInt(GetRequiredAmount());
    // Built from the loaded row, so the request names the very exchange whose rewards were
    // previewed.
    const std::string key = ExchangeItemV2Key(_exchangeData->exchangeCategory, _exchangeData->rarity);
    const std::int32_t dataId = DataId;
    RequestExchangeItemV2Message request;
    request.selectedExchanges[key] = CurrentMultiplier();
    request.selectedItems = ExchangeStacks::Pick(
        ExchangeStacks::PlayingCharacterItems(),
        [dataId, key](const CharacterItem& entry) {
            const BaseItem* item = ui_item_exchanges_cpp::FindItem(entry.dataId);
            // A stack must be of the chosen item, and that item's own category and rarity must
            // give the row's key. If the two disagree, no stack is picked.
            return item != nullptr && entry.dataId == dataId &&
                   ExchangeItemV2Key(static_cast<std::int32_t>(item->ExchangeCategory()),
                                     static_cast<std::int32_t>(item->Rarity())) == key;
        },
        required);
    const auto answer = co_await Send(request);
    if (!IsAlive() || !Exchanged(answer.code, answer.response.message))
        co_return;
    if (clearSelectedOnExchanged)
        DataId = defaultItemDataId;
    Refresh();
}

Engine::Task<Engine::RequestResult<ResponseExchangeItemV2Message>> UIExchangeItemV2::Send(
    RequestExchangeItemV2Message request)
{
    return ui_item_exchanges_cpp::ToMap<ResponseExchangeItemV2Message>(
        request, [](MapNetworkManager& map, const RequestExchangeItemV2Message& message) {
            return map.RequestExchangeItemV2(message);
        });
}

// An unlockable content.

std::int32_t UIExchangeUnlockable::HashedDataId() const
{
    return Id.empty() ? 0 : BaseGameData::MakeDataId(Id);
}

bool UIExchangeUnlockable::HasChoice() const
{
    return !ui_item_exchanges_cpp::Blank(Id);
}

void UIExchangeUnlockable::OnEnable()
{
    _ownedAmount = 0;
    // Unlike the item screens there is no default to return to: the earlier choice survives
    // enabling unless choices are to be cleared after an exchange.
    if (clearSelectedOnExchanged)
        Id.clear();
    UpdateSigns();
    UIBaseExchange::OnEnable();
}

UIRewardingData UIExchangeUnlockable::GetRewardingData(std::int32_t multiplier)
{
    return ui_item_exchanges_cpp::RowPreview(_exchangeData, multiplier);
}

Engine::Task<> UIExchangeUnlockable::Load()
{
    _exchangeData.reset();
    StartLoad();
    if (uiSelectedUnlockable)
        uiSelectedUnlockable->SetData(UIUnlockableContentData{});
    UpdateSigns();
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->ExchangeRestClient() || !client->UnlockableContentRestClient())
        co_return;
    // Type and hashed id are fixed before the first wait, so the progress request and the view
    // below describe the same content even if the selection changes meanwhile.
    const Korvane::UnlockableContentType type = UnlockableContentType;
    const std::int32_t dataId = HashedDataId();
    ShowPreloader(true);
    const auto result = co_await client->ExchangeRestClient()->GetUnlockableExchange(type, Id);
    if (!IsAlive())
        co_return;
    // The exchange table is asked by string id, the user's record by the hashed number.
    const auto owned = co_await client->UnlockableContentRestClient()->GetUserUnlockContent(type, dataId);
    if (!IsAlive())
        co_return;
    ShowPreloader(false);
    // Judged on the exchange row alone, after both answers are in, so the indicator covers the two
    // requests.
    if (RowFailed(result, !result.HasContent()))
        co_return;
    // A failed read of the user's content counts as progression 0, not unlocked.
    const UnlockableContent mine = RestRecords::IsError(owned) ? UnlockableContent{} : owned.Content();
    _exchangeData = result.Content();
    // The view gets the real progress only now; until then it shows the blank data set at the
    // start of the load.
    if (uiSelectedUnlockable) {
        UIUnlockableContentData shown;
        shown.unlockableContent = UnlockableContent{type, dataId, mine.progression, mine.unlocked};
        shown.unlockRequirement = GameInstance::GetUnlockableContentRequirement(type, dataId);
        uiSelectedUnlockable->SetData(shown);
    }
    // Progress takes the place of the item count: with 10 needed and 34 reached, up to 3 exchanges
    // are possible.
    Loaded(_exchangeData->progression, mine.progression);
}

Engine::Task<> UIExchangeUnlockable::Exchange()
{
    if (!IsEnough())
        co_return;
    ShowPreloader(true);
    RequestExchangeUnlockableMessage request;
    // No stacks are picked, as the payment is the content's own progress; type, id and multiplier
    // are all that is sent.
    request.selectedUnlockables.push_back(
        SelectedUnlockableContentMultiplier{UnlockableContentType, HashedDataId(), CurrentMultiplier()});
    const auto answer = co_await Send(request);
    if (!IsAlive() || !Exchanged(answer.code, answer.response.message))
        co_return;
    // Only the id is emptied, the content type stays as selected.
    if (clearSelectedOnExchanged)
        Id.clear();
    Refresh();
}

Engine::Task<Engine::RequestResult<ResponseExchangeUnlockableMessage>> UIExchangeUnlockable::Send(
    RequestExchangeUnlockableMessage request)
{
    return ui_item_exchanges_cpp::ToMap<ResponseExchangeUnlockableMessage>(
        request, [](MapNetworkManager& map, const RequestExchangeUnlockableMessage& message) {
            return map.RequestExchangeUnlockable(message);
        });
}

}  // namespace Korvane::MMO
