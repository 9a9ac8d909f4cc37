/*
 * Fills three pick lists with what the exchange tables accept and hands the chosen entry to an
 * exchange screen. Enabling a list sets single selection and calls Refresh, which starts the Load
 * coroutine; Load asks the exchange service for its table, matches the rows with what the player
 * has and passes the outcome to UpdateData. The two item lists share Totals, which adds up stacks
 * from the character's inventory, while the unlockable list asks a second service for the user's
 * progress. A selection writes the id into the linked screen before calling that screen's Refresh,
 * because its load reads the id.
 */
#include "client/ui/shop/ui_exchange_selections.h"

#include "client/ui/character/ui_unlockable_content.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/shop/ui_item_exchanges.h"
#include "game/data/base_game_data.h"
#include "game/data/game_data.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/exchange_rest_client.h"
#include "services/rest/unlockable_content_rest_client.h"

#include <algorithm>

DESCRIBE(Korvane::MMO::UIExchangeItemSelection, Korvane::UICharacterItems,
         FIELDS(uiExchange, preloaderObject, hideOnSelect), METHODS(Refresh));
DESCRIBE(Korvane::MMO::UIExchangeItemV2Selection, Korvane::UICharacterItems,
         FIELDS(uiExchange, preloaderObject, hideOnSelect), METHODS(Refresh));
DESCRIBE(Korvane::MMO::UIExchangeUnlockableSelection, Korvane::UIUnlockableContents,
         FIELDS(uiExchange, preloaderObject, hideOnSelect), METHODS(Refresh));

namespace Korvane::MMO {

namespace ui_exchange_selections_cpp {

// Null both for an id that is not registered and for one registered with an empty reference, so
// callers need a single check.
const BaseItem* FindItem(std::int32_t dataId)
{
    const auto found = GameInstance::Items().find(dataId);
    return found != GameInstance::Items().end() && found->second ? found->second.Get() : nullptr;
}

/// The owned amounts per data id of the unbound entries that a row `takes`, walking the rows in order and, for each,
/// the entries in order; the data ids keep the order in which they were first counted. A row equal to an earlier one
/// counts nothing more.
template <class Row, class Takes>
tsl::ordered_map<std::int32_t, std::int32_t> Totals(const std::vector<Row>& rows, Takes takes)
{
    tsl::ordered_map<std::int32_t, std::int32_t> totals;
    const std::vector<CharacterItem> items = ExchangeStacks::PlayingCharacterItems();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Without this skip a repeated row would walk the inventory again and double its totals:
        // one stack of 30 under two equal rows would show as 60.
        if (std::any_of(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(r),
                        [&](const Row& earlier) { return takes.same(earlier, rows[r]); }))
            continue;
        for (const CharacterItem& entry : items) {
            const BaseItem* item = FindItem(entry.dataId);
            // The sum is made in 64 bits and held at the 32-bit maximum, so 2147483000 plus a
            // stack of 1000 gives 2147483647 instead of wrapping negative. A data id met for the
            // first time starts from the 0 that the map's index operator inserts.
            if (item && !item->ItemBound() && takes.item(rows[r], *item))
                totals[entry.dataId] = static_cast<std::int32_t>(
                    std::min<std::int64_t>(std::int64_t{totals[entry.dataId]} + entry.amount, INT32_MAX));
        }
    }
    return totals;
}

ExchangeRestClient* Exchanges()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    return client && client->ExchangeRestClient() ? client->ExchangeRestClient().Get() : nullptr;
}

}  // namespace ui_exchange_selections_cpp

// By string id.

void UIExchangeItemSelection::ShowPreloader(bool isLoading)
{
    MmoUI::SetBusy(preloaderObject, isLoading);
}

void UIExchangeItemSelection::OnEnable()
{
    UICharacterItems::OnEnable();
    // Mode and inventory type are set before Refresh, as the load it starts ends in UpdateData,
    // which fills the list.
    CacheSelectionManager().selectionMode = UISelectionMode::SelectSingle;
    inventoryType = InventoryType::Unknow;
    Refresh();
}

void UIExchangeItemSelection::Refresh()
{
    Load().Forget();
}

Engine::Task<> UIExchangeItemSelection::Load()
{
    // Without a client or its exchange service the list stays as it was and the busy indicator is
    // not shown.
    ExchangeRestClient* exchanges = ui_exchange_selections_cpp::Exchanges();
    if (!exchanges)
        co_return;
    ShowPreloader(true);
    const auto result = co_await exchanges->GetItemExchanges();
    // The screen may have gone while the request was pending, so no member is touched before this
    // check.
    if (!IsAlive())
        co_return;
    // Hidden ahead of the error check, so that a failed request does not leave the indicator
    // running.
    ShowPreloader(false);
    if (MmoUI::ShowUnhandled(result))
        co_return;
    using Row = ExchangeRestClient::ItemExchangeDto;
    // The two tests that Totals needs: which inventory items a row takes, and when two rows are
    // equal. An item has one string id and so falls under one distinct row; stacks of 30 and 12
    // become a single entry of 42.
    struct {
        bool item(const Row& row, const BaseItem& item) const { return item.Id() == row.dataId; }
        bool same(const Row& a, const Row& b) const { return a.dataId == b.dataId; }
    } byId;
    const auto totals = ui_exchange_selections_cpp::Totals(result.Content(), byId);
    UpdateData(GameInstance::PlayingCharacter(), totals);
}

