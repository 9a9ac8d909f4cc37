#pragma once

#include "client/ui/framework/ui_selection_manager.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/character/small_records.h"

namespace Korvane {

class CharacterHotkeyEvent : public Engine::AuthoredEvent<CharacterHotkey> {};
class UICharacterHotkeyEvent : public Engine::AuthoredEvent<Engine::Ref<UICharacterHotkey>> {};

/// The selection of the hotkey bar's slots; it adds nothing to the generic manager.
class UICharacterHotkeySelectionManager
    : public UISelectionManager<CharacterHotkey, UICharacterHotkey, CharacterHotkeyEvent, UICharacterHotkeyEvent> {};

}  // namespace Korvane
