/*
 * Decides whether a character can pay for taking an enhancer out. Currencies are judged by the
 * active gameplay rule, while required items are counted here in the character's non-equipped
 * items. The first failing check sets the message and ends the test. Nothing is taken from the
 * character, so paying is left to the caller.
 */
#include "game/data/items/enhancer_removal.h"

#include "engine/base/describe.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/base_gameplay_rule.h"

namespace Korvane {

namespace EnhancerRemovalDetail {

// Sums over stacks, since one item can fill several records: stacks of 3 and 4 count as 7. The
// 64-bit total keeps large stacks from overflowing.
std::int64_t CountHeld(const IPlayerCharacterData& character, std::int32_t dataId)
{
    const IRecordList<CharacterItem>& items = character.NonEquipItems();
    std::int64_t count = 0;
    for (int i = 0; i < items.Count(); ++i) {
        const CharacterItem item = items.Get(i);
        if (item.dataId == dataId)
            count += item.amount;
    }
    return count;
}

bool CurrenciesEnoughToRemove(const IPlayerCharacterData& character)
{
    const Engine::Ref<BaseGameplayRule> rule = GameInstance::Singleton()->GameplayRule();
    // Without a gameplay rule the answer is false, so removal is refused as unaffordable.
    return rule && rule->CurrenciesEnoughToRemoveEnhancer(character);
}

}  // namespace EnhancerRemovalDetail

bool EnhancerRemoval::CanRemove(const IPlayerCharacterData& character, UITextKeys& gameMessage) const
{
    // Reset first so that a caller's old message does not survive a successful check.
    gameMessage = UITextKeys::NONE;
    if (!EnhancerRemovalDetail::CurrenciesEnoughToRemove(character)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
        return false;
    }
    for (const ItemAmount& entry : requireItems) {
        // Entries without an item are skipped and demand nothing.
        if (entry.item && EnhancerRemovalDetail::CountHeld(character, entry.item->DataId()) < entry.amount) {
            gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
            return false;
        }
    }
    return true;
}

bool EnhancerRemoval::CanRemove(const IPlayerCharacterData& character) const
{
    // Needs no initial value, because the other overload writes it before anything else.
    UITextKeys gameMessage;
    return CanRemove(character, gameMessage);
}

DESCRIBE_RECORD(EnhancerRemoval, FIELDS(returnEnhancerItem, requireItems, requireCurrencies, requireSoftCurrency));

}  // namespace Korvane
