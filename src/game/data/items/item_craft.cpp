#include "game/data/items/item_craft.h"

#include "engine/base/describe.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"

namespace Korvane {

namespace ItemCraftDetail {

std::int64_t CountNonEquipItemsOf(const IPlayerCharacterData& character, std::int32_t dataId)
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

bool CurrenciesEnoughToCraft(const IPlayerCharacterData&, const ItemCraft&)
{
    // TODO(game/rules): GameInstance::Singleton()->gameplayRule->CurrenciesEnoughToCraftItem(character, craft).
    // Until the rule is there nobody can pay, so no craft passes this check.
    return false;
}

bool IncreasingItemsWillOverwhelming(const IPlayerCharacterData&, std::int32_t, std::int32_t)
{
    // TODO(game/rules): CharacterDataExtensions::IncreasingItemsWillOverwhelming(character, dataId, amount).
    return true;
}

}  // namespace ItemCraftDetail

bool ItemCraft::CanCraft(const IPlayerCharacterData& character, UITextKeys& gameMessage) const
{
    gameMessage = UITextKeys::NONE;
    if (!craftingItem) {
        gameMessage = UITextKeys::UI_ERROR_INVALID_ITEM_DATA;
        return false;
    }
    if (!ItemCraftDetail::CurrenciesEnoughToCraft(character, *this)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
        return false;
    }
    if (ItemCraftDetail::IncreasingItemsWillOverwhelming(character, craftingItem->DataId(), Amount())) {
        gameMessage = UITextKeys::UI_ERROR_WILL_OVERWHELMING;
        return false;
    }
    for (const ItemAmount& entry : requireItems) {
        if (!entry.item)
            continue;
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

void ItemCraft::CraftItem(IPlayerCharacterData&) const
{
    if (!craftingItem)
        return;
    [[maybe_unused]] const CharacterItem crafted = CharacterItem::Create(craftingItem->DataId(), 1, Amount());
    // TODO(game/rules): add `crafted` with CharacterDataExtensions::IncreaseItems, whose on-added callback calls
    // OnRewardItem(RewardGivenType::Crafting, crafted) on a player character entity (TODO(game/entities)); stop when
    // it fails. Then DecreaseItems for each required entry with an item and an amount of at least 1, in order;
    // FillEmptySlots without recaching stats; gameplayRule->DecreaseCurrenciesWhenCraftItem(character, *this); and
    // the server log handlers' LogCraftItem(character, *this).
}

void ItemCraftFormula::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    const Engine::Ref<BaseItem> crafted[] = {itemCraft.craftingItem};
    GameInstance::AddItems(crafted);
    GameInstance::AddItems(itemCraft.requireItems);
    GameInstance::AddCurrencies(itemCraft.requireCurrencies);
}

DESCRIBE_RECORD(ItemCraft, FIELDS(craftingItem, amount, requireSoftCurrency, requireItems, requireCurrencies));
DESCRIBE(ItemCraftFormula, BaseGameData, FIELDS(itemCraft, craftDuration, canBeCraftedWithoutSource));

}  // namespace Korvane
