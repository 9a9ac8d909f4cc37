#pragma once

#include "client/ui/character/ui_rewarding.h"
#include "game/character/character_item.h"
#include "game/character/unlockable_content.h"

#include <string_view>
#include <vector>

namespace Korvane::MMO::RewardBlocks {

/// The packed item text read as items; a text that cannot be read gives none, since it comes from a web service.
std::vector<CharacterItem> Items(std::string_view text);
std::vector<RewardedItem> RewardedItems(std::string_view text);

/// The eight user-currency amounts, the packed items and unlockable contents of a reward record (a quest, a
/// battle pass reward); no experience and no per-data-id currencies.
template <class Block>
UIRewardingData Of(const Block& block)
{
    UIRewardingData data;
    data.rewardSoftCurrency = block.softCurrency;
    data.rewardHardCurrency = block.hardCurrency;
    data.rewardFriendCurrency = block.friendCurrency;
    data.rewardGuildCurrency = block.guildCurrency;
    data.rewardEquipmentShard = block.equipmentShard;
    data.rewardCharacterShard = block.characterShard;
    data.rewardPetShard = block.petShard;
    data.rewardSkinShard = block.skinShard;
    data.rewardItems = RewardedItems(block.items);
    data.rewardUnlockables = UserDataExtensions::ReadUnlockableContents(block.unlockableContents);
    return data;
}

}  // namespace Korvane::MMO::RewardBlocks
