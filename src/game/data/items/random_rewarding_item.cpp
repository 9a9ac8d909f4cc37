/*
 * Opens an item for rewards drawn from a table: UseItem() rolls them through GetRewards(), checks
 * that they fit, removes one item and then adds them, so a refusal costs nothing.
 */
#include "game/data/items/usable_items.h"

#include "game/character/character_item.h"
#include "game/core/generic_utils.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_handlers.h"
#include "game/rules/character_item_stacking.h"

#include <cstdint>

namespace Korvane {

std::string RandomRewardingItem::TypeTitle() const
{
    return LanguageManager::GetText("UI_ITEM_TYPE_CONSUMABLE");
}

std::vector<ItemAmount> RandomRewardingItem::GetRewards(const CharacterItem& characterItem)
{
    std::vector<ItemAmount> rewards;
    if (!rewardingItemsTable)
        return rewards;
    // The seed comes from the item's id alone, so asking again for the same item starts from the
    // same seeds.
    std::uint32_t seed = static_cast<std::uint32_t>(GenericUtils::GenerateHashId(characterItem.id));
    for (std::int32_t i = 0; i < maxDropAmount; ++i) {
        // The steps add up: a hash h gives h, h+512, h+1536 and h+3072 for the first four draws.
        // Unsigned arithmetic wraps on overflow, where signed would be undefined.
        seed += static_cast<std::uint32_t>(i) * 512u;
        rewardingItemsTable->RandomItem(
            [&](const Engine::Ref<BaseItem>& item, std::int32_t level, std::int32_t amount) {
                Engine::Ref<BaseItem> given = item;
                if (ItemBound()) {
                    // A bound item gives the bound version of a reward where one exists: the id
                    // "gem" is looked up as "gem_BOUND", and the plain item is given if that is
                    // not found.
                    const auto bound = GameInstance::Items().find(BaseGameData::MakeDataId(item->Id() + "_BOUND"));
                    if (bound != GameInstance::Items().end() && bound->second)
                        given = bound->second;
                }
                rewards.push_back(ItemAmount{given, level, amount});
            },
            static_cast<std::int32_t>(seed), nullptr);
    }
    return rewards;
}

void RandomRewardingItem::UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex,
                                  const CharacterItem& characterItem)
{
    auto* player = dynamic_cast<BasePlayerCharacterEntity*>(&characterEntity);
    if (player == nullptr || !characterEntity.CanUseItem() || !rewardingItemsTable)
        return;
    const std::vector<ItemAmount> rewards = GetRewards(characterItem);
    // Judged while the opened item still holds its place in the bag.
    if (CharacterDataExtensions::IncreasingItemsWillOverwhelming(characterEntity, rewards)) {
        if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
            messages->SendGameMessage(player->ConnectionId(), UITextKeys::UI_ERROR_WILL_OVERWHELMING);
        return;
    }
    if (!CharacterDataExtensions::DecreaseItemsByIndex(characterEntity, itemIndex, 1, false))
        return;
    CharacterDataExtensions::IncreaseItems(characterEntity, rewards);
}

}  // namespace Korvane
