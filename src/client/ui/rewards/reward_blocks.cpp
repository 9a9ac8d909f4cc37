/*
 * Turns packed reward text into items, and those into rewarded items.
 */
#include "client/ui/rewards/reward_blocks.h"

#include "game/character/character_data_queries.h"
#include "game/character/character_text_forms.h"

namespace Korvane::MMO::RewardBlocks {

std::vector<CharacterItem> Items(std::string_view text)
{
    // Only ItemTextError becomes an empty list; other exceptions still reach the caller.
    // RewardedItems inherits this through Items.
    try {
        return CharacterDataExtensions::ReadItems(text);
    } catch (const ItemTextError&) {
        return {};
    }
}

std::vector<RewardedItem> RewardedItems(std::string_view text)
{
    return CharacterDataExtensions::ToRewardedItems(Items(text));
}

}  // namespace Korvane::MMO::RewardBlocks
