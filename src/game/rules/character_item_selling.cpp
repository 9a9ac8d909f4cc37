/*
 * Sells entries of a character's NonEquipItems. A single sale makes its checks before it changes
 * anything, then takes the amount, tidies the slots, pays through the gameplay rule and logs. A
 * bulk sale runs that same sale for the full amount at each selected index within range.
 */
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/character_storage.h"

#include <algorithm>

namespace Korvane {

namespace CharacterInventoryExtensions {

bool SellItem(IPlayerCharacterData& character, std::int32_t index, std::int32_t amount, UITextKeys& gameMessage)
{
    const IRecordList<CharacterItem>& items = character.NonEquipItems();
    if (index < 0 || index >= items.Count())
        return (gameMessage = UITextKeys::UI_ERROR_INVALID_ITEM_INDEX, false);
    // A copy, since the take below can change or remove the record while the log still needs the
    // entry as it was.
    const CharacterItem entry = items.Get(index);
    if (amount < 1 || CharacterRelatesDataExtensions::IsEmptySlot(entry) || entry.amount < amount)
        return (gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS, false);
    const Engine::Ref<BaseItem> item = entry.GetItem();
    if (item->RestrictSelling())
        return (gameMessage = UITextKeys::UI_ERROR_ITEM_SELLING_RESTRICTED, false);
    CharacterDataExtensions::DecreaseItemsByIndex(character, index, amount, false);
    CharacterDataExtensions::FillEmptySlots(character);
    GameInstance::Singleton()->GameplayRule()->IncreaseCurrenciesWhenSellItem(character, *item, amount);
    gameMessage = UITextKeys::NONE;
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogSellNpcItem(character, entry, amount);
    return true;
}

bool SellItems(IPlayerCharacterData& character, const std::vector<std::int32_t>& selectedIndexes,
               UITextKeys& gameMessage)
{
    // Sorted and freed of duplicates, so an index is tried once: 5, 2, 5 is handled as 5, then 2.
    std::vector<std::int32_t> indexes = selectedIndexes;
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // Highest index first, since a removal moves later entries up and would shift the indexes
    // still to come.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        // A client-sent negative index names nothing.
        if (*it < 0 || *it >= character.NonEquipItems().Count())
            continue;
        UITextKeys ignored = UITextKeys::NONE;
        SellItem(character, *it, character.NonEquipItems().Get(*it).amount, ignored);
    }
    // Refused entries are passed over: the answer is true with NONE even when nothing was sold.
    gameMessage = UITextKeys::NONE;
    return true;
}

}  // namespace CharacterInventoryExtensions

}  // namespace Korvane
