#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "engine/base/ref.h"
#include "game/character/player_character_data.h"

#include <memory>

namespace Korvane {

class Faction;
class PlayerCharacter;
class TextWrapper;

/// One offered character kind on the creation page: the preview record's name. The record is shared with the page.
class UICharacter : public UISelectionEntry<std::shared_ptr<PlayerCharacterData>> {
public:
    Engine::Ref<TextWrapper> uiTextName;  ///< Optional.
    /// Shows its own record rather than the playing character's.
    bool notForOwningCharacter = false;

protected:
    void UpdateData() override;
};

/// One class of the selected kind: title and description.
class UICharacterClass : public UISelectionEntry<Engine::Ref<PlayerCharacter>> {
public:
    Engine::Ref<TextWrapper> uiTextTitle;        ///< Optional.
    Engine::Ref<TextWrapper> uiTextDescription;  ///< Optional.

protected:
    void UpdateData() override;
};

/// One faction that may be chosen: title and description.
class UIFaction : public UISelectionEntry<Engine::Ref<Faction>> {
public:
    Engine::Ref<TextWrapper> uiTextTitle;        ///< Optional.
    Engine::Ref<TextWrapper> uiTextDescription;  ///< Optional.

protected:
    void UpdateData() override;
};

class UICharacterSelectionManager : public UISelectionManager<std::shared_ptr<PlayerCharacterData>, UICharacter> {};
class UICharacterClassSelectionManager : public UISelectionManager<Engine::Ref<PlayerCharacter>, UICharacterClass> {};
class UIFactionSelectionManager : public UISelectionManager<Engine::Ref<Faction>, UIFaction> {};

}  // namespace Korvane
