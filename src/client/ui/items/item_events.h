#pragma once

#include "client/ui/items/ui_character_item_data.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/data/items/item_craft.h"
#include "game/entities/player/crafting/crafting_queue_item.h"

namespace Korvane {

class UICharacterItem;
class UIItemCraft;
class UIItemCraftFormula;
class UICraftingQueueItem;

// The one-argument events of the item and crafting views: the item selection manager raises the first two, the
// crafting lists the others.
class CharacterItemEvent : public Engine::AuthoredEvent<UICharacterItemData> {};
class UICharacterItemEvent : public Engine::AuthoredEvent<Engine::Ref<UICharacterItem>> {};
class CraftingQueueItemEvent : public Engine::AuthoredEvent<CraftingQueueItem> {};
class ItemCraftEvent : public Engine::AuthoredEvent<ItemCraft> {};
class ItemCraftFormulaEvent : public Engine::AuthoredEvent<Engine::Ref<ItemCraftFormula>> {};
class UICraftingQueueItemEvent : public Engine::AuthoredEvent<Engine::Ref<UICraftingQueueItem>> {};
class UIItemCraftEvent : public Engine::AuthoredEvent<Engine::Ref<UIItemCraft>> {};
class UIItemCraftFormulaEvent : public Engine::AuthoredEvent<Engine::Ref<UIItemCraftFormula>> {};

}  // namespace Korvane
