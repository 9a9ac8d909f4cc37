#pragma once

#include "client/ui/framework/ui_selection_manager.h"
#include "client/ui/items/item_events.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_data.h"

namespace Korvane {

/// The selection manager of every item list and of the equipment panel.
class UICharacterItemSelectionManager
    : public UISelectionManager<UICharacterItemData, UICharacterItem, CharacterItemEvent, UICharacterItemEvent> {};

}  // namespace Korvane
