/*
 * Decides whether the item at an inventory index may be used, stopping at the first rule that
 * refuses and naming it in gameMessage. The order matters: the index must hold before the entry is
 * read, and the entry must yield a usable item before its requirements can be asked for. Every
 * path sets gameMessage.
 */
#include "game/character/character_use_checks.h"

#include "game/character/character_buff.h"
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/usable_items.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/character_requirements.h"

namespace Korvane::CharacterDataExtensions {

bool ValidateUsableItemToUse(const ICharacterData& character, std::int32_t itemIndex,
                             Engine::Ref<IUsableItem>& usableItem, UITextKeys& gameMessage)
{
    // Cleared first so that a bad index or a locked entry leaves no item from an earlier call.
    // Later refusals leave it set, so only the return value grants the use.
    usableItem = {};
    const IRecordList<CharacterItem>& items = character.NonEquipItems();
    if (itemIndex < 0 || itemIndex >= items.Count()) {
        gameMessage = UITextKeys::UI_ERROR_INVALID_ITEM_INDEX;
        return false;
    }
    CharacterItem entry = items.Get(itemIndex);
    if (entry.IsLocked()) {
        gameMessage = UITextKeys::UI_ERROR_ITEM_IS_LOCKED;
        return false;
    }
    usableItem = entry.GetUsableItem();
    if (!usableItem) {
        gameMessage = UITextKeys::UI_ERROR_INVALID_ITEM_DATA;
        return false;
    }
    bool isRewardingItem = dynamic_cast<const RandomRewardingItem*>(usableItem.Get()) != nullptr;
    // The cooldown is a skill usage entry under the item's data id; an index of 0 or more means
    // one is present.
    if (!isRewardingItem && IndexOfSkillUsage(character, SkillUsageType::UsableItem, entry.dataId) >= 0) {
        gameMessage = UITextKeys::UI_ERROR_ITEM_IS_COOLING_DOWN;
        return false;
    }
    const ItemRequirement& requirement = usableItem->Requirement();
    if (character.Level() < requirement.level) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_LEVEL;
        return false;
    }
    if (!requirement.ClassIsAvailable(character.DataId())) {
        gameMessage = UITextKeys::UI_ERROR_NOT_MATCH_CHARACTER_CLASS;
        return false;
    }
    AttributeMap currentAttributeAmounts;
    if (!HasEnoughAttributeAmounts(character, usableItem->RequireAttributeAmounts(), true, gameMessage,
                                   currentAttributeAmounts, 1)) {
        // Replaces whatever key the helper left in gameMessage.
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_ATTRIBUTE_AMOUNTS;
        return false;
    }
    gameMessage = UITextKeys::NONE;
    return true;
}

}  // namespace Korvane::CharacterDataExtensions
