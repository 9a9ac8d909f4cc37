/*
 * Applies the description macro outside any namespace, hence the fully qualified class name.
 */
#include "client/ui/items/ui_character_item_selection_manager.h"

DESCRIBE_UI_SELECTION_MANAGER(Korvane::UICharacterItemSelectionManager);