void UIExchangeItemSelection::OnSelect(Engine::Ref<UICharacterItem> ui)
{
    UICharacterItems::OnSelect(ui);
    // A null selection leaves the exchange screen on its present choice.
    if (!ui || !uiExchange)
        return;
    // The list entry carries the numeric id, while this exchange screen wants the string id. An
    // item that is not registered hands over an empty string, which that screen treats as no
    // choice.
    const BaseItem* item = ui_exchange_selections_cpp::FindItem(ui->CharacterItem().dataId);
    uiExchange->Id = item ? item->Id() : std::string();
    uiExchange->Refresh();
    if (hideOnSelect)
        Hide();
}

// By category and rarity.

void UIExchangeItemV2Selection::ShowPreloader(bool isLoading)
{
    MmoUI::SetBusy(preloaderObject, isLoading);
}

void UIExchangeItemV2Selection::OnEnable()
{
    UICharacterItems::OnEnable();
    CacheSelectionManager().selectionMode = UISelectionMode::SelectSingle;
    inventoryType = InventoryType::Unknow;
    Refresh();
}

void UIExchangeItemV2Selection::Refresh()
{
    Load().Forget();
}

Engine::Task<> UIExchangeItemV2Selection::Load()
{
    ExchangeRestClient* exchanges = ui_exchange_selections_cpp::Exchanges();
    if (!exchanges)
        co_return;
    ShowPreloader(true);
    const auto result = co_await exchanges->GetItemExchangesV2();
    if (!IsAlive())
        co_return;
    ShowPreloader(false);
    if (MmoUI::ShowUnhandled(result))
        co_return;
    using Row = ExchangeRestClient::ItemExchangeV2Dto;
    // A row here covers every item of one category and rarity, so a single row can yield several
    // entries, one per data id. Rows are equal only when both values match; the item's enums are
    // narrowed to bytes to compare with the row.
    struct {
        bool item(const Row& row, const BaseItem& item) const
        {
            return static_cast<std::uint8_t>(item.ExchangeCategory()) == row.exchangeCategory &&
                   static_cast<std::uint8_t>(item.Rarity()) == row.rarity;
        }
        bool same(const Row& a, const Row& b) const
        {
            return a.exchangeCategory == b.exchangeCategory && a.rarity == b.rarity;
        }
    } byKey;
    const auto totals = ui_exchange_selections_cpp::Totals(result.Content(), byKey);
    UpdateData(GameInstance::PlayingCharacter(), totals);
}

void UIExchangeItemV2Selection::OnSelect(Engine::Ref<UICharacterItem> ui)
{
    UICharacterItems::OnSelect(ui);
    if (!ui || !uiExchange)
        return;
    // The data id is handed over rather than the category and rarity: the exchange screen looks
    // those up from the item and spends stacks of this item alone.
    uiExchange->DataId = ui->CharacterItem().dataId;
    uiExchange->Refresh();
    if (hideOnSelect)
        Hide();
}

// Unlockable contents.

void UIExchangeUnlockableSelection::ShowPreloader(bool isLoading)
{
    MmoUI::SetBusy(preloaderObject, isLoading);
}

void UIExchangeUnlockableSelection::OnEnable()
{
    UIUnlockableContents::OnEnable();
    // The manager is tested here because it comes as a reference that may be empty.
    if (const Engine::Ref<UIUnlockableContentSelectionManager> manager = CacheSelectionManager())
        manager->selectionMode = UISelectionMode::SelectSingle;
    Refresh();
}

void UIExchangeUnlockableSelection::Refresh()
{
    Load().Forget();
}

Engine::Task<> UIExchangeUnlockableSelection::Load()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    // Both services are checked up front, so the load does not start with one request it can make
    // and one it cannot.
    if (!client || !client->ExchangeRestClient() || !client->UnlockableContentRestClient())
        co_return;
    ShowPreloader(true);
    const auto result = co_await client->ExchangeRestClient()->GetUnlockableExchanges();
    if (!IsAlive())
        co_return;
    // The requests run one after the other under one busy indicator, and each wait needs its own
    // check that the screen still exists.
    const auto mine = co_await client->UnlockableContentRestClient()->GetAllUserUnlockContents();
    if (!IsAlive())
        co_return;
    ShowPreloader(false);
    if (MmoUI::ShowUnhandled(result))
        co_return;
    // A failed read of the user's contents is not reported; the rows are then listed without
    // progress.
    const bool ownedKnown = !RestRecords::IsError(mine) && mine.HasContent();
    std::vector<UnlockableContent> contents;
    for (const ExchangeRestClient::UnlockableExchangeDto& row : result.Content()) {
        UnlockableContent content;
        content.type = static_cast<UnlockableContentType>(row.type);
        // Rows name a content by string id while the user's records hold the hashed number, so the
        // id is hashed before the two are compared.
        content.dataId = BaseGameData::MakeDataId(row.dataId);
        if (ownedKnown)
            for (const UnlockableContent& owned : mine.Content())
                if (owned.type == content.type && owned.dataId == content.dataId) {
                    content.progression = owned.progression;
                    content.unlocked = owned.unlocked;
                }
        // Added whether or not the user has a record, so the list keeps the table's rows and their
        // order.
        contents.push_back(content);
    }
    UpdateData(contents);
}

void UIExchangeUnlockableSelection::OnSelect(Engine::Ref<UIUnlockableContent> ui)
{
    UIUnlockableContents::OnSelect(ui);
    if (!ui || !uiExchange)
        return;
    const UnlockableContent& content = ui->Data().unlockableContent;
    uiExchange->UnlockableContentType = content.type;
    // A content without game data (a character preset, an unregistered id) hands over an empty id.
    const IUnlockableGameData* data = GameInstance::GetUnlockableGameData(content.type, content.dataId);
    uiExchange->Id = data ? data->UnHashedDataId() : std::string();
    uiExchange->Refresh();
    if (hideOnSelect)
        Hide();
}

}  // namespace Korvane::MMO
