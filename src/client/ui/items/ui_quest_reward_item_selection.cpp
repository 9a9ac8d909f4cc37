/*
 * Shows the selectable rewards of a quest as an item list and sends the player's choice to the
 * server. Either UpdateData overload fills the list, and the click handler then reads the selected
 * entry's index, so entry order must stay that of selectableRewardItems.
 */
#include "client/ui/items/ui_quest_reward_item_selection.h"

#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "engine/base/describe.h"
#include "game/data/world/quest.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/inventory_type.h"

DESCRIBE(Korvane::UIQuestRewardItemSelection, Korvane::UICharacterItems, METHODS(OnClickSelectRewardItem));

namespace Korvane {

void UIQuestRewardItemSelection::OnEnable()
{
    UICharacterItems::OnEnable();
    CacheSelectionManager().selectionMode = UISelectionMode::Toggle;
}

void UIQuestRewardItemSelection::UpdateData(std::int32_t questDataId)
{
    const auto found = GameInstance::Quests().find(questDataId);
    if (found != GameInstance::Quests().end())
        UpdateData(found->second);
}

void UIQuestRewardItemSelection::UpdateData(const Engine::Ref<Quest>& quest)
{
    if (!quest)
        return;
    // The entries are quest rewards, not items lying in one of the character's inventories.
    inventoryType = InventoryType::Unknow;
    UICharacterItems::UpdateData(CharacterDataHandle(GameInstance::PlayingCharacterEntity()),
                                 quest->selectableRewardItems);
}

void UIQuestRewardItemSelection::OnClickSelectRewardItem()
{
    const Engine::Ref<UICharacterItem> selected = CacheSelectionManager().SelectedUI();
    if (!selected)
        return;
    const std::int32_t index = selected->IndexOfData();
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    // The command carries the index in one byte. Without the upper bound, 256 would wrap to 0 and
    // pick the first reward.
    if (playing && playing->NpcAction && index >= 0 && index <= 255)
        playing->NpcAction->CallCmdSelectQuestRewardItem(static_cast<std::uint8_t>(index));
    Hide();
}

}  // namespace Korvane
