/*
 * Checks whether a character can make a recipe and carries the craft out. CanCraft tests the
 * recipe, the currencies, the room for the result and the ingredients, and reports the first
 * obstacle as a text key. CraftItem repeats none of the ingredient or currency tests: it adds the
 * result, then removes what was paid. Currency rules are delegated to the gameplay rule of the
 * game instance.
 */
#include "game/data/items/item_craft.h"

#include "engine/base/describe.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/gameplay_rule_types.h"

namespace Korvane {

namespace ItemCraftDetail {

std::int64_t CountNonEquipItemsOf(const IPlayerCharacterData& character, std::int32_t dataId)
{
    const IRecordList<CharacterItem>& items = character.NonEquipItems();
    // Summed in 64 bits because one item can lie in several stacks: two stacks of 2,000,000,000
    // give 4,000,000,000, beyond the 32-bit range.
    std::int64_t count = 0;
    for (int i = 0; i < items.Count(); ++i) {
        const CharacterItem item = items.Get(i);
        if (item.dataId == dataId)
            count += item.amount;
    }
    return count;
}

bool CurrenciesEnoughToCraft(const IPlayerCharacterData& character, const ItemCraft& craft)
{
    const Engine::Ref<BaseGameplayRule> rule = GameInstance::Singleton()->GameplayRule();
    // Without a gameplay rule the answer is no, so CanCraft then fails with the currency message.
    return rule && rule->CurrenciesEnoughToCraftItem(character, craft);
}

bool IncreasingItemsWillOverwhelming(const IPlayerCharacterData& character, std::int32_t dataId, std::int32_t amount)
{
    return CharacterDataExtensions::IncreasingItemsWillOverwhelming(character, dataId, amount);
}

}  // namespace ItemCraftDetail

bool ItemCraft::CanCraft(const IPlayerCharacterData& character, UITextKeys& gameMessage) const
{
    // Reset first, so a successful check leaves NONE rather than whatever the caller's variable
    // held.
    gameMessage = UITextKeys::NONE;
    if (!craftingItem) {
        gameMessage = UITextKeys::UI_ERROR_INVALID_ITEM_DATA;
        return false;
    }
    if (!ItemCraftDetail::CurrenciesEnoughToCraft(character, *this)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
        return false;
    }
    // Uses Amount(), the same value CraftItem creates, so a stored amount of 0 is tested as 1 in
    // both places.
    if (ItemCraftDetail::IncreasingItemsWillOverwhelming(character, craftingItem->DataId(), Amount())) {
        gameMessage = UITextKeys::UI_ERROR_WILL_OVERWHELMING;
        return false;
    }
    for (const ItemAmount& entry : requireItems) {
        if (!entry.item)
            continue;
        // An entry with amount 0 passes even when the character has none of the item, which
        // matches CraftItem skipping amounts below 1.
        if (ItemCraftDetail::CountNonEquipItemsOf(character, entry.item->DataId()) < entry.amount) {
            gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
            return false;
        }
    }
    return true;
}

bool ItemCraft::CanCraft(const IPlayerCharacterData& character) const
{
    UITextKeys gameMessage;
    return CanCraft(character, gameMessage);
}

void ItemCraft::CraftItem(IPlayerCharacterData& character) const
{
    if (!craftingItem)
        return;
    const CharacterItem crafted = CharacterItem::Create(craftingItem->DataId(), 1, Amount());
    // Null when the character data is not a player entity; the craft still goes through, just
    // without the reward notification.
    auto* entity = dynamic_cast<BasePlayerCharacterEntity*>(&character);
    const auto onAdded = [entity](const CharacterItem& added) {
        if (entity != nullptr)
            entity->OnRewardItem(RewardGivenType::Crafting, added);
    };
    // Adding comes before paying: if it fails, the method returns with ingredients and currencies
    // untouched and nothing logged.
    if (!CharacterDataExtensions::IncreaseItems(character, crafted, onAdded))
        return;
    for (const ItemAmount& required : requireItems) {
        if (!required.item || required.amount < 1)
            continue;
        CharacterDataExtensions::DecreaseItems(character, required.item->DataId(), required.amount);
    }
    // Runs after the removals, since those are what can use up stacks.
    CharacterDataExtensions::FillEmptySlots(character);
    if (const Engine::Ref<BaseGameplayRule> rule = GameInstance::Singleton()->GameplayRule())
        rule->DecreaseCurrenciesWhenCraftItem(character, *this);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogCraftItem(character, *this);
}

void ItemCraftFormula::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    // Wrapped in a one-element array because AddItems takes a collection.
    const Engine::Ref<BaseItem> crafted[] = {itemCraft.craftingItem};
    GameInstance::AddItems(crafted);
    GameInstance::AddItems(itemCraft.requireItems);
    GameInstance::AddCurrencies(itemCraft.requireCurrencies);
}

DESCRIBE_RECORD(ItemCraft, FIELDS(craftingItem, amount, requireSoftCurrency, requireItems, requireCurrencies));
DESCRIBE(ItemCraftFormula, BaseGameData, FIELDS(itemCraft, craftDuration, canBeCraftedWithoutSource));

}  // namespace Korvane
