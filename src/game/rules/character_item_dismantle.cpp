/*
 * Turns inventory items into their dismantle returns, trying the whole operation on a copy of the
 * inventory before touching the character. VerifyDismantleItem checks one entry, takes it out of
 * the copy, tests that the returns from GetDismantleReturnItems fit and adds them there.
 * DismantleItem does this for one entry and DismantleItems for a selection; only when everything
 * passes do they pay the soft currency, remove the items, add the returned ones and fill empty
 * slots.
 */
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_type_filter.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/character_item_enhancement.h"
#include "game/rules/character_item_stacking.h"

#include <algorithm>

namespace Korvane {

namespace character_item_dismantle_cpp {

bool Refuse(UITextKeys& gameMessage, UITextKeys key)
{
    gameMessage = key;
    return false;
}

// Multiplies in 64 bits and clamps to the 32-bit range: 100000 units at 30000 each make
// 3000000000, which becomes 2147483647 and does not wrap to a negative amount.
std::int32_t TimesUnits(std::int64_t units, std::int32_t perUnit)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(units * perUnit, INT32_MIN, INT32_MAX));
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    if (!__builtin_add_overflow(a, b, &result))
        return result;
    // A sum overflows only when both operands have the same sign, so the sign of `b` alone tells
    // which limit was passed.
    return b > 0 ? INT64_MAX : INT64_MIN;
}

std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    if (!__builtin_mul_overflow(a, b, &result))
        return result;
    // An overflowing product has no zero operand: equal signs mean it was too large, different
    // signs too small.
    return (a < 0) == (b < 0) ? INT64_MAX : INT64_MIN;
}

}  // namespace character_item_dismantle_cpp

namespace CharacterInventoryExtensions {

// Replaces the contents of both output lists. Amount 0 or an empty slot leaves them empty, and
// that test comes before the item data is used.
void GetDismantleReturnItems(const CharacterItem& dismantlingItem, std::int32_t amount, std::vector<ItemAmount>& items,
                             std::vector<CurrencyAmount>& currencies)
{
    namespace detail = character_item_dismantle_cpp;
    items = {};
    currencies = {};
    if (amount == 0 || CharacterRelatesDataExtensions::IsEmptySlot(dismantlingItem))
        return;
    const Engine::Ref<BaseItem> data = dismantlingItem.GetItem();
    // A negative amount or one above the stack means the whole stack: for a stack of 10, both -1
    // and 12 give 10, while 4 stays 4. VerifyDismantleItem refuses such amounts earlier, so this
    // matters to direct callers.
    const std::int64_t units = amount < 0 || amount > dismantlingItem.amount ? dismantlingItem.amount : amount;
    for (const ItemAmount& returned : data->DismantleReturnItems())
        items.push_back(ItemAmount{returned.item, 0, detail::TimesUnits(units, returned.amount)});
    for (int i = 0; i < static_cast<int>(dismantlingItem.sockets.size()); ++i) {
        Engine::Ref<BaseItem> enhancer;
        if (dismantlingItem.TryGetSocketEnhancerItem(i, enhancer))
            items.push_back(ItemAmount{enhancer, 0, 1});
    }
    for (const CurrencyAmount& returned : data->DismantleReturnCurrencies())
        currencies.push_back(CurrencyAmount{returned.currency, detail::TimesUnits(units, returned.amount)});
}

// Reads the entry from the character but takes it out of `simulatingNonEquipItems`, so that calls
// sharing one list each see the room left by those before. A refusal for lack of room comes after
// the entry was taken out, so throw the list away after a failure, as both callers do.
bool VerifyDismantleItem(const IPlayerCharacterData& character, std::int32_t index, std::int32_t amount,
                         IRecordList<CharacterItem>& simulatingNonEquipItems, UITextKeys& gameMessage,
                         ItemAmount& dismentleItem, std::int64_t& returningSoftCurrency,
                         std::vector<ItemAmount>& returningItems, std::vector<CurrencyAmount>& returningCurrencies)
{
    namespace detail = character_item_dismantle_cpp;
    gameMessage = UITextKeys::NONE;
    dismentleItem = {};
    returningSoftCurrency = 0;
    returningItems = {};
    returningCurrencies = {};
    const IRecordList<CharacterItem>& items = character.NonEquipItems();
    if (index < 0 || index >= items.Count())
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    const CharacterItem entry = items.Get(index);
    // A negative amount would pay the whole stack's returns and grow the stack.
    if (amount < 0 || CharacterRelatesDataExtensions::IsEmptySlot(entry) || entry.amount < amount)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
    if (!GameInstance::Singleton()->dismantleFilter.Filter(entry))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
    // The simulated list must still hold this very entry there (earlier simulated returns may have filled slots).
    if (index >= simulatingNonEquipItems.Count() || simulatingNonEquipItems.Get(index).id != entry.id ||
        !CharacterDataExtensions::DecreaseItemsByIndex(simulatingNonEquipItems, index, amount,
                                                       GameInstance::Singleton()->IsLimitInventorySlot(), false))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
    GetDismantleReturnItems(entry, amount, returningItems, returningCurrencies);
    const Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(character);
    // Tested after the removal, so the slot the dismantled entry gave up counts as room for its
    // returns.
    if (CharacterDataExtensions::IncreasingItemsWillOverwhelming(
            simulatingNonEquipItems, std::span<const ItemAmount>(returningItems),
            GameInstance::Singleton()->IsLimitInventoryWeight(), cache->LimitItemWeight(), cache->TotalItemWeight(),
            GameInstance::Singleton()->IsLimitInventorySlot(), cache->LimitItemSlot())) {
        returningItems = {};
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_WILL_OVERWHELMING);
    }
    // Keeps the returns in the simulated list, so a later call on the same list cannot count their
    // slots as free.
    CharacterDataExtensions::IncreaseItems(simulatingNonEquipItems, std::span<const ItemAmount>(returningItems));
    const Engine::Ref<BaseItem> data = entry.GetItem();
    dismentleItem = ItemAmount{data, 0, amount};
    returningSoftCurrency = detail::SaturatingMultiply(data->DismantleReturnSoftCurrency(), amount);
    return true;
}

