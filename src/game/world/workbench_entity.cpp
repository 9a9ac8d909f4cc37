/*
 * Lets players craft from a list of recipes at a building. Activation opens a dialog on the
 * current screen; CraftItem finds a recipe by the crafted item's data id, then either crafts it or
 * sends the player the reason for refusal. The recipes are indexed at first use.
 */
#include "game/world/workbench_entity.h"

#include "game/data/items/base_item.h"
#include "game/entities/gameplay_screen.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_handlers.h"

#include "engine/base/describe.h"

#include <span>

namespace Korvane {

const tsl::ordered_map<int32_t, ItemCraft>& WorkbenchEntity::CacheItemCrafts()
{
    if (!_cacheItemCrafts) {
        _cacheItemCrafts.emplace();
        // Recipes without a crafted item are left out. Two recipes for the same item share a key,
        // so the later one wins.
        for (const ItemCraft& craft : itemCrafts)
            if (craft.CraftingItem())
                (*_cacheItemCrafts)[craft.CraftingItem()->DataId()] = craft;
    }
    return *_cacheItemCrafts;
}

void WorkbenchEntity::CraftItem(BasePlayerCharacterEntity& player, int32_t dataId)
{
    const auto& crafts = CacheItemCrafts();
    auto found = crafts.find(dataId);
    // An id that no recipe here makes is ignored without a message.
    if (found == crafts.end())
        return;
    // Passed to CanCraft to take the reason, which is sent to the player if the check fails.
    UITextKeys key = UITextKeys::NONE;
    if (found->second.CanCraft(player, key)) {
        found->second.CraftItem(player);
        return;
    }
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->SendGameMessage(player.ConnectionId(), key);
}

void WorkbenchEntity::OnActivate()
{
    if (const Engine::Ref<IGameplayScreen>& screen = GameplayScreen::Current())
        screen->ShowWorkbenchDialog(Engine::Ref<WorkbenchEntity>(*this));
}

void WorkbenchEntity::PrepareRelatesData()
{
    BuildingEntity::PrepareRelatesData();
    std::vector<Engine::Ref<BaseItem>> crafted;
    for (const ItemCraft& craft : itemCrafts) {
        if (craft.CraftingItem())
            crafted.push_back(craft.CraftingItem());
        GameInstance::AddItems(std::span<const ItemAmount>(craft.RequireItems()));
        GameInstance::AddCurrencies(std::span<const CurrencyAmount>(craft.RequireCurrencies()));
    }
    GameInstance::AddItems(std::span<const Engine::Ref<BaseItem>>(crafted));
}

void WorkbenchEntity::Clean()
{
    BuildingEntity::Clean();
    itemCrafts.clear();
    // Dropped together with the recipes, so the next lookup builds a new index.
    _cacheItemCrafts.reset();
}

DESCRIBE(WorkbenchEntity, BuildingEntity, FIELDS(itemCrafts));

}  // namespace Korvane