bool DismantleItem(IPlayerCharacterData& character, std::int32_t index, std::int32_t amount, UITextKeys& gameMessage)
{
    // The trial runs on this copy; a refusal returns with the character's inventory unchanged.
    RecordList<CharacterItem> simulated(character.NonEquipItems().ToVector());
    ItemAmount dismantled;
    std::int64_t softCurrency = 0;
    std::vector<ItemAmount> returnItems;
    std::vector<CurrencyAmount> returnCurrencies;
    if (!VerifyDismantleItem(character, index, amount, simulated, gameMessage, dismantled, softCurrency, returnItems,
                             returnCurrencies))
        return false;
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(character, softCurrency);
    // Removal comes before adding the returns: `index` still names the checked entry, and the
    // returns find the room that the trial counted on.
    CharacterDataExtensions::DecreaseItemsByIndex(character, index, amount, false);
    CharacterDataExtensions::IncreaseItems(character, std::span<const ItemAmount>(returnItems));
    // The returned currencies go through the per-currency change of the records, which keeps no currency list.
    CharacterDataExtensions::FillEmptySlots(character);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogDismentleItems(character, {dismantled});
    gameMessage = UITextKeys::NONE;
    return true;
}

bool DismantleItems(IPlayerCharacterData& character, const std::vector<std::int32_t>& selectedIndexes,
                    UITextKeys& gameMessage)
{
    namespace detail = character_item_dismantle_cpp;
    // Sorting lets one look at the front find any negative index, and dropping duplicates keeps an
    // entry from being paid twice: {5, 2, 5} becomes {2, 5}.
    std::vector<std::int32_t> indexes = selectedIndexes;
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    if (!indexes.empty() && indexes.front() < 0)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    RecordList<CharacterItem> simulated(character.NonEquipItems().ToVector());
    std::vector<std::pair<std::int32_t, std::int32_t>> taken;
    std::vector<ItemAmount> allItems;
    std::vector<ItemAmount> allDismantled;
    std::int64_t allSoftCurrency = 0;
    // Goes from the highest index to the lowest, since removing an entry can shift those after it
    // but not those still to come.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        // An index past the end of the inventory is skipped, while a negative one refuses the
        // whole request.
        if (*it >= character.NonEquipItems().Count())
            continue;
        const std::int32_t amount = character.NonEquipItems().Get(*it).amount;
        ItemAmount dismantled;
        std::int64_t softCurrency = 0;
        std::vector<ItemAmount> returnItems;
        std::vector<CurrencyAmount> returnCurrencies;
        // One refused entry cancels the whole selection. Nothing has been paid or removed at this
        // point, as the loop only collects results.
        if (!VerifyDismantleItem(character, *it, amount, simulated, gameMessage, dismantled, softCurrency, returnItems,
                                 returnCurrencies))
            return false;
        taken.emplace_back(*it, amount);
        allDismantled.push_back(dismantled);
        allItems.insert(allItems.end(), returnItems.begin(), returnItems.end());
        allSoftCurrency = detail::SaturatingAdd(allSoftCurrency, softCurrency);
    }
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(character, allSoftCurrency);
    // `taken` keeps the descending order of the loop, so each index still names its entry when its
    // turn comes.
    for (const auto& [index, amount] : taken)
        CharacterDataExtensions::DecreaseItemsByIndex(character, index, amount, false);
    // Added only after all removals; returns put in earlier could land in a place that `taken`
    // still refers to.
    CharacterDataExtensions::IncreaseItems(character, std::span<const ItemAmount>(allItems));
    CharacterDataExtensions::FillEmptySlots(character);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogDismentleItems(character, allDismantled);
    gameMessage = UITextKeys::NONE;
    return true;
}

}  // namespace CharacterInventoryExtensions

}  // namespace Korvane
